/*
 * Runs the installer once and keeps the class ids that it prints, for lookup by class name.
 */
#include "tests/support/sample.h"

#include <stdexcept>

#include "platform/os/text.h"
#include "tests/support/process.h"
#include "tests/support/tree.h"

namespace tarnel::test {

SampleInstallation::SampleInstallation() {
  constexpr size_t kIdDigits = 8;
  const ProgramResult result = RunProgram({BuildPath("bin/sample-install")});
  if (result.exitCode != 0) throw std::runtime_error("sample-install failed");
  for (const std::string_view line : os::SplitLines(result.output)) {
    // Each line holds eight hexadecimal digits, one separator and the name: "0000001A Claims"
    // stores 26 under "Claims", which ClassSwitch turns back into "-C:0000001A".
    ids_.emplace(line.substr(kIdDigits + 1),
                 os::ParseNumber<int32_t>(line.substr(0, kIdDigits), 16).value());
  }
}

std::string SampleInstallation::ClassSwitch(const std::string& name) const {
  return os::Format("-C:%08X", static_cast<unsigned>(ClassId(name)));
}

}  // namespace tarnel::test
