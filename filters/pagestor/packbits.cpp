/*
 * Expands PackBits runs one by one in a small buffer and copies out the wanted window, but
 * consumes the whole line, so that the reader then stands at the next one.
 */
#include "filters/pagestor/packbits.h"

#include <algorithm>
#include <array>

#include "filters/common/far_memory.h"

namespace tarnel::filters {

StorageReply TiffUnpackBits(BlkReader& reader, std::span<std::byte> destination, size_t skip,
                            size_t length) {
  // A control byte below this starts a literal, one above it a repeat.
  constexpr int kNoOperation = 128;
  std::array<std::byte, 128> longestRun;
  size_t delivered = 0;
  while (length > 0) {
    const int control = BlkGetc(reader);
    if (control == kEndOfFile) return SFE_FAIL;
    if (control == kNoOperation) continue;

    const bool isLiteral = control < kNoOperation;
    // A control of 2 means three literal bytes, 254 means three repeats. Both 127 and 129 give
    // 128, the most there is, so the buffer always suffices.
    auto run = std::span(longestRun).first(isLiteral ? control + 1 : 257 - control);
    const auto stored = isLiteral ? run : run.first(1);
    if (run.size() > length || BlkRead(reader, stored) != stored.size()) return SFE_BADDATA;
    if (!isLiteral) FarMemSet(run.data(), std::to_integer<uint8_t>(run.front()), run.size());
    length -= run.size();

    // The skip can span runs: with 3 to skip, a run of 2 goes whole and the next loses one byte.
    const size_t skipped = std::min(skip, run.size());
    skip -= skipped;
    const size_t count = std::min(run.size() - skipped, destination.size() - delivered);
    std::ranges::copy(run.subspan(skipped, count), destination.subspan(delivered).begin());
    delivered += count;
  }
  return static_cast<intptr_t>(delivered);
}

}  // namespace tarnel::filters
