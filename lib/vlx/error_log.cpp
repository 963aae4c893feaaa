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

os::Error OpenLog(os::File& log, std::string_view path) {
  os::Error error{};
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    error = log.Open(path, os::Access::kReadWrite, os::Share::kExclusive,
                     os::Disposition::kOpenOrCreate);
    if (!os::IsWorthRetrying(error, path)) return error;
    os::Sleep(kOpenPause);
  }
  os::ShowMessageBox(
      {.text = "Unable to access error log file.", .caption = "Error Logger Utility"});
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
