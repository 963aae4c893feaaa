#include "platform/rdm/lock_socket.h"

#include <sys/socket.h>

#include "platform/os/posix.h"
#include "platform/os/socket_path.h"
#include "platform/rdm/console.h"

namespace tarnel::rdm {

bool IsManagerName(std::string_view name) {
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name.size() < kRdmLockMgrNameSize &&
         name.find_first_of(kForbidden) == std::string_view::npos;
}

std::string SocketName(std::string_view manager) { return "locks-" + std::string(manager); }

os::Descriptor ConnectTo(std::string_view manager, bool& refused) {
  os::Descriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  const timeval patience{.tv_sec = kManagerPatience.count()};
  ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  const os::SocketPath path(SocketName(manager));
  const int result =
      os::Uninterrupted([&] { return ::connect(socket.get(), path.address(), path.size()); });
  refused = result != 0 && os::ErrorFromErrno(errno) == os::Error::kAccessDenied;
  return result == 0 ? std::move(socket) : os::Descriptor();
}

}  // namespace tarnel::rdm
