/*
 * Puts a switch and a setup button for each clean-up step over one template. Plain switches are
 * bound through the base class, while the Image Filters and Line Removal boxes are loaded,
 * compared and saved here, because one is a bit in a mask and the other stands for two numbers.
 * The steps' dialogs work on the same template, so what they store is there before this dialog's
 * OK.
 */
#include "lib/ocrmodel/dialogs/image_processing_dlg.h"

#include <type_traits>

#include "lib/ocrmodel/dialogs/black_border_dlg.h"
#include "lib/ocrmodel/dialogs/deshade_dlg.h"
#include "lib/ocrmodel/dialogs/deskew_dlg.h"
#include "lib/ocrmodel/dialogs/despeckle_dlg.h"
#include "lib/ocrmodel/dialogs/image_filter_dlg.h"
#include "lib/ocrmodel/dialogs/line_removal_dlg.h"
#include "lib/ocrmodel/dialogs/streak_dlg.h"
#include "ui_image_processing_dlg.h"

namespace tarnel {
namespace {

// True asks for the switches as well as the parameters; OnReset passes false to leave the stored
// switches alone.
CleanupSettings Defaults() {
  CleanupSettings defaults;
  defaults.SetCleanupDefaults(true);
  return defaults;
}

}  // namespace

// The button starts disabled because toggled fires on a change only: a box that is loaded
// unchecked would send no signal and leave its button enabled.
template <typename StepDialog>
void CImageProcessingDlg::AddStep(QAbstractButton* box, QAbstractButton* setup) {
  setup->setEnabled(false);
  connect(box, &QAbstractButton::toggled, setup, &QWidget::setEnabled);
  connect(setup, &QAbstractButton::clicked, this, [this] {
    const bool confirmed = StepDialog(template_, error()).DoModal() == ui::DialogResult::kOk;
    // This step's dialog has switches of its own, which our OK must not overwrite.
    if (confirmed && std::is_same_v<StepDialog, CLineRemovalDlg>) {
      ShowLineRemoval(template_.m_lineRemovalH, template_.m_lineRemovalV);
    }
  });
}

// The last two boxes are connected through clicked, which setChecked does not emit. With toggled,
// loading a template with one direction on would run ShowLineRemoval(1, 1) and lose that choice,
// and loading or Reset could rewrite the filter bits.
CImageProcessingDlg::CImageProcessingDlg(COcrTemplate& ocrTemplate,
                                         const VlxEnvironment* environment, QWidget* parent)
    : CSettingsDlg(VlxError(environment), parent),
      template_(ocrTemplate),
      form_(std::make_unique<Ui::CImageProcessingDlg>()) {
  form_->setupUi(this);

  const CleanupSettings defaults = Defaults();
  BindSwitch(form_->blackBorder, template_.m_blackBorder, defaults.m_blackBorder);
  BindSwitch(form_->deshade, template_.m_deshade, defaults.m_deshade);
  BindSwitch(form_->deskew, template_.m_deskew, defaults.m_deskew);
  BindSwitch(form_->despeckle, template_.m_despeckle, defaults.m_despeckle);
  BindSwitch(form_->streakRemoval, template_.m_streakRemoval, defaults.m_streakRemoval);
  BindSwitch(form_->saveImage, template_.m_saveProcessedImage, defaults.m_saveProcessedImage);

  AddStep<CBlackBorderDlg>(form_->blackBorder, form_->blackBorderSetup);
  AddStep<CDeshadeDlg>(form_->deshade, form_->deshadeSetup);
  AddStep<CDeskewDlg>(form_->deskew, form_->deskewSetup);
  AddStep<CDespeckleDlg>(form_->despeckle, form_->despeckleSetup);
  AddStep<CImageFilterDlg>(form_->imageFilters, form_->imageFiltersSetup);
  AddStep<CLineRemovalDlg>(form_->lineRemoval, form_->lineRemovalSetup);
  AddStep<CStreakDlg>(form_->streakRemoval, form_->streakRemovalSetup);

  connect(form_->reset, &QPushButton::clicked, this, &CImageProcessingDlg::OnReset);
  connect(form_->imageFilters, &QCheckBox::clicked, this, &CImageProcessingDlg::OnImageFilters);
  connect(form_->lineRemoval, &QCheckBox::clicked, this,
          [this](bool on) { ShowLineRemoval(on, on); });
}

// Defined here, where the Ui class is complete, as the unique_ptr must be able to delete it.
CImageProcessingDlg::~CImageProcessingDlg() = default;

void CImageProcessingDlg::HideSaveOption() { form_->saveImage->hide(); }

void CImageProcessingDlg::LoadControls() {
  CSettingsDlg::LoadControls();
  form_->imageFilters->setChecked(FiltersOn());
  ShowLineRemoval(template_.m_lineRemovalH, template_.m_lineRemovalV);
}

// The two switches count by what OK would store. One direction on is a setting of Line Removal
// Properties, and no change.
bool CImageProcessingDlg::ValuesChanged() const {
  return CSettingsDlg::ValuesChanged() || form_->imageFilters->isChecked() != FiltersOn() ||
         lineRemovalH_ != template_.m_lineRemovalH || lineRemovalV_ != template_.m_lineRemovalV;
}

// Touches kFiltersOn alone in the mask. The selected filters were already changed by
// OnImageFilters or by the filter dialog.
void CImageProcessingDlg::SaveControls() {
  CSettingsDlg::SaveControls();
  template_.m_filterBits &= ~kFiltersOn;
  if (form_->imageFilters->isChecked()) template_.m_filterBits |= kFiltersOn;
  template_.m_lineRemovalH = lineRemovalH_;
  template_.m_lineRemovalV = lineRemovalV_;
  template_.m_cleanupEdited = true;
}

// The parameters go into the template at once, the switches just onto the form. A stored m_deshade
// of 1 therefore stays 1 until OK, and Cancel can still ask about the difference. The defaults are
// built apart because the template still holds the old switches.
void CImageProcessingDlg::OnReset() {
  template_.SetCleanupDefaults(false);
  ShowDefaults();
  const CleanupSettings defaults = Defaults();
  form_->imageFilters->setChecked((defaults.m_filterBits & kFiltersOn) != 0);
  ShowLineRemoval(defaults.m_lineRemovalH, defaults.m_lineRemovalV);
}

// Off empties the selection and on refills it from the shadow, which is not touched here. With an
// empty shadow, switching on selects no filter.
void CImageProcessingDlg::OnImageFilters(bool on) {
  template_.m_filterBits &= ~kFilterSelection;
  if (on) template_.m_filterBits |= template_.m_filterShadow & kFilterSelection;
}

// Keeps the exact pair for SaveControls, since the box cannot tell the directions apart: 0 and 1
// check it just as 1 and 1 do.
void CImageProcessingDlg::ShowLineRemoval(int32_t horizontal, int32_t vertical) {
  lineRemovalH_ = horizontal;
  lineRemovalV_ = vertical;
  form_->lineRemoval->setChecked(horizontal != 0 || vertical != 0);
}

}  // namespace tarnel
