/*
 * Maps the second character of the switches, in either case, to a run mode: "-D" gives
 * MODE_DELETE.
 */
#include "lib/zoner/host_protocol.h"

#include "platform/os/text.h"

namespace tarnel {

std::optional<RunMode> ModeOf(std::string_view switches) {
  // Without a letter no mode was asked for, which is not an error.
  if (switches.size() < 2) return MODE_NONE;
  switch (os::ToLower(switches[1])) {
    case 'a':
      return MODE_ADD;
    case 'u':
      return MODE_UPDATE;
    case 'd':
      return MODE_DELETE;
    case 'i':
      return MODE_DELETE_OBSOLETE;
    default:
      return std::nullopt;
  }
}

}  // namespace tarnel
