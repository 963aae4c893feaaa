// Private batch databases, and the unique numbers.
#include <dlfcn.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <random>

#include "lib/lmr/lmrbatv.h"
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

// The directory a login makes for the fixture's batch. BatchEntries builds its pattern from this
// name, and several faults below match a part of it, so they have to change together.
const std::string kBatchDirectory = "C:\\TARNEL\\DATABASE\\00001A2B";
const std::string kLocalDirectory = "C:\\LOCAL";

// What the database directory holds of the batch.
std::vector<std::string> BatchEntries() {
  // The pattern ".*" matches the bare name as well as names with an extension, so the directory,
  // its .SEM file and a leftover .NEW or .OLD are all listed. An exact match on the result
  // therefore also proves that no working directory or semaphore stayed behind.
  return test::FindFiles(kBatchDirectory + ".*", os::kFindDirectories);
}

// Runs one program's database object, logged in to the shared database, through logins to the
// private database of one batch. While a login lasts, reads and writes through `database` go to
// the batch's own files or to their local copy; after the logout they go to the shared database
// again. Tests that need a second program use test::LoginAs or a forked process.
class BatchDatabaseTest : public test::NewBatchTest {
 protected:
  BatchDatabaseTest() { database.SetLocalDirectory(kLocalDirectory); }

  ResultCode Login(BatchLoginFlags flags) { return database.BatchDatabaseLogin(batch, flags); }

  // Makes the batch database and leaves it unused, with no documents in it. A failed ASSERT only
  // returns from this helper, so the test that called it goes on.
  void Create() {
    ASSERT_EQ(Login(kBatchLoginCreate), kOk);
    ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  }

  // Counts within a login of its own, so the object must not be logged in to a batch yet. The
  // logout passes false so that counting in a local copy never copies it back. EXPECT is used
  // because ASSERT cannot leave a function that returns a value.
  size_t CountDocuments(BatchLoginFlags flags = 0) {
    EXPECT_EQ(Login(flags), kOk);
    const size_t count = test::ReadAll<LmrDocument>(database).size();
    EXPECT_EQ(database.BatchDatabaseLogout(false), kOk);
    return count;
  }
};

TEST_F(BatchDatabaseTest, HoldsTheSetupAndOnlyItsOwnBatch) {
  // Added before the login, so this template goes to the shared database and is copied from there:
  // 4 templates in both. The one added after the login makes 5 in the batch's database only, and
  // the last read finds 4 again.
  test::AddRecord<LmrFieldTemplate>(database, {.dataType = kSqlChar});
  test::PutFile("C:\\TARNEL\\DATABASE\\EMPTYDB\\RDM.INI", "empty");
  // The directory already exists here with stray files but without a database, and that does not
  // make the login refuse to create one.
  test::PutFile(kBatchDirectory + "\\TESTER0.LOG", "stale");
  test::PutFile(kBatchDirectory + "\\VISTA.TAF", "stale");
  ASSERT_EQ(Login(kBatchLoginCreate), kOk);
  // Logins do not nest: the first must end before another can begin, even for the same batch.
  EXPECT_EQ(Login(0), kErrNotAllowed);
  // Counts whatever is in the directory, so a file that is missing and one that should not be
  // there both change the result.
  EXPECT_EQ(test::FindFiles(kBatchDirectory + "\\*.*").size(), 24u);
  EXPECT_EQ(test::GetFile(kBatchDirectory + "\\RDM.INI"), "empty");
  EXPECT_EQ(test::ReadAll<LmrBatch>(database).at(0).name, "Monday");
  test::AddRecord<LmrFieldTemplate>(database, {.dataType = kSqlChar});
  EXPECT_EQ(test::ReadAll<LmrFieldTemplate>(database).size(), 5u);

  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  EXPECT_EQ(test::ReadAll<LmrFieldTemplate>(database).size(), 4u);
  // A logout with no batch login to end is accepted and does nothing.
  EXPECT_EQ(database.BatchDatabaseLogout(true), kOk);
}

