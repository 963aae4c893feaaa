#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrocr.h"
#include "tests/support/records.h"

namespace tarnel {
namespace {

using test::TakeErrorLog;
using testing::ElementsAre;
using testing::IsEmpty;

// Zones 1 to 7, with the owners mixed so that key order differs from address order.
class NavigationTest : public test::ConnectionTest {
 protected:
  NavigationTest() {
    int16_t number = 0;
    for (const LmrId owner : {20, 30, 10, 20, 10, 20, 30}) {
      ++number;
      const int16_t page = number % 2 == 0 ? 2 : 1;
      test::AddRecord<LmrOcrZone>(database, {.ownerId = owner, .page = page, .zone = number});
    }
  }

  using Move = ResultCode (LmrObject::*)();

  // The zone numbers met by `start` and then by `step`, again and again.
  std::vector<int> Walk(const OcrZoneFilter& filter, Move start, Move step) {
    LmrOcrZone zones;
    zones.filter = filter;
    EXPECT_EQ(zones.Open(database, kOpenReadOnly), kOk);
    const LmrCloseGuard guard(zones);
    std::vector<int> numbers;
    ResultCode result = (zones.*start)();
    for (; result == kOk; result = (zones.*step)()) numbers.push_back(ReadNumber(zones));
    EXPECT_EQ(result, LMR_NOT_FOUND);
    return numbers;
  }

