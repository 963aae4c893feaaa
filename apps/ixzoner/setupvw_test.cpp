// The form and the small dialogs that it opens.

#include "apps/ixzoner/app_fixture.h"
#include "platform/os/file_system.h"
#include "platform/ui/text.h"
#include "tests/support/window_checks.h"

namespace tarnel {
namespace {

using os::BoxAnswer;
using test::Click;
using test::Find;
using test::ModalEnd;
using test::RunModal;
using test::Texts;
using ::testing::ElementsAre;

// The tests work the form through its widgets, found by object name, and judge it by the status
// text, the message boxes and a fresh Load() of what is stored, so that values held only by the
// open form do not count as saved.
class FormTest : public test::AppTest {
 protected:
  // The click is passed as a function because the dialog runs inside it: RunModal has to have the
  // script ready before the click is made. The result tells how the dialog ended, such as kCancel,
  // or kLeftOpen when it refused the input.
  ModalEnd Open(const char* button, const test::ModalScript& script) {
    return RunModal([&] { Click(Find(form(), button)); }, script);
  }

  // Fits only dialogs with a line edit, since findChild gives null without one. Return stands for
  // the default button, so a refused entry shows as kLeftOpen.
  ModalEnd Enter(const char* button, const QString& text) {
    return Open(button, [&](QDialog& dialog) {
      test::Type(dialog.findChild<QLineEdit*>(), text);
      test::Press(dialog, Qt::Key_Return);
    });
  }

  // In Qt a widget also counts as disabled when one of its parents is, so this holds for controls
  // that are switched off as a group.
  bool Enabled(const char* name) { return Find(form(), name)->isEnabled(); }
};

TEST_F(FormTest, EveryWindowIsUsable) {
  Given({{1, ZONE_REGISTRATION, "Vendor"}});
  ASSERT_TRUE(Start());
  test::Show(form());
  test::ExpectUsable(form());
  Find(form(), "browseSampleButton")->setFocus();
  EXPECT_THAT(test::TabOrder(form()),
              ElementsAre("browseSampleButton", "browseDictionaryButton", "pageSpin",
                          "goToPageButton", "zoneSpin", "goToZoneButton", "deleteZoneButton",
                          "defineZoneRadio", "wholePageButton", "languageButton",
                          "imageCleanupButton", "saveButton", "closeButton"));
  // The form and the viewer are used side by side, so neither may cover the other when they open.
  EXPECT_FALSE(display().window()->geometry().intersects(form().geometry()));
  for (const char* button : {"goToPageButton", "goToZoneButton", "browseDictionaryButton"}) {
    Open(button, test::ExpectUsable);
  }
  Edit(1, [](QDialog& dialog) {
    test::ExpectUsable(dialog);
    EXPECT_THAT(test::TabOrder(dialog),
                ElementsAre("fieldCombo", "typeCombo", "unrestrictedRadio", "spellCheckRadio",
                            "advancedButton", "selectPointButton", "regTextEdit", "OK", "Cancel"));
    // The advanced dialog opens on top of the zone's dialog, so it needs a RunModal of its own
    // inside the script of the outer one.
    RunModal([&] { Click(dialog, "Advanced..."); }, test::ExpectUsable);
  });
}

TEST_F(FormTest, ControlsFollowTheSampleTheZonesAndTheMouseMode) {
  ASSERT_TRUE(Start());
  // With || inside EXPECT_FALSE a single enabled control fails the check; the && further down
  // likewise demands that both are enabled.
  EXPECT_FALSE(Enabled("pageSpin") || Enabled("zoomImageRadio") || Enabled("deleteZoneButton"));
  Browse(kSample);
  Draw(1, Use("MANUAL", "Due"));
  // A MANUAL zone alone does not make the settings for recognition available; the OCR zone drawn
  // next does.
  EXPECT_FALSE(Enabled("languageButton") || Enabled("browseDictionaryButton"));
  Draw(2, Use("OCR", "Vendor"));
  EXPECT_TRUE(Enabled("languageButton") && Enabled("imageCleanupButton"));

  Click(form(), "Zoom Image");
  EXPECT_EQ(display().Get(Display::kMode), Display::kModeZoom);
  EXPECT_FALSE(Enabled("zoneSpin") || Enabled("deleteZoneButton"));
  // Opening a sample while zooming must bring the mouse back to defining. The viewer's mode, the
  // radio button and the zone controls are checked separately, because they could come to
  // disagree.
  Browse(kSample);
  EXPECT_EQ(display().Get(Display::kMode), Display::kModeDefine);
  EXPECT_TRUE(Find<QAbstractButton>(form(), "defineZoneRadio")->isChecked());
  EXPECT_TRUE(Enabled("zoneSpin"));
}

TEST_F(FormTest, SpinsStepThroughPagesAndZones) {
  // Page 2 is left without zones. The status gives the page of the pages, then the zone's number
  // on its page of the zones in the whole document: the zone on page 3 is "3/3 1/3", and page 2
  // shows a star.
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}, {3, ZONE_OCR, "Number"}});
  ASSERT_TRUE(Start());
  const char* const steps[][3] = {
      {"zoneSpin", "down", "1/3 1/3"}, {"pageSpin", "down", "1/3 1/3"},
      {"zoneSpin", "up", "1/3 2/3"},   {"zoneSpin", "up", "3/3 1/3"},
      {"zoneSpin", "up", "3/3 1/3"},   {"pageSpin", "up", "3/3 1/3"},
      {"pageSpin", "down", "2/3 */3"}, {"zoneSpin", "down", "1/3 2/3"},
      {"pageSpin", "up", "2/3 */3"},   {"zoneSpin", "up", "3/3 1/3"},
      {"zoneSpin", "down", "1/3 2/3"},
  };
  // Each step starts where the one before it ended, so the order of the rows matters. At either
  // end a step changes nothing; from page 2 the zone spin goes down to the last zone of page 1 and
  // up to the first of page 3.
  for (const auto& [spin, arrow, status] : steps) {
    Spin(spin, arrow);
    EXPECT_EQ(Status(), status) << spin << ' ' << arrow;
  }
  EXPECT_EQ(display().Get(Display::kSelectedZone), 2);
}

