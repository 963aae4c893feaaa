// "Language": the language and the country that OCR reads for.
#pragma once

#include <cstdint>

#include "lib/vlx/error.h"
#include "platform/ui/dialog.h"

class QComboBox;

namespace tarnel {

// Touches no template: after DoModal, the caller takes over each number whose flag is set.
class CLanguageDlg : public ui::Dialog {
 public:
  CLanguageDlg(int32_t language, int32_t country, const VlxEnvironment* environment,
               QWidget* parent = nullptr);

  int32_t m_language;
  int32_t m_country;
  bool m_languageChanged = false;
  bool m_countryChanged = false;

 private:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Whether a selection differs from its number. Sets the flags, and never clears one.
  bool NoteChanges();
  bool RequireSelection(QComboBox* list, ResultCode message);

  VlxError error_;
  QComboBox* languages_ = nullptr;
  QComboBox* countries_ = nullptr;
};

}  // namespace tarnel
