/*
 * Exercises COcrIndex against a database, with zones written as texts such as "1.2 OCR Vendor":
 * page, number on the page, kind and field. Given stores a starting set, a test changes or deletes
 * some of it, and ExpectZones compares the outcome in the object's own list and in the records.
 * The failure tests make one engine call fail per attempt and expect the old state or the new one,
 * nothing between. TwoWorkstationsTest adds a second login whose list is older than the first
 * login's changes. Steps within a test build on what the earlier ones left, so their order
 * matters.
 */
#include "apps/ixzoner/ocrindex.h"

#include <functional>

#include "apps/ixzoner/zone_fixture.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using test::Texts;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class OcrIndexTest : public test::ZoneTest {
 protected:
  // A mismatch under "listed" points at the list in memory, one under "stored" at the records.
  // Both are EXPECT checks, so the caller goes on after a mismatch unless it asks HasFailure
  // itself.
  void ExpectZones(const COcrIndex& zones, const Texts& expected) {
    EXPECT_EQ(Describe(zones), expected) << "listed";
    EXPECT_EQ(Stored(), expected) << "stored";
  }
};

TEST_F(OcrIndexTest, ListsBothKindsInOneOrderAndStepsThroughThem) {
  EXPECT_EQ(Load()->GetStartStatus(), COcrIndex::StartStatus::kNothingStored);
  // Zones are numbered per page in the order given, so the two of page 1 become 1.1 and 1.2. The
  // list is sorted by page and number, so the zone of page 5 ends up last although it is given
  // first.
  const auto zones = Given({{5, ZONE_OCR, "Vendor"},
                            {1, ZONE_MANUAL, "Due"},
                            {1, ZONE_REGISTRATION, ""},
                            {3, ZONE_MANUAL, "Remark"}});
  ExpectZones(*zones, {"1.1 MANUAL Due", "1.2 REG", "3.1 MANUAL Remark", "5.1 OCR Vendor"});
  EXPECT_EQ(Load()->GetStartStatus(), COcrIndex::StartStatus::kSetupExists);
  // A registration zone counts as an OCR zone here, so 1.2 and 5.1 make two. The header's page
  // count goes by the pages that hold such zones, 1 and 5, and leaves out page 3, which has just a
  // MANUAL zone.
  EXPECT_EQ(Load()->OcrZonesAtStart(), 2);
  EXPECT_EQ(RecordsOfClass<LmrOcrIndexingHeader>().at(0).pageCount, 2);

  const ZoneList& all = zones->entries();
  // The page asked about need not have zones itself: after page 2 comes 3.1. Going back lands on
  // the last zone of the earlier page, so from page 3 it is 1.2 and not 1.1.
  EXPECT_EQ(zones->NextPageEntry(2), (ZonePlace{3, 1}));
  EXPECT_EQ(zones->PrevPageEntry(3), (ZonePlace{1, 2}));
  // None of the three finds a zone. A search that fails must leave the cursor alone, so it still
  // stands on 1.2, where PrevPageEntry(3) put it.
  EXPECT_FALSE(zones->NextPageEntry(5) || zones->PrevPageEntry(1) || zones->Seek(3, 2));
  EXPECT_EQ(zones->Current(), all[1]);
  // atFirst and atLast mark the ends of the whole list, not of a page: 1.2 came back above without
  // a mark, although it is the last zone of page 1.
  EXPECT_EQ(zones->PrevEntry(), (ZonePlace{.page = 1, .zone = 1, .atFirst = true}));
  EXPECT_FALSE(zones->PrevEntry());
  EXPECT_EQ(zones->Last(), all[3]);
  EXPECT_EQ(zones->Prev(), all[2]);
  EXPECT_EQ(zones->NextEntry(), (ZonePlace{.page = 5, .zone = 1, .atLast = true}));
  EXPECT_FALSE(zones->NextEntry());
  EXPECT_EQ(zones->First(), all[0]);
}

