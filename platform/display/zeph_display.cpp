/*
 * Shows a page of a TIFF document and lets the user draw, edit and pick on it. Properties pass a
 * range check in Set and are carried out by Store, which hands actions to Perform. Mouse events
 * feed one Gesture at a time, and its result comes back through methods such as RectDrawn or
 * ZoomClicked, which change the state and raise signals. Painting and hit tests share view_, which
 * LayOutPage and the scroll bars keep current. Signal handlers may call back into the control, so
 * the state is put in order before a signal goes out.
 */
#include "platform/display/zeph_display.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

namespace tarnel::display {
namespace {

constexpr int kScrollStep = 24;  // screen pixels

// Both ends are included; an end that is not given sets no limit.
struct Range {
  int32_t least = std::numeric_limits<int32_t>::min();
  int32_t most = std::numeric_limits<int32_t>::max();
};

// The default lets every value through: positions have no limit, while Store itself judges modes
// and actions and refuses the read-only properties.
Range RangeOf(ZEPHDisplay::Property property, int rectCount) {
  using enum ZEPHDisplay::Property;
  switch (property) {
    case kWidth:
    case kHeight:
    case kPageNo:
      return {.least = 0};
    case kScrollbars:
    case kScaleToGrey:
    case kNumbers:
    case kScaleMode:
      return {0, 1};
    case kBorderWidth:
      return {1, 16};
    case kBorderColor:
      return {0, 0xFFFFFF};
    case kScaleFactor:
      return {1, 100};
    // Has no lower end, since Store takes a negative number for no selection.
    case kSelectedZone:
      return {.most = rectCount};
    case kCurrentRect:
      // One past the last number is allowed, for a rectangle to be added: with three on the page,
      // 1 to 4.
      return {1, rectCount + 1};
    case kZLeft:
    case kZTop:
    case kZRight:
    case kZBottom:  // 16 bits, read as signed or unsigned
      // Covers -32768 to 65535, so 40000 and -25536, the same 16 bits, are both taken. The value
      // is kept as given and not folded into one form.
      return {std::numeric_limits<int16_t>::min(), std::numeric_limits<uint16_t>::max()};
    default:
      return {};
  }
}

// Between 0xBBGGRR and Qt's 0xRRGGBB, either way.
QRgb SwapRedAndBlue(QRgb color) { return qRgba(qBlue(color), qGreen(color), qRed(color), 0); }

}  // namespace

ZEPHDisplay::ZEPHDisplay(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  // Without tracking, moves would arrive only while a button is down, and the cursor could not
  // follow the handles.
  viewport()->setMouseTracking(true);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  verticalScrollBar()->setSingleStep(kScrollStep);
}

bool ZEPHDisplay::Set(Property property, int32_t value) {
  const Range range = RangeOf(property, RectCount());
  if (value < range.least || value > range.most) return false;
  // Only schedules a repaint, which comes after Store has made its change.
  viewport()->update();
  return Store(property, value);
}

// Relies on Set for the range: Rect below would index outside rects_ for a wrong number.
bool ZEPHDisplay::Store(Property property, int32_t value) {
  switch (property) {
    case kWidth:
      resize(value, height());
      break;
    case kHeight:
      resize(width(), value);
      break;
    case kTop:
      move(x(), value);
      break;
    case kLeft:
      move(value, y());
      break;
    case kScrollbars:
      setHorizontalScrollBarPolicy(value != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      // Both bars share one policy, which is why Get needs to look at only one of them.
      setVerticalScrollBarPolicy(horizontalScrollBarPolicy());
      break;
    case kScaleToGrey:
      scaleToGrey_ = value != 0;
      break;
    case kNumbers:
      style_.numbers = value != 0;
      break;
    case kBorderWidth:
      style_.borderWidth = value;
      break;
    case kBorderColor:
      // Red arrives as 0x0000FF and becomes Qt's 0xFF0000.
      style_.color = SwapRedAndBlue(static_cast<QRgb>(value));
      break;
    case kPageNo:
      wantedPage_ = value;
      break;
    case kScaleMode:
      value == kScaleWholePage ? view_.ShowWholePage() : view_.HoldScale();
      // Either choice can alter the scale or the room to scroll, so the bars are set anew.
      LayOutPage();
      break;
    case kScaleFactor:
      scaleFactor_ = value;
      break;
    case kMode:
      return SetMode(value);
    case kSelectedZone:
      // Naming the zone that is selected already does not scroll. A negative value is stored as 0,
      // and ScrollToSelection returns at once for that.
      if (std::exchange(selected_, std::max(value, 0)) != value) ScrollToSelection();
      break;
    case kCurrentRect:
      currentRect_ = value;
      // For the number after the last there is nothing to load, and the edges set before stay.
      if (value <= RectCount()) edges_ = Rect(value);
      break;
    case kZLeft:
      // Moves this edge alone. The right one stays, so the edges can be set in any order, even if
      // they cross for a while.
      edges_.setLeft(value);
      break;
    case kZTop:
      edges_.setTop(value);
      break;
    case kZRight:
      edges_.setRight(value);
      break;
    case kZBottom:
      edges_.setBottom(value);
      break;
    case kAction:
      return Perform(value);
    case kPageCount:
    case kNumRects:
      return false;
  }
  return true;
}

int32_t ZEPHDisplay::Get(Property property) const {
  switch (property) {
    case kWidth:
      return width();
    case kHeight:
      return height();
    case kTop:
      return y();
    case kLeft:
      return x();
    case kScrollbars:
      return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : 1;
    case kScaleToGrey:
      return scaleToGrey_ ? 1 : 0;
    case kNumbers:
      return style_.numbers ? 1 : 0;
    case kBorderWidth:
      return style_.borderWidth;
    case kBorderColor:
      // rgb() carries 0xFF in the top byte, which would make the number negative. The swap clears
      // it, so the owner reads back what it set.
      return static_cast<int32_t>(SwapRedAndBlue(style_.color.rgb()));
    case kPageNo:
      // The page on view, not wantedPage_: after setting 5 this still gives the old page until
      // kActionShowPage succeeds.
      return shownPage_;
    case kPageCount:
      return document_ ? document_->PageCount() : 0;
    case kNumRects:
      return RectCount();
    case kScaleMode:
      return view_.ShowsWholePage() ? kScaleWholePage : kScaleZoom;
    case kScaleFactor:
      return scaleFactor_;
    case kMode:
      return mode_;
    case kSelectedZone:
      return selected_;
    case kCurrentRect:
      return currentRect_;
    case kZLeft:
      return edges_.left();
    case kZTop:
      return edges_.top();
    case kZRight:
      return edges_.right();
    case kZBottom:
      return edges_.bottom();
    case kAction:
      break;
  }
  return 0;
}

bool ZEPHDisplay::Set(TextProperty property, std::string text) {
  if (text.find('\0') != std::string::npos) return false;  // would name another file
  (property == kDocName ? docName_ : errLogPath_) = std::move(text);
  return true;
}

const std::string& ZEPHDisplay::Get(TextProperty property) const {
  return property == kDocName ? docName_ : errLogPath_;
}

QPoint ZEPHDisplay::ToViewport(QPoint pixel) const {
  if (shownPage_ == 0) return {};
  const QPointF middle = view_.ToViewport(QRect(pixel, pixel)).center();
  return {qFloor(middle.x()), qFloor(middle.y())};
}

bool ZEPHDisplay::SetMode(int32_t mode) {
  if (mode != kModeZoom && mode != kModeDefine && mode != kModePoint) return false;
  // Setting point mode twice must not make it its own successor. From define to point to point,
  // the control still goes back to define.
  if (mode_ != kModePoint) modeAfterPoint_ = mode_;
  mode_ = static_cast<Mode>(mode);
  // A gesture begun in the old mode is dropped without Finish, so it changes nothing.
  gesture_.reset();
  // The pointer may be at rest, and no move event would then update the cursor.
  UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()));
  return true;
}

