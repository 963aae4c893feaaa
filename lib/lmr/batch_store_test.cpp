// The batch store, as LmrBatch drives it in file mode.
#include "lib/lmr/batch_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "lib/lmr/batch_name.h"
#include "lib/lmr/test_batches.h"
#include "lib/vlx/vlxfile.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "tests/support/process.h"

namespace tarnel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

// The path must be kBatchStoreDirectory below the database directory that a Client opens by
// default. The tests plant files here and look at them behind the store's back, so another path
// would have them check a directory that the store does not use.
constexpr std::string_view kStore = "C:\\TARNEL\\DATABASE\\BATCHDIR";

std::string PathOf(std::string_view name) { return os::JoinPath(kStore, name); }
// Hidden files are listed as well, so a nameless file that a failed Add or move left behind makes
// the comparisons with this list fail. The expected lists are written in the order of the names.
Names Files() { return test::FindFiles(PathOf("*.*"), os::kFindHidden); }

// A batch on the route Scan, Index, Release; Release's alternate step is Index.
BatchImage Sample(int32_t id, int16_t step = 1, BatchState state = kBatchReady) {
  BatchImage image;
  image.record.batchId = id;
  image.record.docClassId = 1;
  image.block.route = {{{kQueueScan, 0}, {kQueueIndex, 0}, {kQueueRelease, 0}}};
  // The array counts from 0 but the steps that it holds count from 1: entry 2 belongs to step 3,
  // Release, and its value 2 means Index.
  image.block.alternateSteps[2] = 2;
  image.block.state = state;
  image.block.priority = kPriorityNormal;
  // The route is filled in before the step is entered. Steps count from 1, so step 1 is Scan, 2 is
  // Index and 3 is Release, and that has to agree with the queue letter of the file name, or
  // IsBatchOf takes the file for another batch.
  image.block.EnterStep(step);
  return image;
}

// What a batch file that holds `image` holds.
std::string FileBytes(const BatchImage& image) {
  // The struct is packed, so its 2640 bytes in memory are the file's content, with no padding
  // between the parts. The length is given, since the content is full of zero bytes.
  return {reinterpret_cast<const char*>(&image), sizeof image};
}

// Writes past the store: no locks, no retries and no order of steps, and the flags go in as they
// stand. That is how a test makes retired, pending or torn files, which the store's own calls
// would not leave at will.
void Put(std::string_view name, const BatchImage& image) {
  test::PutFile(PathOf(name), FileBytes(image));
}

BatchImage Get(std::string_view name) {
  BatchImage image;
  const std::string bytes = test::GetFile(PathOf(name));
  EXPECT_EQ(bytes.size(), sizeof image) << name;
  // The copy takes no more bytes than the file has. A short file fails the expectation above, and
  // the rest of the image keeps its defaults.
  bytes.copy(reinterpret_cast<char*>(&image), sizeof image);
  return image;
}

// The release record and the flags are left out. A test that cares for the former sets releaseCopy
// itself.
void Take(LmrBatch& batch, const BatchImage& image) {
  batch.record = image.record;
  batch.block = image.block;
}

// The file is held for as long as the returned object lives, so a test bounds the hold with a
// block. Sharing is exclusive although the access is only for reading, which keeps out readers as
// well as writers.
os::File Hold(std::string_view name) {
  os::File file;
  EXPECT_EQ(file.Open(PathOf(name), os::Access::kRead, os::Share::kExclusive), os::Error::kNone);
  return file;
}

// A program that uses the store and nothing else of the database.
struct Client {
  explicit Client(std::string_view directory = test::kDatabaseDirectory) {
    database.SetDirectory(directory);
    batch.Open(database, kOpenNormal);
  }

  // The order of the members matters: database is given the address of environment, which
  // therefore has to be built before it and destroyed after it.
  VlxEnvironment environment = test::TestEnvironment();
  LmrDatabase database{&environment};
  LmrBatch batch;
};

// SandboxTest is the first base, so the sandbox stands before Client opens the database in it and
// is taken down only after Client is gone.
class BatchStoreTest : public test::SandboxTest, protected Client {
 protected:
  BatchStoreTest() { os::MakeDirectories(kStore); }

  // Lists what a reader finds, where Files lists what is there: retired and pending files show up
  // only in the latter. A scan also changes the directory, since it deletes files of the wrong
  // size and settles pending ones. The filter stays set in `batch` afterwards.
  Names Scan(const BatchFilter& filter = {}) {
    Names names;
    batch.filter = filter;
    ResultCode result = batch.Find();
    for (; result == kOk; result = batch.Next()) names.push_back(batch.fileName());
    // The loop ends at whatever is not kOk, so without this check a scan that broke off at a held
    // or corrupt file would pass for a short list.
    EXPECT_EQ(result, LMR_NOT_FOUND);
    return names;
  }

  // Stores the batch and holds its file.
  void PutAndHold(std::string_view name, const BatchImage& image) {
    Put(name, image);
    // Find takes the first batch of the scan, so the batch put here has to come before the others
    // by name, and it has to match the filter that `batch` has at the time. A failed assertion
    // leaves only this helper, and the test goes on.
    ASSERT_EQ(batch.Find(), kOk);
    ASSERT_EQ(batch.OpenBatchFile(), kOk);
  }
};

// ---- Adding and scanning

