// Files shared with other programs: copying, writing whole, and the counter file. Nothing here
// logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "lib/vlx/result.h"
#include "platform/os/clock.h"

namespace tarnel {

enum class CopyMode {
  kIfChanged,  // A target with the source's size and modification time is left alone.
  kForce,
};

struct CopyOutcome {
  bool copied = false;
  int busyAttempts = 0;  // Failed attempts to open the source before it opened.
};

// How often, and how far apart, a busy source of a copy is tried.
inline constexpr int kVlxCopyAttempts = 100;
inline constexpr os::Milliseconds kVlxCopyWait{2000};

// Copies content, modification time and a read-only source's want of write rights; a target that
// exists keeps its rights. A busy source is tried kVlxCopyAttempts times, kVlxCopyWait apart.
ResultCode VlxCopyFile(std::string_view target, std::string_view source, CopyMode mode,
                       CopyOutcome* outcome = nullptr);

// Makes `content` the whole file.
ResultCode VlxWriteFile(std::string_view path, std::span<const std::byte> content);

enum class CounterOperation { kSet = 1, kRead = 2, kIncrement = 3 };

// Works on the number in a counter file, which holds 1 while it is missing. `value`, unless null,
// receives the number as it was found. A busy file is tried every 2 s for 30 s.
ResultCode VlxCounterFile(std::string_view path, CounterOperation operation, uint32_t* value,
                          uint32_t newValue = 0);

}  // namespace tarnel
