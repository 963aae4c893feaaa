#include "filters/testing/host.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/os/bytes.h"
#include "platform/os/try.h"
#include "tests/support/tree.h"

namespace tarnel {

void PrintTo(const StorageReply& reply, std::ostream* out) {
  *out << "result " << reply.result << ", error word " << reply.error;
}

namespace test {
namespace {

imaging::Filter LoadOrAbort(const char* file) {
  imaging::Filter filter;
  if (filter.Load(BuildPath(file))) {
    std::cerr << "Cannot load " << BuildPath(file) << '\n';
    std::abort();
  }
  return filter;
}

void Append(Bytes& bytes, std::span<const std::byte> more) {
  for (const std::byte byte : more) bytes.push_back(std::to_integer<uint8_t>(byte));
}

}  // namespace

StorageProc* Pagestor() {
  static const imaging::Filter filter = LoadOrAbort("lib/pagestor.so");
  return filter.proc();
}

StorageProc* Ramstor() {
  static const imaging::Filter filter = LoadOrAbort("lib/ramstor.so");
  return filter.proc();
}

StorageError SetCodes(const StorageObject& object, Codes codes) {
  for (const auto& [code, value] : codes) TARNEL_TRY(object.Set(code, value).error);
  return SFE_NONE;
}

StorageError SetFormat(const StorageObject& object, const Picture& picture, uint32_t key) {
  return SetCodes(object, {{SFI_COMPRESSION, key},
                           {SFI_OPTIONS, SFO_MSBFIRST | SFO_CCITTMSBFIRST},
                           {SFI_BYTESPERLINE, picture.LineLength()},
                           {SFI_SAMPLES, picture.samples},
                           {SFI_BITS, picture.bits},
                           {SFI_WIDTH, picture.width},
                           {SFI_HEIGHT, picture.height}});
}

StorageError OpenPage(const StorageObject& object, StorageClass open, intptr_t page) {
  TARNEL_TRY(object.Set(SFI_PAGE, page).error);
  return object.Send(open).error;
}

StorageError WriteBlocks(const StorageObject& object, std::span<const uint8_t> data,
                         size_t blockSize, StorageError flag) {
  while (!data.empty()) {
    const auto block = data.first(std::min(blockSize, data.size()));
    data = data.subspan(block.size());
    const StorageReply written = object.Write(block, data.empty() ? flag : SFE_NONE);
    TARNEL_TRY(written.error);
    if (written.result != std::ssize(block)) return SFE_WRITE;
  }
  return SFE_NONE;
}

StorageError AddPage(const StorageObject& object, intptr_t page, const Picture& picture,
                     uint32_t key, const std::vector<Bytes>& strips) {
  TARNEL_TRY(SetFormat(object, picture, key));
  TARNEL_TRY(OpenPage(object, SFM_OPENWRITE, page));
  // The seek sets the mode. A raw one also answers that the page has no strip yet.
  object.Send(SFM_SEEK, strips.empty() ? picture.LineLength() : 0);
  if (strips.empty()) TARNEL_TRY(WriteBlocks(object, picture.pixels, kMaxStorageSize));
  for (const Bytes& strip : strips) {
    TARNEL_TRY(WriteBlocks(object, strip, kMaxStorageSize, SFS_STRIPEND));
  }
  return object.Send(SFM_CLOSE).error;
}

StorageError ReadStrips(const StorageObject& object, uint16_t lineLength, size_t blockSize,
                        std::vector<Bytes>& strips) {
  strips.assign(1, {});
  TARNEL_TRY(object.Send(SFM_SEEK, lineLength).error);
  for (Bytes block(blockSize);;) {
    const auto [count, status] = object.Read(block);
    strips.back().insert(strips.back().end(), block.begin(), block.begin() + count);
    if (status == SFS_END || status == SFE_PASTEND || status == SFE_NOMORELINES) return SFE_NONE;
    if (status < 0) return status;
    if (count == 0) return SFE_READ;
    if (status == SFS_STRIPEND) strips.emplace_back();
  }
}

Bytes BitmapRows(const Picture& picture) {
  const size_t length = picture.LineLength();
  const size_t pitch = (length + 3) / 4 * 4;
  Bytes rows(pitch * picture.height);
  for (size_t y = 0; y < picture.height; ++y) {
    for (size_t at = 0; at < length; ++at) {
      const size_t from = picture.samples == 3 ? at / 3 * 3 + 2 - at % 3 : at;
      rows[(picture.height - 1 - y) * pitch + at] = picture.pixels[y * length + from];
    }
  }
  return rows;
}

Bytes PackedBitmap(const Picture& picture, std::span<const imaging::RgbQuad> colors) {
  const auto depth = static_cast<uint16_t>(picture.bits * picture.samples);
  const bool isFullTable = colors.size() == size_t{1} << depth;
  const imaging::BitmapInfoHeader header{
      .width = static_cast<int32_t>(picture.width),
      .height = static_cast<int32_t>(picture.height),
      .bitCount = depth,
      .xPixelsPerMetre = 7874,
      .yPixelsPerMetre = 3936,
      .colorsUsed = isFullTable ? 0 : static_cast<uint32_t>(colors.size())};
  const Bytes rows = BitmapRows(picture);
  Bytes block;
  Append(block, os::BytesOf(header));
  Append(block, std::as_bytes(colors));
  Append(block, std::as_bytes(std::span(rows)));
  return block;
}

imaging::Handle GlobalBlock(std::span<const uint8_t> content) {
  const imaging::Handle block = GRXGLOBALALLOC(content.size());
  std::ranges::copy(content, imaging::GlobalLock(block).begin());
  return block;
}

Bytes RunStream(const std::vector<std::vector<uint16_t>>& lines) {
  Bytes stream;
  for (std::vector<uint16_t> words : lines) {
    words.insert(words.end(), {static_cast<uint16_t>(words.size()), 0xFFFF, 0xFFFF});
    words.insert(words.begin(), 0xFFFF);  // The spare word, which may hold anything.
    Append(stream, std::as_bytes(std::span(words)));
  }
  return stream;
}

}  // namespace test
}  // namespace tarnel
