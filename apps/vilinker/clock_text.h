// Times of day on the 12-hour clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/release/release_setup.h"

namespace tarnel::vilinker {

struct ClockText {
  std::string digits;  // "hh:mm:ss"
  bool afternoon = false;
};

ClockText FormatClock(release::TimeOfDay time);

// Reads "h:mm" or "h:mm:ss", with or without "AM" or "PM". Without them, the hours 0 and 13 to 23
// are those of the 24-hour clock, and `afternoon` decides for the others.
std::optional<release::TimeOfDay> ParseClock(std::string_view text, bool afternoon);

}  // namespace tarnel::vilinker
