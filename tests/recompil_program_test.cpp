// The real recompil on a screen.
#include <filesystem>

#include "platform/os/path.h"
#include "platform/os/wildcard.h"
#include "tests/support/sample.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using RecompilProgramTest = test::SandboxTest;

TEST_F(RecompilProgramTest, CompilesTheSampleScriptsAndReportsABadOne) {
  const test::SampleInstallation sample;  // Three good scripts, and a template that would fail.
  test::PutFile("C:\\TARNEL\\Recompil\\DAMAGED.SBL", "Sub Main\r\n  Wend\r\nEnd Sub\r\n");
  const std::string program = os::LiteralNativePath("C:\\TARNEL\\recompil");
  // The program is started by this link, so its path lies in the installation rather than in the
  // build.
  std::filesystem::create_symlink(test::BuildPath("bin/recompil"), program);
  // Lists the folder anew at each call.
  const auto compiled = [] { return test::FindFiles("C:\\TARNEL\\Recompil\\*.SBX"); };

  const test::Screen screen;
  test::Process recompil = test::Process::Start({program});
  const test::Window box = screen.WaitFor("Script Compilation Error");
  // The box holds up the run at DAMAGED: CLAIMS, before it by name, is compiled, while INVOICES
  // and ORDERS wait until the box is dismissed.
  EXPECT_THAT(compiled(), testing::ElementsAre("CLAIMS.SBX"));
  box.Dismiss();

  // More than two means that the third output exists; only then is the main window closed.
  ASSERT_TRUE(test::WaitUntil([&] { return compiled().size() > 2; }));
  screen.WaitFor("Upgrading Softbridge Scripts").Dismiss("alt+c");
  EXPECT_EQ(recompil.Wait(), 0);
  // The bad script leaves no DAMAGED.SBX behind.
  EXPECT_THAT(compiled(), testing::ElementsAre("CLAIMS.SBX", "INVOICES.SBX", "ORDERS.SBX"));
}

}  // namespace
}  // namespace tarnel
