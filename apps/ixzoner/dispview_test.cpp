// Drawing, editing and deleting zones in the viewer.

#include <functional>

#include <QApplication>

#include "apps/ixzoner/app_fixture.h"

namespace tarnel {
namespace {

using os::BoxAnswer;
using test::Click;
using test::ModalEnd;
using test::Texts;

// Checks each action from three sides: the rectangles on the display (Rects, RectOf), the zones in
// the store (Stored, StoredZone) and the message boxes. A change that reaches only one of them
// fails the test.
class ViewerTest : public test::AppTest {
 protected:
  // The key goes straight to the display, past the form and its Delete Zone button.
  void PressDelete() { QTest::keyClick(&display(), Qt::Key_Delete); }

  // Stands in the dialog where a field name would, so the zone has no field and needs a point
  // instead.
  static constexpr const char* kRegistrationOnly = "[ Use for registration only ]";
};

TEST_F(ViewerTest, ARegistrationZoneGetsItsPointFromTheNextClick) {
  ASSERT_TRUE(Start());
  Browse(kSample);
  Draw(1, Use("OCR", kRegistrationOnly, "Select Point..."));
  // This click lies outside the zone. The dialog comes back with the notice, and pushing Select
  // Point again makes the next click count.
  PickPoint({300, 400}, Push("Select Point..."));
  ExpectBoxes({"The selected point does not fall within an active zone."});
  PickPoint({RectOf(1).left + 12, RectOf(1).top + 34}, [](QDialog& dialog) {
    // A point is held relative to the zone's top left corner: a click at left + 12, top + 34 gives
    // 12,34 wherever the zone lies on the page.
    EXPECT_EQ(test::Find<QLabel>(dialog, "point")->text(), "12,34");
    test::Type(test::Find<QLineEdit>(dialog, "regTextEdit"), "INVOICE");
    Click(dialog, "OK");
  });

  EXPECT_EQ(display().Get(Display::kMode), Display::kModeDefine);
  EXPECT_EQ(Stored(), Texts{"1.1 REG"});
  const CurrentZone zone = StoredZone(1, 1);
  EXPECT_EQ(zone.m_zoneRect, RectOf(1));
  EXPECT_EQ(zone.m_regPoint, (RegistrationPoint{12, 34}));
  EXPECT_EQ(zone.m_registrationText, "INVOICE");
}

// The point is cleared only in the dialog, which is then cancelled.
TEST_F(ViewerTest, CancellingAPointOutsideTheZoneLeavesTheStoredZoneAsItIs) {
  Given({{1, ZONE_REGISTRATION, ""}, {1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
  ASSERT_TRUE(Start());
  Edit(1, Push("Select Point..."));
  boxes.Answer(BoxAnswer::kYes);
  PickPoint({300, 450}, Push("Cancel"));
  EXPECT_EQ(Stored(), (Texts{"1.1 REG", "1.2 OCR Vendor", "1.3 MANUAL Due"}));
  EXPECT_EQ(StoredZone(1, 1).m_regPoint, kPoint);
  EXPECT_EQ(Rects(), 3);
}

// Select Point stores a new zone without a field before it has its point. However the selection is
// left, the zone does not stay without both.
TEST_F(ViewerTest, AZoneStoredOnlyForItsPointGoesWhenNoPointComes) {
  // ShowPage, SelectZone, SetMouseMode and SaveZones call EndPointSelection before anything else
  // they do to the zones, and it deletes the zone kept in zoneAwaitingPoint_. Cancelling is
  // different, as the click has already brought the dialog back.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"cancel",
       [&] {
         boxes.Answer(BoxAnswer::kYes);
         PickPoint({300, 450}, Push("Cancel"));
       }},
      {"another page", [&] { Spin("pageSpin", "up"); }},
      {"another zone", [&] { Spin("zoneSpin", "down"); }},
      {"zoom", [&] { Click(form(), "Zoom Image"); }},
      {"close", [&] { EXPECT_TRUE(Close()); }},
  };
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    // A class of its own for each way, so that zones left by one round cannot count in the next.
    UseNewClass({kQueueScan, kQueueOcrIndex});
    Given({{1, ZONE_OCR, "Vendor"}});
    ASSERT_TRUE(Start());
    Draw(2, Use("OCR", kRegistrationOnly, "Select Point..."));
    // The new zone is in the store already, before its point is picked. Without this check the
    // test would also pass if it had never been stored.
    EXPECT_EQ(Stored().size(), 2);
    leave();
    EXPECT_EQ(Stored(), Texts{"1.1 OCR Vendor"});
    // Only the page spin leaves page 1, and page 2 has no zones. The other ways still show
    // Vendor's rectangle.
    EXPECT_EQ(Rects(), app->currentPage == 1 ? 1 : 0);
    // The ways differ in the boxes they bring, which do not matter here but must not reach the
    // next round.
    boxes.TakeTexts();
    Exit();
  }
}

TEST_F(ViewerTest, APendingPointNeverGoesToAnotherZone) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
  ASSERT_TRUE(Start());
  Edit(1, Push("Select Point..."));
  EXPECT_EQ(display().Get(Display::kMode), Display::kModePoint);
  // Zone 2 becomes the selected one. EndPointSelection has to put the display back into define
  // mode first, or the next click would be taken as a point while zone 2 is selected.
  Spin("zoneSpin", "up");
  EXPECT_EQ(display().Get(Display::kMode), Display::kModeDefine);
}

TEST_F(ViewerTest, AMovedRegistrationZoneHoldsThePageUntilItsPointIsPickedAgain) {
  Given({{1, ZONE_REGISTRATION, ""}});
  ASSERT_TRUE(Start());
  MoveZone(1);
  Spin("pageSpin", "up");
  Spin("pageSpin", "up");
  // Two attempts, one notice. SaveZoneRect stores the moved rectangle and calls KeepDrawn, so at
  // the second attempt MovedHere finds no move. The page is held all the same.
  ExpectBoxes({"Registration zone '1' was moved"});
  EXPECT_EQ(Status(), "1/3 1/1");

  Edit(1, Push("Select Point..."));
  PickPoint(Inside(1), Push("OK"));
  Spin("pageSpin", "up");
  // Reads page/pages, then current zone/zones, with * for no current zone. The last number counts
  // the whole class: page 2 is empty and still shows 1.
  EXPECT_EQ(Status(), "2/3 */1");
  // Measured from the moved corner. The move adds 50 to the left edge, so a click 100 from the old
  // edge is stored as 50.
  EXPECT_EQ(StoredZone(1, 1).m_regPoint, (RegistrationPoint{50, 30}));
}

TEST_F(ViewerTest, APressThatTremblesLessThanTheDesktopsDragDistanceMovesNothing) {
  Given({{1, ZONE_REGISTRATION, ""}});
  ASSERT_TRUE(Start());
  const QPoint press = display().ToViewport(Inside(1));
  // One pixel short of a drag. The distance is in pixels of the screen, so it is added after
  // ToViewport has converted the press.
  const QPoint tremble(QApplication::startDragDistance() - 1, 0);
  QTest::mousePress(display().viewport(), Qt::LeftButton, {}, press);
  QTest::mouseRelease(display().viewport(), Qt::LeftButton, {}, press + tremble);
  // Opening the zone and leaving the page would each report a moved registration zone, so both are
  // tried before the boxes are checked.
  Edit(1, Push("Cancel"));
  Spin("pageSpin", "up");
  ExpectBoxes({});
  EXPECT_EQ(Status(), "2/3 */1");
  EXPECT_EQ(StoredZone(1, 1).m_zoneRect, RectOf(1));
}

TEST_F(ViewerTest, OpeningAMovedRegistrationZoneWarnsAsLeavingThePageDoes) {
  Given({{1, ZONE_REGISTRATION, ""}});
  ASSERT_TRUE(Start());
  MoveZone(1);
  Edit(1, Push("OK"));
  ExpectBoxes({"Registration zone '1' was moved"});
  Spin("pageSpin", "up");
  EXPECT_EQ(Status(), "1/3 1/1");
  // The move itself is stored although the page is held: only the point is still wanting.
  EXPECT_EQ(StoredZone(1, 1).m_zoneRect.left, RectOf(1).left + 50);
}

TEST_F(ViewerTest, TheButtonAndTheKeyAskOnceAndDeleteTheSelectedZone) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Number"}});
  ASSERT_TRUE(Start());
  // Hits no zone and so clears the selection. Button and key must then both say so instead of
  // asking.
  ClickAt({380, 20});
  Click(form(), "Delete Zone");
  PressDelete();
  ExpectBoxes(Texts(2, "No OCR Zone is currently selected."));

