/*
 * Turns a command line into field values and back. Both readers split at blanks and hand the
 * pieces to ParseSwitch, which fills a field, adds to passThrough or returns a code; the readers
 * differ only in whether they go on after a bad switch. Build writes the fields in a fixed order.
 */
#include "lib/vlx/vlxcmdln.h"

#include "platform/os/text.h"

namespace tarnel {
namespace {

// Takes at most two hexadecimal digits for each byte of the field. No digits give 0.
template <typename Field>
bool ReadHex(std::string_view digits, Field& field) {
  const auto value = digits.empty() ? Field{} : os::ParseNumber<Field>(digits, 16);
  // The length is checked too, so nine digits for a 32-bit field fail even when leading zeros keep
  // the value small. On failure the field keeps its old value.
  if (!value || digits.size() > 2 * sizeof(Field)) return false;
  field = *value;
  return true;
}

}  // namespace

void VlxCommandLine::Reset() {
  batchId = docClassId = 0;
  hostMessage = hostWindow = 0;
  passThrough.clear();
}

ResultCode VlxCommandLine::Parse(std::string_view commandLine, Logging logging) {
  for (const std::string_view token : os::Split(commandLine, ' ')) {
    if (token.empty()) continue;
    if (const ResultCode code = ParseSwitch(token)) return error.SetError(code, {}, {}, logging);
  }
  return kOk;
}

ResultCode VlxCommandLine::ParseEach(std::string_view commandLine, Logging logging) {
  ResultCode result = kOk;
  for (const std::string_view token : os::Split(commandLine, ' ')) {
    if (token.empty()) continue;
    const ResultCode code = ParseSwitch(token);
    // The switch has been read by now, so later ones take effect even after a failure.
    if (code != kOk && result == kOk) result = error.SetError(code, {}, {}, logging);
  }
  return result;
}

ResultCode VlxCommandLine::ParseSwitch(std::string_view token) {
  if (!token.starts_with('-') && !token.starts_with('/')) return kErrBadSwitch;
  token.remove_prefix(1);
  const std::string_view name = token.substr(0, token.find(':'));
  // Without a colon the name is the whole token, and substr would throw for a start behind its
  // end.
  const std::string_view value = token.substr(std::min(name.size() + 1, token.size()));
  if (name.empty()) return kErrBadSwitch;

  if (os::EqualsNoCase(name, "B")) return ReadHex(value, batchId) ? kOk : kErrBadBatchId;
  if (os::EqualsNoCase(name, "C")) return ReadHex(value, docClassId) ? kOk : kErrBadDocClassId;
  if (os::EqualsNoCase(name, "M")) return ReadHex(value, hostMessage) ? kOk : kErrBadHostMessage;
  if (os::EqualsNoCase(name, "W")) return ReadHex(value, hostWindow) ? kOk : kErrBadHostWindow;

  passThrough += passThrough.empty() ? "-" : " -";
  // The token keeps further colons, as in "x:a:b", while "y:" is reduced to "y".
  passThrough += value.empty() ? name : token;
  return kOk;
}

std::string VlxCommandLine::Build() const {
  std::string text;
  // A zero is left out, since a field that is not given is 0 after Reset.
  if (batchId != 0) text += os::Format("-B:%08X ", batchId);
  if (docClassId != 0) text += os::Format("-C:%08X ", docClassId);
  if (hostMessage != 0) text += os::Format("-M:%04X ", hostMessage);
  if (hostWindow != 0) text += os::Format("-W:%04X ", hostWindow);
  return text + passThrough;
}

}  // namespace tarnel
