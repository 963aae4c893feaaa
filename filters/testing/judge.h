// Sample pages, and libtiff as the independent writer and reader of the files that hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <tiffio.h>

namespace tarnel::test {

using Bytes = std::vector<uint8_t>;

struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bits = 1;
  uint16_t samples = 1;
  Bytes pixels;  // Lines from the top, each filled up to a byte with 0 bits.

  size_t LineLength() const { return (size_t{width} * bits * samples + 7) / 8; }
  bool operator==(const Picture&) const = default;
};

void PrintTo(const Picture& picture, std::ostream* out);

// Runs of differing lengths, some repeated from the line above: no two seeds give the same.
Picture SamplePicture(uint32_t width, uint32_t height, uint16_t bits = 1, uint16_t samples = 1,
                      uint32_t seed = 1);

struct Coding {
  uint16_t compression = COMPRESSION_NONE;
  uint32_t rowsPerStrip = UINT32_MAX;
  uint32_t group3Options = 0;
  uint16_t fillOrder = FILLORDER_MSB2LSB;
};

using Tiff = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

// Null on failure.
Tiff OpenTiff(const std::string& nativePath, const char* mode);

// Sets the tags of the page that is being written.
void DescribePage(TIFF* tiff, const Picture& picture, const Coding& coding);

// Adds a page; tags of the caller's own are set before.
bool WritePage(TIFF* tiff, const Picture& picture, const Coding& coding = {});

// The pages up to the first that cannot be read.
std::vector<Picture> ReadPages(const std::string& nativePath);

// The strips of the current page as they are stored.
std::vector<Bytes> RawStrips(TIFF* tiff);

// The strips that libtiff makes of the picture. Needs a TempRoot.
std::vector<Bytes> Encode(const Picture& picture, const Coding& coding);

}  // namespace tarnel::test