TEST_F(OcrIndexTest, AManualZoneShowsNothingOfTheZoneLoadedBeforeIt) {
  const auto zones = Given({{1, ZONE_REGISTRATION, ""}, {1, ZONE_MANUAL, "Due"}});
  // The registration zone is loaded first so that the setup holds a registration point. Loading
  // 1.2 into the same setup has to clear it, or the point would seem to belong to the MANUAL zone.
  ASSERT_EQ(zones->LoadZone(1, 1), kOk);
  ASSERT_EQ(zones->LoadZone(1, 2), kOk);
  EXPECT_FALSE(IsSet(zones->setup().m_regPoint));
  EXPECT_EQ(zones->setup().m_zoneRect, RectOf(2));
}

TEST_F(OcrIndexTest, DeletingRenumbersTheRestOfThatPageOnly) {
  const auto zones = Given({{1, ZONE_OCR, "Vendor"},
                            {1, ZONE_OCR, "Number"},
                            {1, ZONE_MANUAL, "Due"},
                            {1, ZONE_REGISTRATION, ""},
                            {2, ZONE_REGISTRATION, ""},
                            {2, ZONE_REGISTRATION, ""},
                            {2, ZONE_MANUAL, "Remark"}});
  // Number goes, so Due moves from 1.3 to 1.2 and the registration zone from 1.4 to 1.3, while
  // page 2 keeps its numbers.
  ASSERT_EQ(zones->DeleteZone(1, 2), kOk);
  ExpectZones(*zones, {"1.1 OCR Vendor", "1.2 MANUAL Due", "1.3 REG", "2.1 REG", "2.2 REG",
                       "2.3 MANUAL Remark"});
  // The rectangle has to travel with its zone: RectOf(4) is the one that the registration zone got
  // as the fourth of its page.
  EXPECT_EQ(StoredZone(1, 3).m_zoneRect, RectOf(4));
}

TEST_F(OcrIndexTest, TheLastZoneOfAKindTakesItsRecordsAlong) {
  for (const bool indexQueue : {true, false}) {
    SCOPED_TRACE(indexQueue);
    // The first round uses the class that the fixture comes with, the second one a class without
    // kQueueIndex.
    if (!indexQueue) UseNewClass({kQueueScan, kQueueOcrIndex});
    const auto zones = Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
    // This takes the only OCR zone, and Due moves up to 1.1, so the second DeleteZone(1, 1) below
    // takes the MANUAL zone.
    ASSERT_EQ(zones->DeleteZone(1, 1), kOk);
    EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), IsEmpty());
    EXPECT_THAT(RecordsOfClass<LmrOcrHeader>(), IsEmpty());
    // The OCR header is gone by now, so the sample file has to come from the validation record
    // that the MANUAL zone still needs.
    EXPECT_EQ(Load()->setup().m_sampleFile, kSample);

    ASSERT_EQ(zones->DeleteZone(1, 1), kOk);
    // With an index queue the class keeps one record of both types after its last MANUAL zone is
    // gone; without the queue they go along with the zone.
    EXPECT_THAT(RecordsOfClass<LmrIndexDesc>(), SizeIs(indexQueue ? 1 : 0));
    EXPECT_THAT(RecordsOfClass<LmrClassValidate>(), SizeIs(indexQueue ? 1 : 0));
    EXPECT_EQ(Load()->GetStartStatus(), COcrIndex::StartStatus::kNothingStored);
  }
}

TEST_F(OcrIndexTest, AZoneKeepsItsPlaceWhateverItBecomes) {
  const auto zones =
      Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}, {1, ZONE_REGISTRATION, ""}});
  // The steps build on each other: the first changes the field alone, the second the kind alone,
  // the third both, and the fourth the kind again.
  const std::pair<test::ZoneSample, std::string> steps[] = {
      {{1, ZONE_MANUAL, "Remark"}, "1.1 MANUAL Remark"},
      {{1, ZONE_OCR, "Remark"}, "1.1 OCR Remark"},
      {{1, ZONE_REGISTRATION, "Number"}, "1.1 REG Number"},
      {{1, ZONE_MANUAL, "Number"}, "1.1 MANUAL Number"},
  };
  for (const auto& [sample, text] : steps) {
    // The number 1 names a stored zone, so Store replaces it in place. Other tests pass the number
    // after the last one of the page, which adds a zone.
    ASSERT_EQ(Store(*zones, sample, 1), kOk);
    ExpectZones(*zones, {text, "1.2 OCR Vendor", "1.3 REG"});
  }
}

