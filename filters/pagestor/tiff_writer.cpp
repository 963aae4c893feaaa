// Writing a page's directory.
#include <cstring>

#include "filters/pagestor/dos.h"
#include "filters/pagestor/tiff_instance.h"
#include "platform/os/bytes.h"

namespace tarnel::filters {
namespace {

constexpr std::string_view kSoftware = "Varlo standard Multi-Page TIFF Storage Filter v#.##.###";
constexpr int kMajorVersion = 2;
constexpr int kMinorVersion = 1;
constexpr int kRevision = 0;

// Entries grow from the start of the block, values that don't fit an entry from its end.
struct TiffIfdBlock {
  uint32_t directory;  // Where it will lie in the file.
  uint16_t entries = 0;
  size_t valueTop = kIfdBlockSize;
  std::array<std::byte, kIfdBlockSize> bytes{};

  void Put(size_t offset, std::span<const std::byte> data) {
    std::ranges::copy(data, bytes.begin() + offset);
  }
};

// The two cannot meet: 21 entries at most, two fractions, and three texts.
static_assert(EntryOffset(21) + sizeof(uint32_t) + 2 * 8 + (kSoftware.size() + 2) + 20 + 256 <=
              kIfdBlockSize);

void TiffAddEntry(TiffIfdBlock& block, TiffTag tag, TiffType type, size_t count, uint32_t value) {
  const TiffEntry entry{tag, type, static_cast<uint32_t>(count), value};
  block.Put(EntryOffset(block.entries++), os::BytesOf(entry));
}

// These two store a value, and return what its entry holds.
uint32_t TiffAddRational(TiffIfdBlock& block, uint32_t numerator, uint32_t denominator) {
  const std::array fraction = {numerator, denominator};
  block.valueTop -= sizeof fraction;
  block.Put(block.valueTop, os::BytesOf(fraction));
  return block.directory + block.valueTop;
}

uint32_t TiffAddAscii(TiffIfdBlock& block, std::string_view text) {
  if (uint32_t field = 0; text.size() < sizeof field) {
    std::memcpy(&field, text.data(), text.size());
    return field;
  }
  block.valueTop -= (text.size() + 2) / 2 * 2;
  block.Put(block.valueTop, os::TextBytes(text));
  return block.directory + block.valueTop;
}

// Writes a digit for each power of ten from `divisor` down to 1, and no NUL.
void TiffFormatDigits(int value, int divisor, char* destination) {
  for (; divisor != 0; divisor /= 10)
    *destination++ = static_cast<char>('0' + value / divisor % 10);
}

// Puts each value into the next row of "#" of `text`.
std::string Filled(std::string text, std::initializer_list<int> values) {
  for (const int value : values) {
    const size_t first = text.find('#');
    int divisor = 1;
    for (size_t at = first + 1; text[at] == '#'; ++at) divisor *= 10;
    TiffFormatDigits(value, divisor, &text[first]);
  }
  return text;
}

std::string TiffSoftwareText() {
  return Filled(std::string(kSoftware), {kMajorVersion, kMinorVersion, kRevision});
}

std::string TiffDateTimeText() {
  DosDateTime now{};
  GetDosDateTime(now);
  return Filled("####:##:## ##:##:##",
                {now.year, now.month, now.day, now.hour, now.minute, now.second});
}

// The manager's codes, as the directory gives them.
struct Attributes {
  explicit Attributes(const ManagerCodes& codes)
      : width(codes.Get(SFI_WIDTH)),
        height(codes.Get(SFI_HEIGHT)),
        bits(std::max(codes.Get(SFI_BITS), 1U)),
        samples(std::max(codes.Get(SFI_SAMPLES), 1U)),
        key(codes.Get(SFI_COMPRESSION)),
        options(codes.Get(SFI_OPTIONS)),
        rows(codes.Get(SFI_ROWSPERSTRIP)),
        xResolution(codes.Get(SFI_XRES)),
        yResolution(codes.Get(SFI_YRES)) {
    if (rows == 0 || rows > height) rows = height;
  }

  // Only bilevel pixels and CCITT codes have an order of bits. Other readers would turn the bits of
  // PackBits, LZW and JPEG codes around before they decode them, and those of greater samples too.
  bool IsLsbFirst() const {
    if (bits != 1) return false;
    if (key == SFK_NONE) return !(options & SFO_MSBFIRST);
    return key & kCcittKeys && !(options & SFO_CCITTMSBFIRST);
  }

