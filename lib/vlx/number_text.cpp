/*
 * Converts between typed numbers, their canonical text and the stored digits. VlxNormalizeNumber
 * does the checking; VlxCheckNumber keeps only its verdict, and VlxParseNumber strips its result
 * down to the stored form, while VlxFormatNumber goes the other way. They share separators that
 * are read from the profile once and kept until VlxReadIntl is called again.
 */
#include "lib/vlx/number_text.h"

#include "lib/vlx/scanner.h"
#include "platform/os/profile.h"

namespace tarnel {
namespace {

constexpr size_t kMaxSignificantDigits = 15;
constexpr size_t kScratchSize = 40;

struct Separators {
  char decimal;
  char thousand;
};

std::optional<Separators> separators;

const Separators& GetSeparators() {
  if (!separators) VlxReadIntl();
  return *separators;
}

std::optional<std::string> IfItFits(std::string text, size_t outSize) {
  if (text.size() >= outSize) return std::nullopt;
  return text;
}

bool IsValidField(int totalDigits, int decimals) {
  return totalDigits > 0 && decimals >= 0 && decimals <= totalDigits;
}

std::string NumberText(std::string_view sign, std::string_view integer, std::string_view fraction) {
  std::string text(sign);
  text += integer.empty() ? "0" : integer;
  if (!fraction.empty()) text += VlxGetDecimalSep();
  return text += fraction;
}

}  // namespace

void VlxReadIntl() {
  const os::Profile profile = os::ReadProfile("WIN.INI");
  // Only the first character counts; a missing or empty entry gives the fallback.
  const auto separator = [&](std::string_view key, char fallback) {
    const std::string value = profile.Get("intl", key).value_or("");
    return value.empty() ? fallback : value.front();
  };
  separators = {separator("sDecimal", '.'), separator("sThousand", ',')};
}

char VlxGetDecimalSep() { return GetSeparators().decimal; }
char VlxGetThousandSep() { return GetSeparators().thousand; }

std::optional<std::string> VlxNormalizeNumber(std::string_view text, int totalDigits, int decimals,
                                              size_t outSize) {
  // Demands room for the digits, separator and terminator up front. A sign or an added zero is
  // left to IfItFits: "-.12" in a field of 2 digits passes here with 4 bytes, but its result
  // "-0.12" needs 6.
  if (!IsValidField(totalDigits, decimals) || outSize < static_cast<size_t>(totalDigits) + 2) {
    return std::nullopt;
  }

  Scanner scanner(text);
  scanner.SkipBlanks();
  // After a "+" no "-" is tried, so "+-1" leaves a rest and is refused.
  const bool negative = !scanner.Take('+') && scanner.Take('-');
  // Leading zeros do not count towards the field, but they tell "000" from a text without digits.
  const std::string_view zeros = scanner.TakeRun("0");
  const std::string_view integer = scanner.TakeDigits();
  scanner.Take(VlxGetDecimalSep());
  std::string fraction(scanner.TakeDigits());
  scanner.SkipBlanks();
  if (!scanner.rest().empty() || (zeros.empty() && integer.empty() && fraction.empty())) {
    return std::nullopt;
  }

  // Trailing zeros go before the count, so "1.230" fits two decimals; a fraction of zeros alone
  // becomes empty, as npos + 1 is 0.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (std::ssize(integer) > totalDigits - decimals || std::ssize(fraction) > decimals ||
      integer.size() + fraction.size() > kMaxSignificantDigits) {
    return std::nullopt;
  }
  fraction.resize(static_cast<size_t>(decimals), '0');
  return IfItFits(NumberText(negative ? "-" : "", integer, fraction), outSize);
}

bool VlxCheckNumber(std::string_view text, int totalDigits, int decimals) {
  return VlxNormalizeNumber(text, totalDigits, decimals, kScratchSize).has_value();
}

std::optional<std::string> VlxParseNumber(std::string_view text, int totalDigits, int decimals,
                                          size_t outSize) {
  std::optional<std::string> canonical =
      VlxNormalizeNumber(text, totalDigits, decimals, kScratchSize - 1);
  if (!canonical || outSize < canonical->size()) return std::nullopt;

  // Removes the separator: in "12.50" it stands at 5 - 2 - 1 = 2.
  if (decimals > 0) canonical->erase(canonical->size() - static_cast<size_t>(decimals) - 1, 1);
  Scanner scanner(*canonical);
  const bool negative = scanner.Take('-');
  // Behind its sign, "-0.05" is now "005" and leaves "5"; for zeros alone NumberText puts one "0"
  // back.
  scanner.TakeRun("0");
  return IfItFits(NumberText(negative ? "-" : "", scanner.rest(), {}), outSize);
}

std::optional<std::string> VlxFormatNumber(std::string_view stored, int totalDigits, int decimals,
                                           size_t outSize) {
  if (!IsValidField(totalDigits, decimals)) return std::nullopt;

  const std::string_view sign =
      stored.substr(0, stored.starts_with('+') || stored.starts_with('-') ? 1 : 0);
  const auto fractionSize = static_cast<size_t>(decimals);
  std::string digits(stored.substr(sign.size()));
  // A stored "5" with two decimals becomes "05", which gives "0.05".
  if (digits.size() < fractionSize) digits.insert(0, fractionSize - digits.size(), '0');
  const size_t integerSize = digits.size() - fractionSize;
  return IfItFits(NumberText(sign, digits.substr(0, integerSize), digits.substr(integerSize)),
                  outSize);
}

}  // namespace tarnel
