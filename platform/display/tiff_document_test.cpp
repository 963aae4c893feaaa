/*
 * Writes small TIFF files into the sandbox, opens them with TiffDocument and compares the pages
 * with the pictures they were made from. The helpers of the fixture and nearly all tests share one
 * path, kFile, so each Write replaces the file before it. Damage is done afterwards, either
 * through libtiff, which keeps the file well formed but makes a tag untrue, or by patching bytes
 * at known places.
 */
#include "platform/display/tiff_document.h"

#include <sys/stat.h>

#include <cstring>

#include <QImageReader>
#include <tiffio.h>

#include "platform/display/tiff_writer.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "tests/support/sandbox.h"

namespace tarnel::display {
namespace {

constexpr const char* kFile = "C:\\TARNEL\\SCAN.TIF";

// Unlike its mirror images and its negative, and no whole number of bytes wide.
QImage Picture(QImage::Format format, QSize size = {45, 30}) {
  // Drawn in 32 bits first, because setPixel on an indexed image would take a table index and not
  // a colour. qRgb keeps the low 8 bits of each part, so x * y wraps where it passes 255.
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x * 5, y * 8, x * y));
  }
  return picture.convertToFormat(format);
}

// Compares colours, not bytes: two bilevel images with opposite bits and opposite colour tables
// count as equal.
bool LookAlike(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

class TiffDocumentTest : public test::SandboxTest {
 protected:
  // A failed ASSERT leaves only this function; the test that called it runs on.
  static void Write(const std::vector<QImage>& pages, const TiffFormat& format = {}) {
    ASSERT_TRUE(WriteTiff(kFile, pages, format));
  }

  // Opens the file afresh for each page, so no reader state carries over. An empty result means
  // that either the file or the page was refused.
  static std::optional<Page> Read(int page) {
    std::optional<TiffDocument> document = TiffDocument::Open(kFile);
    return document ? document->ReadPage(page) : std::nullopt;
  }

  // Rewrites a tag of the first page.
  static void SetTag(uint32_t tag, uint32_t value) {
    // Mode r+ starts at the first directory and keeps the image data. TIFFRewriteDirectory puts
    // the changed directory at the end of the file and points the header to it.
    TIFF* tiff = TIFFOpen(os::NativePath(kFile).c_str(), "r+");
    TIFFSetField(tiff, tag, value);
    TIFFRewriteDirectory(tiff);
    TIFFClose(tiff);
  }
};

TEST_F(TiffDocumentTest, ReadsEveryCompressionDepthAndByteOrder) {
  using enum TiffFormat::Compression;
  // The fax codings take bilevel pages only, so they are listed apart. With three depths in three
  // compressions each, that makes 2 + 9 = 11 kinds.
  std::vector<std::pair<QImage::Format, TiffFormat::Compression>> kinds = {
      {QImage::Format_Mono, kGroup3}, {QImage::Format_Mono, kGroup4}};
  for (const auto depth : {QImage::Format_Mono, QImage::Format_Grayscale8, QImage::Format_RGB32}) {
    for (const auto compression : {kNone, kLzw, kPackBits}) kinds.emplace_back(depth, compression);
  }
  for (const auto& [depth, compression] : kinds) {
    // Odd variants are big-endian, and 0 and 1 store white as zero, so the four numbers cover each
    // pairing once.
    for (const int variant : {0, 1, 2, 3}) {
      SCOPED_TRACE(
          os::Format("format %d, compression %d, variant %d", depth, compression, variant));
      const std::vector<QImage> pages = {Picture(depth), Picture(depth, {17, 40})};
      Write(
          pages,
          {.compression = compression, .bigEndian = variant % 2 == 1, .zeroIsWhite = variant < 2});
      // Qt's reader judges the file first, so a mistake that the writer and TiffDocument have in
      // common does not pass unseen.
      ASSERT_TRUE(LookAlike(QImageReader(os::NativePath(kFile).c_str()).read(), pages[0]));

      // Another spelling of kFile, with slashes and small letters, has to reach the same file.
      std::optional<TiffDocument> document = TiffDocument::Open("c:/tarnel/scan.tif");
      ASSERT_TRUE(document);
      EXPECT_EQ(document->PageCount(), 2);
      // The second page is read before the first to show that the reader can go back. The pages
      // differ in size, so a mix-up would show.
      EXPECT_TRUE(LookAlike(document->ReadPage(2).value().image, pages[1]));
      EXPECT_TRUE(LookAlike(document->ReadPage(1).value().image, pages[0]));
      EXPECT_FALSE(document->ReadPage(0) || document->ReadPage(3));
    }
  }
}

TEST_F(TiffDocumentTest, ReadsPalettesAndLaysTransparencyOnWhite) {
  // WriteTiff would turn an indexed image into RGB, so Qt saves the files of this test.
  const QImage indexed = Picture(QImage::Format_Indexed8);
  ASSERT_TRUE(indexed.save(os::NativePath(kFile).c_str(), "TIFF"));
  EXPECT_TRUE(LookAlike(Read(1).value().image, indexed));

  QImage clear(2, 2, QImage::Format_ARGB32);
  // Qt::transparent is black with an alpha of zero; a reader that dropped the alpha would show
  // black.
  clear.fill(Qt::transparent);
  ASSERT_TRUE(clear.save(os::NativePath(kFile).c_str(), "TIFF"));
  EXPECT_EQ(Read(1).value().image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(TiffDocumentTest, TakesThePixelShapeFromPlausibleResolutions) {
  // 200 dpi across over 100 down gives 2, and over 400 gives 0.5. Zero cannot be divided by, and 1
  // dpi would make pixels 200 times as high as wide, so both fall back to square pixels.
  for (const auto& [down, aspect] : {std::pair{100.0, 2.0}, {400.0, 0.5}, {0.0, 1.0}, {1.0, 1.0}}) {
    Write({Picture(QImage::Format_Mono)}, {.dpiAcross = 200, .dpiDown = down});
    EXPECT_EQ(Read(1).value().pixelAspect, aspect) << down;
  }
}

TEST_F(TiffDocumentTest, RefusesWhatIsNoWholeTiffFile) {
  EXPECT_FALSE(TiffDocument::Open(kFile));
  EXPECT_FALSE(TiffDocument::Open("C:\\TARNEL"));
  // A plain open for reading waits until a pipe has a writer. There is none here, so Open has to
  // refuse the pipe without waiting.
  ASSERT_EQ(mkfifo(os::NativePath("C:\\PIPE").c_str(), 0600), 0);
  EXPECT_FALSE(TiffDocument::Open("C:\\PIPE"));

  Write({Picture(QImage::Format_Mono), Picture(QImage::Format_Mono)});
  const std::string whole = test::GetFile(kFile);
  // The two pages are alike, so two thirds of the file hold the whole first page but only part of
  // the second. Open refuses the file even so.
  for (const std::string& content : {std::string(), std::string("Dear Sir,\r\n"),
                                     whole.substr(0, 40), whole.substr(0, whole.size() * 2 / 3)}) {
    test::PutFile(kFile, content);
    EXPECT_FALSE(TiffDocument::Open(kFile)) << content.size() << " bytes";
  }
}

TEST_F(TiffDocumentTest, ADamagedPageFailsAlone) {
  for (const auto compression : {TiffFormat::kGroup4, TiffFormat::kLzw}) {
    Write({Picture(QImage::Format_Mono), Picture(QImage::Format_Mono)},
          {.compression = compression});
    // The header takes 8 bytes and the compressed rows follow it, ahead of the directory. Bytes 20
    // to 35 therefore spoil pixels only, and Open still finds both pages.
    test::PutFile(kFile, test::GetFile(kFile).replace(20, 16, 16, '\1'));  // the first page's data
    std::optional<TiffDocument> document = TiffDocument::Open(kFile);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->ReadPage(1)) << compression;
    EXPECT_TRUE(document->ReadPage(2)) << compression;
  }
}

TEST_F(TiffDocumentTest, BearsAFaxCodedPageThatEndsAFewRowsEarly) {
  const QImage picture = Picture(QImage::Format_Mono, {45, 100});
  QImage paper(45, 3, QImage::Format_RGB32);
  paper.fill(Qt::white);
  for (const auto compression : {TiffFormat::kGroup3, TiffFormat::kGroup4}) {
    // The missing rows have to come out white under either meaning of zero, so filling them with
    // one fixed byte value would fail one of the two rounds.
    for (const bool zeroIsWhite : {true, false}) {
      SCOPED_TRACE(os::Format("compression %d, zero is white %d", compression, zeroIsWhite));
      Write({picture}, {.compression = compression, .zeroIsWhite = zeroIsWhite});
      // Keeps the page in one strip while its height grows. With 100 rows to a strip, 103 rows
      // would call for a second strip that the file lacks.
      SetTag(TIFFTAG_ROWSPERSTRIP, 200);
      SetTag(TIFFTAG_IMAGELENGTH, 103);
      const QImage shown = Read(1).value().image;
      EXPECT_TRUE(LookAlike(shown.copy(picture.rect()), picture));
      EXPECT_TRUE(LookAlike(shown.copy(0, 100, 45, 3), paper));

      // Now 10 of 110 rows are missing, no longer just a few, and the page counts as damaged.
      SetTag(TIFFTAG_IMAGELENGTH, 110);
      EXPECT_FALSE(Read(1));
    }
  }
}

TEST_F(TiffDocumentTest, NoiseOnTheLineSpoilsOnlyItsRowsOfAG3Page) {
  const QImage picture = Picture(QImage::Format_Mono, {45, 100});
  // G3 codes each row by itself here, so a decoder can pick up again after a bad one. In G4 a row
  // builds on the row above, and an error would spread downwards.
  Write({picture}, {.compression = TiffFormat::kGroup3});
  // Eight zeros and a one are no code word.
  test::PutFile(kFile, test::GetFile(kFile).replace(100, 3, "\xFF\x00\xFF", 3));
  // Only rows 50 to 99 are compared, which come after the noise.
  const QRect lowerHalf(0, 50, 45, 50);
  EXPECT_TRUE(LookAlike(Read(1).value().image.copy(lowerHalf), picture.copy(lowerHalf)));
}

TEST_F(TiffDocumentTest, AChainOfPagesThatLoopsEnds) {
  Write({Picture(QImage::Format_Mono)});
  std::string file = test::GetFile(kFile);
  uint32_t directory = 0;
  // The file is little-endian by default, and bytes 4 to 7 of its header hold the offset of the
  // first directory.
  std::memcpy(&directory, &file[4], sizeof directory);
  // A directory is a 2-byte count, 12 bytes for each entry and then the offset of the next
  // directory. With 13 entries the link would lie 2 + 156 = 158 bytes in. The low byte of the
  // count is enough for so few entries.
  const size_t link = directory + 2 + 12 * static_cast<size_t>(file[directory]);
  std::memcpy(&file[link], &directory, sizeof directory);
  test::PutFile(kFile, file);
  EXPECT_EQ(TiffDocument::Open(kFile).value().PageCount(), 1);
}

TEST_F(TiffDocumentTest, RefusesPagesTooLargeForZoneCoordinatesOrForMemory) {
  const QImage widest = Picture(QImage::Format_Mono, {kMaxPageSide, 2});
  const QImage tooHigh = Picture(QImage::Format_Mono, {2, kMaxPageSide + 1});
  // The page that just fits comes first, so Open succeeds and page 2 is refused alone. Put first,
  // the same high page makes Open itself fail.
  Write({widest, tooHigh});
  EXPECT_TRUE(Read(1));
  EXPECT_FALSE(Read(2));
  Write({tooHigh});
  EXPECT_FALSE(TiffDocument::Open(kFile));

  Write({Picture(QImage::Format_RGB32)}, {.compression = TiffFormat::kLzw});
  // Each side is within the limit, so Open succeeds, but 32767 by 32767 pixels of 4 bytes would
  // take about 4.3 GB. The rows per strip go first: SetTag opens the file anew each time, and the
  // strip count has to stay at one when the height grows.
  for (const uint32_t tag : {TIFFTAG_ROWSPERSTRIP, TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH}) {
    SetTag(tag, kMaxPageSide);
  }
  EXPECT_FALSE(TiffDocument::Open(kFile).value().ReadPage(1));
}

}  // namespace
}  // namespace tarnel::display
