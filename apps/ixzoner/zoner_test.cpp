// Start-up, the modes, the close path and the completion codes.

#include "apps/ixzoner/app_fixture.h"
#include "apps/ixzoner/completion.h"

namespace tarnel {
namespace {

using os::BoxAnswer;
using test::Texts;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ZonerTest = test::AppTest;

// Each row gives the status, whether nothing was stored at the start, and the OCR zones then and
// now. An existing setup going from 0 to 2 gives 13 and from 2 to 0 gives 14, while 2 to 1 stays
// 3. The obsolete deletion keeps its 7 although its count also drops to 0.
TEST(CompletionCodeTest, TellsSetupsApartByTheirOcrZones) {
  const std::pair<RunOutcome, int> cases[] = {
      {{HOSTCODE_SAVED, true, 0, 1}, 11},
      {{HOSTCODE_SAVED, true, 0, 0}, 12},
      {{HOSTCODE_EXISTING, false, 0, 2}, 13},
      {{HOSTCODE_EXISTING, false, 2, 0}, 14},
      {{HOSTCODE_EXISTING, false, 2, 1}, 3},
      {{HOSTCODE_EXISTING, false, 0, 0}, 3},
      {{HOSTCODE_OBSOLETE_DELETED, false, 2, 0}, 7},
  };
  for (const auto& [run, code] : cases) EXPECT_EQ(CompletionCode(run), code);
}

TEST_F(ZonerTest, AStartThatFailsSaysWhyAndLeavesTheSetupAlone) {
  Given({{1, ZONE_OCR, "Vendor"}});
  // The class id is passed in hexadecimal, which is why the case with 2A is reported as id 42.
  const std::string own = os::Format("-C:%X", classId);
  const struct {
    std::optional<std::string> workstation;
    std::string switches;
    Texts boxes;
    int code;
  } cases[] = {
      {std::nullopt, own, {"The environment variable VOREDORO"}, 0},
      {"WS07", own + " junk", {}, 0},
      {"WS07", "-a", {"No document class was given."}, 0},
      {"EIGHT678", own, {""}, 2},
      {"WS07", "-C:2A", {"", "Unable to obtain the name of the document class with id 42."}, 2},
      {"WS07", own + " /X", {"Valid modes are", "The command line switch '-x' is not valid."}, 3},
  };
  // The cases share one stored zone, so the check after the loop covers all the failed starts
  // together.
  for (const auto& each : cases) {
    SCOPED_TRACE(each.switches);
    const test::ScopedEnvironment workstation("VOREDORO", each.workstation);
    EXPECT_FALSE(StartWith(each.switches));
    EXPECT_EQ(Exit(), each.code);
    ExpectBoxes(each.boxes);
  }
  EXPECT_EQ(Stored(), Texts{"1.1 OCR Vendor"});
  EXPECT_THAT(test::ErrorLogLines(),
              Contains(HasSubstr(",OCR Index and Zoning Setup,1.0.00.00,WS072,zoner.cpp,")));
}

// Wherever in the start-up the database gives way, the host is never told to remove the queue.
TEST_F(ZonerTest, AFailingDatabaseNeverCostsTheStoredZones) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_OCR, "Number"}, {1, ZONE_MANUAL, "Due"}});
  bool started = false;
  // Each round lets one more record read succeed before a single one fails, which moves the fault
  // step by step through the start-up. The loop ends with the first start that gets through.
  for (int reads = 0; !started; ++reads) {
    SCOPED_TRACE(reads);
    test::EngineFaults faults;
    faults.Fail(RdmCall::kReadRecord, kRdmIoError, /*times=*/1, reads);
    started = Start();
    // Code 9 would tell the host that the queue is removed, so only 2 and 3 are acceptable here.
    EXPECT_THAT(Exit(), ::testing::AnyOf(2, 3));
    EXPECT_FALSE(boxes.TakeTexts().empty());
    // The fault must be gone before Stored reads the database.
    faults.Reset();
    ASSERT_EQ(Stored(), (Texts{"1.1 OCR Vendor", "1.2 OCR Number", "1.3 MANUAL Due"}));
  }
}

TEST_F(ZonerTest, AClassNeedsAnIndexField) {
  // The fixture's class is replaced by one without fields, so the start ends in CheckIndexFields.
  classId = test::AddDocClass(database, {.name = "Letters", .fields = {}}).id;
  EXPECT_FALSE(Start("-Add"));
  EXPECT_EQ(Exit(), 2);
  ExpectBoxes({"No index fields found"});
}