  uint64_t LineLength() const { return TiffLineLength(width, bits, samples); }

  // At least one, also for a page of no height.
  size_t StripCount() const { return height == 0 ? 1 : (height + rows - 1) / rows; }

  uint32_t width, height, bits, samples, key, options, rows, xResolution, yResolution;
};

// What the entries hold of the tables that lie behind the page's data.
struct Tables {
  uint32_t offsets = 0;
  uint32_t byteCounts = 0;
  uint32_t colorMap = 0;
};

TiffPhotometric Photometric(const TiffInstance& tiff, const Attributes& image) {
  if (image.bits == 1) return image.options & SFO_BLACKISZERO ? kBlackIsZero : kWhiteIsZero;
  if (image.samples == 3) return kRgb;
  const bool canIndex = image.key != SFK_JPEG && image.samples == 1 && image.bits <= 8;
  return canIndex && tiff.paletteFilled && tiff.paletteCount != 0 ? kPaletteColor : kBlackIsZero;
}

// All the red levels, then the green, then the blue.
std::vector<uint16_t> ColorMap(const imaging::ColorTable& palette, uint32_t bits) {
  constexpr uint16_t kToFullRange = 0x101;
  const size_t colors = size_t{1} << bits;
  std::vector<uint16_t> map(3 * colors);
  for (size_t i = 0; i < colors; ++i) {
    map[i] = palette[i].red * kToFullRange;
    map[colors + i] = palette[i].green * kToFullRange;
    map[2 * colors + i] = palette[i].blue * kToFullRange;
  }
  return map;
}

// Gives `field` a single value itself; of several, the offset behind the data where they went.
template <typename Number>
StorageError WriteTable(TiffInstance& tiff, const std::vector<Number>& values, uint32_t& field) {
  if (values.size() == 1) {
    field = values.front();
    return SFE_NONE;
  }
  const auto bytes = std::as_bytes(std::span(values));
  tiff.page.writePosition += tiff.page.writePosition % 2;  // Values start on a word boundary.
  TARNEL_TRY(BlkWriteAt(tiff.file.reader, tiff.page.writePosition, bytes));
  field = static_cast<uint32_t>(tiff.page.writePosition);
  tiff.page.writePosition += bytes.size();
  return SFE_NONE;
}

// Uncompressed lines follow each other from the start of the data, however the caller marked the
// blocks, so the rows make the strips; what lies behind the last line is no part of the page.
StorageError LayOutLines(TiffInstance& tiff, const Attributes& image) {
  TiffPage& page = tiff.page;
  if (tiff.codes.Get(SFI_BYTESPERLINE) != image.LineLength()) return SFE_BADLINELEN;
  const uint64_t size = image.height * image.LineLength();
  if (page.writePosition - page.DataStart() < size) return SFE_TRUNCATED;
  const uint64_t stripSize = image.rows * image.LineLength();
  const size_t strips = image.StripCount();
  TARNEL_TRY(TiffAllocOffsets(page, strips, sizeof(uint32_t)));
  TARNEL_TRY(TiffAllocByteCounts(page, strips, sizeof(uint32_t)));
  for (uint64_t start = 0; page.Strips() < strips; start += stripSize) {
    page.offsets.entries.push_back(static_cast<uint32_t>(page.DataStart() + start));
    page.byteCounts.entries.push_back(static_cast<uint32_t>(std::min(stripSize, size - start)));
  }
  page.writePosition = page.DataStart() + size;
  return SFE_NONE;
}

// A page holds each of its lines in its place. Coded strips cannot be checked line by line, but
// their number must be what the rows make of the height. (A page of no height keeps what it got,
// and at least one strip.)
StorageError SettleStrips(TiffInstance& tiff, const Attributes& image) {
  TiffPage& page = tiff.page;
  if (image.key == SFK_NONE) return LayOutLines(tiff, image);
  if (image.height != 0) {
    const size_t strips = image.StripCount();
    if (page.Strips() != strips) return page.Strips() < strips ? SFE_TRUNCATED : SFE_BADDATA;
  } else if (page.Strips() == 0) {
    page.offsets.entries.assign(1, static_cast<uint32_t>(page.DataStart()));
    page.byteCounts.entries.assign(1, 0);
  }
  return SFE_NONE;
}

TiffIfdBlock BuildBlock(const TiffInstance& tiff, const Attributes& image, const Tables& tables) {
  TiffIfdBlock block{tiff.page.link.directory};
  const auto addShort = [&](TiffTag tag, uint32_t n) {
    TiffAddEntry(block, tag, kTypeShort, 1, n);
  };
  const auto addLong = [&](TiffTag tag, uint32_t n) { TiffAddEntry(block, tag, kTypeLong, 1, n); };

  const uint32_t xAt = image.xResolution ? TiffAddRational(block, image.xResolution, 1) : 0;
  const uint32_t yAt = image.yResolution ? TiffAddRational(block, image.yResolution, 1) : 0;
  const std::string dateTime = TiffDateTimeText();
  const uint32_t softwareAt = TiffAddAscii(block, TiffSoftwareText());
  const uint32_t dateTimeAt = TiffAddAscii(block, dateTime);
  const size_t strips = tiff.page.Strips();

  addLong(kTagNewSubfileType, tiff.newSubfileType);
  addLong(kTagImageWidth, image.width);
  addLong(kTagImageLength, image.height);
  addShort(kTagBitsPerSample, image.bits);
  addShort(kTagCompression, TiffCompressionCode(image.key));
  addShort(kTagPhotometric, Photometric(tiff, image));
  addShort(kTagThreshholding, image.options & SFO_DITHERED ? kDithered : kNotDithered);
  if (image.IsLsbFirst()) addShort(kTagFillOrder, kLsbFirst);
  if (!tiff.description.empty()) {
    TiffAddEntry(block, kTagImageDescription, kTypeAscii, tiff.description.size() + 1,
                 TiffAddAscii(block, tiff.description));
  }
  TiffAddEntry(block, kTagStripOffsets, kTypeLong, strips, tables.offsets);
  addShort(kTagSamplesPerPixel, image.samples);
  addLong(kTagRowsPerStrip, image.rows);
  TiffAddEntry(block, kTagStripByteCounts, kTypeLong, strips, tables.byteCounts);
  if (xAt) TiffAddEntry(block, kTagXResolution, kTypeRational, 1, xAt);
  if (yAt) TiffAddEntry(block, kTagYResolution, kTypeRational, 1, yAt);
  if (image.samples > 1) addShort(kTagPlanarConfiguration, kOnePlane);
  if (image.key == SFK_G3) addLong(kTagT4Options, kT4FillBits);
  if (image.key == SFK_G32D) addLong(kTagT4Options, kT4TwoDimensional);
  addShort(kTagResolutionUnit, tiff.resolutionUnit);
  TiffAddEntry(block, kTagSoftware, kTypeAscii, kSoftware.size() + 1, softwareAt);
  TiffAddEntry(block, kTagDateTime, kTypeAscii, dateTime.size() + 1, dateTimeAt);
  if (tables.colorMap) {
    TiffAddEntry(block, kTagColorMap, kTypeShort, size_t{3} << image.bits, tables.colorMap);
  }

  block.Put(0, os::BytesOf(block.entries));
  block.Put(EntryOffset(block.entries), os::BytesOf(tiff.page.link.next));
  return block;
}

}  // namespace

StorageError TiffWriteIfd(TiffInstance& tiff) {
  TiffPage& page = tiff.page;
  if (!page.isNew) return SFE_WRITE;
  if (page.lost) return page.lost;
  const Attributes image(tiff.codes);
  if (std::max({image.width, image.height, image.bits, image.samples}) > kMaxStorageSize) {
    return SFE_BADVALUE;
  }
  if (TiffCompressionCode(image.key) == 0) return SFE_BADKEY;

  TARNEL_TRY(SettleStrips(tiff, image));
  Tables tables;
  TARNEL_TRY(WriteTable(tiff, page.offsets.entries, tables.offsets));
  TARNEL_TRY(WriteTable(tiff, page.byteCounts.entries, tables.byteCounts));
  if (Photometric(tiff, image) == kPaletteColor) {
    TARNEL_TRY(WriteTable(tiff, ColorMap(tiff.palette, image.bits), tables.colorMap));
  }
  const TiffIfdBlock block = BuildBlock(tiff, image, tables);
  TARNEL_TRY(BlkWriteAt(tiff.file.reader, block.directory, block.bytes));

  // Every page that was added to another bears the mark already; only the first may lack it.
  if (page.link.first != 0) TARNEL_TRY(TiffSetSubfileType(tiff.file, page.link.first, true));
  return TiffRedirect(tiff.file, page.link, block.directory);
}

}  // namespace tarnel::filters
