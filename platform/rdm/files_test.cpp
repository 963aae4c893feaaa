// Making a database, and copying its files while others write them.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/rdm/sqlite.h"
#include "platform/rdm/test_client.h"
#include "tests/support/database.h"
#include "tests/support/process.h"

namespace tarnel {
namespace {

using test::EngineClient;
using test::kDatabaseDirectory;
using test::Numbers;
using test::Process;
using ::testing::ElementsAre;

constexpr std::string_view kCopyDirectory = "C:\\COPY";
const std::string kSource = os::JoinPath(kDatabaseDirectory, kRdmSetupFile);
const std::string kTarget = os::JoinPath(kCopyDirectory, kRdmSetupFile);

// The set sorts the names, so a test can list them in order although a directory is read in no
// fixed order. Subdirectories count as one name and are not entered.
std::set<std::string> Names(std::string_view directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(os::NativePath(directory))) {
    names.insert(entry.path().filename());
  }
  return names;
}

// Leaves `file` half rewritten, beside the journal that undoes it.
void DieWhileCommitting(const std::string& file) {
  // The writer is a process of its own, so that the kill ends it and not the test.
  Process writer = Process::Fork([&]() -> int {
    rdm::Connection connection;
    TARNEL_TRY(connection.Open(os::NativePath(file), 0));
    TARNEL_TRY(connection.Execute("BEGIN; UPDATE DOCCLASS SET record = randomblob(666)"));
    // Without the flush the changed pages could still be in SQLite's cache at the kill, and the
    // file would be untouched. Flushing writes them into the file while the transaction is open.
    TARNEL_TRY(sqlite3_db_cacheflush(connection.handle()));
    // SIGKILL cannot be caught, so no destructor runs that would roll back and remove the journal.
    return ::raise(SIGKILL);
  });
  // A death by signal 9 is reported as 137, which tells it from a status that TARNEL_TRY returned
  // early.
  ASSERT_EQ(writer.Wait(), 128 + SIGKILL);
  ASSERT_TRUE(os::Exists(file + "-journal"));
}

class FilesTest : public test::DatabaseTest {
 protected:
  // The client ends with the call. One still open would keep its hold on the directory, and a
  // later copy into it would answer kRdmDatabaseInUse.
  static void Add(std::string_view directory, Numbers numbers) {
    EngineClient client;
    ASSERT_EQ(client.Open("ADMIN", directory, "o"), kRdmOk);
    ASSERT_EQ(client.Store(kRecDocClass, numbers), kRdmOk);
  }

  static std::vector<Numbers> Copied() {
    EngineClient client;
    EXPECT_EQ(client.Open("ADMIN", kCopyDirectory, "o"), kRdmOk);
    return client.All(kRecDocClass);
  }

