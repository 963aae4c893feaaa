#include "apps/ftzoner/ocrftpl.h"

#include "lib/ocrmodel/model_fixture.h"

namespace tarnel {
namespace {

using testing::ElementsAre;

class FullTextTemplateTest : public test::ModelTest {
 protected:
  FullTextTemplateTest() {
    EXPECT_EQ(setup.Load(), kOk);
    setup.m_cleanupEdited = true;
  }

  ResultCode Save() { return setup.Save(headerId); }

  COcrFullTextTemplate setup{&database, docClass.id, &environment};
  int32_t headerId = 0;
};

TEST_F(FullTextTemplateTest, SavesANewSetupThenUpdatesAndLoadsIt) {
  EXPECT_EQ(setup.options(), kFullTextDefaults);
  EXPECT_EQ(setup.ChangesPending(), kErrHeaderMissing);
  ASSERT_EQ(Save(), kOk);

  const FullTextSettings values{1, 0x8001, '\xA7', true};
  static_cast<FullTextSettings&>(setup) = values;
  setup.m_rotation = kRotationAutomatic;
  setup.m_regPoint = {1, 1};
  setup.m_deshade = 1;
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 0, 1, 1, 2));
  EXPECT_EQ(Stored<LmrOcrFullTextHeader>().at(0).className, "Invoices");
  EXPECT_EQ(Stored<LmrOcrTemplateSelection>().at(0).headerId, headerId);
  EXPECT_EQ(Stored<LmrOcrZone>({headerId, 0x7FFF, 1}).at(0).values.kind, ZONE_OCR);

  COcrFullTextTemplate loaded(&database, docClass.id, &environment);
  ASSERT_EQ(loaded.Load(), kOk);
  EXPECT_EQ(loaded.m_fullTextHeaderId, headerId);
  EXPECT_EQ(static_cast<FullTextSettings&>(loaded), values);
  EXPECT_EQ(loaded.options(), setup.options());
  EXPECT_EQ(loaded.cleanup(), setup.cleanup());
}

TEST_F(FullTextTemplateTest, OfTwoNewSetupsTheLaterReplacesTheEarlier) {
  COcrFullTextTemplate earlier(&database, docClass.id, &environment);
  ASSERT_EQ(earlier.Load(), kOk);
  ASSERT_EQ(earlier.Save(headerId), kOk);
  setup.m_outputFormat = 20;
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 0, 1, 1, 2));
  EXPECT_EQ(+Stored<LmrOcrFullTextHeader>().at(0).outputFormat, 20);
}

TEST_F(FullTextTemplateTest, ASaveOrDeletionThatFailsAnywhereChangesNothing) {
  FailEachEngineCall([&] { return Save(); },
                     [&] {
                       EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 0));
                       EXPECT_EQ(setup.m_fullTextHeaderId, 0);
                     });

  const auto expectFirstSave = [&] {
    EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 0, 1, 1, 2));
    EXPECT_EQ(setup.m_fullTextHeaderId, headerId);
  };
  FailEachEngineCall([&] { return Save(); }, expectFirstSave);
  FailEachEngineCall([&] { return setup.DeleteFullTextData(docClass.id); }, expectFirstSave);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 1)) << "the class has the OCR Index queue";
}

TEST_F(FullTextTemplateTest, ADeletionThatCannotBeCommittedSaysWhy) {
  ASSERT_EQ(Save(), kOk);
  test::EngineFaults faults;
  faults.Fail(RdmCall::kEndTransaction, kRdmNoSpace);
  EXPECT_NE(setup.DeleteFullTextData(docClass.id), kOk);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(LmrFoldStatus(kRdmNoSpace))));
}

TEST_F(FullTextTemplateTest, WithoutAnIndexQueueDeletingLeavesNothing) {
  setup.m_docClassId = test::AddDocClass(database, {.route = {kQueueOcrFullText}}).id;
  EXPECT_EQ(setup.DeleteFullTextData(setup.m_docClassId), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_EQ(setup.DeleteFullTextData(setup.m_docClassId), kOk);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 0));
}