TEST_F(BatchDatabaseTest, ARefusedLoginTouchesNothing) {
  // Without kBatchLoginCreate a missing database is an error, and asking for the semaphore must
  // not leave a .SEM file behind.
  EXPECT_EQ(Login(kBatchLoginSemaphore), kErrNoBatchDatabase);
  EXPECT_EQ(database.BatchDatabaseLogin(LmrBatch(), kBatchLoginCreate), kErrNoBatchId);
  LmrDatabase deep(&environment);
  // 3 characters and 23 more make a directory of 26, too long for the login to add the batch's
  // part to it.
  deep.SetDirectory("C:\\" + std::string(23, 'D'));
  EXPECT_EQ(deep.BatchDatabaseLogin(batch, kBatchLoginCreate), kErrDirectoryTooLong);
  EXPECT_THAT(BatchEntries(), IsEmpty());

  Create();
  // Empties the log of what the fixture and Create wrote, so that the exact match below sees only
  // this login's lines.
  test::TakeErrorLog();
  EXPECT_EQ(Login(kBatchLoginCreate), kErrBatchDatabaseExists);
  // The code comes first, then the methods from the innermost outwards, which shows that the
  // copying step found the existing database.
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00021019", "LmrDatabase::XferDatabaseFiles",
                                                "LmrDatabase::BatchDatabaseLogin"));
  // The refused creation has left the existing database usable.
  EXPECT_EQ(CountDocuments(), 0u);
}

TEST_F(BatchDatabaseTest, ALoginThatFailsWhileMakingItLeavesNothingBehind) {
  constexpr BatchLoginFlags kFlags = kBatchLoginCreate | kBatchLoginSemaphore;
  // One failure for each stage in turn: the semaphore, the directory, then a file of the set. The
  // third path names the source side only, since the copy's path has the batch directory between
  // DATABASE and TRVZONE. Each row also holds the log line that identifies the stage.
  const std::tuple<os::Operation, const char*, ResultCode, std::string> cases[] = {
      {os::Operation::kOpen, ".SEM", kErrFileOther, "0x00050020"},
      {os::Operation::kMakeDirectory, "1A2B", kErrMakeBatchDirectory, "mkdir " + kBatchDirectory},
      {os::Operation::kOpen, "DATABASE\\TRVZONE", kErrHardIo,
       "C:\\TARNEL\\DATABASE\\TRVZONE.DAT ==> " + kBatchDirectory + "\\TRVZONE.DAT"},
  };
  for (const auto& [operation, path, expected, line] : cases) {
    // The fault ends with each round, so the next one starts with a working file system and meets
    // only its own failure.
    const test::ScopedFault fault(operation, path, os::Error::kHardIo);
    EXPECT_EQ(Login(kFlags), expected);
    EXPECT_THAT(test::TakeErrorLog(), Contains(line));
    EXPECT_THAT(BatchEntries(), IsEmpty());
  }

  batch.record.docClassId = 0;  // The header is refused, in the very last step.
  EXPECT_EQ(Login(kFlags | kBatchLoginCopyLocal), kErrNoDocClass);
  // The clean-up after the failure must not overwrite the error that caused it. The unary plus
  // hands the macro a value instead of a reference to the member.
  EXPECT_EQ(+database.GetError().code, kErrNoDocClass);
  EXPECT_THAT(BatchEntries(), IsEmpty());
  // The object is back in the shared database after the failed login, and can read it at once.
  EXPECT_EQ(test::ReadAll<LmrDocClass>(database).size(), 1u);
}

TEST_F(BatchDatabaseTest, AFailedCopyRemovesTheFileSetAndABusySourceIsWaitedFor) {
  test::PutFile(kLocalDirectory + "\\NOTES.TXT", "mine");
  test::EngineFaults faults;
  // Three busy answers are waited out on the test clock, six seconds in all, and the copy then
  // succeeds.
  faults.Fail(RdmCall::kCopyFile, kRdmFileBusy, 3);
  EXPECT_EQ(database.XferDatabaseFiles(database.directory(), kLocalDirectory, BatchFiles::kCopy),
            kOk);
  EXPECT_EQ(clock.slept, std::chrono::seconds(6));

  // One file is copied before the disk is full, so there is something to remove. The target also
  // holds the complete set from the first transfer, and that goes too: only the file that is not
  // part of the set remains.
  faults.Fail(RdmCall::kCopyFile, kRdmNoSpace, 1, /*skip=*/1);
  EXPECT_EQ(database.XferDatabaseFiles(database.directory(), kLocalDirectory, BatchFiles::kCopy),
            kErrDiskFull);
  EXPECT_THAT(test::FindFiles(kLocalDirectory + "\\*.*"), ElementsAre("NOTES.TXT"));
}

