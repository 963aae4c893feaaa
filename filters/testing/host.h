// What a host does with the real plug-ins, for tests, benchmarks and fuzzing.
#pragma once

#include <initializer_list>
#include <utility>

#include "filters/testing/judge.h"
#include "platform/imaging/graphics.h"
#include "platform/imaging/storage_manager.h"

namespace tarnel {

void PrintTo(const StorageReply& reply, std::ostream* out);

namespace test {

using imaging::StorageObject;

// The procedures of the built plug-ins, which stay loaded.
StorageProc* Pagestor();
StorageProc* Ramstor();

using Codes = std::initializer_list<std::pair<StorageCode, intptr_t>>;

// These stop at the first failure, and return it.
StorageError SetCodes(const StorageObject& object, Codes codes);
StorageError SetFormat(const StorageObject& object, const Picture& picture, uint32_t key);
StorageError OpenPage(const StorageObject& object, StorageClass open, intptr_t page);

// Writes in blocks of at most `blockSize` bytes, the last one with `flag`.
StorageError WriteBlocks(const StorageObject& object, std::span<const uint8_t> data,
                         size_t blockSize, StorageError flag = SFE_NONE);

// Opens `page` for writing, writes the picture's lines or else its coded strips, and closes.
StorageError AddPage(const StorageObject& object, intptr_t page, const Picture& picture,
                     uint32_t key = SFK_NONE, const std::vector<Bytes>& strips = {});

// Seeks to the start and reads up to the end in blocks of `blockSize`; a `lineLength` of 0 asks for
// the data as it is coded. The strips are those that the statuses mark.
StorageError ReadStrips(const StorageObject& object, uint16_t lineLength, size_t blockSize,
                        std::vector<Bytes>& strips);

// The rows of a bitmap with these pixels.
Bytes BitmapRows(const Picture& picture);

// A packed bitmap of 200 by 100 dots per inch.
Bytes PackedBitmap(const Picture& picture, std::span<const imaging::RgbQuad> colors);

imaging::Handle GlobalBlock(std::span<const uint8_t> content);

// The run stream of lines with these run ends.
Bytes RunStream(const std::vector<std::vector<uint16_t>>& lines);

}  // namespace test
}  // namespace tarnel
