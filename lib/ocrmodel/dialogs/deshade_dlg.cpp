/*
 * Ties six number fields to the deshade settings, each with the name and the bounds it is given.
 * The class overrides nothing, so loading, checking and storing are left to CSettingsDlg.
 */
#include "lib/ocrmodel/dialogs/deshade_dlg.h"

#include "ui_deshade_dlg.h"

namespace tarnel {

CDeshadeDlg::CDeshadeDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent) {
  // A local is enough, as setupUi makes the widgets children of this dialog, and they outlive the
  // form object.
  Ui::CDeshadeDlg form;
  form.setupUi(this);
  BindInteger(form.minWidth, settings.m_deshadeMinWidth, {"Minimum Width of Area", 50, 65535});
  BindInteger(form.minHeight, settings.m_deshadeMinHeight, {"Minimum Height of Area", 20, 65535});
  BindInteger(form.maxSpeckleWidth, settings.m_deshadeMaxSpeckleWidth,
              {"Maximum Speckle Width", 1, 12});
  BindInteger(form.maxSpeckleHeight, settings.m_deshadeMaxSpeckleHeight,
              {"Maximum Speckle Height", 1, 12});
  BindInteger(form.widthCompensation, settings.m_deshadeWidthCompensation,
              {"Speckle Width Compensation", -3, 3});
  BindInteger(form.heightCompensation, settings.m_deshadeHeightCompensation,
              {"Speckle Height Compensation", -3, 3});
}

}  // namespace tarnel
