// The command line: lockview [-A lock-manager] [-U user] [-M{B|G|I|S}]
#pragma once

#include <string>
#include <string_view>

#include "platform/rdm/rdm.h"

namespace tarnel::lockview {

struct Options {
  std::string userName = "Lockview";
  std::string lockMgrName;              // Empty: the engine's.
  RdmCommType commType = kRdmCommNone;  // Likewise.

  bool operator==(const Options&) const = default;
};

// Every "-" starts an option, even one inside a name. An option that is not understood is shown in
// a box and passed over.
Options ParseCommandLine(std::string_view line);

}  // namespace tarnel::lockview