// ---- Actions

bool ZEPHDisplay::Perform(int32_t action) {
  // A gesture may refer to a page or a rectangle number that the action is about to remove. It is
  // dropped even if the action then fails.
  gesture_.reset();
  switch (action) {
    case kActionShowPage:
      return ShowPage();
    case kActionAddRect:
      return AddRect();
    case kActionDeleteRect:
      return DeleteSelected();
    case kActionOpen:
      ClearPage();
      document_ = TiffDocument::Open(docName_);
      return document_.has_value();
    case kActionInitialise:
    case kActionClose:
      ClearPage();
      document_.reset();
      return true;
    default:
      return false;
  }
}

bool ZEPHDisplay::ShowPage() {
  ClearPage();  // first, so that two pages are never held at once
  std::optional<Page> page = document_ ? document_->ReadPage(wantedPage_) : std::nullopt;
  if (!page) return false;
  // Set only once the page has been read, so a value other than 0 means that there is an image to
  // map, paint and draw on.
  shownPage_ = wantedPage_;
  // Takes the size before the next line moves the image away.
  view_.SetPage(page->image.size(), page->pixelAspect);
  pagePainter_.SetPage(std::move(page->image));
  LayOutPage();
  return true;
}

// Resets the page, its rectangles and the numbers that refer to them together, and raises no
// signal. edges_ keeps its values, but with currentRect_ at 0 AddRect refuses until the owner
// names a rectangle.
void ZEPHDisplay::ClearPage() {
  shownPage_ = selected_ = currentRect_ = 0;
  rects_.clear();
  view_.SetPage({0, 0}, 1);
  pagePainter_.SetPage({});
  LayOutPage();
}

