// Start-up, modes, close path and completion codes.
#include "apps/ftzoner/app_fixture.h"
#include "platform/os/profile.h"

namespace tarnel {
namespace {

constexpr auto kYes = os::BoxAnswer::kYes;
constexpr auto kNo = os::BoxAnswer::kNo;
constexpr auto kCancel = os::BoxAnswer::kCancel;

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class FullTextRunTest : public test::FullTextAppTest {
 protected:
  // The section is the one that CZonerApp's constructor gives as profileSection.
  static std::string ProfileLanguage() {
    return os::GetProfileString(ProfilePath(), "Ftzoner", "Language Default");
  }
};

TEST_F(FullTextRunTest, AStartThatFindsNoClassPostsZero) {
  EXPECT_FALSE(StartWith("-Add"));
  EXPECT_EQ(Exit(), HOSTCODE_NONE);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kErrNoClassSwitch)));

  EXPECT_FALSE(StartWith("-C:xyz"));
  EXPECT_EQ(Exit(), HOSTCODE_NONE);

  // The class ID is read as hexadecimal: 2A is 2 * 16 + 10, hence the "42" in the message. The
  // texts taken below belong to this start and the one before.
  EXPECT_FALSE(StartWith("-C:2A"));
  EXPECT_EQ(Exit(), HOSTCODE_NONE);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kErrClassMissing), Text(kErrClassName, "42")));
  EXPECT_THAT(
      test::ErrorLogLines().back(),
      testing::ContainsRegex(",0x000a0585,.*,OCR Full Text and Image Cleanup Setup,.*,WS074,"));

  {
    // The variable is missing for this block only, since the start after it needs a workstation
    // again.
    const test::ScopedEnvironment noWorkstation("VOREDORO", std::nullopt);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Exit(), HOSTCODE_NONE);
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kErrNoWorkstationId)));
  }

  // The login lasts as long as this object, so it is still held when the program starts. The name
  // ends in the '4' that CZonerApp gives as its userIdDigit.
  const auto sameUser = test::LoginAs("WS074");
  EXPECT_FALSE(Start());
  EXPECT_EQ(Exit(), HOSTCODE_NONE);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr("already logged in")));
}

// The host still hears of the run, and the log tells of the bad switch once, whoever reads it.
TEST_F(FullTextRunTest, AMalformedCommandLineIsLoggedOnce) {
  const struct {
    std::optional<std::string> workstation;
    std::string switches;
  } cases[] = {
      {"WS07", "-C:xyz"},
      {"WS07", "-C:xyz -C:zz"},
      {std::nullopt, "-C:xyz -C:zz"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.switches);
    const test::ScopedEnvironment workstation("VOREDORO", each.workstation);
    // The log grows from case to case, so each case counts from its own beginning.
    const size_t before = test::ErrorLogLines().size();
    EXPECT_FALSE(StartWith(each.switches));
    EXPECT_EQ(Exit(), HOSTCODE_NONE);
    const std::vector<std::string> lines = test::ErrorLogLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_THAT(lines.back(), HasSubstr(",0x0005002d,"));
  }
  boxes.TakeTexts();
}

TEST_F(FullTextRunTest, ASetupThatCannotBeLoadedEndsTheRun) {
  GivenSetup();
  const auto setup = StoredSetup();
  // The zones go but the header stays. LoadSetup therefore finds a setup and sets the status, and
  // then fails in Load, which is why the code is HOSTCODE_EXISTING and not HOSTCODE_NONE.
  ASSERT_EQ(setup->DeleteAllZones(setup->m_fullTextHeaderId), kOk);
  EXPECT_FALSE(Start());
  EXPECT_EQ(Exit(), HOSTCODE_EXISTING);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kErrZoneMissing), Text(kErrHeaderMissing)));
}

TEST_F(FullTextRunTest, TheDeleteModesNeedNoWindow) {
  GivenSetup();
  // This mode returns before anything is deleted, and the counts show the setup still in place.
  EXPECT_FALSE(Start("-I"));
  EXPECT_EQ(Exit(), HOSTCODE_OBSOLETE_DELETED);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 0, 1, 1, 1));
  // The second spelling finds nothing left to delete and still reports success.
  for (const char* mode : {"/DELETE", "-d"}) {
    EXPECT_FALSE(Start(mode));
    EXPECT_EQ(Exit(), HOSTCODE_DELETED);
    EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 0));
  }
}

