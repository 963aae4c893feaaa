// lockmgr [--on-demand] [NAME]: the lock manager of the capture database.
//
// Started by hand, it runs until it is told to end. With --on-demand, as the engine starts it, it
// leaves the foreground as soon as it listens, and ends shortly after its last user.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/os/posix.h"
#include "platform/rdm/console.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/lockmgr/server.h"

namespace tarnel::rdm {
namespace {

constexpr int kExitUsage = 2;

// Goes on in a child that belongs to no terminal. The parent ends when the result is closed.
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
  char ignored = 0;
  os::Uninterrupted([&] { return ::read(waiting.get(), &ignored, 1); });
  ::_exit(child > 0 ? EXIT_SUCCESS : EXIT_FAILURE);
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
    std::fprintf(stderr, "lockmgr: %s in %s\n",
                 error == os::Error::kFileExists ? "already running" : "cannot make a socket",
                 os::RunDirectory().c_str());
    return EXIT_FAILURE;
  }
  starting = {};
  server.Run(onDemand ? Server::Lifetime::kWhileUsed : Server::Lifetime::kUntilTerminated);
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tarnel::rdm

int main(int argc, char** argv) { return tarnel::rdm::Run({argv + 1, argv + argc}); }