TEST_F(ZonerTest, DeleteMode) {
  Given({{1, ZONE_OCR, "Vendor"}, {2, ZONE_MANUAL, "Due"}});
  {
    // The scope ends the fault before the next run, which then deletes the same two zones.
    test::EngineFaults faults;
    faults.Fail(RdmCall::kWriteRecord, kRdmIoError);
    EXPECT_FALSE(Start("-d"));
    EXPECT_EQ(Exit(), 5);
    EXPECT_THAT(boxes.TakeTexts(), Contains(HasSubstr("for document class 'Invoices'.")));
  }
  EXPECT_FALSE(Start("/DELETE"));
  EXPECT_EQ(Exit(), 4);
  EXPECT_THAT(Stored(), IsEmpty());

  // Nothing is left to delete now: the host gets 2, and the user sees no box.
  EXPECT_FALSE(Start("-d"));
  EXPECT_EQ(Exit(), 2);
  ExpectBoxes({});
}

// A commit that fails anywhere in the deletion leaves the whole setup, which the host then keeps.
TEST_F(ZonerTest, DeleteModeLandsWholeOrNotAtAll) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}, {2, ZONE_MANUAL, "Remark"}});
  const Texts before = Stored();
  // Each round fails a later commit. While the program answers 5, the zones and the sample file
  // must be untouched. Code 4 means that the deletion finished before the fault could hit it, so
  // every commit it makes has been tried.
  for (int commits = 0;; ++commits) {
    SCOPED_TRACE(commits);
    test::EngineFaults faults;
    faults.Fail(RdmCall::kEndTransaction, kRdmIoError, /*times=*/1, commits);
    EXPECT_FALSE(Start("-DELETE"));
    const int code = Exit();
    faults.Reset();
    // Throws away the failure messages, whose wording does not matter to this test.
    boxes.TakeTexts();
    if (code == 4) break;
    EXPECT_EQ(code, 5);
    ASSERT_EQ(Stored(), before);
    ASSERT_EQ(Load()->setup().m_sampleFile, kSample);
  }
  EXPECT_THAT(Stored(), IsEmpty());
}

TEST_F(ZonerTest, ObsoleteModeShowsTheFormOnlyWhenItFails) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_OCR, "Number"}});
  // Taking the field out of the class is what makes its zone obsolete.
  RemoveFromClass("Vendor");
  {
    test::EngineFaults faults;
    faults.Fail(RdmCall::kDelete, kRdmIoError);
    // The failed deletion is reported, yet the form opens so that the user can finish by hand. The
    // failure still reaches the host as 8.
    ASSERT_TRUE(Start("-i"));
    EXPECT_TRUE(Close());
    EXPECT_EQ(Exit(), 8);
    EXPECT_THAT(boxes.TakeTexts(), Contains(HasSubstr("all of the obsolete OCR Index")));
  }
  EXPECT_FALSE(Start("-i"));
  EXPECT_EQ(Exit(), 7);
  // The remaining zone has moved up from number 2 to number 1.
  EXPECT_EQ(Stored(), Texts{"1.1 OCR Number"});

  // This removes the last zone as well. CarryOutMode records the obsolete deletion, but NotifyHost
  // then finds no zones and replaces that status, so the code is 9 and not 7.
  RemoveFromClass("Number");
  EXPECT_FALSE(Start("-i"));
  EXPECT_EQ(Exit(), 9);
  ExpectBoxes({"All of the OCR zones were removed"});
}

TEST_F(ZonerTest, AHeaderLeftWithoutZonesGoesWithTheQueue) {
  // Stores only the headers. Closing then finds a loaded but empty list, deletes the headers and
  // reports the queue as removed.
  ASSERT_EQ(Load()->setup().SaveHeaders(), kOk);
  ASSERT_TRUE(Start("-u"));
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), 9);
  EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), IsEmpty());
}

// This workstation deletes its only zone while another stores one on the next page.
TEST_F(ZonerTest, ASetupThatAnotherWorkstationHasGivenZonesStaysWhenThisOneLeavesItEmpty) {
  Given({{1, ZONE_OCR, "Vendor"}});
  ASSERT_TRUE(Start("-u"));
  // This second call plays the other workstation: the running program does not know of the new
  // zone.
  Given({{2, ZONE_OCR, "Number"}});
  boxes.Answer(BoxAnswer::kYes);
  test::Click(form(), "Delete Zone");
  EXPECT_TRUE(Close());
  // The deletion on the way out is turned down because the zones have changed, and outside delete
  // mode that leaves status alone. The host gets the ordinary 3 and keeps the queue.
  EXPECT_EQ(Exit(), 3);
  ExpectBoxes({"Do you really want to delete Zone '1'?",
               "Another workstation has changed the zones of this class."});
  EXPECT_EQ(Stored(), Texts{"2.1 OCR Number"});
}

