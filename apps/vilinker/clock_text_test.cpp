#include "apps/vilinker/clock_text.h"

#include <gtest/gtest.h>

namespace tarnel::vilinker {
namespace {

using namespace std::chrono_literals;

TEST(ClockTextTest, ReadsBothClocks) {
  const struct {
    const char* text;
    bool afternoon;
    std::optional<release::TimeOfDay> time;
  } cases[] = {
      {"1:05", false, 1h + 5min},
      {"1:05", true, 13h + 5min},
      {"12:00:01", false, 1s},
      {"12:00", true, 12h},
      {"0:30", true, 30min},
      {" 23:59:59 ", false, 24h - 1s},
      {"7:00pm", false, 19h},
      {"12:10 AM", true, 10min},
      {"13:00 PM", true, {}},
      {"24:00", false, {}},
      {"1:60", false, {}},
      {"1:00:60", false, {}},
      {"7", false, {}},
      {"1:", false, {}},
      {"-1:00", false, {}},
      {"1:2:3:4", false, {}},
      {"", false, {}},
  };
  for (const auto& [text, afternoon, time] : cases) {
    EXPECT_TRUE(ParseClock(text, afternoon) == time) << text;
    if (!time) continue;
    const ClockText shown = FormatClock(*time);
    EXPECT_TRUE(ParseClock(shown.digits, shown.afternoon) == time) << shown.digits;
  }
}

}  // namespace
}  // namespace tarnel::vilinker
