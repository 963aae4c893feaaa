/*
 * Reads, shows and checks numbers in edit fields, as integers or as tenths held in an integer.
 * Reading is lenient and takes the leading number; checking also looks at the text itself, so
 * "12abc" reads as 12 but is refused.
 */
#include "lib/ocrmodel/dialogs/number_field.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include <QLineEdit>

#include "platform/os/message_box.h"
#include "platform/os/text.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace tarnel {
namespace {

// Clamps instead of wrapping: 99999999999 becomes 2147483647.
int32_t LeadingInteger(const std::string& text) {
  using Limits = std::numeric_limits<int32_t>;
  return static_cast<int32_t>(
      std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), Limits::min(), Limits::max()));
}

QString IntegerText(int32_t value) { return QString::number(value); }
QString TenthsText(int32_t tenths) { return QString::number(tenths / 10.0, 'f', 1); }

// The empty text needs its own test, since IsNumericText accepts it and it reads as 0. The bounds
// are inclusive and are shown in the field's own unit, so 160 tenths appear as 16.0.
bool Validate(QLineEdit* field, int32_t value, const NumberRange& range,
              QString (*boundText)(int32_t)) {
  const std::string text = ui::FromQt(field->text());
  if (!text.empty() && IsNumericText(text) && value >= range.low && value <= range.high) {
    return true;
  }
  const QString message =
      QString("'%1' must be in the range %2 - %3.")
          .arg(ui::ToQt(range.name), boundText(range.low), boundText(range.high));
  os::ShowMessageBox({ui::FromQt(message), os::BoxIcon::kInformation});
  ui::FocusControl(field);
  return false;
}

}  // namespace

// Removes a single "-", so "--5" fails. A lone "." passes and reads as 0.
bool IsNumericText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return std::ranges::count(text, '.') <= 1 &&
         std::ranges::all_of(text, [](char c) { return os::IsDigit(c) || c == '.'; });
}

int32_t ReadIntegerField(const QLineEdit* field) {
  return LeadingInteger(ui::FromQt(field->text()));
}

int32_t ReadTenthsField(const QLineEdit* field) {
  // Moves the decimal point in the text, so that no binary fraction can fall short of its tenth.
  const std::string text = ui::FromQt(field->text());
  // "12.57" gives end 2 and the digits "125"; "12" has no tenth and gives "120"; "-0.5" gives
  // "-05", thus -5. When end is the size, text[end] is the terminating null, so nothing is read
  // past it.
  const size_t end = std::min(text.find_first_not_of(" +-0123456789"), text.size());
  const bool hasTenth = text[end] == '.' && os::IsDigit(text[end + 1]);
  return LeadingInteger(text.substr(0, end) + (hasTenth ? text[end + 1] : '0'));
}

// A value of 65535 appears as -1 if the range starts at -3, and as 65535 if it starts at 0.
void ShowIntegerField(QLineEdit* field, const NumberRange& range, int32_t value) {
  field->setText(
      IntegerText(range.low < 0 ? static_cast<int16_t>(value) : static_cast<uint16_t>(value)));
}

void ShowTenthsField(QLineEdit* field, int32_t tenths) { field->setText(TenthsText(tenths)); }

bool ValidateIntegerField(QLineEdit* field, const NumberRange& range) {
  return Validate(field, ReadIntegerField(field), range, IntegerText);
}

bool ValidateTenthsField(QLineEdit* field, const NumberRange& range) {
  return Validate(field, ReadTenthsField(field), range, TenthsText);
}

}  // namespace tarnel
