// LmrBatch apart from its files, which batch_store_test.cpp covers.
#include "lib/lmr/lmrbat.h"

#include "lib/lmr/lmrocr.h"
#include "lib/lmr/test_batches.h"
#include "platform/os/file_system.h"

namespace tarnel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A batch opened on the shared database, so in file mode, that already has the id and name
// SetDocClassInfo asks for. Its id appears in paths as the eight hex digits 00001A2B.
class BatchTest : public test::NewBatchTest {
 protected:
  // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
  // used in a constructor.
  BatchTest() { EXPECT_EQ(batch.Open(database, kOpenNormal), kOk); }
};

TEST_F(BatchTest, TakesItsRouteDirectoriesLanguageAndReleaseFromItsClass) {
  // Step 10 is disabled, which makes the batch's route one step shorter than the class's.
  DocClassRecord letters{.route = {{{3, 0}, {10, kStepDisabled}, {18, 0}, {25, 0}}},
                         .alternateSteps = {0, 1, 4, 3}};
  letters.name = "Letters";
  letters.batchDirectory = "D:\\IMG\\";
  const LmrId id = test::AddRecord<LmrDocClass>(database, letters).id;
  test::AddRecord<LmrOcrHeader>(
      database, {.docClassId = id, .indexingHeaderId = 1, .country = 8, .language = 9});
  test::AddRecord<LmrRelease>(database, {.docClassId = id, .startTime = LmrDateTime("221500")});

  ASSERT_EQ(batch.SetDocClassInfo(id), kOk);
  EXPECT_EQ(+batch.record.docClassId, id);
  EXPECT_EQ(batch.block.className, "Letters");
  // The class's directory already ends in a backslash, and none is doubled when the id is joined
  // on.
  EXPECT_EQ(batch.record.imageDirectory, "D:\\IMG\\00001A2B");
  EXPECT_EQ(batch.block.route, (LmrRoute{{{3, 0}, {18, 0}, {25, 0}}}));
  // The alternates close up with the route: the 4 that belongs to queue 18 moves from index 2 to
  // index 1 when the disabled step drops out.
  EXPECT_EQ(+batch.block.alternateSteps[1], 4);
  EXPECT_EQ(+batch.block.country, 8);
  EXPECT_EQ(+batch.block.language, 9);
  EXPECT_EQ(batch.GetReleaseStartTime("h.mm"), "22.15");
  EXPECT_THAT(database.heldLocks(), IsEmpty());

  // A class without an OCR setup and a release record.
  ASSERT_EQ(batch.SetDocClassInfo(docClass.id), kOk);
  EXPECT_EQ(batch.record.imageDirectory, "C:\\TARNEL\\IMAGES\\00001A2B");
  EXPECT_EQ(+batch.block.country, 20);
  EXPECT_EQ(+batch.block.language, 6);
  // The same object took a release start of 22.15 from the first class, so this also proves that a
  // class without a release record clears the earlier copy.
  EXPECT_TRUE(std::ranges::all_of(os::BytesOf(batch.releaseCopy),
                                  [](std::byte byte) { return byte == std::byte{0}; }));
  // A missing OCR setup or release record is an ordinary case and leaves nothing in the error log.
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

TEST_F(BatchTest, SetDocClassInfoFailsWithoutLeavingLocks) {
  EXPECT_EQ(batch.SetDocClassInfo(docClass.id + 1), LMR_NOT_FOUND);
  EXPECT_EQ(batch.SetDocClassInfo(0), kErrNoDocClass);
  {
    test::EngineFaults faults;
    faults.Fail(RdmCall::kKeyFind, kRdmIoError);
    EXPECT_EQ(batch.SetDocClassInfo(docClass.id), kErrEngine);
    // The caller sees the general kErrEngine; the engine's own status survives in value2.
    EXPECT_EQ(+batch.GetError().value2, kRdmIoError);
  }
  EXPECT_THAT(database.heldLocks(), IsEmpty());
  // The class id is valid here, so only the empty name can cause the refusal.
  batch.record.name = "";
  EXPECT_EQ(batch.SetDocClassInfo(docClass.id), kErrNoBatchName);
}

TEST_F(BatchTest, AnImageDirectoryThatWouldLoseDigitsOfTheIdIsRefused) {
  const auto classWithDirectoryOf = [&](size_t length) {
    return test::AddDocClass(database, {.batchDirectory = std::string(length, 'D')}).id;
  };
  // 241 characters, a backslash and eight digits make 250, which still fits; one more character
  // would make 251.
  ASSERT_EQ(batch.SetDocClassInfo(classWithDirectoryOf(241)), kOk);
  EXPECT_EQ(batch.SetDocClassInfo(classWithDirectoryOf(242)), kErrMakeImageFolder);
  // The refused call has left the directory of the earlier, successful one in place.
  EXPECT_EQ(batch.record.imageDirectory, std::string(241, 'D') + "\\00001A2B");
  EXPECT_THAT(database.heldLocks(), IsEmpty());
}

TEST_F(BatchTest, IsTakenAndPutBackInTurn) {
  EXPECT_EQ(batch.Queue(QueueAction::kTake), kErrNoQueue);
  batch.block.queue = kQueueIndex;
  EXPECT_EQ(batch.Queue(QueueAction::kPutBack), kErrBatchNotTaken);
  EXPECT_EQ(batch.Queue(QueueAction::kTake), kOk);
  EXPECT_EQ(batch.Queue(QueueAction::kTake), LMR_BATCH_HELD);
  EXPECT_EQ(batch.Queue(QueueAction::kPutBack), kOk);
  EXPECT_EQ(batch.Queue(QueueAction::kTake), kOk);
  // Only the three refusals are logged, in the order of the calls; the three successful calls add
  // nothing.
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00020c03", "LmrQueue::Queue", "0x00020c05",
                                                "LmrQueue::Queue", "0x00020c06"));
}

