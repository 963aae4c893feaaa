// Removing files and directory trees.
#pragma once

#include <string_view>

#include "lib/vlx/result.h"

namespace tarnel {

// A file that does not exist is no failure.
ResultCode VlxRemoveFile(std::string_view path);

// Removes what it can of the directory and all below it, and reports nothing. A symbolic link is
// removed, never followed. An empty path deletes nothing.
void VlxDeleteTree(std::string_view directory);

}  // namespace tarnel