  static int ReadNumber(LmrOcrZone& zones) {
    EXPECT_EQ(zones.Read(), kOk);
    return zones.record.zone;
  }
};

TEST_F(NavigationTest, WalksByTypeAndByKey) {
  constexpr Move kFirst = &LmrObject::First, kLast = &LmrObject::Last, kFind = &LmrObject::Find,
                 kNext = &LmrObject::Next, kPrev = &LmrObject::Prev;
  const struct {
    OcrZoneFilter filter;
    Move start, step;
    std::vector<int> zones;
  } kCases[] = {
      {{}, kNext, kNext, {1, 2, 3, 4, 5, 6, 7}},
      {{}, kPrev, kPrev, {7, 6, 5, 4, 3, 2, 1}},
      {{.page = 2}, kFind, kNext, {2, 4, 6}},
      {{.page = 2}, kLast, kPrev, {6, 4, 2}},
      {{.ownerId = 20}, kNext, kNext, {1, 4, 6}},
      {{.ownerId = 20}, kPrev, kPrev, {1}},
      {{.ownerId = 20, .page = 2}, kFind, kNext, {4, 6}},
      {{.ownerId = 20, .zone = 7}, kFind, kNext, {}},
      {{.ownerId = 15}, kNext, kNext, {}},
      {{.ownerId = 30}, kFirst, kNext, {2, 7}},
      {{.ownerId = 10}, kLast, kPrev, {5, 3}},
  };
  for (const auto& each : kCases) {
    EXPECT_EQ(Walk(each.filter, each.start, each.step), each.zones) << "case " << &each - kCases;
  }
  EXPECT_THAT(TakeErrorLog(), IsEmpty());
}

TEST_F(NavigationTest, AKeyScanStopsAtTheNextKey) {
  test::EngineFaults engine;
  EXPECT_THAT(Walk({.ownerId = 10}, &LmrObject::Next, &LmrObject::Next), ElementsAre(3, 5));
  EXPECT_EQ(engine.Count(RdmCall::kKeyNext), 2);
}

TEST_F(NavigationTest, ObjectsOfOneConnectionKeepTheirOwnPlaces) {
  LmrOcrZone first;
  first.filter.ownerId = 20;
  LmrOcrZone second;
  second.filter.ownerId = 30;
  ASSERT_EQ(first.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(second.Open(database, kOpenNormal), kOk);

  std::vector<int> numbers;
  for (LmrOcrZone* zones : {&first, &second, &first, &second, &first}) {
    ASSERT_EQ(zones->Next(), kOk);
    numbers.push_back(ReadNumber(*zones));
  }
  EXPECT_THAT(numbers, ElementsAre(1, 2, 4, 7, 6));
}

TEST_F(NavigationTest, AScanGoesOnPastTheRecordsItDeletes) {
  for (const OcrZoneFilter filter : {OcrZoneFilter{.ownerId = 20}, OcrZoneFilter{.page = 1}}) {
    LmrOcrZone zones;
    zones.filter = filter;
    ASSERT_EQ(zones.Open(database, kOpenUpdate), kOk);
    EXPECT_EQ(LmrForEach(zones, [&] { return zones.Delete(kKeepOpen); }), kOk);
    ASSERT_EQ(zones.Close(kCloseEnd), kOk);
  }
  EXPECT_THAT(Walk({}, &LmrObject::Next, &LmrObject::Next), ElementsAre(2));
}

TEST_F(NavigationTest, ReadStartsAtTheFirstRecordButFetchesNothingAfterAMiss) {
  LmrOcrZone zones;
  ASSERT_EQ(zones.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(ReadNumber(zones), 1);
  ASSERT_EQ(zones.Close(kCloseEnd), kOk);

  zones.filter.ownerId = 15;
  ASSERT_EQ(zones.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(zones.Find(), LMR_NOT_FOUND);
  EXPECT_EQ(zones.Read(), LMR_NOT_FOUND);
  EXPECT_EQ(zones.Next(), LMR_NOT_FOUND);
}

using ClassNavigationTest = test::DocClassTest;

TEST_F(ClassNavigationTest, AnAddressOfAnotherTypeIsNotFound) {
  LmrProcessDesc queue;
  LmrId queueAddress = 0;
  ASSERT_EQ(queue.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(queue.First(), kOk);
  ASSERT_EQ(queue.GetCurrentRecord(queueAddress), kOk);

  for (const LmrId id : {queueAddress, docClass.fieldIds[0], docClass.id + 1, -1, 0x7FFFFFFF}) {
    LmrDocClass object;
    object.filter.id = id;
    ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
    EXPECT_EQ(object.Find(), LMR_NOT_FOUND);
    EXPECT_EQ(object.Next(), LMR_NOT_FOUND);
  }
  EXPECT_THAT(test::ReadAll<LmrDocClassIndex>(database, {.docClassId = queueAddress}), IsEmpty());

  LmrDocClass object;
  object.filter.id = queueAddress;
  ASSERT_EQ(object.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(object.Find(), LMR_NOT_FOUND);
  EXPECT_EQ(object.Read(), LMR_NOT_FOUND);
  EXPECT_THAT(TakeErrorLog(), IsEmpty());
}

TEST_F(ClassNavigationTest, FindReturnsToItsAddressAfterAScan) {
  LmrFieldTemplate field;
  field.filter.id = docClass.fieldIds[0];
  ASSERT_EQ(field.Open(database, kOpenReadOnly), kOk);
  ASSERT_EQ(field.Next(), kOk);
  EXPECT_EQ(field.Next(), LMR_NOT_FOUND);
  ASSERT_EQ(field.Find(), kOk);
  ASSERT_EQ(field.Read(), kOk);
  EXPECT_EQ(field.GetName(), "Vendor");
}

TEST_F(ClassNavigationTest, WalksAndCountsTheMembersOfASet) {
  test::AddDocClass(database, {.name = "Other"});
  LmrDocClassIndex entries;
  entries.filter.docClassId = docClass.id;
  ASSERT_EQ(entries.Open(database, kOpenNormal), kOk);
  std::vector<LmrId> fields;
  while (entries.Prev() == kOk) fields.insert(fields.begin(), LmrId{entries.record.fieldId});
  EXPECT_EQ(fields, docClass.fieldIds);

  int32_t count = 0;
  ASSERT_EQ(entries.SetCurrentRecord(docClass.id), kOk);
  ASSERT_EQ(entries.GetMemberCount(count, kSetClassFields), kOk);
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace tarnel
