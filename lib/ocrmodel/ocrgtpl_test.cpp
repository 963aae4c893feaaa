/*
 * Exercises COcrTemplate on a test database: the OCR header, the two halves of the settings
 * record, the queue lookup and the zones. Two templates of one document class, one of each kind,
 * play the two programs, and further ones are built where a test needs a fresh reader or a second
 * program. Since members are shared only through the database, the tests check both the answers of
 * the template and the records that were stored. Zones are saved through the index template's
 * current zone, so whatever a test has set there goes into the record as well.
 */
#include "lib/ocrmodel/ocrgtpl.h"

#include <array>
#include <bit>

#include "lib/ocrmodel/model_fixture.h"
#include "lib/ocrmodel/stored_form.h"

namespace tarnel {
namespace {

using enum SetupKind;

// The base class takes the ids of the two sub-headers on trust.
constexpr LmrId kIndexingId = 0x00500001;
constexpr LmrId kFullTextId = 0x00500002;

class OcrTemplateTest : public test::ModelTest {
 protected:
  // The full-text defaults also move the current zone to the option zone's place, so fullText can
  // save its zone without a page and a zone number being set first.
  OcrTemplateTest() {
    index.m_indexingHeaderId = kIndexingId;
    fullText.m_fullTextHeaderId = kFullTextId;
    fullText.SetFullTextDefaults();
  }

  // Overwrites page, zone and field of the current zone and leaves them so; the other values are
  // stored as the test left them. A failed ASSERT_EQ ends only this helper, not the test that
  // called it.
  void SaveZoneAt(int16_t page, int16_t zone, int32_t fieldId = 0) {
    index.m_page = page;
    index.m_zone = zone;
    index.m_indexFieldId = fieldId;
    ASSERT_EQ(index.SaveZone(kIndexingId, /*commit=*/true), kOk);
  }

  // EXPECT_EQ, because the ASSERT macros do not compile in a function that returns a value.
  ZoneList Zones() {
    ZoneList list;
    EXPECT_EQ(index.BuildZoneList(list), kOk);
    return list;
  }

  OcrHeaderRecord Header() { return Stored<LmrOcrHeader>().at(0); }

