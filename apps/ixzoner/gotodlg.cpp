/*
 * Asks for a page or zone number in one shared dialog. The derived classes only pass a Subject
 * with the texts, the length limit and the two messages, from which the constructor fills the
 * form. OnOK keeps the number and goes on to the base class only if it is not zero.
 */
#include "apps/ixzoner/gotodlg.h"

#include <cstdlib>

#include "apps/ixzoner/ixstrings.h"
#include "lib/zoner/notifier.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_gotodlg.h"

namespace tarnel {

CGoToDlg::CGoToDlg(const Subject& subject, QWidget* parent)
    : Dialog(parent), subject_(subject), ui_(std::make_unique<Ui::GoToDlg>()) {
  ui_->setupUi(this);
  setWindowTitle(subject.caption);
  ui_->numberLabel->setText(subject.label);
  ui_->numberEdit->setMaxLength(subject.maxLength);
}

CGoToDlg::~CGoToDlg() = default;

void CGoToDlg::OnOK() {
  const std::string text = ui::FromQt(ui_->numberEdit->text());
  number_ = static_cast<int16_t>(std::atoi(text.c_str()));  // What follows the digits is ignored.
  if (number_ != 0) {
    Dialog::OnOK();
    return;
  }
  // Zero covers three cases: an empty field has its own message, while "abc" and "0" both count as
  // invalid. The dialog stays open for another try.
  ShowNotice(ui::LoadString(text.empty() ? subject_.nothingEntered : subject_.invalidNumber));
  ui::FocusControl(ui_->numberEdit);
}

CGoToPageDlg::CGoToPageDlg(QWidget* parent)
    : CGoToDlg({.caption = "Go To Page",
                .label = "Page Number:",
                .maxLength = 3,
                .nothingEntered = kStrNoPageEntered,
                .invalidNumber = kStrInvalidPage},
               parent) {}

CGoToZoneDlg::CGoToZoneDlg(QWidget* parent)
    : CGoToDlg({.caption = "Go To Zone",
                .label = "Zone Number:",
                .maxLength = 2,
                .nothingEntered = kStrNoZoneEntered,
                .invalidNumber = kStrInvalidZone},
               parent) {}

}  // namespace tarnel
