// "Black Border Properties": the white gap that a black border may have.
#pragma once

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

namespace tarnel {

class CBlackBorderDlg : public CSettingsDlg {
 public:
  CBlackBorderDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);
};

}  // namespace tarnel