TEST_F(BatchTest, ReQueueGoesToTheFirstPlainStepOfTheNamedQueue) {
  // Steps count from 1. Step 2 has the right queue but carries a flag, so it is passed over; steps
  // 3 and 4 both qualify, and the earlier one wins.
  batch.block = {.queue = kQueueScan,
                 .taken = 1,
                 .route = {{{kQueueScan, 0}, {kQueueIndex, 2}, {kQueueIndex, 0}, {kQueueIndex, 0}}},
                 .alternateSteps = {0, 0, 1}};
  EXPECT_EQ(batch.ReQueue(kKeepOpen, "Index"), kErrNotAllowed);
  EXPECT_EQ(batch.ReQueue(kCommit, ""), kErrNoQueue);
  // "Release" is a known queue name, but this route has no step for it.
  EXPECT_EQ(batch.ReQueue(kCommit, "Release"), kErrUnknownQueue);
  ASSERT_EQ(batch.ReQueue(kCommit, "Index"), kOk);
  EXPECT_EQ(+batch.block.step, 3);
  EXPECT_EQ(+batch.block.taken, 0);
  EXPECT_EQ(+batch.block.state, kBatchReady);
  // A queue's bit is its code less one: Index is 18, hence bit 17. The alternate of step 3 is step
  // 1, Scan, whose code 3 gives bit 2.
  EXPECT_EQ(batch.CurrentQueueBit(), 1u << 17);
  EXPECT_EQ(batch.AlternateQueueBit(), 1u << 2);
}

TEST_F(BatchTest, QueueNamesGoByTheirFirstLetter) {
  const std::pair<const char*, int32_t> cases[] = {
      {"Something", 3}, {"OCR Index", 10}, {"OCR", 24}, {"Index", 18},
      {"Indexes", 19},  {"R", 25},         {"scan", 0}, {"", 0}};
  for (const auto& [name, expected] : cases) {
    // Starts at a value no case expects, so that a failed lookup is seen to set the code to 0.
    int32_t code = -1;
    EXPECT_EQ(batch.QueueCodeFromName(name, code), expected != 0 ? kOk : kErrUnknownQueue);
    EXPECT_EQ(code, expected) << name;
  }
  std::string name;
  EXPECT_EQ(batch.QueueNameFromCode(19, name), kOk);
  EXPECT_EQ(name, "Index Verification");
  // 0x10013 is 65536 + 19. Cut to 16 bits it would pass for Index Verification, so the whole code
  // must be compared.
  EXPECT_EQ(batch.QueueNameFromCode(0x10013, name), kErrUnknownQueue);
  EXPECT_EQ(name, "");
}

TEST_F(BatchTest, PagesLieTwoHundredToAFolderThatItsFirstPageMakes) {
  std::string path;
  batch.record.imageDirectory = "C:\\IMG\\00001A2B";
  // Only the last folder level is made: with C:\IMG itself absent, the call fails.
  EXPECT_EQ(batch.GetFileHandle(1, path), kErrMakeImageFolder);
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00021023", "LmrBatch::GetFileHandle"));

  os::MakeDirectories("C:\\IMG");
  // The order matters. Page 202 comes before 201 to show that it gets a path but makes no folder.
  // A folder is named after its last page, so 201 goes to 400, and 65535 to 65600, which no longer
  // fits in 16 bits.
  const std::tuple<uint16_t, const char*, bool> cases[] = {
      {1, "\\200\\1.tif", true},      {200, "\\200\\200.tif", true},
      {202, "\\400\\202.tif", false}, {201, "\\400\\201.tif", true},
      {1, "\\200\\1.tif", true},      {65535, "\\65600\\65535.tif", false}};
  for (const auto& [page, below, folderExists] : cases) {
    ASSERT_EQ(batch.GetFileHandle(page, path), kOk);
    EXPECT_EQ(path, batch.record.imageDirectory.str() + below);
    EXPECT_EQ(os::IsDirectory(path.substr(0, path.rfind('\\'))), folderExists) << page;
  }
}

