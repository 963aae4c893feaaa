/*
 * Runs the dialog that edits the template's current zone. OnInitDialog fills the combos and shows
 * the stored zone. From then on edits live only in the controls, options_ and point_, while zone_,
 * a reference into the template, stays as it was. ShownZone gathers the edits into a complete
 * zone; HasChanges compares that with the stored one, and Finish writes it back once Validate has
 * passed it. Cancel therefore has nothing to undo.
 */
#include "apps/ixzoner/zoneprop.h"

#include <algorithm>

#include <QTimer>

#include "apps/ixzoner/ixadvanced.h"
#include "apps/ixzoner/ixstrings.h"
#include "lib/ocrmodel/admtpl.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_zoneprop.h"

namespace tarnel {
namespace {

// The enumerators are row numbers in the two combos, so they must match the order in which
// FillLists adds the rows. The first class field is row 2.
enum FieldItem { kNoFieldItem, kRegistrationOnlyItem };  // The class's fields follow.
enum TypeItem { kManualItem, kOcrItem };

constexpr size_t kMaxRegistrationText = 80;

// Compares what the dialog can change.
bool SameZone(const CurrentZone& a, const CurrentZone& b) {
  // The casts pick the OcrOptions base of each zone, so one comparison covers all its members.
  // Page and zone number are left out because the dialog never edits them.
  return static_cast<const OcrOptions&>(a) == static_cast<const OcrOptions&>(b) &&
         a.m_zoneKind == b.m_zoneKind && a.m_indexFieldId == b.m_indexFieldId &&
         a.m_regPoint == b.m_regPoint && a.m_registrationText == b.m_registrationText;
}

}  // namespace

// options_ copies the OcrOptions part of zone_, so zone_ must stay declared ahead of it. The point
// comes from the caller and may differ from the zone's own m_regPoint; HasChanges then reports a
// change before the user touches anything.
CZonePropDlg::CZonePropDlg(CZonerApp& app, RegistrationPoint point, QWidget* parent)
    : Dialog(parent),
      app_(app),
      zone_(app.setup()),
      ui_(std::make_unique<Ui::ZonePropDlg>()),
      options_(zone_),
      point_(point) {
  ui_->setupUi(this);
  ui::LimitText(ui_->regTextEdit, kMaxRegistrationText);
  textContent_ = {{ui_->unrestrictedRadio, kTextContentUnrestricted},
                  {ui_->numericRadio, kTextContentNumeric},
                  {ui_->alphaRadio, kTextContentAlpha}};
  spellMode_ = {{ui_->spellNoneRadio, kSpellModeNone},
                {ui_->spellCheckRadio, kSpellModeCheck},
                {ui_->spellCorrectRadio, kSpellModeCorrect}};
  ui::ConnectCommand(ui_->advancedButton, [this] { OnAdvanced(); });
  ui::ConnectCommand(ui_->selectPointButton, [this] { OnSelectPoint(); });
}

CZonePropDlg::~CZonePropDlg() = default;

void CZonePropDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(FormatTextMessage(kStrDefineZone, zone_.m_zone)));
  failed_ = !FillLists();
  // The zero timer lets this call return before the dialog closes. It calls the base OnCancel
  // directly, because the override would find no field chosen and could ask about discarding
  // changes that the user never made.
  if (failed_) {
    // An OK without the list would take the zone's field away.
    QTimer::singleShot(0, this, [this] { Dialog::OnCancel(); });
    return;
  }
  LoadControls();
  // Connected only after LoadControls: setting the type combo there would otherwise run
  // OnZoneTypeChange and clear the point just loaded.
  connect(ui_->fieldCombo, &QComboBox::currentIndexChanged, this, &CZonePropDlg::OnFieldChange);
  connect(ui_->typeCombo, &QComboBox::currentIndexChanged, this, &CZonePropDlg::OnZoneTypeChange);
}

