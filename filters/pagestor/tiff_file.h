// A TIFF file as a chain of page directories: walking it, and changing its links.
#pragma once

#include "filters/pagestor/block_reader.h"
#include "filters/pagestor/tiff_format.h"

namespace tarnel::filters {

// Where a page stands in the chain.
struct TiffPageLink {
  uint32_t first = 0;      // The first page's directory; 0 in a file without pages.
  uint32_t directory = 0;  // This page's; 0 when the chain ends before it.
  uint32_t next = 0;       // The next page's; 0 when there is none.
  uint64_t linkAt = 0;     // Where the offset that leads here lies; 0 stands for the header.
};

struct TiffFile {
  BlkReader reader;
  bool swap = false;  // A big-endian file. Known once the chain has been walked.

  // A number of the file as the machine's.
  uint16_t Native(uint16_t number) const { return swap ? __builtin_bswap16(number) : number; }
  uint32_t Native(uint32_t number) const { return swap ? __builtin_bswap32(number) : number; }
};

// Finds the page with the 0-based `index`, or else the place behind the last page. A file that is
// no TIFF file, or a loop on the way, gives SFE_BADFILE; one that ends too soon SFE_READ.
StorageError TiffGoToPage(TiffFile& file, uint32_t index, TiffPageLink& link);

// Fails as TiffGoToPage, and with SFE_NOTSUPPORTED for more pages than a message can name.
StorageError TiffCountPages(TiffFile& file, uint16_t& count);

// As TiffGoToPage, before a page is added or removed there: it refuses a big-endian file
// (SFE_NOTSUPPORTED), and a chain with a loop anywhere.
StorageError TiffGoToPageForChange(TiffFile& file, uint32_t index, TiffPageLink& link);

// Reads the entry at `position`. Its value stays in the file's byte order.
StorageError TiffReadEntry(TiffFile& file, uint64_t position, TiffEntry& entry);

// The first of the values that lie in the entry itself, or the offset of those that don't.
uint32_t TiffEntryValue(const TiffFile& file, const TiffEntry& entry);

StorageError TiffWriteHeader(TiffFile& file, uint32_t firstDirectory);

// Makes the header or the page before `link` lead to `directory`, in one write.
StorageError TiffRedirect(TiffFile& file, const TiffPageLink& link, uint32_t directory);

// Sets or clears kPageOfMany in a page's NewSubfileType. A page without that tag is left alone; a
// value with unknown bits gives SFE_BADFILE.
StorageError TiffSetSubfileType(TiffFile& file, uint32_t directory, bool isPageOfMany);

// Takes the 1-based `page` out of the chain; its bytes stay in the file. A page that doesn't exist
// is no failure. `oneRemains` tells whether the file is left with a single page.
StorageError TiffDeletePage(TiffFile& file, uint16_t page, bool& oneRemains);

}  // namespace tarnel::filters
