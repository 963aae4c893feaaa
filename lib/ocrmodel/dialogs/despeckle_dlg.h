// "Despeckle Properties": the size up to which a spot counts as dirt.
#pragma once

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

namespace tarnel {

class CDespeckleDlg : public CSettingsDlg {
 public:
  CDespeckleDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);
};

}  // namespace tarnel
