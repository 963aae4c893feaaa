// The lock manager's process, its reports as bytes, and clients that misbehave.
#include "platform/rdm/lockmgr/server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/os/socket_path.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/packet.h"
#include "platform/rdm/protocol.h"
#include "platform/rdm/test_client.h"
#include "tests/support/database.h"
#include "tests/support/process.h"
#include "tests/support/tree.h"

namespace tarnel::rdm {
namespace {

// Runs the lock manager as a child process and talks to it in two ways: through engine clients,
// which behave, and through raw sockets, which send whatever bytes a case needs. Message builds a
// request, RawClient sends it and keeps only the status, and Word and Text pick fields out of the
// reports that the fixture's Status fetches. The tests of bad requests and of stalled clients end
// with a well-behaved client that must still be served. The last test calls Listen inside the test
// process instead.
template <typename... Parts>
Packet Message(uint16_t type, const Parts&... parts) {
  Packet packet;
  Append(packet, type);
  (Append(packet, parts), ...);
  return packet;
}

// A client that speaks for itself.
class RawClient {
 public:
  RawClient() = default;
  explicit RawClient(std::string_view user) {
    // The member initialiser has connected the socket before this body runs, so the login is the
    // first message, as the protocol demands. The default constructor connects without logging in.
    EXPECT_EQ(Ask(Message(kLogin, LoginRequest{LmUserName(user)})), kRdmOk);
  }

  bool Send(const Packet& packet) {
    return ::send(socket_.get(), packet.data(), packet.size(), MSG_NOSIGNAL) >= 0;
  }

  // kRdmConnectionLost when the lock manager hangs up.
  RdmStatus Ask(const Packet& packet) {
    // When the send fails, or recv returns 0 or an error, nothing overwrites this value and it
    // becomes the answer.
    RdmStatus status = kRdmConnectionLost;
    if (Send(packet)) ::recv(socket_.get(), &status, sizeof status, 0);
    return status;
  }

 private:
  os::Descriptor socket_ = ConnectTo(kRdmDefaultLockMgr);
};

int Word(const Packet& reply, size_t offset) {
  int16_t word = 0;
  std::memcpy(&word, &reply.at(offset), sizeof word);
  return word;
}

std::string Text(const Packet& reply, size_t offset) {
  return reinterpret_cast<const char*>(&reply.at(offset));
}

class ServerTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WaitUntil([] { return ConnectTo(kRdmDefaultLockMgr).valid(); }));
    ASSERT_EQ(ann.Open("ANN"), kRdmOk);
  }

  Packet Status(LmStatusCode code, uint16_t index, const LmDimensions& dimensions, size_t size) {
    Packet reply(size);
    const LmStatusRequest request{.code = code, .index = index, .dimensions = dimensions};
    EXPECT_EQ(RdmSendRequest(LM_STATUS, os::BytesOf(request), reply, ann.task), kRdmOk);
    return reply;
  }

  const std::string program = test::BuildPath("bin/lockmgr");
  test::Process manager = test::Process::Start({program});
  test::EngineClient ann;
};

TEST_F(ServerTest, RunsOncePerNameAndCleansUpAfterItself) {
  EXPECT_EQ(test::RunProgram({program}).exitCode, 1);
  EXPECT_EQ(test::RunProgram({program, "../name"}).exitCode, 2);
  EXPECT_EQ(RdmConnectionState(ann.task), kRdmOk);

  manager.Signal(SIGTERM);
  EXPECT_EQ(manager.Wait(), 0);
  EXPECT_EQ(RdmConnectionState(ann.task), kRdmConnectionLost);
  EXPECT_TRUE(std::filesystem::is_empty(os::RunDirectory()));
}

