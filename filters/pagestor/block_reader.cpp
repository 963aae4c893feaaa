#include "filters/pagestor/block_reader.h"

#include <algorithm>

namespace tarnel::filters {
namespace {

size_t ReadFile(BlkReader& reader, uint64_t position, std::span<std::byte> destination) {
  size_t count = 0;
  reader.file.Seek(position);
  return reader.file.Read(destination, count) == os::Error::kNone ? count : 0;
}

// What the block holds from the position on.
std::span<const std::byte> Buffered(const BlkReader& reader) {
  const uint64_t offset = reader.position - reader.blockBase;
  if (reader.position < reader.blockBase || offset >= reader.bytesInBlock) return {};
  return std::span(reader.block).subspan(offset, reader.bytesInBlock - offset);
}

// As Buffered, after loading the position's block if need be. Empty at the end of the file.
std::span<const std::byte> BlkFill(BlkReader& reader) {
  if (Buffered(reader).empty()) {
    reader.blockBase = reader.position - reader.position % kBlockSize;
    reader.bytesInBlock = ReadFile(reader, reader.blockBase, reader.block);
  }
  return Buffered(reader);
}

void BlkFlush(BlkReader& reader) { reader.bytesInBlock = 0; }

}  // namespace

os::Error BlkAttach(BlkReader& reader, std::string_view path, os::Access access, os::Share share,
                    os::Disposition disposition) {
  BlkFlush(reader);
  BlkSeek(reader, 0);
  return reader.file.Open(path, access, share, disposition);
}

os::Error BlkDetach(BlkReader& reader) {
  BlkFlush(reader);
  return reader.file.Close();
}

int BlkGetc(BlkReader& reader) {
  const auto bytes = BlkFill(reader);
  if (bytes.empty()) return kEndOfFile;
  ++reader.position;
  return std::to_integer<int>(bytes.front());
}

size_t BlkRead(BlkReader& reader, std::span<std::byte> destination) {
  if (destination.size() >= kBlockSize) {
    const size_t count = ReadFile(reader, reader.position, destination);
    reader.position += count;
    return count;
  }
  size_t done = 0;
  while (done < destination.size()) {
    const auto bytes = BlkFill(reader);
    if (bytes.empty()) break;
    const size_t count = std::min(bytes.size(), destination.size() - done);
    std::copy_n(bytes.begin(), count, &destination[done]);
    reader.position += count;
    done += count;
  }
  return done;
}

StorageError BlkReadAt(BlkReader& reader, uint64_t position, std::span<std::byte> destination) {
  BlkSeek(reader, position);
  return BlkRead(reader, destination) == destination.size() ? SFE_NONE : SFE_READ;
}

StorageError BlkWriteAt(BlkReader& reader, uint64_t position, std::span<const std::byte> data) {
  if (position + data.size() > kMaxFileSize) return SFE_NOTSUPPORTED;
  BlkFlush(reader);
  reader.file.Seek(position);
  return reader.file.Write(data) == os::Error::kNone ? SFE_NONE : SFE_WRITE;
}

StorageError MapDosError(os::Error error) {
  // A missing file, path or network name.
  constexpr std::array kNotFound = {2, 3, 51, 52, 53};
  // Access denied, the current directory, a drive that cannot be written, a file that is held.
  constexpr std::array kDenied = {5, 16, 19, 20, 21, 32, 65};
  if (std::ranges::count(kNotFound, static_cast<int>(error))) return SFE_NOTFOUND;
  if (std::ranges::count(kDenied, static_cast<int>(error))) return SFE_ACCESS;
  return SFE_FAIL;
}

}  // namespace tarnel::filters
