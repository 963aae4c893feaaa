#include "platform/os/clock.h"

#include <ctime>
#include <thread>
#include <utility>

namespace tarnel::os {
namespace {

class SystemClock : public Clock {
 public:
  Milliseconds TickCount() override {
    return std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }

  void Sleep(Milliseconds duration) override { std::this_thread::sleep_for(duration); }

  DateTime LocalTime() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
};

Clock* installedClock = nullptr;

Clock& CurrentClock() {
  static SystemClock system;
  return installedClock ? *installedClock : system;
}

}  // namespace

Clock* SetClock(Clock* clock) { return std::exchange(installedClock, clock); }

Milliseconds TickCount() { return CurrentClock().TickCount(); }
void Sleep(Milliseconds duration) { CurrentClock().Sleep(duration); }
DateTime LocalTime() { return CurrentClock().LocalTime(); }

}  // namespace tarnel::os
