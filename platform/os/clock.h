// The one clock through which every wait and every time stamp goes.
#pragma once

#include <chrono>

namespace tarnel::os {

using Milliseconds = std::chrono::milliseconds;

struct DateTime {
  int year = 0;
  int month = 0;  // 1 to 12.
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;
  virtual Milliseconds TickCount() = 0;
  virtual void Sleep(Milliseconds duration) = 0;
  virtual DateTime LocalTime() = 0;

  // The time by which the file system stamps files. A clock that keeps a time of its own gives it
  // here too.
  virtual TimePoint Now() { return std::chrono::system_clock::now(); }
};

// Installs `clock`, which stays the caller's, and returns the previous one. Null is the system's.
Clock* SetClock(Clock* clock);

// The time since some fixed moment. It never goes back and never wraps.
Milliseconds TickCount();
void Sleep(Milliseconds duration);
DateTime LocalTime();
Clock::TimePoint Now();

}  // namespace tarnel::os