  ClickAt(Inside(2));
  boxes.Answer(BoxAnswer::kNo);
  PressDelete();
  EXPECT_EQ(boxes.shown.back().defaultAnswer, BoxAnswer::kNo);
  boxes.Answer(BoxAnswer::kYes);
  Click(form(), "Delete Zone");
  // One question for the key and one for the button. A second question for the same deletion would
  // make the list longer.
  ExpectBoxes(Texts(2, "Do you really want to delete Zone '2'?"));
  EXPECT_EQ(Stored(), (Texts{"1.1 OCR Vendor", "1.2 OCR Number"}));
  // The selection falls back by one: deleting zone 2 selects zone 1, and deleting zone 1 below
  // selects none. The former zone 3 has become 1.2.
  EXPECT_EQ(Status(), "1/3 1/2");

  boxes.Answer(BoxAnswer::kYes);
  PressDelete();
  EXPECT_EQ(Stored(), Texts{"1.1 OCR Number"});
  EXPECT_EQ(Status(), "1/3 */1");
}

TEST_F(ViewerTest, WhileBatchesExistThePageShowsOnlyWhatIsStored) {
  Given({{1, ZONE_OCR, "Vendor"}});
  ASSERT_TRUE(Start());
  const Texts refusal = {"There is one batch", "The setup of document class 'Invoices' cannot"};

  Draw(2, [&](QDialog& dialog) {
    // The batch appears while the dialog is open, so a check made only before opening it would
    // miss it.
    AddBatch();
    Use("OCR", "Number")(dialog);
  });
  ExpectBoxes(refusal);
  Drag({50, 400}, {200, 450});
  ExpectBoxes(refusal);
  Edit(1, Use("MANUAL", "Due"));
  ExpectBoxes(refusal);
  PressDelete();
  ExpectBoxes(refusal);
  Click(form(), "Delete Zone");
  ExpectBoxes(refusal);
  Click(form(), "Save");
  ExpectBoxes(refusal);

  // Nor may a zone move, whether the page is left or the zone is opened.
  MoveZone(1);
  Spin("pageSpin", "up");
  ExpectBoxes(refusal);
  Spin("pageSpin", "down");
  // The refusal has drawn the page again from the store, so the zone must be moved once more.
  MoveZone(1);
  QTest::mouseDClick(display().viewport(), Qt::LeftButton, {},
                     display().ToViewport(Inside(1) + QPoint(50, 0)));
  ExpectBoxes(refusal);

  EXPECT_EQ(Rects(), 1);
  EXPECT_EQ(Stored(), Texts{"1.1 OCR Vendor"});
  EXPECT_EQ(StoredZone(1, 1).m_zoneRect, RectOf(1));
  // Closing finds nothing to save or refuse, because the last refusal has put the stored rectangle
  // back.
  EXPECT_TRUE(Close());
  ExpectBoxes({});
  EXPECT_EQ(StoredZone(1, 1).m_zoneRect, RectOf(1));
}

