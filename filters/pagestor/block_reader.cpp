/*
 * Reads the open file through one cached block, and writes past that block. A seek just moves
 * `position`; a buffered read compares it with `blockBase` and `bytesInBlock`, and loads again
 * only if it lies outside. Reads below 512 bytes go through the block. Larger ones go straight to
 * the file, unless they start at `dataEnd`, where the last larger one ended, and then a 64 KB
 * block is filled. Whatever writes to the file or exchanges it must flush the block, which has no
 * other sign of being stale.
 */
#include "filters/pagestor/block_reader.h"

#include <algorithm>

namespace tarnel::filters {
namespace {

// Reading into a block that stays in the cache, and copying from there, takes less time than
// reading straight into the caller's memory, even for a transfer of the largest size.
constexpr size_t kReadAheadSize = 128 * kBlockSize;
static_assert(kReadAheadSize > kMaxStorageSize);

size_t ReadFile(BlkReader& reader, uint64_t position, std::span<std::byte> destination) {
  size_t count = 0;
  reader.file.Seek(position);
  // A failed read counts as no bytes, so callers see it as the end of the file.
  return reader.file.Read(destination, count) == os::Error::kNone ? count : 0;
}

// What the block holds from the position on.
std::span<const std::byte> Buffered(const BlkReader& reader) {
  // This wraps round when the position lies before the block, so the first test below must reject
  // that case.
  const uint64_t offset = reader.position - reader.blockBase;
  if (reader.position < reader.blockBase || offset >= reader.bytesInBlock) return {};
  return std::span(reader.block).subspan(offset, reader.bytesInBlock - offset);
}

std::span<const std::byte> Load(BlkReader& reader, size_t size) {
  if (Buffered(reader).empty()) {
    // The block grows but never shrinks, so `bytesInBlock`, not the vector's size, tells how much
    // of it is valid.
    if (reader.block.size() < size) reader.block.resize(size);
    // Rounds down: position 1300 loads from 1024, and Buffered then skips the first 276 bytes.
    reader.blockBase = reader.position - reader.position % kBlockSize;
    reader.bytesInBlock = ReadFile(reader, reader.blockBase, std::span(reader.block).first(size));
  }
  return Buffered(reader);
}

size_t ReadBuffered(BlkReader& reader, std::span<std::byte> destination, size_t blockSize) {
  size_t done = 0;
  while (done < destination.size()) {
    const auto bytes = Load(reader, blockSize);
    if (bytes.empty()) break;
    const size_t count = std::min(bytes.size(), destination.size() - done);
    std::copy_n(bytes.begin(), count, &destination[done]);
    reader.position += count;
    done += count;
  }
  return done;
}

}  // namespace

std::span<const std::byte> BlkFill(BlkReader& reader) { return Load(reader, kBlockSize); }

void BlkFlush(BlkReader& reader) { reader.bytesInBlock = 0; }

os::Error BlkAttach(BlkReader& reader, std::string_view path, os::Access access, os::Share share,
                    os::Disposition disposition) {
  BlkFlush(reader);
  // With both at 0, a first large read at the start of the file already counts as going on, and
  // reads ahead.
  reader.position = reader.dataEnd = 0;
  return reader.file.Open(path, access, share, disposition);
}

os::Error BlkDetach(BlkReader& reader) {
  BlkFlush(reader);
  return reader.file.Close();
}

int64_t BlkSeek(BlkReader& reader, int64_t distance, int origin) {
  uint64_t from = origin == SEEK_CUR ? reader.position : 0;
  // The length is fetched into `from`, and only for SEEK_END, as the earlier tests cut the
  // evaluation short.
  const bool isKnown = origin == SEEK_SET || origin == SEEK_CUR ||
                       (origin == SEEK_END && reader.file.GetLength(from) == os::Error::kNone);
  const int64_t position = static_cast<int64_t>(from) + distance;
  if (!isKnown || position < 0) return kBadSeek;
  reader.position = position;
  return position;
}

int BlkGetc(BlkReader& reader) {
  const auto bytes = BlkFill(reader);
  if (bytes.empty()) return kEndOfFile;
  ++reader.position;
  return std::to_integer<int>(bytes.front());
}

size_t BlkRead(BlkReader& reader, std::span<std::byte> destination) {
  if (destination.size() < kBlockSize) return ReadBuffered(reader, destination, kBlockSize);
  size_t count = 0;
  if (reader.position == reader.dataEnd) {
    count = ReadBuffered(reader, destination, kReadAheadSize);
  } else {
    count = ReadFile(reader, reader.position, destination);
    reader.position += count;
  }
  // Short reads leave this alone, so a large read that follows one goes straight to the file.
  reader.dataEnd = reader.position;
  return count;
}

StorageError BlkReadAt(BlkReader& reader, uint64_t position, std::span<std::byte> destination) {
  BlkSeek(reader, position);
  return BlkRead(reader, destination) == destination.size() ? SFE_NONE : SFE_READ;
}

StorageError BlkWriteAt(BlkReader& reader, uint64_t position, std::span<const std::byte> data) {
  if (position + data.size() > kMaxFileSize) return SFE_NOTSUPPORTED;
  // Flushed even if the write then fails, since some bytes may have changed. The reader's own
  // position stays as it was.
  BlkFlush(reader);
  reader.file.Seek(position);
  return reader.file.Write(data) == os::Error::kNone ? SFE_NONE : SFE_WRITE;
}

}  // namespace tarnel::filters