TEST_F(OcrIndexTest, CleanupSettingsOutliveEveryChangeOfTheOnlyOcrZone) {
  const auto first = Given({{1, ZONE_OCR, "Vendor"}});
  first->setup().m_streakWidth = 7;
  first->setup().m_cleanupEdited = true;
  // Without this save the width of 7 would exist in this object alone, and the list loaded next
  // could not start from it.
  ASSERT_EQ(first->setup().SaveHeaders(), kOk);

  const auto zones = Load();
  for (const int32_t kind : {ZONE_REGISTRATION, ZONE_OCR, ZONE_MANUAL, ZONE_OCR}) {
    ASSERT_EQ(Store(*zones, {1, kind, "Vendor"}, 1), kOk);
    // As MANUAL the class has no OCR zone, so the width is not compared in that round. The last
    // round makes the zone OCR again and must store 7, although the zone was MANUAL in between.
    EXPECT_TRUE(kind == ZONE_MANUAL || Load()->setup().m_streakWidth == 7) << kind;
  }
}

TEST_F(OcrIndexTest, AnOcrZoneAlsoStoresTheSampleFileOfTheManualZones) {
  const auto zones = Given({{1, ZONE_MANUAL, "Due"}});
  // No SaveFormRecords follows, so storing the OCR zone is what has to carry the new file into the
  // validation record of the MANUAL zone.
  zones->setup().SetSampleFile("C:\\OTHER.TIF");
  ASSERT_EQ(Store(*zones, {1, ZONE_OCR, "Vendor"}, 2), kOk);
  EXPECT_EQ(RecordsOfClass<LmrClassValidate>().at(0).text, "C:\\OTHER.TIF");
}

TEST_F(OcrIndexTest, TheListMirrorsTheRecordsAfterAFailedSave) {
  const auto zones = Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}});
  test::EngineFaults faults;
  // Number 3 is new on a page with two zones, so both attempts below need a new record. Neither
  // may leave a 1.3 behind, in the list or in the database.
  faults.Fail(RdmCall::kCreateRecord, kRdmIoError);
  EXPECT_NE(Store(*zones, {1, ZONE_OCR, "Number"}, 3), kOk);
  EXPECT_NE(Store(*zones, {1, ZONE_MANUAL, "Number"}, 3), kOk);
  ExpectZones(*zones, {"1.1 MANUAL Due", "1.2 OCR Vendor"});
}

