/*
 * Derives the page's place step by step: the scale gives the scaled size, which with viewport and
 * scroll offset gives the bounds. Both directions of mapping use these whole-pixel bounds, so they
 * agree with each other. ToViewport and PixelAt need a page to be set first.
 */
#include "platform/display/page_view.h"

#include <algorithm>

#include <QtMath>

namespace tarnel::display {
namespace {

constexpr double kMaxScale = 8;
// Of the whole-page scale. Less would only add scroll bars.
constexpr double kLeastZoom = 1.1;

}  // namespace

void PageView::SetPage(QSize pixels, double pixelAspect) {
  pixels_ = pixels;
  pixelAspect_ = pixelAspect;
}

void PageView::ZoomTo(double scale) {
  scale_ = std::min(scale, kMaxScale);
  // With a whole-page scale of 0.5, requests below 0.55 show the whole page, and the scale then
  // follows the viewport again.
  if (scale_ < WholePageScale() * kLeastZoom) ShowWholePage();
}

double PageView::ScaleToFit(QSize pixels) const {
  // At least 1 each way, which avoids dividing by zero for an empty page and keeps an empty
  // viewport from giving 0, the mark for showing the whole page.
  const QSizeF room = viewport_.expandedTo({1, 1});
  const QSizeF needed = pixels.expandedTo({1, 1});
  return std::min(room.width() / needed.width(), room.height() / (needed.height() * pixelAspect_));
}

QSize PageView::ScaledSize() const {
  const QSizeF exact = QSizeF(pixels_.width(), pixels_.height() * pixelAspect_) * Scale();
  return exact.toSize().expandedTo({1, 1});
}

QRect PageView::Bounds() const {
  const QSize size = ScaledSize();
  const QSize margins = (viewport_ - size).expandedTo({0, 0});
  // A page 100 wide in a viewport of 300 starts at 100; one 500 wide, scrolled by 40, starts at
  // -40.
  return {QPoint(margins.width() / 2, margins.height() / 2) - scroll_, size};
}

QSize PageView::ScrollRange() const { return (ScaledSize() - viewport_).expandedTo({0, 0}); }

QPointF PageView::ToViewport(QPointF imagePoint) const {
  const QRect page = Bounds();
  return {page.x() + imagePoint.x() * page.width() / pixels_.width(),
          page.y() + imagePoint.y() * page.height() / pixels_.height()};
}

QRectF PageView::ToViewport(const QRect& pixels) const {
  // As a QRectF the right and bottom edges lie past the last pixel, so the frame encloses whole
  // pixels.
  const QRectF area = pixels;
  return QRectF(ToViewport(area.topLeft()), ToViewport(area.bottomRight())).normalized();
}

QPointF PageView::ToImage(QPointF position) const {
  const QRect page = Bounds();
  return {(position.x() - page.x()) * pixels_.width() / page.width(),
          (position.y() - page.y()) * pixels_.height() / page.height()};
}

QPoint PageView::PixelAt(QPoint position) const {
  // Asks for the middle of the screen pixel, as nearest sampling does: with 16 pixels shown on 4,
  // position 0 gives pixel 2.
  const QPointF point = ToImage(QPointF(position) + QPointF(0.5, 0.5));
  return {std::clamp(qFloor(point.x()), 0, pixels_.width() - 1),
          std::clamp(qFloor(point.y()), 0, pixels_.height() - 1)};
}

}  // namespace tarnel::display
