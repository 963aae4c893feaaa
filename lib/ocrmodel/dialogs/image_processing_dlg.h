// "Image Processing Setup": switches the seven clean-up steps and leads to their dialogs.
#pragma once

#include <memory>

#include "lib/ocrmodel/dialogs/settings_dlg.h"
#include "lib/ocrmodel/ocrgtpl.h"

namespace Ui {
class CImageProcessingDlg;
}

namespace tarnel {

// The switches reach the template at OK. What Reset, the Image Filters box and the steps' own
// dialogs change is in the template at once, and stays there after Cancel.
class CImageProcessingDlg : public CSettingsDlg {
 public:
  CImageProcessingDlg(COcrTemplate& ocrTemplate, const VlxEnvironment* environment,
                      QWidget* parent = nullptr);
  ~CImageProcessingDlg() override;

  // Hides "Save processed image". Its value is still kept by OK and cleared by Reset.
  void HideSaveOption();

 private:
  void LoadControls() override;
  bool ValuesChanged() const override;
  void SaveControls() override;

  template <typename StepDialog>
  void AddStep(QAbstractButton* box, QAbstractButton* setup);

  void OnReset();
  void OnImageFilters(bool on);
  void ShowLineRemoval(int32_t horizontal, int32_t vertical);
  bool FiltersOn() const { return (template_.m_filterBits & kFiltersOn) != 0; }

  COcrTemplate& template_;
  std::unique_ptr<Ui::CImageProcessingDlg> form_;

  // The two switches that the one Line Removal box stands for.
  int32_t lineRemovalH_ = 0;
  int32_t lineRemovalV_ = 0;
};

}  // namespace tarnel
