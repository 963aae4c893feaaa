// "Deshade Properties": what counts as a shaded area, and as one of its speckles.
#pragma once

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

namespace tarnel {

class CDeshadeDlg : public CSettingsDlg {
 public:
  CDeshadeDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);
};

}  // namespace tarnel
