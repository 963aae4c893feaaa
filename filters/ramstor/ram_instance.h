// The state of one object of the memory filter, and the operations on it.
#pragma once

#include <bit>
#include <string>

#include "filters/common/filter.h"
#include "platform/imaging/buffer.h"
#include "platform/imaging/graphics.h"
#include "platform/imaging/image.h"

namespace tarnel::filters {

inline constexpr size_t kFormCount = 7;
inline constexpr uint32_t kAllForms = (1 << kFormCount) - 1;
inline constexpr uint32_t kLineForms = kFormRaw | kFormRunLength;

constexpr bool IsForm(uint32_t value) { return std::has_single_bit(value) && value & kAllForms; }

// Data with such a key is held as a stream; with any other, as lines.
constexpr bool IsCodedKey(uint32_t key) { return !(key & (SFK_NONE | SFK_RLELINES | SFK_RAW)); }

struct RamFormat {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t bits = 1;
  uint16_t samples = 1;

  bool IsBilevel() const { return bits == 1 && samples == 1; }
};

struct RamInstance {
  ManagerCodes codes;

  // SFM_INIT leaves these alone, and a clone takes them from its source.
  struct Lasting {
    std::string name;
    uint16_t paletteCount = 0;
    uint16_t callerLineLength = 0;
    imaging::Handle deviceContext = 0;
  } lasting;

  RamFormat format;
  uint32_t key = SFK_NONE;
  uint16_t quality = kDefaultQuality;
  uint16_t bottomUp = 0;

  // The object owns what its slots hold. That of kFormBuffer holds the address of `buffer`.
  std::array<imaging::Handle, kFormCount> slots{};
  uint32_t keepFlags = kFormBuffer | kLineForms | kFormRotated;
  uint32_t selector = kFormRaw;  // SFI_IMAGEFORM.
  ImageForm current = kFormRaw;  // The form selected last, be it through a key.

  uint16_t line = 0;
  bool writingLines = false;  // Else a write at the top starts a new image.
  uint32_t bytesStored = 0;
  GrxBuffer buffer;
  GrxBufferReader reader;
  uint32_t bufferedKey = 0;  // 0 unless a stream with a known key is held.

  imaging::ColorTable palette = imaging::GreyRamp();
  imaging::Handle paletteHandle = 0;
  bool ownsPalette = false;

  imaging::Handle& Slot(ImageForm form) { return slots[std::countr_zero(uint32_t{form})]; }
};

// The forms (ram_forms.cpp).

// SFI_HELDFORMS, which never counts the extra image.
uint32_t RamHeldForms(const RamInstance& ram);

StorageError RamSelectSlot(RamInstance& ram, uint32_t form);

// Frees those of `forms` that are held, all of them even if one fails.
StorageError RamFreeImages(RamInstance& ram, uint32_t forms);

// Frees every form and the filter's own palette, and rewinds the transfer.
StorageError RamFreeAll(RamInstance& ram);

// Decodes the stream, if that is all that is held of the image.
StorageError RamConvertBuffer(RamInstance& ram);

// SFI_IMAGEHANDLE. A get makes the selected form if it is missing; a set takes the handle over, and
// a set of 0 gives up the one that is held without freeing it.
StorageReply RamGetImage(RamInstance& ram);
StorageError RamSetImage(RamInstance& ram, imaging::Handle handle);

// Makes `format` the object's, with the line length that follows from it; or changes nothing.
StorageError RamSetPitch(RamInstance& ram, const RamFormat& format);

// Tells the manager of a format that didn't come through its codes.
void RamPublishFormat(const RamInstance& ram);

// These two give a blank image with the object's resolution: a new one, or the one that is there.
StorageError RamCreateImage(const RamInstance& ram, const RamFormat& format, uint32_t key,
                            OwnedImage& image);
StorageError RamShapeImage(const RamInstance& ram, const RamFormat& format, uint32_t key,
                           imaging::Handle image);

// What goes through nested objects (ram_nested.cpp).

// Decodes the stream, which was written with `key`, into the empty slot of a line form.
StorageError RamDecodeBuffer(RamInstance& ram, uint32_t key, ImageForm form);

// Draws the line image on the context's bitmap. SFE_NOTFOUND when none is held.
StorageError RamDrawImage(RamInstance& ram, imaging::Handle context);

// The conversions (ram_convert.cpp). One that fails leaves the forms that were held.

StorageError RamImageToBitmap(RamInstance& ram);
StorageError RamBitmapToImage(RamInstance& ram);
StorageError RamDibToImage(RamInstance& ram);
StorageError RamRunsToImage(RamInstance& ram);

// Makes the palette handle anew from the table, unless the palette count is 0.
StorageError RamCreatePalette(RamInstance& ram);
void RamFreePalette(RamInstance& ram);

// The transfers (ram_transfer.cpp).

StorageError RamSeek(RamInstance& ram, uint16_t lineLength, intptr_t position);
StorageReply RamRead(RamInstance& ram, std::span<uint8_t> destination);
StorageReply RamWrite(RamInstance& ram, std::span<const uint8_t> data, bool isLast);

}  // namespace tarnel::filters
