// Navigation and changes, through the engine's calls.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "platform/os/fixed_text.h"
#include "platform/rdm/test_client.h"
#include "tests/support/database.h"

namespace tarnel {
namespace {

using test::Numbers;
using ::testing::ElementsAre;

// Runs each test inside an open transaction of one client, with helpers that build records and
// sets through the engine's calls. The helpers that return a value check with EXPECT, as ASSERT
// works only in void functions.
class CursorTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
    ASSERT_EQ(client.Begin(), kRdmOk);
  }

  RdmAddress Add(RdmRecordType type, Numbers numbers = {}) {
    EXPECT_EQ(client.Create(type, numbers), kRdmOk);
    return client.Current();
  }

  // Both owners are chosen before the field is created, because Own changes the current record and
  // connecting works on the current one.
  RdmAddress AddField(RdmAddress docClass, RdmAddress fieldTemplate) {
    Own(kSetClassFields, docClass);
    Own(kSetTemplateUses, fieldTemplate);
    const RdmAddress address = Add(kRecDcIx);
    EXPECT_EQ(RdmConnect(kSetClassFields, task, 0), kRdmOk);
    EXPECT_EQ(RdmConnect(kSetTemplateUses, task, 0), kRdmOk);
    return address;
  }

  struct FieldsAndZones {
    RdmAddress otherClass;           // with one field of its own
    std::vector<RdmAddress> fields;  // of one class, one for each key
    std::vector<RdmAddress> zones;   // with the keys
  };

  // Fields and zones share an index but not an order: zones with keys 3, 2, 1 stand in the key
  // opposite to their addresses.
  FieldsAndZones AddFieldsAndZones(std::initializer_list<int32_t> keys) {
    const RdmAddress fieldTemplate = Add(kRecFieldTpl);
    const RdmAddress docClass = Add(kRecDocClass);
    FieldsAndZones added{Add(kRecDocClass)};
    for (const int32_t key : keys) {
      added.fields.push_back(AddField(docClass, fieldTemplate));
      added.zones.push_back(Add(kRecOcrZone, {key}));
    }
    AddField(added.otherClass, fieldTemplate);
    return added;
  }

  void Own(RdmSet set, RdmAddress owner) {
    EXPECT_EQ(RdmSetCurrent(owner, task, 0), kRdmOk);
    EXPECT_EQ(RdmSetOwner(set, task, 0), kRdmOk);
  }

  void Delete(RdmAddress address) {
    EXPECT_EQ(RdmSetCurrent(address, task, 0), kRdmOk);
    EXPECT_EQ(RdmDelete(task, 0), kRdmOk);
  }

  void CommitAndBegin() {
    EXPECT_EQ(client.Commit(), kRdmOk);
    EXPECT_EQ(client.Begin(), kRdmOk);
  }

  // The addresses that `first` and then `next` visit before they answer `end`.
  template <typename Id, typename Call = RdmStatus (*)(Id, RdmTask&, int16_t)>
  std::vector<RdmAddress> Walk(Id id, std::type_identity_t<Call> first,
                               std::type_identity_t<Call> next, RdmStatus end) {
    std::vector<RdmAddress> addresses;
    RdmStatus status = first(id, task, 0);
    // The status that ends the loop must be `end`, so an unexpected failure is not taken for the
    // end of the walk.
    for (; status == kRdmOk; status = next(id, task, 0)) addresses.push_back(client.Current());
    EXPECT_EQ(status, end);
    return addresses;
  }

  // Walks the set both ways and compares the count, so each use also checks that the three agree.
  // It moves the current record and the position in the set.
  std::vector<RdmAddress> Members(RdmSet set, RdmAddress owner) {
    Own(set, owner);
    const auto members = Walk(set, RdmSetFirst, RdmSetNext, kRdmEndOfSet);
    EXPECT_THAT(Walk(set, RdmSetLast, RdmSetPrev, kRdmEndOfSet),
                testing::ElementsAreArray(members.rbegin(), members.rend()));
    int32_t count = -1;
    EXPECT_EQ(RdmMemberCount(set, count, task, 0), kRdmOk);
    EXPECT_EQ(count, std::ssize(members));
    return members;
  }