// A user who zooms to check a zone must come back to that zone, not to another one of the page.
TEST_F(FormTest, ZoomingLeavesTheZoneThatWasCurrent) {
  // Zone 2 lies between two others, so that a click or drag which wrongly picked a zone would show
  // as 1 or 3.
  Given({{1, ZONE_OCR, "Vendor"},
         {1, ZONE_MANUAL, "Due"},
         {1, ZONE_OCR, "Number"},
         {2, ZONE_OCR, "Remark"}});
  ASSERT_TRUE(Start());
  const std::function<void()> looks[] = {
      [&] { ClickAt(Inside(1)); },
      [&] { Drag(Inside(1), Inside(3)); },
      [&] { Click(Find(form(), "wholePageButton")); },
  };
  for (const auto& look : looks) {
    // Zone 2 is made current anew for each look, so that one look cannot influence the next.
    Enter("goToZoneButton", "2");
    Click(form(), "Zoom Image");
    look();
    EXPECT_EQ(Status(), "1/3 2/4");
    Click(form(), "Define Zone");
    EXPECT_EQ(Status(), "1/3 2/4");
    EXPECT_EQ(display().Get(Display::kSelectedZone), 2);
  }

  // Another page has none of the zones that were current.
  Click(form(), "Zoom Image");
  Spin("pageSpin", "up");
  Click(form(), "Define Zone");
  // The star means that no zone is current, not that the page has none: page 2 holds the fourth
  // zone, but turning to it while zooming selects nothing.
  EXPECT_EQ(Status(), "2/3 */4");
  EXPECT_EQ(display().Get(Display::kSelectedZone), 0);
  ExpectBoxes({});
}

