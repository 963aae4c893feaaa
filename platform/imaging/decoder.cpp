// libtiff decodes only what it finds in a TIFF file, so the strips are wrapped into one in memory.
#include "platform/imaging/decoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include <tiffio.h>

#include "platform/os/try.h"

namespace tarnel::imaging {
namespace {

struct Codec {
  uint32_t key;
  uint16_t compression;
  uint32_t msbFirstOption;  // Without it the bits of each byte are reversed; 0 if they never are.
};

// Both Group 3 keys share one compression; Wrap tells them apart by the key and sets the
// two-dimensional option for SFK_G32D.
constexpr std::array<Codec, 7> kCodecs = {{
    {SFK_G3, COMPRESSION_CCITTFAX3, SFO_CCITTMSBFIRST},
    {SFK_G32D, COMPRESSION_CCITTFAX3, SFO_CCITTMSBFIRST},
    {SFK_CCITTRLE, COMPRESSION_CCITTRLE, SFO_CCITTMSBFIRST},
    {SFK_G4, COMPRESSION_CCITTFAX4, SFO_CCITTMSBFIRST},
    {SFK_NONE, COMPRESSION_NONE, SFO_MSBFIRST},
    {SFK_PACKBITS, COMPRESSION_PACKBITS, 0},
    {SFK_LZW, COMPRESSION_LZW, 0},
}};

const Codec* FindCodec(uint32_t key) {
  const auto* found = std::ranges::find(kCodecs, key, &Codec::key);
  return found == kCodecs.end() ? nullptr : found;
}

using Tiff = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

// A file for libtiff, which also keeps its messages from the terminal.
class MemoryFile {
 public:
  // Starts again at the first byte but keeps the contents, so what was written under "w" can be
  // read under "r". libtiff holds pointers to this object and its two flags, so it must stay in
  // place and outlive the returned handle.
  Tiff Open(const char* mode) {
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Note, &failed);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Note, &warned);
    position_ = 0;
    return {TIFFClientOpenExt("stream", mode, this, Read, Write, Seek, Close, Size, nullptr,
                              nullptr, options.get()),
            TIFFClose};
  }

  bool failed = false;
  bool warned = false;

 private:
  static MemoryFile& From(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

  // One handler serves errors and warnings; `flag` points to the member to set. The nonzero result
  // tells libtiff that the message is dealt with, so its global handlers are not called.
  static int Note(TIFF*, void* flag, const char*, const char*, va_list) {
    *static_cast<bool*>(flag) = true;
    return 1;
  }

  static tmsize_t Read(thandle_t handle, void* destination, tmsize_t size) {
    MemoryFile& file = From(handle);
    // A seek may have gone past the end. That reads as the end of the file, and the subtraction
    // below cannot wrap.
    if (file.position_ >= file.bytes_.size()) return 0;
    const size_t count = std::min<size_t>(size, file.bytes_.size() - file.position_);
    std::copy_n(&file.bytes_[file.position_], count, static_cast<uint8_t*>(destination));
    file.position_ += count;
    return static_cast<tmsize_t>(count);
  }

  static tmsize_t Write(thandle_t handle, void* source, tmsize_t size) {
    MemoryFile& file = From(handle);
    // Grows the file only when the write passes its end. With 8 bytes, writing 4 at position 4
    // leaves the size at 8; writing 4 at position 10 makes it 14, with zeros in bytes 8 and 9.
    file.bytes_.resize(std::max<size_t>(file.bytes_.size(), file.position_ + size));
    std::copy_n(static_cast<uint8_t*>(source), size, file.bytes_.data() + file.position_);
    file.position_ += size;
    return size;
  }

  // For SEEK_SET the offset is used as it is. Moving past the end does not change the size; a
  // later write does.
  static toff_t Seek(thandle_t handle, toff_t offset, int origin) {
    MemoryFile& file = From(handle);
    if (origin == SEEK_CUR) offset += file.position_;
    if (origin == SEEK_END) offset += file.bytes_.size();
    return file.position_ = offset;
  }

  // The bytes must outlast the close, as Decode opens the same file again to read it.
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t handle) { return From(handle).bytes_.size(); }

  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

// Writes the coded strips unchanged under tags that describe them. A height of 100 with 32 rows
// per strip needs (100 + 31) / 32 = 4 strips, the last with 4 rows; three would give SFE_BADDATA,
// and a fifth would be ignored.
StorageError Wrap(const CodedImage& coded, const Codec& codec, const ImageFormat& format,
                  MemoryFile& file) {
  // With no rows per strip given, the first strip has to hold the whole image.
  const bool oneStrip = coded.strips.size() == 1 || coded.rowsPerStrip == 0;
  const uint32_t rows = oneStrip ? format.height : std::min(coded.rowsPerStrip, format.height);
  const uint32_t stripCount = (format.height + rows - 1) / rows;
  if (coded.strips.size() < stripCount) return SFE_BADDATA;

  // Closing the handle writes the TIFF directory, so the file is complete only once this function
  // has returned.
  const Tiff owner = file.Open("w");
  TIFF* tiff = owner.get();
  if (!tiff) return SFE_NOMEMORY;
  const bool reversed = codec.msbFirstOption != 0 && !(coded.options & codec.msbFirstOption);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, format.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, format.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, format.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, format.samples);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Reading by scanline does not act on this tag, so it inverts nothing.
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, reversed ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, codec.compression);
  if (codec.key == SFK_G32D) TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
  for (uint32_t index = 0; index < stripCount; ++index) {
    const std::vector<uint8_t>& strip = coded.strips[index];
    const auto size = static_cast<tmsize_t>(strip.size());
    // The strip is already coded, so it is stored raw, without libtiff's encoder. libtiff takes a
    // pointer to non-const data, hence the cast.
    if (size == 0 ||
        TIFFWriteRawStrip(tiff, index, const_cast<uint8_t*>(strip.data()), size) != size) {
      return SFE_BADDATA;
    }
  }
  return SFE_NONE;
}

}  // namespace

bool CanDecode(uint32_t key) { return FindCodec(key); }

StorageError Decode(const CodedImage& coded, Image& image) {
  const Codec* codec = FindCodec(coded.key);
  if (!codec) return SFE_NOCONVERT;
  const bool isCcitt = coded.key & kCcittKeys;
  if (isCcitt && image.Depth() != 1) return SFE_BADFORMAT;
  TARNEL_TRY(image.Allocate());

  MemoryFile file;
  TARNEL_TRY(Wrap(coded, *codec, image, file));
  const Tiff tiff = file.Open("r");
  // TIFFReadScanline is not told how much room it has and writes a full line. The two lengths must
  // agree before the first line is read.
  if (!tiff || TIFFScanlineSize64(tiff.get()) != image.LineLength()) return SFE_BADFORMAT;

  // The CCITT decoders make up the lines that they cannot read, and only warn of it.
  file.failed = file.warned = false;
  // Lines are read from the top down, as libtiff cannot start at an arbitrary line within a
  // compressed strip.
  for (uint32_t y = 0; y < image.height; ++y) {
    const int status = TIFFReadScanline(tiff.get(), image.lines[y].data(), y, 0);
    // A warning is fatal for the CCITT codecs alone; the others may warn and still deliver their
    // lines.
    if (status < 0 || file.failed || (isCcitt && file.warned)) return SFE_BADDATA;
  }
  // Set after the last line, so a decode that fails on the way does not count the image as stored.
  image.stored = image.height;
  return SFE_NONE;
}

}  // namespace tarnel::imaging
