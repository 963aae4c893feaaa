// Bitmaps, palettes and device contexts in memory, and the global blocks of packed bitmaps.
//
// The rows of every bitmap lie as in a packed one: the bottom row first, each padded to four bytes,
// colours in blue-green-red order. In a monochrome bitmap 0 is black.
#pragma once

#include <array>
#include <span>

#include "platform/imaging/handle.h"
#include "platform/imaging/storage_message.h"

namespace tarnel {
namespace imaging {

struct [[gnu::packed]] RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t spare = 0;

  bool operator==(const RgbQuad&) const = default;
};

inline constexpr size_t kMaxColors = 256;

// The value of SFI_PALETTE.
using ColorTable = std::array<RgbQuad, kMaxColors>;
static_assert(sizeof(ColorTable) == 1024);

// From black at 0 to white at 255.
constexpr ColorTable GreyRamp() {
  ColorTable table;
  uint8_t grey = 0;
  for (RgbQuad& color : table) {
    color = {grey, grey, grey};
    ++grey;
  }
  return table;
}

struct [[gnu::packed]] BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPixelsPerMetre = 0;
  int32_t yPixelsPerMetre = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40 && offsetof(BitmapInfoHeader, colorsUsed) == 32);

inline constexpr uint16_t kMonochrome = 1;
inline constexpr uint16_t kIndexed = 8;
inline constexpr uint16_t kTrueColor = 24;

// The distance between two rows.
constexpr size_t RowPitch(size_t width, size_t bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// A bitmap of 1, 4, 8 or 24 bits a pixel; what `rows` doesn't cover is zero. Gives 0 for another
// depth or an empty size.
Handle CreateBitmap(uint16_t width, uint16_t height, uint16_t bitCount,
                    std::span<const uint8_t> rows = {});

// A bitmap in the format of the screen, which is true colour.
Handle CreateCompatibleBitmap(uint16_t width, uint16_t height);

// Describes the bitmap. False when a handle is not what it should be, as with all calls below.
bool GetDIBits(Handle context, Handle bitmap, BitmapInfoHeader& header);

// Copies all rows; `rows` must have exactly their size.
bool GetDIBits(Handle context, Handle bitmap, std::span<uint8_t> rows);

// Gives 0 for no colours or more than kMaxColors.
Handle CreatePalette(std::span<const RgbQuad> colors);

// Frees a bitmap or a palette.
bool DeleteObject(Handle object);

Handle CreateCompatibleDC();
bool DeleteDC(Handle context);

// Makes `bitmap`, which stays the caller's, the surface that the context draws on.
bool SelectObject(Handle context, Handle bitmap);

// Loads the colours into the context, which is a palette device from then on.
bool RealizePalette(Handle context, Handle palette);

// False, with `colors` unchanged, unless the context is a palette device.
bool GetSystemPaletteEntries(Handle context, ColorTable& colors);

// The bytes of a global block, valid until it is freed; empty when `block` names none.
std::span<uint8_t> GlobalLock(Handle block);

}  // namespace imaging

// A zero-filled global block.
imaging::Handle GRXGLOBALALLOC(size_t size);
StorageError GRXGLOBALFREE(imaging::Handle block);

// Fills `table` with the palette's colours, and black behind them. SFE_PALETTE for no palette.
StorageError GRXPALMAPTORGBQ(imaging::Handle palette, imaging::ColorTable& table);

}  // namespace tarnel