// Each engine call of the change is made to fail in turn.
TEST_F(OcrIndexTest, AZoneIsChangedOrDeletedWhollyOrNotAtAll) {
  const Texts before = {"1.1 MANUAL Due", "1.2 OCR Vendor"};
  // The number goes to Store or DeleteZone. An empty "becomes" means deletion, and number 3, one
  // past the last, adds a zone.
  const struct {
    int16_t zone;
    std::optional<test::ZoneSample> becomes;
    Texts after;
  } changes[] = {
      {1, {{1, ZONE_MANUAL, "Number"}}, {"1.1 MANUAL Number", "1.2 OCR Vendor"}},
      {1, {{1, ZONE_OCR, "Number"}}, {"1.1 OCR Number", "1.2 OCR Vendor"}},
      {2, {{1, ZONE_MANUAL, "Vendor"}}, {"1.1 MANUAL Due", "1.2 MANUAL Vendor"}},
      {3, {{1, ZONE_MANUAL, "Number"}}, {"1.1 MANUAL Due", "1.2 OCR Vendor", "1.3 MANUAL Number"}},
      {3, {{1, ZONE_OCR, "Number"}}, {"1.1 MANUAL Due", "1.2 OCR Vendor", "1.3 OCR Number"}},
      {1, {}, {"1.1 OCR Vendor"}},
      {2, {}, {"1.1 MANUAL Due"}},
  };
  for (const auto& [zone, becomes, after] : changes) {
    for (const RdmCall call : {RdmCall::kReadRecord, RdmCall::kCreateRecord, RdmCall::kWriteRecord,
                               RdmCall::kDelete, RdmCall::kEndTransaction}) {
      // Each kind of call starts from a new class, because the round before it ended with the
      // change carried out.
      UseNewClass({kQueueScan, kQueueOcrIndex});
      const auto zones = Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}});
      // That many calls get through and the next one fails. If a change makes two write calls,
      // skip 0 and skip 1 break it at different places; at skip 2 the fault is not reached, the
      // change succeeds and the loop ends. The same object serves all attempts, so a failed one
      // must also leave it fit for the next.
      for (int skip = 0;; ++skip) {
        SCOPED_TRACE(after[0] + os::Format(", call %d, skip %d", static_cast<int>(call), skip));
        test::EngineFaults faults;
        faults.Fail(call, kRdmIoError, /*times=*/1, skip);
        const ResultCode result =
            becomes ? Store(*zones, *becomes, zone) : zones->DeleteZone(1, zone);
        // The fault is lifted before anything is read back, since one that is not used up yet
        // could strike the reads of the checks.
        faults.Reset();
        ASSERT_TRUE(database.heldLocks().empty());
        ExpectZones(*zones, result == kOk ? after : before);
        // ExpectZones does not end the test, so without this line a wrong state would be carried
        // into the next attempt.
        ASSERT_FALSE(HasFailure());
        if (result == kOk) break;
      }
    }
  }
}

TEST_F(OcrIndexTest, TheWholeSetupIsDeletedWhollyOrNotAtAll) {
  for (const RdmCall call :
       {RdmCall::kReadRecord, RdmCall::kWriteRecord, RdmCall::kDelete, RdmCall::kEndTransaction}) {
    UseNewClass({kQueueScan, kQueueOcrIndex, kQueueIndex});
    const auto zones = Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}});
    const Texts before = Stored();
    for (int skip = 0;; ++skip) {
      SCOPED_TRACE(os::Format("call %d, skip %d", static_cast<int>(call), skip));
      test::EngineFaults faults;
      faults.Fail(call, kRdmIoError, /*times=*/1, skip);
      const ResultCode result = zones->DeleteAllData();
      faults.Reset();
      ASSERT_TRUE(database.heldLocks().empty());
      if (result == kOk) break;
      ExpectZones(*zones, before);
      // A fresh load shows that a failed deletion has kept the class's sample file too, not just
      // the zones.
      ASSERT_EQ(Load()->setup().m_sampleFile, kSample);
    }
    EXPECT_THAT(Stored(), IsEmpty());
    EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), IsEmpty());
  }
}

TEST_F(OcrIndexTest, ObsoleteZonesGoButARegistrationZoneOnlyLosesItsField) {
  Given({{1, ZONE_OCR, "Vendor"},
         {1, ZONE_MANUAL, "Due"},
         {1, ZONE_REGISTRATION, "Number"},
         {1, ZONE_OCR, "Remark"}});
  for (const char* field : {"Vendor", "Due", "Number"}) RemoveFromClass(field);
  const auto zones = Load();
  ASSERT_EQ(zones->DeleteObsoleteData(), kOk);
  // Vendor and Due go with their fields, so the registration zone moves from 1.3 to 1.1 and Remark
  // from 1.4 to 1.2. A registration zone can do without a field, so it stays and keeps its point.
  ExpectZones(*zones, {"1.1 REG", "1.2 OCR Remark"});
  EXPECT_EQ(StoredZone(1, 1).m_regPoint, kPoint);
}

