/*
 * Runs the recompiler in a sandbox and checks what its dialog shows, which targets appear and what
 * Run answers. A finished run waits for the user to close the dialog, so RunAndClose plays that
 * user from a timer. Message boxes go to a handler or are collected by the fixture, so none waits
 * for an answer.
 */
#include "apps/recompil/sbl_convert_app.h"

#include <filesystem>

#include <QLabel>
#include <QTimer>

#include "apps/recompil/compile_script.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/wildcard.h"
#include "tests/support/sandbox.h"
#include "tests/support/widgets.h"
#include "tests/support/window_checks.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;

constexpr const char* kGood = "Sub Main\r\nEnd Sub\r\n";

// The heading, the text below it, the two counts and whether Close is enabled.
std::string Status(const QWidget& dialog) {
  std::string status;
  for (const char* name : {"heading", "status", "processed", "failed"}) {
    status += test::Find<QLabel>(dialog, name)->text().toStdString() + "|";
  }
  return status + (test::Find(dialog, "closeButton")->isEnabled() ? "enabled" : "disabled");
}

// Runs the program, and closes its dialog once that waits for the user. Returns what it showed
// then.
std::string RunAndClose(CSblConvertApp& app) {
  std::string status;
  QTimer poll;
  // The window is looked up in here because InitInstance sets it only after Run has begun.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget& dialog = *app.MainWindow();
    // Close is disabled while scripts compile. Once the status is noted, further ticks do nothing,
    // so the dialog is clicked only once.
    if (!test::Find(dialog, "closeButton")->isEnabled() || !status.empty()) return;
    status = Status(dialog);
    test::ExpectUsable(dialog);
    test::Click(dialog, "Close");
  });
  poll.start();
  EXPECT_EQ(app.Run(), 0);
  return status;
}

class RecompilTest : public test::SandboxTest {
 protected:
  static void PutScript(const std::string& name, std::string_view text) {
    test::PutFile("C:\\TARNEL\\Recompil\\" + name, text);
  }

  // Only the folder of this path counts; the tests put no file under the name itself.
  const std::string program = os::NativePath("C:\\TARNEL\\recompil");
};

TEST_F(RecompilTest, CompilesAllButTheTemplatesAndShowsEachError) {
  PutScript("A.SBL", kGood);
  PutScript("BAD.SBL", "Sub Main\r\nPrint \"x\r\n");
  // The target of an earlier run, which a failed compilation must leave as it is.
  PutScript("BAD.SBX", "old");
  PutScript("c.sbl", kGood);
  PutScript("NOTES.TXT", kGood);
  // The lower-case "init" shows that templates are known whatever their case. Their text would
  // compile, so one that was not skipped would raise the count.
  for (const char* kind :
       {"DATE", "init", "DOUB", "INTE", "REAL", "SMAL", "TIME", "VARC", "DECI"}) {
    PutScript(std::string("TMPL") + kind + ".SBL", kGood);
  }

  CSblConvertApp app(program);
  std::vector<std::string> shown;
  const os::MessageBoxHandler previous = os::SetMessageBoxHandler([&](const os::MessageBox& box) {
    // The dialog must refuse to close while work is going on.
    EXPECT_FALSE(app.MainWindow()->close());
    // A.SBL is counted by now, but BAD.SBL is still being compiled, hence 1 processed and 0
    // failed.
    EXPECT_EQ(Status(*app.MainWindow()), "Compiling:|C:\\TARNEL\\Recompil\\BAD.SBL|1|0|disabled");
    EXPECT_EQ(box.caption, "Script Compilation Error");
    shown.push_back(box.text);
    return os::BoxAnswer::kOk;
  });
  // A, BAD and c make three; the two errors of BAD count as one failure.
  EXPECT_EQ(RunAndClose(app), "|Conversion of Softbridge scripts is complete.|3|1|enabled");
  // The handler refers to local variables of this test, so it must not outlast them.
  os::SetMessageBoxHandler(previous);

  EXPECT_THAT(shown,
              ElementsAre("C:\\TARNEL\\Recompil\\BAD.SBL\r\n\r\nLine: 1 - Sub without End Sub",
                          "C:\\TARNEL\\Recompil\\BAD.SBL\r\n\r\nLine: 2 - Unterminated string"));
  EXPECT_THAT(test::FindFiles("C:\\TARNEL\\Recompil\\*.SBX"),
              ElementsAre("A.SBX", "BAD.SBX", "c.sbX"));
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\Recompil\\BAD.SBX"), "old");
}

TEST_F(RecompilTest, FindsItsFolderHoweverItWasStarted) {
  // The "!" and the blank must be taken as plain parts of the path.
  const std::string folder = root.path() + "/new! tools";
  test::PutFile(folder + "/Recompil/A.SBL", kGood);
  // The link lets the bare name "r" be found through PATH. It is not followed, or the scripts
  // would be sought beside the test program.
  std::filesystem::create_symlink(os::ProgramFile(), folder + "/r");
  const test::ScopedEnvironment path("PATH", folder);

  const std::string relative = std::filesystem::relative(folder).string() + "/r";
  // A full path to a file that does not exist, a relative path and a bare name all lead to the
  // same folder.
  for (const std::string& startedAs :
       {folder + "/a-much-longer-name", relative, std::string("r")}) {
    CSblConvertApp app(startedAs);
    EXPECT_THAT(RunAndClose(app), testing::EndsWith("|1|0|enabled")) << startedAs;
  }
  // No script was put beside `program`, and finding none still counts as a complete run.
  CSblConvertApp elsewhere(program);
  EXPECT_EQ(RunAndClose(elsewhere), "|Conversion of Softbridge scripts is complete.|0|0|enabled");
}

TEST_F(RecompilTest, EndsAbnormallyWithoutAnEngine) {
  PutScript("A.SBL", kGood);
  // With every instance taken, the program cannot get one of its own.
  std::vector<sbl::Instance> taken(sbl::kMaxInstances);
  for (sbl::Instance& instance : taken) ASSERT_EQ(sbl::CreateInstance(instance), sbl::Status::kOk);

  CSblConvertApp app(program);
  EXPECT_EQ(app.Run(), 1);
  // EndAbnormally reports one failure and nothing compiled, so both counts show 1 although no
  // script was touched.
  EXPECT_EQ(Status(*app.MainWindow()),
            "|Abnormal Termination. Failed to create SBL Language Instance.|1|1|disabled");
  EXPECT_FALSE(os::Exists("C:\\TARNEL\\Recompil\\A.SBX"));
  for (const sbl::Instance instance : taken) sbl::ReleaseInstance(instance);
}

TEST_F(RecompilTest, CutsALongErrorText) {
  EXPECT_EQ(SBL_ERRORPROC(0, 7, "A.SBL", std::string(2000, 'x').c_str()), 0);
  // The text before the message takes 19 characters, which leaves 980 of the 2000 x's.
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(("A.SBL\r\n\r\nLine: 7 - " + std::string(2000, 'x')).substr(0, 999)));
}

}  // namespace
}  // namespace tarnel