TEST_F(FullTextTemplateTest, NoticesEachUnsavedChangeAndKeepsNoLocks) {
  const std::function<void()> kChanges[] = {[&] { setup.m_language = 3; },
                                            [&] { setup.m_outputFormat = 20; },
                                            [&] { setup.m_errorFlag = '#'; },
                                            [&] { setup.m_noOcrOnSeparators = true; },
                                            [&] { setup.m_spellMode = kSpellModeNone; },
                                            [&] { setup.m_streakWidth = 9; }};
  for (const auto& change : kChanges) {
    ASSERT_EQ(Save(), kOk);
    ++setup.m_settingsFlag;
    EXPECT_EQ(setup.ChangesPending(), kAnswerNo);
    EXPECT_TRUE(database.heldLocks().empty());
    change();
    EXPECT_EQ(setup.ChangesPending(), kAnswerYes);
    EXPECT_TRUE(database.heldLocks().empty());
  }
}

// Both programs are open on a class whose route has neither queue yet, each with its own connection
// and what it loaded at its start.
class TwoProgramsTest : public test::ModelTest {
 protected:
  struct Program {
    std::function<ResultCode()> save, remove;
    std::function<std::string()> stored;
  };

  TwoProgramsTest() {
    EXPECT_EQ(index.LoadAll(), kNoSuchEntry);
    EXPECT_EQ(fullText.Load(), kOk);
    index.SetSampleFile("C:\\SAMPLE.TIF");
    index.m_cleanupEdited = fullText.m_cleanupEdited = true;
  }

  // The bytes of all that belongs to one kind of setup.
  template <typename SubHeader>
  std::string BytesOfSetup(const auto& ofHeader, const auto& ofSettings) {
    std::string bytes;
    const auto add = [&](const auto& value) {
      bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const auto subHeader = Stored<SubHeader>().at(0);
    add(subHeader);
    add(Stored<LmrOcrTemplateSelection>({.headerId = subHeader.id}).at(0));
    for (const auto& zone : Stored<LmrOcrZone>({subHeader.id})) add(zone);
    add(ofSettings(Stored<LmrOcrZone>({classId}).at(0)));
    return bytes + ofHeader(Stored<LmrOcrHeader>().at(0));
  }

  // `busy` saves, changes and deletes its setup around that of `idle`.
  void ExpectNoHarm(const Program& busy, const Program& idle) {
    ASSERT_EQ(idle.save(), kOk);
    const std::string before = idle.stored();
    for (const auto& step : {busy.save, busy.save, busy.remove, busy.save}) {
      ASSERT_EQ(step(), kOk);
      EXPECT_EQ(idle.stored(), before);
    }
    ASSERT_EQ(idle.remove(), kOk);
    ASSERT_EQ(busy.remove(), kOk);
    EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 0));
  }

  const LmrId classId = test::AddDocClass(database, {.route = {kQueueScan}}).id;
  const std::unique_ptr<LmrDatabase> indexLogin = test::LoginAs("WS072");
  const std::unique_ptr<LmrDatabase> fullTextLogin = test::LoginAs("WS074");
  COcrIndexTemplate index{indexLogin.get(), classId, &environment};
  COcrFullTextTemplate fullText{fullTextLogin.get(), classId, &environment};

  const Program ixzoner{
      .save =
          [this] { return SaveIndexZone(index, 1, static_cast<int16_t>(++index.m_streakWidth)); },
      .remove = [this] { return index.DeleteIndexingData(classId); },
      .stored =
          [this] {
            return BytesOfSetup<LmrOcrIndexingHeader>(
                [](const auto& header) {
                  return std::to_string(header.indexingHeaderId) + header.sampleFile.str();
                },
                [](const auto& record) { return record.settings.indexing; });
          }};

  const Program ftzoner{
      .save =
          [this] {
            int32_t headerId = 0;
            ++fullText.m_streakWidth;
            return fullText.Save(headerId);
          },
      .remove = [this] { return fullText.DeleteFullTextData(classId); },
      .stored =
          [this] {
            return BytesOfSetup<LmrOcrFullTextHeader>(
                [](const auto& header) { return std::to_string(header.fullTextHeaderId); },
                [](const auto& record) { return record.settings.fullText; });
          }};
};

TEST_F(TwoProgramsTest, FtzonerLeavesTheIndexSetupAlone) { ExpectNoHarm(ftzoner, ixzoner); }
TEST_F(TwoProgramsTest, IxzonerLeavesTheFullTextSetupAlone) { ExpectNoHarm(ixzoner, ftzoner); }

}  // namespace
}  // namespace tarnel