TEST_F(BatchTest, RefusesWhatFileModeDoesNotHave) {
  for (const auto operation :
       {&LmrBatch::First, &LmrBatch::Last, &LmrBatch::Prev, &LmrBatch::Read}) {
    EXPECT_EQ((batch.*operation)(), kErrNotAvailable);
  }
  // The batch is open, but no scan has brought it to a file yet.
  EXPECT_EQ(batch.OpenBatchFile(), kErrNotAllowed);
  LmrBatch closed;
  EXPECT_EQ(closed.Next(), kErrNotOpen);
  EXPECT_EQ(closed.SetActDocs(1), kErrNotAllowed);
}

// Works on a private batch database, hence in database mode. Each test opens the header itself.
class BatchHeaderTest : public test::PrivateDatabaseTest {
 protected:
  LmrBatch header;
};

TEST_F(BatchHeaderTest, IsFoundByAnyIdOrByItsName) {
  // The id is ignored, but the name must match in full, and the class still counts.
  const std::pair<BatchFilter, ResultCode> cases[] = {
      {{}, kOk},
      {{.batchId = 77}, kOk},
      {{.name = os::FixedText<30>("Monday")}, kOk},
      {{.name = os::FixedText<30>("Mon")}, LMR_NOT_FOUND},
      {{.docClassId = docClass.id + 1}, LMR_NOT_FOUND},
  };
  for (const auto& [filter, expected] : cases) {
    LmrBatch found;
    found.filter = filter;
    ASSERT_EQ(found.Open(database, kOpenReadOnly), kOk);
    ASSERT_EQ(found.Next(), expected);
    if (expected != kOk) continue;
    EXPECT_EQ(+found.record.batchId, test::kBatchId);
    // The database has a single header record, so a second step finds nothing.
    EXPECT_EQ(found.Next(), LMR_NOT_FOUND);
  }
}

TEST_F(BatchHeaderTest, CountsDocumentsAndPagesBeyondSixteenBits) {
  constexpr int32_t kManyPages = 66000;
  // Document 1 brings two pages of its own, which the total below has to include.
  AddDocument(1, 2);
  LmrPage page;
  page.record.documentId = AddDocument(2);
  page.writeMask |= kLockDocument;
  ASSERT_EQ(page.Open(database, kOpenUpdate), kOk);
  for (page.record.pageId = 1; page.record.pageId <= kManyPages; ++page.record.pageId) {
    ASSERT_EQ(page.Add(kKeepOpen), kOk);
  }
  ASSERT_EQ(page.Close(kCloseEnd), kOk);

  ASSERT_EQ(header.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(header.Next(), kOk);
  // Accepted without effect in database mode: the count stays at the 2 documents that Read found.
  EXPECT_EQ(header.SetActDocs(9), kOk);
  EXPECT_EQ(header.GetActDocs(), 2);
  int32_t pages = 0;
  EXPECT_EQ(header.GetActPages(pages), kOk);
  // The total is 66002; a 16-bit counter would have wrapped round to 466.
  EXPECT_EQ(pages, kManyPages + 2);
}

TEST_F(BatchHeaderTest, IsWrittenButNeverDeletedAndChecksItsStamp) {
  ASSERT_EQ(header.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(header.Next(), kOk);
  ASSERT_EQ(header.SetCreateDate("5.3.96", "d.M.yy"), kOk);
  EXPECT_EQ(header.Write(kCommit), kOk);
  // Read back through another object, which shows that the date reached the database and not just
  // this object.
  EXPECT_EQ(test::ReadAll<LmrBatch>(database).at(0).createDate, "19960305");
  EXPECT_EQ(header.Delete(kCommit), kErrNotAllowed);
  EXPECT_EQ(header.Add(kKeepOpen), kErrNotAllowed);
  EXPECT_EQ(header.PassiveNext(true), kErrNotAvailable);

  // Write stores the stamp as it stands without complaint; it is the next Read that checks it.
  header.record.stamp = 0;
  EXPECT_EQ(header.Write(kCommit), kOk);
  EXPECT_EQ(header.Read(), kErrWrongStamp);
}

}  // namespace
}  // namespace tarnel
