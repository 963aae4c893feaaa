/*
 * Ties the dialog's one input field to m_blackBorderGap, with the name and range its messages use.
 */
#include "lib/ocrmodel/dialogs/black_border_dlg.h"

#include "ui_black_border_dlg.h"

namespace tarnel {

CBlackBorderDlg::CBlackBorderDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent) {
  // The form can be local: setupUi makes the widgets children of the dialog, which keeps them
  // alive.
  Ui::CBlackBorderDlg form;
  form.setupUi(this);
  BindInteger(form.gap, settings.m_blackBorderGap, {"White Noise Gap", 0, 10});
}

}  // namespace tarnel
