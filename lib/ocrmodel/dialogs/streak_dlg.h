// "Streak Properties": the width of the streaks that are removed.
#pragma once

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

namespace tarnel {

class CStreakDlg : public CSettingsDlg {
 public:
  CStreakDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);
};

}  // namespace tarnel
