/*
 * Runs the built logline as a separate process in a temporary folder and judges it by its exit
 * code, its output and the bytes it leaves in the log. Relative names, the message file's among
 * them, resolve in that folder, so a test puts its files there first and reads the results back
 * from there.
 */
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/file_system.h"
#include "platform/os/wildcard.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/temp_root.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

constexpr std::string_view kUsage = "Usage:  logline <logfile> <y,n> <msg> \n";

class LoglineTest : public test::SandboxTest {
 protected:
  test::ProgramResult Logline(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), test::BuildPath("bin/logline"));
    return test::RunProgram(arguments, root.path());
  }

  std::string Path(std::string_view name) const { return root.path() + '/' + std::string(name); }
};

TEST_F(LoglineTest, AppendsLinesWithAndWithoutTimeStamp) {
  // Only the first character decides: "Yes" stamps the line, and an empty argument counts as no.
  // The %s in the message must come out as it went in.
  for (const char* stamp : {"n", "Yes", ""}) {
    const auto [exitCode, output] = Logline({"LOG.TXT", stamp, "100%s hello"});
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "");
  }
  EXPECT_THAT(
      test::GetFile(Path("LOG.TXT")),
      MatchesRegex("100%s hello\r\n"
                   "2[0-9]{3}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9],100%s hello\r\n"
                   "100%s hello\r\n"));
}

TEST_F(LoglineTest, ExpandsTheFirstUpperCasePlaceholderToTheMonthOfTheStamp) {
  ASSERT_EQ(Logline({"yymm-YYMM-YYMM.log", "y", "hello"}).exitCode, 0);
  const auto names = test::FindFiles(Path("*.log"));
  ASSERT_EQ(names.size(), 1U);
  const std::string line = test::GetFile(Path(names[0]));
  // A stamp that begins 2031-04 gives "31" and "04", hence yymm-3104-YYMM.log. Name and stamp come
  // from one reading of the clock, so a month's end between them cannot fail the test.
  EXPECT_EQ(names[0], "yymm-" + line.substr(2, 2) + line.substr(5, 2) + "-YYMM.log");
}

TEST_F(LoglineTest, TakesTheMessageFromTheMessageFile) {
  // The 255-byte limit applies while a line end is still one byte: "a", the line end and 253 x
  // make 255. A line end is added only to a message that has none, so "one\ntwo" gets none at its
  // end.
  const std::pair<std::string, std::string> cases[] = {
      {"hello", "hello\r\n"},
      {"hello\r\n", "hello\r\n"},
      {"one\ntwo", "one\r\ntwo"},
      {std::string(300, 'x'), std::string(255, 'x') + "\r\n"},
      {"a\r\n" + std::string(300, 'x'), "a\r\n" + std::string(253, 'x')},
      {"typed\r\n\x1A", "typed\r\n"},
  };
  for (const auto& [content, written] : cases) {
    test::PutFile(Path("trn_msg"), content);
    // Logline appends, so each case needs an emptied log.
    test::PutFile(Path("LOG.TXT"), "");
    EXPECT_EQ(Logline({"LOG.TXT", "n"}).exitCode, 0);
    EXPECT_EQ(test::GetFile(Path("LOG.TXT")), written);
  }
}

TEST_F(LoglineTest, WritesALongMessageWholeToALongName) {
  const std::string directory(200, 'd');
  const std::string name = directory + '/' + std::string(200, 'n');
  const std::string message(20000, 'm');
  ASSERT_EQ(os::MakeDirectory(Path(directory)), os::Error::kNone);
  EXPECT_EQ(Logline({name, "n", message}).exitCode, 0);
  EXPECT_EQ(test::GetFile(Path(name)), message + "\r\n");
}

// Or the other users of a shared installation could not append to the log that one of them began.
TEST_F(LoglineTest, ANewLogMayBeWrittenByWhoeverMayWriteItsFolder) {
  // This umask alone would give 0644, so further write rights in the table must come from logline
  // itself.
  const test::ScopedUmask umask(022);
  const auto modeOf = [&](std::string_view name) {
    struct stat status {};
    EXPECT_EQ(::stat(Path(name).c_str(), &status), 0) << name;
    return status.st_mode & ALLPERMS;
  };
  const struct {
    mode_t folder;
    mode_t log;
  } cases[] = {{0755, 0644}, {0775, 0664}, {0777, 0666}, {01777, 0644}};
  // In a 0775 folder the owner's 0600 is copied to the group, which makes 0664. The sticky 01777
  // folder leaves 0644.
  for (const auto& [folderMode, logMode] : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << folderMode);
    ASSERT_EQ(::mkdir(Path("LOGS").c_str(), 0700), 0);
    // The umask does not apply to chmod, so the folder gets exactly the mode of the case.
    ASSERT_EQ(::chmod(Path("LOGS").c_str(), folderMode), 0);
    EXPECT_EQ(Logline({"LOGS/LOG.TXT", "n", "hello"}).exitCode, 0);
    EXPECT_EQ(modeOf("LOGS/LOG.TXT"), logMode);
    std::filesystem::remove_all(Path("LOGS"));
  }

  test::PutFile(Path("OWN.TXT"), "");
  ASSERT_EQ(::chmod(Path("OWN.TXT").c_str(), 0640), 0);
  // A new log in this folder would become 0666, so 0640 below shows that an existing one is left
  // alone.
  ASSERT_EQ(::chmod(root.path().c_str(), 0777), 0);
  EXPECT_EQ(Logline({"OWN.TXT", "n", "hello"}).exitCode, 0);
  EXPECT_EQ(modeOf("OWN.TXT"), 0640U) << "a log that exists keeps its rights";
}

TEST_F(LoglineTest, TellsFailuresByItsExitCode) {
  const auto expect = [&](std::vector<std::string> arguments, int exitCode,
                          std::string_view output) {
    const test::ProgramResult result = Logline(std::move(arguments));
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_EQ(result.output, output);
  };
  expect({"LOG.TXT"}, 0, kUsage);
  expect({"LOG.TXT", "n", "one", "two"}, 0, kUsage);
  // The code is the low byte of the result: 0x7FBD ends in 0xBD, which is 189. This must run
  // before trn_msg is made below.
  expect({"LOG.TXT", "n"}, 189, kUsage);
  test::PutFile(Path("trn_msg"), "");
  expect({"LOG.TXT", "n"}, 190, kUsage);
  expect({"missing/LOG.TXT", "n", "hello"}, 192, "");
  // The device opens but refuses each write for lack of space, which reaches the write error
  // rather than the open error.
  expect({"/dev/full", "n", "hello"}, 193, "");
  EXPECT_THAT(test::FindFiles(Path("*.*")), ElementsAre("trn_msg"));
}

}  // namespace
}  // namespace tarnel