TEST_F(BatchDatabaseTest, AdmitsOneProgramAndLeavesItsSemaphoreAndFilesAlone) {
  const auto other = test::LoginAs("OTHER1");
  // Both programs use the same local directory, so they can collide there as well as on the
  // batch's semaphore.
  other->SetLocalDirectory(kLocalDirectory);
  ASSERT_EQ(Login(kBatchLoginCreate | kBatchLoginSemaphore | kBatchLoginCopyLocal), kOk);
  AddDocument(1);
  // The first flags meet the held semaphore, the other two the occupied local directory. A braced
  // list needs one element type, and the unary plus promotes a single flag just as | promotes the
  // combined ones.
  for (const BatchLoginFlags flags :
       {kBatchLoginSemaphore | kBatchLoginCreate, +kBatchLoginUseLocal, +kBatchLoginCopyLocal}) {
    EXPECT_EQ(other->BatchDatabaseLogin(batch, flags), kErrBatchDatabaseInUse) << flags;
  }
  // This batch has no database, yet the answer is "in use": the occupied local directory is
  // reported before the missing database.
  LmrBatch withoutDatabase;
  withoutDatabase.record.batchId = 1;
  EXPECT_EQ(other->BatchDatabaseLogin(withoutDatabase, kBatchLoginCopyLocal),
            kErrBatchDatabaseInUse);
  // A batch database in use is refused at once, unlike a busy file, which is waited for.
  EXPECT_EQ(clock.sleeps, 0);
  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));

  // A .SEM file that nobody holds is no lock. A login without the semaphore ignores the file and
  // leaves it in place, and one with the semaphore takes it over.
  test::PutFile(kBatchDirectory + ".SEM", "");
  EXPECT_EQ(CountDocuments(), 1u);
  EXPECT_THAT(BatchEntries(), Contains("00001A2B.SEM"));
  EXPECT_EQ(CountDocuments(kBatchLoginSemaphore), 1u);  // Nobody holds that one.
}

TEST_F(BatchDatabaseTest, ALocalCopyIsCopiedBackOnlyWhenItIsKept) {
  Create();
  ASSERT_EQ(Login(kBatchLoginCopyLocal), kOk);
  AddDocument(1);
  // Passing false drops nothing locally: the batch's database still has 0 documents, but the copy
  // keeps document 1 for the next login.
  ASSERT_EQ(database.BatchDatabaseLogout(false), kOk);
  EXPECT_EQ(CountDocuments(), 0u);

  // kBatchLoginUseLocal continues with the copy as it was left, so document 2 joins document 1.
  // Its logout copies nothing back even with true: 2 documents locally, 0 in the batch directory.
  ASSERT_EQ(Login(kBatchLoginUseLocal), kOk);
  AddDocument(2);
  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  EXPECT_EQ(CountDocuments(kBatchLoginUseLocal), 2u);
  EXPECT_EQ(CountDocuments(), 0u);

  // Without a local directory, kBatchLoginCopyLocal works in the batch directory itself. The
  // document is therefore there even after a logout with false.
  database.SetLocalDirectory("");
  ASSERT_EQ(Login(kBatchLoginCopyLocal), kOk);
  AddDocument(1);
  ASSERT_EQ(database.BatchDatabaseLogout(false), kOk);
  EXPECT_EQ(CountDocuments(), 1u);
}

