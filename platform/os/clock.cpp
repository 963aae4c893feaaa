/*
 * Sends each free time function to the installed clock, or to a system clock when none is
 * installed.
 */
#include "platform/os/clock.h"

#include <ctime>
#include <thread>
#include <utility>

namespace tarnel::os {
namespace {

class SystemClock : public Clock {
 public:
  Milliseconds TickCount() override {
    // Taken from the steady clock, so setting the system's time doesn't disturb measured waits.
    return std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }

  void Sleep(Milliseconds duration) override { std::this_thread::sleep_for(duration); }

  DateTime LocalTime() override {
    timespec now{};
    // One reading supplies both the seconds and the fraction; two could straddle a second and
    // disagree.
    std::timespec_get(&now, TIME_UTC);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const auto fraction = duration_cast<Milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec,
            .millisecond = static_cast<int>(fraction.count())};
  }
};

Clock* installedClock = nullptr;

Clock& CurrentClock() {
  // Built on first use, so it is ready even for a call during static initialization.
  static SystemClock system;
  return installedClock ? *installedClock : system;
}

}  // namespace

Clock* SetClock(Clock* clock) { return std::exchange(installedClock, clock); }

Milliseconds TickCount() { return CurrentClock().TickCount(); }
void Sleep(Milliseconds duration) { CurrentClock().Sleep(duration); }
DateTime LocalTime() { return CurrentClock().LocalTime(); }
Clock::TimePoint Now() { return CurrentClock().Now(); }

}  // namespace tarnel::os