TEST_F(FormTest, GoToChecksTheNumber) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}, {2, ZONE_OCR, "Number"}});
  ASSERT_TRUE(Start());
  // The range comes from the sample's three pages and not from the zones, which end on page 2.
  const std::string badPage =
      "Invalid page number entered. The valid range of pages for this document is 1 to 3.";
  const std::string badZone = "Invalid zone number entered. There are 2 zones on page 1.";
  const struct {
    const char* button;
    const char* text;
    Texts boxes;
    const char* status;
  } cases[] = {
      {"goToZoneButton", "2", {}, "1/3 2/3"},
      {"goToZoneButton", "3", {badZone}, "1/3 2/3"},
      {"goToZoneButton", "-1", {badZone}, "1/3 2/3"},
      {"goToZoneButton", "", {"No zone number entered."}, "1/3 2/3"},
      {"goToZoneButton", "001", {"Invalid zone number."}, "1/3 2/3"},
      {"goToPageButton", "4", {badPage}, "1/3 2/3"},
      {"goToPageButton", "-5", {badPage}, "1/3 2/3"},
      {"goToPageButton", "abc", {"Invalid page number."}, "1/3 2/3"},
      {"goToPageButton", "2x", {}, "2/3 1/3"},
      {"goToZoneButton",
       "3",
       {"Invalid zone number entered. There is only one zone on page 2."},
       "2/3 1/3"},
  };
  // A refused number leaves the place as it was, and each row goes on from the last. "2x" leads to
  // page 2, which is why the final row is told of only one zone.
  for (const auto& each : cases) {
    SCOPED_TRACE(each.text);
    Enter(each.button, each.text);
    ExpectBoxes(each.boxes);
    EXPECT_EQ(Status(), each.status);
  }
}

TEST_F(FormTest, AMovedZoneIsStoredBySaveAndBeforeThePageIsDrawnAgain) {
  // The zone on page 2 gives both the page spin and the zone spin somewhere to go, so that they
  // leave the page with the moved rectangle.
  Given({{1, ZONE_MANUAL, "Due"}, {2, ZONE_REGISTRATION, ""}});
  const std::function<void()> commands[] = {
      [&] { Spin("pageSpin", "up"); },
      [&] { Spin("zoneSpin", "up"); },
      [&] { Click(Find(form(), "wholePageButton")); },
      [&] { Browse(kSample); },
      [&] { Click(form(), "Save"); },
  };
  for (const auto& command : commands) {
    // Puts the rectangle back to its first place. Otherwise the move stored by the previous
    // command would let the next one pass without storing anything.
    ASSERT_EQ(Load()->WriteZoneRect(1, 1, RectOf(1)), kOk);
    ASSERT_TRUE(Start());
    MoveZone(1);
    command();
    // MoveZone shifts the rectangle by 50, so the left edge goes from 40 to 90.
    EXPECT_EQ(StoredZone(1, 1).m_zoneRect.left, RectOf(1).left + 50);
    Exit();
  }
  ExpectBoxes({});
}

TEST_F(FormTest, ASampleThatCannotServeLeavesTheSetupAlone) {
  // The only zone is on page 3, so a sample needs at least three pages; SHORT.TIF has two.
  Given({{3, ZONE_OCR, "Vendor"}});
  PutScan("C:\\SHORT.TIF", 2);
  test::PutFile("C:\\TEXT.TIF", "no image");
  ASSERT_TRUE(Start());

  Browse("C:\\SHORT.TIF");
  ExpectBoxes({"The new sample file contains fewer pages"});
  // The previous sample is open again, at the page and zone shown before.
  EXPECT_EQ(display().window()->windowTitle(), kSample);
  EXPECT_EQ(Status(), "3/3 1/1");

  // With one page the previous sample is too short for the zone as well, so the form ends up
  // without a sample.
  PutScan(kSample, 1);  // Now there is nothing to go back to.
  Browse("C:\\SHORT.TIF");
  ExpectBoxes({"The new sample file contains fewer pages"});
  EXPECT_EQ(Status(), "0/0 0/0");

  Browse("C:\\TEXT.TIF");
  Browse("C:\\GONE.TIF");
  Click(form(), "Save");
  ExpectBoxes({"The Display Viewer could not open image 'C:\\TEXT.TIF'.",
               "The Display Viewer could not open image 'C:\\GONE.TIF'.",
               "A sample file must be selected."});
  // Closing succeeds and the stored sample is still the first one: the failed attempts have not
  // counted as changes to the setup.
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), 3);
  EXPECT_EQ(Load()->setup().m_sampleFile, kSample);
}