TEST_F(ViewerTest, AfterAFailureThePageShowsWhatIsStored) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_OCR, "Number"}});
  ASSERT_TRUE(Start());
  test::EngineFaults faults;
  faults.Fail(RdmCall::kCreateRecord, kRdmIoError);
  faults.Fail(RdmCall::kDelete, kRdmIoError);

  Draw(3, Use("OCR", "Remark"));
  EXPECT_EQ(boxes.TakeTexts().back(), "Unable to save Zone '3' on Page '1'.");
  // The display had already drawn the third rectangle, which must go when its record cannot be
  // created.
  EXPECT_EQ(Rects(), 2);

  ClickAt(Inside(1));
  boxes.Answer(BoxAnswer::kYes);
  PressDelete();
  // The Delete key removes the rectangle before OnZoneDelete removes the zone, so a failed
  // deletion has to bring it back.
  EXPECT_EQ(Rects(), 2);
  EXPECT_EQ(Stored(), (Texts{"1.1 OCR Vendor", "1.2 OCR Number"}));
}

// Another workstation stores the zone that this one is about to number 1 on the same page.
TEST_F(ViewerTest, ANewZoneIsRefusedWhereAnotherWorkstationHasStoredOneMeanwhile) {
  const std::pair<int32_t, QString> kinds[] = {{ZONE_MANUAL, "MANUAL"}, {ZONE_OCR, "OCR"}};
  for (const auto& [kind, type] : kinds) {
    SCOPED_TRACE(type.toStdString());
    UseNewClass({kQueueScan, kQueueOcrIndex, kQueueIndex});
    ASSERT_TRUE(Start());
    Browse(kSample);
    // Stored after Start and Browse, unlike in the other tests, so that the viewer still takes the
    // page for empty.
    Given({{1, kind, "Vendor"}});
    const Texts theirs = Stored();

    // The 2 picks the shape to draw; the zone would be number 1. Finding RectOf(1) stored at the
    // end thus proves that the other zone was not overwritten.
    Draw(2, Use(type, "Number"));
    ExpectBoxes({"Another workstation has changed the zones of this class."});
    EXPECT_EQ(Rects(), 1);
    EXPECT_EQ(Stored(), theirs);
    EXPECT_EQ(StoredZone(1, 1).m_zoneRect, RectOf(1));
    // One header for OCR, none for MANUAL: what the other workstation stored, and nothing left
    // over from the refused zone.
    EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), ::testing::SizeIs(kind == ZONE_OCR));
    Exit();
  }
}

