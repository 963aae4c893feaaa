// "Deskew Properties": the angles between which a page is straightened.
#pragma once

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

namespace tarnel {

class CDeskewDlg : public CSettingsDlg {
 public:
  CDeskewDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);

 private:
  bool ValidateControls() override;

  QLineEdit* minAngle_ = nullptr;
  QLineEdit* maxAngle_ = nullptr;
};

}  // namespace tarnel
