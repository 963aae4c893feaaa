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

// The same, told also the descriptor of the open file that the operation works on, or kNoFile, so
// that a hook that records can tell which file a write or a sync reaches, whatever its name.
inline constexpr int kNoFile = -1;
using RecordingHook = std::function<Error(Operation, std::string_view path, int file)>;

// Installs the hook, or none, and returns the previous one.
RecordingHook SetFaultHook(FaultHook hook);
RecordingHook SetFaultHook(RecordingHook hook);

// The installed hook's answer; kNone without a hook.
Error InjectedFault(Operation operation, std::string_view path, int file = kNoFile);

}  // namespace tarnel::os
