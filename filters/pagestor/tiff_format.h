// The records and numbers of a TIFF file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "platform/imaging/storage_message.h"

namespace tarnel::filters {

inline constexpr uint16_t kLittleEndian = 0x4949;  // "II"
inline constexpr uint16_t kBigEndian = 0x4D4D;     // "MM"
inline constexpr uint16_t kTiffVersion = 42;

struct [[gnu::packed]] TiffHeader {
  uint16_t byteOrder = kLittleEndian;
  uint16_t version = kTiffVersion;
  uint32_t firstDirectory = 0;
};
static_assert(sizeof(TiffHeader) == 8 && offsetof(TiffHeader, firstDirectory) == 4);

// A directory is a 16-bit count, that many entries, and the 32-bit offset of the next directory.
struct [[gnu::packed]] TiffEntry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t value = 0;  // The values themselves if they fit, else their offset.
};
static_assert(sizeof(TiffEntry) == 12 && offsetof(TiffEntry, value) == 8);

// Where entry `index` lies in a directory; for the count of entries, where the next offset does.
constexpr uint64_t EntryOffset(size_t index) {
  return sizeof(uint16_t) + index * sizeof(TiffEntry);
}

enum TiffType : uint16_t {
  kTypeByte = 1,
  kTypeAscii = 2,
  kTypeShort = 3,
  kTypeLong = 4,
  kTypeRational = 5,
};

// By type. The filter reads no page that uses a later type.
inline constexpr std::array<uint8_t, 6> kTypeSizes = {0, 1, 1, 2, 4, 8};

enum TiffTag : uint16_t {
  kTagNewSubfileType = 254,
  kTagSubfileType = 255,
  kTagImageWidth = 256,
  kTagImageLength = 257,
  kTagBitsPerSample = 258,
  kTagCompression = 259,
  kTagPhotometric = 262,
  kTagThreshholding = 263,
  kTagFillOrder = 266,
  kTagImageDescription = 270,
  kTagStripOffsets = 273,
  kTagSamplesPerPixel = 277,
  kTagRowsPerStrip = 278,
  kTagStripByteCounts = 279,
  kTagXResolution = 282,
  kTagYResolution = 283,
  kTagPlanarConfiguration = 284,
  kTagXPosition = 286,
  kTagYPosition = 287,
  kTagT4Options = 292,
  kTagResolutionUnit = 296,
  kTagSoftware = 305,
  kTagDateTime = 306,
  kTagColorMap = 320,
};

// The values of those tags.
enum TiffSubfileBit : uint32_t { kReducedImage = 0x1, kPageOfMany = 0x2, kAllSubfileBits = 0x7 };
enum TiffPhotometric : uint16_t { kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2, kPaletteColor = 3 };
enum TiffThreshholding : uint16_t { kNotDithered = 1, kDithered = 2 };
enum TiffFillOrder : uint16_t { kMsbFirst = 1, kLsbFirst = 2 };
enum TiffPlanes : uint16_t { kOnePlane = 1, kSeparatePlanes = 2 };
enum TiffT4Option : uint32_t { kT4TwoDimensional = 0x1, kT4FillBits = 0x4 };
enum TiffUnit : uint16_t { kUnitInch = 2, kUnitCentimetre = 3 };

struct TiffCompression {
  uint32_t key;
  uint16_t code;
  uint32_t option;  // What a page with this compression sets when it is read.
};

// Of the two keys of Group 3 the first is the one for a page without T4Options.
inline constexpr std::array<TiffCompression, 8> TiffCompressionTable = {{
    {SFK_NONE, 1, SFO_MSBFIRST},
    {SFK_PACKBITS, 32773, SFO_MSBFIRST},
    {SFK_CCITTRLE, 2, SFO_CCITTMSBFIRST},
    {SFK_G3, 3, SFO_CCITTMSBFIRST},
    {SFK_G32D, 3, SFO_CCITTMSBFIRST},
    {SFK_G4, 4, SFO_CCITTMSBFIRST},
    {SFK_LZW, 5, 0},
    {SFK_JPEG, 6, 0},
}};

// Zero for a key that the table lacks.
constexpr uint16_t TiffCompressionCode(intptr_t key) {
  const auto* row = std::ranges::find(TiffCompressionTable, key, &TiffCompression::key);
  return row == TiffCompressionTable.end() ? 0 : row->code;
}

// These two reverse the bytes of each number, in place.
inline void SwapWords(std::span<uint16_t> numbers) {
  for (uint16_t& number : numbers) number = __builtin_bswap16(number);
}
inline void SwapDWords(std::span<uint32_t> numbers) {
  for (uint32_t& number : numbers) number = __builtin_bswap32(number);
}

}  // namespace tarnel::filters
