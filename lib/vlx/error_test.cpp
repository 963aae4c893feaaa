/*
 * Drives the error object in a sandbox with its own drive, clock and recorded message boxes, and
 * compares whole log lines and box texts. The fixture's environment and the clock's 1996-03-05
 * 14:30:09 fix the start of the lines, and the log's name with them. Tests that move the clock,
 * block the log or fail an operation show which failures wait, which give a box and which lose the
 * line.
 */
#include "lib/vlx/error.h"

#include "platform/os/file.h"
#include "platform/os/wildcard.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

constexpr std::string_view kLog = "C:\\TARNEL\\err_9603.txt";
constexpr std::string_view kMessages = "C:\\TARNEL\\vlxmsg.txt";

class VlxErrorTest : public test::SandboxTest {
 protected:
  VlxErrorTest() {
    // This local is gone before a test runs, so `error` has to hold copies of its fields.
    VlxEnvironment environment;
    environment.directory = test::kProductDirectory;
    environment.module = "Setup, Inc.";
    environment.userId = "WS072";
    environment.version = "3.0.01.05";
    error.SetEnvironment(&environment);
  }

  std::string Lookup(ResultCode code, size_t maxLength = 80) {
    std::string text = "untouched";
    EXPECT_EQ(error.LookupMessage(text, maxLength, code), kOk);
    return text;
  }

  VlxError error;
};

TEST_F(VlxErrorTest, WritesTwelveFieldsPerLine) {
  test::PutFile(kMessages, "0x00021000,Engine failure.\r\n");
  EXPECT_EQ(
      error.SetError(0x21000, {}, {1, -914, 0, 255}, Logging::kOn, {"D:\\WORK\\NAME.EXT", 42}),
      0x21000U);
  error.LogError("LmrObject::Read", {"lib/a_very_long_file_name.cpp", 7});
  // CR and LF each become a blank, and the empty file name falls back to the recorded NAME.EXT.
  error.LogError("two\r\nlines", {"", 8});

  const std::string start =
      "1996-03-05 14:30:09,0x00021000,0x00000001 (1),0xfffffc6e (-914),0x00000000 (0),"
      "0x000000ff (255),Setup, Inc.,3.0.01.05,WS072,";
  EXPECT_EQ(test::GetFile(kLog), start + "NAME.EXT,42,Engine failure.\r\n" +            //
                                     start + "a_very_long_fil,7,LmrObject::Read\r\n" +  //
                                     start + "NAME.EXT,8,two  lines\r\n");
}

TEST_F(VlxErrorTest, RecordsTheCallersPlaceAndResetKeepsTheEnvironment) {
  error.shown = 1;
  error.SetError(kErrDiskFull, std::string(300, 'x'), {}, Logging::kOff);
  // SetError must stay on the line directly above, because its default argument records the line
  // of the call.
  EXPECT_EQ(error.line + 1, __LINE__);
  EXPECT_EQ(error.GetSourceFile(), "error_test.cpp");
  EXPECT_EQ(error.message, std::string(255, 'x'));
  EXPECT_TRUE(error.shown);

  EXPECT_EQ(error.SetError(kOk), kOk);
  EXPECT_TRUE(error.message.empty());
  EXPECT_THAT(test::ErrorLogLines(), IsEmpty());

  error.Reset();
  EXPECT_FALSE(error.shown);
  EXPECT_EQ(error.userId, "WS072");
}

