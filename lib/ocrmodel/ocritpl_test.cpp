/*
 * Takes COcrIndexTemplate through saving, loading, joining another workstation's header, deleting
 * and changing the page count. Most tests judge the result by OcrRecordCounts, five counts over
 * the whole database, of which the last takes in the settings record together with the zones.
 * Failure tests hand an operation and a check to FailEachEngineCall; the operation has succeeded
 * by the time that returns, so the lines after it describe the finished state.
 */
#include "lib/ocrmodel/ocritpl.h"

#include "lib/ocrmodel/model_fixture.h"

namespace tarnel {
namespace {

using testing::ElementsAre;

class IndexTemplateTest : public test::ModelTest {
 protected:
  // Confirmed settings make a save write the settings record, which therefore adds one to the last
  // count.
  IndexTemplateTest() { setup.m_cleanupEdited = true; }

  COcrIndexTemplate setup{&database, docClass.id, &environment};
};

TEST_F(IndexTemplateTest, SavesANewSetupOnceAndLoadsIt) {
  const std::string name = "A name of thirty-two characters.";
  setup.m_docClassId = test::AddDocClass(database, {.name = name}).id;
  EXPECT_EQ(setup.LoadAll(), kNoSuchEntry);

  setup.SetSampleFile("C:\\SAMPLE.TIF");
  setup.m_despeckle = 1;
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  ASSERT_EQ(SaveIndexZone(setup, 3, 1), kOk);
  // Two zones and the settings record make 3; the second save has added no further header or
  // selection.
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 3));
  const auto header = Stored<LmrOcrIndexingHeader>().at(0);
  // The stored name keeps 30 of the 32 characters.
  EXPECT_EQ(header.className, name.substr(0, 30));
  // Still 1 although zones were saved on pages 1 and 3: saving a zone does not touch the count.
  EXPECT_EQ(header.pageCount, 1);
  EXPECT_EQ(Stored<LmrOcrTemplateSelection>().at(0).headerId, header.id);
  EXPECT_EQ(setup.UpdateOcrPageCount(2), kOk);

  COcrIndexTemplate loaded(&database, setup.m_docClassId, &environment);
  ASSERT_EQ(loaded.LoadAll(), kOk);
  EXPECT_EQ(loaded.m_indexingHeaderId, header.id);
  EXPECT_EQ(loaded.m_ocrPageCount, 2);
  EXPECT_EQ(loaded.m_sampleFile, "C:\\SAMPLE.TIF");
  EXPECT_EQ(loaded.cleanup(), setup.cleanup());

  // Starts at -1 so that the 0 set by the failed search below can be told from an untouched
  // variable.
  int32_t id = -1;
  EXPECT_EQ(loaded.LocateIndexingHeader(setup.m_docClassId, id), kOk);
  EXPECT_EQ(id, header.id);
  EXPECT_EQ(loaded.LocateIndexingHeader(docClass.id, id), COcrIndexTemplate::kNoIndexingHeader);
  EXPECT_EQ(id, 0);
}

TEST_F(IndexTemplateTest, AFirstSaveThatFailsAnywhereStoresNothing) {
  FailEachEngineCall([&] { return setup.SaveHeaders(); },
                     [&] {
                       EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 0));
                       // An id kept after the rollback would name a header that does not exist.
                       EXPECT_EQ(setup.m_indexingHeaderId, 0);
                     });
  // The last count is the settings record alone, as SaveHeaders stores no zone.
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 1));
  EXPECT_EQ(setup.m_lockMask, 0);
}

TEST_F(IndexTemplateTest, ALaterSaveThatFailsAnywhereAddsNoDuplicate) {
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  const int32_t id = setup.m_indexingHeaderId;
  const auto expectOneOfEach = [&] {
    EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 2));
    EXPECT_EQ(setup.m_indexingHeaderId, id);
  };
  // SaveHeaders uses this option in place of its own. SaveAll has two transactions, so a failure
  // in the second leaves the headers saved, and the counts must hold then too.
  const ScopedLockOption locks(setup.m_lockMask, kOcrSaveLocks);
  FailEachEngineCall([&] { return setup.SaveAll(); }, expectOneOfEach);
  expectOneOfEach();
}

