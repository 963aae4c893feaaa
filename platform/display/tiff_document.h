// Reads the pages of a TIFF file, one at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QImage>

namespace tarnel::display {

// Zone coordinates are stored in 16 bits.
inline constexpr int kMaxPageSide = 32767;

struct Page {
  // The raster as it is stored, in one of three formats: Format_Mono with 1 for black,
  // Format_Grayscale8, or Format_RGBX8888.
  QImage image;
  // Height of a pixel over its width: 2 for a page scanned at 200 by 100 dpi.
  double pixelAspect = 1;
};

// Holds the file open, and no page in memory.
class TiffDocument {
 public:
  // Nothing for a file that is missing or no TIFF file, whose chain of pages is broken, or whose
  // first page is too large. A chain that loops ends where it would repeat.
  static std::optional<TiffDocument> Open(const std::string& path);

  TiffDocument(TiffDocument&&) noexcept;
  TiffDocument& operator=(TiffDocument&&) noexcept;
  ~TiffDocument();

  int PageCount() const { return pageCount_; }

  // Pages count from 1. Nothing for a page that is missing, damaged or too large. A few rows of a
  // G3 or G4 page that cannot be decoded are no damage; they come out white.
  std::optional<Page> ReadPage(int number);

 private:
  class Reader;

  TiffDocument(std::unique_ptr<Reader> reader, int pageCount);

  std::unique_ptr<Reader> reader_;
  int pageCount_;
};

}  // namespace tarnel::display