bool CZonePropDlg::FillLists() {
  ListItems fields;
  CAdminTemplate admin(&app_.environment(), kLockClassFields);
  const ResultCode result = admin.FillIndexFieldCombo(app_.database(), app_.docClassId(), fields);
  // The locks go before the message box, so that nobody waits on them while the user reads it.
  app_.database()->ReleaseReadLocks();
  if (result != kOk) {
    app_.ReportString(kStrCannotListFields, {app_.GetDocClassName()});
    return false;
  }

  // Both fixed rows carry 0 as their data. ChosenField gives 0 for either, and only the row number
  // tells them apart.
  for (const ui::StringId id : {kStrNoField, kStrRegistrationOnly}) {
    ui_->fieldCombo->addItem(ui::ToQt(ui::LoadString(id)), 0);
  }
  for (const ListItem& field : fields) ui_->fieldCombo->addItem(ui::ToQt(field.text), field.data);
  for (const ui::StringId id : {kStrManual, kStrOcr}) {
    ui_->typeCombo->addItem(ui::ToQt(ui::LoadString(id)));
  }
  return true;
}

void CZonePropDlg::LoadControls() {
  const bool ocr = IsOcrKind(zone_.m_zoneKind);
  ui_->typeCombo->setCurrentIndex(ocr ? kOcrItem : kManualItem);
  if (ocr) {
    SetTextContent(zone_.m_textContent);
    SetSpellMode(zone_.m_spellMode);
    ShowRegPoint();
    UpdateRegTextControls();
  } else {
    SetManualDefaults();
  }
  // A new zone skips this and keeps row 0, which a QComboBox selects by itself when its first item
  // is added.
  if (zone_.m_zoneKind != 0) SelectField(zone_.m_indexFieldId);
  EnableForKind(IsManual());
  // EnableForKind has just switched the OCR group as well, so this must follow it. An OCR zone
  // without a field keeps the Advanced button and the registration group, but not the options.
  EnableOcrOptions(ocr && ChosenField() != 0);
}

// A field that has left the class counts as none.
void CZonePropDlg::SelectField(int32_t fieldId) {
  const int item = ui_->fieldCombo->findData(fieldId);
  // findData gives -1 for a field that is not listed, and 0 for field id 0, since row 0 is the
  // first with that data. Both are lifted to row 1, registration only; a field found at row 4
  // stays there.
  ui_->fieldCombo->setCurrentIndex(std::max<int>(item, kRegistrationOnlyItem));
}

void CZonePropDlg::SetManualDefaults() {
  options_ = kIndexDefaults;
  SetTextContent(COcrTemplate::GetIxDefaultTextContent());
  SetSpellMode(COcrTemplate::GetIxDefaultSpellMode());
  point_ = {};
  // The control must be cleared before UpdateRegTextControls, which looks at its text and not at
  // point_.
  ui_->point->clear();
  UpdateRegTextControls();
}

void CZonePropDlg::EnableForKind(bool manual) {
  ui::EnableControls({ui_->ocrOptionsGroup, ui_->advancedButton, ui_->registrationGroup}, !manual);
}

void CZonePropDlg::EnableOcrOptions(bool enable) { ui_->ocrOptionsGroup->setEnabled(enable); }

void CZonePropDlg::ShowRegPoint() {
  ui_->point->setText(QString("%1,%2").arg(point_.x).arg(point_.y));
}

// The text goes with the point.
void CZonePropDlg::UpdateRegTextControls() {
  const bool hasPoint = !ui_->point->text().isEmpty();
  ui_->regTextEdit->setText(hasPoint ? ui::ToQt(zone_.m_registrationText) : QString());
}

// Runs for a change in either direction, so going from OCR to manual and back does not bring the
// point or the options back.
void CZonePropDlg::OnZoneTypeChange() {
  SetManualDefaults();
  EnableForKind(IsManual());
}

void CZonePropDlg::OnFieldChange() {
  if (!IsManual()) ApplyFieldType(ChosenField());
}

// Proposes the options that suit the field's data type.
void CZonePropDlg::ApplyFieldType(int32_t fieldId) {
  EnableOcrOptions(fieldId != 0);
  if (fieldId == 0) return;
  const int16_t type = FieldType(fieldId);
  // FieldType has already told the user; the options stay as they are.
  if (type == kFieldTypeUnknown) return;
  const bool numeric = IsNumericFieldType(type);
  SetTextContent(numeric ? kTextContentNumeric : kTextContentUnrestricted);
  SetSpellMode(numeric ? kSpellModeNone : kSpellModeCheck);
}

void CZonePropDlg::OnAdvanced() {
  // The result is not needed: whatever the dialog leaves in options_ is picked up by the next
  // ShownZone.
  COcrIndexAdvancedDlg(options_, &app_.environment(), this).DoModal();
}

