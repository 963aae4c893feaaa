/*
 * Puts relative paths behind the source or build directory, which are compiled in as macros.
 */
#include "tests/support/tree.h"

namespace tarnel::test {

std::string SourcePath(std::string_view relative) {
  return std::string(TARNEL_SOURCE_DIR "/").append(relative);
}

std::string BuildPath(std::string_view relative) {
  return std::string(TARNEL_BUILD_DIR "/").append(relative);
}

}  // namespace tarnel::test