TEST_F(FormTest, AMissingSampleGivesWayToAFileThatHoldsTheZonesWhateverItsPath) {
  Given({{2, ZONE_MANUAL, "Due"}});
  PutScan("C:\\NEW SCANS\\A.TIF", 2);
  PutScan("C:\\ONE.TIF", 1);
  ASSERT_EQ(os::Remove(kSample), os::Error::kNone);
  ASSERT_TRUE(Start("-u"));
  ExpectBoxes({"C:\\SCANS\\FIRST.TIF not found."});

  // Without a page shown before, a file too short for the zones is refused all the same.
  Browse("C:\\ONE.TIF");
  // The first box refuses the one-page file, as the zone is on page 2. The second comes from the
  // return to the stored sample, which has been removed.
  ExpectBoxes({"The new sample file contains fewer pages",
               "The Display Viewer could not open image 'C:\\SCANS\\FIRST.TIF'."});
  EXPECT_EQ(Status(), "0/0 0/0");
  // The space in the folder's name is deliberate: the path has to survive being stored and opened
  // again by the second start.
  Browse("C:\\NEW SCANS\\A.TIF");
  Click(form(), "Save");
  EXPECT_TRUE(Close());
  Exit();

  ASSERT_TRUE(Start("-u"));
  // The form opens at the document's first zone, which is on page 2, and not at page 1.
  EXPECT_EQ(Status(), "2/2 1/1");
  ExpectBoxes({});
}

// The OCR header and the class's validation record hold 250 bytes of a path.
TEST_F(FormTest, APathTooLongToStoreIsRefusedAndTheSetupKeepsItsOwn) {
  Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}});
  const std::string tooLong = "This path is too long to be stored: it may have at most 250 bytes";
  ASSERT_TRUE(Start());
  // The second letter takes two bytes, so its paths have far fewer than 251 characters. Only a
  // check that counts bytes refuses them.
  for (const char* letter : {"D", "\xC3\x89"}) {
    const std::string sample = test::PathOfSize(251, "A.TIF", letter);
    const std::string words = test::PathOfSize(251, "WORDS.TXT", letter);
    SCOPED_TRACE(sample);
    // Both files exist and the scan has enough pages, so the length is the only reason left to
    // refuse them.
    PutScan(sample, 3);
    test::PutFile(words, "");

    Browse(ui::ToQt(sample));
    // A typed path is refused by the dialog, which stays open. A path picked with Browse is
    // refused before it reaches the line edit.
    EXPECT_EQ(Enter("browseDictionaryButton", ui::ToQt(words)), ModalEnd::kLeftOpen);
    Open("browseDictionaryButton", [&](QDialog& dialog) {
      PickFile([&] { Click(dialog, "Browse..."); }, ui::ToQt(words));
      EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "");
      Click(dialog, "OK");
    });
    // The boxes come in the order of the attempts: the sample, the typed dictionary, the picked
    // one. Only the sample's box gives the size.
    ExpectBoxes({tooLong + ", and it has 251.", tooLong, tooLong});
    EXPECT_EQ(display().window()->windowTitle(), kSample);
    EXPECT_EQ(Status(), "1/3 1/2");
  }
  Click(form(), "Save");
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), 3);
  EXPECT_EQ(Load()->setup().m_sampleFile, kSample);
  EXPECT_EQ(Load()->setup().m_dictionary, "");

  // The longest path that can be stored.
  const std::string sample = test::PathOfSize(250, "A.TIF", "\xC3\x89");
  PutScan(sample, 1);
  ASSERT_TRUE(Start());
  Browse(ui::ToQt(sample));
  Click(form(), "Save");
  EXPECT_TRUE(Close());
  Exit();
  ExpectBoxes({});
  EXPECT_EQ(Load()->setup().m_sampleFile, sample);
  // The sample's path is stored twice, in the setup and in the validation record, and both must
  // hold all 250 bytes.
  EXPECT_EQ(RecordsOfClass<LmrClassValidate>().at(0).text, sample);
}

