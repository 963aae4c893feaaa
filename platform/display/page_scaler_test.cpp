/*
 * Checks ScalePage against exact grey values for a single line, then checks on random pixels that
 * page format and choice of area make no difference to the result.
 */
#include "platform/display/page_scaler.h"

#include <random>

#include <gtest/gtest.h>

namespace tarnel::display {
namespace {

QImage BlankBilevel(QSize size) {
  QImage page(size, QImage::Format_Mono);
  // Must agree with ScalePage, which takes set bits for ink without consulting the table;
  // convertToFormat does consult it.
  page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  page.fill(0);
  return page;
}

QImage ScaleWhole(const QImage& page, QSize size, Sampling sampling = Sampling::kAverage) {
  return ScalePage(page, size, {QPoint(), size}, sampling);
}

TEST(PageScalerTest, AHairlineTurnsGreyWhereThinningOutLosesIt) {
  QImage page = BlankBilevel({16, 8});
  for (int y = 0; y < page.height(); ++y) page.setPixel(4, y, 1);

  const QImage averaged = ScaleWhole(page, {4, 2});
  EXPECT_EQ(qGray(averaged.pixel(0, 0)), 255);
  // Screen pixel 1 covers columns 4 to 7, and 255 * 3 / 4 is 191.25. Nearest sampling takes column
  // 6 alone, which is white.
  EXPECT_EQ(qGray(averaged.pixel(1, 0)), 191);  // one pixel in four is black
  EXPECT_EQ(qGray(ScaleWhole(page, {4, 2}, Sampling::kNearest).pixel(1, 0)), 255);
}

TEST(PageScalerTest, EveryFormatAndEveryPartOfThePageScalesAlike) {
  QImage bilevel = BlankBilevel({203, 97});
  // The fixed seed gives the same page on each run.
  std::mt19937 random(1);
  for (int y = 0; y < bilevel.height(); ++y) {
    for (int x = 0; x < bilevel.width(); ++x) bilevel.setPixel(x, y, random() % 2);
  }
  for (const QSize size : {QSize(1, 1), QSize(61, 58), QSize(203, 97), QSize(750, 300)}) {
    const QImage whole = ScaleWhole(bilevel, size).convertToFormat(QImage::Format_RGB32);
    // Starts away from the corner where the size allows. At width 203 that is column 67, in the
    // middle of a byte, so the bilevel path has to round down to a byte boundary and skip the
    // extra pixels.
    const QRect part(QPoint(size.width() / 3, size.height() / 2), whole.rect().bottomRight());
    for (const auto format :
         {QImage::Format_Mono, QImage::Format_Grayscale8, QImage::Format_RGBX8888}) {
      const QImage scaled =
          ScalePage(bilevel.convertToFormat(format), size, part, Sampling::kAverage);
      EXPECT_TRUE(scaled.convertToFormat(QImage::Format_RGB32) == whole.copy(part))
          << "width " << size.width() << ", format " << format;
    }
  }
}

}  // namespace
}  // namespace tarnel::display
