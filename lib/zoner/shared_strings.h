// The texts that both setup programs hold.
#pragma once

#include <span>
#include <string_view>

#include "platform/ui/string_table.h"

namespace tarnel {

// The caption of every message box.
inline constexpr std::string_view kApplicationName = "Tarnel Administration";

enum SharedString : ui::StringId {
  kStrDefaultLanguage = 1534,
  kStrDefaultCountry = 1535,
  kStrCountryKey = 1536,
  kStrLanguageKey = 1537,
  // %1: the most bytes that are stored, %2: the path's own. Not 1538: the message file has a text
  // for that number's code, which a string of the program would hide.
  kStrPathTooLong = 1539,
};

std::span<const ui::StringEntry> SharedStrings();

}  // namespace tarnel