// Another workstation deletes zone 1 of three while this one shows the page.
TEST_F(ViewerTest, AfterAnotherWorkstationHasRenumberedThePageItShowsWhatIsStored) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_OCR, "Number"}, {1, ZONE_MANUAL, "Remark"}});
  ASSERT_TRUE(Start());
  ASSERT_EQ(Load()->DeleteZone(1, 1), kOk);
  const Texts theirs = Stored();
  const std::string refusal = "Another workstation has changed the zones of this class.";

  Spin("pageSpin", "up");
  ExpectBoxes({refusal});
  Spin("pageSpin", "down");
  EXPECT_EQ(Rects(), 2);
  // The remaining zones keep their places and move up in number: 2 becomes 1 and 3 becomes 2.
  EXPECT_EQ(StoredZone(1, 1).m_zoneRect, RectOf(2));
  EXPECT_EQ(StoredZone(1, 2).m_zoneRect, RectOf(3));

  // Once more, without a look at the page in between.
  ASSERT_EQ(Load()->DeleteZone(1, 1), kOk);
  boxes.Answer(BoxAnswer::kYes);
  Click(form(), "Delete Zone");
  // The user means Number, but zone 1 is Remark by now. Without the refusal the wrong zone would
  // be deleted.
  ExpectBoxes({"Do you really want to delete Zone '1'?", refusal});
  EXPECT_EQ(Rects(), 1);
  EXPECT_EQ(Stored(), Texts{"1.1 MANUAL Remark"});

  ClickAt(Inside(3));
  boxes.Answer(BoxAnswer::kYes);
  PressDelete();
  ExpectBoxes({"Do you really want to delete Zone '1'?"});
  EXPECT_THAT(Stored(), ::testing::IsEmpty());

  // A look at a zone that another workstation has deleted says so as a change does.
  Draw(1, Use("MANUAL", "Due"));
  ClickAt({380, 20});
  ASSERT_EQ(Load()->DeleteZone(1, 1), kOk);
  // The click selects the zone through SyncSelection, which loads it and so notices that it has
  // gone.
  ClickAt(Inside(1));
  ExpectBoxes({refusal});
  EXPECT_EQ(Rects(), 0);
  EXPECT_EQ(Status(), "1/3 */0");
}

