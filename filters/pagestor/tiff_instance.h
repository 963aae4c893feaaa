// The state of one object of the TIFF filter, and the operations on its open page.
#pragma once

#include <string>

#include "filters/common/filter.h"
#include "filters/pagestor/strip_array.h"
#include "filters/pagestor/tiff_file.h"
#include "platform/imaging/graphics.h"

namespace tarnel::filters {

// A written page is its directory block, then its strips.
inline constexpr size_t kIfdBlockSize = 760;

// The only value of SFI_FILEOPTION.
inline constexpr uint16_t kFileOption = 2;

// What lasts from an open to its close.
struct TiffPage {
  TiffPageLink link;
  bool isNew = false;        // It is being added: its directory is written at the close.
  bool madeFile = false;     // Its open made the file, which holds no other page.
  bool unsupported = false;  // It tells its attributes, but allows no transfer.

  StripArray offsets;
  StripArray byteCounts;

  uint64_t stripProgress = 0;   // How much of the current strip has been read raw.
  uint64_t packedProgress = 0;  // How much of it the PackBits lines have taken.
  uint64_t writePosition =
      0;                   // Where the page's data ends: strips follow each other from its start.
  bool placed = false;     // Else the next write is the line that an open, a seek or a read named.
  bool stripOpen = false;  // The last strip takes the next data that is written.
  StorageError lost = SFE_NONE;  // Of the write that lost data, until a seek places the next one.

  size_t Strips() const { return offsets.entries.size(); }
  // Those that hold all their data: while a strip is open, it may take more.
  size_t WholeStrips() const { return Strips() - (stripOpen ? 1 : 0); }
  uint64_t DataStart() const { return uint64_t{link.directory} + kIfdBlockSize; }
};

inline StorageError TiffAllocOffsets(TiffPage& page, size_t count, size_t entrySize) {
  return page.offsets.Alloc(count, entrySize);
}
inline StorageError TiffAllocByteCounts(TiffPage& page, size_t count, size_t entrySize) {
  return page.byteCounts.Alloc(count, entrySize);
}
inline StorageError TiffGrowOffsets(TiffPage& page, size_t count) {
  return page.offsets.Grow(count);
}
inline StorageError TiffGrowByteCounts(TiffPage& page, size_t count) {
  return page.byteCounts.Grow(count);
}
inline void TiffFreeOffsets(TiffPage& page) { page.offsets.Free(); }
inline void TiffFreeByteCounts(TiffPage& page) { page.byteCounts.Free(); }

struct TiffInstance {
  ManagerCodes codes;
  std::string description;
  bool descriptionWasRead = false;  // It is a page's, and ends with the next page that is read.
  std::string path;                 // Empty when none is set.
  uint16_t access = kAccessRead;
  uint16_t resolutionUnit = kUnitInch;
  uint32_t newSubfileType = 0;
  uint16_t quality = kDefaultQuality;
  uint32_t pageNumber = 0;
  uint16_t pageCount = 0;  // Counted on demand while it is 0.

  imaging::ColorTable palette{};
  uint16_t paletteCount = 0;
  bool paletteFilled = false;  // By the caller or from a page; a count alone makes no palette.

  bool rawMode = true;
  uint16_t callerLineLength = 0;
  uint32_t line = 0;

  TiffFile file;
  TiffPage page;
};

// The bytes of one line of pixels, as the page's data holds them.
constexpr uint64_t TiffLineLength(uint32_t width, uint32_t bits, uint32_t samples) {
  return (uint64_t{width} * bits * samples + 7) / 8;
}

// Parses the directory at the page's link into the instance and the manager's codes. What it set
// before a failure stays set.
StorageError TiffReadIfd(TiffInstance& tiff);

// Completes a new page and links it into the file. The link is the last thing written, so whatever
// fails or is cut short, the file keeps the pages that it had. A page that lost data fails with the
// error of the write that lost it, and changes nothing.
StorageError TiffWriteIfd(TiffInstance& tiff);

// Answers SFM_SEEK, SFM_READ and SFM_WRITE.
StorageReply TiffTransfer(TiffInstance& tiff, const Message& message);

StorageReply TiffDataSize(const TiffInstance& tiff);

}  // namespace tarnel::filters
