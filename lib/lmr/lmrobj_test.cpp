/*
 * Exercises the rules that LmrObject sets for its record classes, using small real classes on the
 * fixture's `database`. Records are stored with AddRecord, objects are then driven through Open,
 * Read, changes and Close, and the result codes, the error log and the records left behind are
 * compared. Several objects share one connection here, so the tests also show that one object's
 * moves don't mislead another.
 */
#include "lib/lmr/lmrobj.h"

#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrixv.h"
#include "lib/lmr/lmrocr.h"
#include "tests/support/records.h"

namespace tarnel {
namespace {

using test::AddRecord;
using test::ReadAll;
using test::TakeErrorLog;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using ObjectTest = test::ConnectionTest;

TEST_F(ObjectTest, RefusesCallsThatDoNotFitItsState) {
  AddRecord<LmrClassValidate>(database, {.docClassId = 1});
  LmrClassValidate object;
  object.record.docClassId = 2;
  // The object has not been opened yet, so these three calls are refused alike.
  EXPECT_EQ(object.Next(), 0x20302U);
  EXPECT_EQ(object.Add(kCommit), 0x20302U);
  EXPECT_EQ(object.Close(kCloseEnd), 0x20302U);
  // 19 is the value of kCloseKeep; the open modes are 16 to 18.
  EXPECT_EQ(object.Open(database, LmrOpenMode{19}), 0x21012U);
  EXPECT_FALSE(object.IsOpen());

  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  // Nothing has been read, so there is no address to write to.
  EXPECT_EQ(object.Write(kCommit), 0x20304U);
  EXPECT_EQ(object.Add(LmrCommit{'x'}), 0x21012U);
  ASSERT_EQ(object.Read(), kOk);
  EXPECT_EQ(object.Delete(LmrCommit{'x'}), 0x21012U);
  // The refused close leaves the object open, so the next one succeeds and takes the count from 1
  // to 0. The refused Open was not counted.
  EXPECT_EQ(object.Close(kCloseKeep), 0x21012U);
  EXPECT_EQ(object.Close(kCloseEnd), kOk);
  EXPECT_EQ(object.GetOpenCount(), 0);

  ASSERT_EQ(object.Open(database, kOpenReadOnly), kOk);
  ASSERT_EQ(object.Read(), kOk);
  EXPECT_EQ(object.Add(kCommit), 0x28009U);
  // The record has been read, so it is the read-only mode that refuses the change.
  EXPECT_EQ(object.Write(kCommit), 0x20304U);
  EXPECT_EQ(object.Delete(kCommit), 0x20304U);
}

TEST_F(ObjectTest, NeedsABufferAndAnOwner) {
  struct Bufferless : LmrObject {
    Bufferless() : LmrObject("Bufferless", kRecDcIx) {}
  } bufferless;
  ASSERT_EQ(bufferless.Open(database, kOpenNormal), kOk);
  // The base's RecordBuffer returns an empty span, which leaves Read nowhere to put a record.
  EXPECT_EQ(bufferless.Read(), 0x20303U);

  LmrDocClassIndex entry;
  ASSERT_EQ(entry.Open(database, kOpenNormal), kOk);
  // The qualified call bypasses an override of Add, so the base's own checks answer.
  EXPECT_EQ(entry.LmrObject::Add(kCommit), 0x28009U);
}

TEST_F(ObjectTest, ADuplicateKeyLeavesAChainOfLines) {
  LmrOcrHeader object;
  object.record = AddRecord<LmrOcrHeader>(database, {.docClassId = 1, .indexingHeaderId = 2});
  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(object.Add(kCommit), 0x2010CU);
  EXPECT_EQ(object.GetError().value2, kRdmDuplicate);
  // The source position comes from the class info in lmrocr.cpp, not from the base class.
  EXPECT_THAT(test::ErrorLogLines().back(), HasSubstr(",Test,1.0.00.00,TESTER1,lmrocr.cpp,"));
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x0002276f", "LmrObject::Update", "LmrObject::Add",
                                          "LmrOcrHeader::Add"));
}

TEST_F(ObjectTest, AChangeOfADeletedRecordLandsNowhere) {
  AddRecord<LmrOcrZone>(database, {.ownerId = 1});
  AddRecord<LmrOcrZone>(database, {.ownerId = 2});
  LmrOcrZone stale;
  ASSERT_EQ(stale.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(stale.Read(), kOk);

  LmrOcrZone other;
  ASSERT_EQ(other.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(other.Read(), kOk);
  ASSERT_EQ(other.Delete(kCommit), kOk);
  // Moves the connection's current record to the second zone, which a change by `stale` would hit
  // if it did not go back to its own address.
  ASSERT_EQ(other.Next(), kOk);

  EXPECT_EQ(stale.Write(kCommit), kErrEngine);
  EXPECT_EQ(stale.GetError().value2, kRdmNoSuchRecord);
  EXPECT_EQ(stale.Delete(kCommit), kErrEngine);
  EXPECT_EQ(stale.Read(), kErrEngine);
  const auto left = ReadAll<LmrOcrZone>(database);
  ASSERT_THAT(left, SizeIs(1));
  EXPECT_EQ(left[0].ownerId, 2);
}

TEST_F(ObjectTest, DeleteSparesACurrentRecordOfAnotherType) {
  AddRecord<LmrClassValidate>(database, {.docClassId = 1});
  LmrOcrZone zone;
  LmrId address = 0;
  ASSERT_EQ(zone.Open(database, kOpenNormal), kOk);
  // The current record is the LmrClassValidate just added, so its address becomes the one Delete
  // would act on. The type check in Apply stops it.
  ASSERT_EQ(zone.GetCurrentRecord(address), kOk);
  EXPECT_EQ(zone.Delete(kCommit), kErrEngine);
  EXPECT_THAT(ReadAll<LmrClassValidate>(database), SizeIs(1));
}

TEST_F(ObjectTest, ACopyHasItsOwnRecordAndOpenCount) {
  AddRecord<LmrOcrZone>(database, {.ownerId = 1, .zone = 1});
  AddRecord<LmrOcrZone>(database, {.ownerId = 1, .zone = 2});
  LmrOcrZone original;
  original.filter.ownerId = 1;
  ASSERT_EQ(original.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(original.Next(), kOk);

  // The copy takes over the connection, the position and an open count of 1, so each object has to
  // be closed by itself.
  LmrOcrZone copy = original;
  ASSERT_EQ(copy.Next(), kOk);
  EXPECT_EQ(copy.record.zone, 2);
  EXPECT_EQ(copy.Close(kCloseEnd), kOk);
  EXPECT_EQ(original.record.zone, 1);
  // Next starts from the original's own position at zone 1, although the copy has moved on to zone
  // 2.
  EXPECT_EQ(original.Next(), kOk);
  EXPECT_EQ(original.Close(kCloseEnd), kOk);
  EXPECT_THAT(TakeErrorLog(), IsEmpty());
}

}  // namespace
}  // namespace tarnel
