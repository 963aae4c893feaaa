// The image library's images: a size, a pixel format and a table of lines.
//
// With the key SFK_RLELINES the image is bilevel and its lines are run lists (run_list.h). With
// SFK_NONE or SFK_RAW they are pixels: the first in the high bit, colours in red-green-blue order.
// A handle that names no image gives SFE_NOFORM, an image without lines SFE_NOTFOUND.
#pragma once

#include <span>

#include "platform/imaging/handle.h"
#include "platform/imaging/storage_message.h"

namespace tarnel {

enum class GrxAttribute {
  kWidth = 500,
  kHeight = 501,
  kKey = 503,
  kBits = 513,
  kSamples = 514,
  kXResolution = 516,
  kYResolution = 517,
};

// Makes an empty bilevel image, without lines, in `slot`.
void GRXIMAGEOPEN(imaging::Handle& slot);
StorageError GRXIMAGECLOSE(imaging::Handle image);

using OwnedImage = imaging::Owned<GRXIMAGECLOSE>;

// Setting anything but a resolution discards the lines. SFE_BADVALUE for a value that doesn't fit.
StorageError GRXIMAGESET(imaging::Handle image, GrxAttribute attribute, uint32_t value);
StorageError GRXIMAGEGET(imaging::Handle image, GrxAttribute attribute, uint32_t& value);

// Gives the image lines of 0 pixels, in place of any it had. SFE_BADVALUE for an empty size or a
// line of more than kMaxStorageSize bytes, SFE_BADFORMAT for run lists of a deeper image.
StorageError GRXIMAGEALLOCATE(imaging::Handle image);

// Stores the lines that lie `lineLength` apart in `data` below those stored before; lines beyond
// the height, or after a call with `last`, are dropped. A run list must lie within its
// `lineLength` bytes (SFE_BADRUNS).
StorageError GRXIMAGEDATASTORE(imaging::Handle image, std::span<const uint8_t> data,
                               size_t lineLength, bool last);

// An entry of the line table, as it is held. It is valid until the image changes.
StorageError GrxImageLine(imaging::Handle image, size_t y, std::span<const uint8_t>& line);

// These two copy the pixels of a line, whatever the key, keeping within the shorter of the line and
// `pixels`. SFE_NOMORELINES when `y` is not below the height.
StorageError GrxImageGetPixels(imaging::Handle image, size_t y, std::span<uint8_t> pixels);
StorageError GrxImageSetPixels(imaging::Handle image, size_t y, std::span<const uint8_t> pixels);

// Changes the key in place. A failure leaves the image as it was.
StorageError GRXIMAGECONVERT(imaging::Handle image, uint32_t key);

// Makes a copy with another key in `slot`.
StorageError GRXIMAGECOPYTOFMT(imaging::Handle source, imaging::Handle& slot, uint32_t key);

// Makes `destination` the source turned clockwise, with the same key.
StorageError GRXIMAGEROTATE90(imaging::Handle source, imaging::Handle destination);

// The length of a line padded to four bytes. SFE_BADVALUE when it is above kMaxStorageSize.
StorageError GRXIMAGEWIDTHTOALIGNPITCH(uint16_t width, uint16_t bits, uint16_t samples,
                                       uint16_t& pitch);

// The form that holds data written with `key`. SFE_BADVALUE unless `key` is a single bit.
StorageError GRXCONVERTZBFTOZMG(uint32_t key, ImageForm& form);

// Turns the pixels of `line` from blue-green-red into red-green-blue order, or back.
void GRXCOLORLINETORGB(std::span<uint8_t> line);

}  // namespace tarnel
