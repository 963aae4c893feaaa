#include "apps/ixzoner/ocrindex.h"

#include "apps/ixzoner/zone_fixture.h"

namespace tarnel {
namespace {

using test::Texts;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class OcrIndexTest : public test::ZoneTest {
 protected:
  void ExpectZones(const COcrIndex& zones, const Texts& expected) {
    EXPECT_EQ(Describe(zones), expected) << "listed";
    EXPECT_EQ(Stored(), expected) << "stored";
  }
};

TEST_F(OcrIndexTest, ListsBothKindsInOneOrderAndStepsThroughThem) {
  EXPECT_EQ(Load()->GetStartStatus(), COcrIndex::StartStatus::kNothingStored);
  const auto zones = Given({{5, ZONE_OCR, "Vendor"},
                            {1, ZONE_MANUAL, "Due"},
                            {1, ZONE_REGISTRATION, ""},
                            {3, ZONE_MANUAL, "Remark"}});
  ExpectZones(*zones, {"1.1 MANUAL Due", "1.2 REG", "3.1 MANUAL Remark", "5.1 OCR Vendor"});
  EXPECT_EQ(Load()->GetStartStatus(), COcrIndex::StartStatus::kSetupExists);
  EXPECT_EQ(Load()->OcrZonesAtStart(), 2);
  EXPECT_EQ(RecordsOfClass<LmrOcrIndexingHeader>().at(0).pageCount, 2);

  const ZoneList& all = zones->entries();
  EXPECT_EQ(zones->NextPageEntry(2), (ZonePlace{3, 1}));
  EXPECT_EQ(zones->PrevPageEntry(3), (ZonePlace{1, 2}));
  EXPECT_FALSE(zones->NextPageEntry(5) || zones->PrevPageEntry(1) || zones->Seek(3, 2));
  EXPECT_EQ(zones->Current(), all[1]);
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
  ASSERT_EQ(zones->DeleteZone(1, 2), kOk);
  ExpectZones(*zones, {"1.1 OCR Vendor", "1.2 MANUAL Due", "1.3 REG", "2.1 REG", "2.2 REG",
                       "2.3 MANUAL Remark"});
  EXPECT_EQ(StoredZone(1, 3).m_zoneRect, RectOf(4));
}

TEST_F(OcrIndexTest, TheLastZoneOfAKindTakesItsRecordsAlong) {
  for (const bool indexQueue : {true, false}) {
    SCOPED_TRACE(indexQueue);
    if (!indexQueue) UseNewClass({kQueueScan, kQueueOcrIndex});
    const auto zones = Given({{1, ZONE_OCR, "Vendor"}, {1, ZONE_MANUAL, "Due"}});
    ASSERT_EQ(zones->DeleteZone(1, 1), kOk);
    EXPECT_THAT(RecordsOfClass<LmrOcrIndexingHeader>(), IsEmpty());
    EXPECT_THAT(RecordsOfClass<LmrOcrHeader>(), IsEmpty());
    EXPECT_EQ(Load()->setup().m_sampleFile, kSample);

    ASSERT_EQ(zones->DeleteZone(1, 1), kOk);
    EXPECT_THAT(RecordsOfClass<LmrIndexDesc>(), SizeIs(indexQueue ? 1 : 0));
    EXPECT_THAT(RecordsOfClass<LmrClassValidate>(), SizeIs(indexQueue ? 1 : 0));
    EXPECT_EQ(Load()->GetStartStatus(), COcrIndex::StartStatus::kNothingStored);
  }
}

TEST_F(OcrIndexTest, AZoneKeepsItsPlaceWhateverItBecomes) {
  const auto zones =
      Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}, {1, ZONE_REGISTRATION, ""}});
  const std::pair<test::ZoneSample, std::string> steps[] = {
      {{1, ZONE_MANUAL, "Remark"}, "1.1 MANUAL Remark"},
      {{1, ZONE_OCR, "Remark"}, "1.1 OCR Remark"},
      {{1, ZONE_REGISTRATION, "Number"}, "1.1 REG Number"},
      {{1, ZONE_MANUAL, "Number"}, "1.1 MANUAL Number"},
  };
  for (const auto& [sample, text] : steps) {
    ASSERT_EQ(Store(*zones, sample, 1), kOk);
    ExpectZones(*zones, {text, "1.2 OCR Vendor", "1.3 REG"});
  }
}

TEST_F(OcrIndexTest, CleanupSettingsOutliveEveryChangeOfTheOnlyOcrZone) {
  const auto first = Given({{1, ZONE_OCR, "Vendor"}});
  first->setup().m_streakWidth = 7;
  first->setup().m_cleanupEdited = true;
  ASSERT_EQ(first->setup().SaveHeaders(), kOk);

  const auto zones = Load();
  for (const int32_t kind : {ZONE_REGISTRATION, ZONE_OCR, ZONE_MANUAL, ZONE_OCR}) {
    ASSERT_EQ(Store(*zones, {1, kind, "Vendor"}, 1), kOk);
    EXPECT_TRUE(kind == ZONE_MANUAL || Load()->setup().m_streakWidth == 7) << kind;
  }
}

TEST_F(OcrIndexTest, AnOcrZoneAlsoStoresTheSampleFileOfTheManualZones) {
  const auto zones = Given({{1, ZONE_MANUAL, "Due"}});
  zones->setup().SetSampleFile("C:\\OTHER.TIF");
  ASSERT_EQ(Store(*zones, {1, ZONE_OCR, "Vendor"}, 2), kOk);
  EXPECT_EQ(RecordsOfClass<LmrClassValidate>().at(0).text, "C:\\OTHER.TIF");
}

TEST_F(OcrIndexTest, TheListMirrorsTheRecordsAfterAFailedSave) {
  const auto zones = Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}});
  test::EngineFaults faults;
  faults.Fail(RdmCall::kCreateRecord, kRdmIoError);
  EXPECT_NE(Store(*zones, {1, ZONE_OCR, "Number"}, 3), kOk);
  EXPECT_NE(Store(*zones, {1, ZONE_MANUAL, "Number"}, 3), kOk);
  ExpectZones(*zones, {"1.1 MANUAL Due", "1.2 OCR Vendor"});
}

// Each engine call of the change is made to fail in turn.
TEST_F(OcrIndexTest, AZoneIsChangedOrDeletedWhollyOrNotAtAll) {
  const Texts before = {"1.1 MANUAL Due", "1.2 OCR Vendor"};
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
      UseNewClass({kQueueScan, kQueueOcrIndex});
      const auto zones = Given({{1, ZONE_MANUAL, "Due"}, {1, ZONE_OCR, "Vendor"}});
      for (int skip = 0;; ++skip) {
        SCOPED_TRACE(after[0] + os::Format(", call %d, skip %d", static_cast<int>(call), skip));
        test::EngineFaults faults;
        faults.Fail(call, kRdmIoError, /*times=*/1, skip);
        const ResultCode result =
            becomes ? Store(*zones, *becomes, zone) : zones->DeleteZone(1, zone);
        faults.Reset();
        ASSERT_TRUE(database.heldLocks().empty());
        ExpectZones(*zones, result == kOk ? after : before);
        ASSERT_FALSE(HasFailure());
        if (result == kOk) break;
      }
    }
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
  ExpectZones(*zones, {"1.1 REG", "1.2 OCR Remark"});
  EXPECT_EQ(StoredZone(1, 1).m_regPoint, kPoint);
}

}  // namespace
}  // namespace tarnel