  test::EngineClient client;
  RdmTask& task = client.task;
};

TEST_F(CursorTest, EveryTypeKeepsItsRecordsUnderAddressesOfItsOwn) {
  std::set<RdmAddress> addresses;
  // The type is written into the record as well, so the loop below can tell if an address leads to
  // a record of another type.
  for (const RdmRecordInfo& info : kRdmRecords) addresses.insert(Add(info.type, {1, info.type}));
  CommitAndBegin();

  EXPECT_EQ(addresses.size(), 26U);
  EXPECT_TRUE(addresses.contains(0x04000001));
  for (const RdmAddress address : addresses) {
    const RdmRecordType type = RdmAddressType(address);
    Numbers numbers;
    ASSERT_EQ(RdmSetCurrent(address, task, 0), kRdmOk);
    ASSERT_EQ(client.Read(type, numbers), kRdmOk);
    EXPECT_EQ(numbers, (Numbers{1, type}));
  }
}

TEST_F(CursorTest, CommittedAddressIsNeverGivenOutAgain) {
  const RdmAddress first = Add(kRecDocClass);
  CommitAndBegin();
  Delete(first);
  const RdmAddress shortLived = Add(kRecDocClass);
  Delete(shortLived);
  CommitAndBegin();
  // Both earlier records are gone by now, so the next address cannot be worked out from the
  // records still stored.
  EXPECT_GT(Add(kRecDocClass), shortLived);
}

// Stored and uncommitted records must merge into one order, whatever is changed in between.
TEST_F(CursorTest, RandomChangesAreSeenInKeyAndAddressOrder) {
  std::mt19937 random(1);
  // The values sit where an encoding can go wrong: negative numbers must sort before zero, and 255
  // to 256 carries into the next byte. Seven values over many rounds also give equal keys, whose
  // order is then by address.
  const int32_t keys[] = {INT32_MIN, -1, 0, 1, 255, 256, INT32_MAX};
  std::map<RdmAddress, int32_t> model;
  std::map<RdmAddress, int32_t> committed;
  // Stepping by type takes no type argument, so these adapt the calls to the signature Walk
  // expects.
  const auto typeNext = [](RdmRecordType, RdmTask& t, int16_t db) { return RdmRecordNext(t, db); };
  const auto typePrev = [](RdmRecordType, RdmTask& t, int16_t db) { return RdmRecordPrev(t, db); };

  for (int round = 0; round < 300 && !HasFailure(); ++round) {
    const int32_t key = keys[random() % std::size(keys)];
    // Of twelve outcomes, 0 to 4 create a record, 5 to 7 change a key, 8 and 9 delete, 10 commits
    // and 11 aborts. With nothing to change, the round creates a record whatever was drawn.
    const auto action = random() % 12;
    if (action < 5 || model.empty()) {
      model[Add(kRecOcrZone, {key})] = key;
    } else if (action == 10) {
      CommitAndBegin();
      committed = model;
    } else if (action == 11) {
      ASSERT_EQ(RdmAbortTransaction(task), kRdmOk);
      ASSERT_EQ(client.Begin(), kRdmOk);
      model = committed;
    } else if (const auto victim = std::next(model.begin(), random() % model.size()); action < 8) {
      ASSERT_EQ(RdmSetCurrent(victim->first, task, 0), kRdmOk);
      ASSERT_EQ(client.Write(kRecOcrZone, {victim->second = key}), kRdmOk);
    } else {
      Delete(victim->first);
      model.erase(victim);
    }

    std::vector<RdmAddress> expected;
    for (const auto& entry : model) expected.push_back(entry.first);
    // Reads `expected` when called, so after the sort below it gives the reverse of the key order.
    const auto reversed = [&] { return std::vector(expected.rbegin(), expected.rend()); };
    EXPECT_EQ(Walk(kRecOcrZone, RdmRecordFirst, typeNext, kRdmNotFound), expected);
    EXPECT_EQ(Walk(kRecOcrZone, RdmRecordLast, typePrev, kRdmNotFound), reversed());
    // `expected` is in address order so far, and a stable sort keeps that order among equal keys,
    // as the engine's key must.
    std::ranges::stable_sort(expected, {}, [&](RdmAddress address) { return model[address]; });
    EXPECT_EQ(Walk(kKeyOcrZoneOwner, RdmKeyFirst, RdmKeyNext, kRdmNotFound), expected);
    EXPECT_EQ(Walk(kKeyOcrZoneOwner, RdmKeyLast, RdmKeyPrev, kRdmNotFound), reversed());
  }
}

