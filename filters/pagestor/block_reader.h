// The open file, read through one block so that a directory or a PackBits line costs few calls.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "platform/imaging/storage_message.h"
#include "platform/os/file.h"

namespace tarnel::filters {

inline constexpr size_t kBlockSize = 512;
inline constexpr int kEndOfFile = -1;
inline constexpr int64_t kBadSeek = -1;

// No offset in a TIFF file can be larger.
inline constexpr uint64_t kMaxFileSize = UINT32_MAX;

struct BlkReader {
  os::File file;
  uint64_t position = 0;
  uint64_t blockBase = 0;  // A multiple of kBlockSize.
  size_t bytesInBlock = 0;
  std::vector<std::byte> block;
  uint64_t dataEnd = 0;  // Where the last read of a block or more ended.
};

// Opens the file, in place of any other.
os::Error BlkAttach(BlkReader& reader, std::string_view path, os::Access access, os::Share share,
                    os::Disposition disposition = os::Disposition::kOpenExisting);

// Closes the file. Every read then gives nothing.
os::Error BlkDetach(BlkReader& reader);

inline os::File& BlkHandle(BlkReader& reader) { return reader.file; }

// Returns the new position, or kBadSeek with the old one kept. The block stays valid, and only
// SEEK_END looks at the file.
int64_t BlkSeek(BlkReader& reader, int64_t distance, int origin = SEEK_SET);

// What the block holds from the position on, after loading the position's block if need be. Empty
// at the end of the file or after a failure.
std::span<const std::byte> BlkFill(BlkReader& reader);

// Forgets the block. Nothing is ever written back from it.
void BlkFlush(BlkReader& reader);

// The next byte, or kEndOfFile at the end or after a failure.
int BlkGetc(BlkReader& reader);

// Returns how many bytes it read: fewer than asked for at the end or after a failure. What is as
// large as a block passes the block by, unless it goes on where the last such read ended: a row of
// those, as lines and strips are, is served from one larger block.
size_t BlkRead(BlkReader& reader, std::span<std::byte> destination);

// Seeks and reads; SFE_READ unless `destination` is filled.
StorageError BlkReadAt(BlkReader& reader, uint64_t position, std::span<std::byte> destination);

// Writes straight to the file. SFE_NOTSUPPORTED, with nothing written, beyond kMaxFileSize.
StorageError BlkWriteAt(BlkReader& reader, uint64_t position, std::span<const std::byte> data);

}  // namespace tarnel::filters
