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

  // The controls, by option code. A code that a group lacks leaves it as it is, and a group without
  // a checked button gives kOptionNotChosen.
  void SetMarkLevel(int32_t code) { markLevel_.Set(code); }
  void SetCharacterSet(int32_t code) { characterSet_.Set(code); }
  void SetRotation(int32_t code) { rotation_.Set(code); }
  void SetBackground(int32_t code) { background_.Set(code); }
  int32_t GetMarkLevel() const { return markLevel_.Get(); }
  int32_t GetCharacterSet() const { return characterSet_.Get(); }
  int32_t GetRotation() const { return rotation_.Get(); }
  int32_t GetBackground() const { return background_.Get(); }

 private:
  void OnDefaults() { ShowDefaults(); }

  RadioCodes markLevel_;
  RadioCodes characterSet_;
  RadioCodes rotation_;
  RadioCodes background_;
};

}  // namespace tarnel