TEST_F(OcrIndexTest, ObsoleteDataGoesWhollyOrNotAtAll) {
  for (const RdmCall call : {RdmCall::kReadRecord, RdmCall::kKeyFind, RdmCall::kWriteRecord,
                             RdmCall::kDelete, RdmCall::kEndTransaction}) {
    UseNewClass({kQueueScan, kQueueOcrIndex});
    Given({{1, ZONE_OCR, "Vendor"},
           {1, ZONE_MANUAL, "Due"},
           {1, ZONE_OCR, "Remark"},
           {2, ZONE_REGISTRATION, "Number"}});
    for (const char* field : {"Vendor", "Due", "Number"}) RemoveFromClass(field);
    // Taken after the fields were removed from the class, because that is the state to which a
    // failed attempt has to return.
    const Texts before = Stored();
    for (int skip = 0;; ++skip) {
      SCOPED_TRACE(os::Format("call %d, skip %d", static_cast<int>(call), skip));
      // Unlike the loops above, each attempt starts from a newly loaded list.
      const auto zones = Load();
      test::EngineFaults faults;
      faults.Fail(call, kRdmIoError, /*times=*/1, skip);
      const ResultCode result = zones->DeleteObsoleteData();
      faults.Reset();
      ASSERT_TRUE(database.heldLocks().empty());
      if (result == kOk) {
        ExpectZones(*zones, {"1.1 OCR Remark", "2.1 REG"});
        break;
      }
      ExpectZones(*zones, before);
      ASSERT_FALSE(HasFailure());
    }
    // Page 1 still has Remark and page 2 its registration zone, so both pages count.
    EXPECT_EQ(RecordsOfClass<LmrOcrIndexingHeader>().at(0).pageCount, 2);
  }
}

// A second workstation, with a login of its own, opens the class.
class TwoWorkstationsTest : public OcrIndexTest {
 protected:
  TwoWorkstationsTest() {
    test::PutFile("C:\\TARNEL\\vlxmsg.txt",
                  test::GetFile(test::SourcePath("sample/data/vlxmsg.txt")));
  }

  // The list shows what is stored at this moment. The tests rely on later changes by A not
  // reaching it until B attempts something itself.
  std::unique_ptr<COcrIndex> Open() {
    auto zones = std::make_unique<COcrIndex>(secondLogin.get(), classId, &environment);
    EXPECT_EQ(zones->LoadSetup(), kOk);
    EXPECT_EQ(zones->LoadZoneList(), kOk);
    return zones;
  }

  // The change was refused: one box, nothing stored, and the list shows what is.
  void ExpectRefused(ResultCode result, const COcrIndex& zones, const Texts& stored) {
    EXPECT_EQ(result, kErrZonesChanged);
    EXPECT_EQ(boxes.TakeTexts(), Texts{"Another workstation has changed the zones of this class."});
    ExpectZones(zones, stored);
    // A refusal must also give up whatever B had locked, or it would stand in A's way.
    EXPECT_TRUE(secondLogin->heldLocks().empty());
  }

  // Default member initialisers run before the constructor body, so this login is made before
  // vlxmsg.txt is put in place. Being separate from the fixture's database, it lets B's locks be
  // checked by themselves.
  std::unique_ptr<LmrDatabase> secondLogin = test::LoginAs("TESTER2");
};

