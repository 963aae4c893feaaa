// "Image Filter Properties": which of the nine filters are applied.
#pragma once

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

class QListWidget;

namespace tarnel {

class CImageFilterDlg : public CSettingsDlg {
 public:
  CImageFilterDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);

 private:
  void LoadControls() override;
  bool ValuesChanged() const override;
  void SaveControls() override;

  uint32_t SelectedBits() const;

  CleanupSettings& settings_;
  QListWidget* filters_ = nullptr;
};

}  // namespace tarnel
