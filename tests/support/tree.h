// Where the sources and the built programs lie.
#pragma once

#include <string>
#include <string_view>

namespace tarnel::test {

// The native path of a file of the source tree, as in SourcePath("sample/data/vlxmsg.txt").
std::string SourcePath(std::string_view relative);

// The native path of a file of the build tree, as in BuildPath("bin/logline").
std::string BuildPath(std::string_view relative);

}  // namespace tarnel::test
