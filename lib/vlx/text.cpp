/*
 * Small conversions between fixed fields, environment, version numbers and plain text, independent
 * of each other.
 */
#include "lib/vlx/text.h"

#include "platform/os/fixed_text.h"
#include "platform/os/path.h"
#include "platform/os/text.h"

namespace tarnel {

char* VlxStrCopy(char* destination, std::string_view source, size_t n) {
  // The field is one byte longer than the text may be, which leaves room for the closing zero.
  os::FillField({destination, n + 1}, source);
  return destination;
}

std::optional<std::string> VlxGetUserId(size_t maxLength) {
  const std::optional<std::string> userId = os::Environment("VOREDORO");
  if (!userId) return std::nullopt;
  return std::string(os::Cut(*userId, maxLength));
}

std::string VlxFormatVersion(uint32_t high, uint32_t low, VersionForm form) {
  const uint32_t major = high >> 16;
  const uint32_t minor = high & 0xFFFF;
  // The minor number counts hundredths: 10 gives "3.1", 5 gives "3.05" and 0 gives "3.0".
  std::string text = minor % 10 == 0 ? os::Format("%u.%u", major, minor / 10)
                                     : os::Format("%u.%02u", major, minor);
  if (form == VersionForm::kLong) text += os::Format(".%02u.%02u", low >> 16, low & 0xFFFF);
  return text;
}

void VlxMakeIdentifier(std::string& text) {
  for (char& c : text) {
    if (!os::IsLetter(c) && !os::IsDigit(c)) c = '_';
  }
}

}  // namespace tarnel
