// The PackBits decoder.
#pragma once

#include "filters/pagestor/block_reader.h"

namespace tarnel::filters {

// Decodes the runs at the reader's position that make up `length` bytes, and delivers those behind
// the first `skip`, as far as `destination` reaches. The result is the number delivered. A file
// that ends between runs gives SFE_FAIL; one that ends within a run, or a run that goes beyond
// `length`, SFE_BADDATA.
StorageReply TiffUnpackBits(BlkReader& reader, std::span<std::byte> destination, size_t skip,
                            size_t length);

}  // namespace tarnel::filters
