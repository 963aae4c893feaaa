#include "apps/recompil/sbl_convert_dlg.h"

#include <QScreen>
#include <QStyle>

#include "platform/ui/application.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_sbl_convert_dlg.h"

namespace tarnel {

CSblConvertDlg::CSblConvertDlg() : form_(std::make_unique<Ui::SblConvertDlg>()) {
  form_->setupUi(this);
  setWindowIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  connect(form_->closeButton, &QPushButton::clicked, this, &CSblConvertDlg::accept);

  // The window keeps its size, so there must be room for the longest text from the start.
  constexpr int kStatusCharacters = 64;
  form_->status->setMinimumWidth(kStatusCharacters * fontMetrics().averageCharWidth());
}

CSblConvertDlg::~CSblConvertDlg() = default;

void CSblConvertDlg::ShowCentred() {
  adjustSize();
  move(screen()->availableGeometry().center() - rect().center());
  show();
  ui::Repaint();
}

void CSblConvertDlg::UpdateStatus(bool final, std::string_view text, int failed, int compiled) {
  if (final) form_->heading->clear();
  // Of a long path the end matters: the script's name.
  form_->status->setText(
      final ? ui::ToQt(text)
            : fontMetrics().elidedText(ui::ToQt(text), Qt::ElideLeft, form_->status->width()));
  form_->processed->setNum(failed + compiled);
  form_->failed->setNum(failed);
  ui::Repaint();
}

void CSblConvertDlg::EnableClose() {
  form_->closeButton->setEnabled(true);
  ui::FocusControl(form_->closeButton);
}

void CSblConvertDlg::OnCancel() {
  if (form_->closeButton->isEnabled()) Dialog::OnCancel();
}

}  // namespace tarnel
