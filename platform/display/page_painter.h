// Draws a page and the rectangles on it.
#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>

#include "platform/display/page_scaler.h"

class QPainter;

namespace tarnel::display {

// Holds the page image, and the visible part of it as last scaled: dragging a rectangle repaints
// often and must not scale again.
class PagePainter {
 public:
  void SetPage(QImage page);

  // Draws the page into `bounds`, as far as that lies in `viewport`.
  void Paint(QPainter& painter, const QRect& bounds, const QRect& viewport, Sampling sampling);

 private:
  struct Request {
    QSize scaled;
    QRect area;
    Sampling sampling = Sampling::kNearest;

    bool operator==(const Request&) const = default;
  };

  QImage page_;
  Request request_;
  QImage visible_;
};

struct ZoneStyle {
  QColor color = Qt::black;
  int borderWidth = 1;
  bool numbers = false;
};

// These take viewport coordinates.
void PaintZone(QPainter& painter, const QRectF& frame, int number, const ZoneStyle& style);
void PaintSelection(QPainter& painter, const QRectF& frame, const ZoneStyle& style);
void PaintRubberBand(QPainter& painter, const QRectF& frame);

QCursor MagnifierCursor();

}  // namespace tarnel::display