TEST_F(CursorTest, KeyFindTakesTheFirstOfEqualKeysOrStandsWhereTheValueWould) {
  Add(kRecIxDesc, {9});
  const RdmAddress first = Add(kRecIxDesc, {5});
  Add(kRecIxDesc, {5});

  ASSERT_EQ(RdmKeyFind(kKeyIxDescClass, os::BytesOf(5), task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), first);
  // The failed find leaves the first 5 current but moves the key position to 7. Had it stayed at
  // the first 5, the next step would give the second 5 instead of 9.
  ASSERT_EQ(RdmKeyFind(kKeyIxDescClass, os::BytesOf(7), task, 0), kRdmNotFound);
  EXPECT_EQ(client.Current(), first);
  ASSERT_EQ(RdmKeyNext(kKeyIxDescClass, task, 0), kRdmOk);
  int32_t key = 0;
  ASSERT_EQ(RdmKeyRead(os::WritableBytesOf(key), task, 0), kRdmOk);
  EXPECT_EQ(key, 9);
}

TEST_F(CursorTest, TextKeyEndsAtItsTerminator) {
  const auto header = [](std::string_view name) {
    std::vector<std::byte> record(RdmRecord(kRecBHeader).size);
    std::ranges::copy(os::TextBytes(name), record.begin() + 46);
    return record;
  };
  // The length is given so that the bytes behind the NUL go into the record; they must not become
  // part of the key.
  ASSERT_EQ(RdmCreateRecord(kRecBHeader, header({"May\0junk", 8}), task, 0), kRdmOk);
  CommitAndBegin();
  ASSERT_EQ(RdmCreateRecord(kRecBHeader, header("May 2"), task, 0), kRdmOk);
  ASSERT_EQ(RdmCreateRecord(kRecBHeader, header("May"), task, 0), kRdmOk);

  EXPECT_EQ(RdmKeyFind(kKeyBHeaderName, os::TextBytes("Ma"), task, 0), kRdmNotFound);
  ASSERT_EQ(RdmKeyFind(kKeyBHeaderName, os::TextBytes("May"), task, 0), kRdmOk);
  // Two records now have the key May. The committed one, with the junk behind it, has the lower
  // address and comes first.
  EXPECT_EQ(client.Current(), kRdmFirstBatchAddress);
  // Filled with longer text beforehand, so the comparison of all bytes fails if anything is left
  // behind the NUL.
  os::FixedText<30> key("something longer");
  ASSERT_EQ(RdmKeyRead(os::WritableBytesOf(key), task, 0), kRdmOk);
  EXPECT_TRUE(std::ranges::equal(os::BytesOf(key), os::BytesOf(os::FixedText<30>("May"))));
}

TEST_F(CursorTest, OnlyAClassesSecondOcrHeaderIsADuplicate) {
  for (const RdmKeyInfo& key : kRdmKeys) {
    ASSERT_EQ(client.Create(key.type, {1}), kRdmOk);
    EXPECT_EQ(client.Create(key.type, {1}), key.type == kRecOcrHdr ? kRdmDuplicate : kRdmOk)
        << key.field;
  }
  CommitAndBegin();
  ASSERT_EQ(client.Create(kRecOcrHdr, {2}), kRdmOk);
  // Key 1 belongs to a committed record, so the check must look beyond this transaction. The
  // refused write leaves the record with key 2 current, and writing 2 again is no clash with
  // itself.
  EXPECT_EQ(client.Write(kRecOcrHdr, {1}), kRdmDuplicate);
  EXPECT_EQ(client.Write(kRecOcrHdr, {2, 5}), kRdmOk);
}

