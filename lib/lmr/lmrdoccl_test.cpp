// Classes, field templates, and the index fields that join them.
#include "lib/lmr/lmrdoccl.h"

#include "lib/lmr/lmrdcix.h"
#include "tests/support/records.h"

namespace tarnel {
namespace {

using test::ReadAll;
using test::TakeErrorLog;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// A second class shares the first field of the default one.
class ClassFieldsTest : public test::DocClassTest {
 protected:
  ClassFieldsTest() { test::AddRecord<LmrDocClassIndex>(database, {other, shared}); }

  template <typename Class>
  ResultCode Delete(LmrId id, LmrOpenMode mode, LmrLockMask extraLocks) {
    Class object;
    object.filter.id = id;
    object.writeMask |= extraLocks;
    TARNEL_TRY(object.Open(database, mode));
    const LmrCloseGuard guard(object);
    TARNEL_TRY(object.Find());
    TARNEL_TRY(object.Read());
    return object.Delete(kCommit);
  }

  size_t Entries(const DocClassIndexFilter& filter = {}) {
    return ReadAll<LmrDocClassIndex>(database, filter).size();
  }

  const LmrId shared = docClass.fieldIds[0];
  const LmrId other = test::AddDocClass(database, {.name = "Letters", .fields = {{"Sender"}}}).id;
};

TEST_F(ClassFieldsTest, AnEntryIsFoundFromBothOwners) {
  EXPECT_EQ(Entries(), 5U);
  EXPECT_EQ(Entries({.docClassId = docClass.id}), 3U);
  EXPECT_EQ(Entries({.fieldId = shared}), 2U);
  EXPECT_EQ(Entries({other, shared}), 1U);
  EXPECT_EQ(Entries({other, docClass.fieldIds[1]}), 0U);

  LmrDocClassIndex entry;
  entry.filter.docClassId = other;
  ASSERT_EQ(entry.Open(database, kOpenReadOnly), kOk);
  ASSERT_EQ(entry.Find(), kOk);
  EXPECT_EQ(FormatLockList(database.heldLocks()), "FIELDTPL(r) DCIX(r) ");
}

TEST_F(ClassFieldsTest, AnEntryNeedsOwnersThatExist) {
  for (const DocClassIndexRecord record :
       {DocClassIndexRecord{other + 1, shared}, {other, other}, {shared, shared}}) {
    LmrDocClassIndex entry;
    entry.record = record;
    ASSERT_EQ(entry.Open(database, kOpenNormal), kOk);
    EXPECT_EQ(entry.Add(kCommit), kErrEngine);
    EXPECT_EQ(entry.writeMask, kLockDocClassIndex);
  }
  EXPECT_EQ(Entries(), 5U);
}

TEST_F(ClassFieldsTest, DeletingAClassRemovesItsEntriesAndKeepsTheTemplates) {
  EXPECT_EQ(Delete<LmrDocClass>(docClass.id, kOpenUpdate, 0), kErrNotAllowed);
  EXPECT_EQ(Delete<LmrDocClass>(docClass.id, kOpenUpdate, kLockDocClassIndex), kOk);
  EXPECT_EQ(Entries(), 2U);
  EXPECT_EQ(Delete<LmrDocClass>(other, kOpenNormal, 0), kOk);
  EXPECT_EQ(Entries(), 0U);
  EXPECT_THAT(ReadAll<LmrDocClass>(database), IsEmpty());
  EXPECT_THAT(ReadAll<LmrFieldTemplate>(database), SizeIs(4));
}

TEST_F(ClassFieldsTest, DeletingATemplateTakesItOutOfEveryClass) {
  EXPECT_EQ(Delete<LmrFieldTemplate>(shared, kOpenUpdate, 0), kErrOutsideLockSet);
  EXPECT_THAT(TakeErrorLog(), testing::Contains("LmrFieldTpl::UpdateRelation"));
  EXPECT_EQ(Delete<LmrFieldTemplate>(shared, kOpenNormal, 0), kOk);
  EXPECT_EQ(Entries({.docClassId = other}), 1U);
  EXPECT_EQ(Delete<LmrFieldTemplate>(docClass.fieldIds[2], kOpenUpdate, kLockDocClassIndex), kOk);
  EXPECT_EQ(Entries({.docClassId = docClass.id}), 1U);
  EXPECT_THAT(ReadAll<LmrFieldTemplate>(database), SizeIs(2));
}

TEST_F(ClassFieldsTest, UpdateRelationEmptiesOneClassAndNeverAll) {
  LmrDocClass object;
  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  for (const LmrId id : {0, other, other}) EXPECT_EQ(object.UpdateRelation(id, kCommit), kOk);
  EXPECT_FALSE(database.IsTransactionOpen());
  EXPECT_EQ(Entries(), 3U);
}

TEST(DocClassRoute, QueuesAreSwitchedAtTheirFirstStep) {
  LmrDocClass object;
  object.record.route = {{{kQueueScan, 0}, {0, 0}, {kQueueIndex, 0x11}, {kQueueIndex, 0}}};
  EXPECT_TRUE(object.HasQueue(kQueueIndex));
  EXPECT_FALSE(object.HasQueue(0x10000 + kQueueIndex));
  EXPECT_FALSE(object.IsQueueEnabled(kQueueIndex));
  EXPECT_TRUE(object.IsQueueEnabled(99));

  object.EnableQueue(kQueueIndex);
  object.DisableQueue(kQueueScan);
  object.DisableQueue(99);
  EXPECT_EQ(object.record.route,
            (LmrRoute{{{kQueueScan, 1}, {0, 0}, {kQueueIndex, 0x10}, {kQueueIndex, 0}}}));
}

TEST_F(ClassFieldsTest, DatesAndTimesGoThroughTheirPictures) {
  LmrDocClass object;
  EXPECT_EQ(object.GetDate() + ' ' + object.GetTime(), "1901-01-01 00:00:00");
  EXPECT_EQ(object.SetDate("5.3.96", "dd.MM.yy"), kOk);
  EXPECT_EQ(object.SetTime("1:05 pm", "hh:mm"), kOk);
  EXPECT_EQ(object.record.date, "19960305");
  EXPECT_EQ(object.GetDate("d/M/yyyy"), "5/3/1996");
  EXPECT_EQ(object.GetTime("yyyy"), "13:05:00");

  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(object.SetDate("1996", "hh"), 0x2100DU);
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x0002100d", "LmrDocClass::SetDate"));
  EXPECT_EQ(object.SetDate("1996-00-10", "yyyy-MM-dd"), 0x2100FU);
  EXPECT_EQ(object.SetTime("12", ""), 0x2100EU);
  EXPECT_EQ(object.SetTime("12-30", "hh:mm"), 0x21010U);
  EXPECT_EQ(object.GetDate() + ' ' + object.GetTime(), "1996-03-05 13:05:00");
}

}  // namespace
}  // namespace tarnel