TEST_F(BatchStoreTest, AddPutsTheWholeBatchIntoItsFirstQueue) {
  // The sample stands at step 3, yet Add has to start the batch at the first queue of its route,
  // so the file is expected under the letter of Scan and not of Release.
  Take(batch, Sample(0x1A2B, 3, kBatchStateUnset));
  batch.block.taken = 1;
  batch.releaseCopy.endTime = "173000";
  // 70000 does not fit into 16 bits, so a page count cut to that width would come back as 4464
  // from the other client below.
  ASSERT_EQ(batch.SetActPages(70000), kOk);
  ASSERT_EQ(batch.SetActDocs(7), kOk);
  ASSERT_EQ(batch.Add(kCommit), kOk);

  ASSERT_THAT(Files(), ElementsAre("00001A2B.SCN"));
  const std::string bytes = test::GetFile(PathOf("00001A2B.SCN"));
  EXPECT_EQ(bytes.size(), 2640u);
  // The file begins with the flags word, four zero bytes for kLive. The record follows at offset 4
  // with its id, lowest byte first: 0x1A2B gives 2B 1A 00 00. The length 12 is passed because the
  // string would otherwise end at its first zero byte.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\0\0\0\0\x2B\x1A\0\0\xE0\xFC\xB6\0", 12));
  // 838 is the offset of the block, which the header asserts. The expected bytes are spelled out
  // here so that a change of the layout on disk fails, even one that reader and writer make
  // together.
  EXPECT_EQ(bytes.substr(838, 16), std::string("\3\0\0\0\0\0\0\0\1\0\0\0\2\0\1\0", 16));

  Client other;
  int32_t pages = 0;
  ASSERT_EQ(other.batch.Next(), kOk);
  EXPECT_EQ(other.batch.GetActPages(pages), kOk);
  EXPECT_EQ(pages, 70000);
  EXPECT_EQ(other.batch.GetActDocs(), 7);
  EXPECT_EQ(other.batch.GetReleaseEndTime(), "17:30:00");
  EXPECT_EQ(other.batch.Next(), LMR_NOT_FOUND);
  // A scan that has reached its end leaves no batch behind: the record is cleared, and does not
  // keep the last one found.
  EXPECT_EQ(+other.batch.record.batchId, 0);
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

TEST_F(BatchStoreTest, AddRefusesAnIncompleteBatch) {
  // Each case spoils one thing in a batch that could be added. Take mends the first four before
  // the next case, but not the last two, so those come last. The directory is still gone when the
  // closed batch is tried, and the answer kErrNotOpen shows that this is checked first.
  const std::pair<void (*)(LmrBatch&), ResultCode> cases[] = {
      {[](LmrBatch& b) { b.record.batchId = 0; }, kErrNoBatchId},
      {[](LmrBatch& b) { b.record.docClassId = 0; }, kErrNoDocClass},
      {[](LmrBatch& b) { b.block.route = {}; }, kErrNoQueue},
      {[](LmrBatch& b) { b.block.priority = kPriorityUnset; }, kErrNotAllowed},
      {[](LmrBatch&) { os::RemoveDirectory(kStore); }, kErrNoBatchStore},
      {[](LmrBatch& b) { b.Close(kCloseEnd); }, kErrNotOpen},
  };
  for (const auto& [spoil, expected] : cases) {
    Take(batch, Sample(1));
    spoil(batch);
    EXPECT_EQ(batch.Add(kCommit), expected);
    EXPECT_THAT(test::TakeErrorLog(), ElementsAre(os::Format("0x%08x", expected), "LmrBatch::Add"));
    EXPECT_THAT(Files(), IsEmpty());
  }
}

TEST_F(BatchStoreTest, AFailedAddRemovesOnlyAFileThatItCreated) {
  Put("00000001.SRN", Sample(1));
  Take(batch, Sample(1));
  {
    // The name cannot be taken from a file that is held. Create then fails before it sets `named`,
    // so DiscardOnFailure has no file to remove and the holder's file stays.
    const os::File holder = Hold("00000001.SRN");
    EXPECT_EQ(batch.Add(kCommit), kErrSharingViolation);
  }
  const test::ScopedFault fault(os::Operation::kWrite, "BATCHDIR", os::Error::kDiskFull);
  EXPECT_EQ(batch.Add(kCommit), kErrFileWrite);
  // Write makes 10 attempts and sleeps 5 seconds after each, the last one included: 50 seconds.
  // The total also covers the Add before, which was refused at once and did not wait for the
  // holder.
  EXPECT_EQ(clock.slept, std::chrono::seconds(50));
  Take(batch, Sample(2));
  EXPECT_EQ(batch.Add(kCommit), kErrFileWrite);
  EXPECT_THAT(Scan(), ElementsAre("00000001.SRN"));
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(BatchStoreTest, TheFilterChoosesByNameAndByContent) {
  // Batches 2 and 3 carry a queue error and the others none, which is what the cases with
  // queueError tell apart. The name of batch 4 is in lower case: it has to be found all the same,
  // and reported as it is spelled on the disk.
  BatchImage failed = Sample(2, 1, kBatchError);
  failed.record.queueErrors = 1 << 2;
  failed.block.priority = kPriorityUrgent;
  BatchImage named = Sample(3, 2, kBatchSuspended);
  named.record.name = "Mail";
  named.record.processingUser = "ANN";
  named.record.docClassId = 9;
  named.record.queueErrors = 1 << 17;
  Put("00000001.SRN", Sample(1));
  Put("00000002.EEU", failed);
  Put("00000003.ISN", named);
  Put("00000004.irn", Sample(4, 2));

  // Where several states are asked for, the result comes by state and then by name: ready batch 4
  // stands before suspended batch 3. The name in the record is compared with regard to case, so
  // "mail" does not find "Mail".
  const std::pair<BatchFilter, Names> cases[] = {
      {{}, {"00000001.SRN", "00000002.EEU", "00000003.ISN", "00000004.irn"}},
      {{.batchId = 4}, {"00000004.irn"}},
      {{.queue = kQueueScan, .queueError = BatchFilter::kNotInError}, {"00000001.SRN"}},
      {{.queue = kQueueScan, .queueError = BatchFilter::kInError}, {"00000002.EEU"}},
      {{.queue = kQueueIndex, .queueError = BatchFilter::kNotInError}, {"00000004.irn"}},
      {{.queue = kQueueIndex, .queueError = BatchFilter::kInError}, {"00000003.ISN"}},
      {{.queue = kQueueIndex, .states = kBatchReady | kBatchSuspended},
       {"00000004.irn", "00000003.ISN"}},
      {{.docClassId = 9}, {"00000003.ISN"}},
      {{.priority = kPriorityUrgent}, {"00000002.EEU"}},
      {{.name = os::FixedText<30>("Mail")}, {"00000003.ISN"}},
      {{.name = os::FixedText<30>("mail")}, {}},
      {{.user = os::FixedText<49>("ANN")}, {"00000003.ISN"}},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(Scan(filter), expected);

  // A queue that does not exist is refused by both kinds of scan. An empty result would look like
  // a queue with no work in it.
  batch.filter = {.queue = 4};
  EXPECT_EQ(batch.Find(), kErrUnknownQueue);
  EXPECT_EQ(batch.PassiveNext(true), kErrUnknownQueue);
}

TEST_F(BatchStoreTest, ScansADirectoryWhoseNameHoldsThePatternSeparator) {
  os::MakeDirectories("C:\\NEW!\\BATCHDIR");
  Client client("C:\\NEW!");
  Take(client.batch, Sample(1));
  ASSERT_EQ(client.batch.Add(kCommit), kOk);
  EXPECT_EQ(client.batch.Find(), kOk);
}

TEST_F(BatchStoreTest, AScanDeletesBatchFilesOfTheWrongSizeAndNothingElse) {
  BatchImage retired = Sample(3);
  retired.flags = BatchImage::kRetired;
  // 2639 bytes is one short of a BatchImage, so OpenOnce takes the file for corrupt. The notes
  // have the wrong size too, but their name is no batch name, and the retired file has the right
  // size: a scan passes over both and leaves them.
  test::PutFile(PathOf("00000001.IRN"), std::string(2639, '\0'));
  test::PutFile(PathOf("00000002.TXT"), "notes");
  Put("00000003.SRN", retired);
  Put("00000004.SRN", Sample(4));
  {
    // With its removal denied, the short file costs the first scan a log entry and not its result:
    // it goes on to batch 4. The second scan, without the fault, deletes the file, which gives the
    // second entry.
    const test::ScopedFault fault(os::Operation::kRemove, "IRN", os::Error::kAccessDenied);
    EXPECT_THAT(Scan(), ElementsAre("00000004.SRN"));
  }
  EXPECT_THAT(Scan(), ElementsAre("00000004.SRN"));
  EXPECT_THAT(Files(), ElementsAre("00000002.TXT", "00000003.SRN", "00000004.SRN"));
  // The store reports under the source that its owner passed to the constructor, so the entries
  // name the file of LmrBatch and not the store's own.
  EXPECT_THAT(test::ErrorLogLines(), testing::Each(testing::HasSubstr(",lmrbat.cpp,")));
  EXPECT_THAT(test::TakeErrorLog(),
              ElementsAre("Deletion failed for corrupt batch file " + PathOf("00000001.IRN"),
                          "Corrupt batch file " + PathOf("00000001.IRN") + " was deleted"));
}

TEST_F(BatchStoreTest, AFileThatAWriterFillsBeforeItsRemovalIsKeptAndRead) {
  test::PutFile(PathOf("00000001.SRN"), std::string(100, '\0'));
  bool filled = false;
  // The hook runs before the operation itself, which puts the write between OpenOnce's look at the
  // size and the removal. `filled` is set before Put runs, so this happens once.
  const test::ScopedFault writer([&](os::Operation operation, std::string_view) {
    // Another program writes the whole batch just after the scan found the file too short.
    if (operation == os::Operation::kRemove && !std::exchange(filled, true)) {
      Put("00000001.SRN", Sample(1));
    }
    return os::Error::kNone;
  });
  // The trace: OpenOnce sees 100 bytes and calls RemoveCorrupt. RemoveIf looks at the size again,
  // now 2640, and removes nothing, so `changed` is set and OpenNamed opens the file a second time,
  // as an ordinary batch.
  EXPECT_THAT(Scan(), ElementsAre("00000001.SRN"));
  EXPECT_TRUE(filled);
  EXPECT_EQ(+Get("00000001.SRN").record.batchId, 1);
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

TEST_F(BatchStoreTest, AFileWhoseNameAndContentDisagreeIsReportedByItsNameAndStays) {
  Put("00001A2B.IRU", Sample(7));
  Put("00001A2C.SRN", Sample(0x1A2C));
  EXPECT_EQ(batch.Next(), kErrCorruptBatchFile);
  EXPECT_THAT(test::TakeErrorLog(),
              ElementsAre("00001A2B.IRU is corrupt.", "0x00020c09", "LmrBatch::Next"));
  EXPECT_EQ(+batch.record.batchId, 0x1A2B);
  EXPECT_EQ(batch.record.name, "00001A2B.IRU");
  EXPECT_EQ(+batch.block.queue, kQueueIndex);
  EXPECT_EQ(+batch.block.priority, kPriorityUrgent);
  EXPECT_EQ(batch.Next(), kOk);

  // Each call has a Client of its own, and so starts a scan from the beginning. The argument
  // decides whether a corrupt file is reported or passed over. Either way it stays on the disk,
  // since its size is right.
  EXPECT_EQ(Client().batch.PassiveNext(false), kErrCorruptBatchFile);
  EXPECT_EQ(Client().batch.PassiveNext(true), kOk);
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(BatchStoreTest, AHeldBatchIsWaitedForByNextAndPassedOverByPassiveNext) {
  // Batch 2 is put first so that both files are there when PutAndHold scans. It holds batch 1,
  // which comes first by name, and so stands in the way of the scans below.
  Put("00000002.SRN", Sample(2));
  PutAndHold("00000001.SRN", Sample(1));
  EXPECT_EQ(batch.OpenBatchFile(), kErrBatchFileHeld);
  test::TakeErrorLog();

  Client passive;
  EXPECT_EQ(passive.batch.PassiveNext(false), kOk);
  EXPECT_EQ(passive.batch.fileName(), "00000002.SRN");
  EXPECT_EQ(clock.sleeps, 0);

  Client waiting;
  EXPECT_EQ(waiting.batch.Next(), LMR_BATCH_HELD);
  // The 2 seconds are kRetries waits of kRetryWait, 10 times 200 ms. The passive scan before did
  // not wait at all.
  EXPECT_EQ(clock.slept, std::chrono::seconds(2));
  EXPECT_EQ(waiting.batch.Next(), kOk);
  // The holder lets go during the first wait, so the next attempt of the same Find succeeds. This
  // shows that the file is tried again after each wait and not only at the end.
  clock.onSleep = [&] { batch.Close(kCloseEnd); };
  EXPECT_EQ(waiting.batch.Find(), kOk);
  EXPECT_EQ(waiting.batch.fileName(), "00000001.SRN");

  const os::File holder = Hold("00000001.SRN");
  clock.onSleep = nullptr;
  EXPECT_EQ(waiting.batch.OpenBatchFile(), LMR_BATCH_HELD);
  // A busy file is an ordinary event between programs. The callers are told by the result, and
  // nothing goes into the log.
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

// Waiting gives no rights, and another program holds nothing.
TEST_F(BatchStoreTest, ABatchClosedToThisUserIsReportedAtOnceAndNotAsHeld) {
  Put("00000001.SRN", Sample(1));
  // WithRetries repeats an attempt only while the cause counts as busy. A denied access does not,
  // hence one attempt and no sleep.
  const test::ScopedFault shut(os::Operation::kOpen, ".SRN", os::Error::kAccessDenied);
  EXPECT_EQ(batch.Next(), kErrAccessDenied);
  EXPECT_EQ(clock.sleeps, 0);
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00050014", "LmrBatch::Next"));
}

TEST_F(BatchStoreTest, ABatchThatIsAskedForByIdIsFollowedWhenItMoves) {
  // The file matches the pattern 00000001.* by which moved batches are looked for, but
  // ParseBatchName refuses its name. OtherFilesOf therefore drops it, and it is still there at the
  // end, when the batch itself is deleted.
  test::PutFile(PathOf("00000001.DOC"), "not a batch");
  PutAndHold("00000001.SRN", Sample(1));
  batch.moveRequest = BatchMove::kAdvance;
  // The batch moves while the follower waits for the old file. The next attempt finds the old name
  // gone, and because the filter has an id, the look-up goes on to the batch's other names and
  // finds it in Index.
  clock.onSleep = [&] { batch.Write(kCommit); };

  Client follower;
  follower.batch.filter.batchId = 1;
  ASSERT_EQ(follower.batch.Next(), kOk);
  EXPECT_EQ(follower.batch.fileName(), "00000001.IRN");

  Client plain;
  ASSERT_EQ(plain.batch.Next(), kOk);
  ASSERT_EQ(batch.OpenBatchFile(), kOk);
  ASSERT_EQ(batch.Write(kCommit), kOk);
  // Without an id in its filter this client stays with the name that it found, and so learns that
  // the batch is gone. The follower goes after the same batch to Release.
  EXPECT_EQ(plain.batch.OpenBatchFile(), LMR_NOT_FOUND);
  ASSERT_EQ(follower.batch.OpenBatchFile(), kOk);
  EXPECT_EQ(follower.batch.fileName(), "00000001.RRN");
  EXPECT_EQ(follower.batch.Delete(kCommit), kOk);
  EXPECT_THAT(Files(), ElementsAre("00000001.DOC"));
}

// ---- Changing

TEST_F(BatchStoreTest, WriteFollowsTheMoveRequest) {
  struct Case {
    const char* from;
    int16_t step;
    BatchState state;  // As the caller sets it.
    BatchMove move;
    const char* to;
    int32_t alternateQueue;
  };
  // The letters of a name are queue, state and priority. An advance from the last step has no next
  // queue, so only the state letter changes: RRN becomes RDN. A move to the alternate step drops
  // the error state, and IRN comes out. alternateQueue belongs to the step that the batch arrives
  // at: Release has Index as its alternate, the others have none.
  const Case cases[] = {
      {"00000001.SRN", 1, kBatchReady, BatchMove::kStay, "00000001.SRN", 0},
      {"00000001.SRN", 1, kBatchInProgress, BatchMove::kStay, "00000001.SIN", 0},
      {"00000001.SRN", 1, kBatchStateUnset, BatchMove::kAdvance, "00000001.IRN", 0},
      {"00000001.IRN", 2, kBatchSuspended, BatchMove::kAdvance, "00000001.RSN", kQueueIndex},
      {"00000001.RRN", 3, kBatchStateUnset, BatchMove::kAdvance, "00000001.RDN", kQueueIndex},
      {"00000001.RRN", 3, kBatchError, BatchMove::kToAlternate, "00000001.IRN", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    PutAndHold(c.from, Sample(1, c.step));
    batch.block.state = c.state;
    batch.moveRequest = c.move;
    ASSERT_EQ(batch.SetProcessingUserID("ANN"), kOk);
    ASSERT_EQ(batch.Write(kCommit), kOk);
    EXPECT_THAT(Files(), ElementsAre(c.to));
    EXPECT_EQ(batch.fileName(), c.to);
    EXPECT_EQ(Get(c.to).record.processingUser, "ANN");
    EXPECT_EQ(+Get(c.to).block.alternateQueue, c.alternateQueue);
    // A successful Write lets go of the file, so a second one has nothing to write to and is
    // refused.
    EXPECT_EQ(batch.Write(kCommit), kErrNoBatchFileHeld);
    ASSERT_EQ(os::Remove(PathOf(c.to)), os::Error::kNone);
  }
}

TEST_F(BatchStoreTest, StepsAndTextsFromADamagedFileAreCheckedBeforeUse) {
  struct Case {
    int16_t step;
    int16_t alternate;
    BatchMove move;
    ResultCode expected;
  };
  // The route has three steps. The alternates 0 and 4 lie just outside it, 33 and -3000 far
  // outside. The last three cases damage the current step itself, up to both ends of int16_t. All
  // of these would serve as indexes, so they have to be refused before anything is moved.
  const Case cases[] = {
      {1, 0, BatchMove::kToAlternate, kErrNoAlternateStep},
      {1, 4, BatchMove::kToAlternate, kErrNoAlternateStep},
      {1, 33, BatchMove::kToAlternate, kErrNoAlternateStep},
      {1, -3000, BatchMove::kToAlternate, kErrNoAlternateStep},
      {32767, 2, BatchMove::kToAlternate, kErrNoAlternateStep},
      {0, 0, BatchMove::kAdvance, kErrUnknownQueue},
      {-32768, 0, BatchMove::kStay, kErrUnknownQueue},
  };
  for (const Case& c : cases) {
    BatchImage image = Sample(1);
    image.block.step = c.step;
    image.block.alternateSteps[0] = c.alternate;
    // The texts lose their terminating zeros, so a reader that looks for one would run past the
    // field. The first 46 bytes stay, among them the id, or the content would no longer match the
    // file's name.
    std::ranges::fill(os::WritableBytesOf(image.record).subspan(46), std::byte{'x'});
    // The name field holds 30 characters, all of them 'x' now. The filter matches only if the name
    // is read to its full width and no further, and without a match PutAndHold finds nothing.
    batch.filter.name = std::string(30, 'x');
    PutAndHold("00000001.SRN", image);
    batch.moveRequest = c.move;
    EXPECT_EQ(batch.Write(kCommit), c.expected) << c.step << ' ' << c.alternate;
    EXPECT_THAT(Files(), ElementsAre("00000001.SRN"));
    // The next case writes the same file afresh, so nothing may hold it by then.
    batch.CloseBatchFile();
  }
}

TEST_F(BatchStoreTest, AFailedMoveLeavesTheBatchWhereItWasAndCanBeRepeated) {
  PutAndHold("00000001.SRN", Sample(1));
  batch.moveRequest = BatchMove::kAdvance;
  // The first failure leaves the old file marked as moving and still held. The second attempt
  // therefore starts with RemovePending in place of the mark, and has to work just as well. Files
  // would show a hidden file that either attempt left.
  for (const auto operation : {os::Operation::kWrite, os::Operation::kSync}) {
    const test::ScopedFault fault(operation, ".IRN", os::Error::kDiskFull);
    EXPECT_EQ(batch.Write(kCommit), kErrFileWrite);
    EXPECT_THAT(Files(), ElementsAre("00000001.SRN"));
  }
  EXPECT_EQ(batch.Write(kCommit), kOk);
  EXPECT_THAT(Scan(), ElementsAre("00000001.IRN"));
}

// What a move writes reaches the disk in the order of its steps, so that a power cut between any
// two of them leaves the batch live in one file: the new file is live only after the old one is
// retired, or gone, on the disk.
TEST_F(BatchStoreTest, AMoveRetiresTheOldFileOnTheDiskBeforeItMakesTheNewOneLive) {
  constexpr uint32_t kPending = BatchImage::kRetired | BatchImage::kPending;
  struct Case {
    std::set<size_t> failing;  // The steps that fail, counted from 0.
    ResultCode expected;
    Names steps;
    Names left;
    uint32_t flags;  // Of the file left.
  };
  // The longest course of a move, by index: 0 and 1 mark the old file as moving, 2 to 4 write the
  // new one as pending and put it and its name on the disk, 5 and 6 retire the old file, 7 removes
  // it, 8 puts the removal on the disk, 9 makes the new file live.
  const Names move = {"write SRN", "sync SRN", "write IRN",  "sync IRN",      "sync BATCHDIR",
                      "write SRN", "sync SRN", "remove SRN", "sync BATCHDIR", "write IRN"};
  const auto stepsOf = [&](std::initializer_list<size_t> taken) {
    Names names;
    for (const size_t step : taken) names.push_back(move.at(step));
    return names;
  };
  // Step 8 is taken only when step 6 failed, since the removal then has to prove the retirement.
  // If both fail, the new file stays pending and Write still answers kOk. A failure at step 4
  // comes after the new file took its name, so it is removed again. A failure at step 1 comes
  // before there is a new file.
  const Case cases[] = {
      {{}, kOk, stepsOf({0, 1, 2, 3, 4, 5, 6, 7, 9}), {"00000001.IRN"}, 0},
      {{6}, kOk, stepsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), {"00000001.IRN"}, 0},
      {{6, 8}, kOk, stepsOf({0, 1, 2, 3, 4, 5, 6, 7, 8}), {"00000001.IRN"}, kPending},
      {{4},
       kErrFileWrite,
       Names{"write SRN", "sync SRN", "write IRN", "sync IRN", "sync BATCHDIR", "remove IRN"},
       {"00000001.SRN"},
       BatchImage::kMoving},
      {{1}, kErrFileWrite, stepsOf({0, 1}), {"00000001.SRN"}, BatchImage::kMoving},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps.size());
    PutAndHold("00000001.SRN", Sample(1));
    batch.moveRequest = BatchMove::kAdvance;
    Names steps;
    {
      const test::ScopedFault recorder([&](os::Operation operation, std::string_view path) {
        static const std::map<os::Operation, std::string> kNames = {
            {os::Operation::kWrite, "write "},
            {os::Operation::kSync, "sync "},
            {os::Operation::kRemove, "remove "}};
        const auto name = kNames.find(operation);
        if (name == kNames.end() || !path.starts_with(kStore)) return os::Error::kNone;
        const std::string_view file = os::FileName(path);
        // The extension stands for the file. The directory has no dot in its name: find gives
        // npos, npos + 1 is 0, and the whole "BATCHDIR" is taken.
        steps.push_back(name->second + std::string(file.substr(file.find('.') + 1)));
        // The step has just been added, so its index is the size less one. A step that fails is
        // listed too, because it was tried.
        return c.failing.contains(steps.size() - 1) ? os::Error::kHardIo : os::Error::kNone;
      });
      EXPECT_EQ(batch.Write(kCommit), c.expected);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(Files(), c.left);
    EXPECT_EQ(Get(c.left.at(0)).flags, c.flags);
    // A move that failed still holds the old file, and the scan that follows would find it busy.
    // That scan finds the batch in each case, also where the new file was left pending: it settles
    // it.
    batch.CloseBatchFile();
    EXPECT_EQ(Scan(), c.left);
    ASSERT_EQ(os::Remove(PathOf(c.left.at(0))), os::Error::kNone);
  }
  test::TakeErrorLog();
}

TEST_F(BatchStoreTest, AFailedMoveDoesNotReviveARetiredFileOfTheNewName) {
  BatchImage leftOver = Sample(1, 2);
  leftOver.flags = BatchImage::kRetired;
  Put("00000001.IRN", leftOver);
  PutAndHold("00000001.SRN", Sample(1));
  batch.moveRequest = BatchMove::kAdvance;
  // The sync fails before the new file takes its name, so the retired file still bears it.
  // DiscardOnFailure sees that `named` is false and leaves it alone. Had Create written into that
  // file in place, its retired mark might be lost.
  const test::ScopedFault fault(os::Operation::kSync, ".IRN", os::Error::kHardIo);
  EXPECT_EQ(batch.Write(kCommit), kErrFileWrite);
  batch.CloseBatchFile();
  EXPECT_THAT(Scan(), ElementsAre("00000001.SRN"));
}

TEST_F(BatchStoreTest, AFileThatCannotBeRemovedIsGoneOnlyIfItCouldBeMarked) {
  struct Case {
    bool deleting;
    bool markFails;
    ResultCode expected;
    Names left;
  };
  const Case cases[] = {
      {true, false, kOk, {}},
      {true, true, kErrRemoveBatchFile, {"00000001.SRN"}},
      {false, true, kErrRemoveBatchFile, {"00000001.SRN"}},
      {false, false, kOk, {"00000001.IRN"}},
  };
  for (const Case& c : cases) {
    PutAndHold("00000001.SRN", Sample(1));
    int writes = 0;  // A move marks the file as moving first.
    const test::ScopedFault fault([&](os::Operation operation, std::string_view path) {
      if (!path.ends_with(".SRN")) return os::Error::kNone;
      // A Delete writes to the old file only to retire it. A move writes the moving mark first, so
      // there the mark as retired begins with the second write. Its repeated attempts count
      // further and fail as well.
      const bool marking = operation == os::Operation::kWrite && (c.deleting || ++writes > 1);
      const bool fails = operation == os::Operation::kRemove || (marking && c.markFails);
      return fails ? os::Error::kHardIo : os::Error::kNone;
    });
    batch.moveRequest = BatchMove::kAdvance;
    EXPECT_EQ(c.deleting ? batch.Delete(kCommit) : batch.Write(kCommit), c.expected);
    // Retire records the failed removal in all four cases, also in the two where the mark on the
    // file lets it answer kOk.
    EXPECT_THAT(test::TakeErrorLog(), Contains("0x00028014"));
    EXPECT_EQ(Scan(), c.left);
  }
}

// What a program that dies while it moves a batch leaves: the new file, still pending, beside the
// old one, which may be live, retired or gone.
TEST_F(BatchStoreTest, AMoveLeftHalfDoneIsSettledByWhatBecameOfTheOldFile) {
  constexpr uint32_t kPending = BatchImage::kRetired | BatchImage::kPending;
  struct Case {
    std::optional<uint32_t> oldFlags;  // Of 00000001.SRN; none when it is gone.
    const char* found;
  };
  const Case cases[] = {
      {0, "00000001.SRN"},
      {BatchImage::kRetired, "00000001.IRN"},
      {std::nullopt, "00000001.IRN"},
  };
  for (const Case& c : cases) {
    BatchImage moved = Sample(1, 2);
    moved.flags = kPending;
    Put("00000001.IRN", moved);
    if (c.oldFlags) {
      BatchImage old = Sample(1);
      old.flags = *c.oldFlags;
      Put("00000001.SRN", old);
    }
    // Settle decides here. Beside a live old file the pending one is deleted. Beside a retired
    // one, or with none, the move counts as done: a retired file is removed first, then the flags
    // of the pending one become kLive.
    EXPECT_THAT(Scan(), ElementsAre(c.found));
    EXPECT_THAT(Files(), ElementsAre(c.found));
    EXPECT_EQ(Get(c.found).flags, 0u);
    ASSERT_EQ(os::Remove(PathOf(c.found)), os::Error::kNone);
  }

  // A program that holds the old file, which its dead mover marked as moving, keeps others from
  // settling the move, and removes the pending file before it moves or deletes the batch itself,
  // also after a change that keeps the name, and so the mark.
  BatchImage moving = Sample(1);
  moving.flags = BatchImage::kMoving;
  const std::pair<bool, bool> holders[] = {{false, false}, {false, true}, {true, true}};
  for (const auto& [keepingTheNameFirst, deleting] : holders) {
    PutAndHold("00000001.SRN", moving);
    BatchImage left = Sample(1, 3);
    left.flags = kPending;
    // The pending file is put only after the old one is held. The scan in PutAndHold would
    // otherwise meet it beside a live file and remove it.
    Put("00000001.RRN", left);
    // The old file cannot be read while it is held, so LookAtOthers answers kUndecided and the
    // pending file stays. The passive scan passes over both.
    EXPECT_EQ(Client().batch.PassiveNext(false), LMR_NOT_FOUND);
    EXPECT_THAT(Files(), ElementsAre("00000001.RRN", "00000001.SRN"));
    if (keepingTheNameFirst) {
      batch.moveRequest = BatchMove::kStay;
      ASSERT_EQ(batch.Write(kCommit), kOk);
      EXPECT_EQ(Get("00000001.SRN").flags, BatchImage::kMoving);
      ASSERT_EQ(batch.OpenBatchFile(), kOk);
    }
    batch.moveRequest = BatchMove::kAdvance;
    EXPECT_EQ(deleting ? batch.Delete(kCommit) : batch.Write(kCommit), kOk);
    EXPECT_EQ(Files(), deleting ? Names{} : Names{"00000001.IRN"});
    // After a Delete there is no such file, so the result is of no interest.
    os::Remove(PathOf("00000001.IRN"));
  }
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

// What the disk may hold after a power cut that reached older programs' writes only in part: a new
// file that has its length but not its data, and an old one whose mark as retired was torn, so that
// it still reads as live but holds the batch of the new name.
TEST_F(BatchStoreTest, AFileThatCannotBeTheBatchOfItsNameHidesNoLiveFileFromALookUp) {
  // The content is at step 2, which calls for the name 00000001.IRN, but the file is put as
  // 00000001.SRN. IsBatchOf sees the difference, and so the file does not count as the live one
  // that would have the pending file removed.
  BatchImage torn = Sample(1, 2);
  torn.flags = BatchImage::kMoving;
  BatchImage pending = Sample(1, 2);
  pending.flags = BatchImage::kRetired | BatchImage::kPending;
  struct Case {
    std::vector<std::pair<const char*, std::string>> files;
    const char* found;
    int16_t step;
  };
  const Case cases[] = {
      {{{"00000001.IRN", std::string(sizeof(BatchImage), '\0')},
        {"00000001.SRN", FileBytes(Sample(1))}},
       "00000001.SRN",
       1},
      {{{"00000001.SRN", FileBytes(torn)}, {"00000001.IRN", FileBytes(pending)}},
       "00000001.IRN",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    for (const auto& [name, content] : c.files) test::PutFile(PathOf(name), content);
    // The first look-up may settle or remove files. The second has to find the same batch in what
    // that left.
    for (int lookUp = 0; lookUp < 2; ++lookUp) {
      Client reader;
      reader.batch.filter.batchId = 1;
      ASSERT_EQ(reader.batch.Find(), kOk);
      EXPECT_EQ(reader.batch.fileName(), c.found);
      EXPECT_EQ(+reader.batch.block.step, c.step);
      ASSERT_EQ(reader.batch.OpenBatchFile(), kOk);
    }
    for (const std::string& name : Files()) os::Remove(PathOf(name));
  }
  test::TakeErrorLog();
}

TEST_F(BatchStoreTest, AScanThatHasGoneOnCannotChangeTheFileStillHeld) {
  Put("00000002.SRN", Sample(2));
  PutAndHold("00000001.SRN", Sample(1));
  ASSERT_EQ(batch.Next(), kOk);
  // After Next the batch in memory is number 2 while the file held is still that of number 1. A
  // write would store the one in the file of the other, so it is refused, and Delete likewise.
  EXPECT_EQ(batch.Write(kCommit), kErrNoBatchFileHeld);
  EXPECT_EQ(batch.Delete(kCommit), kErrNotAllowed);
  batch.CloseBatchFile();
  EXPECT_THAT(Scan(), ElementsAre("00000001.SRN", "00000002.SRN"));
}

// ---- Power cuts

// A power cut, in the worst case that POSIX leaves a program: of the writes to a file since that
// file's last sync, each may be lost, kept, or torn, any of its 512-byte sectors reaching the disk
// without the others, and the file may have kept its new length without the data (which then
// reads as zeros); of the changes to the names of a directory since that directory's last sync
// (a rename is one), each may be kept or lost, in their order.
//
// The recording looks at the store's directory before each file operation and once at the end, so
// that what changed between two looks is what the operation between them did, whoever called it.
class PowerCutRecording {
 public:
  using Fault = std::function<os::Error(os::Operation, std::string_view path)>;

  // Stands in for the disk after a power cut: each name with its content.
  using State = std::map<std::string, std::string>;

  // The hook is in place before the first look. That look only takes down the starting state,
  // which counts as being on the disk.
  PowerCutRecording() : hook_(Hook()) { Look(); }

  // Makes operations fail, unrecorded.
  Fault fault;

  // Every state that a power cut could leave between two operations of the recording. Hidden
  // files, which no reader opens, are left out.
  std::set<State> States() {
    Look();
    std::set<State> states;
    // A cut may come before the first step, between two steps or after the last, hence one more
    // round than there are steps. The set drops the many states that come out alike.
    for (size_t end = 0; end <= steps_.size(); ++end) AddStates(end, states);
    return states;
  }

 private:
  static constexpr size_t kSector = 512;

  using FileId = int;
  struct Step {
    enum Kind { kNames, kWrite, kSyncFile, kSyncDirectory } kind;
    std::map<std::string, std::optional<FileId>> names;  // The changed ones; none: removed.
    FileId file = 0;
    std::map<size_t, std::string> sectors;  // Those that changed, by number.
    size_t length = 0;                      // Afterwards.
  };

  test::ScopedFault Hook() {
    return test::ScopedFault([this](os::Operation operation, std::string_view path, int file) {
      // The hook runs ahead of its operation, so this look finds what the one before it did. A
      // sync is then recorded behind the writes that it covers.
      Look();
      const os::Error error = fault ? fault(operation, path) : os::Error::kNone;
      // A sync that fails promises nothing. It is not recorded, and the changes before it stay
      // open to being lost.
      if (operation != os::Operation::kSync || error != os::Error::kNone) return error;
      struct stat status {};
      if (file == os::kNoFile) {
        if (os::NativePath(path) == os::NativePath(kStore)) {
          steps_.push_back({Step::kSyncDirectory});
        }
      } else if (::fstat(file, &status) == 0 && files_.contains(status.st_ino)) {
        // The file is recognised by its inode through the open descriptor, because its name may
        // change between the write and the sync.
        steps_.push_back({Step::kSyncFile, {}, files_.at(status.st_ino)});
      }
      return error;
    });
  }

  // Records what changed since the last look: first the names, then the content.
  void Look() {
    std::map<ino_t, FileId> files;
    std::map<std::string, FileId> names;
    std::vector<Step> writes;
    for (const auto& entry : std::filesystem::directory_iterator(os::NativePath(kStore))) {
      struct stat status {};
      if (::stat(entry.path().c_str(), &status) != 0) continue;
      // A number that was not there at the last look is a new file, even if it was once another's.
      const auto known = files_.find(status.st_ino);
      const FileId id = known != files_.end() ? known->second : ++lastId_;
      files[status.st_ino] = id;
      names[entry.path().filename()] = id;
      const std::string content = test::GetFile(entry.path().string());
      // A file that is new gets an empty entry here, so that all of its content counts as written.
      std::string& before = contents_[id];
      Step write{Step::kWrite, {}, id, {}, content.size()};
      for (size_t start = 0; start < std::max(before.size(), content.size()); start += kSector) {
        const std::string sector = start < content.size() ? content.substr(start, kSector) : "";
        // The first test also guards the second, since substr throws when it starts beyond the
        // end. A new batch file of 2640 bytes gives six sectors, five of 512 bytes and one of 80.
        if (start >= before.size() || before.substr(start, kSector) != sector) {
          write.sectors[start / kSector] = sector;
        }
      }
      if (!write.sectors.empty() || before.size() != content.size()) writes.push_back(write);
      before = content;
    }
    // All names that changed between two looks form one step. A rename takes one name away and
    // sets another, and a cut must not keep half of it.
    Step renames{Step::kNames};
    for (const auto& [name, id] : names) {
      if (!names_.contains(name) || names_.at(name) != id) renames.names[name] = id;
    }
    for (const auto& [name, id] : names_) {
      if (!names.contains(name)) renames.names[name] = std::nullopt;
    }
    if (!renames.names.empty()) steps_.push_back(renames);
    steps_.insert(steps_.end(), writes.begin(), writes.end());
    if (!started_) {
      // What was there before is on the disk.
      started_ = true;
      initial_ = contents_;
      initialNames_ = names;
      steps_.clear();
    }
    files_ = std::move(files);
    names_ = std::move(names);
  }

  // The states of a power cut after the first `end` steps.
  void AddStates(size_t end, std::set<State>& states) const {
    // `names` and `contents` hold what is on the disk for certain. `pending` holds the steps that
    // no sync has covered yet, in their order.
    std::map<std::string, FileId> names = initialNames_;
    std::map<FileId, std::string> contents = initial_;
    std::vector<const Step*> pending;
    const auto always = [] { return true; };
    const auto apply = [&](const Step& step, const std::function<bool()>& keep,
                           std::map<std::string, FileId>& toNames,
                           std::map<FileId, std::string>& toContents) {
      if (step.kind == Step::kNames) {
        // One answer for the whole step of names, but one for each sector below. The count of
        // choices further down relies on exactly this number of calls to `keep`.
        if (!keep()) return;
        for (const auto& [name, id] : step.names) {
          if (id) {
            toNames[name] = *id;
          } else {
            toNames.erase(name);
          }
        }
        return;
      }
      std::string& content = toContents[step.file];
      for (const auto& [number, sector] : step.sectors) {
        if (!keep()) continue;
        const size_t start = number * kSector;
        // Bytes before a kept sector that were not written read as zeros. If only the last sector
        // of a new batch file is kept, the file has 2640 bytes, of which the first 2560 are zero.
        if (content.size() < start + sector.size()) content.resize(start + sector.size());
        content.replace(start, sector.size(), sector);
      }
    };
    for (size_t i = 0; i < end; ++i) {
      const Step& step = steps_[i];
      if (step.kind == Step::kNames || step.kind == Step::kWrite) {
        pending.push_back(&step);
        continue;
      }
      // A sync of the directory settles the names and not the content, a sync of a file the writes
      // to that file and not its name. Create needs both for this reason, and in the right order.
      std::erase_if(pending, [&](const Step* done) {
        const bool synced = step.kind == Step::kSyncDirectory
                                ? done->kind == Step::kNames
                                : done->file == step.file && done->kind == Step::kWrite;
        if (synced) {
          apply(*done, always, names, contents);
          // Applying sectors can only lengthen the content. The length after the write is set
          // here, so that a file that became shorter does.
          if (done->kind == Step::kWrite) contents[done->file].resize(done->length);
        }
        return synced;
      });
    }

    // Each pending name change and each sector of a pending write is kept or lost, and each file
    // that was written ends at its old length or its new.
    std::map<FileId, size_t> lengths;
    size_t choices = 0;
    for (const Step* step : pending) {
      // For a new batch file with nothing synced this gives 1 for its name and 6 for its sectors,
      // and 1 is added below for its length: 8 choices, 256 states to try. Several writes to one
      // file share a single length, the last.
      choices += step->kind == Step::kNames ? 1 : step->sectors.size();
      if (step->kind == Step::kWrite) lengths[step->file] = step->length;
    }
    choices += lengths.size();
    // The limit allows 23 choices, about 8.4 million combinations for one moment. More would take
    // too long, and silently trying fewer would leave states out.
    ASSERT_LT(choices, 24u) << "too many to try";
    for (uint32_t kept = 0; kept < (uint32_t{1} << choices); ++kept) {
      size_t choice = 0;
      // Each call takes the next bit of `kept`. The steps are applied in the same order in each
      // round, so each choice has its own bit.
      const auto keep = [&] { return (kept >> choice++ & 1) != 0; };
      std::map<std::string, FileId> cutNames = names;
      std::map<FileId, std::string> cutContents = contents;
      for (const Step* step : pending) apply(*step, keep, cutNames, cutContents);
      for (const auto& [file, length] : lengths) {
        const size_t old = contents.contains(file) ? contents.at(file).size() : 0;
        // When the old length is kept, sectors that reached the disk beyond it are cut off. When
        // the new one is kept, what was not written is filled with zeros.
        cutContents[file].resize(keep() ? length : old);
      }
      State state;
      for (const auto& [name, file] : cutNames) {
        if (!name.starts_with('.')) state[name] = cutContents[file];
      }
      states.insert(std::move(state));
    }
  }

  std::map<FileId, std::string> initial_;
  std::map<std::string, FileId> initialNames_;
  std::vector<Step> steps_;
  std::map<ino_t, FileId> files_;
  std::map<std::string, FileId> names_;
  std::map<FileId, std::string> contents_;
  FileId lastId_ = 0;
  bool started_ = false;
  // It stands last so that it is destroyed first: the hook works on the members above, which have
  // to outlive it.
  test::ScopedFault hook_;
};

// What a batch file holds but its flags.
std::string ContentOf(const BatchImage& image) {
  // The flags are left out because a batch that a move began from, or that a reader settled, is
  // still the same batch. Only its content has to be what was promised.
  return FileBytes(image).substr(sizeof image.flags);
}

std::string ContentOf(const LmrBatch& batch) {
  return ContentOf(
      BatchImage{.record = batch.record, .block = batch.block, .release = batch.releaseCopy});
}

// The batch files of the directory, for a message.
std::string Described(const PowerCutRecording::State& state) {
  std::string text;
  for (const auto& [name, content] : state) {
    BatchImage image;
    content.copy(reinterpret_cast<char*>(&image), std::min(content.size(), sizeof image));
    text += os::Format(" %s (%zu bytes, flags %u, queue %d)", name.c_str(), content.size(),
                       content.size() >= sizeof image.flags ? image.flags : 0u,
                       content.size() >= sizeof image ? image.block.queue : 0);
  }
  return text.empty() ? " nothing" : text;
}

// After a power cut at any moment of a change, the store's own readers find batch 1 as the change
// promises: a move leaves it live in exactly one file, with its whole old content or its whole new
// one; a Delete leaves it as it was or gone; an add leaves it whole or not at all.
TEST_F(BatchStoreTest, APowerCutAtAnyMomentOfAChangeLeavesTheBatchWholeInOneFileOrGone) {
  // Every sector of a file holds something, so that a torn one shows.
  const auto filled = [](BatchImage image) {
    std::ranges::fill(os::WritableBytesOf(image.release), std::byte{'r'});
    image.record.batchDirectory = "C:\\IMAGES";
    image.block.className = "Invoices";
    return image;
  };
  const BatchImage old = filled(Sample(1));
  BatchImage marked = old;  // By a mover that died ...
  marked.flags = BatchImage::kMoving;
  BatchImage left = filled(Sample(1, 3));  // ... after it wrote the new file, to Release.
  left.flags = BatchImage::kRetired | BatchImage::kPending;
  BatchImage deleted = Sample(1);  // Whose removal failed.
  // A different filler from that of the new batch, so that sectors of the retired file that turn
  // up in the added one show as content that was not promised.
  std::ranges::fill(os::WritableBytesOf(deleted.release), std::byte{'d'});
  deleted.flags = BatchImage::kRetired;
  const auto held = [&] { PutAndHold("00000001.SRN", old); };
  const auto leftByADeadMover = [&] {
    Put("00000001.SRN", marked);
    Put("00000001.RRN", left);
  };
  const auto openById = [&] {
    batch.filter.batchId = 1;
    ASSERT_EQ(batch.Find(), kOk);
    ASSERT_EQ(batch.OpenBatchFile(), kOk);
  };
  const auto move = [&] {
    batch.moveRequest = BatchMove::kAdvance;
    EXPECT_EQ(batch.Write(kCommit), kOk);
  };
  const auto remove = [&] { EXPECT_EQ(batch.Delete(kCommit), kOk); };
  const auto add = [&] {
    Take(batch, old);
    EXPECT_EQ(batch.Add(kCommit), kOk);
  };

  struct Case {
    const char* change;
    std::function<void()> setUp;
    std::function<void(PowerCutRecording&)> act;
    bool mayKeepTheOld;  // Else it may be gone.
    bool mayBeGone;
  };
  const Case cases[] = {
      {"an add", [] {}, [&](PowerCutRecording&) { add(); }, false, true},
      {"an add in place of a retired file", [&] { Put("00000001.SRN", deleted); },
       [&](PowerCutRecording&) { add(); }, false, true},
      {"a move", held, [&](PowerCutRecording&) { move(); }, true, false},
      {"a Delete", held, [&](PowerCutRecording&) { remove(); }, true, true},
      {"a move after a failed move", held,
       [&](PowerCutRecording& recording) {
         batch.moveRequest = BatchMove::kAdvance;
         // The failure hits the sync of the directory, after the new file took its name. The first
         // move has to take that file back, and the second starts from an old file that is held
         // and marked as moving.
         recording.fault = [](os::Operation operation, std::string_view path) {
           const bool fails = operation == os::Operation::kSync && path == kStore;
           return fails ? os::Error::kHardIo : os::Error::kNone;
         };
         EXPECT_EQ(batch.Write(kCommit), kErrFileWrite);
         recording.fault = nullptr;
         move();
       },
       true, false},
      {"a move after a dead mover", leftByADeadMover,
       [&](PowerCutRecording&) {
         openById();
         move();
       },
       true, false},
      {"a Delete after a dead mover", leftByADeadMover,
       [&](PowerCutRecording&) {
         openById();
         remove();
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    VlxDeleteTree(kStore);
    os::MakeDirectories(kStore);
    // Some of the changes set an id in the filter, and the scan that sets up the next case is to
    // start without one.
    batch.filter = {};
    c.setUp();
    std::set<PowerCutRecording::State> states;
    {
      // The recording has to end before the states are played back. Its hook would otherwise look
      // at the directory during each of them.
      PowerCutRecording recording;
      c.act(recording);
      batch.CloseBatchFile();
      states = recording.States();
    }
    // What a reader may find: the old content where the case allows it, and whatever the finished
    // change left live in the directory. After a Delete nothing is added, so only the old content
    // remains.
    std::set<std::string> promised;
    if (c.mayKeepTheOld) promised.insert(ContentOf(old));
    for (const std::string& name : Files()) {
      if (Get(name).flags == 0) promised.insert(ContentOf(Get(name)));
    }

    std::vector<std::string> broken;
    for (const PowerCutRecording::State& state : states) {
      for (const std::string& name : Files()) std::filesystem::remove(os::NativePath(PathOf(name)));
      for (const auto& [name, content] : state) test::PutFile(PathOf(name), content);
      const std::string before = Described(state);

      std::vector<std::string> faults;
      std::vector<std::optional<std::string>> lookUps;
      // A look-up by id, a full scan, and a look-up again. The first reader may settle or delete
      // files, and the later ones have to agree with what it found.
      for (int lookUp = 0; lookUp < 2; ++lookUp) {
        Client reader;
        reader.batch.filter.batchId = 1;
        const ResultCode result = reader.batch.Find();
        if (result != kOk && result != LMR_NOT_FOUND) {
          faults.push_back(os::Format("look-up 0x%x", result));
        }
        lookUps.push_back(result == kOk ? std::optional(ContentOf(reader.batch)) : std::nullopt);
        if (lookUp > 0) break;
        Client scanner;
        ResultCode scanned = scanner.batch.Find();
        for (int count = 0; scanned == kOk; scanned = scanner.batch.Next()) {
          if (++count > 1) faults.push_back("found twice by a scan");
          if (ContentOf(scanner.batch) != lookUps.front()) faults.push_back("scanned otherwise");
        }
        if (scanned != LMR_NOT_FOUND) faults.push_back(os::Format("scan 0x%x", scanned));
      }
      const std::optional<std::string>& found = lookUps.front();
      if (lookUps.back() != found) faults.push_back("found otherwise by the second look-up");
      // Content that was found has to be one of the promised ones. Finding nothing is accepted
      // only where the batch may be gone.
      if (found ? !promised.contains(*found) : !c.mayBeGone) {
        faults.push_back(found ? "found with content that it never had" : "not found");
      }
      // Counted by the retired bit alone, as a reader that knows no other bit does. By now the
      // readers have settled the directory, so there is one live file if the batch was found and
      // none if not.
      int live = 0;
      for (const std::string& name : Files()) {
        live += ParseBatchName(name) && test::GetFile(PathOf(name)).size() == sizeof(BatchImage) &&
                (Get(name).flags & BatchImage::kRetired) == 0;
      }
      if (live != (found ? 1 : 0)) faults.push_back(os::Format("live in %d files", live));
      for (const std::string& fault : faults) broken.push_back(fault + " after" + before);
    }
    constexpr size_t kShown = 8;
    // One broken step can spoil thousands of states. The first eight are enough for the message.
    broken.resize(std::min(broken.size(), kShown));
    EXPECT_THAT(broken, IsEmpty()) << "of " << states.size() << " states";
    test::TakeErrorLog();
  }
}

// ---- Two programs

// Waits are short, so that the programs meet often.
class HastyClock : public os::Clock {
 public:
  explicit HastyClock(useconds_t wait = 500) : wait_(wait) {}

 private:
  os::Milliseconds TickCount() override { return {}; }
  // The length asked for is ignored. Ten retries then take about 5 ms at the default wait and not
  // 2 seconds, but the process does sleep, which gives the other one its turn.
  void Sleep(os::Milliseconds) override { ::usleep(wait_); }
  os::DateTime LocalTime() override { return {1996, 3, 5}; }

  useconds_t wait_;
};

ResultCode Advance(LmrBatch& batch, int32_t id) {
  batch.filter.batchId = id;
  TARNEL_TRY(batch.Find());
  ResultCode opened = LMR_BATCH_HELD;
  while (opened == LMR_BATCH_HELD) opened = batch.OpenBatchFile();
  TARNEL_TRY(opened);
  batch.moveRequest = BatchMove::kAdvance;
  return batch.Write(kCommit);
}

TEST_F(BatchStoreTest, NoBatchIsLostOrTakenForCorruptWhileAnotherProgramMovesAndAddsThem) {
  constexpr int32_t kBatches = 150;
  // The file lies outside the store, so no scan meets it. Its appearance tells the scanner to
  // finish.
  const std::string stop = root.path() + "/stop";

  test::Process scanner = test::Process::Fork([&] {
    HastyClock hasty;
    os::SetClock(&hasty);
    Client client;
    for (bool first = true; !os::Exists(stop); first = false) {
      for (ResultCode result = client.batch.Find(); result != LMR_NOT_FOUND;) {
        // A held batch is no failure, and the scan goes on after it. A batch that is taken for
        // corrupt is one, and ends the process with 1.
        if (LmrIsFailure(result)) return 1;
        result = client.batch.Next();
      }
      // Written once, after the first full scan, so the mover does not start before the scanner is
      // at work.
      if (first && ::write(STDOUT_FILENO, "scanning", 8) < 0) return 2;
    }
    return 0;
  });
  ASSERT_TRUE(test::WaitUntil([&] { return !scanner.Output().empty(); }));

  test::Process mover = test::Process::Fork([&] {
    HastyClock hasty;
    os::SetClock(&hasty);
    // A pause before each write lets the scanner meet files that are not filled yet.
    os::SetFaultHook([](os::Operation operation, std::string_view) {
      if (operation == os::Operation::kWrite) os::Sleep({});
      return os::Error::kNone;
    });
    Client client;
    for (int32_t id = 1; id <= kBatches; ++id) {
      Take(client.batch, Sample(id));
      if (client.batch.Add(kCommit) != kOk) return 1;
      // Two moves take each batch from Scan by way of Index to Release, which is why all the names
      // expected below end in RRN.
      if (Advance(client.batch, id) != kOk || Advance(client.batch, id) != kOk) return 2;
    }
    return 0;
  });
  EXPECT_EQ(mover.Wait(), 0);
  test::PutFile(stop, "");
  EXPECT_EQ(scanner.Wait(), 0);

  // On a busy machine a reader may outlast the attempts to remove a retired file.
  EXPECT_THAT(test::TakeErrorLog(), testing::Each("0x00028014"));
  Names expected;
  for (int32_t id = 1; id <= kBatches; ++id) expected.push_back(BatchIdText(id) + ".RRN");
  EXPECT_EQ(Scan(), expected);
}

// Each mover takes a batch at random and moves it between Index and Release, until it is killed.
int MoveBatchesAtRandom(int32_t batches) {
  HastyClock hasty;
  os::SetClock(&hasty);
  Client client;
  // Seeded with the process id, so that two movers choose different batches and meet in changing
  // ways.
  std::minstd_rand random(static_cast<unsigned>(::getpid()));
  if (::write(STDOUT_FILENO, "moving", 6) < 0) return 1;
  for (;;) {
    LmrBatch& moving = client.batch;
    moving.filter.batchId = static_cast<int32_t>(random() % batches + 1);
    ResultCode result = moving.Find();
    if (result == kOk) result = moving.OpenBatchFile();
    if (result == kOk) {
      // The samples have Index as the alternate of Release, step 3, and Release follows Index. The
      // batch thus goes to and fro without coming to an end.
      moving.moveRequest = moving.block.step == 3 ? BatchMove::kToAlternate : BatchMove::kAdvance;
      result = moving.Write(kCommit);
    }
    // These answers are what a mover gets when the other one was faster or holds a file. With two
    // of them at work they are no error. Anything else ends the process with 2, which the tests
    // notice.
    if (result != kOk && result != LMR_BATCH_HELD && result != LMR_NOT_FOUND &&
        result != kErrSharingViolation) {
      return 2;
    }
  }
}

TEST_F(BatchStoreTest, ABatchThatIsLookedUpByIdIsFoundWhileOthersKeepMovingIt) {
  constexpr int32_t kBatches = 8;
  constexpr int kLookUps = 1000;
  for (int32_t id = 1; id <= kBatches; ++id) Put(BatchIdText(id) + ".IRN", Sample(id, 2));
  test::Process first = test::Process::Fork([] { return MoveBatchesAtRandom(kBatches); });
  test::Process second = test::Process::Fork([] { return MoveBatchesAtRandom(kBatches); });
  ASSERT_TRUE(test::WaitUntil([&] { return !first.Output().empty() && !second.Output().empty(); }));

  HastyClock hasty;
  // The sandbox's clock does not let time pass for the movers, while this one really sleeps. The
  // previous clock is put back below, before `hasty` goes out of scope.
  os::Clock* const previous = os::SetClock(&hasty);
  int notFound = 0;
  for (int lookUp = 0; lookUp < kLookUps; ++lookUp) {
    batch.filter.batchId = lookUp % kBatches + 1;
    const ResultCode result = batch.Find();
    EXPECT_TRUE(result == kOk || result == LMR_BATCH_HELD) << std::hex << result;
    notFound += result == LMR_NOT_FOUND;
  }
  os::SetClock(previous);
  EXPECT_EQ(notFound, 0) << "of " << kLookUps;
  // A mover that had stopped early would have left the look-ups without competition, and the count
  // above would prove little.
  EXPECT_TRUE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning());
  test::TakeErrorLog();
}

TEST_F(BatchStoreTest, ScansThatMeetOneCorruptFileLogItsDeletionOnceAndNoFailure) {
  constexpr int kScanners = 4;
  constexpr int kRounds = 10;
  constexpr int32_t kFiles = 20;
  const std::string start = root.path() + "/start";
  std::map<std::string, int> deletions;
  Names other;
  for (int round = 0; round < kRounds; ++round) {
    // Without this the scanners of the next round would not wait for each other, and fewer of them
    // would meet at the same file.
    std::filesystem::remove(start);
    for (int32_t id = 1; id <= kFiles; ++id) {
      test::PutFile(PathOf(BatchIdText(id) + ".SRN"), std::string(100, '\0'));
    }
    std::vector<test::Process> scanners;
    for (int i = 0; i < kScanners; ++i) {
      // With waits long enough that a busy machine does not outlast the retries.
      scanners.push_back(test::Process::Fork([&] {
        // 20 ms for each wait, so the ten retries of a removal span 200 ms.
        HastyClock hasty(20'000);
        os::SetClock(&hasty);
        Client client;
        while (!os::Exists(start)) ::usleep(100);
        ResultCode result = client.batch.Find();
        while (result == LMR_BATCH_HELD) result = client.batch.Find();
        return result == LMR_NOT_FOUND ? 0 : 1;
      }));
    }
    test::PutFile(start, "");
    for (test::Process& scanner : scanners) EXPECT_EQ(scanner.Wait(), 0);
    EXPECT_THAT(Files(), IsEmpty());
    for (const std::string& text : test::TakeErrorLog()) {
      if (text.starts_with("Corrupt batch file ")) {
        ++deletions[text];
      } else if (text != "LmrBatch::Find") {
        other.push_back(text);
      }
    }
  }
  EXPECT_EQ(deletions.size(), size_t{kFiles});
  // Each path has one entry per round, although four scanners met the file. RemoveIf reports the
  // removal to one of them only, and the others find the file gone and say nothing.
  EXPECT_THAT(deletions, testing::Each(testing::Pair(testing::_, kRounds)));
  EXPECT_THAT(other, IsEmpty());
}

TEST_F(BatchStoreTest, AMoverKilledAtAnyMomentLeavesEachBatchInExactlyOneQueue) {
  constexpr int32_t kBatches = 6;
  constexpr int kRounds = 40;

  const auto mover = [] { return MoveBatchesAtRandom(kBatches); };

  std::minstd_rand random(testing::UnitTest::GetInstance()->random_seed());
  int roundsWithADouble = 0;
  for (int round = 0; round < kRounds; ++round) {
    VlxDeleteTree(kStore);
    os::MakeDirectories(kStore);
    for (int32_t id = 1; id <= kBatches; ++id) Put(BatchIdText(id) + ".IRN", Sample(id, 2));
    test::Process first = test::Process::Fork(mover);
    test::Process second = test::Process::Fork(mover);
    ASSERT_TRUE(
        test::WaitUntil([&] { return !first.Output().empty() && !second.Output().empty(); }));
    // The second mover goes on alone for up to 20 ms after the first is killed, and so may run
    // into what that one left half done.
    for (test::Process* victim : {&first, &second}) {
      ::usleep(random() % 20000);
      victim->Signal(SIGKILL);
      // 128 plus the signal number stands for a death by that signal. A mover that had ended by
      // itself after an unexpected result would show 1 or 2.
      EXPECT_EQ(victim->Wait(), 128 + SIGKILL);
    }

    // A reader finds each batch once and settles what the kills left, so that every batch file is
    // live afterwards, also to a reader that tests only the retired bit.
    const Names scanned = Scan();
    std::map<int32_t, Names> live;
    Names others;
    for (const std::string& name : Files()) {
      if (const auto parsed = ParseBatchName(name)) {
        // The moving mark may stay on a live file whose mover died early, and is no sign against
        // it. A retired or pending file goes to `others`, of which the scan should have left none.
        const bool isLive = (Get(name).flags & ~BatchImage::kMoving) == 0;
        (isLive ? live[parsed->batchId] : others).push_back(name);
      }
    }
    EXPECT_THAT(others, IsEmpty()) << "round " << round;
    EXPECT_EQ(live.size(), size_t{kBatches});
    roundsWithADouble +=
        std::ranges::any_of(live, [](const auto& b) { return b.second.size() > 1; });
    Names expected;
    for (const auto& [id, names] : live)
      expected.insert(expected.end(), names.begin(), names.end());
    // The map is ordered by id and the scan by name, which starts with the id, so the two lists
    // can be compared as they are. A batch live in two files would give two names here, and is
    // counted above.
    EXPECT_EQ(scanned, expected) << "round " << round;
  }
  EXPECT_EQ(roundsWithADouble, 0) << "of " << kRounds;
  test::TakeErrorLog();
}

}  // namespace
}  // namespace tarnel