TEST_F(CursorTest, RecordIsAMemberOfTwoSetsUntilItIsDeleted) {
  const RdmAddress invoices = Add(kRecDocClass);
  const RdmAddress letters = Add(kRecDocClass);
  const RdmAddress date = Add(kRecFieldTpl);
  const RdmAddress total = Add(kRecFieldTpl);
  const RdmAddress invoiceDate = AddField(invoices, date);
  const RdmAddress letterDate = AddField(letters, date);
  CommitAndBegin();
  const RdmAddress invoiceTotal = AddField(invoices, total);
  EXPECT_EQ(RdmConnect(kSetClassFields, task, 0), kRdmAlreadyMember);
  // New content must not cost the record its memberships, which the walks below confirm.
  ASSERT_EQ(client.Write(kRecDcIx, {1, 2}), kRdmOk);

  EXPECT_THAT(Members(kSetClassFields, invoices), ElementsAre(invoiceDate, invoiceTotal));
  EXPECT_THAT(Members(kSetTemplateUses, date), ElementsAre(invoiceDate, letterDate));

  // A member brings its owner along.
  Own(kSetClassFields, letters);
  // The position was set to the other class. The member moves it to invoices, so the next step
  // finds the second field there.
  ASSERT_EQ(RdmSetCurrentMember(kSetClassFields, invoiceDate, task, 0), kRdmOk);
  ASSERT_EQ(RdmSetNext(kSetClassFields, task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), invoiceTotal);
  // The first is refused because a class cannot be a member of this set, the second, though of the
  // right type, because it belongs to no class.
  EXPECT_EQ(RdmSetCurrentMember(kSetClassFields, letters, task, 0), kRdmNotAMember);
  EXPECT_EQ(RdmSetCurrentMember(kSetClassFields, Add(kRecDcIx), task, 0), kRdmNotAMember);

  Delete(invoiceDate);
  EXPECT_THAT(Members(kSetClassFields, invoices), ElementsAre(invoiceTotal));
  EXPECT_THAT(Members(kSetTemplateUses, date), ElementsAre(letterDate));

  Own(kSetClassFields, letters);
  Delete(letters);
  Add(kRecDcIx);
  // The position still names the deleted class as owner, and connecting must notice that it is
  // gone.
  EXPECT_EQ(RdmConnect(kSetClassFields, task, 0), kRdmNoCurrent);
}

// Between the delete and the step, another record object moves the same positions elsewhere.
TEST_F(CursorTest, StepFromADeletedRecordGoesOnFromWhereItStood) {
  const auto [otherClass, fields, zones] = AddFieldsAndZones({3, 2, 1});
  Delete(fields[1]);
  Delete(zones[1]);
  CommitAndBegin();

  // Puts the position on key 3. Returning to the deleted record with key 2 must move it back, or
  // the next step would find nothing.
  ASSERT_EQ(RdmKeyLast(kKeyOcrZoneOwner, task, 0), kRdmOk);
  ASSERT_EQ(RdmSetCurrent(zones[1], task, 0), kRdmNoSuchRecord);
  ASSERT_EQ(RdmKeyNext(kKeyOcrZoneOwner, task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), zones[0]);

  ASSERT_EQ(RdmSetCurrent(zones[1], task, 0), kRdmNoSuchRecord);
  ASSERT_EQ(RdmRecordSet(kRecOcrZone, task, 0), kRdmOk);
  ASSERT_EQ(RdmRecordNext(task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), zones[2]);

  // The set now stands on the other class, so reaching fields[2] shows that the deleted member
  // brought back its owner as well.
  Own(kSetClassFields, otherClass);
  ASSERT_EQ(RdmSetCurrentMember(kSetClassFields, fields[1], task, 0), kRdmNoSuchRecord);
  ASSERT_EQ(RdmSetNext(kSetClassFields, task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), fields[2]);
}

