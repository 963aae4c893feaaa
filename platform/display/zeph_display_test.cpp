/*
 * Drives a ZEPHDisplay widget with simulated mouse and key input and checks what it draws, stores
 * and reports. The fixture writes a TIFF with two pages, opens it and shows the first, so a test
 * starts with a page and no rectangles. Signals become lines of text in `events`, in the order in
 * which they arrive, and a test takes them out with Events() after a round of input. Click and
 * Drag take viewport positions, while rectangles and reported coordinates are in image pixels.
 */
#include "platform/display/zeph_display.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "platform/display/tiff_writer.h"
#include "platform/os/text.h"
#include "tests/support/sandbox.h"
#include "tests/support/widgets.h"

// GoogleTest finds this through the namespace of QRect, which is the global one, so it has to stay
// outside `tarnel`.
void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.left() << ',' << rect.top() << " to " << rect.right() << ',' << rect.bottom();
}

namespace tarnel::display {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum ZEPHDisplay::Property;
using enum ZEPHDisplay::Action;

constexpr const char* kFile = "C:\\TARNEL\\SCAN.TIF";

// Both ends are inclusive, as in QRect's own right() and bottom(): 300 to 599 is 300 pixels wide.
QRect Edges(int left, int top, int right, int bottom) {
  return {QPoint(left, top), QPoint(right, bottom)};
}

// A page of 1200 by 1500 pixels at a third of its size: 400 by 500, with 50 to spare on each side.
// The middle of viewport position (50 + x, y) is so image pixel (3x + 1, 3y + 1).
class DisplayTest : public test::SandboxTest {
 protected:
  DisplayTest() {
    const auto on = [this](auto signal, auto handler) {
      QObject::connect(&display, signal, handler);
    };
    // The selection is read when the signal arrives, not when it is connected, so "click 0" also
    // shows that nothing was selected by then.
    const auto note = [this](const char* name) {
      return
          [this, name] { events.push_back(os::Format("%s %d", name, display.Get(kSelectedZone))); };
    };
    on(&ZEPHDisplay::Click, note("click"));
    on(&ZEPHDisplay::ZoneClick, note("zone click"));
    on(&ZEPHDisplay::ZoneDelete, note("deleted, selected"));
    on(&ZEPHDisplay::MouseUp,
       [this](int x, int y) { events.push_back(os::Format("point %d,%d", x, y)); });
    on(&ZEPHDisplay::ZoneDoubleClick, [this](int l, int t, int r, int b) {
      events.push_back(os::Format("edit %d,%d,%d,%d", l, t, r, b));
    });
    on(&ZEPHDisplay::ZoneCreate, [this](int zone, int l, int t, int r, int b, bool& keep) {
      events.push_back(os::Format("create %d: %d,%d,%d,%d", zone, l, t, r, b));
      // Without `agree` the flag stays as the display passed it, so a test that declines also
      // checks the display's own default.
      if (agree) keep = true;
    });
    on(&ZEPHDisplay::ZonePreDelete, [this](int zone, bool& confirm) {
      events.push_back(os::Format("delete %d?", zone));
      if (agree) confirm = true;
    });

    for (const auto& [property, value] : {std::pair{kWidth, 500},
                                          {kHeight, 500},
                                          {kScrollbars, 1},
                                          {kScaleToGrey, 1},
                                          {kNumbers, 1},
                                          {kBorderWidth, 3},
                                          {kBorderColor, 0xFF0000},
                                          {kMode, ZEPHDisplay::kModeDefine}}) {
      Set(property, value);
    }
    test::Show(display);
    Load({1200, 1500});
  }

  // The message names the property and the value because a failure is reported at this line,
  // whichever test made the call.
  void Set(ZEPHDisplay::Property property, int32_t value) {
    EXPECT_TRUE(display.Set(property, value)) << "property " << property << " = " << value;
  }

