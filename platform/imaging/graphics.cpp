/*
 * Keeps bitmaps, palettes, device contexts and global memory blocks in the handle table and works
 * on them through their handles. Lookups go by type, so a handle of another kind fails like an
 * unknown one. A context refers to its selected bitmap by handle but holds its own copy of the
 * realized palette, so deleting the two has different effects.
 */
#include "platform/imaging/graphics.h"

#include <algorithm>
#include <optional>

#include "platform/imaging/handle_table.h"
#include "platform/imaging/surface.h"

namespace tarnel {
namespace imaging {
namespace {

constexpr uint16_t kSixteenColors = 4;

struct Palette {
  ColorTable colors;
};

struct DeviceContext {
  Handle bitmap = 0;
  std::optional<ColorTable> systemPalette;
};

struct GlobalBlock {
  std::vector<uint8_t> bytes;
};

// The context has to exist, but the bitmap need not be selected into it.
const Surface* SurfaceFor(Handle context, Handle bitmap) {
  return Lookup<DeviceContext>(context) ? Lookup<Surface>(bitmap) : nullptr;
}

}  // namespace

Handle CreateBitmap(uint16_t width, uint16_t height, uint16_t bitCount,
                    std::span<const uint8_t> rows) {
  const bool knownDepth = bitCount == kMonochrome || bitCount == kSixteenColors ||
                          bitCount == kIndexed || bitCount == kTrueColor;
  if (!knownDepth || width == 0 || height == 0) return 0;
  Surface surface{width, height, bitCount, {rows.begin(), rows.end()}};
  // Missing rows become zeros and surplus bytes are dropped. The size is thus fixed by the format,
  // and with no rows given the bitmap is all zeros.
  surface.rows.resize(RowPitch(width, bitCount) * height);
  return Register(std::move(surface));
}

Handle CreateCompatibleBitmap(uint16_t width, uint16_t height) {
  return CreateBitmap(width, height, kTrueColor);
}

bool GetDIBits(Handle context, Handle bitmap, BitmapInfoHeader& header) {
  const Surface* surface = SurfaceFor(context, bitmap);
  if (!surface) return false;
  header = {.width = surface->width, .height = surface->height, .bitCount = surface->bitCount};
  return true;
}

bool GetDIBits(Handle context, Handle bitmap, std::span<uint8_t> rows) {
  const Surface* surface = SurfaceFor(context, bitmap);
  // The size must match exactly, or nothing is copied. The other overload gives the header from
  // which a caller can work it out.
  if (!surface || rows.size() != surface->rows.size()) return false;
  std::ranges::copy(surface->rows, rows.begin());
  return true;
}

Handle CreatePalette(std::span<const RgbQuad> colors) {
  // The transform below writes into the table without a bounds check, so the number of colours is
  // limited first.
  if (colors.empty() || colors.size() > kMaxColors) return 0;
  Palette palette;
  std::ranges::transform(colors, palette.colors.begin(), [](RgbQuad color) {
    return RgbQuad{color.blue, color.green, color.red};
  });
  return Register(palette);
}

// Contexts and global blocks are not deleted here; DeleteDC and GRXGLOBALFREE do that.
bool DeleteObject(Handle object) {
  return Unregister<Surface>(object) || Unregister<Palette>(object);
}

Handle CreateCompatibleDC() { return Register(DeviceContext{}); }

bool DeleteDC(Handle context) { return Unregister<DeviceContext>(context); }

bool SelectObject(Handle context, Handle bitmap) {
  auto* device = Lookup<DeviceContext>(context);
  // A failed call leaves the earlier selection in place.
  if (!device || !Lookup<Surface>(bitmap)) return false;
  device->bitmap = bitmap;
  return true;
}

Surface* SelectedSurface(Handle context) {
  const auto* device = Lookup<DeviceContext>(context);
  // Looks the bitmap up anew at each call, so one that was deleted while selected gives null.
  return device ? Lookup<Surface>(device->bitmap) : nullptr;
}

bool RealizePalette(Handle context, Handle palette) {
  auto* device = Lookup<DeviceContext>(context);
  const auto* source = Lookup<Palette>(palette);
  if (!device || !source) return false;
  // The colours are copied, so the context keeps them after the palette is deleted.
  device->systemPalette = source->colors;
  return true;
}

bool GetSystemPaletteEntries(Handle context, ColorTable& colors) {
  const auto* device = Lookup<DeviceContext>(context);
  // Until a palette has been realized in this context there are no entries, and `colors` is left
  // alone.
  if (!device || !device->systemPalette) return false;
  colors = *device->systemPalette;
  return true;
}

std::span<uint8_t> GlobalLock(Handle block) {
  auto* found = Lookup<GlobalBlock>(block);
  // An unknown handle and a block of size 0 both give an empty span. Otherwise the span views the
  // block itself and ends with GRXGLOBALFREE.
  return found ? std::span(found->bytes) : std::span<uint8_t>();
}

}  // namespace imaging

imaging::Handle GRXGLOBALALLOC(size_t size) {
  // The block starts filled with zeros.
  return imaging::Register(imaging::GlobalBlock{std::vector<uint8_t>(size)});
}

StorageError GRXGLOBALFREE(imaging::Handle block) {
  // A second release of the same block finds nothing and gives SFE_LOCK.
  return imaging::Unregister<imaging::GlobalBlock>(block) ? SFE_NONE : SFE_LOCK;
}

StorageError GRXPALMAPTORGBQ(imaging::Handle palette, imaging::ColorTable& table) {
  const auto* source = imaging::Lookup<imaging::Palette>(palette);
  if (!source) return SFE_PALETTE;
  table = source->colors;
  return SFE_NONE;
}

}  // namespace tarnel
