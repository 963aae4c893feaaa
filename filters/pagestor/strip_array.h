// A page's StripOffsets or StripByteCounts.
#pragma once

#include <vector>

#include "platform/imaging/storage_message.h"

namespace tarnel::filters {

// The most that either may take in a file.
inline constexpr size_t kMaxStripArraySize = 65536;

struct StripArray {
  // These two make room for `count` entries: Alloc in place of the present ones, Grow with them.
  // SFE_NOTSUPPORTED beyond kMaxStripArraySize, or for fewer than are used.
  StorageError Alloc(size_t count, size_t size) {
    Free();
    entrySize = size;
    return Grow(count);
  }
  StorageError Grow(size_t count) {
    if (count < entries.size() || count * entrySize > kMaxStripArraySize) return SFE_NOTSUPPORTED;
    capacity = count;
    return SFE_NONE;
  }

  void Free() { *this = {}; }

  std::vector<uint32_t> entries;  // Those that are used.
  size_t capacity = 0;
  size_t entrySize = 0;  // In the file.
};

}  // namespace tarnel::filters
