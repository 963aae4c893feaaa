// The OCR Index Advanced Options dialog.
#pragma once

#include "lib/ocrmodel/dialogs/settings_dlg.h"
#include "lib/ocrmodel/ocr_options.h"

namespace tarnel {

// Edits five of a zone's options, and writes them at OK.
class COcrIndexAdvancedDlg : public CSettingsDlg {
 public:
  COcrIndexAdvancedDlg(OcrOptions& options, const VlxEnvironment* environment,
                       QWidget* parent = nullptr);
};

}  // namespace tarnel