// B opens the class of the three zones 1.1 Vendor, 1.2 Number and 1.3 Remark; A then deletes 1.1,
// so that B's numbers name A's other zones.
TEST_F(TwoWorkstationsTest, AChangeToAZoneThatAnotherWorkstationHasRenumberedIsRefused) {
  using Change = std::function<ResultCode(COcrIndex&)>;
  // After A's deletion B's 1.1 Vendor is gone, its 1.2 names what is now Remark, and its 1.3 does
  // not exist. Even a question such as ZoneRectChanged, or writing the very rectangle that B
  // knows, has to be refused.
  const std::pair<const char*, Change> changes[] = {
      {"turn the page", [](COcrIndex& b) { return b.WriteZoneRect(1, 1, RectOf(1)); }},
      {"look for a move", [](COcrIndex& b) { return b.ZoneRectChanged(1, 2, RectOf(2)); }},
      {"move", [](COcrIndex& b) { return b.WriteZoneRect(1, 2, RectOf(5)); }},
      {"change the kind",
       [this](COcrIndex& b) {
         // B's list still has all three zones at this point, so index 1 is its 1.2, Number. The
         // kind is flipped: the OCR round tries MANUAL and the MANUAL round tries OCR.
         const int32_t kind = b.entries()[1].kind == ZONE_OCR ? ZONE_MANUAL : ZONE_OCR;
         return Store(b, {1, kind, "Number"}, 2);
       }},
      {"change the field",
       [this](COcrIndex& b) {
         return Store(b, {1, b.entries()[1].kind, "Due"}, 2);
       }},
      {"save as it is",
       [this](COcrIndex& b) {
         return Store(b, {1, b.entries()[2].kind, "Remark"}, 3);
       }},
      {"delete", [](COcrIndex& b) { return b.DeleteZone(1, 2); }},
      {"delete the setup", [](COcrIndex& b) { return b.DeleteAllData(); }},
  };
  for (const int32_t kind : {ZONE_OCR, ZONE_MANUAL}) {
    for (const auto& [name, change] : changes) {
      SCOPED_TRACE(os::Format("%s, kind %d", name, kind));
      UseNewClass({kQueueScan, kQueueOcrIndex, kQueueIndex});
      const auto a = Given({{1, kind, "Vendor"}, {1, kind, "Number"}, {1, kind, "Remark"}});
      const auto b = Open();
      ASSERT_EQ(a->DeleteZone(1, 1), kOk);
      const Texts stored = Stored();

      // The deletion on A's side is not in B's list, so B deletes the whole setup only after it
      // has seen it.
      ExpectRefused(change(*b), *b, stored);
      // Number and Remark keep the rectangles they had as second and third zone. Had "move" gone
      // through, Remark would now have RectOf(5).
      EXPECT_EQ(StoredZone(1, 1).m_zoneRect, RectOf(2));
      EXPECT_EQ(StoredZone(1, 2).m_zoneRect, RectOf(3));
      ASSERT_FALSE(HasFailure());
    }
  }
}

// A deleted and replaced the indexing header that B knew.
TEST_F(TwoWorkstationsTest, AZoneOfAnIndexingHeaderThatIsGoneIsRefusedAndANewOneJoinsItsSuccessor) {
  const auto a = Given({{1, ZONE_OCR, "Vendor"}});
  const auto b = Open();
  // The only OCR zone takes the indexing header with it, and the next line creates another for
  // Number. The new zone is 1.1 again, so the number alone cannot tell B that its zone is gone.
  ASSERT_EQ(a->DeleteZone(1, 1), kOk);
  ASSERT_EQ(Store(*a, {1, ZONE_OCR, "Number"}, 1), kOk);

  ExpectRefused(Store(*b, {1, ZONE_OCR, "Vendor"}, 1), *b, {"1.1 OCR Number"});
  // The refusal has brought B's list up to date, so a new zone on page 2 is accepted. It has to
  // join A's header, which is why one header is expected below.
  ASSERT_EQ(Store(*b, {2, ZONE_OCR, "Remark"}, 1), kOk);
  ExpectZones(*b, {"1.1 OCR Number", "2.1 OCR Remark"});
  EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), SizeIs(1));
}

