/*
 * Ties the height and width fields, each with the bounds 1 and 32, to the despeckle settings and
 * leaves the rest to CSettingsDlg.
 */
#include "lib/ocrmodel/dialogs/despeckle_dlg.h"

#include "ui_despeckle_dlg.h"

namespace tarnel {

CDespeckleDlg::CDespeckleDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent) {
  Ui::CDespeckleDlg form;
  form.setupUi(this);
  BindInteger(form.speckleHeight, settings.m_despeckleHeight, {"Height", 1, 32});
  BindInteger(form.speckleWidth, settings.m_despeckleWidth, {"Width", 1, 32});
}

}  // namespace tarnel
