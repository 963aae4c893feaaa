#include "platform/rdm/lock_socket.h"

#include <fcntl.h>
#include <sys/socket.h>

#include "platform/os/clock.h"
#include "platform/os/posix.h"
#include "platform/os/socket_path.h"
#include "platform/rdm/console.h"

namespace tarnel::rdm {
namespace {

// How often a full queue of connections is tried again.
constexpr os::Milliseconds kFullQueueWait{100};

Reach ReachOf(int number) {
  const os::Error error = os::ErrorFromErrno(number);
  if (number == ECONNREFUSED || os::IsMissing(error)) return Reach::kNobody;
  return error == os::Error::kAccessDenied ? Reach::kForbidden : Reach::kSilent;
}

}  // namespace

bool IsManagerName(std::string_view name) {
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name.size() < kRdmLockMgrNameSize &&
         name.find_first_of(kForbidden) == std::string_view::npos;
}

std::string SocketName(std::string_view manager) { return "locks-" + std::string(manager); }

os::Descriptor ConnectTo(std::string_view manager, Reach& reach,
                         std::chrono::milliseconds patience) {
  const os::SocketPath path(SocketName(manager));
  // A connection that would wait is tried again through the clock: a full queue is a lock manager
  // that lives, whether it answers soon or not.
  for (std::chrono::milliseconds waited{};; waited += kFullQueueWait) {
    os::Descriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const int result =
        os::Uninterrupted([&] { return ::connect(socket.get(), path.address(), path.size()); });
    if (result == 0) {
      reach = Reach::kConnected;
      ::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) & ~O_NONBLOCK);
      const timeval sendPatience{.tv_sec = kManagerPatience.count()};
      ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &sendPatience, sizeof sendPatience);
      return socket;
    }
    const int error = errno;
    reach = ReachOf(error);
    if (error != EAGAIN || waited >= patience) return {};
    os::Sleep(kFullQueueWait);
  }
}

}  // namespace tarnel::rdm
