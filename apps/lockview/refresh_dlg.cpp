/*
 * Edits the caller's RefreshSettings through a form. OnInitDialog copies the settings into the
 * widgets and OnOK writes them back. The settings are held by reference, so they must outlive the
 * dialog.
 */
#include "apps/lockview/refresh_dlg.h"

#include "platform/os/text.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_refresh_dlg.h"

namespace tarnel::lockview {
namespace {

constexpr int kMinSeconds = 1;
constexpr int kMaxSeconds = 59;

}  // namespace

RefreshDlg::RefreshDlg(RefreshSettings& settings, QWidget* parent)
    : Dialog(parent), settings_(settings), form_(std::make_unique<Ui::RefreshDlg>()) {
  form_->setupUi(this);
  form_->seconds->setFixedWidth(fontMetrics().horizontalAdvance("000000"));
  form_->seconds->installEventFilter(this);
  connect(form_->ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(form_->cancel, &QPushButton::clicked, this, &QDialog::reject);
}

RefreshDlg::~RefreshDlg() = default;

void RefreshDlg::OnInitDialog() {
  form_->seconds->setText(QString::number(settings_.seconds));
  // A stopped refresh takes the else branch and is shown as timed.
  if (settings_.mode == RefreshSettings::kOnButton) {
    form_->onButton->setChecked(true);
    ui::FocusControl(form_->onButton);
  } else {
    form_->timed->setChecked(true);
    ui::FocusControl(form_->seconds);
  }
}

void RefreshDlg::OnOK() {
  const bool timed = form_->timed->isChecked();
  settings_.mode = timed ? RefreshSettings::kTimed : RefreshSettings::kOnButton;
  if (timed) {
    // Text that is no number becomes 0, which lies below the minimum and is refused just as 60 is.
    // With the button mode the field is not read and the old interval stays.
    const int seconds =
        os::ParseNumber<int>(os::Trim(ui::FromQt(form_->seconds->text()))).value_or(0);
    if (seconds < kMinSeconds || seconds > kMaxSeconds) return ui::FocusControl(form_->seconds);
    settings_.seconds = seconds;
  }
  Dialog::OnOK();
}

bool RefreshDlg::eventFilter(QObject* watched, QEvent* event) {
  // Entering the seconds field selects the timed mode, so a typed interval is not ignored on OK.
  if (watched == form_->seconds && event->type() == QEvent::FocusIn) form_->timed->setChecked(true);
  return Dialog::eventFilter(watched, event);
}

}  // namespace tarnel::lockview