bool ZEPHDisplay::AddRect() {
  // currentRect_ was in range when it was set, but deletions may have left it behind: with 4 named
  // and only one rectangle remaining, adding would leave a gap.
  if (shownPage_ == 0 || currentRect_ == 0 || currentRect_ > RectCount() + 1) return false;
  // Makes room first, so that the next line can store new and existing rectangles alike.
  // currentRect_ stays, so a second call replaces the same one.
  if (currentRect_ > RectCount()) rects_.emplace_back();
  Rect(currentRect_) = edges_;
  return true;
}

bool ZEPHDisplay::DeleteSelected() {
  if (selected_ == 0) return false;
  // The decrement gives both the index and the new selection. With 3 of 5 selected, index 2 is
  // erased, the old 4 and 5 become 3 and 4, and 2 is selected. Removing the first leaves 0, none.
  rects_.erase(rects_.begin() + --selected_);
  viewport()->update();
  Q_EMIT ZoneDelete();
  return true;
}

// ---- Mouse and keyboard

std::unique_ptr<Gesture> ZEPHDisplay::BeginGesture(Qt::MouseButton button, QPoint position) {
  if (shownPage_ == 0) return nullptr;
  if (mode_ == kModeZoom && button == Qt::RightButton) return ZoomGesture(*this, position, false);
  if (button != Qt::LeftButton) return nullptr;
  if (mode_ == kModeZoom) return ZoomGesture(*this, position, true);
  if (mode_ == kModePoint) return PointGesture(*this, position);
  // Only define mode is left here. A grip numbered 0 means that the press hit no rectangle and
  // starts a new one.
  const Grip grip = GripAt(position, view_, rects_, selected_);
  if (grip.number == 0) return DrawGesture(*this, position);
  return EditGesture(*this, position, grip, Rect(grip.number));
}

// A second button pressed during a drag replaces the gesture, or just ends it where that button
// has no use, and the release that counts is then its own.
void ZEPHDisplay::mousePressEvent(QMouseEvent* event) {
  gesture_ = BeginGesture(event->button(), event->pos());
  gestureButton_ = event->button();
  viewport()->update();
}

