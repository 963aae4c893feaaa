#include "platform/os/posted_message.h"

#include <sys/stat.h>

#include <array>

#include "platform/os/file_system.h"
#include "platform/os/wildcard.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using PostedMessageTest = test::SandboxTest;

TEST_F(PostedMessageTest, IsEightLittleEndianBytesAtTheWindowsSocket) {
  ASSERT_EQ(MakeRunDirectory(), Error::kNone);
  const Descriptor host(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0));
  ASSERT_EQ(SocketPath("window-0A2B").Bind(host), Error::kNone);

  PostMessage(0xA2B, {0x0401, 0x0302, -2});
  std::array<uint8_t, 9> bytes{};
  EXPECT_EQ(::recv(host.get(), bytes.data(), bytes.size(), 0), 8);
  EXPECT_THAT(bytes, testing::ElementsAre(0x01, 0x04, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0));
}

TEST_F(PostedMessageTest, ReachesAnotherProcessUnderAVeryLongRoot) {
  const std::string longRoot = root.path() + '/' + std::string(200, 'r');
  ASSERT_EQ(MakeDirectory(longRoot), Error::kNone);
  const test::ScopedEnvironment variable("TARNEL_ROOT", longRoot);
  {
    MessageWindow other;
    MessageWindow window;
    ASSERT_EQ(other.Create(), Error::kNone);
    ASSERT_EQ(window.Create(), Error::kNone);
    const test::Process poster = test::Process::Fork([&] {
      PostMessage(window.handle(), {1, 2, 3});
      return 0;
    });
    EXPECT_EQ(window.Receive(test::kPatience), (PostedMessage{1, 2, 3}));
    EXPECT_EQ(other.Receive(), std::nullopt);
  }
  EXPECT_THAT(test::FindFiles(longRoot + "/run/*"), testing::IsEmpty());
}

TEST_F(PostedMessageTest, PostingWaitsNeitherForAMissingWindowNorForAFullOne) {
  PostMessage(1, {});
  MessageWindow window;
  ASSERT_EQ(window.Create(), Error::kNone);
  for (int32_t i = 0; i < 5000; ++i) PostMessage(window.handle(), {.longParam = i});
  EXPECT_EQ(window.Receive(), PostedMessage{});
}

// Senders that keep its queue full would otherwise keep the reader for as long as they send.
TEST_F(PostedMessageTest, PastItsDeadlineAWaitReadsOneDatagramAtTheMost) {
  MessageWindow window;
  ASSERT_EQ(window.Create(), Error::kNone);
  const SocketPath path(Format("window-%04X", window.handle()));
  const Descriptor sender(::socket(AF_UNIX, SOCK_DGRAM, 0));
  const char shortDatagram[3] = {1, 4, 0};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(
        ::sendto(sender.get(), shortDatagram, sizeof shortDatagram, 0, path.address(), path.size()),
        3);
  }
  PostMessage(window.handle(), {1, 2, 3});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(window.Receive(), std::nullopt) << i;
  EXPECT_EQ(window.Receive(), (PostedMessage{1, 2, 3}));
}

TEST_F(PostedMessageTest, TheRunDirectoryIsOpenOnlyToThoseWhoMayWriteTheRoot) {
  // The first case makes it, and the others find it.
  // Where all may write the root, the next lock manager must replace the socket of a dead one.
  const std::pair<mode_t, mode_t> cases[] = {{0775, 02770}, {0777, 02777}, {0755, 0700}};
  for (const auto& [rootMode, runMode] : cases) {
    ASSERT_EQ(::chmod(root.path().c_str(), rootMode), 0);
    ASSERT_EQ(MakeRunDirectory(), Error::kNone);
    struct stat status {};
    EXPECT_EQ(::stat(RunDirectory().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & ALLPERMS, runMode);
  }
}

}  // namespace
}  // namespace tarnel::os
