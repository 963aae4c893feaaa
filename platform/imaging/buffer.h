// The image library's byte streams, which hold coded images.
#pragma once

#include <span>

#include "platform/imaging/handle.h"
#include "platform/imaging/storage_message.h"

namespace tarnel {

// A buffer context. Its copies name the same bytes; once one has freed them, the others give
// SFE_NOTFOUND, as does a context that was never initialised.
struct GrxBuffer {
  imaging::Handle stream = 0;
};

// A read context.
struct GrxBufferReader {
  GrxBuffer buffer;
  size_t position = 0;
};

// Starts an empty stream with room for `blockSize` and `pad` bytes. It grows as needed.
void GRXBUFFERINITWITHPAD(GrxBuffer& buffer, size_t blockSize, size_t pad);

StorageError GRXBUFFERSTOREDATA(const GrxBuffer& buffer, std::span<const uint8_t> data);

// The whole stream, in one piece that is valid until the stream changes.
StorageError GRXBUFFERGETDATA(const GrxBuffer& buffer, std::span<const uint8_t>& data);

// Sets `reader` to the start of the stream.
void GRXBUFFERINITCXT(GrxBufferReader& reader, const GrxBuffer& buffer);

// Copies the next bytes. `count` is less than the size of `destination` only at the end.
StorageError GRXBUFFERRETRIEVEDATA(GrxBufferReader& reader, std::span<uint8_t> destination,
                                   size_t& count);

void GRXBUFFERFREE(GrxBuffer& buffer);

}  // namespace tarnel
