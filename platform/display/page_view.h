// Where a page lies in the viewport, and how large.
#pragma once

#include <QRect>
#include <QSize>

namespace tarnel::display {

// Maps between image pixels and viewport positions. A page smaller than the viewport is centred;
// a larger one is scrolled.
class PageView {
 public:
  void SetPage(QSize pixels, double pixelAspect);
  void SetViewport(QSize size) { viewport_ = size; }
  void SetScroll(QPoint offset) { scroll_ = offset; }

  // The scale is the width of an image pixel on the screen. It follows the viewport while the
  // whole page is shown.
  void ShowWholePage() { scale_ = 0; }
  void HoldScale() { scale_ = Scale(); }
  // No further in than to pixels that can be counted, no further out than to the whole page.
  void ZoomTo(double scale);
  bool ShowsWholePage() const { return scale_ == 0; }
  double Scale() const { return ShowsWholePage() ? WholePageScale() : scale_; }
  double ScaleToFit(QSize pixels) const;

  // All pixels of the image; empty when there is no page.
  QRect Pixels() const { return {QPoint(), pixels_}; }
  // The whole page in viewport coordinates.
  QRect Bounds() const;
  QSize ScrollRange() const;

  QPointF ToViewport(QPointF imagePoint) const;
  QRectF ToViewport(const QRect& pixels) const;
  QPointF ToImage(QPointF position) const;
  // The pixel under a position, or the nearest one when that lies beside the page.
  QPoint PixelAt(QPoint position) const;

 private:
  double WholePageScale() const { return ScaleToFit(pixels_); }
  QSize ScaledSize() const;

  QSize pixels_{0, 0};
  double pixelAspect_ = 1;
  QSize viewport_{0, 0};
  QPoint scroll_;
  double scale_ = 0;
};

}  // namespace tarnel::display