  // Two pages; the top left quarter of the first is black.
  void Load(QSize size, const TiffFormat& format = {}) {
    // The ASSERT macros return from the function they stand in, which works in this void function
    // but not in the constructor itself.
    QImage blank(size, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    QImage marked = blank;
    // The painter is a temporary, so it has finished with `marked` before the image is converted.
    // For 1200 by 1500 it fills columns 0 to 599 and rows 0 to 749.
    QPainter(&marked).fillRect(QRect(QPoint(), size / 2), Qt::black);
    const std::vector pages = {marked.convertToFormat(QImage::Format_Mono),
                               blank.convertToFormat(QImage::Format_Mono)};
    ASSERT_TRUE(WriteTiff(kFile, pages, format));
    ASSERT_TRUE(display.Set(ZEPHDisplay::kDocName, kFile));
    Set(kAction, kActionOpen);
    Set(kPageNo, 1);
    Set(kAction, kActionShowPage);
  }

  void Add(const QRect& rect) {
    // The edges belong to the current rectangle, so its number is set first. One past the count is
    // accepted and stands for the rectangle that is about to be added.
    Set(kCurrentRect, display.Get(kNumRects) + 1);
    Set(kZLeft, rect.left());
    Set(kZTop, rect.top());
    Set(kZRight, rect.right());
    Set(kZBottom, rect.bottom());
    Set(kAction, kActionAddRect);
  }

  // Makes `number` the current rectangle and leaves it so.
  QRect Rect(int number) {
    Set(kCurrentRect, number);
    return Edges(display.Get(kZLeft), display.Get(kZTop), display.Get(kZRight),
                 display.Get(kZBottom));
  }

  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(display.viewport(), button, {}, at);
  }

  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(display.viewport(), Qt::LeftButton, {}, from);
    // The move stops half way, so the display learns the end of the drag from the release.
    // Expected rectangles reach to `to`, not to the middle.
    QTest::mouseMove(display.viewport(), (from + to) / 2);
    QTest::mouseRelease(display.viewport(), Qt::LeftButton, {}, to);
  }

  QRgb ColorAt(QPoint at) { return display.viewport()->grab().toImage().pixel(at); }
  // Empties the list, so the next check sees only what has happened since this one.
  std::vector<std::string> Events() { return std::exchange(events, {}); }

  ZEPHDisplay display;
  std::vector<std::string> events;
  bool agree = true;
};

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

TEST_F(DisplayTest, ShowsAPageWithItsRectanglesAndTheNextWithout) {
  Add(Edges(750, 900, 1049, 1199));
  EXPECT_EQ(display.Get(kPageCount), 2);
  // Column 249 shows image pixel 3 * 199 + 1 = 598, still in the black quarter; column 250 shows
  // 601, just past it.
  EXPECT_EQ(ColorAt({249, 249}), kBlack);
  EXPECT_EQ(ColorAt({250, 249}), kWhite);
  // The rectangle starts at viewport column 50 + 750 / 3 = 300, so this is its left border. The
  // colour 0xFF0000 comes out blue, as its low byte is red.
  EXPECT_EQ(ColorAt({300, 350}), qRgb(0, 0, 255));

  Set(kPageNo, 2);
  // A new page number waits for kActionShowPage; until then the number read back is that of the
  // page on view.
  EXPECT_EQ(display.Get(kPageNo), 1);
  Set(kAction, kActionShowPage);
  EXPECT_EQ(display.Get(kPageNo), 2);
  EXPECT_EQ(display.Get(kNumRects), 0);
  EXPECT_EQ(ColorAt({249, 249}), kWhite);
  EXPECT_EQ(ColorAt({300, 350}), kWhite);
}