TEST_F(ZonerTest, LeavingANewSetupEmptyNeedsConsentAndWritesNoProfile) {
  ASSERT_TRUE(Start("-a"));
  // Either window can start the close, so a Cancel is tried from both, and both windows must stay.
  // With the final OK that makes three questions.
  boxes.Answer(BoxAnswer::kCancel);
  form().close();
  boxes.Answer(BoxAnswer::kCancel);
  display().window()->close();
  EXPECT_TRUE(form().isVisible() && display().isVisible());
  boxes.Answer(BoxAnswer::kOk);
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), 2);
  ExpectBoxes(Texts(3, "All of the required information"));
  EXPECT_THAT(os::ReadProfile(ProgramProfile::FileName()).Keys("Ixzoner"), IsEmpty());
}

TEST_F(ZonerTest, ANewSetupOfManualZones) {
  ASSERT_TRUE(Start("-a"));
  Browse(kSample);
  Draw(1, Use("MANUAL", "Due"));
  EXPECT_TRUE(Close());
  // Nothing was stored at the start and there is no OCR zone at the end, which is the case for 12
  // rather than 11.
  EXPECT_EQ(Exit(), 12);
  ExpectBoxes({});
  EXPECT_EQ(Load()->setup().m_sampleFile, kSample);
  EXPECT_EQ(os::GetProfileString(ProgramProfile::FileName(), "Ixzoner", "Country Default"),
            "UNITED STATES");
}

// The failed write is reported, but the close goes through all the same.
TEST_F(ZonerTest, AProfileThatCannotBeWrittenDoesNotHoldTheWindow) {
  Given({{1, ZONE_OCR, "Vendor"}});
  ASSERT_TRUE(Start());
  const test::ScopedFault fault(os::Operation::kWrite, ".INI", os::Error::kDiskFull);
  EXPECT_TRUE(Close());
  ExpectBoxes({"Unable to write the language and country defaults"});
}

TEST_F(ZonerTest, UnsavedChangesOutliveCancelledDialogsAndManualZones) {
  Given({{1, ZONE_OCR, "Vendor"}});
  PutScan("C:\\SCANS\\SECOND.TIF", 1);
  ASSERT_TRUE(Start("-u"));
  Browse("C:\\SCANS\\SECOND.TIF");
  // Cancelling these dialogs must not wipe out the record of the changes made before them.
  Edit(1, [](QDialog& dialog) {
    test::RunModal([&] { test::Click(dialog, "Advanced..."); }, Push("Cancel"));
    test::Click(dialog, "Cancel");
  });
  test::RunModal([&] { test::Click(test::Find(form(), "browseDictionaryButton")); },
                 Push("Cancel"));
  test::RunModal([&] { test::Click(test::Find(form(), "languageButton")); },
                 [](QDialog& dialog) {
                   test::Choose(test::Control<QComboBox>(dialog, "Language:"), "DUTCH");
                   test::Click(dialog, "OK");
                 });
  // The zone takes the sample file along, which both of its records hold, but not the language.
  Draw(2, Use("MANUAL", "Due"));
  EXPECT_EQ(Load()->setup().m_sampleFile, "C:\\SCANS\\SECOND.TIF");
  EXPECT_EQ(RecordsOfClass<LmrClassValidate>().at(0).text, "C:\\SCANS\\SECOND.TIF");

  // The save question is answered three ways: Cancel keeps the window, Yes with a failing write
  // keeps it too and reports the error, and Yes without the fault saves and closes.
  boxes.Answer(BoxAnswer::kCancel);
  EXPECT_FALSE(Close());
  {
    test::EngineFaults faults;
    faults.Fail(RdmCall::kWriteRecord, kRdmIoError);
    boxes.Answer(BoxAnswer::kYes);
    EXPECT_FALSE(Close());
    EXPECT_EQ(boxes.TakeTexts().back(), "Unable to save the OCR data.");
  }
  // The failed save must not have stored the new language.
  EXPECT_NE(LanguageName(Load()->setup().m_language), "DUTCH");
  boxes.Answer(BoxAnswer::kYes);
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), 3);
  EXPECT_EQ(LanguageName(Load()->setup().m_language), "DUTCH");
}

TEST_F(ZonerTest, AMovedRegistrationZoneStopsTheCloseOnce) {
  Given({{1, ZONE_REGISTRATION, ""}});
  ASSERT_TRUE(Start());
  MoveZone(1);
  // The move has set stopFlag. The first attempt fails and clears it, so the second succeeds
  // without another box.
  EXPECT_FALSE(Close());
  EXPECT_TRUE(Close());
  ExpectBoxes({"Registration zone '1' was moved"});
  EXPECT_EQ(StoredZone(1, 1).m_zoneRect.left, RectOf(1).left + 50);
}

}  // namespace
}  // namespace tarnel
