// The command line with which the administration program starts a capture module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/vlx/error.h"

namespace tarnel {

class VlxCommandLine {
 public:
  explicit VlxCommandLine(const VlxEnvironment* environment) : error(environment) {}

  void Reset();

  // Reads blank-separated switches, "-NAME[:VALUE]" or "/NAME[:VALUE]", on top of what was read
  // before. Stops at the first bad one, which is recorded and, unless `logging` is off, logged;
  // earlier ones keep their values.
  ResultCode Parse(std::string_view commandLine, Logging logging = Logging::kOn);

  // The same, but a bad switch is passed over and the rest are read, so that the host's window and
  // message are known whatever stands before them. Only the first bad one is recorded and logged.
  ResultCode ParseEach(std::string_view commandLine, Logging logging = Logging::kOn);

  // The command line that gives the current values.
  std::string Build() const;

  VlxError error;
  uint32_t batchId = 0;      // -B:
  uint32_t docClassId = 0;   // -C:
  uint16_t hostMessage = 0;  // -M:
  uint16_t hostWindow = 0;   // -W:
  std::string passThrough;   // All other switches, each with "-", one blank between them.

 private:
  ResultCode ParseSwitch(std::string_view token);
};

}  // namespace tarnel
