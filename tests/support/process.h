// Real second processes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/descriptor.h"

namespace tarnel::test {

// Long enough for a sanitized program on a busy machine; only a failing test waits that long.
inline constexpr std::chrono::seconds kPatience{60};

// Polls `condition` in real time until it holds; false when `timeout` passed first.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kPatience);

// A child process. It inherits the environment, and is killed when this object or the test ends.
class Process {
 public:
  // Runs `body` in a fork, on the real clock and with no file of the parent open; its result is the
  // exit code. Assertions don't reach the test from there: report through the code or the output.
  static Process Fork(const std::function<int()>& body);

  // Starts a program, searched in PATH; in `directory`, unless that is empty.
  static Process Start(const std::vector<std::string>& arguments,
                       const std::string& directory = {});

  Process(Process&& other) noexcept;
  ~Process();

  pid_t pid() const { return pid_; }
  bool IsRunning();
  void Signal(int signal);

  // The exit code, or 128 plus the signal that ended it. After `timeout` the process is killed.
  int Wait(std::chrono::milliseconds timeout = kPatience);

  // What it has written to standard output so far.
  std::string Output() const;

 private:
  Process(pid_t pid, os::Descriptor output) : pid_(pid), output_(std::move(output)) {}

  void Reap(int options);

  pid_t pid_;
  os::Descriptor output_;
  std::optional<int> exitCode_;
};

struct ProgramResult {
  int exitCode;
  std::string output;
};

// Starts a program and waits for its end.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::string& directory = {});

}  // namespace tarnel::test