  COcrTemplate index{&database, kIndexing, docClass.id, &environment};
  COcrTemplate fullText{&database, kFullText, docClass.id, &environment};
};

TEST_F(OcrTemplateTest, AClassWithoutASetupOfTheKindLoadsItsDefaultsAndSettings) {
  COcrTemplate loaded(&database, kFullText, docClass.id, &environment);
  EXPECT_EQ(loaded.LoadHeader(kFullText), LMR_NOT_FOUND);
  EXPECT_EQ(loaded.HeaderChanged(), kErrHeaderMissing);
  EXPECT_EQ(loaded.options(), kFullTextDefaults);
  // 0x7FFF is 32767, the largest int16_t, and shows that the current zone was moved along with the
  // options.
  EXPECT_EQ(loaded.m_page, 0x7FFF);

  index.SetDictionary("C:\\WORDS.TXT");
  index.m_language = 9;
  index.m_country = 18;
  ASSERT_EQ(index.SaveHeader(), kOk);
  // Without this flag SaveSettings would add no record, and the load below would find no streak
  // width.
  fullText.m_cleanupEdited = true;
  fullText.m_streakWidth = 7;
  ASSERT_EQ(fullText.SaveSettings(kFullText, false), kOk);

  // The class has a header by now, but without a full-text id, so the result is the same while the
  // shared fields and the full-text half are taken over.
  EXPECT_EQ(loaded.LoadHeader(kFullText), LMR_NOT_FOUND);
  EXPECT_EQ(loaded.m_indexingHeaderId, kIndexingId);
  EXPECT_EQ(loaded.m_dictionary, "C:\\WORDS.TXT");
  EXPECT_EQ(loaded.m_language, 9);
  EXPECT_EQ(loaded.m_country, 18);
  EXPECT_EQ(loaded.m_streakWidth, 7);

  // With a setup of the kind, the settings are left to the caller.
  EXPECT_EQ(loaded.LoadHeader(kIndexing), kOk);
  EXPECT_EQ(loaded.m_streakWidth, 7);
}

TEST_F(OcrTemplateTest, SavingTheHeaderKeepsWhatBelongsToTheOtherProgram) {
  // Loaded from an index setup that has been deleted since.
  fullText.m_indexingHeaderId = 0x00500099;
  fullText.SetSampleFile("C:\\OLD.TIF");
  ASSERT_EQ(fullText.SaveHeader(), kOk);
  EXPECT_EQ(Header().indexingHeaderId, 0);
  EXPECT_EQ(Header().sampleFile, "");

  index.SetSampleFile("C:\\NEW.TIF");
  ASSERT_EQ(index.SaveHeader(), kOk);
  // This time a header exists, so the save has to update it: one record with both ids, and the
  // index setup's sample file left alone.
  ASSERT_EQ(fullText.SaveHeader(), kOk);
  ASSERT_EQ(Stored<LmrOcrHeader>().size(), 1);
  EXPECT_EQ(Header().indexingHeaderId, kIndexingId);
  EXPECT_EQ(Header().fullTextHeaderId, kFullTextId);
  EXPECT_EQ(Header().sampleFile, "C:\\NEW.TIF");
  // Whatever fullText holds of the index setup's fields does not count as a change.
  EXPECT_EQ(fullText.HeaderChanged(), kAnswerNo);

  // Taking out the indexing id clears the sample file too, while the full-text id keeps the header
  // alive. The next call removes that last id and with it the header, so the third finds none and
  // reports it.
  EXPECT_EQ(index.DetachSubHeader(docClass.id, kIndexingId), kOk);
  EXPECT_EQ(Header().indexingHeaderId, 0);
  EXPECT_EQ(Header().sampleFile, "");
  EXPECT_EQ(index.DetachSubHeader(docClass.id, kFullTextId), kOk);
  ExpectReported(index.DetachSubHeader(docClass.id, kFullTextId), kErrHeaderMissing);
}

// Both programs have the class open, and each changes some of the fields that they share.
TEST_F(OcrTemplateTest, EachProgramWritesOnlyTheSharedFieldsThatItHasChanged) {
  index.SetDictionary("C:\\OLD.DIC");
  index.m_language = 1;
  index.m_country = 1;
  ASSERT_EQ(index.SaveHeader(), kOk);
  COcrTemplate ixzoner(&database, kIndexing, docClass.id, &environment);
  COcrTemplate ftzoner(&database, kFullText, docClass.id, &environment);
  ASSERT_EQ(ixzoner.LoadHeader(kIndexing), kOk);
  // Not found, yet the shared fields are loaded, which gives ftzoner the values to compare its
  // changes with.
  ASSERT_EQ(ftzoner.LoadHeader(kFullText), LMR_NOT_FOUND);

  ftzoner.SetDictionary("C:\\NEW.DIC");
  ftzoner.m_country = 3;
  ASSERT_EQ(ftzoner.SaveHeader(), kOk);
  ixzoner.m_language = 2;
  // ixzoner still holds OLD.DIC and country 1, just as it loaded them, so it writes only the
  // language. The header ends with NEW.DIC, 2 and 3.
  ASSERT_EQ(ixzoner.SaveHeader(), kOk);
  // Makes language 2 the stored value. Otherwise it would still differ from the loaded 1, and the
  // last save of this test would write it over the 4.
  ixzoner.SaveCommitted();
  EXPECT_EQ(Header().dictionary, "C:\\NEW.DIC");
  EXPECT_EQ(Header().language, 2);
  EXPECT_EQ(Header().country, 3);

  // What this program stored last counts as unchanged too.
  ftzoner.m_language = 4;
  ASSERT_EQ(ftzoner.SaveHeader(), kOk);
  ASSERT_EQ(ixzoner.SaveHeader(), kOk);
  EXPECT_EQ(Header().language, 4);
}

TEST_F(OcrTemplateTest, NoticesEachChangeOfTheHeader) {
  // Whatever the record keeps of 300 characters, an unchanged path has to compare as equal. The
  // first change is made to character 0, where no cut at the end can hide it.
  index.SetDictionary(std::string(300, 'd'));
  const std::function<void()> kChanges[] = {
      [&] { index.m_dictionary[0] = 'D'; }, [&] { index.SetSampleFile("A.TIF"); },
      [&] { ++index.m_language; }, [&] { ++index.m_country; }};
  for (const auto& change : kChanges) {
    // Stores the change of the round before, so that each round has a single difference to notice.
    ASSERT_EQ(index.SaveHeader(), kOk);
    EXPECT_EQ(index.HeaderChanged(), kAnswerNo);
    change();
    EXPECT_EQ(index.HeaderChanged(), kAnswerYes);
  }
}

TEST_F(OcrTemplateTest, EachKindHasItsHalfOfTheSettingsRecord) {
  index.m_deskew = 1;
  // The deskew value differs from the default, but with neither a record nor a confirmation a save
  // would write nothing, hence no change.
  EXPECT_EQ(index.SettingsChanged(kIndexing), kAnswerNo);
  EXPECT_EQ(index.SaveSettings(kIndexing, true), kOk);
  EXPECT_EQ(index.ZoneExists(0, true), kAnswerNo) << "settings that were never confirmed";

  index.m_cleanupEdited = true;
  EXPECT_EQ(index.SettingsChanged(kIndexing), kAnswerYes);
  EXPECT_EQ(index.SaveSettings(kIndexing, true), kOk);
  EXPECT_EQ(Stored<LmrOcrZone>().at(0).settings.fullText, OcrCleanupValues{});

  EXPECT_EQ(fullText.LoadSettings(kFullText), kOk);
  EXPECT_EQ(fullText.cleanup(), CleanupSettings{}) << "a half that was never written";
  EXPECT_EQ(fullText.SettingsChanged(kFullText), kAnswerNo);

  fullText.m_filterBits = kFiltersOn | kFilterOutline;
  fullText.m_cleanupEdited = true;
  EXPECT_EQ(fullText.SettingsChanged(kFullText), kAnswerYes);
  EXPECT_EQ(fullText.SaveSettings(kFullText, false), kOk);
  EXPECT_EQ(fullText.SettingsChanged(kFullText), kAnswerNo);
  EXPECT_EQ(index.SettingsChanged(kIndexing), kAnswerNo);
  // Both halves went into the same record; the second save filled its half instead of adding
  // another.
  EXPECT_EQ(Stored<LmrOcrZone>().size(), 1);

  COcrTemplate loaded(&database, kIndexing, docClass.id, &environment);
  EXPECT_EQ(loaded.LoadSettings(kIndexing), kOk);
  EXPECT_EQ(loaded.cleanup(), index.cleanup());
}

TEST_F(OcrTemplateTest, KnowsTheQueuesOfTheClass) {
  index.m_docClassId = test::AddDocClass(database, {.route = {kQueueScan, kQueueOcrIndex}}).id;
  bool has = false;
  EXPECT_EQ(index.DocClassHasQueue("OCR Index", has), kOk);
  EXPECT_TRUE(has);
  EXPECT_EQ(index.DocClassHasQueue("OCR Full Text", has), kOk);
  EXPECT_FALSE(has);
  // A name that is none of the queues is a reported failure, not the answer "no".
  ExpectReported(index.DocClassHasQueue("Fax", has), kErrDatabaseStep);
  index.m_docClassId = kIndexingId;
  EXPECT_EQ(index.DocClassHasQueue("OCR Index", has), kErrClassMissing);
}

TEST_F(OcrTemplateTest, StoresAndLoadsEveryValueOfAZone) {
  // Distinct values from 31 to 43 make two swapped fields show up in the comparison below.
  index.options() = {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
  index.m_zoneRect = {-1, 2, 3, 4};
  index.m_regPoint = {10, 20};
  index.SetRegistrationText(std::string(90, 't'));
  SaveZoneAt(2, 1, 77);
  // The same place again: this updates the record, so one zone remains, with field 78.
  SaveZoneAt(2, 1, 78);

  const auto stored = Stored<LmrOcrZone>();
  ASSERT_EQ(stored.size(), 1);
  using Values = std::array<int32_t, 22>;
  // std::bit_cast compiles only when both types have the same size, so a field added to the stored
  // values breaks the build here. The two zeros among the options match none of the thirteen
  // values set above.
  EXPECT_EQ(std::bit_cast<Values>(OcrZoneValues(stored[0].values)),
            (Values{-1, 2,  3,  4,  10, 20, 31, 0,  32, 33, 34,
                    35, 36, 37, 38, 39, 40, 41, 42, 0,  43, ZONE_REGISTRATION}));

  COcrTemplate loaded(&database, kIndexing, docClass.id, &environment);
  loaded.m_indexingHeaderId = kIndexingId;
  ZoneRect rect;
  ASSERT_EQ(loaded.LoadZoneAt(2, 1, rect), kOk);
  EXPECT_EQ(rect, index.m_zoneRect);
  EXPECT_EQ(loaded.options(), index.options());
  EXPECT_EQ(loaded.m_regPoint, index.m_regPoint);
  // The stored text is cut to 80 of its 90 characters.
  EXPECT_EQ(loaded.m_registrationText, std::string(80, 't'));
  EXPECT_EQ(loaded.m_indexFieldId, 78);
  EXPECT_EQ(loaded.m_zoneKind, ZONE_REGISTRATION);
  ExpectReported(loaded.LoadZoneAt(2, 2, rect), kErrZoneMissing);
  // The failed load of zone 2 has left the current zone at 1.
  EXPECT_EQ(loaded.m_zone, 1);
}

TEST_F(OcrTemplateTest, ComparesTheCurrentZone) {
  index.SetIndexDefaults();
  SaveZoneAt(1, 1);
  // The two comparisons cover different fields: bold counts only as an option, the registration
  // point, rectangle and text only for the dialog, and spell mode and field for both.
  const struct {
    std::function<void()> change;
    ResultCode options, zone;
  } kCases[] = {{[] {}, kAnswerNo, kAnswerNo},
                {[&] { index.m_bold = kOptionOn; }, kAnswerYes, kAnswerNo},
                {[&] { index.m_spellMode = kSpellModeNone; }, kAnswerYes, kAnswerYes},
                {[&] { index.m_indexFieldId = 5; }, kAnswerYes, kAnswerYes},
                {[&] { index.m_regPoint.x = 1; }, kAnswerNo, kAnswerYes},
                {[&] { index.m_zoneRect.bottom = 1; }, kAnswerNo, kAnswerYes},
                {[&] { index.SetRegistrationText("a"); }, kAnswerNo, kAnswerYes}};
  for (const auto& [change, options, zone] : kCases) {
    // Reloading drops the change of the previous case, so the cases do not add up.
    ASSERT_EQ(index.LoadCurrentZone(kIndexingId), kOk);
    change();
    EXPECT_EQ(index.ZoneOptionsChanged(), options);
    EXPECT_EQ(index.CurrentZoneChanged(), zone);
  }

  EXPECT_EQ(index.ZoneRectChanged(1, 1, {5, 6, 7, 8}), kAnswerYes);
  EXPECT_EQ(index.WriteZoneRect(1, 1, {5, 6, 7, 8}), kOk);
  EXPECT_EQ(index.ZoneRectChanged(1, 1, {5, 6, 7, 8}), kAnswerNo);
}

TEST_F(OcrTemplateTest, ListsRenumbersAndDeletesZones) {
  // Saved out of order, while the list is expected by page and then zone. The zone on
  // kFullTextPage is stored but not listed.
  SaveZoneAt(2, 1, 21);
  SaveZoneAt(1, 3, 13);
  SaveZoneAt(1, 1, 11);
  SaveZoneAt(kFullTextPage, 1);
  // Field 13 sits at the very place that is asked about, 21 on page 2, and 99 nowhere.
  EXPECT_EQ(index.IsFieldOnOtherZone(1, 3, 13), kAnswerNo);
  EXPECT_EQ(index.IsFieldOnOtherZone(1, 3, 21), kAnswerYes);
  EXPECT_EQ(index.IsFieldOnOtherZone(1, 3, 99), kAnswerNo);

  EXPECT_EQ(index.RenumberZone(1, 3, 2), kOk);
  EXPECT_EQ(index.RenumberZone(1, 3, 2), LMR_NOT_FOUND);
  EXPECT_EQ(index.DetachZoneField(2, 1), kOk);
  EXPECT_EQ(Zones(), (ZoneList{{kIndexingId, ZONE_OCR, 11, 1, 1},
                               {kIndexingId, ZONE_OCR, 13, 1, 2},
                               {kIndexingId, ZONE_REGISTRATION, 0, 2, 1}}));

  EXPECT_EQ(index.DeleteZone(kIndexingId, 1, 2), kOk);
  ExpectReported(index.DeleteZone(kIndexingId, 1, 2), kErrZoneMissing);
  // No settings record exists here, and its deletion still succeeds.
  EXPECT_EQ(index.DeleteZone(docClass.id, 0, 0), kOk);
  EXPECT_EQ(Zones().size(), 2);

  ASSERT_EQ(fullText.SaveZone(kFullTextId, /*commit=*/true), kOk);
  EXPECT_EQ(index.DeleteAllZones(kIndexingId), kOk);
  // What is left belongs to kFullTextId. The index owner's zone on kFullTextPage, which the list
  // leaves out, has gone with the others.
  EXPECT_EQ(Stored<LmrOcrZone>().size(), 1);
}

TEST_F(OcrTemplateTest, WithoutAHeaderIdNoZoneOfAnotherOwnerIsTouched) {
  SaveZoneAt(1, 1);
  const ZoneList before = Zones();
  // This template has loaded nothing, so its owner id is 0. That must match no zone, rather than
  // serve as a wildcard for zones of other owners.
  COcrTemplate other(&database, kIndexing, docClass.id, &environment);
  EXPECT_EQ(other.RenumberZone(1, 1, 2), LMR_NOT_FOUND);
  EXPECT_EQ(other.DeleteAllZones(0), kOk);
  ExpectReported(other.DeleteZone(0, 1, 1), kErrZoneMissing);
  EXPECT_EQ(Zones(), before);
}

TEST_F(OcrTemplateTest, ALockedDatabaseIsNeitherAnEmptyListNorAMissingZone) {
  SaveZoneAt(1, 1);
  const auto otherUser = test::LoginAs("OTHER");
  LmrOcrZone holder;
  ASSERT_EQ(holder.Open(*otherUser, kOpenUpdate), kOk);
  const LmrCloseGuard guard(holder);
  ASSERT_EQ(holder.First(), kOk);

  // The first refusal is the lock manager's own; the retries need not wait for more.
  test::EngineFaults faults;
  faults.Fail(RdmCall::kLockGroup, kRdmUnavailable, test::EngineFaults::kAlways, 1);
  ZoneList list;
  EXPECT_EQ(index.BuildZoneList(list), kErrEngine);
  EXPECT_EQ(index.ZoneExists(kIndexingId, false), kErrDatabaseStep);
  // One text for two failures: BuildZoneList leaves reporting to its caller, ZoneExists does not.
  EXPECT_EQ(boxes.TakeTexts(), Texts{Text(LmrFoldStatus(kRdmUnavailable))});
}

}  // namespace
}  // namespace tarnel