// Offsets and sizes are spelled out here, since other consoles rely on them.
TEST_F(ServerTest, ReportsHaveTheirLayoutAndTheSizeThatTheRequestAsksFor) {
  // GONE logs in between ANN and BOB and then leaves, so the user table has a hole at slot 1 and
  // BOB stays at slot 2.
  test::EngineClient gone;
  test::EngineClient bob;
  ASSERT_EQ(gone.Open("GONE"), kRdmOk);
  ASSERT_EQ(bob.Open("BOB"), kRdmOk);
  ASSERT_EQ(RdmCloseTask(gone.task), kRdmOk);
  ASSERT_EQ(bob.Lock({{kRecQueue, kRdmWriteLock}}), kRdmOk);

  const Packet dimensions = Status(kLmDimensions, 0, {}, 68);
  EXPECT_EQ(Word(dimensions, 56), 3);
  EXPECT_EQ(Word(dimensions, 58), 26);

  const LmDimensions asked{.queueEntries = 5,
                           .activeUsers = 3,
                           .openFiles = 2,
                           .userBitmapBytes = 1,
                           .fileBitmapBytes = 4};
  // Users start at 74 with 40 bytes each, files at 74 + 3 * 40 = 194 with 24 bytes each, so 194 +
  // 24 is file 1. The whole report takes 75 + 120 + 48 + 30 = 273 bytes.
  const Packet general = Status(kLmGeneralStatus, 0, asked, 75 + 40 * 3 + 24 * 2 + 6 * 5);
  EXPECT_EQ(Word(general, 58), 1);
  EXPECT_EQ(Word(general, 74 + 40 + 22), kLmUserEmpty);
  EXPECT_EQ(Word(general, 74 + 80), 2);
  EXPECT_EQ(Text(general, 74 + 80 + 2), "BOB");
  EXPECT_EQ(Text(general, 194 + 24 + 2), "QUEUE.DAT");
  EXPECT_EQ(Word(general, 194 + 16), 'f');
  EXPECT_EQ(Word(general, 194 + 24 + 16), 'w');
  EXPECT_EQ(Word(general, 194 + 24 + 20), 2);

  const Packet user = Status(kLmSingleUser, 2, asked, 295 + 3 * 4 + 18 * 2 + 6 * 5);
  EXPECT_EQ(Text(user, 50), "BOB");
  EXPECT_EQ(Word(user, 66), static_cast<int16_t>(::getpid()));
  EXPECT_EQ(Word(user, 72), 300);
  EXPECT_EQ(user[294 + 3], std::byte{0xC0});
  // The bitmaps take 3 * 4 = 12 bytes from 294, which puts the file entries at 306. Bits count
  // from the top, so 0x40 is bit 1, for file 1.
  EXPECT_EQ(user[294 + 4], std::byte{0x40});
  EXPECT_EQ(user[306 + 18 + 14], std::byte{'w'});

  const Packet file = Status(kLmSingleFile, 1, asked, 311 + 2 * 1 + 16 * 3 + 6 * 5);
  EXPECT_EQ(Text(file, 50), "QUEUE.DAT");
  EXPECT_EQ(Word(file, 306), 'w');
  EXPECT_EQ(Word(file, 308), -1);
  // 0xA0 is 1010 0000: bits 0 and 2, for ANN and BOB, without the slot that GONE left. In the next
  // bitmap 0x20 is bit 2 alone, for BOB, who has the write lock.
  EXPECT_EQ(file[310], std::byte{0xA0});
  EXPECT_EQ(file[311], std::byte{0x20});
  EXPECT_EQ(Text(file, 312 + 32), "BOB");
}