TEST_F(ViewerTest, AZoneThatCouldNotBeShownIsNotDrawnOver) {
  Given({{2, ZONE_OCR, "Number"}});
  ASSERT_TRUE(Start());
  Spin("pageSpin", "down");
  {
    test::EngineFaults faults;
    faults.Fail(RdmCall::kReadRecord, kRdmIoError);
    // ShowPageZones stops at the zone it cannot load, so the page shows no rectangle although one
    // is stored.
    Spin("pageSpin", "up");
  }
  EXPECT_EQ(boxes.TakeTexts().back(),
            "Unable to obtain database information about Zone '1' on Page '2'.");
  ASSERT_EQ(Rects(), 0);

  // With no rectangle shown, the display numbers this one 1, which is taken. The refusal draws the
  // stored zone in its place.
  Drag({50, 400}, {200, 450});
  ExpectBoxes({"Unable to save Zone '1' on Page '2'."});
  EXPECT_EQ(Rects(), 1);
  EXPECT_EQ(StoredZone(2, 1).m_zoneRect, RectOf(1));
}

TEST_F(ViewerTest, AZoneDialogThatFailsToOpenDeletesNothing) {
  Given({{1, ZONE_REGISTRATION, ""}});
  ASSERT_TRUE(Start());
  Edit(1, Push("Select Point..."));
  test::EngineFaults faults;
  // A single failure, meant for the dialog that the click brings back; later reads succeed.
  faults.Fail(RdmCall::kReadRecord, kRdmIoError, /*times=*/1);
  ClickAt({300, 450});
  EXPECT_THAT(boxes.TakeTexts().back(), ::testing::StartsWith("Unable to retrieve the index"));
  EXPECT_EQ(Stored(), Texts{"1.1 REG"});
}

// Another workstation moves the zones that this one shows and leaves alone. Whatever this one does
// next with the page or a zone, it does not move them back.
TEST_F(ViewerTest, AZoneThatAnotherWorkstationHasMovedStaysWhereItPutIt) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"save", [&] { Click(form(), "Save"); }},
      {"another page", [&] { Spin("pageSpin", "up"); }},
      {"open the zone", [&] { Edit(1, Use("OCR", "Number")); }},
      {"close", [&] { EXPECT_TRUE(Close()); }},
  };
  const ZoneRect theirs = {RectOf(1).left, RectOf(3).top, RectOf(1).right, RectOf(3).bottom};
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    UseNewClass({kQueueScan, kQueueOcrIndex});
    Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
    ASSERT_TRUE(Start());
    // The display still shows the old rectangles, equal to those in drawnRects_. MovedHere
    // therefore denies a move, and SaveZoneRect returns without writing, even though the record
    // differs.
    ASSERT_EQ(Load()->WriteZoneRect(1, 1, theirs), kOk);
    ASSERT_EQ(Load()->WriteZoneRect(1, 2, RectOf(4)), kOk);
    leave();
    EXPECT_EQ(StoredZone(1, 1).m_zoneRect, theirs);
    EXPECT_EQ(StoredZone(1, 2).m_zoneRect, RectOf(4));
    ExpectBoxes({});
    Exit();
  }
}

}  // namespace
}  // namespace tarnel
