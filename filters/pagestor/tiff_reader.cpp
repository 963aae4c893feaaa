// Reading a page's directory.
#include <optional>

#include "filters/pagestor/tiff_instance.h"
#include "platform/os/bytes.h"

namespace tarnel::filters {
namespace {

constexpr uint32_t kUnknownByteCount = kMaxDataSize;

// The entries whose values are fetched once the whole directory is known.
constexpr std::array kKeptTags = {kTagBitsPerSample,   kTagImageDescription, kTagStripOffsets,
                                  kTagStripByteCounts, kTagXResolution,      kTagYResolution,
                                  kTagXPosition,       kTagYPosition,        kTagColorMap};

// What one pass over the entries collects for the steps that need the whole directory. A kept tag
// that occurs twice holds its last entry, and kept values are still in the file's byte order.
struct Directory {
  std::optional<uint32_t> key;  // Once the compression is known; 0 for an unknown one.
  uint32_t photometric = kWhiteIsZero;
  uint32_t planes = kOnePlane;
  std::array<std::optional<TiffEntry>, kKeptTags.size()> kept;

  std::optional<TiffEntry>* SlotOf(uint16_t tag) {
    const auto* found = std::ranges::find(kKeptTags, tag);
    return found == kKeptTags.end() ? nullptr : &kept[found - kKeptTags.begin()];
  }

