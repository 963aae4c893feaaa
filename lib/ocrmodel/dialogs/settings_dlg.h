// The shape that the dialogs which edit a template's values share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "lib/ocrmodel/dialogs/number_field.h"
#include "lib/ocrmodel/dialogs/radio_codes.h"
#include "lib/vlx/error.h"
#include "platform/os/message_box.h"
#include "platform/ui/dialog.h"

namespace tarnel {

// The question of a Cancel that would lose changes. True when the user lets them go.
bool ConfirmDiscard(VlxError& error, os::BoxButtons buttons = os::BoxButtons::kYesNoCancel);

// Shows values when it opens. OK validates the controls and only then writes all values; Cancel
// writes nothing, and asks first when a control differs from its value.
//
// A derived class binds its controls to the values in its constructor, in the order in which they
// are validated. The values must outlive the dialog. For a control that no binding fits, it
// extends the four steps.
class CSettingsDlg : public ui::Dialog {
 protected:
  CSettingsDlg(const VlxError& error, QWidget* parent) : Dialog(parent), error_(error) {}

  void BindInteger(QLineEdit* field, int32_t& value, const NumberRange& range);
  void BindTenths(QLineEdit* field, int32_t& value, const NumberRange& range);
  void BindRadios(const RadioCodes& group, int32_t& value, int32_t defaultCode);

  // Check boxes for a value of 0 or 1, and for one of kOptionOff or kOptionOn.
  void BindSwitch(QAbstractButton* box, int32_t& value, int32_t defaultValue);
  void BindOption(QAbstractButton* box, int32_t& value, int32_t defaultCode);

  // Sets the controls, not the values, to the defaults of their bindings.
  void ShowDefaults();

  virtual void LoadControls();
  virtual bool ValidateControls();  // A failure has been shown.
  virtual bool ValuesChanged() const;
  virtual void SaveControls();

  void OnInitDialog() override { LoadControls(); }
  void OnOK() override;
  void OnCancel() override;

  const VlxError& error() const { return error_; }

 private:
  struct Binding {
    int32_t* value;
    std::function<void(int32_t)> show;
    std::function<int32_t()> read;
    std::function<bool()> validate = [] { return true; };
    std::optional<int32_t> defaultValue;
  };

  void BindCheckBox(QAbstractButton* box, int32_t& value, int32_t off, int32_t defaultValue);

  VlxError error_;
  std::vector<Binding> bindings_;
};

}  // namespace tarnel
