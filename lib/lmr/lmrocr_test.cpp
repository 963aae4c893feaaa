#include "lib/lmr/lmrocr.h"

#include "tests/support/records.h"

namespace tarnel {
namespace {

using test::AddRecord;
using test::ReadAll;
using testing::ElementsAre;

// Two classes, each with both headers, two zones for each of them, and a settings record.
class OcrSetupTest : public test::ConnectionTest {
 protected:
  static constexpr LmrId kClass = 1;
  static constexpr LmrId kOtherClass = 2;

  OcrSetupTest() {
    for (const LmrId id : {kClass, kOtherClass}) {
      const LmrId indexing = AddRecord<LmrOcrIndexingHeader>(database, {.docClassId = id}).id;
      const LmrId fullText = AddRecord<LmrOcrFullTextHeader>(database, {.docClassId = id}).id;
      AddRecord<LmrOcrHeader>(database, {id, indexing, fullText});
      AddRecord<LmrOcrTemplateSelection>(database, {id, indexing});
      AddRecord<LmrOcrTemplateSelection>(database, {id, fullText});
      for (const LmrId owner : {indexing, fullText, id, fullText, indexing}) {
        AddRecord<LmrOcrZone>(database, {.ownerId = owner});
      }
    }
    header.filter.docClassId = kClass;
  }

  void Load(LmrOpenMode mode) {
    ASSERT_EQ(header.Open(database, mode), kOk);
    ASSERT_EQ(header.Find(), kOk);
    ASSERT_EQ(header.Read(), kOk);
  }

  // Headers, indexing headers, full-text headers, selections and zones.
  std::vector<size_t> Counts() {
    return {ReadAll<LmrOcrHeader>(database).size(), ReadAll<LmrOcrIndexingHeader>(database).size(),
            ReadAll<LmrOcrFullTextHeader>(database).size(),
            ReadAll<LmrOcrTemplateSelection>(database).size(),
            ReadAll<LmrOcrZone>(database).size()};
  }

  test::EngineFaults engine;
  LmrOcrHeader header;
};

TEST_F(OcrSetupTest, DeletingAHeaderTakesAllButTheSettingsWithItInOneTransaction) {
  Load(kOpenNormal);
  engine.Reset();
  ASSERT_EQ(header.Delete(kCommit), kOk);
  EXPECT_EQ(engine.Count(RdmCall::kEndTransaction), 1);
  EXPECT_EQ(header.writeMask, kLockOcrHeader);
  EXPECT_THAT(Counts(), ElementsAre(1, 1, 1, 2, 6));
  EXPECT_EQ(ReadAll<LmrOcrZone>(database, {.ownerId = kClass}).size(), 1U);
  EXPECT_EQ(ReadAll<LmrOcrIndexingHeader>(database).at(0).docClassId, kOtherClass);
}

TEST_F(OcrSetupTest, AHeaderThatItDoesNotNameKeepsItsZones) {
  header.writeMask = kLockOcrSetup;
  Load(kOpenUpdate);
  header.record.fullTextHeaderId = 0;
  ASSERT_EQ(header.Delete(kKeepOpen), kOk);
  ASSERT_EQ(header.Close(kCloseEnd), kOk);
  EXPECT_THAT(Counts(), ElementsAre(1, 1, 2, 2, 8));
}

TEST_F(OcrSetupTest, ADeleteThatCannotFinishDeletesNothing) {
  Load(kOpenUpdate);
  EXPECT_EQ(header.Delete(kCommit), kErrNotAllowed) << "the lock set lacks the dependent types";
  ASSERT_EQ(header.Close(kCloseEnd), kOk);

  constexpr int kDeletions = 9;
  Load(kOpenNormal);
  for (int done = 0; done < kDeletions; ++done) {
    engine.Fail(RdmCall::kDelete, kRdmIoError, 1, done);
    EXPECT_EQ(header.Delete(kCommit), kErrEngine);
    EXPECT_EQ(header.GetError().value2, kRdmIoError);
    EXPECT_EQ(test::TakeErrorLog().back(), "LmrOcrHeader::Delete");
    EXPECT_THAT(Counts(), ElementsAre(2, 2, 2, 4, 10)) << done;
  }
}

TEST_F(OcrSetupTest, AHeaderIsFoundByItsAddressOrByItsClassAndMustKeepItsStamp) {
  const std::vector<OcrFullTextHeaderRecord> all = ReadAll<LmrOcrFullTextHeader>(database);
  ASSERT_EQ(all.size(), 2U);
  const LmrId second = all[1].id;
  EXPECT_THAT(ReadAll<LmrOcrFullTextHeader>(database, {.id = second}), testing::SizeIs(1));
  EXPECT_EQ(ReadAll<LmrOcrFullTextHeader>(database, {.docClassId = kOtherClass}).at(0).id, second);

  LmrOcrFullTextHeader fullText;
  fullText.filter.id = second;
  ASSERT_EQ(fullText.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(fullText.Find(), kOk);
  ASSERT_EQ(fullText.Read(), kOk);
  EXPECT_EQ(fullText.record.docClassId, kOtherClass);
  fullText.record.stamp = 0x033CDFCA;  // Another header's.
  ASSERT_EQ(fullText.Write(kCommit), kOk);
  EXPECT_EQ(fullText.Read(), 0x21013U);
  EXPECT_EQ(fullText.Next(), LMR_NOT_FOUND) << "no other header has that address";
  EXPECT_EQ(fullText.Close(kCloseEnd), kOk);
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00021013", "LmrOcrFullTextHeader::Read"));
}

}  // namespace
}  // namespace tarnel