void ZEPHDisplay::mouseMoveEvent(QMouseEvent* event) {
  if (gesture_) {
    gesture_->MoveTo(event->pos());
    viewport()->update();
  } else {
    UpdateCursor(event->pos());
  }
}

void ZEPHDisplay::mouseReleaseEvent(QMouseEvent* event) {
  if (!gesture_ || event->button() != gestureButton_) return;
  // Ours alone from here on: the owner's handlers may run an event loop or change the page.
  const std::unique_ptr<Gesture> gesture = std::move(gesture_);
  // The button may come up at a place that no move event reported.
  gesture->MoveTo(event->pos());
  viewport()->update();
  gesture->Finish();
  // Finish may have changed the page, the scale or the rectangles since the last request.
  viewport()->update();
  UpdateCursor(event->pos());
}

// Qt sends this in place of the second press. Unless it hits a rectangle in define mode it counts
// as a press, so that two quick clicks zoom twice.
void ZEPHDisplay::mouseDoubleClickEvent(QMouseEvent* event) {
  const bool editing = mode_ == kModeDefine && event->button() == Qt::LeftButton;
  const int number = editing ? GripAt(event->pos(), view_, rects_, selected_).number : 0;
  if (number == 0) {
    mousePressEvent(event);
    return;
  }
  gesture_.reset();
  // A copy, because the ZoneClick raised by RectEdited may lead the owner to change or clear
  // rects_ before the values are sent.
  const QRect rect = Rect(number);
  // Usually the first click has selected the zone and raised ZoneClick already. If not, that is
  // made up for here.
  if (number != selected_) RectEdited(number, rect);
  Q_EMIT ZoneDoubleClick(rect.left(), rect.top(), rect.right(), rect.bottom());
}