TEST_F(BatchDatabaseTest, AFailedCopyBackIsReportedAndLeavesBothDatabases) {
  Create();
  // The copy back first builds a .NEW directory and then renames it into place. The faults hit the
  // writing of a file in .NEW and the renames.
  const std::pair<os::Operation, const char*> cases[] = {{os::Operation::kOpen, ".NEW\\TRVBAT.KEY"},
                                                         {os::Operation::kRename, ".NEW"},
                                                         {os::Operation::kRename, "00001A2B"}};
  for (const auto& [operation, path] : cases) {
    SCOPED_TRACE(path);
    // Takes a new copy each round, replacing the one the failed round left, which is why the local
    // count stays 1 instead of growing to 2 and 3.
    ASSERT_EQ(Login(kBatchLoginCopyLocal | kBatchLoginSemaphore), kOk);
    AddDocument(1);
    {
      // The fault must end before the counts below, which open the same directories.
      const test::ScopedFault fault(operation, path, os::Error::kHardIo);
      EXPECT_EQ(database.BatchDatabaseLogout(true), kErrHardIo);
    }
    EXPECT_THAT(test::TakeErrorLog(), Contains("LmrDatabase::BatchDatabaseLogout"));
    EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));
    // This login succeeds, so the failed logout did end the previous one and release the
    // semaphore. The work survives in the local copy only, where kBatchLoginUseLocal finds it.
    EXPECT_EQ(CountDocuments(), 0u);
    EXPECT_EQ(CountDocuments(kBatchLoginUseLocal), 1u);
  }
}

TEST_F(BatchDatabaseTest, WhereNamesCannotBeExchangedTwoRenamesPutTheCopyInPlace) {
  Create();
  ASSERT_EQ(Login(kBatchLoginCopyLocal), kOk);
  AddDocument(1);
  bool exchange = true;
  const test::ScopedFault fileSystem([&](os::Operation operation, std::string_view path) {
    // std::exchange is reached only for a rename of .NEW, so just the first such rename is refused
    // and the later ones go through. The error is the one for an operation the file system does
    // not know, and it makes the copy back change to plain renames.
    const bool refused = operation == os::Operation::kRename && path.ends_with(".NEW") &&
                         std::exchange(exchange, false);
    return refused ? os::Error::kInvalidFunction : os::Error::kNone;
  });
  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  // Shows that the refusal took place; without it the test would pass on the ordinary path.
  EXPECT_FALSE(exchange);
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));
  EXPECT_EQ(CountDocuments(), 1u);
}

TEST_F(BatchDatabaseTest, WhatAProgramWroteToItsLocalCopyIsThereAfterTheCopyBack) {
  // The child builds its own database object and logs in anew. Its exit code tells which step
  // failed.
  test::Process scanner = test::Process::Fork([&] {
    LmrDatabase own(&environment);
    own.SetDirectory(test::kDatabaseDirectory);
    own.SetLocalDirectory(kLocalDirectory);
    own.SetUserName("SCAN1");
    if (own.Login() != kOk) return 1;
    if (own.BatchDatabaseLogin(
            batch, kBatchLoginCreate | kBatchLoginCopyLocal | kBatchLoginSemaphore) != kOk) {
      return 2;
    }
    const LmrId id = test::AddRecord<LmrDocument>(own, {.batchId = test::kBatchId, .number = 1}).id;
    test::AddRecord<LmrPage>(own, {.pageId = 42, .documentId = id});
    LmrBatchField amount;
    amount.record = {.valueId = 1, .fieldId = docClass.fieldIds[2], .documentId = id};
    // The value must be open before SetValue, which reads the field's template over the same
    // connection to learn its type.
    amount.Open(own, kOpenNormal);
    amount.SetValue("12.5");
    amount.Add(kCommit);
    amount.Close(kCloseEnd);
    return own.BatchDatabaseLogout(true) == kOk ? 0 : 3;
  });
  ASSERT_EQ(scanner.Wait(), 0);
  // With the local copy gone, what is read below can only come from the batch directory.
  VlxDeleteTree(kLocalDirectory);
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));

  ASSERT_EQ(Login(kBatchLoginSemaphore), kOk);
  EXPECT_EQ(test::ReadAll<LmrBatch>(database).at(0).name, "Monday");
  const LmrId document = test::ReadAll<LmrDocument>(database).at(0).id;
  EXPECT_EQ(+test::ReadAll<LmrPage>(database).at(0).pageId, 42);
  LmrBatchField amount;
  amount.filter.documentId = document;
  ASSERT_EQ(amount.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(amount.Find(), kOk);
  // The text went in as "12.5" and comes out with the two decimals of the field's template.
  EXPECT_EQ(amount.GetValue(), "12.50");
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

// The documents in the batch's database, as another program finds them.
size_t CountDocumentsElsewhere(const LmrBatch& batch) {
  // A connection of its own, since `database` may still be logged in to its local copy when this
  // is called. It asks for no semaphore, so it also gets in while `database` holds that.
  const auto reader = test::LoginAs("READER1");
  EXPECT_EQ(reader->BatchDatabaseLogin(batch, 0), kOk);
  const size_t count = test::ReadAll<LmrDocument>(*reader).size();
  EXPECT_EQ(reader->BatchDatabaseLogout(false), kOk);
  return count;
}

TEST_F(BatchDatabaseTest, TheCopyBackIsRefusedWhileAnotherProgramHasTheBatchDatabaseOpen) {
  Create();
  ASSERT_EQ(Login(kBatchLoginCopyLocal | kBatchLoginSemaphore), kOk);
  AddDocument(1);
  AddDocument(2);

  // It logs in without the semaphore, and so is not kept out. It only reads.
  const std::string done = root.path() + "/done";
  test::Process other = test::Process::Fork([&] {
    const auto own = test::LoginAs("OTHER1");
    if (own->BatchDatabaseLogin(batch, 0) != kOk) return 1;
    if (test::ReadAll<LmrDocument>(*own).size() != 0) return 4;
    // Tells the parent that the login is in place. The parent must not try its copy back earlier,
    // or there would be nothing to refuse it.
    if (::write(STDOUT_FILENO, "in", 2) < 0) return 2;
    while (!os::Exists(done)) ::usleep(1000);
    return own->BatchDatabaseLogout(false) == kOk ? 0 : 3;
  });
  ASSERT_TRUE(test::WaitUntil([&] { return !other.Output().empty(); }));
  // Unlike a failed copy, this refusal keeps the login: the .SEM file is still there, and the same
  // call succeeds once the other program has gone.
  EXPECT_EQ(database.BatchDatabaseLogout(true), kErrSharingViolation);
  EXPECT_THAT(test::TakeErrorLog(), Contains("LmrDatabase::BatchDatabaseLogout"));
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B", "00001A2B.SEM"));

  test::PutFile(done, "");
  ASSERT_EQ(other.Wait(), 0);
  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  EXPECT_EQ(CountDocumentsElsewhere(batch), 2u);
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));
}

