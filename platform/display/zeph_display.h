// The image display control: one page of a TIFF document with numbered rectangles on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractScrollArea>

#include "platform/display/gestures.h"
#include "platform/display/page_painter.h"
#include "platform/display/page_view.h"
#include "platform/display/tiff_document.h"

namespace tarnel::display {

// Its owner drives the control through named properties and hears of the user through signals.
// Coordinates are pixels of the image, whatever the scale. The rectangles of a page are numbered
// from 1 without gaps.
//
// The mouse, by mode:
//   define  dragging on the page draws a rectangle; a click selects one, dragging moves it, its
//           handles resize it, a double click asks to edit it, the Delete key to remove it
//   zoom    a click zooms in, a right click out, dragging a box zooms to the box
//   point   the next click picks a point, and the control goes back to the mode it was in
class ZEPHDisplay : public QAbstractScrollArea, private GestureTarget {
  Q_OBJECT

 public:
  // The number properties. `Set` refuses a value outside the range named here.
  enum Property {
    kWidth,         // geometry in the parent's client area; sizes are not negative
    kHeight,        //
    kTop,           //
    kLeft,          //
    kScrollbars,    // 0 or 1: scroll bars appear when the page does not fit
    kScaleToGrey,   // 0 or 1: a reduced page is averaged, not thinned out
    kNumbers,       // 0 or 1: rectangles show their numbers
    kBorderWidth,   // of the rectangles, 1 to 16 screen pixels
    kBorderColor,   // of the rectangles, 0xBBGGRR
    kPageNo,        // set: the page for kActionShowPage, not negative; get: the page shown, or 0
    kPageCount,     // read only: pages of the open document
    kNumRects,      // read only: rectangles on the page
    kScaleMode,     // a ScaleMode
    kScaleFactor,   // what one zoom click adds to the scale, 1 to 100 tenths: 10 doubles it
    kMode,          // a Mode
    kSelectedZone,  // up to kNumRects, 0 or less for none; a new one is scrolled into view
    kCurrentRect,   // 1 to kNumRects + 1; naming an existing rectangle loads the next four from it
    kZLeft,         // the edges for kActionAddRect, within 16 bits; setting them moves nothing
    kZTop,          //
    kZRight,        //
    kZBottom,       //
    kAction,        // write only: carries out an Action
  };

  enum TextProperty {
    kErrLogPath,  // the product directory; only kept, since the owner logs what fails
    kDocName,     // the file for kActionOpen, in drive form or native
  };

  enum Mode { kModeZoom = 0, kModeDefine = 2, kModePoint = 3 };

  enum ScaleMode {
    kScaleZoom = 0,       // the scale stays as it is until the user zooms
    kScaleWholePage = 1,  // the page fits the control, also when that is resized
  };

  enum Action {
    // Shows page kPageNo, without rectangles. Fails, showing nothing, for a page that is missing,
    // damaged or too large for 16-bit coordinates.
    kActionShowPage = 1,
    // Adds rectangle kCurrentRect to the page shown, or replaces it. The edges are taken as they
    // are, also beyond the page, so that reading them back finds no move that nobody made.
    kActionAddRect = 3,
    // Removes rectangle kSelectedZone. Raises ZoneDelete, but not ZonePreDelete.
    kActionDeleteRect = 4,
    kActionInitialise = 6,  // starts out without a document
    // Opens kDocName; no page is shown yet. Fails, leaving no document open, for a file that is
    // missing, damaged or no TIFF image, or whose first page is too large.
    kActionOpen = 7,
    kActionClose = 8,  // closes the document and empties the control
  };

  explicit ZEPHDisplay(QWidget* parent = nullptr);

  // Both answer whether the value was taken, or the action succeeded. Neither shows a message, and
  // only kActionDeleteRect raises a signal.
  [[nodiscard]] bool Set(Property property, int32_t value);
  [[nodiscard]] bool Set(TextProperty property, std::string text);

  int32_t Get(Property property) const;
  const std::string& Get(TextProperty property) const;

  // Where the middle of an image pixel now appears in viewport().
  QPoint ToViewport(QPoint pixel) const;

 Q_SIGNALS:
  // Handlers may run dialogs and set properties. `keep` and `confirm` start false and need a
  // direct connection.

  // A rectangle was drawn. It is on the page and selected while the handler runs. Unless the
  // handler sets `keep` it is then removed, nothing is selected, and Click is raised.
  void ZoneCreate(int zone, int left, int top, int right, int bottom, bool& keep);

  // A rectangle was clicked, moved or resized; it is kSelectedZone.
  void ZoneClick();

  // A rectangle was double-clicked; it is kSelectedZone, and ZoneClick was raised for it.
  void ZoneDoubleClick(int left, int top, int right, int bottom);

  // A click in define mode hit no rectangle; nothing is selected.
  void Click();

  // The point picked in point mode, which has ended. Raised in no other mode.
  void MouseUp(int x, int y);

  // Delete was pressed in define mode; `zone` is 0 when nothing is selected. Setting `confirm`
  // lets the deletion happen.
  void ZonePreDelete(int zone, bool& confirm);

  // A rectangle is gone, the higher numbers have moved down by one, and kSelectedZone is the
  // number below the removed one.
  void ZoneDelete();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const PageView& View() const override { return view_; }
  void RectDrawn(const QRect& rect) override;
  void RectEdited(int number, const QRect& rect) override;
  void BlankClicked() override;
  void PointPicked(QPoint pixel) override;
  void ZoomClicked(QPoint position, bool in) override;
  void ZoomBoxDrawn(const QRect& box) override;

  bool Store(Property property, int32_t value);
  bool SetMode(int32_t mode);
  bool Perform(int32_t action);
  bool ShowPage();
  bool AddRect();
  bool DeleteSelected();
  void ClearPage();

  int RectCount() const { return static_cast<int>(rects_.size()); }
  QRect& Rect(int number) { return rects_[static_cast<size_t>(number - 1)]; }

  std::unique_ptr<Gesture> BeginGesture(Qt::MouseButton button, QPoint position);
  void UpdateCursor(QPoint position);
  void ZoomTo(double scale, QPointF imagePoint, QPoint position);
  void ScrollToSelection();
  void ScrollBy(QPoint distance);
  void LayOutPage();

  std::string errLogPath_;
  std::string docName_;
  std::optional<TiffDocument> document_;
  int32_t wantedPage_ = 0;
  int shownPage_ = 0;

  PageView view_;
  PagePainter pagePainter_;
  ZoneStyle style_;
  bool scaleToGrey_ = false;
  int32_t scaleFactor_ = 10;

  std::vector<QRect> rects_;
  int selected_ = 0;
  int32_t currentRect_ = 0;
  QRect edges_{QPoint(), QPoint()};

  Mode mode_ = kModeZoom;
  Mode modeAfterPoint_ = kModeZoom;
  std::unique_ptr<Gesture> gesture_;  // set while a mouse button is down
  Qt::MouseButton gestureButton_ = Qt::NoButton;
};

}  // namespace tarnel::display
