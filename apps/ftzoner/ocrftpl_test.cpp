/*
 * Runs COcrFullTextTemplate against a test database and checks the stored records as well as the
 * returned codes. The first fixture uses one template to cover saving, loading, deleting, change
 * detection and failing engine calls. The second opens an index template and a full-text template
 * on the same class, each through its own login, and lets one work while the other's stored bytes
 * are watched. Both tests there share one script and only swap the roles.
 */
#include "apps/ftzoner/ocrftpl.h"

#include "apps/ftzoner/setup_bytes.h"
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

  // Chosen for the edges: 0x8001 needs the top bit of the 16-bit field and 0xA7 lies above ASCII,
  // so a sign mistake in either would show in the comparison below.
  const FullTextSettings values{1, 0x8001, '\xA7', true};
  static_cast<FullTextSettings&>(setup) = values;
  setup.m_rotation = kRotationAutomatic;
  setup.m_regPoint = {1, 1};
  setup.m_deshade = 1;
  ASSERT_EQ(Save(), kOk);
  // Still one header after two saves, so the second was an update. The final 2 covers the header's
  // zone and the class's settings record, which are both LmrOcrZone records.
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 0, 1, 1, 2));
  EXPECT_EQ(Stored<LmrOcrFullTextHeader>().at(0).className, "Invoices");
  EXPECT_EQ(Stored<LmrOcrTemplateSelection>().at(0).headerId, headerId);
  EXPECT_EQ(Stored<LmrOcrZone>({headerId, 0x7FFF, 1}).at(0).values.kind, ZONE_OCR);

  // A fresh template, so that the values compared can only come from the database.
  COcrFullTextTemplate loaded(&database, docClass.id, &environment);
  ASSERT_EQ(loaded.Load(), kOk);
  EXPECT_EQ(loaded.m_fullTextHeaderId, headerId);
  EXPECT_EQ(static_cast<FullTextSettings&>(loaded), values);
  EXPECT_EQ(loaded.options(), setup.options());
  EXPECT_EQ(loaded.cleanup(), setup.cleanup());
}

// The fixture loaded its setup before the other one was saved, so it still believes that the class
// has none. Its save must find the stored header and update it, not add a second.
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

  // The first round ends with a save that succeeds, so the next round fails updates and the last
  // one deletions. After each failure the records and the id of that first save must still be
  // there.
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
  // Every step of the deletion has worked by then and only the commit fails, so the one message
  // has to come from the engine's status.
  faults.Fail(RdmCall::kEndTransaction, kRdmNoSpace);
  EXPECT_NE(setup.DeleteFullTextData(docClass.id), kOk);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(LmrFoldStatus(kRdmNoSpace))));
}

TEST_F(FullTextTemplateTest, WithoutAnIndexQueueDeletingLeavesNothing) {
  // This class has only the full-text queue in its route, so the settings record must go too. The
  // first deletion finds no setup at all and still succeeds.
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
  // Saving at the top of each round leaves exactly one unsaved change. The raised settings flag
  // differs from the stored one and must still give a no.
  for (const auto& change : kChanges) {
    ASSERT_EQ(Save(), kOk);
    ++setup.m_settingsFlag;
    EXPECT_EQ(setup.ChangesPending(), kAnswerNo);
    EXPECT_TRUE(database.heldLocks().empty());
    change();
    EXPECT_EQ(setup.ChangesPending(), kAnswerYes);
    EXPECT_TRUE(database.heldLocks().empty());
  }

  // A comparison that fails keeps no locks either.
  ASSERT_EQ(Save(), kOk);
  FailEachEngineCall([&] { return setup.ChangesPending(); }, [] {});
}

// Both programs are open on a class whose route has neither queue yet, each with its own connection
// and what it loaded at its start.
class TwoProgramsTest : public test::ModelTest {
 protected:
  // Hides which template is behind the four calls, so that ExpectNoHarm can give either program
  // either role.
  struct Program {
    std::function<ResultCode()> save, load, remove;
    std::function<std::string()> stored;
  };

  TwoProgramsTest() {
    EXPECT_EQ(index.LoadAll(), kNoSuchEntry);
    EXPECT_EQ(fullText.Load(), kOk);
    // BytesOfSetup includes the sample file, so a full-text save that lost it would be noticed.
    index.SetSampleFile("C:\\SAMPLE.TIF");
    index.m_cleanupEdited = fullText.m_cleanupEdited = true;
  }

  // `busy` saves, changes and deletes its setup around that of `idle`, which loads while `busy` has
  // a setup and saves once `busy` has none.
  void ExpectNoHarm(const Program& busy, const Program& idle) {
    ASSERT_EQ(idle.save(), kOk);
    const std::string before = idle.stored();
    // The first save adds the setup of `busy`, the second updates it. `idle` loads in between and
    // so learns of a header that the removal then deletes.
    for (const auto& step : {busy.save, idle.load, busy.save, busy.remove}) {
      ASSERT_EQ(step(), kOk);
      EXPECT_EQ(idle.stored(), before);
    }
    // `idle` still remembers the deleted header of `busy` and must not write its id back.
    ASSERT_EQ(idle.save(), kOk);
    ExpectHeaderNamesWhatIsStored();

    ASSERT_EQ(idle.remove(), kOk);
    EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 0));
  }

  void ExpectHeaderNamesWhatIsStored() {
    const auto header = Stored<LmrOcrHeader>().at(0);
    EXPECT_EQ(header.indexingHeaderId != 0, !Stored<LmrOcrIndexingHeader>().empty());
    EXPECT_EQ(header.fullTextHeaderId != 0, !Stored<LmrOcrFullTextHeader>().empty());
  }

  // The route has neither OCR queue, so nothing has to remain once both setups are removed.
  const LmrId classId = test::AddDocClass(database, {.route = {kQueueScan}}).id;
  // The logins are declared before the templates that use them, so they are created first and
  // destroyed last.
  const std::unique_ptr<LmrDatabase> indexLogin = test::LoginAs("WS072");
  const std::unique_ptr<LmrDatabase> fullTextLogin = test::LoginAs("WS074");
  COcrIndexTemplate index{indexLogin.get(), classId, &environment};
  COcrFullTextTemplate fullText{fullTextLogin.get(), classId, &environment};

  // The streak width grows with each save, so every save has something new to write.
  const Program ixzoner{
      .save =
          [this] { return SaveIndexZone(index, 1, static_cast<int16_t>(++index.m_streakWidth)); },
      .load = [this] { return index.LoadAll(); },
      .remove = [this] { return index.DeleteIndexingData(classId); },
      .stored = [this] { return test::BytesOfSetup<LmrOcrIndexingHeader>(database, classId); }};

  const Program ftzoner{
      .save =
          [this] {
            int32_t headerId = 0;
            ++fullText.m_streakWidth;
            return fullText.Save(headerId);
          },
      .load = [this] { return fullText.Load(); },
      .remove = [this] { return fullText.DeleteFullTextData(classId); },
      .stored = [this] { return test::BytesOfSetup<LmrOcrFullTextHeader>(database, classId); }};
};

TEST_F(TwoProgramsTest, FtzonerLeavesTheIndexSetupAlone) { ExpectNoHarm(ftzoner, ixzoner); }
TEST_F(TwoProgramsTest, IxzonerLeavesTheFullTextSetupAlone) { ExpectNoHarm(ixzoner, ftzoner); }

}  // namespace
}  // namespace tarnel
