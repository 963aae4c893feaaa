// Scales a page image for the screen.
#pragma once

#include <QImage>

namespace tarnel::display {

enum class Sampling {
  kNearest,  // a screen pixel is one image pixel
  kAverage,  // it is the mean of all that it covers, so thin strokes turn grey but stay
};

// The part `area` of what `page` (a Page::image) would be at size `scaled`; only that part is
// worked out, so zooming in costs no memory. `area` lies inside `scaled`. The result is grey
// unless the page is in colour.
QImage ScalePage(const QImage& page, QSize scaled, const QRect& area, Sampling sampling);

}  // namespace tarnel::display