void ZEPHDisplay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && gesture_) {
    gesture_.reset();
    viewport()->update();
  } else if (event->key() == Qt::Key_Delete && mode_ == kModeDefine && shownPage_ != 0) {
    // A key held down must not remove one rectangle after another, nor may one vanish in the
    // middle of a drag.
    if (gesture_ || event->isAutoRepeat()) return;
    const int zone = selected_;
    bool confirm = false;
    Q_EMIT ZonePreDelete(zone, confirm);
    // The handler may have run a dialog and changed the selection meanwhile. Only the zone it was
    // asked about is removed, and DeleteSelected does nothing for 0.
    if (confirm && selected_ == zone) DeleteSelected();
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

void ZEPHDisplay::UpdateCursor(QPoint position) {
  switch (mode_) {
    case kModeZoom:
      // Spares making the magnifier again for each mouse move.
      if (viewport()->cursor().shape() != Qt::BitmapCursor)
        viewport()->setCursor(MagnifierCursor());
      break;
    case kModeDefine:
      viewport()->setCursor(CursorFor(GripAt(position, view_, rects_, selected_)));
      break;
    case kModePoint:
      viewport()->setCursor(Qt::CrossCursor);
      break;
  }
}

// ---- What the gestures come to

void ZEPHDisplay::RectDrawn(const QRect& rect) {
  // The rectangle is stored and selected before the signal, so that the handler can read it
  // through Get or change it.
  rects_.push_back(rect);
  const int number = selected_ = RectCount();
  bool keep = false;
  Q_EMIT ZoneCreate(number, rect.left(), rect.top(), rect.right(), rect.bottom(), keep);
  if (keep) return;
  // The handler may have removed it already, or shown another page.
  if (RectCount() == number && rects_.back() == rect) rects_.pop_back();
  BlankClicked();
}

// The number has to name an existing rectangle. A mere click comes here too, with its edges
// unchanged.
void ZEPHDisplay::RectEdited(int number, const QRect& rect) {
  Rect(number) = rect;
  selected_ = number;
  viewport()->update();
  Q_EMIT ZoneClick();
}

void ZEPHDisplay::BlankClicked() {
  selected_ = 0;
  Q_EMIT Click();
}

void ZEPHDisplay::PointPicked(QPoint pixel) {
  // Comes before the signal, so that a handler can set point mode again for a further point
  // without having it undone.
  SetMode(modeAfterPoint_);
  Q_EMIT MouseUp(pixel.x(), pixel.y());
}

void ZEPHDisplay::ZoomClicked(QPoint position, bool in) {
  // A factor of 10 doubles the scale, 1 makes it 1.1 times as large and 100 eleven times. Zooming
  // out divides by the same step, so it undoes a zoom in.
  const double step = 1 + scaleFactor_ / 10.0;
  ZoomTo(in ? view_.Scale() * step : view_.Scale() / step, view_.ToImage(position), position);
}

void ZEPHDisplay::ZoomBoxDrawn(const QRect& box) {
  // The scroll bars that are about to appear take some room.
  constexpr double kFill = 0.95;
  // The box is in image pixels. Its middle is brought to the middle of the viewport.
  ZoomTo(view_.ScaleToFit(box.size()) * kFill, QRectF(box).center(), viewport()->rect().center());
}

// ---- Scale, scrolling and painting

// Brings `imagePoint` to `position`, as far as the page's edges allow.
void ZEPHDisplay::ZoomTo(double scale, QPointF imagePoint, QPoint position) {
  // The order matters: the new scale sets the scroll range, and only then can the bars go far
  // enough. If the point now appears at 300 and belongs at 100, the page scrolls on by 200.
  view_.ZoomTo(scale);
  LayOutPage();
  ScrollBy(view_.ToViewport(imagePoint).toPoint() - position);
}

void ZEPHDisplay::ScrollToSelection() {
  if (selected_ == 0) return;
  const QRect frame = view_.ToViewport(Rect(selected_)).toRect();
  // A zone that is wholly in sight stays where it is; otherwise its middle goes to the middle of
  // the viewport.
  if (!viewport()->rect().contains(frame)) ScrollBy(frame.center() - viewport()->rect().center());
}

void ZEPHDisplay::ScrollBy(QPoint distance) {
  // The bar keeps the value within its range. A change arrives in scrollContentsBy, which passes
  // it on to view_.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + distance.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + distance.y());
}

void ZEPHDisplay::LayOutPage() {
  // The view has to know the viewport's size before it is asked for the scroll range. A bar that
  // appears or vanishes resizes the viewport, and resizeEvent then comes back here.
  view_.SetViewport(viewport()->size());
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setMaximum(view_.ScrollRange().width());
  verticalScrollBar()->setMaximum(view_.ScrollRange().height());
  viewport()->update();
}

void ZEPHDisplay::resizeEvent(QResizeEvent* /*event*/) { LayOutPage(); }

void ZEPHDisplay::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // Takes the absolute values of the bars, not the distances, so that rounding or a missed step
  // cannot add up.
  view_.SetScroll({horizontalScrollBar()->value(), verticalScrollBar()->value()});
  viewport()->update();
}

void ZEPHDisplay::paintEvent(QPaintEvent* /*event*/) {
  if (shownPage_ == 0) return;
  QPainter painter(viewport());
  pagePainter_.Paint(painter, view_.Bounds(), viewport()->rect(),
                     scaleToGrey_ ? Sampling::kAverage : Sampling::kNearest);
  // Later layers cover earlier ones: the page, the rectangles by number, the marks of the
  // selection and last the outline of a gesture.
  for (int number = 1; number <= RectCount(); ++number) {
    PaintZone(painter, view_.ToViewport(Rect(number)), number, style_);
  }
  // In zoom mode the selection is kept but not marked, as the mouse cannot edit there.
  if (selected_ != 0 && mode_ != kModeZoom) {
    PaintSelection(painter, view_.ToViewport(Rect(selected_)), style_);
  }
  if (const std::optional<QRect> outline = gesture_ ? gesture_->Outline() : std::nullopt) {
    PaintRubberBand(painter, view_.ToViewport(*outline));
  }
}

}  // namespace tarnel::display
