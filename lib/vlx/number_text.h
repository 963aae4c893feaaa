// Numbers between their text and their stored form.
//
// A field has `totalDigits` digits, `decimals` of them behind the separator. The stored form is the
// sign and the digits alone, without leading zeros: 12.50 with two decimals is "1250". Each
// conversion gives nothing for an invalid input, and for a result that with its terminator does not
// fit into `outSize` bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Reads the separators from WIN.INI. The functions below do so when they are first needed.
void VlxReadIntl();
char VlxGetDecimalSep();
char VlxGetThousandSep();

// The canonical text: " +012.5" becomes "12.50".
std::optional<std::string> VlxNormalizeNumber(std::string_view text, int totalDigits, int decimals,
                                              size_t outSize);

bool VlxCheckNumber(std::string_view text, int totalDigits, int decimals);

// From text to the stored form.
std::optional<std::string> VlxParseNumber(std::string_view text, int totalDigits, int decimals,
                                          size_t outSize);

// From the stored form to text.
std::optional<std::string> VlxFormatNumber(std::string_view stored, int totalDigits, int decimals,
                                           size_t outSize);

}  // namespace tarnel