// Another program changes the batch's database while this one works on its local copy, and ends.
TEST_F(BatchDatabaseTest, TheCopyBackIsRefusedWhenAnotherProgramHasChangedTheBatchDatabase) {
  // Changes the files of the batch directory in place.
  const auto inBatchDirectory = [&] {
    const auto own = test::LoginAs("OTHER1");
    if (own->BatchDatabaseLogin(batch, 0) != kOk) return 1;
    for (const int32_t number : {1, 2}) {
      test::AddRecord<LmrDocument>(*own, {.batchId = test::kBatchId, .number = number});
    }
    return own->BatchDatabaseLogout(false) == kOk ? 0 : 2;
  };
  // Changes the database by a copy back of its own, which puts a new directory under the name.
  // Both kinds of change must be noticed.
  const auto withLocalCopy = [&] {
    const auto own = test::LoginAs("OTHER1");
    own->SetLocalDirectory("C:\\LOCAL2");
    if (own->BatchDatabaseLogin(batch, kBatchLoginCopyLocal) != kOk) return 1;
    for (const int32_t number : {1, 2}) {
      test::AddRecord<LmrDocument>(*own, {.batchId = test::kBatchId, .number = number});
    }
    return own->BatchDatabaseLogout(true) == kOk ? 0 : 2;
  };
  // The two lambdas have different types, so std::function gives the list one element type.
  for (const auto& change :
       {std::function<int()>(inBatchDirectory), std::function<int()>(withLocalCopy)}) {
    VlxDeleteTree(kBatchDirectory);
    Create();
    ASSERT_EQ(Login(kBatchLoginCopyLocal | kBatchLoginSemaphore), kOk);
    AddDocument(1);
    // The semaphore held here does not stop the other program, which never asks for it. It adds 2
    // documents against 1 in the local copy, so the counts below tell whose database is in place.
    ASSERT_EQ(test::Process::Fork(change).Wait(), 0);

    EXPECT_EQ(database.BatchDatabaseLogout(true), kErrBatchDatabaseChanged);
    EXPECT_THAT(
        test::TakeErrorLog(),
        ElementsAre("0x0002101a", kBatchDirectory + " has changed since its local copy was taken",
                    "LmrDatabase::BatchDatabaseLogout"));
    EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B", "00001A2B.SEM"));
    EXPECT_EQ(CountDocumentsElsewhere(batch), 2u);
    EXPECT_EQ(test::ReadAll<LmrDocument>(database).size(), 1u);  // Still logged in to the copy.
    // Reporting the change does not settle it: a second try is refused as well. Only a logout with
    // false ends the login, and it leaves the other program's 2 documents alone.
    EXPECT_EQ(database.BatchDatabaseLogout(true), kErrBatchDatabaseChanged);
    EXPECT_EQ(database.BatchDatabaseLogout(false), kOk);
    EXPECT_EQ(CountDocumentsElsewhere(batch), 2u);
    EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));
    test::TakeErrorLog();
  }
}

