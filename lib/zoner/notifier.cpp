/*
 * Turns message codes and strings of the table into boxes and log lines. The members pair a new
 * error record with the shared environment and hand both to the VLX functions, while the free
 * functions go straight to the message box and need no Notifier.
 */
#include "lib/zoner/notifier.h"

#include <utility>

#include "lib/ocrmodel/dialogs/settings_dlg.h"
#include "lib/vlx/report.h"
#include "lib/zoner/shared_strings.h"

namespace tarnel {

std::string Notifier::Text(ResultCode code, std::string_view insert) const {
  return VlxMessageText(VlxError(&environment_), code, insert);
}

void Notifier::ReportError(ResultCode code, std::string_view text, SourceLine where) const {
  VlxError error(&environment_);
  VlxReportError(error, code, text, {}, where);
}

void Notifier::ReportInfo(ResultCode code, std::string_view text, SourceLine where) const {
  VlxError error(&environment_);
  VlxReportInfo(error, code, text, {}, where);
}

os::BoxAnswer Notifier::AskMessage(ResultCode code) const {
  VlxError error(&environment_);
  const std::string text = ui::LoadString(NumberOf(code));
  return os::ShowMessageBox({.text = text.empty() ? VlxFormatMessage(error, code) : text,
                             .icon = os::BoxIcon::kQuestion,
                             .buttons = os::BoxButtons::kYesNoCancel});
}

bool Notifier::ConfirmDiscard() const {
  VlxError error(&environment_);
  // The qualified name is needed: a plain ConfirmDiscard would find this member, which takes no
  // argument.
  return tarnel::ConfirmDiscard(error);
}

void ShowNotice(std::string text, os::BoxIcon icon) {
  os::ShowMessageBox({.text = std::move(text), .icon = icon});
}

bool FitsStoredText(std::string_view path, size_t capacity) {
  // A path of exactly `capacity` bytes still fits: with a capacity of 64, 64 bytes pass and 65
  // bring up the notice.
  if (path.size() <= capacity) return true;
  ShowNotice(
      ui::FormatString(kStrPathTooLong, {std::to_string(capacity), std::to_string(path.size())}));
  return false;
}

}  // namespace tarnel
