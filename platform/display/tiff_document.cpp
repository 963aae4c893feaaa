#include "platform/display/tiff_document.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

#include <tiffio.h>

#include "platform/os/path.h"

namespace tarnel::display {
namespace {

constexpr tdir_t kMaxPages = 32767;  // page numbers are stored in 16 bits

// A few bytes of header can claim a page of any size. This is more than a colour scan of an A3
// sheet at 600 dpi needs.
constexpr int64_t kMaxPageBytes = int64_t{512} << 20;

// Beyond this the resolution tags are taken for nonsense.
constexpr double kMaxPixelAspect = 16;

// A page in a fax code is still shown when no more than one row in so many is lost: a noisy line
// spoils single rows, and some scanners end a page a few rows before the length they give for it.
constexpr int kRowsPerLostRow = 25;

}  // namespace

// One libtiff handle, and what libtiff had to say about the file.
class TiffDocument::Reader {
 public:
  explicit Reader(const std::filesystem::path& file) {
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Note, &hadError_);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Note, &hadWarning_);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxPageBytes);
    // "m": a mapped file would count against our memory, and crash us when somebody cuts it short.
    tiff_.reset(TIFFOpenExt(file.c_str(), "rm", options.get()));
  }

  // 0 when the file cannot be used.
  int CountPages() {
    if (!tiff_ || !Size()) return 0;
    hadError_ = false;
    const tdir_t count = TIFFNumberOfDirectories(tiff_.get());
    return hadError_ || count > kMaxPages ? 0 : static_cast<int>(count);
  }

  std::optional<Page> Read(tdir_t index) {
    if (TIFFSetDirectory(tiff_.get(), index) == 0) return std::nullopt;
    const std::optional<QSize> size = Size();
    if (!size) return std::nullopt;

    const QImage::Format format = Format();
    const int64_t bits = QImage::toPixelFormat(format).bitsPerPixel();
    if (bits * size->width() * size->height() / 8 > kMaxPageBytes) return std::nullopt;
    Page page{QImage(*size, format), PixelAspect()};
    if (page.image.isNull()) return std::nullopt;

    hadError_ = hadWarning_ = false;  // What was said of the tags is no flaw of the pixels.
    const bool read =
        format == QImage::Format_RGBX8888 ? ReadColour(page.image) : ReadRows(page.image);
    if (!read) return std::nullopt;
    return page;
  }

 private:
  static int Note(TIFF*, void* flag, const char*, const char*, va_list) {
    *static_cast<bool*>(flag) = true;
    return 1;  // handled: nothing goes to stderr
  }

  template <typename T>
  T Tag(uint32_t tag) const {
    T value{};
    TIFFGetFieldDefaulted(tiff_.get(), tag, &value);
    return value;
  }

  std::optional<QSize> Size() const {
    const auto width = Tag<uint32_t>(TIFFTAG_IMAGEWIDTH);
    const auto height = Tag<uint32_t>(TIFFTAG_IMAGELENGTH);
    if (width == 0 || height == 0 || width > kMaxPageSide || height > kMaxPageSide) {
      return std::nullopt;
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
  }

  // Bilevel and 8-bit grey pages keep their compact form; libtiff turns all others into colour.
  QImage::Format Format() const {
    const auto photometric = Tag<uint16_t>(TIFFTAG_PHOTOMETRIC);
    if ((photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK) &&
        Tag<uint16_t>(TIFFTAG_SAMPLESPERPIXEL) == 1 && TIFFIsTiled(tiff_.get()) == 0) {
      const auto bits = Tag<uint16_t>(TIFFTAG_BITSPERSAMPLE);
      if (bits == 1) return QImage::Format_Mono;
      if (bits == 8) return QImage::Format_Grayscale8;
    }
    return QImage::Format_RGBX8888;
  }

  double PixelAspect() const {
    const double across = Tag<float>(TIFFTAG_XRESOLUTION);
    const double down = Tag<float>(TIFFTAG_YRESOLUTION);
    const bool plausible = across > 0 && down > 0 && across <= down * kMaxPixelAspect &&
                           down <= across * kMaxPixelAspect;
    return plausible ? across / down : 1;
  }

  bool HasCompression(uint16_t code) const { return Tag<uint16_t>(TIFFTAG_COMPRESSION) == code; }

  bool IsFaxCoded() const {
    return HasCompression(COMPRESSION_CCITTFAX3) || HasCompression(COMPRESSION_CCITTFAX4);
  }

  // Since the last call. The fax decoders only warn of a row that does not add up.
  bool DecoderComplained() {
    const bool error = std::exchange(hadError_, false);
    const bool warning = std::exchange(hadWarning_, false);
    return error || (warning && IsFaxCoded());
  }

  bool ReadRows(QImage& image) {
    const bool bilevel = image.format() == QImage::Format_Mono;
    if (bilevel) image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    if (TIFFScanlineSize(tiff_.get()) > image.bytesPerLine()) return false;
    const bool zeroIsWhite = Tag<uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_MINISWHITE;

    int lost = 0;
    bool derailed = false;
    for (int y = 0; y < image.height(); ++y) {
      uchar* const row = image.scanLine(y);
      derailed = derailed || TIFFReadScanline(tiff_.get(), row, static_cast<uint32_t>(y), 0) < 0;
      if (!derailed && !DecoderComplained()) continue;
      if (!IsFaxCoded() || ++lost > image.height() / kRowsPerLostRow) return false;
      std::fill_n(row, image.bytesPerLine(), zeroIsWhite ? 0x00 : 0xFF);
      // G3 finds its way back at the next row; in G4 every later row builds on this one.
      derailed = derailed || HasCompression(COMPRESSION_CCITTFAX4);
    }
    if (zeroIsWhite != bilevel) image.invertPixels();
    return true;
  }

  bool ReadColour(QImage& image) {
    // Asking for the file's own orientation gives the rows as stored, which is what zone
    // coordinates refer to.
    auto* const pixels = reinterpret_cast<uint32_t*>(image.bits());
    if (TIFFReadRGBAImageOriented(tiff_.get(), static_cast<uint32_t>(image.width()),
                                  static_cast<uint32_t>(image.height()), pixels,
                                  Tag<uint16_t>(TIFFTAG_ORIENTATION), /*stop_on_error=*/1) == 0 ||
        DecoderComplained()) {
      return false;
    }
    // The colours come multiplied by their alpha: lay them on white paper.
    for (uint32_t& pixel : std::span(pixels, static_cast<size_t>(image.sizeInBytes()) / 4)) {
      pixel += (255 - TIFFGetA(pixel)) * 0x01010101U;
    }
    return true;
  }

  bool hadError_ = false;
  bool hadWarning_ = false;
  std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff_{nullptr, TIFFClose};
};

std::optional<TiffDocument> TiffDocument::Open(const std::string& path) {
  const std::filesystem::path file = os::NativePath(path);
  std::error_code ignored;
  if (!is_regular_file(file, ignored)) return std::nullopt;  // opening a pipe would block
  auto reader = std::make_unique<Reader>(file);
  const int pageCount = reader->CountPages();
  if (pageCount == 0) return std::nullopt;
  return TiffDocument(std::move(reader), pageCount);
}

TiffDocument::TiffDocument(std::unique_ptr<Reader> reader, int pageCount)
    : reader_(std::move(reader)), pageCount_(pageCount) {}
TiffDocument::TiffDocument(TiffDocument&&) noexcept = default;
TiffDocument& TiffDocument::operator=(TiffDocument&&) noexcept = default;
TiffDocument::~TiffDocument() = default;

std::optional<Page> TiffDocument::ReadPage(int number) {
  if (number < 1 || number > pageCount_) return std::nullopt;
  return reader_->Read(static_cast<tdir_t>(number - 1));
}

}  // namespace tarnel::display
