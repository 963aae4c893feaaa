/*
 * Lets the user type or browse for the name of the OCR dictionary. The edit field holds the name
 * while the dialog is open: it starts with the application's proposal, and OnBrowse replaces it
 * with a picked path that is short enough. The template changes only in OnOK, once CanStore has
 * accepted the name; a refused name keeps the dialog open with the focus on the field.
 */
#include "apps/ixzoner/dictsetup.h"

#include "apps/ixzoner/ixstrings.h"
#include "lib/ocrmodel/admtpl.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_dictsetup.h"

namespace tarnel {
namespace {

// No name, or that of an existing file which the OCR header can hold. Tells the user why not.
bool CanStore(const std::string& name) {
  if (!FitsStoredText(name, kMaxDictionary)) return false;
  if (name.empty() || CAdminTemplate::CheckFile(name) == 0) return true;
  ShowNotice(FormatTextMessage(kStrFileMissing, name));
  return false;
}

}  // namespace

CDictionarySetupDlg::CDictionarySetupDlg(CZonerApp& app, QWidget* parent)
    : Dialog(parent), app_(app), ui_(std::make_unique<Ui::DictionarySetupDlg>()) {
  ui_->setupUi(this);
  ui::ConnectCommand(ui_->browseButton, [this] { OnBrowse(); });
}

CDictionarySetupDlg::~CDictionarySetupDlg() = default;

void CDictionarySetupDlg::OnInitDialog() {
  ui_->nameEdit->setText(ui::ToQt(app_.ProposedDictionary(app_.setup())));
  ui::FocusControl(ui_->nameEdit);
}

void CDictionarySetupDlg::OnBrowse() {
  constexpr std::string_view kFilter = "Text files (*.txt) | *.txt | All files (*.*) | *.* ||";
  const auto path = ui::BrowseForFile(this, app_.GetDictionaryPath(), kFilter);
  if (path && FitsStoredText(*path, kMaxDictionary)) ui_->nameEdit->setText(ui::ToQt(*path));
}

void CDictionarySetupDlg::OnOK() {
  const std::string name = Name();
  if (!CanStore(name)) {
    ui::FocusControl(ui_->nameEdit);
    return;
  }
  app_.setup().SetDictionary(name);
  Dialog::OnOK();
}

void CDictionarySetupDlg::OnCancel() {
  // The proposal may differ from the name in the template, so it counts as unchanged too.
  // Otherwise a user who has touched nothing could be asked about discarding changes.
  const bool unchanged = Name() == app_.setup().m_dictionary || app_.IsProposedDictionary(Name());
  if (unchanged || app_.notifier().ConfirmDiscard()) Dialog::OnCancel();
}

std::string CDictionarySetupDlg::Name() const { return ui::FromQt(ui_->nameEdit->text()); }

}  // namespace tarnel
