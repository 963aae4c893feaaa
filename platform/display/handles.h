// The handles of a selected rectangle, and what the mouse takes hold of at a position.
#pragma once

#include <array>
#include <span>

#include <QRect>

#include "platform/display/page_view.h"

namespace tarnel::display {

inline constexpr double kHandleSize = 8;

// A handle is named by the edges that it drags. The corners come first: on a small rectangle
// they win over the sides.
inline constexpr std::array<Qt::Edges, 8> kHandles = {
    Qt::RightEdge | Qt::BottomEdge,
    Qt::LeftEdge | Qt::TopEdge,
    Qt::RightEdge | Qt::TopEdge,
    Qt::LeftEdge | Qt::BottomEdge,
    Qt::RightEdge,
    Qt::BottomEdge,
    Qt::LeftEdge,
    Qt::TopEdge,
};

QRectF HandleBox(const QRectF& frame, Qt::Edges handle);

struct Grip {
  int number = 0;   // of the rectangle; 0 for none
  Qt::Edges edges;  // its handle; none for the rectangle as a whole
};

// A handle of the selected rectangle, else the smallest rectangle at `position`, so that one
// which lies inside another can be reached.
Grip GripAt(QPoint position, const PageView& view, std::span<const QRect> rects, int selected);

Qt::CursorShape CursorFor(const Grip& grip);

}  // namespace tarnel::display
