#include "lib/ocrmodel/dialogs/settings_dlg.h"

#include <algorithm>

#include "lib/ocrmodel/messages.h"
#include "lib/vlx/report.h"

namespace tarnel {

bool ConfirmDiscard(VlxError& error, os::BoxButtons buttons) {
  return os::ShowMessageBox({VlxFormatMessage(error, kMsgDiscardChanges), os::BoxIcon::kQuestion,
                             buttons}) == os::BoxAnswer::kYes;
}

void CSettingsDlg::BindInteger(QLineEdit* field, int32_t& value, const NumberRange& range) {
  bindings_.push_back({.value = &value,
                       .show = [=](int32_t shown) { ShowIntegerField(field, range, shown); },
                       .read = [=] { return ReadIntegerField(field); },
                       .validate = [=] { return ValidateIntegerField(field, range); }});
}

void CSettingsDlg::BindTenths(QLineEdit* field, int32_t& value, const NumberRange& range) {
  bindings_.push_back({.value = &value,
                       .show = [=](int32_t shown) { ShowTenthsField(field, shown); },
                       .read = [=] { return ReadTenthsField(field); },
                       .validate = [=] { return ValidateTenthsField(field, range); }});
}

void CSettingsDlg::BindRadios(const RadioCodes& group, int32_t& value, int32_t defaultCode) {
  bindings_.push_back({.value = &value,
                       .show = [=](int32_t shown) { group.Set(shown); },
                       .read = [=] { return group.Get(); },
                       .defaultValue = defaultCode});
}

void CSettingsDlg::BindSwitch(QAbstractButton* box, int32_t& value, int32_t defaultValue) {
  BindCheckBox(box, value, 0, defaultValue);
}

void CSettingsDlg::BindOption(QAbstractButton* box, int32_t& value, int32_t defaultCode) {
  BindCheckBox(box, value, kOptionOff, defaultCode);
}

void CSettingsDlg::BindCheckBox(QAbstractButton* box, int32_t& value, int32_t off,
                                int32_t defaultValue) {
  bindings_.push_back({.value = &value,
                       .show = [=](int32_t shown) { box->setChecked(shown > off); },
                       .read = [=] { return box->isChecked() ? off + 1 : off; },
                       .defaultValue = defaultValue});
}

void CSettingsDlg::ShowDefaults() {
  for (const Binding& binding : bindings_) {
    if (binding.defaultValue) binding.show(*binding.defaultValue);
  }
}

void CSettingsDlg::LoadControls() {
  for (const Binding& binding : bindings_) binding.show(*binding.value);
}

bool CSettingsDlg::ValidateControls() {
  return std::ranges::all_of(bindings_, [](const Binding& each) { return each.validate(); });
}

bool CSettingsDlg::ValuesChanged() const {
  return std::ranges::any_of(bindings_,
                             [](const Binding& each) { return each.read() != *each.value; });
}

void CSettingsDlg::SaveControls() {
  for (const Binding& binding : bindings_) *binding.value = binding.read();
}

void CSettingsDlg::OnOK() {
  if (!ValidateControls()) return;
  SaveControls();
  Dialog::OnOK();
}

void CSettingsDlg::OnCancel() {
  if (!ValuesChanged() || ConfirmDiscard(error_)) Dialog::OnCancel();
}

}  // namespace tarnel
