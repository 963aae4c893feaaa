// A real program where no window can be opened.
#include <gmock/gmock.h>

#include "lib/zoner/host_protocol.h"
#include "platform/os/text.h"
#include "tests/support/process.h"
#include "tests/support/sample.h"
#include "tests/support/temp_root.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

TEST(NoDisplayTest, AProgramSaysSoAndStillAnswersItsHost) {
  const test::TempRoot root;
  const test::SampleInstallation sample;
  // Unset for every case, so that a Wayland session on the test machine can't offer a display
  // instead.
  const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
  // An empty optional stands for a variable that is not set; `why` is the reason expected in the
  // message.
  const struct {
    std::optional<std::string> display;
    std::optional<std::string> platform;
    const char* why;
  } cases[] = {
      {std::nullopt, std::nullopt, "DISPLAY is not set"},
      {":30977", std::nullopt, "cannot connect to :30977"},
      {":30977", "xcb", "cannot connect to :30977"},
  };
  for (const auto& each : cases) {
    const test::ScopedEnvironment display("DISPLAY", each.display);
    const test::ScopedEnvironment platform("QT_QPA_PLATFORM", each.platform);
    // The second "sh" becomes $0, so "$@" starts at sample-host. With exec the exit code is that
    // of the host, and 2>&1 puts errors into the output compared below.
    const test::ProgramResult run =
        test::RunProgram({"sh", "-c", R"(exec "$@" 2>&1)", "sh", test::BuildPath("bin/sample-host"),
                          "ixzoner", sample.ClassSwitch("Claims"), "-UPDATE"});
    EXPECT_EQ(run.exitCode, 1);
    // Only the end is compared: the reason, then the host code on a line of its own.
    EXPECT_THAT(run.output,
                testing::EndsWith(os::Format("no display to open the window on (%s).\n%d\n",
                                             each.why, HOSTCODE_EXISTING)));
  }
}

}  // namespace
}  // namespace tarnel
