// What the mouse does on a page, from the press of a button to its release.
#pragma once

#include <memory>
#include <optional>

#include <QRect>

#include "platform/display/handles.h"
#include "platform/display/page_view.h"

namespace tarnel::display {

// Hears how a gesture ended. Rectangles are in image pixels and lie inside the page.
class GestureTarget {
 public:
  virtual const PageView& View() const = 0;
  virtual void RectDrawn(const QRect& rect) = 0;
  virtual void RectEdited(int number, const QRect& rect) = 0;  // unchanged after a bare click
  virtual void BlankClicked() = 0;
  virtual void PointPicked(QPoint pixel) = 0;
  virtual void ZoomClicked(QPoint position, bool in) = 0;
  virtual void ZoomBoxDrawn(const QRect& box) = 0;

 protected:
  ~GestureTarget() = default;
};

// A gesture changes nothing before it finishes, so dropping it cancels it.
class Gesture {
 public:
  Gesture(GestureTarget& target, QPoint press);
  virtual ~Gesture() = default;

  void MoveTo(QPoint position);

  // Makes one call to the target.
  virtual void Finish() = 0;

  // The pixels to outline while the gesture lasts.
  virtual std::optional<QRect> Outline() const { return std::nullopt; }

 protected:
  GestureTarget& Target() const { return target_; }
  QPoint Position() const { return position_; }
  // How far the pointer has come, in image pixels.
  QPoint Travel() const;
  // The pixels between the press and the pointer; nothing until the pointer is dragged.
  std::optional<QRect> DraggedBox() const;
  // False while the pointer has only trembled.
  bool Dragged() const { return dragged_; }

 private:
  GestureTarget& target_;
  QPoint press_;
  QPoint position_;
  // Of the press. Kept in image terms, since the page may scroll during a drag.
  QPointF pressPoint_;
  QPoint pressPixel_;
  bool dragged_ = false;
};

std::unique_ptr<Gesture> DrawGesture(GestureTarget& target, QPoint press);
// Moves or resizes `rect`, as `grip` says.
std::unique_ptr<Gesture> EditGesture(GestureTarget& target, QPoint press, const Grip& grip,
                                     const QRect& rect);
std::unique_ptr<Gesture> PointGesture(GestureTarget& target, QPoint press);
std::unique_ptr<Gesture> ZoomGesture(GestureTarget& target, QPoint press, bool in);

}  // namespace tarnel::display
