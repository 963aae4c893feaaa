/*
 * Ties two angle fields to the deskew settings, both counted in tenths, and adds to the base
 * class's check that the first angle must be below the second.
 */
#include "lib/ocrmodel/dialogs/deskew_dlg.h"

#include "ui_deskew_dlg.h"

namespace tarnel {

CDeskewDlg::CDeskewDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent) {
  Ui::CDeskewDlg form;
  form.setupUi(this);
  // Kept because ValidateControls needs both fields after the local form is gone.
  minAngle_ = form.minAngle;
  maxAngle_ = form.maxAngle;
  // In tenths, so the bound is 16.0 in the fields.
  constexpr int32_t kSteepest = 160;
  BindTenths(minAngle_, settings.m_deskewMinAngle, {"Minimum Angle", 0, kSteepest});
  BindTenths(maxAngle_, settings.m_deskewMaxAngle, {"Maximum Angle", 0, kSteepest});
}

// Equal angles are refused too: 5.0 and 5.0 compare as 50 < 50.
bool CDeskewDlg::ValidateControls() {
  if (!CSettingsDlg::ValidateControls()) return false;
  if (ReadTenthsField(minAngle_) < ReadTenthsField(maxAngle_)) return true;
  os::ShowMessageBox(
      {"'Minimum Angle' must be less than 'Maximum Angle'.", os::BoxIcon::kInformation});
  return false;
}

}  // namespace tarnel
