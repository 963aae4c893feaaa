/*
 * Keeps byte streams in the handle table, where a GrxBuffer names them by handle. Stored data goes
 * on the end of a stream, and each reader holds its own position, so readers of one stream do not
 * disturb each other.
 */
#include "platform/imaging/buffer.h"

#include <algorithm>
#include <vector>

#include "platform/imaging/handle_table.h"
#include "platform/os/try.h"

namespace tarnel {
namespace {

struct Stream {
  std::vector<uint8_t> bytes;
};

}  // namespace

void GRXBUFFERINITWITHPAD(GrxBuffer& buffer, size_t blockSize, size_t pad) {
  Stream stream;
  stream.bytes.reserve(blockSize + pad);
  buffer.stream = imaging::Register(std::move(stream));
}

StorageError GRXBUFFERSTOREDATA(const GrxBuffer& buffer, std::span<const uint8_t> data) {
  auto* stream = imaging::Lookup<Stream>(buffer.stream);
  if (!stream) return SFE_NOTFOUND;
  stream->bytes.insert(stream->bytes.end(), data.begin(), data.end());
  return SFE_NONE;
}

StorageError GRXBUFFERGETDATA(const GrxBuffer& buffer, std::span<const uint8_t>& data) {
  const auto* stream = imaging::Lookup<Stream>(buffer.stream);
  if (!stream) return SFE_NOTFOUND;
  data = stream->bytes;
  return SFE_NONE;
}

void GRXBUFFERINITCXT(GrxBufferReader& reader, const GrxBuffer& buffer) { reader = {buffer}; }

// With 10 bytes stored and room for 4, successive calls give counts of 4, 4, 2 and 0. Reaching the
// end is no error.
StorageError GRXBUFFERRETRIEVEDATA(GrxBufferReader& reader, std::span<uint8_t> destination,
                                   size_t& count) {
  count = 0;
  std::span<const uint8_t> data;
  TARNEL_TRY(GRXBUFFERGETDATA(reader.buffer, data));
  data = data.subspan(reader.position);
  count = std::min(data.size(), destination.size());
  std::copy_n(data.begin(), count, destination.begin());
  reader.position += count;
  return SFE_NONE;
}

void GRXBUFFERFREE(GrxBuffer& buffer) {
  // The handle is cleared as it is released, so this context no longer names a stream.
  imaging::Unregister<Stream>(std::exchange(buffer.stream, 0));
}

}  // namespace tarnel
