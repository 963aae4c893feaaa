/*
 * Stores images as the pages of one TIFF file through libtiff. WriteTiff creates the file, opens
 * it in the wanted byte order and passes the images on one by one. For each, AsStored makes the
 * bytes and WritePage sets the tags, writes the rows and closes the directory, which ends the
 * page. The first step that fails ends the work.
 */
#include "platform/display/tiff_writer.h"

#include <algorithm>
#include <memory>

#include <tiffio.h>

#include "platform/os/file.h"
#include "platform/os/path.h"

namespace tarnel::display {
namespace {

// A copy whose rows are the bytes to store.
QImage AsStored(const QImage& page, bool zeroIsWhite) {
  // Colour pages come out as three bytes per pixel, and zeroIsWhite has no bearing on them.
  if (page.depth() != 1 && page.format() != QImage::Format_Grayscale8) {
    return page.convertToFormat(QImage::Format_RGB888);
  }
  // Format_MonoLSB has depth 1 too. Converting it puts the leftmost pixel in the highest bit, the
  // order TIFF expects by default.
  QImage stored = page.depth() == 1 ? page.convertToFormat(QImage::Format_Mono) : page;
  // True when a 0 bit now stands for the lighter colour. For grey it is false, as 0 is black
  // there. If the file wants the other meaning the bits are flipped: with zeroIsWhite, a grey 255
  // is stored as 0.
  const bool isWhite = page.depth() == 1 && qGray(stored.color(0)) > qGray(stored.color(1));
  if (isWhite != zeroIsWhite) stored.invertPixels();
  return stored;
}

bool WritePage(TIFF* tiff, const QImage& page, const TiffFormat& format) {
  QImage stored = AsStored(page, format.zeroIsWhite);
  const int samples = stored.format() == QImage::Format_RGB888 ? 3 : 1;
  const int grey = format.zeroIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
  // TIFFSetField takes a variable argument and cannot convert it, so the value must arrive in the
  // type the tag expects: int for the numbers, double for the resolutions.
  const auto set = [tiff](uint32_t tag, auto value) { return TIFFSetField(tiff, tag, value) != 0; };
  // libtiff needs these tags before the first row. One strip holds the whole page, and the bits
  // per sample are 24 / 3 = 8 for RGB, else 1 or 8.
  bool ok = set(TIFFTAG_IMAGEWIDTH, stored.width()) && set(TIFFTAG_IMAGELENGTH, stored.height()) &&
            set(TIFFTAG_ROWSPERSTRIP, stored.height()) && set(TIFFTAG_SAMPLESPERPIXEL, samples) &&
            set(TIFFTAG_BITSPERSAMPLE, stored.depth() / samples) &&
            set(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            set(TIFFTAG_PHOTOMETRIC, samples == 3 ? PHOTOMETRIC_RGB : grey) &&
            set(TIFFTAG_COMPRESSION, int{format.compression}) &&
            set(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
            set(TIFFTAG_XRESOLUTION, format.dpiAcross) && set(TIFFTAG_YRESOLUTION, format.dpiDown);
  for (int y = 0; ok && y < stored.height(); ++y) {
    ok = TIFFWriteScanline(tiff, stored.scanLine(y), static_cast<uint32_t>(y), 0) > 0;
  }
  return ok && TIFFWriteDirectory(tiff) != 0;
}

}  // namespace

bool WriteTiff(std::string_view path, std::span<const QImage> pages, const TiffFormat& format) {
  // A file that platform/os makes takes the rights of its folder; libtiff only empties it.
  os::File made;
  // Opening keeps a file that is there already. It is closed again before libtiff opens it by its
  // path.
  if (made.Open(path, os::Access::kWrite, os::Share::kDenyNone, os::Disposition::kOpenOrCreate) !=
          os::Error::kNone ||
      made.Close() != os::Error::kNone) {
    return false;
  }
  // In the mode, b asks for big-endian and l for little-endian. The unique_ptr does not call
  // TIFFClose when the open fails.
  const std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(
      TIFFOpen(os::NativePath(path).c_str(), format.bigEndian ? "wb" : "wl"), TIFFClose);
  return tiff && std::ranges::all_of(pages, [&](const QImage& page) {
           return WritePage(tiff.get(), page, format);
         });
}

}  // namespace tarnel::display
