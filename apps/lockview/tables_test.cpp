/*
 * Builds reply packets in memory from one small, consistent scene and feeds them to LmTables. The
 * tests damage the scene or the packet's bytes first, then check that a reply is refused or that
 * the answers of the tables stay within bounds. Scene::Into hands over the dimensions and then the
 * general status; the replies about a single user or file come on top of these.
 */
#include "apps/lockview/tables.h"

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "platform/rdm/packet.h"

namespace tarnel::lockview {
namespace {

using rdm::Packet;

// The parts follow the header in the order of the arguments, so each call spells out the layout of
// a reply.
template <typename... Parts>
Packet Reply(const Parts&... parts) {
  Packet reply(kLmReplyHeader);
  (rdm::Append(reply, parts), ...);
  return reply;
}

// ANN holds the one file; BOB and then CID wait for it. The queue's first entry is rubbish.
struct Scene {
  // The tables have room for 8 users and 4 files, so 8 and 4 are the first indexes out of range;
  // the damages below use them.
  LmDimensions dimensions{8, 4, 3, 3, 1, 1, 1};
  std::array<LmUserRecord, 3> users{{{0, LmUserName("ANN"), 0, 0, kLmUserLive},
                                     {1, LmUserName("BOB"), 0, 1, kLmUserLive},
                                     {2, LmUserName("CID"), 0, 1, kLmUserLive}}};
  LmFileRecord file{0, LmFileName("REL.DAT"), 'w', 1, 0, 2};
  // The chain starts at entry 2 (BOB, 'w'), goes on to entry 1 (CID, 'r') and ends there. Entry 0
  // is on no chain, so its 999s must not get the reply refused.
  std::array<LmQueueEntry, 3> queue{{{0, 999, 999}, {'r', 2, kLmNone}, {'w', 1, 1}}};

