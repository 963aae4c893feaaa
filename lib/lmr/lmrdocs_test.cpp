// Documents, and their pages.
#include "lib/lmr/lmrdocs.h"

#include "lib/lmr/test_batches.h"

namespace tarnel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DocumentTest : public test::PrivateDatabaseTest {
 protected:
  // The number of the document that a step arrives at; 0 for none.
  int32_t NumberAfter(ResultCode step) {
    if (step == LMR_NOT_FOUND) return 0;
    EXPECT_EQ(step, kOk);
    EXPECT_EQ(document.Read(), kOk);
    return document.record.number;
  }

  std::vector<int32_t> PageIds(const PageFilter& filter) {
    std::vector<int32_t> ids;
    page.filter = filter;
    EXPECT_EQ(page.Open(database, kOpenNormal), kOk);
    const LmrCloseGuard guard(page);
    LmrForEach(page, [&] {
      ids.push_back(page.record.pageId);
      return kOk;
    });
    return ids;
  }

  LmrDocument document;
  LmrPage page;
};

TEST_F(DocumentTest, AreWalkedByNumberAndCountTheirPages) {
  AddDocument(2, 3);
  AddDocument(1);
  ASSERT_EQ(document.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(NumberAfter(document.First()), 1);
  EXPECT_EQ(document.pageCount(), 0);
  EXPECT_EQ(NumberAfter(document.Next()), 2);
  EXPECT_EQ(document.pageCount(), 3);
  EXPECT_EQ(NumberAfter(document.Last()), 2);
  EXPECT_EQ(NumberAfter(document.Next()), 0);
  EXPECT_EQ(NumberAfter(document.Prev()), 2);
  EXPECT_EQ(NumberAfter(document.Prev()), 1);
  EXPECT_EQ(NumberAfter(document.Prev()), 0);
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

TEST_F(DocumentTest, AreFoundByAddressOrByFlags) {
  AddDocument(1, 0, 0x4);
  const LmrId second = AddDocument(2, 0, 0x1);
  AddDocument(7, 0, 0x3);

  document.filter = {.id = second};
  ASSERT_EQ(document.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(NumberAfter(document.Find()), 2);
  EXPECT_EQ(NumberAfter(document.Next()), 0);
  EXPECT_EQ(NumberAfter(document.Find()), 2);
  ASSERT_EQ(document.Close(kCloseEnd), kOk);

  document.filter = {.batchId = test::kBatchId, .flags = 0x6};
  ASSERT_EQ(document.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(NumberAfter(document.Next()), 1);
  EXPECT_EQ(NumberAfter(document.Next()), 7);
  EXPECT_EQ(NumberAfter(document.Next()), 0);
}

TEST_F(DocumentTest, AnAddressThatOpenHasNotSeenIsFoundToo) {
  AddDocument(1);
  const LmrId second = AddDocument(2);
  LmrDocument closed;
  closed.filter.id = second;
  EXPECT_EQ(closed.Find(), kErrNotOpen);

  ASSERT_EQ(document.Open(database, kOpenNormal), kOk);
  document.filter.id = second;
  EXPECT_EQ(NumberAfter(document.Find()), 2);
}

TEST_F(DocumentTest, NeedTheirBatchAndItsLock) {
  document.filter.batchId = test::kBatchId;
  EXPECT_EQ(document.Open(database, kOpenReadOnly), kErrNotAllowed);
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00028009", "LmrDocument::Open"));

  LmrDocument added;
  ASSERT_EQ(added.Open(database, kOpenUpdate), kOk);
  EXPECT_EQ(added.Add(kCommit), kErrNotAllowed);
  added.writeMask |= kLockBatch;
  EXPECT_EQ(added.Add(kCommit), kErrDocumentNoBatch);
}

TEST_F(DocumentTest, PagesAreChosenByEachFilter) {
  const LmrId first = AddDocument(1, 2);
  const LmrId second = AddDocument(2, 1);
  test::AddRecord<LmrPage>(database, {.pageId = 8, .documentId = second, .flags = 0x3});
  test::AddRecord<LmrPage>(database, {.pageId = 9, .documentId = first, .category = 5});

  EXPECT_THAT(PageIds({.documentId = first}), ElementsAre(1, 2, 9));
  EXPECT_THAT(PageIds({.pageId = 1}), ElementsAre(1, 1));
  EXPECT_THAT(PageIds({.flags = 0x6}), ElementsAre(8));
  EXPECT_THAT(PageIds({.category = 5}), ElementsAre(9));

  page.filter = {.pageId = 2, .documentId = first};
  ASSERT_EQ(page.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(page.Find(), kOk);
  EXPECT_EQ(page.Delete(kCommit), kOk);
  ASSERT_EQ(page.Close(kCloseEnd), kOk);
  EXPECT_THAT(PageIds({.documentId = first}), ElementsAre(1, 9));
}

TEST_F(DocumentTest, PagesNeedTheirIdsAndTheDocumentsLock) {
  page.record.documentId = AddDocument(1);
  ASSERT_EQ(page.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(page.Add(kCommit), kErrNoId);
  page.record.pageId = 1;
  EXPECT_EQ(page.Add(kKeepOpen), kErrNotAllowed);
  EXPECT_EQ(page.Add(kCommit), kOk);
  EXPECT_EQ(page.writeMask, kLockPage);
  ASSERT_EQ(page.Close(kCloseEnd), kOk);

  ASSERT_EQ(page.Open(database, kOpenUpdate), kOk);
  ASSERT_EQ(page.Read(), kOk);
  EXPECT_EQ(page.Add(kCommit), kErrNotAllowed);
  EXPECT_EQ(page.Delete(kCommit), kErrNotAllowed);
}

}  // namespace
}  // namespace tarnel
