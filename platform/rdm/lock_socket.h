// The socket behind which a lock manager listens, in the installation's run directory.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/os/descriptor.h"

namespace tarnel::rdm {

// How long a lock manager may take over what needs no waiting before it counts as gone.
inline constexpr std::chrono::seconds kManagerPatience{20};

// Whether `name` can be part of a socket's name.
bool IsManagerName(std::string_view name);

std::string SocketName(std::string_view manager);

// What a connection to a lock manager's name found.
enum class Reach {
  kConnected,
  // Refused, or no name at all: the only proof that nobody listens, and so that the name is free.
  kNobody,
  // This user may not reach it: the run directory or the socket is closed to them.
  kForbidden,
  // One that lives takes no connection, being stopped or too busy, or the connection failed in a
  // way that proves nothing: the name is not free.
  kSilent,
};

// Waits through the clock, up to `patience`, while the lock manager's queue of connections is
// full. Valid only when `reach` is kConnected.
os::Descriptor ConnectTo(std::string_view manager, Reach& reach,
                         std::chrono::milliseconds patience = kManagerPatience);

inline os::Descriptor ConnectTo(std::string_view manager) {
  Reach reach = Reach::kConnected;
  return ConnectTo(manager, reach);
}

}  // namespace tarnel::rdm
