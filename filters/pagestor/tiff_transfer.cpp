// A page's data: by strips as they are coded (raw mode), or by lines of pixels.
#include <numeric>
#include <optional>

#include "filters/pagestor/packbits.h"
#include "filters/pagestor/tiff_instance.h"

namespace tarnel::filters {
namespace {

constexpr size_t kStripsPerStep = 64;

// Never 0: a page without the number is one strip.
uint32_t RowsPerStrip(const TiffInstance& tiff) {
  const uint32_t rows = tiff.codes.Get(SFI_ROWSPERSTRIP);
  return std::clamp<uint32_t>(rows != 0 ? rows : tiff.codes.Get(SFI_HEIGHT), 1, kMaxStorageSize);
}

uint32_t StripStart(const TiffInstance& tiff, uint32_t line) {
  const uint32_t rows = tiff.codes.Get(SFI_ROWSPERSTRIP);
  return rows == 0 ? 0 : line - line % rows;
}

// The strips of a page that is being written are yet to come.
StorageReply TiffSeekStrip(TiffInstance& tiff, intptr_t line) {
  tiff.line = StripStart(tiff, static_cast<uint16_t>(line));
  const bool exists = (tiff.page.isNew || tiff.line / RowsPerStrip(tiff) < tiff.page.Strips()) &&
                      tiff.line < tiff.codes.Get(SFI_HEIGHT);
  return {tiff.line, exists ? SFE_NONE : SFE_PASTEND};
}

StorageReply TiffSeekLine(TiffInstance& tiff, uint32_t key, intptr_t line, uint16_t lineLength) {
  tiff.line = key == SFK_NONE ? line : StripStart(tiff, line);
  tiff.callerLineLength = lineLength;
  return {tiff.line, tiff.line < tiff.codes.Get(SFI_HEIGHT) ? SFE_NONE : SFE_PASTEND};
}

// Reads `destination`, or as much of it as the `rest` of a strip fills.
StorageReply ReadFromStrip(TiffInstance& tiff, uint64_t position, uint64_t rest, bool moreFollow,
                           std::span<std::byte> destination) {
  const bool endsStrip = rest <= destination.size();
  if (endsStrip) destination = destination.first(rest);
  BlkSeek(tiff.file.reader, position);
  const auto count = static_cast<intptr_t>(BlkRead(tiff.file.reader, destination));
  if (count < std::ssize(destination)) return {count, SFS_END};
  if (!endsStrip) return count;
  return {count, moreFollow ? SFS_STRIPEND : SFS_END};
}

StorageReply TiffReadStrip(TiffInstance& tiff, std::span<std::byte> destination) {
  TiffPage& page = tiff.page;
  const std::vector<uint32_t>& counts = page.byteCounts.entries;
  const size_t strips = std::min(page.WholeStrips(), counts.size());
  if (strips == 0) return page.isNew ? SFS_END : SFE_BADFILE;
  const uint32_t rows = RowsPerStrip(tiff);
  const size_t strip = tiff.line / rows;
  if (strip >= strips || page.stripProgress >= counts[strip]) return SFS_END;

  const StorageReply read =
      ReadFromStrip(tiff, page.offsets.entries[strip] + page.stripProgress,
                    counts[strip] - page.stripProgress, strip + 1 < strips, destination);
  page.stripProgress += read.result;
  if (page.stripProgress == counts[strip]) {
    tiff.line += rows;
    page.stripProgress = 0;
  }
  return read;
}

// Where the lines of a strip lie, from the position's line on.
struct PlainLines {
  uint64_t position = 0;
  uint64_t size = 0;
  bool moreFollow = false;  // Strips do, behind this one.
};

// A byte count may say more than the strip's lines take. If it says less, the page ends there.
std::optional<PlainLines> StoredLines(const TiffInstance& tiff, uint64_t lineLength) {
  const TiffPage& page = tiff.page;
  const std::vector<uint32_t>& counts = page.byteCounts.entries;
  const bool oneStrip = page.Strips() == 1;
  const uint64_t height = tiff.codes.Get(SFI_HEIGHT);
  if (tiff.line >= height) return {};
  const uint64_t rows = oneStrip ? height : RowsPerStrip(tiff);
  const size_t strip = tiff.line / rows;
  if (strip >= page.Strips()) return {};

  const uint64_t linesSize = std::min(rows, height - strip * rows) * lineLength;
  const bool isCut = !oneStrip && strip < counts.size() && counts[strip] < linesSize;
  const uint64_t size = isCut ? counts[strip] : linesSize;
  const uint64_t offset = tiff.line % rows * lineLength;
  if (offset >= size) return {};
  return PlainLines{page.offsets.entries[strip] + offset, size - offset,
                    !isCut && (strip + 1) * rows < height};
}

// The lines of a page that is being written follow each other from the start of its data, in the
// strips that its close makes of them. It holds those that its data holds whole, and ends there.
std::optional<PlainLines> WrittenLines(const TiffInstance& tiff, uint64_t lineLength) {
  const TiffPage& page = tiff.page;
  const uint64_t held = (page.writePosition - page.DataStart()) / lineLength;
  const uint64_t height = std::min<uint64_t>(tiff.codes.Get(SFI_HEIGHT), held);
  if (tiff.line >= height) return {};
  const uint64_t rows = RowsPerStrip(tiff);
  const uint64_t stripEnd = std::min(tiff.line - tiff.line % rows + rows, height);
  return PlainLines{page.DataStart() + tiff.line * lineLength, (stripEnd - tiff.line) * lineLength,
                    stripEnd < height};
}

StorageReply TiffReadPlainLines(TiffInstance& tiff, uint64_t lineLength,
                                std::span<std::byte> destination) {
  const std::optional<PlainLines> lines =
      tiff.page.isNew ? WrittenLines(tiff, lineLength) : StoredLines(tiff, lineLength);
  if (!lines) return SFS_END;

  // Only whole lines of the file, for the next read goes on at the line that follows.
  size_t request = destination.size() - destination.size() % tiff.callerLineLength;
  request -= request % lineLength;
  const StorageReply read = ReadFromStrip(tiff, lines->position, lines->size, lines->moreFollow,
                                          destination.first(request));
  tiff.line += read.result / lineLength;
  return read;
}

StorageReply TiffReadPackedLines(TiffInstance& tiff, size_t lineLength,
                                 std::span<std::byte> destination) {
  TiffPage& page = tiff.page;
  BlkReader& reader = tiff.file.reader;
  const uint32_t rows = RowsPerStrip(tiff);
  const uint32_t height = tiff.codes.Get(SFI_HEIGHT);
  intptr_t delivered = 0;
  for (; destination.size() >= lineLength; destination = destination.subspan(lineLength)) {
    const size_t strip = tiff.line / rows;
    if (strip >= page.WholeStrips() || tiff.line >= height) return {delivered, SFS_END};
    if (tiff.line % rows == 0) page.packedProgress = 0;
    BlkSeek(reader, page.offsets.entries[strip] + page.packedProgress);
    const StorageReply line = TiffUnpackBits(reader, destination.first(lineLength), 0, lineLength);
    // The lines before a damaged one count; the read that meets it changes nothing.
    if (line.error) return delivered != 0 ? StorageReply(delivered) : line.error;
    page.packedProgress = reader.position - page.offsets.entries[strip];
    delivered += line.result;
    ++tiff.line;
  }
  return delivered;
}

StorageReply TiffReadLines(TiffInstance& tiff, uint32_t key, std::span<std::byte> destination) {
  if (key == SFK_CCITTRLE) return SFE_NOTSUPPORTED;
  // A page that is being written may have none yet.
  if (tiff.page.Strips() == 0 && !tiff.page.isNew) return SFE_BADFILE;
  const uint32_t lineLength = tiff.codes.Get(SFI_BYTESPERLINE);
  if (lineLength == 0 || tiff.callerLineLength == 0) return SFE_NULLPOINTER;
  return key == SFK_PACKBITS ? TiffReadPackedLines(tiff, lineLength, destination)
                             : TiffReadPlainLines(tiff, lineLength, destination);
}

StorageError StartWriting(TiffPage& page) {
  TARNEL_TRY(TiffAllocOffsets(page, kStripsPerStep, sizeof(uint32_t)));
  TARNEL_TRY(TiffAllocByteCounts(page, kStripsPerStep, sizeof(uint32_t)));
  page.writePosition = page.DataStart();
  page.stripOpen = false;
  return SFE_NONE;
}

// Forgets the data from `kept` bytes on; the next write goes there, into the strip that was cut.
void KeepData(TiffPage& page, uint64_t kept) {
  const uint64_t end = page.DataStart() + kept;
  if (end >= page.writePosition) return;
  std::vector<uint32_t>& offsets = page.offsets.entries;
  std::vector<uint32_t>& counts = page.byteCounts.entries;
  while (!offsets.empty() && offsets.back() >= end) {
    offsets.pop_back();
    counts.pop_back();
    page.stripOpen = false;
  }
  if (!offsets.empty() && offsets.back() + counts.back() > end) {
    counts.back() = static_cast<uint32_t>(end - offsets.back());
    page.stripOpen = true;
  }
  page.writePosition = end;
}

// A write goes on where the page's data ends, unless a seek or a read has named a line since, which
// the write then is: line 0 starts the data afresh; a line that the data reaches drops what follows
// it; a line beyond cannot be placed. `reached` is the number of lines or strips that the data
// holds whole, and `keep` the bytes of the first so many.
template <typename Keep>
StorageError Place(TiffPage& page, uint64_t index, uint64_t reached, Keep keep) {
  if (page.placed) return SFE_NONE;
  if (index > reached) return SFE_BADPOSITION;
  if (index == 0) {
    TARNEL_TRY(StartWriting(page));
  } else {
    KeepData(page, keep(index));
  }
  page.lost = SFE_NONE;
  page.placed = true;
  return SFE_NONE;
}

// Of a strip that is still open the data goes on, unless a write to it was lost: then it is written
// again from its start.
StorageError PlaceStrip(TiffInstance& tiff) {
  TiffPage& page = tiff.page;
  const size_t ended = page.Strips() - (page.stripOpen ? 1 : 0);
  const size_t cut = page.lost ? page.Strips() : ended;  // The strips that may be written again.
  return Place(page, tiff.line / RowsPerStrip(tiff), ended, [&](size_t strip) {
    return strip < cut ? page.offsets.entries[strip] - page.DataStart()
                       : page.writePosition - page.DataStart();
  });
}

StorageError PlaceLine(TiffInstance& tiff, uint64_t lineLength) {
  TiffPage& page = tiff.page;
  const uint64_t reached = (page.writePosition - page.DataStart()) / lineLength;
  return Place(page, tiff.line, reached, [&](uint64_t line) { return line * lineLength; });
}

StorageError MakeRoomForStrip(TiffPage& page) {
  if (page.Strips() < page.offsets.capacity) return SFE_NONE;
  TARNEL_TRY(TiffGrowOffsets(page, page.Strips() + kStripsPerStep));
  return TiffGrowByteCounts(page, page.Strips() + kStripsPerStep);
}

StorageError StoreData(TiffPage& page, BlkReader& reader, std::span<const std::byte> data) {
  if (!page.stripOpen) TARNEL_TRY(MakeRoomForStrip(page));
  return BlkWriteAt(reader, page.writePosition, data);
}

// A strip begins with its first byte, so none is ever empty. Once data is lost, the page takes no
// more: what follows could only join it in the wrong place.
StorageError WriteToStrip(TiffInstance& tiff, std::span<const std::byte> data, bool endsStrip) {
  TiffPage& page = tiff.page;
  if (page.lost) return page.lost;
  if (!data.empty()) {
    page.lost = StoreData(page, tiff.file.reader, data);
    if (page.lost) return page.lost;
    if (!page.stripOpen) {
      page.offsets.entries.push_back(static_cast<uint32_t>(page.writePosition));
      page.byteCounts.entries.push_back(0);
      page.stripOpen = true;
    }
    page.byteCounts.entries.back() += data.size();
    page.writePosition += data.size();
  }
  if (endsStrip) page.stripOpen = false;
  return SFE_NONE;
}

StorageReply TiffWriteStrip(TiffInstance& tiff, std::span<const std::byte> data, bool endsStrip) {
  TARNEL_TRY(PlaceStrip(tiff));
  TARNEL_TRY(WriteToStrip(tiff, data, endsStrip));
  return std::ssize(data);
}

// Uncompressed lines follow each other however the caller marks the blocks: the rows make the
// strips, and without rows the page is one strip. Strips are measured in bytes, so that a block may
// end within a line.
StorageReply TiffWriteLines(TiffInstance& tiff, std::span<const std::byte> data) {
  TiffPage& page = tiff.page;
  const uint64_t lineLength = tiff.codes.Get(SFI_BYTESPERLINE);
  if (lineLength == 0) return SFE_NULLPOINTER;
  const uint64_t stripSize = lineLength * tiff.codes.Get(SFI_ROWSPERSTRIP);
  TARNEL_TRY(PlaceLine(tiff, lineLength));

  intptr_t written = 0;
  do {
    auto piece = data.subspan(written);
    bool endsStrip = false;
    if (stripSize != 0) {
      const uint64_t rest =
          stripSize - (page.stripOpen ? page.byteCounts.entries.back() % stripSize : 0);
      endsStrip = rest <= piece.size();
      if (endsStrip) piece = piece.first(rest);
    }
    if (const StorageError error = WriteToStrip(tiff, piece, endsStrip)) return {written, error};
    written += std::ssize(piece);
    tiff.line = (page.writePosition - page.DataStart()) / lineLength;
  } while (written < std::ssize(data));
  return written;
}

bool TiffCheckTransfer(uint32_t key, bool rawMode) {
  return key == SFK_PACKBITS || key == SFK_CCITTRLE || rawMode == (key != SFK_NONE);
}

// A seek and a read name the line that the next write is. One that is refused changes nothing, not
// even the mode, so that the next write goes where it would have gone.
StorageReply TiffSeek(TiffInstance& tiff, uint32_t key, bool rawMode, const Message& seek) {
  const intptr_t line = seek.param;
  if (!rawMode && static_cast<uintptr_t>(line) > kMaxStorageSize) {
    return {tiff.line, SFE_BADPOSITION};
  }
  tiff.rawMode = rawMode;
  tiff.page.stripProgress = 0;
  tiff.page.placed = false;
  return rawMode ? TiffSeekStrip(tiff, line) : TiffSeekLine(tiff, key, line, seek.Low());
}

StorageReply TiffRead(TiffInstance& tiff, uint32_t key, std::span<std::byte> destination) {
  const StorageReply read =
      tiff.rawMode ? TiffReadStrip(tiff, destination) : TiffReadLines(tiff, key, destination);
  if (read.error >= SFE_NONE) tiff.page.placed = false;
  return read;
}

}  // namespace

StorageReply TiffTransfer(TiffInstance& tiff, const Message& message) {
  if (tiff.page.unsupported) return SFE_BADMODE;
  const bool isSeek = message.Class() == SFM_SEEK;
  // The mode of this transfer: a seek sets it, unless it is refused.
  const bool rawMode = isSeek ? message.Low() == 0 : tiff.rawMode;
  const uint32_t key = tiff.codes.Get(SFI_COMPRESSION);
  if (!TiffCheckTransfer(key, rawMode)) return SFE_BADMODE;

  if (isSeek) return TiffSeek(tiff, key, rawMode, message);
  const auto data = std::as_writable_bytes(message.Data());
  if (message.Class() == SFM_READ) return TiffRead(tiff, key, data);

  // The filter has no encoder; and behind the directory of a page that was read lie other pages.
  if (!tiff.rawMode && key != SFK_NONE) return SFE_NOTSUPPORTED;
  if (!tiff.page.isNew) return SFE_WRITE;
  return tiff.rawMode ? TiffWriteStrip(tiff, data, message.word & SFS_STRIPEND)
                      : TiffWriteLines(tiff, data);
}

StorageReply TiffDataSize(const TiffInstance& tiff) {
  const std::vector<uint32_t>& counts = tiff.page.byteCounts.entries;
  uint64_t size = 0;
  if (tiff.page.Strips() != 0 && !counts.empty()) {
    size = std::accumulate(counts.begin(), counts.end(), size);
  } else if (tiff.codes.Get(SFI_COMPRESSION) == SFK_NONE) {
    size = uint64_t{tiff.codes.Get(SFI_HEIGHT)} * tiff.codes.Get(SFI_BYTESPERLINE);
  } else {
    return {kMaxDataSize, SFE_BADFILE};
  }
  return static_cast<intptr_t>(std::min<uint64_t>(size, kMaxDataSize));
}

}  // namespace tarnel::filters