TEST_F(FormTest, SaveStoresDictionaryLanguageAndCleanup) {
  test::PutFile("C:\\TARNEL\\ocrdict.txt", "");
  test::PutFile("C:\\WORDS.TXT", "");
  ASSERT_TRUE(Start("-a"));
  Browse(kSample);
  Draw(1, Use("OCR", "Vendor"));

  EXPECT_EQ(Open("browseDictionaryButton",
                 [](QDialog& dialog) {
                   // The dialog proposes this dictionary before one has been chosen; Cancel must
                   // not take it over.
                   EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "C:\\TARNEL\\ocrdict.txt");
                   Click(dialog, "Cancel");
                 }),
            ModalEnd::kCancel);
  EXPECT_EQ(Enter("browseDictionaryButton", "C:\\NONE.TXT"), ModalEnd::kLeftOpen);
  ExpectBoxes({"'C:\\NONE.TXT' does not exist."});
  Enter("browseDictionaryButton", "C:\\WORDS.TXT");
  EXPECT_EQ(Find<QLabel>(form(), "dictionaryName")->text(), "WORDS.TXT");
  Open("languageButton", [](QDialog& dialog) {
    test::Choose(test::Control<QComboBox>(dialog, "Language:"), "DUTCH");
    Click(dialog, "OK");
  });
  // Stores the dictionary and the language. Deskew is changed only afterwards, so it can reach the
  // store only through the question asked on closing.
  Click(form(), "Save");

  Open("imageCleanupButton", [](QDialog& dialog) {
    Click(dialog, "Deskew");
    Click(dialog, "OK");
  });
  // The answer has to be set before Close(), which asks about the unsaved cleanup setting.
  boxes.Answer(BoxAnswer::kYes);
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), 11);

  const auto stored = Load();
  EXPECT_EQ(stored->setup().m_dictionary, "C:\\WORDS.TXT");
  EXPECT_EQ(LanguageName(stored->setup().m_language), "DUTCH");
  EXPECT_EQ(stored->setup().m_deskew, 1);
  EXPECT_EQ(os::GetProfileString(ProgramProfile::FileName(), "Ixzoner", "Language Default"),
            "DUTCH");
}

// Another workstation, the test's own login, stores another sample file and deskew while this one
// has the form open. This one changes neither, and stores its form, a MANUAL zone and an OCR zone.
TEST_F(FormTest, ASaveKeepsWhatAnotherWorkstationStoredInTheFieldsThatThisOneLeftAlone) {
  Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
  const std::string kTheirs = "C:\\THEIRS.TIF";
  PutScan(kTheirs, 3);
  ASSERT_TRUE(Start());
  // This model is loaded and saved after Start(), so the open form still holds the values from
  // before.
  const auto other = Load();
  other->setup().SetSampleFile(kTheirs);
  other->setup().m_deskew = 1;
  // The value is set directly and not through the cleanup dialog, so the edited mark has to be set
  // along with it.
  other->setup().m_cleanupEdited = true;
  ASSERT_EQ(other->SaveFormRecords(), kOk);

  const auto expectTheirs = [&](const char* after) {
    SCOPED_TRACE(after);
    // Loads anew on each call, to see what is stored and not what the open form or the other model
    // holds.
    const auto stored = Load();
    EXPECT_EQ(stored->setup().m_sampleFile, kTheirs);
    EXPECT_EQ(RecordsOfClass<LmrClassValidate>().at(0).text, kTheirs);
    EXPECT_EQ(stored->setup().m_deskew, 1);
  };
  Click(form(), "Save");
  expectTheirs("the form");
  Edit(2, Use("MANUAL", "Remark"));
  expectTheirs("a MANUAL zone");
  Edit(1, Use("OCR", "Number"));
  expectTheirs("an OCR zone");

  // What this one changes is stored beside it.
  Open("imageCleanupButton", [](QDialog& dialog) {
    // Despeckle is set in the same dialog as deskew. Storing the cleanup settings as one block
    // would put back this form's old deskew.
    Click(dialog, "Despeckle");
    Click(dialog, "OK");
  });
  Click(form(), "Save");
  expectTheirs("a change of another value");
  EXPECT_EQ(Load()->setup().m_despeckle, 1);
  ExpectBoxes({});
}

