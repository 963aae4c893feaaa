#include "apps/vilinker/clock_text.h"

#include "platform/os/text.h"

namespace tarnel::vilinker {

ClockText FormatClock(release::TimeOfDay time) {
  const std::chrono::hh_mm_ss parts(time);
  return {os::Format("%02d:%02d:%02d", static_cast<int>(make12(parts.hours()).count()),
                     static_cast<int>(parts.minutes().count()),
                     static_cast<int>(parts.seconds().count())),
          is_pm(parts.hours())};
}

std::optional<release::TimeOfDay> ParseClock(std::string_view text, bool afternoon) {
  using namespace std::chrono;
  const std::string capitals = os::ToUpper(os::Trim(text));
  std::string_view digits = capitals;
  const bool marked = digits.ends_with("AM") || digits.ends_with("PM");
  if (marked) {
    afternoon = digits.ends_with("PM");
    digits = os::Trim(digits.substr(0, digits.size() - 2));
  }

  const std::vector<std::string_view> parts = os::Split(digits, ':');
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  constexpr unsigned kLimits[] = {24, 60, 60};
  unsigned numbers[3] = {};
  for (size_t i = 0; i < parts.size(); ++i) {
    numbers[i] = os::ParseNumber<unsigned>(parts[i]).value_or(kLimits[i]);
    if (numbers[i] >= kLimits[i]) return std::nullopt;
  }

  hours hour(numbers[0]);
  if (hour >= 1h && hour <= 12h) {
    hour = make24(hour, afternoon);
  } else if (marked) {
    return std::nullopt;
  }
  return hour + minutes(numbers[1]) + seconds(numbers[2]);
}

}  // namespace tarnel::vilinker