  // Null when the directory lacks the tag.
  const TiffEntry* Kept(TiffTag tag) {
    // The tag must be one of kKeptTags, since SlotOf gives null for others.
    const auto& slot = *SlotOf(tag);
    return slot ? &*slot : nullptr;
  }
};

// Widened before multiplying: 0x40000000 longs are 2^32 bytes, which in 32 bits would be 0 and
// pass for values that fit in the entry. The type indexes the table, so TakeEntry must have
// checked it.
uint64_t SizeOf(const TiffEntry& entry) { return uint64_t{entry.count} * kTypeSizes[entry.type]; }

// The first bytes of the entry's values. `destination` must not be longer than they are.
StorageError TiffReadTagData(TiffFile& file, const TiffEntry& entry,
                             std::span<std::byte> destination) {
  const uint32_t field = entry.value;
  // Up to 4 bytes lie in the entry itself; beyond that the field is an offset, which is swapped
  // here. The values come out in the file's order, for the caller to swap.
  if (SizeOf(entry) > sizeof field) return BlkReadAt(file.reader, file.Native(field), destination);
  std::copy_n(os::BytesOf(field).begin(), destination.size(), destination.begin());
  return SFE_NONE;
}

template <typename Number>
StorageError ReadAs(TiffFile& file, const TiffEntry& entry, size_t count,
                    std::vector<uint32_t>& numbers) {
  std::vector<Number> stored(count);
  TARNEL_TRY(TiffReadTagData(file, entry, std::as_writable_bytes(std::span(stored))));
  if (file.swap) {
    if constexpr (sizeof(Number) == sizeof(uint16_t)) SwapWords(stored);
    if constexpr (sizeof(Number) == sizeof(uint32_t)) SwapDWords(stored);
  }
  numbers.assign(stored.begin(), stored.end());
  return SFE_NONE;
}

// The first `count` of the entry's values, which must be whole numbers.
StorageError ReadNumbers(TiffFile& file, const TiffEntry& entry, size_t count,
                         std::vector<uint32_t>& numbers) {
  if (entry.type == kTypeByte) return ReadAs<uint8_t>(file, entry, count, numbers);
  if (entry.type == kTypeShort) return ReadAs<uint16_t>(file, entry, count, numbers);
  if (entry.type == kTypeLong) return ReadAs<uint32_t>(file, entry, count, numbers);
  return SFE_BADFILE;
}

// In dots per inch; 0 when the file doesn't tell.
StorageError TiffReadResolution(TiffFile& file, const TiffEntry& entry, uint16_t unit,
                                uint32_t& dots) {
  dots = 0;
  if (entry.type != kTypeRational || entry.count == 0) return SFE_NONE;
  std::array<uint32_t, 2> fraction{};
  TARNEL_TRY(TiffReadTagData(file, entry, os::WritableBytesOf(fraction)));
  const uint64_t numerator = file.Native(fraction[0]);
  const uint64_t denominator = file.Native(fraction[1]);
  // Like an entry of another type, a zero denominator or an unknown unit leaves 0 dots without
  // failing the page.
  if (denominator == 0 || (unit != kUnitInch && unit != kUnitCentimetre)) return SFE_NONE;

  // Rounded, so that 78.74 to the centimetre is 200 to the inch.
  constexpr uint64_t kTenthMillimetresPerInch = 254;
  // For 7874/100 to the centimetre, 7874 * 254 / 100 is 19999, and with 50 added and divided by
  // 100 it gives 200. For inches the fraction is cut off, so 72.9 becomes 72.
  const uint64_t value = unit == kUnitInch
                             ? numerator / denominator
                             : (numerator * kTenthMillimetresPerInch / denominator + 50) / 100;
  dots = static_cast<uint32_t>(std::min<uint64_t>(value, INT32_MAX));
  return SFE_NONE;
}

// Puts back what a page has when its directory lacks the tag, so that nothing listed here carries
// over from the page read before. A description that the caller set survives; one read from a page
// goes.
void ResetAttributes(TiffInstance& tiff) {
  for (const StorageCode code : {SFI_WIDTH, SFI_HEIGHT, SFI_INFO12, SFI_ROWSPERSTRIP, SFI_XRES,
                                 SFI_YRES, SFI_XPOS, SFI_YPOS, SFI_OPTIONS}) {
    tiff.codes.Set(code, 0);
  }
  tiff.codes.Set(SFI_SAMPLES, 1);
  tiff.codes.Set(SFI_BITS, 1);
  tiff.codes.Set(SFI_COMPRESSION, SFK_NONE);
  tiff.resolutionUnit = kUnitInch;
  if (tiff.descriptionWasRead) tiff.description.clear();
}

void TakeCompression(TiffInstance& tiff, Directory& directory, uint32_t code) {
  // Code 3 has two rows and the search takes the first, SFK_G3; T4Options may later turn that into
  // SFK_G32D. An unknown code leaves the reset's SFK_NONE in SFI_COMPRESSION and, like LZW, marks
  // the page as one whose attributes can be asked for but whose data can't be transferred.
  const auto* row = std::ranges::find(TiffCompressionTable, code, &TiffCompression::code);
  const bool known = row != TiffCompressionTable.end();
  directory.key = known ? row->key : 0;
  if (!known || row->key == SFK_LZW) tiff.page.unsupported = true;
  if (!known) return;
  tiff.codes.Set(SFI_COMPRESSION, row->key);
  tiff.codes.Switch(SFI_OPTIONS, row->option, true);
}

void TakeFillOrder(const TiffInstance& tiff, uint32_t key, uint32_t order) {
  // Other orders are ignored, and so is a key outside the mask, such as the 0 of an unknown
  // compression. Order 2 clears the bit that the compression had set.
  if ((order != kMsbFirst && order != kLsbFirst) || !(key & (SFK_NONE | kCcittKeys))) return;
  const uint32_t option = key == SFK_NONE ? SFO_MSBFIRST : SFO_CCITTMSBFIRST;
  tiff.codes.Switch(SFI_OPTIONS, option, order == kMsbFirst);
}

StorageError TakeSize(const TiffInstance& tiff, StorageCode code, uint32_t value) {
  if (value > kMaxStorageSize) return SFE_NOTSUPPORTED;
  tiff.codes.Set(code, value);
  return SFE_NONE;
}

uint32_t NewSubfileBits(uint32_t subfileType) {
  constexpr std::array<uint32_t, 4> kBits = {0, 0, kReducedImage, kPageOfMany};
  return subfileType < kBits.size() ? kBits[subfileType] : 0;
}

StorageError TakeEntry(TiffInstance& tiff, Directory& directory, const TiffEntry& entry) {
  // The type is used as an index into kTypeSizes later on, so a later type is refused here, even
  // on a tag that is otherwise skipped.
  if (entry.type >= kTypeSizes.size()) return SFE_BADFILE;
  // Tags are expected in ascending order, so the first one past Compression shows that the tag is
  // absent and the data uncompressed. No option has been set by then, so replacing them loses
  // nothing, and TakeFillOrder below finds a key.
  if (entry.tag > kTagCompression && !directory.key) {
    directory.key = SFK_NONE;
    tiff.codes.Set(SFI_OPTIONS, SFO_MSBFIRST);
  }
  const uint32_t value = TiffEntryValue(tiff.file, entry);
  // One or two shorts lie in the entry. Three, as in 8, 8, 8 for RGB, take 6 bytes elsewhere, so
  // that entry falls through to the kept ones.
  if (entry.tag == kTagBitsPerSample && entry.count <= 2) return TakeSize(tiff, SFI_BITS, value);

  switch (entry.tag) {
    case kTagNewSubfileType:
      tiff.newSubfileType = value;
      break;
    case kTagSubfileType:
      tiff.newSubfileType = NewSubfileBits(value);
      break;
    case kTagImageWidth:
      return TakeSize(tiff, SFI_WIDTH, value);
    case kTagImageLength:
      return TakeSize(tiff, SFI_HEIGHT, value);
    case kTagSamplesPerPixel:
      return TakeSize(tiff, SFI_SAMPLES, value);
    case kTagCompression:
      TakeCompression(tiff, directory, value);
      break;
    case kTagPhotometric:
      directory.photometric = value;
      tiff.codes.Switch(SFI_OPTIONS, SFO_BLACKISZERO, value == kBlackIsZero);
      break;
    case kTagThreshholding:
      tiff.codes.Switch(SFI_OPTIONS, SFO_DITHERED, value == kDithered);
      break;
    case kTagFillOrder:
      TakeFillOrder(tiff, *directory.key, value);
      break;
    case kTagRowsPerStrip:
      tiff.codes.Set(SFI_ROWSPERSTRIP, value == UINT16_MAX || value == UINT32_MAX ? 0 : value);
      break;
    case kTagPlanarConfiguration:
      directory.planes = value;
      break;
    case kTagT4Options:
      if (value & kT4TwoDimensional && directory.key == SFK_G3) {
        tiff.codes.Set(SFI_COMPRESSION, SFK_G32D);
      }
      if (value & kT4FillBits) tiff.codes.Switch(SFI_OPTIONS, SFO_T4FILLBITS, true);
      break;
    case kTagResolutionUnit:
      // Clamped rather than cut: 65538 would otherwise turn into 2, the inch.
      tiff.resolutionUnit = static_cast<uint16_t>(std::min<uint32_t>(value, UINT16_MAX));
      break;
    default:
      if (auto* slot = directory.SlotOf(entry.tag)) *slot = entry;
  }
  return SFE_NONE;
}

StorageError ReadBitsPerSample(TiffInstance& tiff, const TiffEntry* entry) {
  if (!entry) return SFE_NONE;
  std::vector<uint32_t> bits;
  // A kept entry has more than two values, so three can be read. The number of samples is known by
  // now, though its tag comes after this one: 5, 6, 5 fails with several samples, while with one
  // sample the first value counts.
  TARNEL_TRY(ReadNumbers(tiff.file, *entry, 3, bits));
  const bool allEqual = bits[0] == bits[1] && bits[1] == bits[2];
  if (!allEqual && tiff.codes.Get(SFI_SAMPLES) > 1) return SFE_BADFORMAT;
  return TakeSize(tiff, SFI_BITS, bits[0]);
}

StorageError ReadColorMap(TiffInstance& tiff, const TiffEntry* entry) {
  if (!entry) return SFE_NONE;
  const size_t colors = entry->count / 3;
  if (colors > imaging::kMaxColors) return SFE_PALETTE;
  std::vector<uint32_t> map;
  TARNEL_TRY(ReadNumbers(tiff.file, *entry, 3 * colors, map));
  const auto level = [&](size_t plane, size_t index) {
    // The map holds the reds, then the greens, then the blues, 16 bits each, of which the high
    // byte is used. With 256 colours the green of colour 5 is number 261.
    return static_cast<uint8_t>(map[plane * colors + index] >> 8);
  };
  tiff.palette = {};
  for (size_t i = 0; i < colors; ++i) tiff.palette[i] = {level(2, i), level(1, i), level(0, i)};
  tiff.paletteCount = static_cast<uint16_t>(colors);
  tiff.paletteFilled = true;
  return SFE_NONE;
}

StorageError ReadStripArray(TiffFile& file, const TiffEntry& entry, StripArray& array) {
  // Alloc comes first because it bounds the count before memory is taken for it: 65536 bytes are
  // 16384 longs or 32768 shorts.
  TARNEL_TRY(array.Alloc(entry.count, kTypeSizes[entry.type]));
  return ReadNumbers(file, entry, entry.count, array.entries);
}

StorageError ReadStrips(TiffInstance& tiff, const TiffEntry* offsets, const TiffEntry* byteCounts) {
  TiffPage& page = tiff.page;
  if (offsets) {
    TARNEL_TRY(ReadStripArray(tiff.file, *offsets, page.offsets));
  } else {
    page.unsupported = true;
    TiffFreeOffsets(page);
  }
  std::vector<uint32_t>& counts = page.byteCounts.entries;
  if (byteCounts) {
    TARNEL_TRY(ReadStripArray(tiff.file, *byteCounts, page.byteCounts));
    if (counts.size() == 1 && counts.front() == 0) counts.front() = kUnknownByteCount;
  } else {
    // There is one count for each offset, so the offsets must be read before. Sized as longs, the
    // counts can exceed the limit where short offsets did not: 20000 strips take 40000 bytes of
    // shorts but 80000 of longs.
    TARNEL_TRY(TiffAllocByteCounts(page, page.Strips(), sizeof(uint32_t)));
    counts.assign(page.Strips(), kUnknownByteCount);
  }
  return SFE_NONE;
}

StorageError ReadDescription(TiffInstance& tiff, const TiffEntry* entry) {
  if (!entry) return SFE_NONE;
  std::string text(std::min<uint64_t>(SizeOf(*entry), kMaxDescription), '\0');
  TARNEL_TRY(TiffReadTagData(tiff.file, *entry, std::as_writable_bytes(std::span(text))));
  tiff.description = text.substr(0, text.find('\0'));
  tiff.descriptionWasRead = true;
  return SFE_NONE;
}

StorageError ReadKeptValues(TiffInstance& tiff, Directory& directory) {
  constexpr std::array<std::pair<TiffTag, StorageCode>, 4> kMeasures = {{
      {kTagXResolution, SFI_XRES},
      {kTagYResolution, SFI_YRES},
      {kTagXPosition, SFI_XPOS},
      {kTagYPosition, SFI_YPOS},
  }};
  TARNEL_TRY(ReadBitsPerSample(tiff, directory.Kept(kTagBitsPerSample)));
  TARNEL_TRY(ReadColorMap(tiff, directory.Kept(kTagColorMap)));
  TARNEL_TRY(
      ReadStrips(tiff, directory.Kept(kTagStripOffsets), directory.Kept(kTagStripByteCounts)));
  for (const auto& [tag, code] : kMeasures) {
    const TiffEntry* entry = directory.Kept(tag);
    if (!entry) continue;
    uint32_t dots = 0;
    // ResolutionUnit has a higher tag than the resolutions, which is why these wait until the
    // directory has been read.
    TARNEL_TRY(TiffReadResolution(tiff.file, *entry, tiff.resolutionUnit, dots));
    tiff.codes.Set(code, dots);
  }
  return ReadDescription(tiff, directory.Kept(kTagImageDescription));
}

StorageError MakeGreyPalette(TiffInstance& tiff, uint32_t photometric) {
  if (photometric == kPaletteColor) return SFE_NONE;
  if (photometric != kWhiteIsZero && photometric != kBlackIsZero) return SFE_PALETTE;
  tiff.palette = imaging::GreyRamp();
  // Index 0 must be white here, so the ramp is turned round. A palette page without a map gets no
  // ramp, and RGB with one sample is refused above.
  if (photometric == kWhiteIsZero) std::ranges::reverse(tiff.palette);
  tiff.paletteFilled = true;
  return SFE_NONE;
}

// A bilevel page may name its two colours in a map, as a palette page: 0 is black if it is darker,
// by the luminance that viewers show.
void TakeBilevelColorMap(const TiffInstance& tiff, Directory& directory) {
  const auto lightness = [](imaging::RgbQuad color) {
    return 299 * color.red + 587 * color.green + 114 * color.blue;
  };
  const bool hasMap = directory.photometric == kPaletteColor && directory.Kept(kTagColorMap);
  if (!hasMap || tiff.paletteCount < 2) return;
  // White then black weighs 255000 against 0, which clears the bit; two equal colours clear it
  // too.
  const bool zeroIsBlack = lightness(tiff.palette[0]) < lightness(tiff.palette[1]);
  tiff.codes.Switch(SFI_OPTIONS, SFO_BLACKISZERO, zeroIsBlack);
}

StorageError TakeFormat(TiffInstance& tiff, Directory& directory) {
  const uint32_t samples = tiff.codes.Get(SFI_SAMPLES);
  const uint32_t bits = tiff.codes.Get(SFI_BITS);
  if (bits != 1) tiff.codes.Switch(SFI_OPTIONS, SFO_BLACKISZERO, false);
  const bool isBilevel = samples == 1 && bits == 1;
  // Goes before paletteCount is set below, since it needs the number of colours in the map.
  if (isBilevel) TakeBilevelColorMap(tiff, directory);

  const bool isIndexed = samples == 1 && (bits == 4 || bits == 8);
  if (!isIndexed && !isBilevel && !(samples == 3 && bits == 8)) {
    return SFE_BADFORMAT;
  }
  if (bits == 4 || (samples > 1 && directory.planes == kSeparatePlanes)) {
    tiff.page.unsupported = true;
  }
  // The depth, not the map, decides the count: 16 or 256, and 0 for pages without a palette.
  tiff.paletteCount = isIndexed ? 1 << bits : 0;
  const auto lineLength =
      static_cast<uint32_t>(TiffLineLength(tiff.codes.Get(SFI_WIDTH), bits, samples));
  TARNEL_TRY(TakeSize(tiff, SFI_BYTESPERLINE, lineLength));
  if (!isIndexed || bits != 8 || directory.Kept(kTagColorMap)) return SFE_NONE;
  return MakeGreyPalette(tiff, directory.photometric);
}

}  // namespace

StorageError TiffReadIfd(TiffInstance& tiff) {
  const uint32_t start = tiff.page.link.directory;
  // The chain ended before the page that was asked for. Leaving here keeps the attributes of the
  // previous page. The link and the byte order come from TiffGoToPage, which must run first.
  if (start == 0) return SFE_FAIL;
  uint16_t entries = 0;
  TARNEL_TRY(BlkReadAt(tiff.file.reader, start, os::WritableBytesOf(entries)));

  ResetAttributes(tiff);
  Directory directory;
  for (size_t index = 0; index < tiff.file.Native(entries); ++index) {
    TiffEntry entry;
    TARNEL_TRY(TiffReadEntry(tiff.file, start + EntryOffset(index), entry));
    TARNEL_TRY(TakeEntry(tiff, directory, entry));
  }
  TARNEL_TRY(ReadKeptValues(tiff, directory));
  return TakeFormat(tiff, directory);
}

}  // namespace tarnel::filters
