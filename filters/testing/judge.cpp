#include "filters/testing/judge.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "platform/os/path.h"

namespace tarnel::test {

void PrintTo(const Picture& picture, std::ostream* out) {
  const auto mix = [](uint32_t sum, uint8_t byte) { return sum * 31 + byte; };
  *out << picture.width << 'x' << picture.height << ", " << picture.samples << 'x' << picture.bits
       << " bits, " << picture.pixels.size() << " bytes with the checksum "
       << std::accumulate(picture.pixels.begin(), picture.pixels.end(), 0U, mix);
}

Picture SamplePicture(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples,
                      uint32_t seed) {
  Picture picture{width, height, bits, samples};
  const size_t length = picture.LineLength();
  const size_t spareBits = length * 8 - size_t{width} * bits * samples;
  std::mt19937 random(seed);
  Bytes line(length);
  for (uint32_t y = 0; y < height; ++y) {
    for (size_t at = 0; at < length;) {
      const size_t run = std::min<size_t>(1 + random() % 6, length - at);
      const auto choice = static_cast<uint8_t>(random());
      if (y == 0 || choice % 4 == 0) std::fill_n(&line[at], run, static_cast<uint8_t>(random()));
      at += run;
    }
    line.back() &= 0xFF << spareBits;
    picture.pixels.insert(picture.pixels.end(), line.begin(), line.end());
  }
  return picture;
}

Tiff OpenTiff(const std::string& nativePath, const char* mode) {
  return {TIFFOpen(nativePath.c_str(), mode), TIFFClose};
}

void DescribePage(TIFF* tiff, const Picture& picture, const Coding& coding) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, picture.samples);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, coding.compression);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, coding.rowsPerStrip);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, coding.fillOrder);
  if (coding.group3Options) TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, coding.group3Options);
  if (uint16_t given = 0; !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &given)) {
    const int grey = picture.bits == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, picture.samples == 3 ? PHOTOMETRIC_RGB : grey);
  }
}

bool WritePage(TIFF* tiff, const Picture& picture, const Coding& coding) {
  DescribePage(tiff, picture, coding);
  Bytes pixels = picture.pixels;
  for (uint32_t y = 0; y < picture.height; ++y) {
    if (TIFFWriteScanline(tiff, &pixels[y * picture.LineLength()], y, 0) < 0) return false;
  }
  return TIFFWriteDirectory(tiff);
}

std::vector<Picture> ReadPages(const std::string& nativePath) {
  std::vector<Picture> pages;
  const Tiff tiff = OpenTiff(nativePath, "r");
  for (bool more = tiff != nullptr; more; more = TIFFReadDirectory(tiff.get())) {
    Picture page;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &page.width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &page.height);
    TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &page.bits);
    TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &page.samples);
    page.pixels.resize(page.LineLength() * page.height);
    for (uint32_t y = 0; y < page.height; ++y) {
      if (TIFFReadScanline(tiff.get(), &page.pixels[y * page.LineLength()], y, 0) < 0) return pages;
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<Bytes> RawStrips(TIFF* tiff) {
  std::vector<Bytes> strips;
  for (uint32_t index = 0; index < TIFFNumberOfStrips(tiff); ++index) {
    Bytes& strip = strips.emplace_back(TIFFGetStrileByteCount(tiff, index));
    TIFFReadRawStrip(tiff, index, strip.data(), std::ssize(strip));
  }
  return strips;
}

std::vector<Bytes> Encode(const Picture& picture, const Coding& coding) {
  const std::string path = os::RootDirectory() + "/encoded.tif";
  WritePage(OpenTiff(path, "w").get(), picture, coding);
  return RawStrips(OpenTiff(path, "rc").get());
}

}  // namespace tarnel::test
