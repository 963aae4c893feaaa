#include "lib/vlx/error_log.h"

#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "platform/os/text.h"

namespace tarnel {
namespace {

constexpr int kOpenAttempts = 21;
constexpr os::Milliseconds kOpenPause{2000};

// A log that stays busy, or that exists but is closed to this user, is told of in a box. One that
// this user may not create is lost without a word.
os::Error OpenLog(os::File& log, std::string_view path) {
  os::Error error{};
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    error = log.Open(path, os::Access::kReadWrite, os::Share::kExclusive,
                     os::Disposition::kOpenOrCreate);
    if (!os::IsBusy(error)) break;
    os::Sleep(kOpenPause);
  }
  std::string text = "Unable to access error log file.";
  if (error == os::Error::kAccessDenied && os::Exists(path)) {
    text += "\n\nAccess to " + std::string(path) + " is denied.";
  } else if (!os::IsBusy(error)) {
    return error;
  }
  os::ShowMessageBox({.text = text, .caption = "Error Logger Utility"});
  return error;
}

}  // namespace

os::Error AppendToErrorLog(std::string_view directory, const os::DateTime& when,
                           std::string_view entry) {
  const std::string name = os::Format("err_%02d%02d.txt", when.year - 1900, when.month);
  os::File log;
  TARNEL_TRY(OpenLog(log, os::JoinPath(directory, name)));
  log.Seek(log.LengthAtOpen());
  TARNEL_TRY(log.Write(os::TextBytes(os::OneLine(entry) + "\r\n")));
  return log.Close();
}

}  // namespace tarnel
