// "OCR Full Text Advanced Options": all OCR options of the document but the spell mode.
#pragma once

#include "lib/ocrmodel/dialogs/settings_dlg.h"
#include "lib/ocrmodel/ocr_options.h"

namespace tarnel {

class COcrFullTextAdvancedDlg : public CSettingsDlg {
 public:
  COcrFullTextAdvancedDlg(OcrOptions& options, const VlxEnvironment* environment,
                          QWidget* parent = nullptr);
};

}  // namespace tarnel