// A new zone takes the next number that is stored on its page, and a field that no stored zone has.
TEST_F(TwoWorkstationsTest, ANewZoneOrFieldMustBeFreeInWhatIsStored) {
  const auto a = Given({{1, ZONE_MANUAL, "Vendor"}, {1, ZONE_MANUAL, "Number"}});
  const auto b = Open();
  ASSERT_EQ(a->DeleteZone(1, 1), kOk);
  // B knows of two zones and asks for number 3, but one is stored, so the next number is 2.
  ExpectRefused(Store(*b, {1, ZONE_OCR, "Remark"}, 3), *b, {"1.1 MANUAL Number"});
  ASSERT_EQ(Store(*a, {1, ZONE_OCR, "Remark"}, 2), kOk);
  // B's renewed list has one zone, so it asks for number 2, which A's Remark has taken in the
  // meantime.
  ExpectRefused(Store(*b, {1, ZONE_MANUAL, "Due"}, 2), *b, {"1.1 MANUAL Number", "1.2 OCR Remark"});

  // A descriptor has one place: B's zone would take A's.
  ASSERT_EQ(Store(*a, {1, ZONE_MANUAL, "Due"}, 3), kOk);
  ExpectRefused(Store(*b, {1, ZONE_MANUAL, "Due"}, 1), *b,
                {"1.1 MANUAL Number", "1.2 OCR Remark", "1.3 MANUAL Due"});
}

// The form stores what it changes of the class only for zones of that kind that are stored.
TEST_F(TwoWorkstationsTest, TheClassRecordsOfAKindAreNotStoredAgainWhenItsZonesAreGone) {
  // Without kQueueIndex the validation record goes with the last MANUAL zone, so the check at the
  // end can expect none.
  UseNewClass({kQueueScan, kQueueOcrIndex});
  const auto a = Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
  const auto b = Open();
  ASSERT_EQ(a->DeleteZone(1, 2), kOk);
  ASSERT_EQ(a->DeleteZone(1, 1), kOk);
  b->setup().SetDictionary("C:\\OTHER.DIC");
  // B's list still has a zone of both kinds, so the save has to learn from the records that
  // neither is left. Otherwise it would bring back class records that belong to no zone.
  ExpectRefused(b->SaveFormRecords(), *b, {});
  EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), IsEmpty());
  EXPECT_THAT(RecordsOfClass<LmrOcrHeader>(), IsEmpty());
  EXPECT_THAT(RecordsOfClass<LmrClassValidate>(), IsEmpty());
}

// What is decided for the whole class goes by what is stored, not by B's list: A has added zones of
// the kind of B's only zone on two more pages.
TEST_F(TwoWorkstationsTest, TheLastZoneOfAKindAndThePageCountAreThoseStored) {
  const std::pair<int32_t, std::string> kinds[] = {{ZONE_OCR, "OCR"}, {ZONE_MANUAL, "MANUAL"}};
  for (const auto& [kind, name] : kinds) {
    SCOPED_TRACE(name);
    const bool ocr = kind == ZONE_OCR;
    // A result of 0 means that there is no indexing header.
    const auto pageCount = [&] {
      const auto headers = RecordsOfClass<LmrOcrIndexingHeader>();
      return headers.empty() ? 0 : headers.at(0).pageCount;
    };
    UseNewClass({kQueueScan, kQueueOcrIndex});
    const auto a = Given({{1, kind, "Vendor"}});
    const auto b = Open();
    ASSERT_EQ(Store(*a, {2, kind, "Number"}, 1), kOk);
    ASSERT_EQ(Store(*a, {3, kind, "Remark"}, 1), kOk);
    const Texts theirs = {"2.1 " + name + " Number", "3.1 " + name + " Remark"};

    // B stores its zone unchanged. The count has to include A's pages 2 and 3, which B's list
    // lacks, so it is 3 for OCR; with MANUAL zones alone there is no header.
    ASSERT_EQ(Store(*b, {1, kind, "Vendor"}, 1), kOk);
    EXPECT_EQ(pageCount(), ocr ? 3 : 0);
    // B's list holds no other zone of the old kind, but A's two are stored, so that kind's records
    // must stay. For OCR the count drops to pages 2 and 3; for MANUAL, page 1 gets the first OCR
    // zone and the count is 1.
    ASSERT_EQ(Store(*b, {1, ocr ? ZONE_MANUAL : ZONE_OCR, "Vendor"}, 1), kOk);
    EXPECT_EQ(Stored(),
              (Texts{ocr ? "1.1 MANUAL Vendor" : "1.1 OCR Vendor", theirs[0], theirs[1]}));
    EXPECT_EQ(pageCount(), ocr ? 2 : 1);
    // B's zone is now the only stored one of its new kind, so that kind's records go: the
    // validation record in the OCR round, the indexing header in the MANUAL round.
    ASSERT_EQ(b->DeleteZone(1, 1), kOk);
    EXPECT_EQ(Stored(), theirs);
    EXPECT_EQ(pageCount(), ocr ? 2 : 0);
    EXPECT_THAT(RecordsOfClass<LmrClassValidate>(), SizeIs(ocr ? 0 : 1));
    EXPECT_EQ(Load()->setup().m_sampleFile, kSample);
  }
}

