// The languages and countries that OCR can be set up for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnel {

struct NumberedName {
  int32_t number;
  std::string_view name;
};

// In the order of their numbers.
std::span<const NumberedName> Languages();
std::span<const NumberedName> Countries();

// The number of exactly that name, or 0.
int32_t LanguageNumber(std::string_view name);
int32_t CountryNumber(std::string_view name);

// The name of that number, or an empty text.
std::string LanguageName(int32_t number);
std::string CountryName(int32_t number);

}  // namespace tarnel
