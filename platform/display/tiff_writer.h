// Makes the scans that the sample installation, the tests and the benchmarks show.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <QImage>

namespace tarnel::display {

struct TiffFormat {
  // The values of the file's compression tag.
  enum Compression : uint16_t { kNone = 1, kGroup3 = 3, kGroup4 = 4, kLzw = 5, kPackBits = 32773 };

  Compression compression = kGroup4;
  bool bigEndian = false;
  bool zeroIsWhite = true;  // for bilevel and grey pages
  double dpiAcross = 300;
  double dpiDown = 300;
};

// Writes one file of all pages: bilevel for an image of depth 1, grey for Format_Grayscale8, else
// RGB. After a failure the file is incomplete.
[[nodiscard]] bool WriteTiff(std::string_view path, std::span<const QImage> pages,
                             const TiffFormat& format = {});

}  // namespace tarnel::display
