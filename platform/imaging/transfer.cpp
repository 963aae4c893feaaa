/*
 * Copies an image between two storage objects or draws it on a bitmap, with options kept in a
 * settings record behind a handle. Both operations first fill a Picture, whose pixels come from an
 * image that the source already holds or, without one, from strips that are read and decoded. A
 * copy then describes the format to the destination before it writes bands of lines, since the
 * line length is read back from there. A display clips the image to the bitmap and converts its
 * pixels line by line.
 */
#include "platform/imaging/transfer.h"

#include <algorithm>
#include <array>

#include "platform/imaging/decoder.h"
#include "platform/imaging/handle_table.h"
#include "platform/imaging/image.h"
#include "platform/imaging/surface.h"
#include "platform/os/try.h"

namespace tarnel {

using imaging::Handle;
using imaging::Image;

namespace {

struct Settings {
  bool invert = false;
  uint32_t bandLines = 1;
};

// The image of a storage object, with what its pixels mean.
struct Picture {
  Image decoded;
  // Points into this same object at first, so a Picture is filled and passed by reference; a copy
  // would still point at the first one's `decoded`.
  Image* image = &decoded;  // Or the one that the object holds.
  bool blackIsZero = false;
  imaging::ColorTable palette = imaging::GreyRamp();
};

// Zero for a code that the object doesn't know.
uint32_t Info(StorageHandle object, StorageCode code) {
  // The cast to unsigned and the cap keep a bad size from wrapping into a plausible one: a result
  // of -1 becomes UINT32_MAX, which the size checks refuse.
  return static_cast<uint32_t>(
      std::min<uintptr_t>(STORAGEGETINFO(object, code).result, UINT32_MAX));
}

// The image stays the source's own: `image` is only a pointer to it, for use while the source
// holds it.
StorageError BorrowImage(StorageHandle source, ImageForm form, Image*& image) {
  const uint32_t selected = Info(source, SFI_IMAGEFORM);
  TARNEL_TRY(STORAGESETINFO(source, SFI_IMAGEFORM, form).error);
  const StorageReply held = STORAGEGETINFO(source, SFI_IMAGEHANDLE);
  // The form selected before is put back ahead of the error check, so that a failed query also
  // leaves the source as it was.
  STORAGESETINFO(source, SFI_IMAGEFORM, selected);
  TARNEL_TRY(held.error);
  return imaging::FindImage(held.result, image);
}

// Joins blocks into strips by the status of each read. Three blocks with SFS_STRIPEND, SFE_NONE
// and SFS_END give two strips, the second made of two blocks.
StorageError ReadStrips(StorageHandle source, uint16_t lineLength, imaging::CodedImage& coded) {
  TARNEL_TRY(STORAGESEND(source, StorageMessage(SFM_SEEK, lineLength)).error);
  std::vector<uint8_t> block(kMaxStorageSize);
  coded.strips.emplace_back();
  for (;;) {
    const auto [count, status] =
        STORAGESEND(source, StorageMessage(SFM_READ, kMaxStorageSize), AsParam(block.data()));
    // SFE_PASTEND is negative but only marks the end of the data, so the bytes that came with it
    // are still kept. After any other failure `count` is not used.
    if (status < 0 && status != SFE_PASTEND) return status;
    std::vector<uint8_t>& strip = coded.strips.back();
    strip.insert(strip.end(), block.begin(), block.begin() + count);
    if (count == 0 || status == SFS_END || status == SFE_PASTEND) return SFE_NONE;
    if (status == SFS_STRIPEND) coded.strips.emplace_back();
  }
}

StorageError DecodeImage(StorageHandle source, Image& image) {
  imaging::CodedImage coded{.key = Info(source, SFI_COMPRESSION),
                            .options = Info(source, SFI_OPTIONS),
                            .rowsPerStrip = Info(source, SFI_ROWSPERSTRIP)};
  // Checked before any data is read, so a key without a decoder costs only the queries.
  if (!imaging::CanDecode(coded.key)) return SFE_NOCONVERT;
  image = {{.width = Info(source, SFI_WIDTH),
            .height = Info(source, SFI_HEIGHT),
            .bits = Info(source, SFI_BITS),
            .samples = Info(source, SFI_SAMPLES),
            .xResolution = Info(source, SFI_XRES),
            .yResolution = Info(source, SFI_YRES)}};
  // The line length must fit the 16-bit low word of SFM_SEEK, or ReadStrips would be given a
  // truncated value.
  if (std::max({image.width, image.height, image.bits, image.samples}) > kMaxStorageSize ||
      image.LineLength() > kMaxStorageSize) {
    return SFE_BADVALUE;
  }
  TARNEL_TRY(ReadStrips(source, coded.key == SFK_NONE ? image.LineLength() : 0, coded));
  return imaging::Decode(coded, image);
}

StorageError ReadPicture(StorageHandle source, Picture& picture) {
  const StorageReply options = STORAGEGETINFO(source, SFI_OPTIONS);
  TARNEL_TRY(options.error);
  picture.blackIsZero = options.result & SFO_BLACKISZERO;
  // The reply is ignored on purpose: a source that fills in no palette leaves the grey ramp in
  // place.
  STORAGESEND(source, StorageMessage(SFM_GETINFO, SFI_PALETTE), AsParam(&picture.palette));

  const uint32_t held = Info(source, SFI_HELDFORMS);
  if (held & kFormRaw) return BorrowImage(source, kFormRaw, picture.image);
  if (held & kFormRunLength) return BorrowImage(source, kFormRunLength, picture.image);
  return DecodeImage(source, picture.decoded);
}

// Stops at the first code that is refused, with the earlier ones already set. The polarity is
// passed on as an option, so WriteLines needn't flip any pixels.
StorageError Describe(const Picture& picture, StorageHandle destination) {
  const Image& image = *picture.image;
  const uint32_t polarity = picture.blackIsZero ? uint32_t{SFO_BLACKISZERO} : 0;
  // The line length comes first: a filter that pads its lines sets its own with the width.
  const std::array<std::pair<StorageCode, size_t>, 9> codes = {{
      {SFI_BYTESPERLINE, image.LineLength()},
      {SFI_COMPRESSION, SFK_NONE},
      {SFI_OPTIONS, SFO_MSBFIRST | SFO_CCITTMSBFIRST | polarity},
      {SFI_SAMPLES, image.samples},
      {SFI_BITS, image.bits},
      {SFI_WIDTH, image.width},
      {SFI_HEIGHT, image.height},
      {SFI_XRES, image.xResolution},
      {SFI_YRES, image.yResolution},
  }};
  for (const auto& [code, value] : codes) {
    TARNEL_TRY(STORAGESETINFO(destination, code, static_cast<intptr_t>(value)).error);
  }
  // Only pixels of one sample with more than one bit take a palette.
  if (image.bits == 1 || image.samples != 1) return SFE_NONE;
  return STORAGESETINFO(destination, SFI_PALETTE, AsParam(&picture.palette)).error;
}

StorageError WriteLines(const Image& image, StorageHandle destination, size_t bandLines) {
  // Read back rather than computed, because the destination may have padded its lines when
  // Describe set the width.
  const size_t pitch = Info(destination, SFI_BYTESPERLINE);
  if (pitch == 0 || pitch > kMaxStorageSize) return SFE_BADLINELEN;
  TARNEL_TRY(STORAGESEND(destination, StorageMessage(SFM_SEEK, pitch)).error);
  // A band must fit the 16-bit byte count of SFM_WRITE. With a pitch of 1000, a setting of 100
  // lines is cut to 65; a setting of 0 becomes 1.
  bandLines = std::clamp<size_t>(bandLines, 1, kMaxStorageSize / pitch);
  std::vector<uint8_t> band(bandLines * pitch);
  for (size_t y = 0; y < image.height;) {
    size_t size = 0;
    for (; size < band.size() && y < image.height; size += pitch) {
      image.GetPixels(y++, std::span(band).subspan(size, pitch));
    }
    // The last band may be shorter and carries the end flag: 250 lines in bands of 100 go out as
    // 100, 100 and 50, the third with SFS_END.
    const StorageError flag = y == image.height ? SFS_END : SFE_NONE;
    TARNEL_TRY(STORAGESEND(destination, StorageMessage(SFM_WRITE, size), AsParam(band.data()), flag)
                   .error);
  }
  return SFE_NONE;
}

void DrawIndexed(const Picture& picture, std::span<const uint8_t> line, std::span<uint8_t> row) {
  // The row is already clipped, so its size gives the pixel count. Pixel 2 fills bytes 6 to 8,
  // blue first.
  for (size_t x = 0; x < row.size() / 3; ++x) {
    const imaging::RgbQuad color = picture.palette[imaging::PixelAt(line, x, picture.image->bits)];
    std::ranges::copy(std::array{color.blue, color.green, color.red}, &row[3 * x]);
  }
}

StorageError Draw(const Picture& picture, bool invert, imaging::Surface& surface) {
  const Image& image = *picture.image;
  const bool isBilevel = image.Depth() == 1;
  // The remainder admits widths that divide a byte evenly: 4 and 8 pass, while 16 leaves 8 and is
  // refused.
  const bool isIndexed = !isBilevel && image.samples == 1 && 8 % image.bits == 0;
  const bool isRgb = image.samples == 3 && image.bits == 8;
  if (!isBilevel && !isIndexed && !isRgb) return SFE_BADFORMAT;
  if (surface.bitCount != (isBilevel ? imaging::kMonochrome : imaging::kTrueColor)) {
    return SFE_BADFORMAT;
  }

  const size_t width = std::min<size_t>(image.width, surface.width);
  // Without inversion, an image whose 0 is white has its bits flipped, so 0x0F is drawn as 0xF0;
  // one whose 0 is black is copied unchanged. `invert` swaps the two cases.
  const uint8_t flip = picture.blackIsZero == invert ? 0xFF : 0x00;
  std::vector<uint8_t> line(image.LineLength());
  for (size_t y = 0; y < std::min<size_t>(image.height, surface.height); ++y) {
    image.GetPixels(y, line);
    // Rounded up to whole bytes: 10 monochrome pixels take 2.
    const auto row = surface.Line(y).first((width * surface.bitCount + 7) / 8);
    if (isIndexed) {
      DrawIndexed(picture, line, row);
    } else if (isRgb) {
      std::copy_n(line.begin(), row.size(), row.begin());
      GRXCOLORLINETORGB(row);
    } else {
      for (size_t at = 0; at < row.size(); ++at) row[at] = line[at] ^ flip;
    }
  }
  return SFE_NONE;
}

}  // namespace

void GRXSETTINGSOPEN(Handle& slot) { slot = imaging::Register(Settings{}); }

StorageError GRXSETTINGSSET(Handle settings, GrxSetting setting, uint32_t value) {
  auto* record = imaging::Lookup<Settings>(settings);
  if (!record) return SFE_NULLPOINTER;
  switch (setting) {
    case GrxSetting::kInvert:
      record->invert = value != 0;
      return SFE_NONE;
    case GrxSetting::kBandLines:
      // Stored as given; WriteLines brings it into range.
      record->bandLines = value;
      return SFE_NONE;
  }
  return SFE_NOTSUPPORTED;
}

StorageError GRXSETTINGSCLOSE(Handle settings) {
  return imaging::Unregister<Settings>(settings) ? SFE_NONE : SFE_NULLPOINTER;
}

StorageError GRXIMAGECOPY(StorageHandle source, StorageHandle destination, Handle settings) {
  const auto* record = imaging::Lookup<Settings>(settings);
  if (!record) return SFE_NULLPOINTER;
  // Describe would change the format of the very object that the pixels come from.
  if (source == destination) return SFE_BADVALUE;
  Picture picture;
  // The picture is complete before the destination is touched, so a source that can't be read
  // leaves the destination unchanged.
  TARNEL_TRY(ReadPicture(source, picture));
  TARNEL_TRY(Describe(picture, destination));
  return WriteLines(*picture.image, destination, record->bandLines);
}

StorageError GRXIMAGEDISPLAY(StorageHandle source, Handle settings, Handle context) {
  const auto* record = imaging::Lookup<Settings>(settings);
  if (!record) return SFE_NULLPOINTER;
  Picture picture;
  TARNEL_TRY(ReadPicture(source, picture));
  // Looked up only after the read, so a source's error is reported ahead of a missing bitmap.
  imaging::Surface* surface = imaging::SelectedSurface(context);
  return surface ? Draw(picture, record->invert, *surface) : SFE_GDI;
}

}  // namespace tarnel