TEST_F(ServerTest, BadRequestGetsAnErrorOrAClosedConnection) {
  // A packet too short for the 16-bit type, or longer than kMaxRequest, costs the connection; the
  // other cases get a status. The plain 0 makes a four-byte body that is no status request, and at
  // 40 bytes a user 0xFFFF users would need far more than kMaxReply.
  const std::pair<Packet, RdmStatus> cases[] = {
      {{}, kRdmConnectionLost},
      {Packet(1), kRdmConnectionLost},
      {Packet(5000), kRdmConnectionLost},
      {Message(99), kRdmBadMessage},
      {Message(LM_TERMINATE), kRdmBadMessage},
      {Message(LM_STATUS, 0), kRdmBadMessage},
      {Message(LM_STATUS, LmStatusRequest{static_cast<LmStatusCode>(4)}), kRdmBadMessage},
      {Message(LM_STATUS, LmStatusRequest{kLmSingleUser, 256}), kRdmBadMessage},
      {Message(LM_STATUS, LmStatusRequest{kLmSingleFile, 0xFFFF}), kRdmBadMessage},
      {Message(LM_STATUS, LmStatusRequest{kLmGeneralStatus, 0, {}, {.activeUsers = 0xFFFF}}),
       kRdmBadMessage},
      {Message(LM_KILLUSER, LmKillRequest{}), kRdmUnknownUser},
      {Message(kLock, LockRequest{{.read = 1}}), kRdmNotOpen},
  };
  for (const auto& [packet, status] : cases) {
    // Each case gets its own connection, since some end with it closed. The temporary client is
    // gone at the end of the statement, so RAW can log in again.
    EXPECT_EQ(RawClient("RAW").Ask(packet), status) << testing::PrintToString(packet);
  }
  EXPECT_EQ(RawClient().Ask(Message(LM_TERMINATE, LmTerminateRequest{})), kRdmConnectionLost);
  EXPECT_EQ(ann.Store(kRecDocClass), kRdmOk);
}

TEST_F(ServerTest, AnswersEveryStatusRequestWhateverItsNumbers) {
  std::mt19937 random(1);
  // The limit is a power of two from 1 to 1024, which favours small numbers: a shift of 3 gives 0
  // to 7, a shift of 10 gives 0 to 1023.
  const auto number = [&] { return static_cast<uint16_t>(random() % (1U << random() % 11)); };
  RawClient client("RAW");
  for (int i = 0; i < 500; ++i) {
    const LmStatusRequest request{
        .code = static_cast<LmStatusCode>(i % 4),
        .index = number(),
        .dimensions = {number(), number(), number(), number(), number(), number(), number()}};
    ASSERT_THAT(client.Ask(Message(LM_STATUS, request)), testing::AnyOf(kRdmOk, kRdmBadMessage));
  }
}

TEST_F(ServerTest, ClientsThatStopReadingOrNeverSpeakStallNobody) {
  const std::vector<RawClient> silent(600);
  RawClient deaf("DEAF");
  const Packet request =
      Message(LM_STATUS, LmStatusRequest{kLmGeneralStatus, 0, {}, {.queueEntries = 1024}});
  // No answer is ever read, so the loop ends only when a send fails.
  while (deaf.Send(request)) {
  }
  EXPECT_EQ(ann.Store(kRecDocClass), kRdmOk);
  // The name must be free again although deaf still holds its end of the socket.
  EXPECT_EQ(test::EngineClient().Open("DEAF"), kRdmOk);
}

using ListenTest = test::SandboxTest;

// A user who may merely open the run directory can keep the turn of starting lock managers.
TEST_F(ListenTest, WaitsForTheTurnOnlySoLong) {
  ASSERT_EQ(os::MakeRunDirectory(), os::Error::kNone);
  const os::Descriptor turn(::open(os::RunDirectory().c_str(), O_RDONLY | O_DIRECTORY));
  // An flock belongs to the open file description, not to the process, so it can hold off a server
  // in this same process.
  ASSERT_EQ(::flock(turn.get(), LOCK_EX), 0);
  sigset_t signals;
  ::sigprocmask(SIG_SETMASK, nullptr, &signals);
  EXPECT_EQ(Server(kRdmDefaultLockMgr).Listen(), os::Error::kSharingViolation);
  ::sigprocmask(SIG_SETMASK, &signals, nullptr);  // The server kept them for itself.
  EXPECT_EQ(clock.slept, std::chrono::seconds(10));
  EXPECT_FALSE(ConnectTo(kRdmDefaultLockMgr).valid());
}

}  // namespace
}  // namespace tarnel::rdm