// B stores another sample file. A, which has not changed its own, then changes its zones: wherever
// the class keeps the sample file, it stays B's, and once A picks another, A's is in both places.
TEST_F(TwoWorkstationsTest, BothRecordsOfTheSampleFileHoldTheOneThatWasChangedLast) {
  using Change = std::function<ResultCode(COcrIndex&)>;
  const struct {
    const char* name;
    std::vector<test::ZoneSample> given;
    Change change;
  } cases[] = {
      {"a first OCR zone",
       {{1, ZONE_MANUAL, "Due"}},
       [this](COcrIndex& a) {
         return Store(a, {1, ZONE_OCR, "Vendor"}, 2);
       }},
      {"a first MANUAL zone",
       {{1, ZONE_OCR, "Vendor"}},
       [this](COcrIndex& a) {
         return Store(a, {1, ZONE_MANUAL, "Due"}, 2);
       }},
      {"the only MANUAL zone becomes OCR",
       {{1, ZONE_MANUAL, "Due"}},
       [this](COcrIndex& a) {
         return Store(a, {1, ZONE_OCR, "Due"}, 1);
       }},
      {"the only OCR zone becomes MANUAL",
       {{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}},
       [this](COcrIndex& a) {
         return Store(a, {1, ZONE_MANUAL, "Vendor"}, 1);
       }},
      {"the form",
       {{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}},
       [](COcrIndex& a) { return a.SaveFormRecords(); }},
  };
  // Those of the two records that the stored zones need.
  const auto sampleFiles = [this] {
    const auto stored = Load();
    Texts files;
    // With an index queue the validation record can outlast the MANUAL zones, so it is compared
    // only while there are some. When the only MANUAL zone becomes OCR, just the OCR header is
    // looked at.
    if (stored->CountOcrZones() != 0)
      files.emplace_back(RecordsOfClass<LmrOcrHeader>().at(0).sampleFile);
    if (stored->CountManualZones() != 0) {
      files.emplace_back(RecordsOfClass<LmrClassValidate>().at(0).text);
    }
    return files;
  };
  for (const auto& [name, given, change] : cases) {
    SCOPED_TRACE(name);
    UseNewClass({kQueueScan, kQueueOcrIndex, kQueueIndex});
    const auto a = Given(given);
    const auto b = Open();
    b->setup().SetSampleFile("C:\\THEIRS.TIF");
    ASSERT_EQ(b->SaveFormRecords(), kOk);

    // A's setup was loaded before B's save and still has the old file, which must not be written
    // over B's.
    ASSERT_EQ(change(*a), kOk);
    // Each also accepts an empty list, but all the cases leave at least one zone stored, so at
    // least one file is compared.
    EXPECT_THAT(sampleFiles(), ::testing::Each(std::string("C:\\THEIRS.TIF")));
    a->setup().SetSampleFile("C:\\OURS.TIF");
    ASSERT_EQ(a->SaveFormRecords(), kOk);
    EXPECT_THAT(sampleFiles(), ::testing::Each(std::string("C:\\OURS.TIF")));
    ASSERT_FALSE(HasFailure());
  }
}

}  // namespace
}  // namespace tarnel
