// sample-host PROGRAM ARGS...: stands in for the administration program. Starts a setup program
// with a window to answer to, and prints the completion code that it posts.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/path.h"
#include "platform/os/posted_message.h"
#include "platform/os/text.h"

namespace tarnel::sample {
namespace {

constexpr uint16_t kCompletionMessage = 0x0401;
constexpr os::Milliseconds kPollInterval{20};

volatile sig_atomic_t pendingSignal = 0;

int Fail(const std::string& why) {
  std::fprintf(stderr, "sample-host: %s\n", why.c_str());
  return 1;
}

// A bare name is looked for beside this program before it is in PATH.
std::string Locate(const std::string& program) {
  const std::string beside = std::string(os::DirectoryPart(os::ProgramFile())) + program;
  const bool bare = program.find('/') == std::string::npos;
  return bare && ::access(beside.c_str(), X_OK) == 0 ? beside : program;
}

// Answers 0 or an errno value.
int Start(std::vector<std::string>& arguments, pid_t& child) {
  std::vector<char*> pointers;
  pointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return ::posix_spawnp(&child, pointers.front(), nullptr, nullptr, pointers.data(), environ);
}

// Prints the codes that arrive within `timeout`, and counts them. Other messages don't put its end
// off, however many are queued.
int PrintCodes(os::MessageWindow& window, os::Milliseconds timeout) {
  const os::MessageWindow::Deadline deadline = std::chrono::steady_clock::now() + timeout;
  int count = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<os::PostedMessage> posted = window.Receive(deadline);
    if (!posted) break;
    if (posted->message != kCompletionMessage) continue;
    std::printf("%d\n", posted->longParam);
    std::fflush(stdout);
    ++count;
  }
  return count;
}

int Host(std::vector<std::string> arguments) {
  // A signal is passed on, so that the program ends first and the window is removed after it.
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    ::signal(number, [](int received) { pendingSignal = received; });
  }
  os::MessageWindow window;
  if (window.Create() != os::Error::kNone)
    return Fail("cannot make a window in " + os::RunDirectory());

  const std::string name = arguments.front();
  arguments.front() = Locate(name);
  arguments.push_back(os::Format("-W:%04X", window.handle()));
  arguments.push_back(os::Format("-M:%04X", kCompletionMessage));
  pid_t child = 0;
  if (const int error = Start(arguments, child); error != 0) {
    return Fail("cannot start " + name + ": " + std::strerror(error));
  }

  int codes = 0;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    codes += PrintCodes(window, kPollInterval);
    if (pendingSignal != 0) {
      ::kill(child, pendingSignal);
      pendingSignal = 0;
    }
  }
  // What the program posted before it ended is queued by now, ahead of what comes later.
  codes += PrintCodes(window, kPollInterval);

  if (WIFSIGNALED(status))
    return Fail(name + " was ended by a signal: " + ::strsignal(WTERMSIG(status)));
  if (codes == 0) return Fail(name + " ended without a completion code");
  return WEXITSTATUS(status);
}

}  // namespace
}  // namespace tarnel::sample

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: sample-host PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  return tarnel::sample::Host({argv + 1, argv + argc});
}
