/*
 * Works out where the handles of a frame sit, what a mouse position takes hold of, and which
 * cursor tells the user so. Hit testing and the painting of a selection both use HandleBox, so a
 * handle is caught where it is drawn.
 */
#include "platform/display/handles.h"

#include <limits>

namespace tarnel::display {
namespace {

// A border is drawn astride its edge, and all of it takes a click.
constexpr QMarginsF kBorderReach(2, 2, 2, 2);

}  // namespace

QRectF HandleBox(const QRectF& frame, Qt::Edges handle) {
  // A side handle names one edge only and so stays centred along the other axis.
  QPointF centre = frame.center();
  if (handle.testFlag(Qt::LeftEdge)) centre.setX(frame.left());
  if (handle.testFlag(Qt::RightEdge)) centre.setX(frame.right());
  if (handle.testFlag(Qt::TopEdge)) centre.setY(frame.top());
  if (handle.testFlag(Qt::BottomEdge)) centre.setY(frame.bottom());
  QRectF box(0, 0, kHandleSize, kHandleSize);
  box.moveCenter(centre);
  return box;
}

Grip GripAt(QPoint position, const PageView& view, std::span<const QRect> rects, int selected) {
  Grip smallest;
  double smallestArea = std::numeric_limits<double>::infinity();
  int number = 0;
  for (const QRect& rect : rects) {
    const QRectF frame = view.ToViewport(rect);
    // Numbers count from 1, so a selection of 0 matches no rectangle and offers no handles.
    if (++number == selected) {
      for (const Qt::Edges handle : kHandles) {
        if (HandleBox(frame, handle).contains(position)) return {number, handle};
      }
    }
    const double area = frame.width() * frame.height();
    // Of two rectangles with equal areas the later one wins.
    if ((frame + kBorderReach).contains(position) && area <= smallestArea) {
      smallest.number = number;
      smallestArea = area;
    }
  }
  return smallest;
}

Qt::CursorShape CursorFor(const Grip& grip) {
  if (grip.number == 0) return Qt::ArrowCursor;
  const bool across = grip.edges.testAnyFlags(Qt::LeftEdge | Qt::RightEdge);
  const bool down = grip.edges.testAnyFlags(Qt::TopEdge | Qt::BottomEdge);
  if (across && down) {
    // Left with top, or right with bottom, gives equal flags and the falling diagonal; left with
    // bottom differs and gives the rising one.
    const bool falling = grip.edges.testFlag(Qt::LeftEdge) == grip.edges.testFlag(Qt::TopEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (across) return Qt::SizeHorCursor;
  return down ? Qt::SizeVerCursor : Qt::SizeAllCursor;
}

}  // namespace tarnel::display
