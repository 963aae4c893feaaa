/*
 * Walks the chain of directories that makes up a TIFF file's pages, and changes it by rewriting
 * single links, so page data stays where it is. A walk begins at the header, which tells the byte
 * order; the other reads convert numbers by it, so they need a walk first. The walk also notes
 * where the offset that led to the page lies, and a redirect writes there. Numbers are written in
 * the machine's order, so a change starts with the walk that refuses a swapped file.
 */
#include "filters/pagestor/tiff_file.h"

#include <unordered_set>

#include "platform/os/bytes.h"

namespace tarnel::filters {
namespace {

constexpr uint32_t kBehindAllPages = UINT32_MAX;

template <typename Number>
StorageError ReadNumber(TiffFile& file, uint64_t position, Number& number) {
  TARNEL_TRY(BlkReadAt(file.reader, position, os::WritableBytesOf(number)));
  number = file.Native(number);
  return SFE_NONE;
}

StorageError TiffReadHeader(TiffFile& file, uint32_t& firstDirectory) {
  TiffHeader header;
  TARNEL_TRY(BlkReadAt(file.reader, 0, os::WritableBytesOf(header)));
  if (header.byteOrder != kLittleEndian && header.byteOrder != kBigEndian) return SFE_BADFILE;
  // Both marks consist of two equal bytes, so they can be compared before the order is known. The
  // flag has to be set ahead of the version: the bytes 00 2A read as 0x2A00 and are 42 only after
  // the swap.
  file.swap = header.byteOrder == kBigEndian;
  firstDirectory = file.Native(header.firstDirectory);
  return file.Native(header.version) == kTiffVersion ? SFE_NONE : SFE_BADFILE;
}

StorageError TiffReadIfdLink(TiffFile& file, uint32_t directory, uint64_t& nextAt, uint32_t& next) {
  uint16_t entries = 0;
  TARNEL_TRY(ReadNumber(file, directory, entries));
  // A directory at 16 with 4 entries has its link at 16 + 2 + 48 = 66. The sum is 64 bits wide, so
  // one near the 4 GB end does not wrap.
  nextAt = directory + EntryOffset(entries);
  return ReadNumber(file, nextAt, next);
}

// TiffGoToPage, which also tells how many pages it passed.
StorageError Walk(TiffFile& file, uint32_t index, TiffPageLink& link, uint32_t& passed) {
  link = {};
  TARNEL_TRY(TiffReadHeader(file, link.first));
  link.directory = link.first;
  std::unordered_set<uint32_t> seen;
  for (passed = 0; link.directory != 0; ++passed) {
    if (!seen.insert(link.directory).second) return SFE_BADFILE;
    uint64_t nextAt = 0;
    // The link is read before the index is compared, so the page that was asked for also has its
    // next. Past the end, directory is 0 and linkAt is the last page's link, where a new page can
    // be hung.
    TARNEL_TRY(TiffReadIfdLink(file, link.directory, nextAt, link.next));
    if (passed == index) break;
    link.linkAt = nextAt;
    link.directory = link.next;
  }
  return SFE_NONE;
}

// `position` is 0 when the directory lacks the tag.
StorageError TiffFindTag(TiffFile& file, uint32_t directory, uint16_t tag, TiffEntry& entry,
                         uint64_t& position) {
  uint16_t entries = 0;
  TARNEL_TRY(ReadNumber(file, directory, entries));
  for (size_t index = 0; index < entries; ++index) {
    position = directory + EntryOffset(index);
    TARNEL_TRY(TiffReadEntry(file, position, entry));
    if (entry.tag == tag) return SFE_NONE;
  }
  position = 0;
  return SFE_NONE;
}

// The result is the page's NewSubfileType; SFE_NULLPOINTER when it has none.
StorageReply TiffGetSubfileType(TiffFile& file, uint32_t directory, TiffEntry& entry,
                                uint64_t& position) {
  TARNEL_TRY(TiffFindTag(file, directory, kTagNewSubfileType, entry, position));
  if (position == 0) return SFE_NULLPOINTER;
  const uint32_t bits = TiffEntryValue(file, entry);
  if (bits > kAllSubfileBits) return SFE_BADFILE;
  return bits;
}

}  // namespace

StorageError TiffGoToPage(TiffFile& file, uint32_t index, TiffPageLink& link) {
  uint32_t passed = 0;
  return Walk(file, index, link, passed);
}

StorageError TiffCountPages(TiffFile& file, uint16_t& count) {
  TiffPageLink end;
  uint32_t passed = 0;
  TARNEL_TRY(Walk(file, kBehindAllPages, end, passed));
  if (passed > kMaxStorageSize) return SFE_NOTSUPPORTED;
  count = static_cast<uint16_t>(passed);
  return SFE_NONE;
}

StorageError TiffGoToPageForChange(TiffFile& file, uint32_t index, TiffPageLink& link) {
  TARNEL_TRY(TiffGoToPage(file, index, link));
  if (file.swap) return SFE_NOTSUPPORTED;
  TiffPageLink end;
  // The first walk stopped at the page, so a loop behind it is still unseen. Other failures of
  // this second walk, such as a file cut short further on, do not prevent the change.
  const bool loops = link.next != 0 && TiffGoToPage(file, kBehindAllPages, end) == SFE_BADFILE;
  return loops ? SFE_BADFILE : SFE_NONE;
}

StorageError TiffReadEntry(TiffFile& file, uint64_t position, TiffEntry& entry) {
  TARNEL_TRY(BlkReadAt(file.reader, position, os::WritableBytesOf(entry)));
  entry = {file.Native(entry.tag), file.Native(entry.type), file.Native(entry.count), entry.value};
  return SFE_NONE;
}

uint32_t TiffEntryValue(const TiffFile& file, const TiffEntry& entry) {
  // Big-endian bytes 00 03 00 00 load as 0x0300, and swapping the low word alone gives 3; swapping
  // all 32 bits would give 0x30000.
  if (entry.type == kTypeShort && entry.count <= 2) return file.Native(LowWord(entry.value));
  if (entry.type <= kTypeAscii && entry.count <= 4) return static_cast<uint8_t>(entry.value);
  return file.Native(entry.value);
}

StorageError TiffWriteHeader(TiffFile& file, uint32_t firstDirectory) {
  return BlkWriteAt(file.reader, 0, os::BytesOf(TiffHeader{.firstDirectory = firstDirectory}));
}

StorageError TiffRedirect(TiffFile& file, const TiffPageLink& link, uint32_t directory) {
  if (link.linkAt == 0) return TiffWriteHeader(file, directory);
  return BlkWriteAt(file.reader, link.linkAt, os::BytesOf(directory));
}

StorageError TiffSetSubfileType(TiffFile& file, uint32_t directory, bool isPageOfMany) {
  TiffEntry entry;
  uint64_t position = 0;
  const auto [bits, error] = TiffGetSubfileType(file, directory, entry, position);
  if (error) return error == SFE_NULLPOINTER ? SFE_NONE : error;
  entry.value = isPageOfMany ? bits | kPageOfMany : bits & ~kPageOfMany;
  return entry.value == bits ? SFE_NONE : BlkWriteAt(file.reader, position, os::BytesOf(entry));
}

StorageError TiffDeletePage(TiffFile& file, uint16_t page, bool& oneRemains) {
  TiffPageLink link;
  // Page 0 names no page, so it is sent past the end and nothing is unlinked. With pages A, B and
  // C, deleting page 2 makes A's link lead to C, and deleting page 1 makes the header lead to B.
  TARNEL_TRY(TiffGoToPageForChange(file, page == 0 ? kBehindAllPages : page - 1, link));
  if (link.directory != 0) TARNEL_TRY(TiffRedirect(file, link, link.next));

  // The first page may have changed, hence a fresh walk. A sole survivor loses kPageOfMany; if
  // that fails, the deleted page is already out of the chain.
  TARNEL_TRY(TiffGoToPage(file, 0, link));
  oneRemains = link.directory != 0 && link.next == 0;
  return oneRemains ? TiffSetSubfileType(file, link.directory, false) : SFE_NONE;
}

}  // namespace tarnel::filters
