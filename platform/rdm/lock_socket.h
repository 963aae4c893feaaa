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

// Not valid when no lock manager of that name listens, or when this user may not reach it: then
// `refused` is set, as the run directory or the socket is closed to them.
os::Descriptor ConnectTo(std::string_view manager, bool& refused);

inline os::Descriptor ConnectTo(std::string_view manager) {
  bool refused = false;
  return ConnectTo(manager, refused);
}

}  // namespace tarnel::rdm