TEST_F(VlxErrorTest, NamesTheLogByYearsSince1900AndFallsBackToTheDrive) {
  // 2000 - 1900 is 100, which the two-digit format writes in full, followed by month 01.
  clock.now = {2000, 1, 1};
  error.LogError("here");
  EXPECT_THAT(test::FindFiles("C:\\TARNEL\\*.*"), ElementsAre("err_10001.txt"));

  // The empty directory is replaced before the first try, the missing one only after the open
  // fails with kPathNotFound.
  for (const char* directory : {"", "C:\\MISSING"}) {
    error.logDir = directory;
    error.LogError("fallback");
    EXPECT_EQ(error.logDir, "c:");
  }
  EXPECT_EQ(test::ErrorLogLines("C:\\").size(), 2U);

  // Now the fallback drive is missing as well, so the line is lost without a wait.
  const test::ScopedEnvironment noDrive("TARNEL_ROOT", root.path() + "/missing");
  error.LogError("lost");
  EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(VlxErrorTest, WaitsForABusyLogAndThenSaysSo) {
  os::File holder;
  ASSERT_EQ(
      holder.Open(kLog, os::Access::kWrite, os::Share::kExclusive, os::Disposition::kCreateNew),
      os::Error::kNone);
  error.LogError("lost");
  // Each of the 21 busy attempts is followed by a pause, the last one included.
  EXPECT_EQ(clock.slept, 21 * 2s);
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].text, "Unable to access error log file.");
  EXPECT_EQ(boxes.shown[0].caption, "Error Logger Utility");

  // The log is freed in the first pause, so the next attempt succeeds.
  clock.onSleep = [&] { holder.Close(); };
  error.LogError("kept");
  EXPECT_THAT(test::ErrorLogLines(), ElementsAre(testing::EndsWith(",kept")));
}

// No wait gives the rights, so the user hears of it at once, and of what is missing.
TEST_F(VlxErrorTest, SaysAtOnceThatALogClosedToThisUserIsRefused) {
  const test::ScopedFault shut(os::Operation::kOpen, "err_", os::Error::kAccessDenied);
  error.LogError("lost");
  EXPECT_THAT(boxes.TakeTexts(), IsEmpty());  // One that may not be made is lost without a word.

  test::PutFile(kLog, "");
  error.LogError("lost");
  EXPECT_EQ(clock.sleeps, 0);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Unable to access error log file.\n\nAccess to "
                                             "C:\\TARNEL\\err_9603.txt is denied."));
}

TEST_F(VlxErrorTest, LinesOfEightProgramsNeverMix) {
  constexpr int kLinesEach = 25;
  const std::string letters = "abcdefgh";
  std::vector<test::Process> programs;
  for (const char letter : letters) {
    programs.push_back(test::Process::Fork([&] {
      test::FakeClock hurried;
      // Sleeps for real, and longer the more often this program has slept, so that the others can
      // finish before its attempts run out.
      hurried.onSleep = [&] { ::usleep(2000 * static_cast<useconds_t>(hurried.sleeps)); };
      for (int line = 0; line < kLinesEach; ++line) error.LogError(std::string(5000, letter));
      return 0;
    }));
  }
  for (test::Process& program : programs) EXPECT_EQ(program.Wait(), 0);

  const std::vector<std::string> lines = test::ErrorLogLines();
  EXPECT_THAT(lines, testing::Each(testing::StartsWith("1996-03-05")));
  for (const char letter : letters) {
    // A torn or mixed line would miss the exact 5000 letters behind a comma and lower the count.
    EXPECT_THAT(
        lines,
        testing::Contains(testing::EndsWith(',' + std::string(5000, letter))).Times(kLinesEach));
  }
}

TEST_F(VlxErrorTest, LooksTextsUpInTheMessageFile) {
  std::string text = "untouched";
  EXPECT_EQ(error.LookupMessage(text, 80, 1), kErrNoMessageFile);
  EXPECT_EQ(text, "untouched");

  // The first line has no comma and is skipped; the second matches despite its capitals and wins
  // over the third.
  const std::string known =
      "0x0002100a\r\n0X0002100A, First, with a comma\r\n0x0002100a,Second\r\n";
  test::PutFile(kMessages, known);
  EXPECT_EQ(Lookup(0x2100A), " First, with a comma");
  EXPECT_EQ(Lookup(0x2100A, 6), " First");
  EXPECT_EQ(Lookup(1), "");

  // The "$" line stands before the code's own entry and so hides it.
  test::PutFile(kMessages, known + "$any,Unknown\r\n0x00000001,Too late\r\n");
  EXPECT_EQ(Lookup(1), "Unknown");
  EXPECT_EQ(Lookup(kOk), "");
  {
    const test::ScopedFault fault(os::Operation::kRead, "vlxmsg", os::Error::kHardIo);
    EXPECT_EQ(error.LookupMessage(text, 80, 1), kErrHardIo);
  }

  error.SetMessage("Stored");
  EXPECT_EQ(Lookup(0x2100A), "Stored");
}

}  // namespace
}  // namespace tarnel
