// What the setup record classes have in common, and the checks in which they differ.
#include "lib/lmr/lmrrec.h"

#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrixd.h"
#include "lib/lmr/lmrixv.h"
#include "lib/lmr/lmrocr.h"
#include "tests/support/records.h"

namespace tarnel {
namespace {

using test::AddRecord;
using test::ReadAll;
using test::TakeErrorLog;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class RecordTest : public test::ConnectionTest {
 protected:
  using Change = ResultCode (LmrObject::*)(LmrCommit);

  // The change is refused with `code`, and logged under `method` and no other.
  template <typename Class>
  void ExpectRefused(Change change, const typename Class::Record& record, LmrCommit commit,
                     ResultCode code, const std::string& method) {
    Class object;
    object.record = record;
    ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
    EXPECT_EQ((object.*change)(commit), code) << method;
    EXPECT_THAT(TakeErrorLog(), ElementsAre(os::Format("0x%08x", code), method));
  }

  // Stores `record`; each of `hits` must select it and none of `misses`.
  template <typename Class>
  void ExpectFilters(const typename Class::Record& record,
                     std::initializer_list<typename Class::Filter> hits,
                     std::initializer_list<typename Class::Filter> misses) {
    AddRecord<Class>(database, record);
    for (const auto& filter : hits) EXPECT_THAT(ReadAll<Class>(database, filter), SizeIs(1));
    for (const auto& filter : misses) EXPECT_THAT(ReadAll<Class>(database, filter), IsEmpty());
  }
};

TEST_F(RecordTest, AddChecksTheRecordAndTheMode) {
  constexpr Change kAdd = &LmrObject::Add;
  const std::string header = "LmrOcrHeader::Add";
  ExpectRefused<LmrOcrHeader>(kAdd, {}, kKeepOpen, 0x28009, header);
  ExpectRefused<LmrOcrHeader>(kAdd, {}, kCommit, 0x20801, header);
  ExpectRefused<LmrOcrHeader>(kAdd, {.docClassId = 1}, kCommit, 0x21001, header);
  ExpectRefused<LmrOcrIndexingHeader>(kAdd, {}, kKeepOpen, 0x28009, "LmrOcrIndexingHeader::Add");
  ExpectRefused<LmrOcrIndexingHeader>(kAdd, {}, kCommit, 0x20801, "LmrOcrIndexingHeader::Add");
  ExpectRefused<LmrOcrFullTextHeader>(kAdd, {}, kKeepOpen, 0x28009, "LmrOcrFullTextHeader::Add");
  ExpectRefused<LmrOcrZone>(kAdd, {}, kKeepOpen, 0x28009, "LmrOcrZone::Add");
  ExpectRefused<LmrOcrZone>(kAdd, {}, kCommit, 0x21001, "LmrOcrZone::Add");
  const std::string selection = "LmrTemplateSelection::Add";
  ExpectRefused<LmrOcrTemplateSelection>(kAdd, {}, kKeepOpen, 0x28009, selection);
  ExpectRefused<LmrOcrTemplateSelection>(kAdd, {}, kCommit, 0x20801, selection);
  ExpectRefused<LmrOcrTemplateSelection>(kAdd, {.docClassId = 1}, kCommit, 0x21001, selection);
  ExpectRefused<LmrDocClassIndex>(kAdd, {}, kKeepOpen, 0x21002, "LmrDocClassIndex::Add");
  ExpectRefused<LmrDocClassIndex>(kAdd, {.fieldId = 1}, kCommit, 0x21003, "LmrDocClassIndex::Add");
  ExpectRefused<LmrFieldTemplate>(kAdd, {}, kKeepOpen, 0x21004, "LmrFieldTpl::Add");
  ExpectRefused<LmrIndexDesc>(kAdd, {}, kKeepOpen, 0x20A02, "LmrIndexDesc::Add");
  ExpectRefused<LmrIndexDesc>(kAdd, {.fieldId = 1}, kCommit, 0x20A01, "LmrIndexDesc::Add");
  ExpectRefused<LmrClassValidate>(kAdd, {}, kKeepOpen, 0x20801, "LmrClassValidate::Add");
  ExpectRefused<LmrProcessDesc>(kAdd, {}, kKeepOpen, 0x28009, "LmrProcessDesc::Add");
  ExpectRefused<LmrProcessDesc>(kAdd, {}, kCommit, 0x21001, "LmrProcessDesc::Add");
}

TEST_F(RecordTest, DeleteChecksTheRecordAndTheMode) {
  constexpr Change kDelete = &LmrObject::Delete;
  ExpectRefused<LmrOcrHeader>(kDelete, {}, kKeepOpen, 0x28009, "LmrOcrHeader::Delete");
  ExpectRefused<LmrDocClass>(kDelete, {}, kKeepOpen, 0x21003, "LmrDocClass::Delete");
  ExpectRefused<LmrDocClassIndex>(kDelete, {}, kKeepOpen, 0x21001, "LmrDocClassIndex::Delete");
  ExpectRefused<LmrFieldTemplate>(kDelete, {}, kKeepOpen, 0x21002, "LmrFieldTpl::Delete");
  const std::string descriptor = "LmrIndexDesc::Delete";
  ExpectRefused<LmrIndexDesc>(kDelete, {}, kKeepOpen, 0x20A01, descriptor);
  ExpectRefused<LmrIndexDesc>(kDelete, {.docClassId = 1}, kKeepOpen, 0x20A02, descriptor);
  ExpectRefused<LmrIndexDesc>(kDelete, {1, 1}, kKeepOpen, 0x28009, descriptor);
  ExpectRefused<LmrClassValidate>(kDelete, {}, kKeepOpen, 0x20801, "LmrClassValidate::Delete");
  ExpectRefused<LmrProcessDesc>(kDelete, {}, kKeepOpen, 0x20304, "LmrObject::Delete");
}

TEST_F(RecordTest, EveryFilterFieldNarrowsTheSearch) {
  ExpectFilters<LmrOcrHeader>({1, 2, 3}, {{1, 2, 3}, {0, 0, 3}}, {{9, 2, 3}, {1, 9, 3}, {0, 2, 9}});
  ExpectFilters<LmrOcrFullTextHeader>({.docClassId = 1}, {{1}}, {{9}});
  ExpectFilters<LmrOcrZone>({.ownerId = 1, .fieldId = 4, .page = 2, .zone = 3}, {{1, 2, 3, 4}},
                            {{9}, {1, 9}, {1, 2, 9}, {1, 2, 3, 9}});
  ExpectFilters<LmrOcrTemplateSelection>({.docClassId = 1, .headerId = 2, .selector = 3},
                                         {{1, 2, 3}, {1}}, {{9, 2, 3}, {1, 9, 3}, {1, 2, 9}});
  ExpectFilters<LmrIndexDesc>({1, 2}, {{1, 2}, {0, 2}}, {{9, 2}, {1, 9}});
  ExpectFilters<LmrClassValidate>({1}, {{1}}, {{9}});

  const os::FixedText<32> name("Name");
  const os::FixedText<32> lowerCase("name");
  ExpectFilters<LmrDocClass>({.name = name}, {{0, name}}, {{0, lowerCase}});
  ExpectFilters<LmrFieldTemplate>({.dataType = kSqlChar, .name = name}, {{0, name}},
                                  {{0, lowerCase}});
  using QueueName = os::FixedText<128>;
  ExpectFilters<LmrProcessDesc>({.processId = 1, .name = QueueName("Index")},
                                {{1}, {0, QueueName("Index")}}, {{9}, {1, QueueName("Ind")}});
}

TEST_F(RecordTest, AQueueScanGoesOnInKeyOrder) {
  for (const int32_t id : {25, 3, 18}) AddRecord<LmrProcessDesc>(database, {.processId = id});
  LmrProcessDesc queue;
  queue.filter.processId = 18;
  ASSERT_EQ(queue.Open(database, kOpenReadOnly), kOk);
  ASSERT_EQ(queue.Next(), kOk);
  queue.filter = {};
  ASSERT_EQ(queue.Next(), kOk);
  ASSERT_EQ(queue.Read(), kOk);
  EXPECT_EQ(queue.record.processId, 25);
}

TEST_F(RecordTest, AddWritesTheIdAndTheStampAndReadChecksThem) {
  EXPECT_EQ(AddRecord<LmrOcrIndexingHeader>(database, {.docClassId = 1}).stamp, 0x033CDFCA);
  EXPECT_EQ(AddRecord<LmrOcrFullTextHeader>(database, {.docClassId = 1}).stamp, 0x00BC614E);
  EXPECT_EQ(AddRecord<LmrFieldTemplate>(database, {.dataType = kSqlChar}).stamp, 0x009BAFA0);
  const DocClassRecord stored = AddRecord<LmrDocClass>(database, {.format = 7});
  EXPECT_EQ(stored.stamp, 0x04CF7A02);
  EXPECT_EQ(stored.format, 20);

  LmrDocClass object;
  object.filter.id = stored.id;
  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(object.Find(), kOk);
  ASSERT_EQ(object.Read(), kOk);
  ++object.record.stamp;
  ASSERT_EQ(object.Write(kCommit), kOk);
  EXPECT_EQ(object.Read(), 0x21013U);
  ++object.record.id;
  ASSERT_EQ(object.Write(kCommit), kOk);
  EXPECT_EQ(object.Read(), 0x21011U);
  EXPECT_THAT(TakeErrorLog(),
              ElementsAre("0x00021013", "LmrDocClass::Read", "0x00021011", "LmrDocClass::Read"));
}

TEST_F(RecordTest, AStampedRecordIsAddedWholeOrNotAtAll) {
  test::EngineFaults engine;
  engine.Fail(RdmCall::kWriteRecord, kRdmNoSpace);
  LmrDocClass object;
  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(object.Add(kCommit), kErrEngine);
  EXPECT_EQ(object.Close(kCloseEnd), kOk);
  EXPECT_THAT(ReadAll<LmrDocClass>(database), IsEmpty());
}

}  // namespace
}  // namespace tarnel
