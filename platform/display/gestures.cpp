/*
 * Turns a press, the moves after it and the release into one call on the target. The factories at
 * the end hand out the gestures. Their base class fixes the press in image terms when it is
 * constructed, and MoveTo updates the pointer and decides whether this is a drag. Where a gesture
 * has an outline, Finish starts from the same calculation, so what is reported follows from what
 * was shown.
 */
#include "platform/display/gestures.h"

#include <algorithm>

#include <QApplication>

namespace tarnel::display {
namespace {

// Neither drawing nor resizing gives a rectangle whose edges meet.
bool HasArea(const QRect& rect) { return rect.left() < rect.right() && rect.top() < rect.bottom(); }

class Draw : public Gesture {
 public:
  using Gesture::Gesture;

  std::optional<QRect> Outline() const override { return DraggedBox(); }

  void Finish() override {
    const std::optional<QRect> box = DraggedBox();
    // A drag along a single row or column counts as a blank click: from pixel (5, 5) to (5, 40)
    // the left and right edges are both 5.
    if (box && HasArea(*box)) {
      Target().RectDrawn(*box);
    } else {
      Target().BlankClicked();
    }
  }
};

class Edit : public Gesture {
 public:
  Edit(GestureTarget& target, QPoint press, const Grip& grip, const QRect& rect)
      : Gesture(target, press), grip_(grip), rect_(rect) {}

  std::optional<QRect> Outline() const override {
    if (!Dragged()) return std::nullopt;
    const QRect page = Target().View().Pixels();
    // A rectangle made on a larger page may reach beyond this one.
    const QRect edited = (grip_.edges ? Resized() : Moved(page)) & page;
    return HasArea(edited) ? std::optional(edited) : std::nullopt;
  }

  // Without a drag, or when the edit leaves no area on the page, the old rectangle is reported, so
  // the target still gets its one call.
  void Finish() override { Target().RectEdited(grip_.number, Outline().value_or(rect_)); }

 private:
  QRect Moved(const QRect& page) const {
    const QPoint wanted = rect_.topLeft() + Travel();
    // The room left for the top left corner: on a page 100 wide, a rectangle 30 wide may start at
    // 0 to 70. It is kept from going negative because std::clamp needs its upper bound at or above
    // the lower one. A rectangle larger than the page thus starts at 0, and Outline cuts off the
    // rest.
    const QSize room = (page.size() - rect_.size()).expandedTo({0, 0});
    return {
        QPoint(std::clamp(wanted.x(), 0, room.width()), std::clamp(wanted.y(), 0, room.height())),
        rect_.size()};
  }

  // An edge dragged past the opposite one turns the rectangle over.
  QRect Resized() const {
    const QPoint travel = Travel();
    const auto shift = [&](Qt::Edge edge, int by) { return grip_.edges.testFlag(edge) ? by : 0; };
    const QRect edges =
        rect_.adjusted(shift(Qt::LeftEdge, travel.x()), shift(Qt::TopEdge, travel.y()),
                       shift(Qt::RightEdge, travel.x()), shift(Qt::BottomEdge, travel.y()));
    // The span takes the corners in either order and includes both. With edges at 10 and 20,
    // dragging the left one by 15 puts it at 25, and the result runs from 20 to 25.
    return QRect::span(edges.topLeft(), edges.bottomRight());
  }

  Grip grip_;
  QRect rect_;
};

class PickPoint : public Gesture {
 public:
  using Gesture::Gesture;

  void Finish() override { Target().PointPicked(Target().View().PixelAt(Position())); }
};

class Zoom : public Gesture {
 public:
  Zoom(GestureTarget& target, QPoint press, bool in) : Gesture(target, press), in_(in) {}

  // Zooming out has no box, so even a long drag ends as a click at the place of release.
  std::optional<QRect> Outline() const override { return in_ ? DraggedBox() : std::nullopt; }

  void Finish() override {
    if (const std::optional<QRect> box = Outline()) {
      Target().ZoomBoxDrawn(*box);
    } else {
      Target().ZoomClicked(Position(), in_);
    }
  }

 private:
  bool in_;
};

}  // namespace

Gesture::Gesture(GestureTarget& target, QPoint press)
    : target_(target),
      press_(press),
      position_(press),
      pressPoint_(target.View().ToImage(press)),
      pressPixel_(target.View().PixelAt(press)) {}

void Gesture::MoveTo(QPoint position) {
  // Once set, dragged_ stays set: bringing the pointer back to the press does not turn the drag
  // into a click again.
  position_ = position;
  // Less than the desktop's own distance is a click made with an unsteady hand.
  if ((position - press_).manhattanLength() >= QApplication::startDragDistance()) dragged_ = true;
}

// Maps the pointer through the view as it is now, so scrolling under a still pointer counts as
// travel too. The result is rounded: at a scale of 4, moving 3 screen pixels gives 0.75, hence 1
// image pixel.
QPoint Gesture::Travel() const {
  return (target_.View().ToImage(position_) - pressPoint_).toPoint();
}

std::optional<QRect> Gesture::DraggedBox() const {
  if (!dragged_) return std::nullopt;
  return QRect::span(pressPixel_, target_.View().PixelAt(position_));
}

std::unique_ptr<Gesture> DrawGesture(GestureTarget& target, QPoint press) {
  return std::make_unique<Draw>(target, press);
}

std::unique_ptr<Gesture> EditGesture(GestureTarget& target, QPoint press, const Grip& grip,
                                     const QRect& rect) {
  return std::make_unique<Edit>(target, press, grip, rect);
}

std::unique_ptr<Gesture> PointGesture(GestureTarget& target, QPoint press) {
  return std::make_unique<PickPoint>(target, press);
}

std::unique_ptr<Gesture> ZoomGesture(GestureTarget& target, QPoint press, bool in) {
  return std::make_unique<Zoom>(target, press, in);
}

}  // namespace tarnel::display
