#include "platform/imaging/image.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/imaging/graphics.h"
#include "platform/imaging/handle_table.h"
#include "platform/imaging/image_record.h"
#include "platform/imaging/run_list.h"
#include "platform/os/try.h"

namespace tarnel {

using imaging::FindImage;
using imaging::Handle;
using imaging::Image;
using imaging::ImageFormat;

namespace {

bool IsLineKey(uint32_t key) { return key == SFK_NONE || key == SFK_RAW || key == SFK_RLELINES; }

uint32_t* FieldOf(Image& image, GrxAttribute attribute) {
  switch (attribute) {
    case GrxAttribute::kWidth:
      return &image.width;
    case GrxAttribute::kHeight:
      return &image.height;
    case GrxAttribute::kKey:
      return &image.key;
    case GrxAttribute::kBits:
      return &image.bits;
    case GrxAttribute::kSamples:
      return &image.samples;
    case GrxAttribute::kXResolution:
      return &image.xResolution;
    case GrxAttribute::kYResolution:
      return &image.yResolution;
  }
  return nullptr;
}

StorageError FindLine(Handle handle, size_t y, Image*& image) {
  TARNEL_TRY(FindImage(handle, image));
  return y < image->height ? SFE_NONE : SFE_NOMORELINES;
}

StorageError StoreRunList(std::span<const uint8_t> data, std::vector<uint8_t>& line) {
  uint16_t size = 0;
  if (data.size() >= sizeof size) std::memcpy(&size, data.data(), sizeof size);
  if (size == 0 || size % sizeof size != 0 || size > data.size()) return SFE_BADRUNS;
  line.assign(data.begin(), data.begin() + size);
  return SFE_NONE;
}

StorageError Convert(const Image& source, uint32_t key, Image& result) {
  if (!IsLineKey(key)) return SFE_NOCONVERT;
  result = {ImageFormat(source)};
  result.key = key;
  TARNEL_TRY(result.Allocate());
  result.stored = source.stored;
  std::vector<uint8_t> pixels(source.LineLength());
  for (size_t y = 0; y < source.height; ++y) {
    source.GetPixels(y, pixels);
    TARNEL_TRY(result.SetPixels(y, pixels));
  }
  return SFE_NONE;
}

// Puts the pixels of `line` into column `x` of `target`, which is still blank there.
void LineToColumn(std::span<const uint8_t> line, size_t x, Image& target) {
  const size_t depth = target.Depth();
  const size_t byte = x * depth / 8;
  for (size_t y = 0; y < target.height; ++y) {
    if (depth < 8) {
      target.lines[y][byte] |= imaging::PixelAt(line, y, depth) << (8 - depth - x * depth % 8);
    } else {
      std::copy_n(&line[y * depth / 8], depth / 8, &target.lines[y][byte]);
    }
  }
}

}  // namespace

namespace imaging {

StorageError Image::Allocate() {
  if (height == 0 || LineLength() == 0 || LineLength() > kMaxStorageSize) return SFE_BADVALUE;
  std::vector<uint8_t> blank(LineLength());
  if (HasRuns()) {
    if (Depth() != 1) return SFE_BADFORMAT;
    const auto end = static_cast<uint16_t>(width);
    TARNEL_TRY(GrxMakeRunList({&end, 1}, end, blank));
  }
  lines = std::vector(height, blank);
  stored = 0;
  return SFE_NONE;
}

void Image::GetPixels(size_t y, std::span<uint8_t> pixels) const {
  pixels = pixels.first(std::min(pixels.size(), LineLength()));
  if (HasRuns()) {
    GrxRleToRaw(lines[y], width, pixels);
  } else {
    std::copy_n(lines[y].begin(), pixels.size(), pixels.begin());
  }
}

StorageError Image::SetPixels(size_t y, std::span<const uint8_t> pixels) {
  if (HasRuns()) {
    std::vector<uint8_t> whole(pixels.begin(), pixels.end());
    whole.resize(LineLength());
    return GRXRAWTORLE(whole, width, lines[y]);
  }
  std::copy_n(pixels.begin(), std::min(pixels.size(), LineLength()), lines[y].begin());
  return SFE_NONE;
}

StorageError FindImage(Handle handle, Image*& image) {
  image = Lookup<Image>(handle);
  if (!image) return SFE_NOFORM;
  return image->lines.empty() ? SFE_NOTFOUND : SFE_NONE;
}

}  // namespace imaging

void GRXIMAGEOPEN(Handle& slot) { slot = imaging::Register(Image{}); }

StorageError GRXIMAGECLOSE(Handle image) {
  return imaging::Unregister<Image>(image) ? SFE_NONE : SFE_NOFORM;
}

StorageError GRXIMAGESET(Handle image, GrxAttribute attribute, uint32_t value) {
  auto* record = imaging::Lookup<Image>(image);
  if (!record) return SFE_NOFORM;
  uint32_t* field = FieldOf(*record, attribute);
  if (!field) return SFE_NOTSUPPORTED;
  if (field != &record->xResolution && field != &record->yResolution) {
    if (field == &record->key ? !IsLineKey(value) : value > kMaxStorageSize) return SFE_BADVALUE;
    record->lines.clear();
  }
  *field = value;
  return SFE_NONE;
}

StorageError GRXIMAGEGET(Handle image, GrxAttribute attribute, uint32_t& value) {
  auto* record = imaging::Lookup<Image>(image);
  if (!record) return SFE_NOFORM;
  const uint32_t* field = FieldOf(*record, attribute);
  if (!field) return SFE_NOTSUPPORTED;
  value = *field;
  return SFE_NONE;
}

StorageError GRXIMAGEALLOCATE(Handle image) {
  auto* record = imaging::Lookup<Image>(image);
  return record ? record->Allocate() : SFE_NOFORM;
}

StorageError GRXIMAGEDATASTORE(Handle image, std::span<const uint8_t> data, size_t lineLength,
                               bool last) {
  Image* record = nullptr;
  TARNEL_TRY(FindImage(image, record));
  if (lineLength == 0 && !data.empty()) return SFE_BADLINELEN;
  while (!data.empty() && data.size() >= lineLength && record->stored < record->height) {
    const auto line = data.first(lineLength);
    TARNEL_TRY(record->HasRuns() ? StoreRunList(line, record->lines[record->stored])
                                 : record->SetPixels(record->stored, line));
    ++record->stored;
    data = data.subspan(lineLength);
  }
  if (last) record->stored = record->height;
  return SFE_NONE;
}

StorageError GrxImageLine(Handle image, size_t y, std::span<const uint8_t>& line) {
  Image* record = nullptr;
  TARNEL_TRY(FindLine(image, y, record));
  line = record->lines[y];
  return SFE_NONE;
}

StorageError GrxImageGetPixels(Handle image, size_t y, std::span<uint8_t> pixels) {
  Image* record = nullptr;
  TARNEL_TRY(FindLine(image, y, record));
  record->GetPixels(y, pixels);
  return SFE_NONE;
}

StorageError GrxImageSetPixels(Handle image, size_t y, std::span<const uint8_t> pixels) {
  Image* record = nullptr;
  TARNEL_TRY(FindLine(image, y, record));
  return record->SetPixels(y, pixels);
}

StorageError GRXIMAGECONVERT(Handle image, uint32_t key) {
  Image* record = nullptr;
  TARNEL_TRY(FindImage(image, record));
  Image converted;
  TARNEL_TRY(Convert(*record, key, converted));
  *record = std::move(converted);
  return SFE_NONE;
}

StorageError GRXIMAGECOPYTOFMT(Handle source, Handle& slot, uint32_t key) {
  Image* record = nullptr;
  TARNEL_TRY(FindImage(source, record));
  Image converted;
  TARNEL_TRY(Convert(*record, key, converted));
  slot = imaging::Register(std::move(converted));
  return SFE_NONE;
}

StorageError GRXIMAGEROTATE90(Handle source, Handle destination) {
  Image* upright = nullptr;
  TARNEL_TRY(FindImage(source, upright));
  auto* result = imaging::Lookup<Image>(destination);
  if (!result) return SFE_NOFORM;
  if (upright->Depth() % 8 != 0 && 8 % upright->Depth() != 0) return SFE_BADFORMAT;

  Image turned{ImageFormat(*upright)};
  std::swap(turned.width, turned.height);
  std::swap(turned.xResolution, turned.yResolution);
  turned.key = SFK_NONE;
  TARNEL_TRY(turned.Allocate());
  std::vector<uint8_t> line(upright->LineLength());
  for (size_t y = 0; y < upright->height; ++y) {
    upright->GetPixels(y, line);
    LineToColumn(line, upright->height - 1 - y, turned);
  }
  turned.stored = turned.height;
  return Convert(turned, upright->key, *result);
}

StorageError GRXIMAGEWIDTHTOALIGNPITCH(uint16_t width, uint16_t bits, uint16_t samples,
                                       uint16_t& pitch) {
  const size_t length = imaging::RowPitch(width, size_t{bits} * samples);
  if (length > kMaxStorageSize) return SFE_BADVALUE;
  pitch = static_cast<uint16_t>(length);
  return SFE_NONE;
}

StorageError GRXCONVERTZBFTOZMG(uint32_t key, ImageForm& form) {
  if (!std::has_single_bit(key)) return SFE_BADVALUE;
  form = key == SFK_RLELINES ? kFormRunLength : IsLineKey(key) ? kFormRaw : kFormBuffer;
  return SFE_NONE;
}

void GRXCOLORLINETORGB(std::span<uint8_t> line) {
  for (size_t at = 0; at + 3 <= line.size(); at += 3) std::swap(line[at], line[at + 2]);
}

}  // namespace tarnel
