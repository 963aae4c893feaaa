/*
 * Checks the command line in both directions: texts are parsed, and Build shows which values were
 * kept. The number of log lines tells whether a failure was logged.
 */
#include "lib/vlx/vlxcmdln.h"

#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using VlxCommandLineTest = test::SandboxTest;

TEST_F(VlxCommandLineTest, ParsesUpToTheFirstBadSwitchAndBuildsTheRestBack) {
  // A blank ends a switch, so "-C: 5" sets 0 and then fails at "5". A tab does not, so "1\t-B:1"
  // is one bad value. "-B:000000001" has nine digits and leaves the 7 in place.
  const std::tuple<std::string_view, ResultCode, std::string_view> cases[] = {
      {"   ", kOk, ""},
      {"-w:ffff /m:401  -B:1a2B /c:3", kOk, "-B:00001A2B -C:00000003 -M:0401 -W:FFFF "},
      {"/x:a:b -Batch:1 -y: -C:1", kOk, "-C:00000001 -x:a:b -Batch:1 -y"},
      {"-B:1 -B -C:1 -C: -W:1 -W:2", kOk, "-W:0002 "},
      {"-C:5 junk -B:7", kErrBadSwitch, "-C:00000005 "},
      {"-C: 5", kErrBadSwitch, ""},
      {"-", kErrBadSwitch, ""},
      {"-:5", kErrBadSwitch, ""},
      {"-B:7 -B:000000001", kErrBadBatchId, "-B:00000007 "},
      {"-C:-1", kErrBadDocClassId, ""},
      {"-C:1\t-B:1", kErrBadDocClassId, ""},
      {"-M:G1", kErrBadHostMessage, ""},
      {"-W:00001", kErrBadHostWindow, ""},
  };
  // The log grows from case to case, so the expected number of lines is a running total.
  size_t failures = 0;
  VlxCommandLine commandLine(nullptr);
  for (const auto& [text, code, built] : cases) {
    commandLine.Reset();
    EXPECT_EQ(commandLine.Parse(text), code) << text;
    EXPECT_EQ(commandLine.Build(), built) << text;
    failures += code != kOk;
    EXPECT_EQ(test::ErrorLogLines("C:\\").size(), failures) << text;
  }

  commandLine.Reset();
  EXPECT_EQ(commandLine.Parse("-W:1 -C:x", Logging::kOff), kErrBadDocClassId);
  EXPECT_EQ(commandLine.error.code, kErrBadDocClassId);
  EXPECT_EQ(commandLine.hostWindow, 1);
  EXPECT_EQ(test::ErrorLogLines("C:\\").size(), failures);

  // Each switch is read, and the first bad one is the one that is told.
  commandLine.Reset();
  // Three of these switches are bad, but only "-C:x" is told, and the log grows by one line.
  EXPECT_EQ(commandLine.ParseEach("-C:x junk -W:1a -B:0000000001 -M:401"), kErrBadDocClassId);
  EXPECT_EQ(commandLine.Build(), "-M:0401 -W:001A ");
  EXPECT_EQ(test::ErrorLogLines("C:\\").size(), failures + 1);
}

}  // namespace
}  // namespace tarnel
