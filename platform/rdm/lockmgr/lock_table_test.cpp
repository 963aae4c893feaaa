/*
 * Exercises LockTable directly, without sockets or sleeping. The fixture logs in three users who
 * share one database, and its helpers wrap login and lock requests. A test passes the clock in, so
 * a wait expires only when Settle gets a late enough time. Request either answers at once or
 * leaves the user queued, and Settle later reports the decision.
 */
#include "platform/rdm/lockmgr/lock_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnel::rdm {
namespace {

using namespace std::chrono_literals;
using Decision = LockTable::Decision;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kClasses = TypeBit(kRecDocClass);
constexpr uint32_t kZones = TypeBit(kRecOcrZone);
// Empty, as Request gives no answer when it queues the user.
constexpr std::optional<RdmStatus> kWaits;

class LockTableTest : public testing::Test {
 protected:
  size_t Login(const std::string& name, uint64_t database = 1) {
    size_t user = 0;
    EXPECT_EQ(table.Login({name}, user), kRdmOk);
    EXPECT_EQ(table.OpenDatabase(user, {0, database}), kRdmOk);
    return user;
  }

  std::optional<RdmStatus> Ask(size_t user, LockSet locks, int32_t timeoutMs = 300) {
    return table.Request(user, {locks, timeoutMs}, now);
  }

  // Must stay above the users below: their initializers call Login, which already works on the
  // table.
  LockTable table;
  LockTable::TimePoint now;
  const size_t ann = Login("ANN");
  const size_t bob = Login("BOB");
  const size_t cid = Login("CID");
};

TEST_F(LockTableTest, OnlyReadersShareAndOnlyWithinOneDatabase) {
  EXPECT_EQ(Ask(ann, {.read = kClasses}), kRdmOk);
  EXPECT_EQ(Ask(bob, {.read = kClasses}), kRdmOk);
  // A timeout of 0 is refused at once instead of queued; Bob's shared read lock stands in the way.
  EXPECT_EQ(Ask(ann, {.write = kClasses}, 0), kRdmUnavailable);
  EXPECT_EQ(Ask(Login("DEE", 2), {.write = kClasses}), kRdmOk);
  table.Free(bob);
  EXPECT_EQ(Ask(ann, {.write = kClasses}), kRdmOk);
  // Asking for less does not weaken a lock: Ann keeps writing, so Bob's read below is refused.
  EXPECT_EQ(Ask(ann, {.read = kClasses}), kRdmOk);
  EXPECT_EQ(Ask(bob, {.read = kClasses}, 0), kRdmUnavailable);
}

TEST_F(LockTableTest, GroupIsGrantedWholeOrNotAtAll) {
  ASSERT_EQ(Ask(ann, {.write = kZones}), kRdmOk);
  ASSERT_EQ(Ask(bob, {.write = kClasses | kZones}), kWaits);
  EXPECT_EQ(table.NextDeadline(), now + 300ms);
  EXPECT_THAT(table.Settle(now + 299ms), IsEmpty());
  EXPECT_THAT(table.Settle(now + 300ms), ElementsAre(Decision{bob, kRdmUnavailable}));
  // Bob's expired request left no partial lock behind, or its write on the classes would block
  // this one.
  EXPECT_EQ(Ask(cid, {.write = kClasses}), kRdmOk);
  EXPECT_EQ(table.counters().granted, 2U);
  EXPECT_EQ(table.counters().timedOut, 1U);
}

TEST_F(LockTableTest, ReaderDoesNotPassAWaitingWriterButTheHolderDoes) {
  ASSERT_EQ(Ask(ann, {.read = kClasses}), kRdmOk);
  ASSERT_EQ(Ask(bob, {.write = kClasses | kZones}), kWaits);
  EXPECT_EQ(Ask(cid, {.read = kClasses}), kWaits);
  // Bob waits for the zones too, but making a holder queue behind him would leave each waiting for
  // the other.
  EXPECT_EQ(Ask(ann, {.read = kZones}), kRdmOk);

  table.Remove(ann);
  EXPECT_THAT(table.Settle(now), ElementsAre(Decision{bob, kRdmOk}));
  table.Free(bob);
  EXPECT_THAT(table.Settle(now), ElementsAre(Decision{cid, kRdmOk}));
  EXPECT_EQ(table.counters().freed, 2U);
}

TEST_F(LockTableTest, WaiterThatLeavesNoLongerHoldsUpThoseBehindIt) {
  ASSERT_EQ(Ask(ann, {.read = kClasses}), kRdmOk);
  ASSERT_EQ(Ask(bob, {.write = kClasses}), kWaits);
  ASSERT_EQ(Ask(cid, {.read = kClasses}), kWaits);
  table.Remove(bob);
  EXPECT_THAT(table.Settle(now), ElementsAre(Decision{cid, kRdmOk}));
}

TEST_F(LockTableTest, FullTablesRefuse) {
  ASSERT_EQ(Ask(ann, {.write = kAllTypes}), kRdmOk);
  // Each waiter takes one queue entry per record type, so this many leave too little room for
  // another full request.
  for (size_t i = 0; i < LockTable::kMaxQueueEntries / kRdmRecords.size(); ++i) {
    ASSERT_EQ(Ask(Login("W" + std::to_string(i)), {.read = kAllTypes}), kWaits);
  }
  EXPECT_EQ(Ask(bob, {.read = kAllTypes}), kRdmLockQueueFull);
  EXPECT_EQ(table.counters().rejected, 1U);

  for (size_t i = 2; i <= LockTable::kMaxDatabases; ++i) Login("D" + std::to_string(i), i);
  size_t user = 0;
  // A refused login leaves `user` alone, so it still names the last one admitted.
  for (int i = 0; table.Login({"U" + std::to_string(i)}, user) == kRdmOk;) ++i;
  EXPECT_EQ(user, LockTable::kMaxUsers - 1);
  EXPECT_EQ(table.OpenDatabase(user, {0, 99}), kRdmTableFull);
}

}  // namespace
}  // namespace tarnel::rdm
