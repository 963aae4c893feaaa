/*
 * Supplies the table of default names, profile keys and the notice about long paths.
 */
#include "lib/zoner/shared_strings.h"

namespace tarnel {

std::span<const ui::StringEntry> SharedStrings() {
  // Static, because the returned span only points to the array and would outlive a local one.
  static constexpr ui::StringEntry kStrings[] = {
      {kStrDefaultLanguage, "ENGLISH - UNITED STATES"},
      {kStrDefaultCountry, "UNITED STATES"},
      {kStrCountryKey, "Country Default"},
      {kStrLanguageKey, "Language Default"},
      {kStrPathTooLong,
       "This path is too long to be stored: it may have at most %1 bytes, and it has %2. Choose a "
       "file with a shorter path."},
  };
  return kStrings;
}

}  // namespace tarnel
