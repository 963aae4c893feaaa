// Run lists: the lines of a run-length image.
//
// A list is 16-bit words: its size in bytes, then the position at which each run ends, then three
// times the width. Runs of 0 and 1 pixels take turns, 0 first; so a line that starts with a 1 pixel
// starts with a run that ends at 0.
#pragma once

#include <span>
#include <vector>

#include "platform/imaging/storage_message.h"

namespace tarnel {

// The list of a line with these run ends. SFE_BADRUNS when its size doesn't fit its first word.
StorageError GrxMakeRunList(std::span<const uint16_t> ends, uint16_t width,
                            std::vector<uint8_t>& list);

// The list of the first `width` pixels of `line`, which has its first pixel in the high bit.
StorageError GRXRAWTORLE(std::span<const uint8_t> line, uint16_t width, std::vector<uint8_t>& list);

// Fills `line` from `list`, as far as either reaches. Any words are safe: an end is taken as no
// less than the one before it and no more than the width.
void GrxRleToRaw(std::span<const uint8_t> list, uint16_t width, std::span<uint8_t> line);

}  // namespace tarnel