TEST_F(DisplayTest, KeepsTheProportionsOfAPageWithTwoResolutions) {
  // At 200 by 100 dots per inch the page is 6 by 7.5 inches, the same shape as the usual one, so
  // it again takes 400 by 500. A viewport pixel is then 3 image pixels across but 1.5 down: row 10
  // gives 15 and row 100 gives 150.
  Load({1200, 750}, {.dpiAcross = 200, .dpiDown = 100});
  EXPECT_EQ(ColorAt({249, 0}), kBlack);
  EXPECT_EQ(ColorAt({249, 499}), kWhite);
  Drag({60, 10}, {150, 100});
  EXPECT_THAT(Events(), ElementsAre("create 1: 31,15,301,150"));
}

TEST_F(DisplayTest, RefusesWhatItCannotDo) {
  Add(Edges(10, 10, 90, 90));
  // One rectangle exists and none is selected. So zone 2 is out of range, while current rectangle
  // 2 would be allowed, as Add needs it, and 3 is not. Deleting fails because it goes by the
  // selection, not by the current rectangle.
  for (const auto& [property, value] : {std::pair<ZEPHDisplay::Property, int32_t>{kMode, 1},
                                        {kSelectedZone, 2},
                                        {kCurrentRect, 0},
                                        {kCurrentRect, 3},
                                        {kNumRects, 0},
                                        {kZLeft, 0x10000},
                                        {kAction, 5},
                                        {kAction, kActionDeleteRect}}) {
    EXPECT_FALSE(display.Set(property, value)) << "property " << property << " = " << value;
  }
  EXPECT_EQ(Rect(1), Edges(10, 10, 90, 90));

  // Page 3 of 2 is accepted as a number and refused when it is to be shown, after which no page is
  // on view.
  Set(kPageNo, 3);
  EXPECT_FALSE(display.Set(kAction, kActionShowPage));
  EXPECT_EQ(display.Get(kPageNo), 0);
  ASSERT_TRUE(display.Set(ZEPHDisplay::kDocName, "C:\\MISSING.TIF"));
  EXPECT_FALSE(display.Set(kAction, kActionOpen));
  EXPECT_EQ(display.Get(kPageCount), 0);
  // With no page there is nothing to draw on, so not even a click is reported.
  Drag({60, 10}, {150, 100});
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(DisplayTest, DrawsRectanglesInImagePixelsAndInsideThePage) {
  Drag({60, 10}, {150, 100});
  // Runs up and to the left from a point outside the page. The corners are put in order, and the
  // far one, at 1321,1801 by the scale, is held to the last pixel, 1199,1499.
  Drag({490, 600}, {350, 400});
  EXPECT_THAT(Events(), ElementsAre("create 1: 31,31,301,301", "create 2: 901,1201,1199,1499"));
  EXPECT_EQ(display.Get(kSelectedZone), 2);
  EXPECT_EQ(Rect(1), Edges(31, 31, 301, 301));
}

TEST_F(DisplayTest, DropsARectangleThatTheOwnerDoesNotKeep) {
  agree = false;
  Drag({60, 10}, {150, 100});
  // The refused rectangle had been given number 1; the drag then counts as a click with nothing
  // selected.
  EXPECT_THAT(Events(), ElementsAre("create 1: 31,31,301,301", "click 0"));
  EXPECT_EQ(display.Get(kNumRects), 0);
}

TEST_F(DisplayTest, AClickALineOrADragBesideThePageDrawsNothing) {
  Click({200, 200});
  // In turn: a drag too short to count, one with no height, and one that ends at column 40, left
  // of the page's edge at 50.
  Drag({200, 200}, {202, 203});
  Drag({200, 200}, {300, 200});
  Drag({5, 100}, {40, 200});
  EXPECT_THAT(Events(), ElementsAre("click 0", "click 0", "click 0", "click 0"));

  QTest::mousePress(display.viewport(), Qt::LeftButton, {}, {200, 200});
  // Escape gives up the drag, so the release that follows reports neither a rectangle nor a click.
  QTest::keyClick(&display, Qt::Key_Escape);
  QTest::mouseRelease(display.viewport(), Qt::LeftButton, {}, {300, 300});
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(DisplayTest, SelectsTheInnermostRectangleWithoutMovingIt) {
  Add(Edges(450, 450, 599, 599));
  // Surrounds the first rectangle and is added after it, so a choice by order of adding, newest
  // first, would pick this one at 225,175. Its right edge lies beyond the page's last column,
  // 1199, and must survive being clicked.
  Add(Edges(300, 300, 1300, 899));  // drawn on a wider page
  // A hand that trembles by less than the desktop's drag distance.
  Drag({225, 175}, {225 + QApplication::startDragDistance() - 1, 175});
  Click({170, 120});
  QTest::mouseDClick(display.viewport(), Qt::LeftButton, {}, {225, 175});
  // Image pixel 31,1351 is in neither rectangle, so the click clears the selection.
  Click({60, 450});
  EXPECT_THAT(Events(), ElementsAre("zone click 1", "zone click 2", "zone click 1",
                                    "edit 450,450,599,599", "click 0"));
  EXPECT_EQ(Rect(2), Edges(300, 300, 1300, 899));
}

TEST_F(DisplayTest, MovesAndResizesInsideThePage) {
  // In order: a move, a move held at the page's corner with its size kept, the top left corner,
  // the bottom right corner held to the page, the top right corner, the bottom edge and the left
  // edge. A move of 10,20 in the viewport is 30,60 in the image, so 300,300 becomes 330,360. An
  // edge ignores movement along itself. In the last case the left edge goes to 300 + 360 = 660,
  // past the right one at 599, and the two change places.
  const struct {
    QPoint from;
    QPoint to;
    QRect result;
  } cases[] = {
      {{200, 130}, {210, 150}, Edges(330, 360, 629, 659)},
      {{200, 130}, {900, -900}, Edges(900, 0, 1199, 299)},
      {{150, 100}, {140, 90}, Edges(270, 270, 599, 599)},
      {{250, 200}, {900, 900}, Edges(300, 300, 1199, 1499)},
      {{250, 100}, {260, 110}, Edges(300, 330, 629, 599)},
      {{200, 200}, {230, 210}, Edges(300, 300, 599, 629)},
      {{150, 150}, {270, 170}, Edges(599, 300, 660, 599)},  // past the opposite edge
  };
  for (const auto& [from, to, result] : cases) {
    // Showing the page again removes the rectangle of the case before, so the new one is number 1
    // each time.
    Set(kAction, kActionShowPage);
    Add(Edges(300, 300, 599, 599));  // from (150, 100) to (250, 200)
    Set(kSelectedZone, 1);
    Drag(from, to);
    EXPECT_EQ(Rect(1), result);
    EXPECT_THAT(Events(), ElementsAre("zone click 1"));
  }
}

TEST_F(DisplayTest, TheDeleteKeyAsksAndTheActionDoesNot) {
  for (const int left : {100, 300, 500}) Add(Edges(left, 100, left + 99, 199));
  QTest::keyClick(&display, Qt::Key_Delete);
  // The question is asked even with nothing selected, as zone 0, and agreeing to it deletes
  // nothing.
  EXPECT_THAT(Events(), ElementsAre("delete 0?"));

  Set(kSelectedZone, 2);
  agree = false;
  QTest::keyClick(&display, Qt::Key_Delete);
  EXPECT_THAT(Events(), ElementsAre("delete 2?"));

  agree = true;
  QTest::keyClick(&display, Qt::Key_Delete);
  // The selection steps back from 2 to 1. The action then deletes that one without a question, and
  // the rectangle that began as number 3 is left as number 1.
  EXPECT_THAT(Events(), ElementsAre("delete 2?", "deleted, selected 1"));
  Set(kAction, kActionDeleteRect);
  EXPECT_THAT(Events(), ElementsAre("deleted, selected 0"));
  EXPECT_EQ(display.Get(kNumRects), 1);
  EXPECT_EQ(Rect(1).left(), 500);
}

TEST_F(DisplayTest, PointModeTakesOneClickAndKeepsTheSelection) {
  Add(Edges(300, 300, 599, 599));
  Set(kSelectedZone, 1);
  Set(kMode, ZEPHDisplay::kModePoint);
  // Set twice on purpose: the mode to return to after the click must still be kModeDefine, not
  // point mode itself.
  Set(kMode, ZEPHDisplay::kModePoint);
  EXPECT_EQ(display.viewport()->cursor().shape(), Qt::CrossCursor);
  // The end of the double click that opened the owner's dialog is no click.
  QTest::mouseRelease(display.viewport(), Qt::LeftButton, {}, {200, 150});
  Click({60, 20});
  EXPECT_EQ(display.Get(kSelectedZone), 1);
  EXPECT_EQ(display.Get(kMode), ZEPHDisplay::kModeDefine);
  Click({200, 150});
  EXPECT_THAT(Events(), ElementsAre("point 31,61", "zone click 1"));
}

TEST_F(DisplayTest, ZoomsAboutThePointerAndScrolls) {
  Add(Edges(30, 30, 90, 90));
  Set(kMode, ZEPHDisplay::kModeZoom);
  Set(kScaleMode, ZEPHDisplay::kScaleZoom);
  Set(kScaleFactor, 20);
  Click({250, 250});  // from a third to the full size
  QCoreApplication::processEvents();
  // The click was at image position (250 - 50) * 3 = 600 across and 250 * 3 = 750 down, and that
  // spot stays under the pointer.
  EXPECT_EQ(display.ToViewport({600, 750}), QPoint(250, 250));
  EXPECT_TRUE(display.horizontalScrollBar()->isVisible());

  display.verticalScrollBar()->setValue(display.verticalScrollBar()->value() + 100);
  // At full size, scrolling by 100 brings image row 750 from viewport row 250 up to 150, so the
  // black quarter ends at row 149.
  EXPECT_EQ(ColorAt({249, 149}), kBlack);
  EXPECT_EQ(ColorAt({249, 150}), kWhite);
  Set(kMode, ZEPHDisplay::kModeDefine);
  Drag({250, 150}, {260, 170});
  EXPECT_THAT(Events(), ElementsAre("create 2: 600,750,610,770"));

  Set(kSelectedZone, 1);
  // Equal coordinates at full size mean that both scroll bars went back to their start.
  EXPECT_EQ(display.ToViewport({30, 30}), QPoint(30, 30)) << "scrolled into view";

  Set(kMode, ZEPHDisplay::kModeZoom);
  Click({100, 100}, Qt::RightButton);
  EXPECT_TRUE(test::ProcessEventsUntil([&] {
    // At a third of the size, position 1,1 lies at 50.33,0.33, which rounds to 50,0.
    return display.ToViewport({1, 1}) == QPoint(50, 0);
  }));
  EXPECT_EQ(display.Get(kScaleMode), ZEPHDisplay::kScaleWholePage);
}

TEST_F(DisplayTest, ZoomsToADraggedBox) {
  Set(kMode, ZEPHDisplay::kModeZoom);
  Drag({250, 200}, {350, 250});
  QCoreApplication::processEvents();
  // The dragged corners in image pixels: 3 * 200 + 1 = 601 and 3 * 300 + 1 = 901 across, 601 and
  // 751 down. The box is twice as wide as high, so its width is what limits the scale in the
  // square display.
  const QRect box(display.ToViewport({601, 601}), display.ToViewport({901, 751}));
  EXPECT_TRUE(display.viewport()->rect().contains(box));
  EXPECT_GT(box.width(), 450);
  EXPECT_THAT(Events(), IsEmpty());
}

}  // namespace
}  // namespace tarnel::display
