/*
 * Runs test code or programs in child processes and collects their exit code and output. Start
 * builds on Fork, and RunProgram on Start. Reap alone fills exitCode_, and the other methods take
 * a process without one as still running.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/message_box.h"

namespace tarnel::test {
namespace {

constexpr int kCannotStart = 127;
constexpr int kEndedBySignal = 128;

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the deadline, so even a timeout of zero tests it once. The
  // pauses run 1, 2, 4, 8, 16 and then 20 ms.
  for (auto pause = 1ms; !condition(); pause = std::min(pause * 2, 20ms)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
  }
  return true;
}

Process Process::Fork(const std::function<int()>& body) {
  os::Descriptor output(::memfd_create("output", MFD_CLOEXEC));
  // Text still buffered at the fork would otherwise be written by both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid > 0) return {pid, std::move(output)};

  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::dup2(output.get(), STDOUT_FILENO);
  // An inherited descriptor would keep the parent's holds and connections alive.
  ::closefrom(STDERR_FILENO + 1);
  os::SetClock(nullptr);
  os::SetMessageBoxHandler(nullptr);
  const int exitCode = body();
  std::fflush(nullptr);
  ::_exit(exitCode);
}

Process Process::Start(const std::vector<std::string>& arguments, const std::string& directory) {
  // The extra element stays null and ends the list for execvp.
  std::vector<char*> argv(arguments.size() + 1);
  for (size_t i = 0; i < arguments.size(); ++i) argv[i] = const_cast<char*>(arguments[i].c_str());
  return Fork([&] {
    // A successful execvp doesn't return, so the lines below run only when the directory or the
    // program failed.
    if (directory.empty() || ::chdir(directory.c_str()) == 0) ::execvp(argv[0], argv.data());
    std::perror(argv[0]);
    return kCannotStart;
  });
}

// The moved-from object gets exit code 0, so its destructor finds a finished process and neither
// kills nor reaps the child.
Process::Process(Process&& other) noexcept
    : pid_(other.pid_),
      output_(std::move(other.output_)),
      exitCode_(std::exchange(other.exitCode_, 0)) {}

// With no time to wait, a child that still runs is killed at once and then reaped.
Process::~Process() { Wait({}); }

bool Process::IsRunning() {
  Reap(WNOHANG);
  return !exitCode_;
}

void Process::Signal(int signal) {
  // An ended child keeps its pid until it is reaped, so the signal can't reach a stranger that was
  // given the same number.
  if (IsRunning()) ::kill(pid_, signal);
}

int Process::Wait(std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return !IsRunning(); }, timeout)) Signal(SIGKILL);
  while (!exitCode_) Reap(0);
  return *exitCode_;
}

void Process::Reap(int options) {
  int status = 0;
  // With WNOHANG waitpid returns 0 while the child runs, and exitCode_ stays empty.
  if (exitCode_ || ::waitpid(pid_, &status, options) != pid_) return;
  // A child ended by SIGKILL, signal 9, gives 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal + WTERMSIG(status);
}

std::string Process::Output() const {
  std::string text;
  std::array<char, 4096> piece;
  for (;;) {
    // Parent and child share one file offset. Reading at an explicit position leaves it where the
    // child writes next.
    const ssize_t count = ::pread(output_.get(), piece.data(), piece.size(), std::ssize(text));
    if (count <= 0) return text;
    text.append(piece.data(), static_cast<size_t>(count));
  }
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& directory) {
  Process process = Process::Start(arguments, directory);
  const int exitCode = process.Wait();
  return {exitCode, process.Output()};
}

}  // namespace tarnel::test
