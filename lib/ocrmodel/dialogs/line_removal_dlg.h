// "Line Removal Properties": a switch and six values for each direction, shown one at a time.
#pragma once

#include <array>
#include <memory>

#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/dialogs/settings_dlg.h"

namespace Ui {
class CLineRemovalDlg;
}

namespace tarnel {

class CLineRemovalDlg : public CSettingsDlg {
 public:
  CLineRemovalDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent = nullptr);
  ~CLineRemovalDlg() override;

 private:
  enum Direction { kHorizontal, kVertical };

  struct ValueSet {
    bool operator==(const ValueSet&) const = default;

    bool enabled = false;
    LineRemovalValues values{};
  };
  using ValueSets = std::array<ValueSet, 2>;  // By direction.

  void LoadControls() override;
  bool ValidateControls() override;
  bool ValuesChanged() const override { return EditedSets() != StoredSets(); }
  void SaveControls() override;

  void OnDirection(Direction clicked);
  void ShowSet();
  void CheckDirection();
  ValueSets StoredSets() const;
  ValueSets EditedSets() const;

  CleanupSettings& settings_;
  std::unique_ptr<Ui::CLineRemovalDlg> form_;
  std::array<QLineEdit*, std::tuple_size_v<LineRemovalValues>> fields_{};
  Direction shown_ = kHorizontal;
  ValueSets sets_;  // Of the shown direction, the controls hold the newer state.
};

}  // namespace tarnel
