/*
 * Shows a bit mask as a list with one row per filter and turns the selected rows back into bits.
 * The rows are the bits' only link to the list, and the settings change in SaveControls alone.
 */
#include "lib/ocrmodel/dialogs/image_filter_dlg.h"

#include "ui_image_filter_dlg.h"

namespace tarnel {
namespace {

// The index in this table is the row in the list, so the list must keep this order. A bit outside
// kFilterSelection would make ValuesChanged report a change whenever its row is selected.
constexpr struct {
  const char* name;
  uint32_t bit;
} kFilters[] = {
    {"Character Smoothing", kFilterCharacterSmoothing},
    {"Thinning Filter", kFilterThinning},
    {"Thicken Filter", kFilterThicken},
    {"Smooth and Clean", kFilterSmoothClean},
    {"Fill Line Breaks", kFilterFillBreaks},
    {"Smooth, Clean + preserve h&v lines", kFilterSmoothCleanKeepLines},
    {"Fill Line Breaks + preserve h&v lines", kFilterFillBreaksKeepLines},
    {"Light Thicken Filter", kFilterLightThicken},
    {"Outline", kFilterOutline},
};

}  // namespace

CImageFilterDlg::CImageFilterDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent), settings_(settings) {
  Ui::CImageFilterDlg form;
  form.setupUi(this);
  filters_ = form.filters;
  for (const auto& filter : kFilters) filters_->addItem(filter.name);
}

void CImageFilterDlg::LoadControls() {
  for (int row = 0; row < filters_->count(); ++row) {
    filters_->item(row)->setSelected((settings_.m_filterBits & kFilters[row].bit) != 0);
  }
}

uint32_t CImageFilterDlg::SelectedBits() const {
  uint32_t bits = 0;
  for (const QListWidgetItem* item : filters_->selectedItems()) {
    bits |= kFilters[filters_->row(item)].bit;
  }
  return bits;
}

bool CImageFilterDlg::ValuesChanged() const {
  return SelectedBits() != (settings_.m_filterBits & kFilterSelection);
}

// Bits outside kFilterSelection, such as kFiltersOn, keep their state. The shadow gets the same
// selection, from which CImageProcessingDlg::OnImageFilters restores it.
void CImageFilterDlg::SaveControls() {
  for (uint32_t* bits : {&settings_.m_filterBits, &settings_.m_filterShadow}) {
    *bits = (*bits & ~kFilterSelection) | SelectedBits();
  }
}

}  // namespace tarnel