TEST_F(IndexTemplateTest, ASecondWorkstationJoinsTheHeaderThatTheFirstHasStoredMeanwhile) {
  // Loads nothing, so its header id is still 0 when it saves after the first workstation. The 3
  // below are two zones and one shared settings record.
  COcrIndexTemplate other(&database, docClass.id, &environment);
  other.m_cleanupEdited = true;
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  ASSERT_EQ(SaveIndexZone(other, 1, 2), kOk);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 3));
  EXPECT_EQ(other.m_indexingHeaderId, setup.m_indexingHeaderId);
}

TEST_F(IndexTemplateTest, ASecondWorkstationJoinsTheHeaderThatReplacedTheOneItKnew) {
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  COcrIndexTemplate other(&database, docClass.id, &environment);
  // From here on `other` holds the id of a header that is deleted and replaced in the next two
  // steps. Its own save finds neither a zone nor a header under that id and takes the new one.
  ASSERT_EQ(other.LoadAll(), kOk);
  ASSERT_EQ(setup.DeleteIndexingData(docClass.id), kOk);
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  ASSERT_NE(setup.m_indexingHeaderId, other.m_indexingHeaderId);

  ASSERT_EQ(SaveIndexZone(other, 2, 1), kOk);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 3));
  EXPECT_EQ(other.m_indexingHeaderId, setup.m_indexingHeaderId);
}

TEST_F(IndexTemplateTest, DeletingKeepsTheSettingsOnlyForAFullTextQueue) {
  // Deleting a setup that does not exist succeeds.
  EXPECT_EQ(setup.DeleteIndexingData(docClass.id), kOk);
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);

  // This class has no full-text queue, so its settings record goes with the setup, and the counts
  // fall back to those of the first class.
  const LmrId plainClass = test::AddDocClass(database, {.route = {kQueueOcrIndex}}).id;
  COcrIndexTemplate plain(&database, plainClass, &environment);
  plain.m_cleanupEdited = true;
  ASSERT_EQ(SaveIndexZone(plain, 1, 1), kOk);
  ASSERT_EQ(SaveIndexZone(plain, 1, 2), kOk);
  EXPECT_EQ(plain.DeleteIndexingData(plainClass), kOk);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 2));

  FailEachEngineCall([&] { return setup.DeleteIndexingData(docClass.id); },
                     [&] { EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 2)); });
  // The one record left is the settings record, kept for the full-text queue of the fixture's
  // class.
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 1));
}

TEST_F(IndexTemplateTest, UnsavedChangesOutliveADeletionAndGoIntoANewHeader) {
  setup.SetSampleFile("C:\\OLD.TIF");
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  const int32_t oldId = setup.m_indexingHeaderId;
  setup.SetSampleFile("C:\\NEW.TIF");
  // Of the members only the header ids change, so the unsaved NEW.TIF survives. The next save adds
  // a header, which takes every value and not just the changed ones.
  ASSERT_EQ(setup.DeleteIndexingData(docClass.id), kOk);

  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  EXPECT_NE(setup.m_indexingHeaderId, oldId);
  EXPECT_EQ(Stored<LmrOcrHeader>().at(0).sampleFile, "C:\\NEW.TIF");
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 1, 0, 1, 2));
}

TEST_F(IndexTemplateTest, AMissingSelectionStopsTheDeletion) {
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  LmrOcrTemplateSelection selection;
  ASSERT_EQ(selection.Open(database, kOpenUpdate), kOk);
  ASSERT_EQ(LmrForEach(selection, [&] { return selection.Delete(kKeepOpen); }), kOk);
  ASSERT_EQ(selection.Close(kCloseEnd), kOk);

  ExpectReported(setup.DeleteIndexingData(docClass.id), kErrSelectionFind);
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(1, 0, 0, 0, 1));
  ExpectReported(setup.LoadAll(), kErrIndexingHeaderMissing);
}

TEST_F(IndexTemplateTest, APageCountOfZeroRemovesTheHeadersButNotTheZones) {
  ASSERT_EQ(SaveIndexZone(setup, 1, 1), kOk);
  EXPECT_EQ(setup.UpdateOcrPageCount(0), kOk);
  // The zone and the settings record remain.
  EXPECT_THAT(OcrRecordCounts(), ElementsAre(0, 0, 0, 0, 2));
  ExpectReported(setup.UpdateOcrPageCount(1), kErrIndexingHeaderMissing);
}

}  // namespace
}  // namespace tarnel
