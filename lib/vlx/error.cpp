/*
 * Records a failure and appends it to the monthly log. SetError stores code, values and message,
 * fetches a missing text through LookupMessage and then has LogError build the line. LogError and
 * LookupMessage share `logDir` and correct it in place, so a fallback to the drive taken by one
 * holds for later calls of both.
 */
#include "lib/vlx/error.h"

#include "lib/vlx/error_log.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/text.h"

namespace tarnel {
namespace {

constexpr std::string_view kFallbackDirectory = "c:";
constexpr std::string_view kMessageFile = "vlxmsg.txt";
constexpr size_t kMaxMessageFileText = 254;

// Without a separator, find_last_of gives npos, and npos + 1 is 0, so a bare name stays whole.
std::string_view ShortFileName(std::string_view file) {
  return os::Cut(file.substr(file.find_last_of("\\/:") + 1),
                 decltype(VlxError::sourceFile)::kCapacity);
}

std::string ValueText(int32_t value) {
  return os::Format("0x%08x (%d)", static_cast<uint32_t>(value), value);
}

// The text of the first line whose key is the code's, or begins with "$".
std::string_view FindMessage(std::string_view messageFile, ResultCode code) {
  const std::string codeKey = os::Format("0x%8.8x", code);
  for (const std::string_view line : os::SplitLines(messageFile)) {
    const size_t comma = line.find(',');
    // A line without a comma is skipped even if it holds the code.
    if (comma == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, comma);
    // A "$" key matches whatever the code is, so entries behind it are never reached.
    if (key.starts_with('$') || os::EqualsNoCase(key, codeKey)) return line.substr(comma + 1);
  }
  return {};
}

}  // namespace

void VlxError::Reset() {
  value1 = value2 = value3 = value4 = 0;
  code = kOk;
  message = "";
  sourceFile = "";
  line = 0;
  shown = 0;
}

void VlxError::SetEnvironment(const VlxEnvironment* environment) {
  if (!environment) return;
  logDir = environment->directory;
  module = environment->module;
  userId = environment->userId;
  version = environment->version;
}

ResultCode VlxError::SetError(ResultCode newCode, std::string_view text, VlxErrorValues values,
                              Logging logging, SourceLine where) {
  line = static_cast<int16_t>(where.line);
  code = newCode;
  value1 = values.value1;
  value2 = values.value2;
  value3 = values.value3;
  value4 = values.value4;
  // Must replace the old message before the lookup, since LookupMessage returns a stored message
  // in preference to the file's text.
  message = text;
  if (message.empty()) {
    if (code == kOk) return kOk;
    std::string standardText;
    // A failed lookup is ignored: the text stays empty, and the code is still recorded.
    LookupMessage(standardText, kMaxMessageFileText, code);
    message = standardText;
  }
  sourceFile = ShortFileName(where.file);
  if (logging == Logging::kOn) LogError(std::nullopt, where);
  return code;
}

void VlxError::LogError(std::optional<std::string_view> text, SourceLine where) {
  const os::DateTime now = os::LocalTime();
  const std::string_view file = where.file.empty() ? sourceFile : ShortFileName(where.file);
  std::string entry;
  // The text goes last, so commas in it cannot shift the eleven fields before it.
  for (const std::string& field :
       {os::Format("%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                   now.minute, now.second),
        os::Format("0x%08x", code), ValueText(value1), ValueText(value2), ValueText(value3),
        ValueText(value4), module.str(), version.str(), userId.str(), std::string(file),
        std::to_string(where.line)}) {
    entry += field + ',';
  }
  entry += text.value_or(message);

  if (logDir.empty()) logDir = kFallbackDirectory;
  // Only a missing path leads to a second try; after other errors the line is not retried here.
  if (AppendToErrorLog(logDir, now, entry) == os::Error::kPathNotFound) {
    logDir = kFallbackDirectory;
    AppendToErrorLog(logDir, now, entry);
  }
}

ResultCode VlxError::LookupMessage(std::string& out, size_t maxLength, ResultCode wanted) {
  if (logDir.empty()) logDir = kFallbackDirectory;
  if (!message.empty() || wanted == kOk) {
    out = os::Cut(message, maxLength);
    return kOk;
  }

  const std::string path = os::JoinPath(logDir, kMessageFile);
  if (const std::string_view directory = logDir; directory.ends_with('\\')) {
    logDir = directory.substr(0, directory.size() - 1);
  }
  os::File file;
  // Any failure to open, not just a missing file, gives this code.
  if (file.Open(path, os::Access::kRead, os::Share::kDenyNone) != os::Error::kNone) {
    return kErrNoMessageFile;
  }
  std::string content;
  TARNEL_TRY(VlxFileExceptionCode(file.ReadToEnd(content)));
  TARNEL_TRY(VlxFileExceptionCode(file.Close()));
  out = os::Cut(FindMessage(content, wanted), maxLength);
  return kOk;
}

}  // namespace tarnel