// Each engine call of a Save is made to fail in turn. The form's records are stored wholly or not
// at all, and a Save that says nothing has stored the moved rectangle too.
TEST_F(FormTest, SaveStoresTheFormWhollyOrNotAtAllAndSaysWhatItCouldNotStore) {
  constexpr const char* kOthers = "C:\\OTHERS.TIF";
  PutScan(kOthers, 3);
  test::PutFile("C:\\WORDS.TXT", "");
  for (const RdmCall call : {RdmCall::kReadRecord, RdmCall::kCreateRecord, RdmCall::kWriteRecord,
                             RdmCall::kEndTransaction}) {
    // Each kind of call gets a class of its own, as the round before has already stored the new
    // values in its class.
    UseNewClass({kQueueScan, kQueueOcrIndex, kQueueIndex});
    Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
    ASSERT_TRUE(Start());
    Browse(kOthers);
    Enter("browseDictionaryButton", "C:\\WORDS.TXT");
    Open("imageCleanupButton", [](QDialog& dialog) {
      Click(dialog, "Deskew");
      Click(dialog, "OK");
    });
    MoveZone(1);
    // The four values are spread over the setup and the validation record, so a save that stopped
    // halfway shows as a mixture of old and new.
    const auto records = [this] {
      const auto stored = Load();
      return Texts{stored->setup().m_sampleFile,
                   std::string(RecordsOfClass<LmrClassValidate>().at(0).text),
                   stored->setup().m_dictionary, std::to_string(stored->setup().m_deskew)};
    };
    const Texts before = records();
    const Texts after = {kOthers, kOthers, "C:\\WORDS.TXT", "1"};
    // Fails a later call on each turn. If a Save made two such calls, skip 0 and 1 would hit the
    // first and the second, and skip 2 neither; that Save says nothing and ends the loop.
    for (int skip = 0;; ++skip) {
      SCOPED_TRACE(os::Format("call %d, skip %d", static_cast<int>(call), skip));
      test::EngineFaults faults;
      faults.Fail(call, kRdmIoError, /*times=*/1, skip);
      Click(form(), "Save");
      // The fault may still be pending when Save made fewer calls. It has to go before records(),
      // which reads through the same engine.
      faults.Reset();
      const bool told = !boxes.TakeTexts().empty();
      const Texts stored = records();
      // A Save that reported an error may have stored the form all the same, for instance when
      // only the rectangle failed, so both states are accepted, but no mixture.
      EXPECT_TRUE(stored == before || stored == after) << ::testing::PrintToString(stored);
      if (told) continue;
      EXPECT_EQ(stored, after);
      EXPECT_EQ(StoredZone(1, 1).m_zoneRect.left, RectOf(1).left + 50);
      break;
    }
    // Ends the test at the first kind of call that failed, before another class is set up.
    ASSERT_FALSE(HasFailure());
    Exit();
  }
}

}  // namespace
}  // namespace tarnel