// OK and Select Point both end here. An unchanged zone closes without validation or storing. A
// refusal keeps the dialog open with changed_ already set, which does no harm because the next
// attempt computes it afresh.
void CZonePropDlg::Finish(bool pointWanted) {
  changed_ = HasChanges();
  if (changed_) {
    if (!Validate(pointWanted)) return;
    StoreToTemplate();
  }
  pointWanted_ = pointWanted;
  Dialog::OnOK();
}

void CZonePropDlg::OnCancel() {
  if (!HasChanges() || app_.notifier().ConfirmDiscard()) Dialog::OnCancel();
}

bool CZonePropDlg::IsManual() const { return ui_->typeCombo->currentIndex() == kManualItem; }

int32_t CZonePropDlg::ChosenField() const { return ui_->fieldCombo->currentData().toInt(); }

CurrentZone CZonePropDlg::ShownZone() const {
  CurrentZone shown = zone_;
  static_cast<OcrOptions&>(shown) = options_;
  shown.m_indexFieldId = ChosenField();
  // Without a field the text content and spell mode buttons are not read, so moving them counts as
  // no change.
  if (shown.m_indexFieldId != 0) {
    shown.m_textContent = GetTextContent();
    shown.m_spellMode = GetSpellMode();
  }
  // The kind follows from the controls: an OCR zone for a field becomes ZONE_REGISTRATION as soon
  // as it has a point, and ZONE_OCR without one.
  shown.m_zoneKind = IsManual() ? ZONE_MANUAL : IsSet(point_) ? ZONE_REGISTRATION : ZONE_OCR;
  shown.m_regPoint = point_;
  shown.m_registrationText = IsSet(point_) ? ui::FromQt(ui_->regTextEdit->text()) : "";
  return shown;
}

// A zone that serves nothing never passes as unchanged.
bool CZonePropDlg::HasChanges() const {
  // Counting such a zone as changed makes Finish validate it, and so refuse it, even if it was
  // stored that way.
  return ui_->fieldCombo->currentIndex() == kNoFieldItem ||
         (ChosenField() == 0 && !IsSet(point_)) || !SameZone(ShownZone(), zone_);
}

bool CZonePropDlg::Validate(bool pointWanted) {
  const int32_t field = ChosenField();
  if (field != 0) {
    if (!IsFieldFree(field)) return false;
    // A manual zone passes without a look at the field's type, so dates are allowed there.
    const bool readable = IsManual() || !CheckFieldType(field);
    return readable || Refuse(kStrDateFieldUnsupported, ui_->fieldCombo);
  }
  if (IsManual()) return Refuse(kStrFieldRequired, ui_->fieldCombo);
  // A missing point is excused when the user is leaving the dialog to pick one. The field checks
  // above are not excused.
  if (pointWanted || IsSet(point_)) return true;
  return ui_->fieldCombo->currentIndex() == kNoFieldItem
             ? Refuse(kStrFieldOrPointRequired, ui_->fieldCombo)
             : Refuse(kStrPointRequired, ui_->selectPointButton);
}

// The zone's own field passes without a lookup. An answer that is neither yes nor no is a failure:
// it is reported, and the field counts as not free.
bool CZonePropDlg::IsFieldFree(int32_t fieldId) {
  if (fieldId == zone_.m_indexFieldId) return true;
  const ResultCode taken = app_.zones().FieldOnOtherZone(zone_.m_page, zone_.m_zone, fieldId);
  if (taken == kAnswerYes) return Refuse(kStrFieldTaken, ui_->fieldCombo);
  if (taken != kAnswerNo) app_.ReportZoneFailure(kStrCannotAccessZone, zone_.m_page, zone_.m_zone);
  return taken == kAnswerNo;
}

// Answers whether the field has a type that OCR cannot fill.
bool CZonePropDlg::CheckFieldType(int32_t fieldId) {
  return IsDateOrTimeFieldType(FieldType(fieldId));
}

int16_t CZonePropDlg::FieldType(int32_t fieldId) {
  const int16_t type = CAdminTemplate(&app_.environment()).GetFieldType(app_.database(), fieldId);
  if (type == kFieldTypeUnknown) app_.ReportString(kStrNoFieldType);
  return type;
}

// Always false.
bool CZonePropDlg::Refuse(ui::StringId reason, QWidget* culprit) {
  ShowNotice(ui::LoadString(reason));
  ui::FocusControl(culprit);
  return false;
}

}  // namespace tarnel
