/*
 * Drives LmrObject through its rules for locks, transactions and retries, with faults injected
 * into the engine and, at the end, with several real processes. Many tests begin a transaction
 * through `zone` and then let another object on the same connection, or another login, act. The
 * outcome is judged from outside: by the locks a second program could get, by the error log, and
 * by the zones a fresh login can read. Retries are measured on `clock`, which counts the time
 * slept.
 */
#include "lib/lmr/lmrixv.h"
#include "lib/lmr/lmrocr.h"
#include "tests/support/process.h"
#include "tests/support/records.h"

namespace tarnel {
namespace {

using namespace std::chrono_literals;
using test::ReadAll;
using test::TakeErrorLog;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class TransactionTest : public test::ConnectionTest {
 protected:
  TransactionTest() { zone.record.ownerId = 1; }

  // Leaves `zone` open, with a new record in the connection's transaction.
  void BeginWithZone(LmrLockMask locks = kLockOcrZone) {
    zone.writeMask = locks;
    ASSERT_EQ(zone.Open(database, kOpenUpdate), kOk);
    ASSERT_EQ(zone.Add(kKeepOpen), kOk);
  }

  // Whether another program could lock the zones now.
  static bool OthersMay(char mode) {
    // A task of its own stands for the other program. It asks once, without retries, so a
    // conflicting lock gives false at once. 'r' succeeds while others only read, and 'w' needs the
    // file free of any lock.
    RdmTask task;
    EXPECT_EQ(test::OpenDatabaseAs("PROBE", task), kRdmOk);
    EXPECT_EQ(RdmSetting109(1, task), kRdmOk);
    EXPECT_EQ(RdmBeginTransaction("probe", task), kRdmOk);
    return RdmLockGroup(BuildLockList(mode, kLockOcrZone), task, 0) == kRdmOk;
  }

  // Reads through a separate login, so records still waiting in the transaction of `database` are
  // not counted.
  static size_t CommittedZones() { return ReadAll<LmrOcrZone>(*test::LoginAs("READER1")).size(); }

  test::EngineFaults engine;
  LmrOcrZone zone;
};

TEST_F(TransactionTest, TheModesDecideHowLongLocksLast) {
  ASSERT_EQ(zone.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(zone.Next(), LMR_NOT_FOUND);
  // With kOpenNormal the read locks are gone as soon as the operation is over, though the object
  // is still open.
  EXPECT_TRUE(OthersMay('w'));
  ASSERT_EQ(zone.Close(kCloseEnd), kOk);

  ASSERT_EQ(zone.Open(database, kOpenReadOnly), kOk);
  EXPECT_EQ(zone.Next(), LMR_NOT_FOUND);
  ASSERT_EQ(zone.Close(kCloseKeep), kOk);
  // The object is closed, but kCloseKeep left its read lock with the connection: others may read
  // and not write until ReleaseReadLocks.
  EXPECT_TRUE(OthersMay('r'));
  EXPECT_FALSE(OthersMay('w'));
  database.ReleaseReadLocks();
  EXPECT_TRUE(OthersMay('w'));

  ASSERT_EQ(zone.Open(database, kOpenReadOnly), kOk);
  EXPECT_EQ(zone.Next(), LMR_NOT_FOUND);
  EXPECT_FALSE(OthersMay('w')) << "a reopened object locks anew";
  ASSERT_EQ(zone.Close(kCloseEnd), kOk);

  ASSERT_EQ(zone.Open(database, kOpenUpdate), kOk);
  EXPECT_EQ(zone.Next(), LMR_NOT_FOUND);
  database.ReleaseReadLocks();
  // ReleaseReadLocks does not touch the write lock of an update object, so even a reader is kept
  // out until the transaction ends.
  EXPECT_FALSE(OthersMay('r'));
  ASSERT_EQ(zone.Close(kCloseEnd), kOk);
  EXPECT_TRUE(OthersMay('w'));
  EXPECT_THAT(TakeErrorLog(), IsEmpty());
}

TEST_F(TransactionTest, RequestsStayWithinTheFirstLockSet) {
  ASSERT_EQ(zone.Open(database, kOpenReadOnly), kOk);
  zone.readMask = kLockOcrZone | kLockOcrHeader;
  ASSERT_EQ(zone.ReadLock(), kOk);
  // Narrower than the first request, so it is allowed, and the set still lists both files
  // afterwards.
  zone.readMask = kLockOcrZone;
  ASSERT_EQ(zone.ReadLock(), kOk);
  EXPECT_EQ(FormatLockList(database.heldLocks()), "OCRHDR(r) OCRZONE(r) ");

  engine.Reset();
  // The set holds the zones for reading only, so a write lock would be an upgrade.
  EXPECT_EQ(zone.WriteLock(), 0x21014U);
  EXPECT_THAT(TakeErrorLog(),
              ElementsAre("0x00021014", "LmrObject::PlaceLock", "LmrObject::WriteLock"));
  zone.readMask = kLockOcrZone | kLockDocClass;
  EXPECT_EQ(zone.ReadLock(), 0x21015U);
  // Both refusals come from CheckLockSet, before the engine is called at all.
  EXPECT_EQ(engine.Count(RdmCall::kLockGroup), 0);
}

TEST_F(TransactionTest, SeveralObjectsShareOneTransaction) {
  // The second mask is for the LmrClassValidate stored below: its lock has to be in the first set,
  // or CheckLockSet would refuse it.
  BeginWithZone(kLockOcrZone | kLockClassValidate);
  ASSERT_EQ(zone.Close(kCloseKeep), kOk);
  EXPECT_THAT(ReadAll<LmrOcrZone>(database), SizeIs(1));
  EXPECT_TRUE(database.IsTransactionOpen()) << "a reader neither ends it nor frees its locks";
  EXPECT_THAT(database.heldLocks(), SizeIs(2));

  test::AddRecord<LmrClassValidate>(database, {.docClassId = 1});
  // The committing add joined the open transaction instead of beginning one, and its commit stored
  // the zone as well.
  EXPECT_EQ(engine.Count(RdmCall::kBeginTransaction), 1);
  EXPECT_THAT(database.heldLocks(), IsEmpty());
  EXPECT_EQ(CommittedZones(), 1U);
}

TEST_F(TransactionTest, AnUpdateObjectWithNothingToStoreStillEndsTheSave) {
  BeginWithZone();
  ASSERT_EQ(zone.Close(kCloseKeep), kOk);
  LmrOcrZone last;
  ASSERT_EQ(last.Open(database, kOpenUpdate), kOk);
  // `last` has stored nothing, but closing it with kCloseEnd commits what `zone` left in the
  // shared transaction.
  ASSERT_EQ(last.Close(kCloseEnd), kOk);
  ASSERT_FALSE(database.IsTransactionOpen());
  EXPECT_EQ(CommittedZones(), 1U);
}

TEST_F(TransactionTest, AnObjectWhoseTransactionWasEndedByAnotherBeginsANewOne) {
  BeginWithZone();
  // This add commits the shared transaction, with the first record of `zone` in it, while `zone`
  // is still open.
  test::AddRecord<LmrOcrZone>(database, {.ownerId = 2});
  ASSERT_EQ(zone.Add(kKeepOpen), kOk);
  EXPECT_FALSE(OthersMay('r'));
  ASSERT_EQ(zone.Close(kCloseEnd), kOk);
  // Two zones came with the first commit and one with the transaction that `zone` began
  // afterwards.
  EXPECT_EQ(CommittedZones(), 3U);
}

TEST_F(TransactionTest, AnyFailureAbortsTheTransactionAndEmptiesTheLockSet) {
  BeginWithZone();
  zone.filter.page = 9;
  // Finding nothing is an answer and not a failure, so the transaction survives it.
  EXPECT_EQ(zone.Next(), LMR_NOT_FOUND);
  EXPECT_TRUE(database.IsTransactionOpen());

  LmrOcrHeader outsider;
  ASSERT_EQ(outsider.Open(database, kOpenReadOnly), kOk);
  // The header file is not in the lock set that `zone` opened with. The refusal aborts the
  // transaction for every object on the connection.
  EXPECT_EQ(outsider.Find(), kErrOutsideLockSet);
  EXPECT_THAT(TakeErrorLog(),
              ElementsAre("0x00021015", "LmrObject::PlaceLock", "LmrObject::ReadLock",
                          "LmrObject::FirstRec", "LmrObject::First", "LmrOcrHeader::Find"));
  // The abort emptied the lock set, so the same call may now lock the header file and just finds
  // no record.
  EXPECT_EQ(outsider.Find(), LMR_NOT_FOUND);
  EXPECT_EQ(zone.Close(kCloseEnd), kOk);
  EXPECT_EQ(CommittedZones(), 0U);
}

TEST_F(TransactionTest, ALockThatAnotherProgramHoldsIsGrantedOnceItIsFree) {
  const auto other = test::LoginAs("OTHER1");
  LmrOcrZone holder;
  ASSERT_EQ(holder.Open(*other, kOpenReadOnly), kOk);
  ASSERT_EQ(holder.Next(), LMR_NOT_FOUND);
  clock.onSleep = [&] {
    // Two waits of 2 s have passed by then, so the third attempt gets the lock. That is why two
    // busy entries are logged.
    if (clock.slept == 4s) holder.Close(kCloseEnd);
  };
  BeginWithZone();
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x00022771", "0x00022771"));
}

TEST_F(TransactionTest, ARefusedLockIsTriedTwentyTimesAndThenListed) {
  engine.Fail(RdmCall::kLockGroup, kRdmFileBusy);
  zone.writeMask = kLockBatch | kLockDocument;
  ASSERT_EQ(zone.Open(database, kOpenUpdate), kOk);
  EXPECT_EQ(zone.Next(), 0x21000U);
  EXPECT_EQ(clock.slept, 40s);

  // One entry for each attempt, then the list of the refused locks, then the path of calls from
  // the inside out.
  std::vector<std::string> expected(20, "0x00022392");
  expected.insert(expected.end(), {"BHEADER(w) BDOC(w) ", "LmrObject::PlaceLock",
                                   "LmrObject::WriteLock", "LmrObject::Next", "LmrOcrZone::Next"});
  EXPECT_EQ(TakeErrorLog(), expected);
  EXPECT_FALSE(database.IsTransactionOpen());
}

TEST_F(TransactionTest, OnlySomeCallsAreRepeatedAndOnlyWhileBusy) {
  using enum RdmCall;
  const auto findAndDelete = [&](LmrId id) {
    LmrOcrIndexingHeader header;
    header.filter.id = id;
    TARNEL_TRY(header.Open(database, kOpenUpdate));
    const LmrCloseGuard guard(header);
    TARNEL_TRY(header.Find());
    TARNEL_TRY(header.Read());
    TARNEL_TRY(header.Delete(kKeepOpen));
    return header.Close(kCloseEnd);
  };
  const struct {
    RdmCall call;
    // The number of calls that succeed before the fault sets in: {kSetCurrent, 2} hits the third
    // one.
    int skip;
    bool repeated;
  } kCalls[] = {{kLockGroup, 0, true},   {kSetCurrent, 0, true},       {kSetCurrent, 1, true},
                {kSetCurrent, 2, false}, {kDelete, 0, true},           {kEndTransaction, 0, true},
                {kReadRecord, 0, false}, {kBeginTransaction, 0, false}};
  const struct {
    // With 19 busy answers the twentieth attempt succeeds, 20 use up all attempts, and an I/O
    // error is not retried at all.
    RdmStatus status;
    int times;
  } kFaults[] = {{kRdmLockQueueFull, 19}, {kRdmUnavailable, 20}, {kRdmIoError, 1}};

  for (const auto& [call, skip, repeated] : kCalls) {
    for (const auto& [status, times] : kFaults) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(call) << '+' << skip << ": " << status);
      const LmrId id = test::AddRecord<LmrOcrIndexingHeader>(database, {.docClassId = 1}).id;
      const bool waits = repeated && status != kRdmIoError;
      const bool succeeds = waits && times < 20;
      clock.sleeps = 0;
      engine.Fail(call, status, times, skip);
      EXPECT_EQ(findAndDelete(id), succeeds ? kOk : kErrEngine);
      engine.Reset();
      EXPECT_EQ(clock.sleeps, waits ? times : 0);
      EXPECT_FALSE(database.IsTransactionOpen());
      // The record is gone only if the whole sequence committed. After any failure the abort has
      // brought it back.
      EXPECT_THAT(ReadAll<LmrOcrIndexingHeader>(database, {.id = id}), SizeIs(succeeds ? 0 : 1));
    }
  }
  EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(TransactionTest, NoticesCountAsSuccess) {
  engine.Override(RdmCall::kBeginTransaction, kRdmInTransaction, 1);
  BeginWithZone();
  // The transaction the engine already had open is taken over, and no lock is requested in it.
  EXPECT_EQ(engine.Count(RdmCall::kLockGroup), 0);

  engine.Override(RdmCall::kLockGroup, kRdmAlreadyLocked, 1);
  EXPECT_EQ(zone.WriteLock(), kOk);
  EXPECT_THAT(TakeErrorLog(), IsEmpty());
  engine.Override(RdmCall::kLockGroup, kRdmRecovered, 1);
  EXPECT_EQ(zone.WriteLock(), kOk);
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x0002201e"));
}

TEST_F(TransactionTest, AFailedUnlockDoesNotHideTheOperationsOwnFailure) {
  test::AddRecord<LmrOcrZone>(database, {.ownerId = 1});
  ASSERT_EQ(zone.Open(database, kOpenNormal), kOk);
  engine.Fail(RdmCall::kFreeAllLocks, kRdmConnectionLost);
  // The read itself succeeds here, so the failed unlock becomes the result.
  EXPECT_EQ(zone.Read(), kErrEngine);
  EXPECT_EQ(zone.GetError().value2, kRdmConnectionLost);
  engine.Fail(RdmCall::kReadRecord, kRdmIoError);
  EXPECT_EQ(zone.Read(), kErrEngine);
  // When the read fails too, its status must be the one left in the error, since it is the cause.
  EXPECT_EQ(zone.GetError().value2, kRdmIoError);
}

TEST_F(TransactionTest, AFailedAbortIsShownOnce) {
  BeginWithZone();
  engine.Fail(RdmCall::kAbortTransaction, kRdmIoError);
  zone.AbortTransaction();
  // The first call has already left the transaction, so this one does nothing.
  zone.AbortTransaction();
  ASSERT_THAT(boxes.shown, SizeIs(1));
  EXPECT_EQ(boxes.shown[0].text, "Transaction could not be aborted");
  EXPECT_EQ(boxes.shown[0].caption, "Transaction Abort");
}

TEST_F(TransactionTest, NothingIsCommittedAfterTheLockManagerHasEnded) {
  BeginWithZone();
  test::StopLockManager();
  EXPECT_EQ(zone.Close(kCloseEnd), kErrEngine);
  EXPECT_EQ(zone.GetError().value2, kRdmConnectionLost);
  // The object counts as closed even though its commit failed.
  EXPECT_FALSE(zone.IsOpen());
  EXPECT_EQ(CommittedZones(), 0U);
}

// ---- Real processes

ResultCode Increment(LmrDatabase& database) {
  LmrOcrZone counter;
  counter.filter.ownerId = 1;
  // Opening for update makes Find take the write lock, and it is held until Close commits. Another
  // process therefore cannot read the old value between this Read and Write.
  TARNEL_TRY(counter.Open(database, kOpenUpdate));
  TARNEL_TRY(counter.Find());
  TARNEL_TRY(counter.Read());
  ++counter.record.values.left;
  TARNEL_TRY(counter.Write(kKeepOpen));
  return counter.Close(kCloseEnd);
}

using ProcessesTest = test::DatabaseTest;

TEST_F(ProcessesTest, EightWritersLoseNoIncrement) {
  constexpr int kWriters = 8;
  constexpr int kIncrements = 200;
  test::AddRecord<LmrOcrZone>(*test::LoginAs("SETUP1"), {.ownerId = 1});

  std::vector<test::Process> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.push_back(test::Process::Fork([writer] {
      // Each child logs in after the fork, so no two processes share a connection.
      const auto database = test::LoginAs("WRITER" + std::to_string(writer));
      for (int i = 0; i < kIncrements; ++i) {
        if (Increment(*database) != kOk) return 1;
      }
      return 0;
    }));
  }
  for (test::Process& writer : writers) EXPECT_EQ(writer.Wait(10 * test::kPatience), 0);
  // 8 writers times 200 increments. One lost update would leave a smaller number.
  EXPECT_EQ(ReadAll<LmrOcrZone>(*test::LoginAs("READER1")).at(0).values.left, 1600);
}

}  // namespace
}  // namespace tarnel
