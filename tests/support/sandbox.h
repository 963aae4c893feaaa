// The surroundings of a test: an installation of its own, and the seams of platform/os replaced.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "platform/os/fault.h"
#include "platform/os/fixed_text.h"
#include "platform/os/message_box.h"
#include "platform/os/wildcard.h"
#include "tests/support/temp_root.h"

namespace tarnel::os {

inline void PrintTo(Error error, std::ostream* out) {
  *out << "DOS error " << static_cast<int>(error);
}

template <size_t N>
void PrintTo(const FixedText<N>& text, std::ostream* out) {
  *out << '"' << text.view() << '"';
}

}  // namespace tarnel::os

namespace tarnel::test {

inline constexpr std::string_view kProductDirectory = "C:\\TARNEL\\";

// The clock while it lives. A wait takes no time and moves the tick count on, and so the time by
// which files are stamped: the real one, moved on by the waits.
class FakeClock : public os::Clock {
 public:
  FakeClock() : previous_(os::SetClock(this)) {}
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  ~FakeClock() override { os::SetClock(previous_); }

  os::Milliseconds TickCount() override { return slept; }
  void Sleep(os::Milliseconds duration) override;
  os::DateTime LocalTime() override { return now; }
  TimePoint Now() override { return std::chrono::system_clock::now() + slept; }

  os::DateTime now{1996, 3, 5, 14, 30, 9};
  os::Milliseconds slept{};
  int sleeps = 0;
  std::function<void()> onSleep;  // What happens elsewhere during a wait; called after each.

 private:
  os::Clock* previous_;
};

// Receives every message box while it lives.
class BoxRecorder {
 public:
  BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  ~BoxRecorder();

  // Queues the answer to a coming question. A question without one fails the test.
  void Answer(os::BoxAnswer answer) { answers_.push_back(answer); }

  // The texts of the boxes since the last call, which also empties `shown`.
  std::vector<std::string> TakeTexts();

  std::vector<os::MessageBox> shown;

 private:
  std::deque<os::BoxAnswer> answers_;
  os::MessageBoxHandler previous_;
};

// Installs a fault hook for as long as it lives.
class ScopedFault {
 public:
  explicit ScopedFault(os::FaultHook hook) : previous_(os::SetFaultHook(std::move(hook))) {}
  explicit ScopedFault(os::RecordingHook hook) : previous_(os::SetFaultHook(std::move(hook))) {}

  // Makes `operation` fail with `error` on every path that contains `pathPart`.
  ScopedFault(os::Operation operation, std::string pathPart, os::Error error);

  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
  ~ScopedFault() { os::SetFaultHook(std::move(previous_)); }

 private:
  os::RecordingHook previous_;
};

// Writes a file, making the directories above it. Like the next, it heeds no sharing mode or fault.
void PutFile(std::string_view path, std::string_view content);

// A file's content; empty when it is missing.
std::string GetFile(std::string_view path);

// What os::FindFiles finds. A failure fails the test.
std::vector<std::string> FindFiles(std::string_view pattern, uint16_t attributes = os::kFindFiles);

// A path of `bytes` bytes, of the form C:\FOLDER\NAME, whose folder's name repeats `letter` (which
// may take more than one byte). At most 260 bytes, since a file name takes at most 255.
std::string PathOfSize(size_t bytes, std::string_view name, std::string_view letter = "D");

// The lines of all error logs in `directory`.
std::vector<std::string> ErrorLogLines(std::string_view directory = kProductDirectory);

// The last field of each of those lines: its message or its class-and-method text.
std::vector<std::string> ErrorLogTexts(std::string_view directory = kProductDirectory);

// A fixture with a temporary TARNEL_ROOT that holds the Windows and the product directory.
class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest();

  TempRoot root;
  FakeClock clock;
  BoxRecorder boxes;
};

}  // namespace tarnel::test
