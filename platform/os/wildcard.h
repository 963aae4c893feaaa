// Searching a directory with a DOS wildcard pattern.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/error.h"

namespace tarnel::os {

// DOS attribute bits: what a search finds besides plain files.
inline constexpr uint16_t kFindFiles = 0x00;
inline constexpr uint16_t kFindHidden = 0x02;  // Names that begin with ".".
inline constexpr uint16_t kFindDirectories = 0x10;

// Whether `name` matches, without regard to case. The stem and the extension (what follows the last
// ".") are matched apart, so "*.*" matches every name and "*" those without an extension. "*"
// stands for any run of characters, "?" for one, or for none at the end of a stem or extension.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The bare names that match the last part of `pattern` in the directory before it, sorted; never
// "." or "..", nor a name with a "\" in it. A directory that does not exist holds none. One that
// cannot be read gives its failure, and no names: it is not known to hold none.
Error FindFiles(std::string_view pattern, uint16_t attributes, std::vector<std::string>& names);

}  // namespace tarnel::os
