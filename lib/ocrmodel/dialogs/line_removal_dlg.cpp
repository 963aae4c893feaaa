/*
 * Edits two sets of values, one for each direction, through a single set of fields. The set on
 * display lives in the controls and the other in sets_; EditedSets joins them for comparing,
 * saving and changing direction. Fields are checked before their set is put away, and the settings
 * are written in SaveControls alone.
 */
#include "lib/ocrmodel/dialogs/line_removal_dlg.h"

#include <algorithm>

#include "ui_line_removal_dlg.h"

namespace tarnel {
namespace {

constexpr int32_t kLongest = 32767;

// Indexed by Direction. The ranges must stand in the order of fields_ and of the stored values,
// because one index serves all three.
constexpr struct {
  const char* lengthLabel;
  const char* thicknessLabel;
  NumberRange ranges[std::tuple_size_v<LineRemovalValues>];
} kDirections[] = {
    {"Minimum Length (pixels):",
     "Maximum Height (pixels):",
     {{"Minimum Length", 0, kLongest},
      {"Maximum Heigth", 0, kLongest},
      {"Maximum Break", 0, 10},
      {"Edge Clean Factor", 0, 10},
      {"Minimum Repair Height", 0, 10},
      {"Maximum Repair Width", 0, 75}}},
    {"Minimum Height (pixels):",
     "Maximum Width (pixels):",
     {{"Minimum Height", 0, kLongest},
      {"Maximum Width", 0, kLongest},
      {"Maximum Break", 0, 10},
      {"Edge Clean Factor", 0, 10},
      {"Minimum Repair Height", 0, 10},
      {"Maximum Repair Width", 0, 10}}},
};

}  // namespace

CLineRemovalDlg::CLineRemovalDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent),
      settings_(settings),
      form_(std::make_unique<Ui::CLineRemovalDlg>()) {
  form_->setupUi(this);
  fields_ = {form_->minLength, form_->maxThickness,    form_->maxBreak,
             form_->edgeClean, form_->minRepairHeight, form_->maxRepairWidth};
  // The fields start disabled because toggled sends nothing when the switch is loaded as off.
  for (QLineEdit* field : fields_) {
    field->setEnabled(false);
    connect(form_->enable, &QCheckBox::toggled, field, &QWidget::setEnabled);
  }
  // Reacts to clicked, not toggled, so that CheckDirection can set the buttons without starting
  // another change of direction.
  connect(form_->horizontal, &QRadioButton::clicked, this, [this] { OnDirection(kHorizontal); });
  connect(form_->vertical, &QRadioButton::clicked, this, [this] { OnDirection(kVertical); });
}

CLineRemovalDlg::~CLineRemovalDlg() = default;

void CLineRemovalDlg::LoadControls() {
  sets_ = StoredSets();
  CheckDirection();
  ShowSet();
}

// Checks the shown direction, even when its switch is off, and stops at the first bad field.
// Values typed for the other direction were checked when it was left.
bool CLineRemovalDlg::ValidateControls() {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!ValidateIntegerField(fields_[i], kDirections[shown_].ranges[i])) return false;
  }
  return true;
}

void CLineRemovalDlg::SaveControls() {
  const auto [horizontal, vertical] = EditedSets();
  settings_.m_lineRemovalH = horizontal.enabled;
  settings_.m_lineRemovalHValues = horizontal.values;
  settings_.m_lineRemovalHExtra = 1;
  settings_.m_lineRemovalV = vertical.enabled;
  settings_.m_lineRemovalVValues = vertical.values;
  settings_.m_lineRemovalVExtra = 1;
}

// The button has already moved when this runs, so it is first set back. The fields must be stored
// before shown_ changes, or they would land in the wrong set. If 50 is typed as the horizontal
// length and Vertical is clicked, 50 goes to sets_[0].values[0], and then the fields show
// sets_[1].
void CLineRemovalDlg::OnDirection(Direction clicked) {
  CheckDirection();  // The click counts only once the fields are found valid.
  if (clicked == shown_ || !ValidateControls()) return;
  sets_ = EditedSets();
  shown_ = clicked;
  form_->minLengthLabel->setText(kDirections[shown_].lengthLabel);
  form_->maxThicknessLabel->setText(kDirections[shown_].thicknessLabel);
  CheckDirection();
  ShowSet();
}

void CLineRemovalDlg::CheckDirection() {
  form_->horizontal->setChecked(shown_ == kHorizontal);
  form_->vertical->setChecked(shown_ == kVertical);
}

// Setting the switch also enables or disables the fields through their connections.
void CLineRemovalDlg::ShowSet() {
  form_->enable->setChecked(sets_[shown_].enabled);
  for (size_t i = 0; i < fields_.size(); ++i) {
    ShowIntegerField(fields_[i], kDirections[shown_].ranges[i], sets_[shown_].values[i]);
  }
}

CLineRemovalDlg::ValueSets CLineRemovalDlg::StoredSets() const {
  return {{{settings_.m_lineRemovalH != 0, settings_.m_lineRemovalHValues},
           {settings_.m_lineRemovalV != 0, settings_.m_lineRemovalVValues}}};
}

// Works on a copy, so ValuesChanged can call it without altering sets_.
CLineRemovalDlg::ValueSets CLineRemovalDlg::EditedSets() const {
  ValueSets sets = sets_;
  sets[shown_].enabled = form_->enable->isChecked();
  std::ranges::transform(fields_, sets[shown_].values.begin(), ReadIntegerField);
  return sets;
}

}  // namespace tarnel