  Packet General() const { return Reply(LmCounters{}, users, file, queue); }
  Packet SingleUser() const {
    return Reply(LmUserEntry{users[1].name}, std::array<uint8_t, 3>{0x80, 0, 0x80},
                 LmUserFileRecord{file.name, 'w', {}, static_cast<int8_t>(file.firstQueueEntry)},
                 queue);
  }
  Packet SingleFile() const {
    return Reply(LmFileDetail{os::FixedText<255>(file.name.view()), 'w', file.firstQueueEntry},
                 std::array<uint8_t, 2>{0xE0, 0x80}, users[0].name, users[1].name, users[2].name,
                 queue);
  }
  bool Into(LmTables& tables) const {
    return tables.TakeDimensions(Reply(dimensions)) && tables.TakeGeneralStatus(General());
  }
};

TEST(TablesTest, QueueChainIsFollowedAndOneThatLoopsEnds) {
  // Entry 1 is the last of the chain 2, 1. A link of -1 ends it, 1 leads back to the entry itself
  // and 2 to the start of the chain; each waiter must still be named once.
  for (const int16_t lastLink : {-1, 1, 2}) {
    Scene scene;
    scene.queue[1].next = lastLink;
    LmTables tables;
    ASSERT_TRUE(scene.Into(tables));
    EXPECT_EQ(tables.HolderName(0), "ANN");
    EXPECT_EQ(tables.WaitingList(0), "BOB  CID  ");
    EXPECT_EQ(tables.QueueItems(), 2);
    EXPECT_EQ(tables.PendingType(0, 2), 'r');
    // ANN holds the file and waits for nothing, hence the blank.
    EXPECT_EQ(tables.PendingType(0, 0), ' ');
  }
}

TEST(TablesTest, ReplyThatPointsOutOfBoundsIsRefused) {
  const std::function<void(Scene&)> damages[] = {
      [](Scene& s) { s.dimensions.userTableSize = 2; },
      [](Scene& s) { s.dimensions.fileTableSize = 0; },
      [](Scene& s) { s.dimensions.userBitmapBytes = 0; },
      [](Scene& s) { s.dimensions.queueEntries = 4; },
      [](Scene& s) { s.users[1].index = 8; },
      [](Scene& s) { s.users[1].index = -1; },
      [](Scene& s) { std::ranges::fill(os::WritableBytesOf(s.users[1].name), std::byte{'x'}); },
      [](Scene& s) { s.file.index = 4; },
      [](Scene& s) { s.file.holder = 8; },
      [](Scene& s) { s.file.firstQueueEntry = 3; },
      [](Scene& s) { s.queue[1].next = -2; },
      [](Scene& s) { s.queue[1].user = 8; },
  };
  // A new scene and new tables for each damage, so that a refusal can only come from that one
  // change.
  for (size_t i = 0; i < std::size(damages); ++i) {
    Scene scene;
    damages[i](scene);
    LmTables tables;
    EXPECT_FALSE(scene.Into(tables)) << "damage " << i;
  }

  Scene scene;
  LmTables tables;
  ASSERT_TRUE(scene.Into(tables));
  EXPECT_TRUE(tables.TakeSingleUser(1, scene.SingleUser()));
  EXPECT_TRUE(tables.TakeSingleFile(0, scene.SingleFile()));
  EXPECT_FALSE(tables.TakeSingleUser(8, scene.SingleUser()));
  EXPECT_FALSE(tables.TakeSingleFile(-1, scene.SingleFile()));
  // Now the chain starts at the rubbish entry, whose user 999 was harmless as long as nothing led
  // there.
  scene.file.firstQueueEntry = 0;
  EXPECT_FALSE(tables.TakeSingleUser(1, scene.SingleUser()));
  EXPECT_FALSE(tables.TakeSingleFile(0, scene.SingleFile()));
}

// The sanitizers are the judge here.
TEST(TablesTest, RandomDamageNeverLeadsOutOfTheTables) {
  std::mt19937 random(1);
  const auto damaged = [&](Packet reply) {
    // Only bytes behind the header are hit. About one reply in eight is then cut as well, perhaps
    // to nothing.
    reply[kLmReplyHeader + random() % (reply.size() - kLmReplyHeader)] = std::byte(random());
    if (random() % 8 == 0) reply.resize(random() % reply.size());
    return reply;
  };
  const Scene scene;
  // The tables outlive a round, so damaged replies also meet what earlier ones left behind.
  LmTables tables;
  for (int round = 0; round < 3000; ++round) {
    const Packet dimensions = Reply(scene.dimensions);
    if (!tables.TakeDimensions(round % 16 == 0 ? damaged(dimensions) : dimensions)) {
      tables = {};
      continue;
    }
    // The answers are ignored, since a damaged reply may still be a valid one.
    tables.TakeGeneralStatus(damaged(scene.General()));
    tables.TakeSingleUser(1, damaged(scene.SingleUser()));
    tables.TakeSingleFile(0, damaged(scene.SingleFile()));
    EXPECT_LT((tables.HolderName(0) + tables.WaitingList(0)).size(), 16U + 256U);
    // Damaged dimensions can pass with bigger tables; later rounds should not go on with those.
    if (tables.dimensions().userTableSize > 8 || tables.dimensions().fileTableSize > 4) tables = {};
  }
}

TEST(TablesTest, OnlyReportedUsersThatLiveArePresent) {
  Scene scene;
  LmTables tables;
  ASSERT_TRUE(scene.Into(tables));
  scene.users[0].status = kLmUserDead;
  scene.users[1].status = 6;
  // Nobody reports slot 2 any more, though the first status filled it and the queue still names
  // user 2. The second status must empty it.
  scene.users[2].index = 5;
  ASSERT_TRUE(scene.Into(tables));

  EXPECT_FALSE(IsPresent(tables.User(0)));
  EXPECT_TRUE(IsPresent(tables.User(1)));
  EXPECT_EQ(StatusWord(tables.User(1)), "ExLock  ");
  EXPECT_FALSE(IsPresent(tables.User(2)));
  EXPECT_EQ(StatusWord(tables.User(2)), "");
}

}  // namespace
}  // namespace tarnel::lockview
