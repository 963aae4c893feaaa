/*
 * Checks which text a reported failure puts in its box and in the error log, and how message texts
 * take their inserts. The fixture offers one text in the string table and another in the message
 * file, so the text that appears tells which source was used. The tests then vary the code, the
 * given text and the message already in the record.
 */
#include "lib/vlx/report.h"

#include "platform/ui/string_table.h"
#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;

// The low word 0x3E is the one id in kStrings; 0x517 below has no entry there, so its text must
// come from the message file.
constexpr ResultCode kWithString = 0xA003E;
constexpr ResultCode kWithoutString = 0xA0517;
constexpr ui::StringEntry kStrings[] = {{0x3E, "From the table."}};

class ReportTest : public test::SandboxTest {
 protected:
  ReportTest() {
    error.logDir = test::kProductDirectory;
    SetMessageFileText("From the file.");
  }

  static void SetMessageFileText(const std::string& text) {
    test::PutFile("C:\\TARNEL\\vlxmsg.txt", "$," + text + "\r\n");
  }

  ui::StringTable strings{kStrings};
  VlxError error;
};

TEST_F(ReportTest, WithoutAnyTextTheBoxNamesTheCode) {
  // The message file was written to C:\TARNEL, so with this directory in the record no text is
  // found and the code itself has to be named.
  error.logDir = "C:\\WINDOWS";
  VlxReportError(error, kWithoutString);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(testing::StartsWith("Error 0x000a0517.")));
  EXPECT_THAT(VlxMessageText(error, 0xA0525), testing::StartsWith("Error 0x000a0525."));
}

TEST_F(ReportTest, ShowsAndLogsTheTextOfTheCode) {
  // The last case has the number 0x3E too, but facility 2 instead of 10, so the string table must
  // not be asked.
  const std::tuple<ResultCode, std::string_view, std::string> cases[] = {
      {kWithString, "Given.", "Given."},
      {kWithString, "", "From the table."},
      {kWithoutString, "", "From the file."},
      {0x2003E, "", "From the file."},
  };
  for (const auto& [code, given, shown] : cases) {
    error.Reset();
    EXPECT_EQ(VlxReportError(error, code, given), code);
    EXPECT_EQ(boxes.shown.at(0).icon, os::BoxIcon::kStop);
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(shown));
    EXPECT_EQ(test::ErrorLogTexts().back(), shown);
    EXPECT_EQ(error.sourceFile, "report_test.cpp");
  }
}

TEST_F(ReportTest, AMessageNotYetSeenTakesThePlaceOfTheNewText) {
  error.SetMessage("The database failed.");
  VlxReportInfo(error, kWithString);
  EXPECT_EQ(boxes.shown.at(0).icon, os::BoxIcon::kInformation);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre("The database failed."));
  // The log gets the text of the new code even though the box showed the older message.
  EXPECT_THAT(test::ErrorLogTexts(), ElementsAre("From the table."));

  // The box above has shown the stored message, so it no longer stands in the way of a new text.
  VlxReportError(error, kWithString, "Next.");
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Next."));
}

TEST_F(ReportTest, AMessageFileTextIsNoPrintfFormat) {
  const std::string wide(200, 'w');
  // One insert is enough to replace both places, the empty one by nothing. An inserted "%s" is not
  // searched again, 200 + 200 characters are cut to 255, and 100 from the file to 80.
  const std::array<std::string, 4> cases[] = {
      {"%s and %s", "A", "B", "A and B"},
      {"%s and %s", "", "", "%s and %s"},
      {"%s and %s", "", "B", " and B"},
      {"%n 100% %d %s %s %s", "%s", "B", "%n 100% %d %s B %s"},
      {"%s%s", wide, wide, std::string(255, 'w')},
      {std::string(100, 't'), "", "", std::string(80, 't')},
  };
  for (const auto& [text, insert1, insert2, result] : cases) {
    SetMessageFileText(text);
    EXPECT_EQ(VlxFormatMessage(error, kWithoutString, insert1, insert2), result);
  }
}

}  // namespace
}  // namespace tarnel
