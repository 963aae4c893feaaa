#include "lib/zoner/shared_strings.h"

namespace tarnel {

std::span<const ui::StringEntry> SharedStrings() {
  static constexpr ui::StringEntry kStrings[] = {
      {kStrDefaultLanguage, "ENGLISH - UNITED STATES"},
      {kStrDefaultCountry, "UNITED STATES"},
      {kStrCountryKey, "Country Default"},
      {kStrLanguageKey, "Language Default"},
  };
  return kStrings;
}

}  // namespace tarnel