// Another program deletes the record between two steps, and meanwhile other record objects of this
// task have moved the positions in the key and the set.
TEST_F(CursorTest, StepFromARecordThatAnotherTaskDeletedGoesOnFromWhereItStood) {
  const auto [otherClass, fields, zones] = AddFieldsAndZones({1, 2, 3, 4});
  CommitAndBegin();

  // Visiting key 3 and its field lets the engine remember where they stood. The steps after that
  // move both positions away, to key 1 and to the other class.
  ASSERT_EQ(RdmKeyFind(kKeyOcrZoneOwner, os::BytesOf(int32_t{3}), task, 0), kRdmOk);
  ASSERT_EQ(RdmSetCurrentMember(kSetClassFields, fields[2], task, 0), kRdmOk);
  ASSERT_EQ(RdmKeyFirst(kKeyOcrZoneOwner, task, 0), kRdmOk);
  Own(kSetClassFields, otherClass);
  ASSERT_EQ(RdmSetFirst(kSetClassFields, task, 0), kRdmOk);

  test::EngineClient other;
  ASSERT_EQ(other.Open("OTHER"), kRdmOk);
  ASSERT_EQ(other.BeginWriting(kRecOcrZone), kRdmOk);
  for (const RdmAddress address : {zones[2], fields[2]}) {
    ASSERT_EQ(RdmSetCurrent(address, other.task, 0), kRdmOk);
    ASSERT_EQ(RdmDelete(other.task, 0), kRdmOk);
  }
  ASSERT_EQ(other.Commit(), kRdmOk);

  ASSERT_EQ(RdmSetCurrent(zones[2], task, 0), kRdmNoSuchRecord);
  // From key 1 the step would give key 2; from the restored place it gives key 4.
  ASSERT_EQ(RdmKeyNext(kKeyOcrZoneOwner, task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), zones[3]);
  ASSERT_EQ(RdmSetCurrentMember(kSetClassFields, fields[2], task, 0), kRdmNoSuchRecord);
  ASSERT_EQ(RdmSetNext(kSetClassFields, task, 0), kRdmOk);
  EXPECT_EQ(client.Current(), fields[3]);
}

TEST_F(CursorTest, NothingIsReadOrChangedWithoutAValidCurrentRecord) {
  const RdmAddress kept = Add(kRecDocClass, {1, 1});
  const RdmAddress deleted = Add(kRecDocClass);
  Delete(deleted);
  Numbers numbers;

  const std::pair<RdmAddress, RdmStatus> cases[] = {{0, kRdmOk},
                                                    {deleted, kRdmNoSuchRecord},
                                                    {0x7F000001, kRdmNoSuchRecord},
                                                    {-1, kRdmNoSuchRecord}};
  for (const auto& [address, status] : cases) {
    // Starting from a valid record each time shows that its loaded content is not used once the
    // current record is lost.
    ASSERT_EQ(RdmSetCurrent(kept, task, 0), kRdmOk);
    EXPECT_EQ(RdmSetCurrent(address, task, 0), status);
    EXPECT_EQ(client.Current(), 0);
    EXPECT_EQ(client.Read(kRecDocClass, numbers), kRdmNoCurrent);
    EXPECT_EQ(client.Write(kRecDocClass, {2, 2}), kRdmNoCurrent);
    EXPECT_EQ(RdmDelete(task, 0), kRdmNoCurrent);
  }

  ASSERT_EQ(RdmSetCurrent(kept, task, 0), kRdmOk);
  EXPECT_EQ(client.Read(kRecProcDesc, numbers), kRdmWrongType);
  EXPECT_EQ(client.Write(kRecProcDesc, {}), kRdmWrongType);
  EXPECT_EQ(RdmSetOwner(kSetDocumentPages, task, 0), kRdmWrongType);
  EXPECT_EQ(RdmReadRecord(kRecDocClass, os::WritableBytesOf(numbers), task, 0), kRdmBadArgument);
  // None of the refused writes reached the kept record.
  EXPECT_THAT(client.All(kRecDocClass), ElementsAre(Numbers{1, 1}));
}

}  // namespace
}  // namespace tarnel
