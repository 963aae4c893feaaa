// The Zone dialog: what a zone is for, and how it is read.
#pragma once

#include <cstdint>
#include <memory>

#include "apps/ixzoner/zoner.h"
#include "lib/ocrmodel/dialogs/radio_codes.h"
#include "platform/ui/dialog.h"

namespace Ui {
class ZonePropDlg;
}

namespace tarnel {

// Edits the template's current zone, which is new when it has no kind. OK leaves the result there
// for the caller to store; Cancel leaves the zone as it was.
class CZonePropDlg : public ui::Dialog {
 public:
  // `point` is shown as the zone's registration point.
  CZonePropDlg(CZonerApp& app, RegistrationPoint point, QWidget* parent);
  ~CZonePropDlg() override;

  // After OK: whether the zone differs from what it was, and whether Select Point ended the dialog.
  bool Changed() const { return changed_; }
  bool PointWanted() const { return pointWanted_; }

  // After Cancel: whether a failure ended the dialog, and not the user.
  bool Failed() const { return failed_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override { Finish(/*pointWanted=*/false); }
  void OnCancel() override;

 private:
  bool FillLists();
  void LoadControls();
  void SelectField(int32_t fieldId);
  void SetManualDefaults();
  void EnableForKind(bool manual);
  void EnableOcrOptions(bool enable);
  void ApplyFieldType(int32_t fieldId);
  void ShowRegPoint();
  void UpdateRegTextControls();

  void SetTextContent(int32_t code) { textContent_.Set(code); }
  void SetSpellMode(int32_t code) { spellMode_.Set(code); }
  int32_t GetTextContent() const { return textContent_.Get(); }
  int32_t GetSpellMode() const { return spellMode_.Get(); }

  void OnFieldChange();
  void OnZoneTypeChange();
  void OnAdvanced();
  void OnSelectPoint() { Finish(/*pointWanted=*/true); }
  void Finish(bool pointWanted);
  void StoreToTemplate() { zone_ = ShownZone(); }

  bool IsManual() const;
  int32_t ChosenField() const;
  CurrentZone ShownZone() const;
  bool HasChanges() const;
  bool Validate(bool pointWanted);
  bool IsFieldFree(int32_t fieldId);
  bool CheckFieldType(int32_t fieldId);
  int16_t FieldType(int32_t fieldId);
  bool Refuse(ui::StringId reason, QWidget* culprit);

  CZonerApp& app_;
  CurrentZone& zone_;
  const std::unique_ptr<Ui::ZonePropDlg> ui_;
  RadioCodes textContent_;
  RadioCodes spellMode_;
  OcrOptions options_;  // Those that the Advanced dialog edits.
  RegistrationPoint point_;
  bool changed_ = false;
  bool pointWanted_ = false;
  bool failed_ = false;
};

}  // namespace tarnel
