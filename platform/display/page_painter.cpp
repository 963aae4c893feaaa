/*
 * Draws the page and, in separate functions, what lies on top of it, and makes the magnifier
 * cursor. Only PagePainter keeps state: Paint compares the geometry it needs with that of the last
 * scaling and calls ScalePage only when they differ. The other functions draw afresh from their
 * arguments.
 */
#include "platform/display/page_painter.h"

#include <QPainter>

#include "platform/display/handles.h"

namespace tarnel::display {
namespace {

constexpr int kSelectionTint = 32;  // of 255
constexpr int kLabelPadding = 3;

}  // namespace

void PagePainter::SetPage(QImage page) {
  page_ = std::move(page);
  // The request does not tell which page it was made from, so a new page of the same size would
  // match it and show the old picture. The default one has an invalid size, which no real request
  // equals.
  request_ = {};
  visible_ = {};
}

void PagePainter::Paint(QPainter& painter, const QRect& bounds, const QRect& viewport,
                        Sampling sampling) {
  const QRect shown = bounds & viewport;
  if (page_.isNull() || shown.isEmpty()) return;

  // Scaled to the device's own pixels, which are finer on a high-resolution screen.
  const qreal ratio = painter.device()->devicePixelRatio();
  const QSize scaled = bounds.size() * ratio;
  const QRect area((shown.topLeft() - bounds.topLeft()) * ratio, shown.size() * ratio);
  // Offset and size are rounded separately and can end past the scaled page, while ScalePage needs
  // an area inside it. At a ratio of 1.25 a page 4 wide scales to 5, but its half from 2 on gets
  // offset 3 and width 3, ending at 6.
  const Request request{scaled, area & QRect(QPoint(), scaled), sampling};
  if (request != request_) {
    request_ = request;
    visible_ = ScalePage(page_, request.scaled, request.area, sampling);
    // Without this, a ratio of 2 would draw the picture at twice its size.
    visible_.setDevicePixelRatio(ratio);
  }
  painter.drawImage(shown.topLeft(), visible_);
}

void PaintZone(QPainter& painter, const QRectF& frame, int number, const ZoneStyle& style) {
  painter.setPen(QPen(style.color, style.borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  if (!style.numbers) return;

  // On a tab at the right end of the top edge, where it hides the least: a form's own labels and
  // entries start at the left.
  const QString text = QString::number(number);
  QRectF label(0, 0, painter.fontMetrics().horizontalAdvance(text) + 2 * kLabelPadding,
               painter.fontMetrics().height());
  // The handle centred on the corner reaches half its size, 4 pixels, into the top edge; the tab
  // starts beyond it.
  label.moveTopRight(frame.topRight() - QPointF(kHandleSize / 2, 0));
  painter.fillRect(label, style.color);
  // Keeps the number legible: pure blue has a grey value of 39 and gets white, pure yellow has 215
  // and gets black.
  painter.setPen(qGray(style.color.rgb()) < 128 ? Qt::white : Qt::black);
  painter.drawText(label, Qt::AlignCenter, text);
}

void PaintSelection(QPainter& painter, const QRectF& frame, const ZoneStyle& style) {
  QColor tint = style.color;
  tint.setAlpha(kSelectionTint);
  painter.fillRect(frame, tint);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  for (const Qt::Edges handle : kHandles) painter.drawRect(HandleBox(frame, handle));
}

void PaintRubberBand(QPainter& painter, const QRectF& frame) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Qt::white);  // shows between the dashes, for dark pages
  painter.drawRect(frame);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.drawRect(frame);
}

QCursor MagnifierCursor() {
  constexpr QPoint kLens(10, 10);
  constexpr int kRadius = 7;
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The wider white stroke comes first and leaves a rim of 1 on both sides of the black one, so
  // the cursor shows on dark pages too.
  for (const QPen& pen : {QPen(Qt::white, 4), QPen(Qt::black, 2)}) {
    painter.setPen(pen);
    painter.drawEllipse(kLens, kRadius, kRadius);
    painter.drawLine(kLens + QPoint(6, 6), kLens + QPoint(13, 13));
  }
  painter.end();
  return QCursor(picture, kLens.x(), kLens.y());
}

}  // namespace tarnel::display