// A program that only read its local copy has nothing to copy back, and leaves the batch's
// database as it is, so that another program's copy back sees no change that was not made.
TEST_F(BatchDatabaseTest, ACopyBackOfAnUnchangedCopyLeavesTheBatchDatabaseAsItIs) {
  // A copy back brings in new files, while files left alone keep their inodes. Comparing the
  // numbers therefore shows a replacement that equal contents would hide.
  const auto inodes = [] {
    std::vector<ino_t> numbers;
    for (const char* name : {"VODODA.DBD", "TRVBATD1.DAT"}) {
      struct stat status {};
      EXPECT_EQ(::stat(os::NativePath(os::JoinPath(kBatchDirectory, name)).c_str(), &status), 0);
      numbers.push_back(status.st_ino);
    }
    return numbers;
  };
  const auto reader = [&] {
    const auto own = test::LoginAs("OTHER1");
    own->SetLocalDirectory("C:\\LOCAL2");
    if (own->BatchDatabaseLogin(batch, kBatchLoginCopyLocal) != kOk) return 1;
    if (test::ReadAll<LmrDocument>(*own).size() != 0) return 2;
    return own->BatchDatabaseLogout(true) == kOk ? 0 : 3;
  };
  Create();
  const std::vector<ino_t> made = inodes();
  ASSERT_EQ(test::Process::Fork(reader).Wait(), 0);
  EXPECT_EQ(inodes(), made);

  ASSERT_EQ(Login(kBatchLoginCopyLocal | kBatchLoginSemaphore), kOk);
  AddDocument(1);
  ASSERT_EQ(test::Process::Fork(reader).Wait(), 0);
  EXPECT_EQ(inodes(), made);
  // Had the reader put its unchanged copy back in between, this would return
  // kErrBatchDatabaseChanged.
  EXPECT_EQ(database.BatchDatabaseLogout(true), kOk);
  EXPECT_EQ(CountDocumentsElsewhere(batch), 1u);
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));
  EXPECT_THAT(test::TakeErrorLog(), IsEmpty());
}

// Delays the lock that a process takes on the directory `lateDirectory` names, once, and says so.
std::string lateDirectory;

}  // namespace
}  // namespace tarnel

