// The seam through which tests make file operations fail, or act between two of them.
#pragma once

#include <functional>
#include <string_view>

#include "platform/os/error.h"

namespace tarnel::os {

enum class Operation {
  kOpen,
  kRead,
  kWrite,
  kSetLength,
  kSync,
  kClose,
  kRemove,
  kRename,
  kMakeDirectory
};

// Is asked before each operation, with the path as its caller gave it (the source, for a rename).
// Any answer but kNone becomes the operation's result.
using FaultHook = std::function<Error(Operation, std::string_view path)>;

// Installs the hook, or none, and returns the previous one.
FaultHook SetFaultHook(FaultHook hook);

// The installed hook's answer; kNone without a hook.
Error InjectedFault(Operation operation, std::string_view path);

}  // namespace tarnel::os
