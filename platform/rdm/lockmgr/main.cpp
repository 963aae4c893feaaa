// lockmgr [--on-demand] [NAME]: the lock manager of the capture database.
//
// Started by hand, it runs until it is told to end. With --on-demand, as the engine starts it, it
// leaves the foreground as soon as it listens, and ends shortly after its last user. It ends with 1
// when another lock manager of the name answers, with kManagerCannotListen when it cannot listen
// for another reason, which it prints: one that lives and does not answer, as a stopped one, keeps
// its place.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/posix.h"
#include "platform/os/text.h"
#include "platform/rdm/console.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/lockmgr/server.h"
#include "platform/rdm/protocol.h"

namespace tarnel::rdm {
namespace {

constexpr int kExitRunning = 1;
constexpr int kExitUsage = 2;

// Goes on in a child that belongs to no terminal. The parent ends when the result is closed, with
// the code that was written to it, if any.
os::Descriptor Detach() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) std::exit(EXIT_FAILURE);
  const os::Descriptor waiting(ends[0]);
  os::Descriptor starting(ends[1]);

  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    return starting;
  }
  starting = {};
  unsigned char code = EXIT_SUCCESS;
  os::Uninterrupted([&] { return ::read(waiting.get(), &code, 1); });
  ::_exit(child > 0 ? code : EXIT_FAILURE);
}

// Why a lock manager cannot listen, for whoever started it by hand.
std::string Reason(os::Error error) {
  switch (error) {
    case os::Error::kAccessDenied:
      return "access is denied";
    case os::Error::kFileNotFound:
    case os::Error::kPathNotFound:
      return "a directory on its way is missing";
    case os::Error::kSharingViolation:
      return "another program holds the run directory";
    case os::Error::kLockViolation:
      return "a lock manager is running but does not answer";
    case os::Error::kDiskFull:
      return "the disk is full";
    default:
      return os::Format("error %d", static_cast<int>(error));
  }
}

int Run(std::span<char*> arguments) {
  const bool onDemand = !arguments.empty() && arguments[0] == std::string_view(kOnDemandSwitch);
  if (onDemand) arguments = arguments.subspan(1);
  const std::string_view name = arguments.empty() ? kRdmDefaultLockMgr : arguments[0];
  if (arguments.size() > 1 || !IsManagerName(name) || (!onDemand && name.starts_with('-'))) {
    std::fprintf(stderr, "usage: lockmgr [%s] [NAME]\n", kOnDemandSwitch);
    return kExitUsage;
  }

  os::Descriptor starting = onDemand ? Detach() : os::Descriptor();
  Server server(name);
  if (const os::Error error = server.Listen(); error != os::Error::kNone) {
    const bool running = error == os::Error::kFileExists;
    const std::string run = os::RunDirectory();
    if (running) {
      std::fprintf(stderr, "lockmgr: already running in %s\n", run.c_str());
    } else {
      std::fprintf(stderr, "lockmgr: cannot listen in %s: %s\n", run.c_str(),
                   Reason(error).c_str());
    }
    const unsigned char code = running ? kExitRunning : kManagerCannotListen;
    if (starting.valid()) os::Uninterrupted([&] { return ::write(starting.get(), &code, 1); });
    return code;
  }
  starting = {};
  server.Run(onDemand ? Server::Lifetime::kWhileUsed : Server::Lifetime::kUntilTerminated);
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tarnel::rdm

int main(int argc, char** argv) { return tarnel::rdm::Run({argv + 1, argv + argc}); }