// Takes the place of the C library's function throughout this test program, and passes each call
// on. It has to stand outside the unnamed namespace, where it would have internal linkage and not
// be found by other code.
extern "C" int flock(int descriptor, int operation) {
  static const auto next = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
  struct stat locked {};
  struct stat late {};
  // Compares device and inode, because the descriptor carries no path and an inode number is
  // unique only within its file system.
  if (!tarnel::lateDirectory.empty() && ::fstat(descriptor, &locked) == 0 &&
      ::stat(tarnel::lateDirectory.c_str(), &late) == 0 && locked.st_ino == late.st_ino &&
      locked.st_dev == late.st_dev) {
    // Cleared before the pause, so a second attempt to lock is not delayed.
    tarnel::lateDirectory.clear();
    // Written before the pause, which gives the parent half a second to exchange the directory
    // between the open and the lock.
    if (::write(STDOUT_FILENO, "late ", 5) < 0) return -1;
    ::usleep(500'000);
  }
  return next(descriptor, operation);
}

namespace tarnel {
namespace {

// A copy back that takes the batch directory's name while another program opens the directory, just
// before it locks it.
TEST_F(BatchDatabaseTest, AProgramThatOpensTheBatchDatabaseWhileItIsCopiedBackHoldsTheNewOne) {
  Create();
  ASSERT_EQ(Login(kBatchLoginCopyLocal | kBatchLoginSemaphore), kOk);
  AddDocument(1);
  const std::string commit = root.path() + "/commit";
  test::Process other = test::Process::Fork([&] {
    const auto own = test::LoginAs("OTHER1");
    // Set in the child after the fork, so the parent's own locks are not delayed.
    lateDirectory = os::NativePath(kBatchDirectory);
    if (own->BatchDatabaseLogin(batch, 0) != kOk) return 1;
    if (::write(STDOUT_FILENO, "in ", 3) < 0) return 2;
    while (!os::Exists(commit)) ::usleep(1000);
    test::AddRecord<LmrDocument>(*own, {.batchId = test::kBatchId, .number = 2});
    return own->BatchDatabaseLogout(false) == kOk ? 0 : 3;
  });
  ASSERT_TRUE(test::WaitUntil([&] { return other.Output() == "late "; }));
  // Must finish during the child's pause. The directory the child has open then no longer bears
  // the batch's name, and the child has to notice this once it gets the lock.
  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  ASSERT_TRUE(test::WaitUntil([&] { return other.Output() == "late in "; }));

  // It holds the database that bears the name: nobody else gets in, nor copies back over it.
  EXPECT_EQ(test::LoginAs("READER2")->BatchDatabaseLogin(batch, 0), kErrBatchDatabaseInUse);
  // Taking a local copy is still allowed while the other program has the database open; only
  // copying back is not.
  ASSERT_EQ(Login(kBatchLoginCopyLocal), kOk);
  AddDocument(3);
  EXPECT_EQ(database.BatchDatabaseLogout(true), kErrSharingViolation);
  test::PutFile(commit, "");
  ASSERT_EQ(other.Wait(), 0);
  // The same logout now fails for another reason: the other program has gone, but it added
  // document 2 after the copy was taken.
  EXPECT_EQ(database.BatchDatabaseLogout(true), kErrBatchDatabaseChanged);
  ASSERT_EQ(database.BatchDatabaseLogout(false), kOk);
  // Document 1 came with the copy back and document 2 from the other program. Document 3 never
  // left the local copy.
  EXPECT_EQ(CountDocumentsElsewhere(batch), 2u);
  EXPECT_THAT(BatchEntries(), ElementsAre("00001A2B"));
  test::TakeErrorLog();
}

TEST_F(BatchDatabaseTest, AProgramKilledWhileItCopiesBackLeavesTheOldDatabaseOrTheNew) {
  constexpr int kRounds = 30;
  Create();
  // The framework's seed drives the pauses, so a run with the same seed draws the same ones.
  std::minstd_rand random(testing::UnitTest::GetInstance()->random_seed());
  int roundsWithoutIt = 0;
  for (int round = 0; round < kRounds; ++round) {
    test::Process worker = test::Process::Fork([&] {
      // A pause before each rename lets the kill meet the moments between two of them.
      os::SetFaultHook([](os::Operation operation, std::string_view) {
        if (operation == os::Operation::kRename) ::usleep(5000);
        return os::Error::kNone;
      });
      const auto own = test::LoginAs("WORKER1");
      own->SetLocalDirectory(kLocalDirectory);
      // Each round numbers from its own thousand, round 2 from 2000, so documents of different
      // rounds can be told apart.
      for (int32_t number = round * 1000;; ++number) {
        if (own->BatchDatabaseLogin(batch, kBatchLoginCopyLocal) != kOk) return 1;
        test::AddRecord<LmrDocument>(*own, {.batchId = test::kBatchId, .number = number});
        // Written just before the logout, so the random pause of up to 60 ms that follows often
        // ends within a copy back.
        if (::write(STDOUT_FILENO, "+", 1) < 0) return 2;
        if (own->BatchDatabaseLogout(true) != kOk) return 3;
      }
    });
    ASSERT_TRUE(test::WaitUntil([&] { return !worker.Output().empty(); }));
    ::usleep(random() % 60000);
    worker.Signal(SIGKILL);
    EXPECT_EQ(worker.Wait(), 128 + SIGKILL);

    // The name is missing only if the kill fell between two renames. The old database is then put
    // back so that the round can be checked, but the round is counted, and the final check allows
    // none.
    if (!os::IsDirectory(kBatchDirectory)) {
      ++roundsWithoutIt;
      ASSERT_EQ(os::Rename(kBatchDirectory + ".OLD", kBatchDirectory), os::Error::kNone);
    }
    // The login also shows that nothing the killed program held keeps others out.
    ASSERT_EQ(Login(0), kOk) << "round " << round;
    EXPECT_EQ(test::ReadAll<LmrBatch>(database).size(), 1u);
    EXPECT_EQ(database.BatchDatabaseLogout(false), kOk);
  }
  EXPECT_EQ(roundsWithoutIt, 0) << "of " << kRounds;
}

// Each commit gives every release record the next generation as its first value.
ResultCode CommitGeneration(LmrDatabase& database, int16_t generation) {
  LmrRelease release;
  TARNEL_TRY(release.Open(database, kOpenUpdate));
  TARNEL_TRY(LmrForEach(release, [&] {
    release.record.values[0] = generation;
    return release.Write(kKeepOpen);
  }));
  return release.Close(kCloseEnd);
}

TEST_F(BatchDatabaseTest, OneMadeWhileAnotherProgramCommitsIsConsistent) {
  constexpr LmrId kRecords = 40;  // Enough to spread over many pages of the file.
  constexpr int kGenerationsToSee = 15;
  for (LmrId id = 1; id <= kRecords; ++id) test::AddRecord<LmrRelease>(database, {id});
  test::Process writer = test::Process::Fork([] {
    const auto own = test::LoginAs("WRITER1");
    for (int generation = 0;; ++generation) {
      if (CommitGeneration(*own, static_cast<int16_t>(generation)) != kOk) return 1;
    }
  });

  int seen = 0;
  int16_t last = kLmrNotSet;
  EXPECT_TRUE(test::WaitUntil([&] {
    // Creating the batch database copies the release records while the writer goes on committing.
    EXPECT_EQ(Login(kBatchLoginCreate), kOk);
    const auto copies = test::ReadAll<LmrRelease>(database);
    EXPECT_EQ(copies.size(), size_t{kRecords});
    const int16_t generation = copies.at(0).values[0];
    // Two generations in one copy would mean that it was taken in the middle of a commit.
    for (const ReleaseRecord& copy : copies) EXPECT_EQ(+copy.values[0], generation);
    EXPECT_EQ(database.BatchDatabaseLogout(true), kOk);
    // The directory must go, since the next kBatchLoginCreate would refuse an existing database.
    VlxDeleteTree(kBatchDirectory);
    // Counts a copy only when its generation differs from the previous one: after 3, copies with
    // 3, 4, 4, 5 add two. This proves that commits happened between the copies.
    if (std::exchange(last, generation) != generation) ++seen;
    return seen == kGenerationsToSee || HasFailure();
  }));
  // The writer returns only when a commit fails, so it must still be running.
  EXPECT_TRUE(writer.IsRunning());
}

TEST_F(BatchDatabaseTest, UniqueNumbersComeFromTheSharedCounter) {
  uint32_t number = 0;
  EXPECT_EQ(database.NextUniqueNumber(number), kOk);
  EXPECT_EQ(number, 1u);
  // Gives the number that was due, 2, and stores 500 in its place. GetUniqueNumber then reads 500
  // without using it up.
  EXPECT_EQ(database.SetUniqueNumber(number, 500), kOk);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(database.GetUniqueNumber(number), kOk);
  EXPECT_EQ(number, 500u);
  // Length 4 takes in the terminating zero, which the file holds after the digits.
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\DATABASE\\UNIQUE.DAT"), std::string("500", 4));

  const test::ScopedFault fault(os::Operation::kOpen, "UNIQUE", os::Error::kHardIo);
  EXPECT_EQ(database.NextUniqueNumber(number), kErrHardIo);
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00050056"));
}

}  // namespace
}  // namespace tarnel
