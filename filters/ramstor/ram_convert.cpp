// The conversions to and from bitmaps, the run stream, and the palette.
#include <cstring>
#include <vector>

#include "filters/ramstor/ram_instance.h"
#include "platform/imaging/run_list.h"

namespace tarnel::filters {
namespace {

using imaging::BitmapInfoHeader;
using imaging::RgbQuad;
using OwnedContext = imaging::Owned<imaging::DeleteDC>;

// Width and height have to be positive, which also turns away bitmaps whose negative height marks
// them as stored top down; TakeRows relies on this, since it reads the rows bottom up. The range
// check must come before LowWord, which would otherwise cut a large size down to a valid-looking
// one.
StorageError FormatOf(const BitmapInfoHeader& header, RamFormat& format) {
  const auto fits = [](int64_t size) { return size > 0 && size <= kMaxStorageSize; };
  const uint16_t depth = header.bitCount;
  if (depth != imaging::kMonochrome && depth != imaging::kIndexed && depth != imaging::kTrueColor) {
    return SFE_BADFORMAT;
  }
  if (!fits(header.width) || !fits(header.height) || header.compression != 0) return SFE_BADFORMAT;
  const uint16_t samples = depth == imaging::kTrueColor ? 3 : 1;
  // The depth is split evenly over the samples, so 24 bits per pixel with 3 samples give 8 bits
  // each.
  format = {LowWord(header.width), LowWord(header.height), LowWord(depth / samples), samples};
  return SFE_NONE;
}

size_t PitchOf(const RamFormat& format) {
  return imaging::RowPitch(format.width, format.bits * format.samples);
}

// Makes the rows of a bitmap the object's image. In that, a bilevel pixel of 0 is white.
StorageError TakeRows(RamInstance& ram, const RamFormat& format, std::span<const uint8_t> rows,
                      bool zeroIsBlack) {
  const bool bilevel = format.IsBilevel();
  OwnedImage image;
  // The new image stays in a local until every row is in it, so an error on the way leaves the
  // object's slots and format as they were.
  TARNEL_TRY(RamCreateImage(ram, format, bilevel ? SFK_RLELINES : SFK_RAW, image));
  std::vector<uint8_t> line(PitchOf(format));
  for (size_t y = 0; y < format.height; ++y) {
    std::ranges::copy(rows.subspan((format.height - 1 - y) * line.size(), line.size()),
                      line.data());
    if (format.samples == 3) GRXCOLORLINETORGB(line);
    // Inverting whole bytes brings both polarities to the one rule that 0 is white, which is why
    // SFO_BLACKISZERO is switched off below whatever the source was.
    if (bilevel && zeroIsBlack) {
      for (uint8_t& pixels : line) pixels = ~pixels;
    }
    TARNEL_TRY(GrxImageSetPixels(image.get(), y, line));
  }

  TARNEL_TRY(RamSetPitch(ram, format));
  RamPublishFormat(ram);
  ram.codes.Switch(SFI_OPTIONS, SFO_BLACKISZERO, false);
  ram.key = bilevel ? SFK_RLELINES : SFK_NONE;
  // The old content of the slot is overwritten, not freed. RamSetImage empties the slots before it
  // starts a conversion.
  ram.Slot(bilevel ? kFormRunLength : kFormRaw) = image.Release();
  return SFE_NONE;
}

intptr_t DotsPerInch(int32_t pixelsPerMetre) {
  constexpr int64_t kInchesPer100Metres = 3937;
  // Adding half the divisor rounds to the nearest whole number: 11811 pixels per metre give
  // (1181100 + 1968) / 3937 = 300. Negative input counts as 0, and 64 bits keep the product from
  // overflowing.
  return (std::max(pixelsPerMetre, 0) * int64_t{100} + kInchesPer100Metres / 2) /
         kInchesPer100Metres;
}

// A line of the run stream is a spare word, the ends of its runs, their number, and separators; so
// the stream can only be read from its end. Takes the last line off `words`, which holds one.
StorageError TakeLastLine(std::span<const uint16_t>& words, uint16_t width,
                          std::vector<uint8_t>& list) {
  constexpr size_t kWordsAroundEnds = 2;
  // With the words {spare, 100, 200, 1728, 3}, the count is 3, the ends are 100, 200 and 1728, and
  // all 5 words are taken off.
  const size_t count = words.back();
  if (words.size() < count + kWordsAroundEnds) return SFE_BADRUNS;
  std::vector<uint16_t> ends(count);
  std::ranges::transform(words.last(count + 1).first(count), ends.begin(),
                         [&](uint16_t end) { return std::min(end, width); });
  // The last run is stretched to the width, so that a line whose runs stop short still covers all
  // its pixels. A count of 0 has no run to stretch.
  if (!ends.empty()) ends.back() = width;
  words = words.first(words.size() - count - kWordsAroundEnds);
  return GrxMakeRunList(ends, width, list);
}

// The run lists of the stream's last lines, at most `format.height` of them, the bottom one first.
StorageError ParseRuns(std::span<const uint8_t> stream, const RamFormat& format,
                       std::vector<std::vector<uint8_t>>& lists) {
  constexpr uint16_t kSeparator = 0xFFFF;
  if (stream.empty() || stream.size() % sizeof(uint16_t) != 0) return SFE_BADRUNS;
  std::vector<uint16_t> all(stream.size() / sizeof(uint16_t));
  // The words are copied out because a byte stream need not be aligned for 16-bit reads.
  std::memcpy(all.data(), stream.data(), stream.size());

  std::span<const uint16_t> words = all;
  // Reading stops once the height is reached, so a stream with too many lines loses its first
  // ones.
  while (!words.empty() && lists.size() < format.height) {
    // A separator is looked for only where a count could stand; an end of 0xFFFF inside a line is
    // clamped to the width like any other. A stream of nothing but separators yields no lines and
    // is refused.
    if (words.back() == kSeparator) {
      words = words.first(words.size() - 1);
    } else {
      TARNEL_TRY(TakeLastLine(words, format.width, lists.emplace_back()));
    }
  }
  return lists.empty() ? SFE_BADRUNS : SFE_NONE;
}

}  // namespace

StorageError RamImageToBitmap(RamInstance& ram) {
  const auto [width, height, bits, samples] = ram.format;
  imaging::Owned<imaging::DeleteObject> bitmap(
      bits == 1 ? imaging::CreateBitmap(width, height, imaging::kMonochrome)
                : imaging::CreateCompatibleBitmap(width, height));
  // Declared after the bitmap and so destroyed before it: on an error the bitmap is no longer
  // selected into a context when it is deleted.
  const OwnedContext context(imaging::CreateCompatibleDC());
  if (!imaging::SelectObject(context.get(), bitmap.get())) return SFE_GDI;
  TARNEL_TRY(RamDrawImage(ram, context.get()));
  ram.Slot(kFormBitmap) = bitmap.Release();
  return SFE_NONE;
}

StorageError RamBitmapToImage(RamInstance& ram) {
  const imaging::Handle bitmap = ram.Slot(kFormBitmap);
  const OwnedContext memoryContext(imaging::CreateCompatibleDC());
  imaging::Handle context = ram.lasting.deviceContext;
  BitmapInfoHeader header;
  // The caller's device context is tried first, then a memory context. Whichever answers is kept
  // for the rows and the palette as well, so that header and pixels come from the same source.
  if (!imaging::GetDIBits(context, bitmap, header)) {
    context = memoryContext.get();
    if (!imaging::GetDIBits(context, bitmap, header)) return SFE_GDI;
  }
  RamFormat format;
  TARNEL_TRY(FormatOf(header, format));
  std::vector<uint8_t> rows(PitchOf(format) * format.height);
  if (!imaging::GetDIBits(context, bitmap, rows)) return SFE_GDI;
  TARNEL_TRY(TakeRows(ram, format, rows, true));

  // On a palette device the pixels are indices into the device's colours, not into the object's.
  const bool takesColors = !format.IsBilevel() && ram.paletteHandle &&
                           imaging::GetSystemPaletteEntries(context, ram.palette);
  return takesColors ? RamCreatePalette(ram) : SFE_NONE;
}

StorageError RamDibToImage(RamInstance& ram) {
  std::span<const uint8_t> block = imaging::GlobalLock(ram.Slot(kFormPackedBitmap));
  if (block.empty()) return SFE_NOFORM;
  BitmapInfoHeader header;
  if (block.size() < sizeof header) return SFE_BADFORMAT;
  std::memcpy(&header, block.data(), sizeof header);
  RamFormat format;
  TARNEL_TRY(FormatOf(header, format));
  const size_t rowsSize = PitchOf(format) * format.height;
  // The header may be longer than the structure read here, so its own size field says where the
  // colour table starts.
  if (header.size < sizeof header || header.size + rowsSize > block.size()) return SFE_BADFORMAT;
  block = block.subspan(header.size);

  // True colour needs no table, but may bring one along; it is passed over.
  const bool isIndexed = format.samples == 1;
  // For an indexed bitmap, a colour count of 0 means a full table: 2 entries at 1 bit, 256 at 8
  // bits.
  const size_t colors =
      header.colorsUsed == 0 && isIndexed ? size_t{1} << format.bits : header.colorsUsed;
  const bool hasTable = colors * sizeof(RgbQuad) + rowsSize <= block.size();
  // The limit on the colours also bounds the copy into the object's palette below, and an indexed
  // bitmap that passes has at least one table entry to look at.
  if (isIndexed && (colors > imaging::kMaxColors || !hasTable)) return SFE_BADFORMAT;
  const auto table = block.first(hasTable ? colors * sizeof(RgbQuad) : 0);

  // The resolution has to be set before TakeRows, because RamShapeImage reads it back from the
  // codes for the new image.
  ram.codes.Set(SFI_XRES, DotsPerInch(header.xPixelsPerMetre));
  ram.codes.Set(SFI_YRES, DotsPerInch(header.yPixelsPerMetre));
  // The blue byte of colour 0 decides the polarity: 0 counts as black and has the rows inverted,
  // anything else counts as white.
  const bool zeroIsBlack = format.IsBilevel() && table[offsetof(RgbQuad, blue)] == 0;
  TARNEL_TRY(TakeRows(ram, format, block.subspan(table.size()), zeroIsBlack));
  if (header.bitCount == imaging::kIndexed) {
    std::memcpy(static_cast<void*>(ram.palette.data()), table.data(), table.size());
  }
  return SFE_NONE;
}

StorageError RamRunsToImage(RamInstance& ram) {
  OwnedImage image;
  TARNEL_TRY(RamCreateImage(ram, ram.format, SFK_RLELINES, image));
  std::span<const uint8_t> stream;
  TARNEL_TRY(GRXBUFFERGETDATA(ram.buffer, stream));
  std::vector<std::vector<uint8_t>> lists;
  TARNEL_TRY(ParseRuns(stream, ram.format, lists));

  // The lines that a short stream lacks are the top ones.
  std::vector<uint8_t> blank;
  TARNEL_TRY(GrxMakeRunList({&ram.format.width, 1}, ram.format.width, blank));
  // The lists start with the bottom line, so blanks added at the end become the top. With 3 lines
  // for a height of 5, entries 4 and 3 are blank and are stored first, then entries 2 to 0.
  lists.resize(ram.format.height, blank);
  for (; !lists.empty(); lists.pop_back()) {
    TARNEL_TRY(GRXIMAGEDATASTORE(image.get(), lists.back(), lists.back().size(), false));
  }

  // Everything held goes, the stream included, whatever the keep flags say. This must wait until
  // the stream is parsed, and come before the new image enters its slot, or that would be freed
  // too. An error in freeing is reported, but the new image is in place.
  const StorageError freed = RamFreeImages(ram, RamHeldForms(ram));
  ram.Slot(kFormRunLength) = image.Release();
  ram.key = SFK_RLELINES;
  ram.writingLines = false;
  return freed;
}

StorageError RamCreatePalette(RamInstance& ram) {
  const size_t count = std::min<size_t>(ram.lasting.paletteCount, imaging::kMaxColors);
  if (count == 0) return SFE_NONE;
  // Only a palette of the object's own is deleted here; a handle it doesn't own is just replaced.
  RamFreePalette(ram);
  ram.paletteHandle = imaging::CreatePalette(std::span(ram.palette).first(count));
  ram.ownsPalette = true;
  return ram.paletteHandle ? SFE_NONE : SFE_PALETTE;
}

void RamFreePalette(RamInstance& ram) {
  // Clearing the flag first makes a second call do nothing. A handle that isn't owned stays in
  // place.
  if (std::exchange(ram.ownsPalette, false)) {
    imaging::DeleteObject(std::exchange(ram.paletteHandle, 0));
  }
}

}  // namespace tarnel::filters
