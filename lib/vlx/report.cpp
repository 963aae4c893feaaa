/*
 * Reports a failure or a notice in a message box and records it in the error object, or only
 * builds the message text. Report is the common path of both kinds: it settles a pending message,
 * finds a text, records and logs the code, and shows one box per call. VlxMessageText works on a
 * copy of the error object and so leaves the caller's as it was.
 */
#include "lib/vlx/report.h"

#include "platform/os/message_box.h"
#include "platform/os/text.h"
#include "platform/ui/string_table.h"

namespace tarnel {
namespace {

constexpr size_t kMaxLookedUpText = 80;
constexpr size_t kMaxFormattedText = 255;

// A failed lookup is not passed on; it shows as an empty text.
std::string LookUp(VlxError& error, ResultCode code) {
  std::string text;
  error.LookupMessage(text, kMaxLookedUpText, code);
  return text;
}

// Most likely the program's profile does not lead to the product directory.
std::string MissingText(ResultCode code) {
  return os::Format("Error 0x%08x. Its text was not found in the message file vlxmsg.txt.", code);
}

ResultCode Report(os::BoxIcon icon, VlxError& error, ResultCode code, std::string text,
                  VlxErrorValues values, SourceLine where) {
  // Taken before SetError replaces the message. If one is pending, only that old message is shown
  // and the new failure is just logged.
  const bool hasPendingMessage = !error.message.empty() && !error.shown;
  if (hasPendingMessage) {
    os::ShowMessageBox({error.message.str(), icon});
    error.shown = 1;
  }

  if (text.empty() && FacilityOf(code) == Facility::kApplication) {
    text = ui::LoadString(NumberOf(code));
    if (text.empty()) text = LookUp(error, code);
  }
  error.SetError(code, text, values, Logging::kOn, where);

  // SetError may have found a text in the message file.
  if (text.empty()) text = error.message;
  if (text.empty()) text = MissingText(code);
  if (!hasPendingMessage) os::ShowMessageBox({text, icon});
  return code;
}

}  // namespace

ResultCode VlxReportError(VlxError& error, ResultCode code, std::string_view text,
                          VlxErrorValues values, SourceLine where) {
  return Report(os::BoxIcon::kStop, error, code, std::string(text), values, where);
}

ResultCode VlxReportInfo(VlxError& error, ResultCode code, std::string_view text,
                         VlxErrorValues values, SourceLine where) {
  return Report(os::BoxIcon::kInformation, error, code, std::string(text), values, where);
}

std::string VlxFormatMessage(VlxError& error, ResultCode code, std::string_view insert1,
                             std::string_view insert2) {
  std::string text = LookUp(error, code);
  if (insert1.empty() && insert2.empty()) return text;

  constexpr std::string_view kPlace = "%s";
  size_t position = 0;
  for (const std::string_view insert : {insert1, insert2}) {
    position = text.find(kPlace, position);
    if (position == std::string::npos) break;
    text.replace(position, kPlace.size(), insert);
    // Goes on behind the insert, so a "%s" inside it is not filled.
    position += insert.size();
  }
  return std::string(os::Cut(text, kMaxFormattedText));
}

std::string VlxMessageText(VlxError error, ResultCode code, std::string_view insert) {
  // LookupMessage would otherwise return the stored message instead of the text for `code`.
  error.Reset();
  const std::string text = VlxFormatMessage(error, code, insert);
  return text.empty() ? MissingText(code) : text;
}

}  // namespace tarnel
