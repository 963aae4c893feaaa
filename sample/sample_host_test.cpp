#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "platform/os/posted_message.h"
#include "platform/os/socket_path.h"
#include "platform/os/text.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

// A short datagram and a message of another number, again and again, `pause` apart. Posting never
// blocks, so a sender without a pause takes up at once any room that the host makes in its queue.
test::Process SendOtherDatagrams(os::WindowHandle window, useconds_t pause) {
  return test::Process::Fork([window, pause] {
    const os::SocketPath path(os::Format("window-%04X", window));
    const os::Descriptor socket(::socket(AF_UNIX, SOCK_DGRAM, 0));
    const char shortDatagram[3] = {1, 4, 0};
    const os::PostedMessage message{0x0402, 0, 5};
    for (;;) {
      ::sendto(socket.get(), shortDatagram, sizeof shortDatagram, MSG_DONTWAIT, path.address(),
               path.size());
      ::sendto(socket.get(), &message, sizeof message, MSG_DONTWAIT, path.address(), path.size());
      if (pause != 0) ::usleep(pause);
    }
    return 0;
  });
}

// The hosted program is a shell that prints its arguments and waits; the test answers for it.
class SampleHostTest : public test::SandboxTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WaitUntil([&] { return host.Output().ends_with('\n'); }));
    arguments = host.Output();
    ASSERT_THAT(arguments, testing::MatchesRegex("-C:2A -W:[0-9A-F]{4} -M:0401\n"));
  }

  os::WindowHandle Window() const {
    return os::ParseNumber<os::WindowHandle>(arguments.substr(arguments.find("-W:") + 3, 4), 16)
        .value();
  }

  void Post(uint16_t message, int32_t code) { os::PostMessage(Window(), {message, 0, code}); }

  int EndProgram() {
    test::PutFile(endMark, "");
    return host.Wait();
  }

  // The host prints the code and ends soon after its program, while the senders still run.
  void EndWhileOthersSend(int count, useconds_t pause) {
    Post(0x0401, 3);
    std::vector<test::Process> senders;
    for (int sender = 0; sender < count; ++sender) {
      senders.push_back(SendOtherDatagrams(Window(), pause));
    }
    ::usleep(200'000);
    test::PutFile(endMark, "");
    EXPECT_EQ(host.Wait(std::chrono::seconds(5)), 0);
    EXPECT_EQ(host.Output(), arguments + "3\n");
    for (test::Process& sender : senders) EXPECT_TRUE(sender.IsRunning());
  }

  const std::string endMark = root.path() + "/end";
  test::Process host = test::Process::Start({test::BuildPath("bin/sample-host"), "sh", "-c",
                                             R"(echo "$@"; until [ -e "$0" ]; do sleep 0.02; done)",
                                             endMark, "-C:2A"});
  std::string arguments;
};

TEST_F(SampleHostTest, PrintsTheCodeOfItsOwnMessage) {
  Post(0x0402, 5);
  Post(0x0401, 11);
  EXPECT_EQ(EndProgram(), 0);
  EXPECT_EQ(host.Output(), arguments + "11\n");
}

TEST_F(SampleHostTest, FailsWithoutACodeOrWithoutAProgram) {
  EXPECT_EQ(EndProgram(), 1);
  EXPECT_EQ(host.Output(), arguments);
  EXPECT_EQ(test::RunProgram({test::BuildPath("bin/sample-host"), "no-such-program"}).exitCode, 1);
}

TEST_F(SampleHostTest, EndsWithItsProgramWhileOtherDatagramsKeepComing) {
  EndWhileOthersSend(1, 2000);
}

TEST_F(SampleHostTest, EndsWithItsProgramWhileSendersKeepTheQueueFull) { EndWhileOthersSend(6, 0); }

TEST_F(SampleHostTest, PassesASignalOnAndRemovesItsWindow) {
  host.Signal(SIGTERM);
  EXPECT_EQ(host.Wait(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(os::RunDirectory()));
}

}  // namespace
}  // namespace tarnel
