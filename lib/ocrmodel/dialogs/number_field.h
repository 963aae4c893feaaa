// Edit fields that hold a number within a range.
#pragma once

#include <cstdint>
#include <string_view>

class QLineEdit;

namespace tarnel {

struct NumberRange {
  std::string_view name;  // What the message calls the field.
  int32_t low;
  int32_t high;
};

// Whether the text is made of digits, at most one "." and at most a leading "-". An empty one is.
bool IsNumericText(std::string_view text);

// The number with which the field's text begins, or 0; further decimals are dropped. One that is
// too large gives the nearest that fits, so it never comes to lie in a range.
int32_t ReadIntegerField(const QLineEdit* field);
int32_t ReadTenthsField(const QLineEdit* field);

// Shows the low 16 bits, as a signed number when the range reaches below 0.
void ShowIntegerField(QLineEdit* field, const NumberRange& range, int32_t value);
void ShowTenthsField(QLineEdit* field, int32_t tenths);

// Whether the field holds a number in the range. If not, the user has been told the range, and the
// field has the focus. The second counts in tenths.
bool ValidateIntegerField(QLineEdit* field, const NumberRange& range);
bool ValidateTenthsField(QLineEdit* field, const NumberRange& range);

}  // namespace tarnel