  // The target is a complete database from the start, because a copy replaces just the setup file
  // and Copied() has to open the whole set.
  test::FreshDatabase copy{kCopyDirectory};
};

TEST_F(FilesTest, NewDatabaseHasItsFileSetAndTheVersionRecord) {
  // The one extra name is the EMPTYDB directory, which lies beside the files.
  EXPECT_EQ(Names(kDatabaseDirectory).size(), 24U + 1);
  const std::string empty = os::JoinPath(kDatabaseDirectory, "EMPTYDB");
  EXPECT_THAT(Names(empty), ElementsAre("RDM.INI", "TRVBAT.KEY", "TRVBATD1.DAT", "TRVBATD2.DAT",
                                        "TRVBATD3.DAT", "TRVBATD4.DAT", "TRVBATD5.DAT",
                                        "TRVBATD6.DAT", "TRVSYSTM.DAT", "TRVSYSTM.KEY"));
  EngineClient client;
  ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
  EXPECT_THAT(client.All(kRecScalarNo), ElementsAre(Numbers{0, 202}));
}

TEST_F(FilesTest, FailedCreationCanBeRepeated) {
  {
    // The fault stops the creation partway. The second call succeeds only if neither the setup
    // file nor the batch file was left, as either would answer kRdmDatabaseExists.
    const test::ScopedFault fault(os::Operation::kOpen, "TRVTPL.DAT", os::Error::kDiskFull);
    EXPECT_EQ(RdmCreateDatabase("C:\\NEW"), kRdmNoSpace);
  }
  EXPECT_EQ(RdmCreateDatabase("C:\\NEW"), kRdmOk);
}

TEST_F(FilesTest, OnlyAnUnchangedFileIsSkipped) {
  ASSERT_EQ(RdmCopyFile(kTarget, kSource, /*force=*/false), kRdmOk);
  const std::set<std::string> names = Names(kCopyDirectory);
  {
    // With writes failing, kRdmOk proves that the unforced copy wrote nothing. The forced one does
    // write, and its draft must be gone afterwards, so the names are the same as before.
    const test::ScopedFault fault(os::Operation::kWrite, "COPY", os::Error::kDiskFull);
    EXPECT_EQ(RdmCopyFile(kTarget, kSource, /*force=*/false), kRdmOk);
    EXPECT_EQ(RdmCopyFile(kTarget, kSource, /*force=*/true), kRdmNoSpace);
    EXPECT_EQ(Names(kCopyDirectory), names);
  }

  // A commit within the same tick of the file clock changes neither size nor time.
  os::FileStatus before;
  ASSERT_EQ(os::GetStatus(kSource, before), os::Error::kNone);
  Add(kDatabaseDirectory, {1, 1});
  // With the old time put back, the commit shows only in the header that IsUnchanged compares.
  ASSERT_EQ(os::SetStatus(kSource, before), os::Error::kNone);
  EXPECT_EQ(RdmCopyFile(kTarget, kSource, /*force=*/false), kRdmOk);
  EXPECT_THAT(Copied(), ElementsAre(Numbers{1, 1}));
}

TEST_F(FilesTest, WhatDeadWritersLeftOnEitherSideDoesNotReachTheCopy) {
  Add(kDatabaseDirectory, {1, 1});
  Add(kCopyDirectory, {2, 2});
  // Opening the snapshot rolls the source back to {1, 1}. The target's journal must go before the
  // rename, or SQLite would play its old pages into the new file.
  DieWhileCommitting(kSource);
  DieWhileCommitting(kTarget);

  ASSERT_EQ(RdmCopyFile(kTarget, kSource, /*force=*/false), kRdmOk);
  EXPECT_THAT(Copied(), ElementsAre(Numbers{1, 1}));
}

TEST_F(FilesTest, CopyIsRefusedWhenEitherSideIsInUseOrMissing) {
  EXPECT_EQ(RdmCopyFile(kTarget, "C:\\NOWHERE\\VODODA.DBD", true), kRdmNoDatabase);
  // Here the target's directory is missing, so taking the hold on it fails before the source is
  // looked at.
  EXPECT_EQ(RdmCopyFile("C:\\NOWHERE\\VODODA.DBD", kSource, true), kRdmNoDatabase);
  {
    EngineClient user;
    ASSERT_EQ(user.Open("ADMIN", kCopyDirectory), kRdmOk);
    EXPECT_EQ(RdmCopyFile(kTarget, kSource, true), kRdmDatabaseInUse);
  }
  rdm::Connection committing;
  ASSERT_EQ(committing.Open(os::NativePath(kSource), 0), kRdmOk);
  // An exclusive transaction keeps readers out too, so the snapshot gets no read lock and gives up
  // after kCopyPatienceMs.
  ASSERT_EQ(committing.Execute("BEGIN EXCLUSIVE"), kRdmOk);
  EXPECT_EQ(RdmCopyFile(kTarget, kSource, true), kRdmFileBusy);
}

// The mask drops the file type from st_mode and keeps the permission bits with setuid, setgid and
// sticky.
mode_t ModeOf(const std::string& file) {
  struct stat status {};
  EXPECT_EQ(::stat(os::NativePath(file).c_str(), &status), 0) << file;
  return status.st_mode & ALLPERMS;
}

// Whoever may write a database file may write, and so roll back, what its journal holds.
TEST_F(FilesTest, AJournalHasTheRightsOfItsDatabaseWhateverTheUmask) {
  Add(kDatabaseDirectory, {1, 1});
  // A file made with mode 0664 under this umask would end up as 0600, so finding 0664 shows that
  // the journal's rights come from the database file. The forked writer inherits the umask.
  const test::ScopedUmask umask(077);
  ASSERT_EQ(::chmod(os::NativePath(kSource).c_str(), 0664), 0);
  DieWhileCommitting(kSource);
  EXPECT_EQ(ModeOf(kSource + "-journal"), 0664U);
}

TEST_F(FilesTest, ACopyKeepsTheRightsOfTheFileThatItReplaces) {
  ASSERT_EQ(::chmod(os::NativePath(kTarget).c_str(), 0660), 0);
  ASSERT_EQ(RdmCopyFile(kTarget, kSource, /*force=*/true), kRdmOk);
  EXPECT_EQ(ModeOf(kTarget), 0660U);
}

// Each commit rewrites records on many pages, so a torn copy would hold two generations.
TEST_F(FilesTest, CopyMadeWhileAnotherProcessCommitsIsWhole) {
  constexpr size_t kRecords = 1000;
  // The loop has no way out but a failed step, so a writer that still runs at the end has had no
  // failure.
  Process writer = Process::Fork([]() -> int {
    EngineClient client;
    TARNEL_TRY(client.Open("WRITER"));
    for (int32_t generation = 0;; ++generation) {
      TARNEL_TRY(client.BeginWriting(kRecDocClass));
      for (size_t i = 0; i < kRecords; ++i) {
        // The first generation creates the records; each later one walks over the same records and
        // rewrites them in a single transaction.
        if (generation == 0) {
          TARNEL_TRY(client.Create(kRecDocClass));
          continue;
        }
        TARNEL_TRY(i == 0 ? RdmRecordFirst(kRecDocClass, client.task, 0)
                          : RdmRecordNext(client.task, 0));
        TARNEL_TRY(client.Write(kRecDocClass, {0, generation}));
      }
      TARNEL_TRY(client.Commit());
    }
  });

  std::set<int32_t> generations;
  EXPECT_TRUE(test::WaitUntil([&] {
    const RdmStatus status = RdmCopyFile(kTarget, kSource, /*force=*/true);
    // A busy answer is allowed, since the writer may keep the lock for longer than the copy waits.
    // The target then still holds the previous copy, which must be whole as well.
    EXPECT_THAT(status, testing::AnyOf(kRdmOk, kRdmFileBusy));
    // Until the writer's first commit is copied there are no records to compare.
    if (const std::vector<Numbers> records = Copied(); !records.empty()) {
      // All 1000 records must equal the first. A copy torn between generations 6 and 7 would hold
      // both values.
      EXPECT_TRUE(records == std::vector(kRecords, records.front()));
      generations.insert(records.front().value);
    }
    // Fifteen different generations show that copies were made between many commits. A failure
    // ends the wait at once.
    return generations.size() == 15 || HasFailure();
  }));
  EXPECT_TRUE(writer.IsRunning());
}

}  // namespace
}  // namespace tarnel