TEST_F(FullTextRunTest, AFailedDeletionAndAnUnknownModeOpenTheWindow) {
  GivenSetup();
  test::EngineFaults faults;
  // The fault stays in force for the rest of the test, which needs no further deletion.
  faults.Fail(RdmCall::kDelete, kRdmIoError);
  ASSERT_TRUE(Start("-D"));
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(Text(LmrFoldStatus(kRdmIoError)), Text(kErrFullTextHeaderDelete)));
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), HOSTCODE_DELETE_FAILED);

  // An unknown mode is reported and then counts as none. HOSTCODE_EXISTING also shows that the
  // failed deletion has left the setup in place.
  ASSERT_TRUE(Start("-X"));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgValidModes), Text(kErrUnknownMode, "-x")));
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), HOSTCODE_EXISTING);
  EXPECT_EQ(ProfileLanguage(), "GERMAN");
}

TEST_F(FullTextRunTest, LeavingANewSetupUnsavedNeedsConsentAndWritesNothing) {
  // An index zone of the same class does not make a full-text setup: the run still counts as a new
  // one.
  COcrIndexTemplate index(&database, docClass.id, &environment);
  ASSERT_EQ(SaveIndexZone(index, 1, 1), kOk);
  ASSERT_TRUE(Start("-Add"));
  EXPECT_EQ(form().windowTitle(), "OCR Full Text and Image Cleanup Setup - 'Invoices'");
  // The form is untouched, so there is no question about saving. Cancel answers the one about the
  // required information and keeps the window open.
  EXPECT_FALSE(CloseAnswering({kCancel}));
  test::Choose(outputFormat(), "None");
  // Now there are two questions: No to saving lets SettleChanges go on, and OK then confirms
  // leaving with the setup incomplete.
  EXPECT_TRUE(CloseAnswering({kNo, os::BoxAnswer::kOk}));

  const auto incomplete = StartsWith("All of the required information");
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(incomplete, Text(kMsgSaveChanges), incomplete));
  EXPECT_EQ(Exit(), HOSTCODE_NOT_ADDED);
  EXPECT_EQ(StoredSetup()->m_fullTextHeaderId, 0);
  EXPECT_EQ(ProfileLanguage(), "");
}

TEST_F(FullTextRunTest, TheWindowStaysUntilTheSaveOnCloseSucceeds) {
  ASSERT_TRUE(Start());
  test::Click(form(), "Correct");
  // Yes leads to the check of the form, which fails for want of an output format, so no save is
  // tried.
  EXPECT_FALSE(CloseAnswering({kYes}));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgSaveChanges), Text(kMsgSelectOutputFormat)));

  test::Choose(outputFormat(), "None");
  {
    // The fault ends with this block, so that the third attempt to close can store the setup.
    test::EngineFaults faults;
    faults.Fail(RdmCall::kEndTransaction, kRdmNoSpace);
    EXPECT_FALSE(CloseAnswering({kYes}));
  }
  EXPECT_THAT(
      boxes.TakeTexts(),
      ElementsAre(Text(kMsgSaveChanges), Text(LmrFoldStatus(kRdmNoSpace)), Text(kErrSaveFullText)));

  EXPECT_TRUE(CloseAnswering({kYes}));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgSaveChanges)));
  EXPECT_EQ(Exit(), HOSTCODE_SAVED);
  EXPECT_EQ(StoredSetup()->m_spellMode, kSpellModeCorrect);
  EXPECT_EQ(ProfileLanguage(), "ENGLISH - UNITED STATES");
}

TEST_F(FullTextRunTest, AClickThatComesTooLateDoesNothing) {
  GivenSetup();
  ASSERT_TRUE(Start());
  auto* close = test::Control<QAbstractButton>(form(), "Close");
  auto* save = test::Control<QAbstractButton>(form(), "Save");
  // A direct call of click() reaches the button although the modal dialog blocks the mouse and the
  // keyboard, so the program itself has to ignore it.
  InDialog("Image Cleanup...", [&](QDialog&) { close->click(); });
  ASSERT_TRUE(form().isVisible());

  ASSERT_TRUE(Close());
  // Closing has only hidden the window, so the button still exists, but the template behind it is
  // gone. HOSTCODE_EXISTING shows that nothing was saved.
  save->click();
  form().close();
  EXPECT_EQ(Exit(), HOSTCODE_EXISTING);
}

TEST_F(FullTextRunTest, AComparisonThatFailsStillAsks) {
  GivenSetup();
  ASSERT_TRUE(Start());
  test::EngineFaults faults;
  // The form is unchanged, but the comparison cannot say so: ChangesPending takes any answer other
  // than a clear no as a reason to ask.
  faults.Fail(RdmCall::kKeyFind, kRdmIoError);
  EXPECT_FALSE(CloseAnswering({kCancel}));
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(Text(LmrFoldStatus(kRdmIoError)), Text(kMsgSaveChanges)));
}

}  // namespace
}  // namespace tarnel
