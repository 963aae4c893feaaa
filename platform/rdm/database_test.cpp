// Opening, locks and transactions, between tasks and between real processes.
#include "tests/support/database.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/socket_path.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/sqlite.h"
#include "platform/rdm/test_client.h"
#include "tests/support/process.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using test::EngineClient;
using test::kDatabaseDirectory;
using test::Numbers;
using test::Process;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kSetupFile = os::JoinPath(kDatabaseDirectory, kRdmSetupFile);
const std::string kBatchFile = os::JoinPath(kDatabaseDirectory, kRdmBatchFile);

// Looks for the socket's name in the run directory and does not connect, so asking does not add a
// user to the manager.
bool ManagerListens() { return os::Exists(os::RunDirectory() + "/locks-lockmgr"); }

using OpenTest = test::DatabaseTest;

TEST_F(OpenTest, MissingForeignOrDamagedFilesAreRefusedAndLeftAlone) {
  const std::string setup = test::GetFile(kSetupFile);
  const std::string batch = test::GetFile(kBatchFile);
  std::string scribbled = setup;
  // The length stays the same, so the damage cannot be told from the file's size.
  scribbled.replace(setup.size() - 4096, 4096, 4096, 'x');

  const struct {
    const char* what;
    std::string file;
    std::optional<std::string> content;
    RdmStatus status;
  } cases[] = {
      {"no setup file", kSetupFile, std::nullopt, kRdmNoDatabase},
      {"no batch file", kBatchFile, std::nullopt, kRdmNoDatabase},
      {"empty", kSetupFile, "", kRdmBadDatabase},
      {"text", kBatchFile, std::string(5000, 't'), kRdmBadDatabase},
      {"the other file", kSetupFile, batch, kRdmBadDatabase},
      {"cut short", kSetupFile, setup.substr(0, setup.size() / 2), kRdmBadDatabase},
      {"last page overwritten", kSetupFile, scribbled, kRdmBadDatabase},
  };
  for (const auto& [what, file, content, status] : cases) {
    SCOPED_TRACE(what);
    // Both files are put back each time, because the case before has removed or spoiled one of
    // them.
    test::PutFile(kSetupFile, setup);
    test::PutFile(kBatchFile, batch);
    // A case without content stops at the removal, which leaves the file missing.
    ASSERT_EQ(os::Remove(file), os::Error::kNone);
    if (content) test::PutFile(file, *content);

    EXPECT_EQ(EngineClient().Open("ADMIN"), status);
    // One remaining file is enough for a refusal: in the first case only the batch file is there,
    // and creating must not fill the gap.
    EXPECT_EQ(RdmCreateDatabase(kDatabaseDirectory), kRdmDatabaseExists);
    EXPECT_EQ(os::Exists(file), content.has_value());
    // Compared inside EXPECT_TRUE so that a failure does not print whole database files. A missing
    // file counts as empty here.
    EXPECT_TRUE(test::GetFile(file) == content.value_or(""));
  }
  EXPECT_EQ(EngineClient().Open("ADMIN", "C:\\NOWHERE"), kRdmNoDatabase);
}

TEST_F(OpenTest, RecordOfTheWrongSizeNeverReachesTheCaller) {
  rdm::Connection tamperer;
  ASSERT_EQ(tamperer.Open(os::NativePath(kSetupFile), 0), kRdmOk);
  // The row goes in through plain SQL, past the engine's own checks. The file stays a valid SQLite
  // database, so Open succeeds and the wrong size first shows when the record is read.
  ASSERT_EQ(tamperer.Execute("INSERT INTO DOCCLASS VALUES(0x01000001, NULL, NULL, zeroblob(1522))"),
            kRdmOk);
  EngineClient client;
  ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
  EXPECT_EQ(RdmRecordFirst(kRecDocClass, client.task, 0), kRdmBadDatabase);
}

// A new record must not take the place of a stored one, whatever the file says of the addresses.
TEST_F(OpenTest, DamagedAddressCounterCostsNoRecord) {
  EngineClient client;
  ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
  ASSERT_EQ(client.Store(kRecDocClass, {1, 1}), kRdmOk);
  rdm::Connection tamperer;
  ASSERT_EQ(tamperer.Open(os::NativePath(kSetupFile), 0), kRdmOk);
  // The client is still open while the counter's rows go, so its next Store has to find an unused
  // address without them.
  ASSERT_EQ(tamperer.Execute("DELETE FROM last_address"), kRdmOk);

  EXPECT_EQ(client.Store(kRecDocClass, {2, 2}), kRdmOk);
  EXPECT_THAT(client.All(kRecDocClass), ElementsAre(Numbers{1, 1}, Numbers{2, 2}));
}

// As a backup copied over it does. A file that SQLite had mapped would end the program here.
TEST_F(OpenTest, FileCutShortWhileItIsOpenGivesAStatus) {
  EngineClient client;
  ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
  ASSERT_EQ(client.Store(kRecRelCol), kRdmOk);
  ASSERT_EQ(RdmRecordFirst(kRecRelCol, client.task, 0), kRdmOk);
  // First a part of the file remains, then nothing. The same open client has to answer both times
  // with a status.
  for (const off_t size : {8192, 0}) {
    ASSERT_EQ(::truncate(os::NativePath(kSetupFile).c_str(), size), 0);
    EXPECT_EQ(RdmRecordFirst(kRecRelCol, client.task, 0), kRdmBadDatabase) << size;
  }
}

TEST_F(OpenTest, UserIdIsTakenUntilItsDatabaseIsClosed) {
  EngineClient first;
  ASSERT_EQ(first.Open("ADMIN"), kRdmOk);
  // The path is written differently here, but a database is identified by the device and inode of
  // its directory, so the user id still collides.
  EXPECT_EQ(EngineClient().Open("ADMIN", "c:/tarnel/database"), kRdmUserIdTaken);
  ASSERT_EQ(RdmCloseDatabase(first.task), kRdmOk);
  EXPECT_EQ(EngineClient().Open("ADMIN", "c:/tarnel/database"), kRdmOk);
}

TEST_F(OpenTest, ModeOAdmitsOneTaskAndStartsNoLockManager) {
  {
    EngineClient alone;
    ASSERT_EQ(alone.Open("ADMIN", kDatabaseDirectory, "o"), kRdmOk);
    EXPECT_EQ(alone.Store(kRecDocClass), kRdmOk);
    // flock sets two separately opened descriptors against each other even within one process, so
    // a second client here stands in for a second task. The exclusive hold keeps out both another
    // "o" and a sharing task.
    EXPECT_EQ(EngineClient().Open("OTHER", kDatabaseDirectory, "o"), kRdmDatabaseInUse);
    EXPECT_EQ(EngineClient().Open("OTHER"), kRdmDatabaseInUse);
    EXPECT_FALSE(ManagerListens());
  }
  EngineClient sharing;
  ASSERT_EQ(sharing.Open("OTHER"), kRdmOk);
  // The reverse case: a shared hold is enough to refuse an exclusive one, even for another user
  // id.
  EXPECT_EQ(EngineClient().Open("ADMIN", kDatabaseDirectory, "o"), kRdmDatabaseInUse);
}

TEST_F(OpenTest, LockManagerStartedOnDemandEndsAfterItsLastUser) {
  // 200 characters are more than a Unix socket address can hold, so this also covers a root too
  // long to be used in one directly.
  const std::string longRoot = root.path() + "/" + std::string(200, 'r');
  const test::ScopedEnvironment variable("TARNEL_ROOT", longRoot);
  // Declared after the variable so that it is made under the long root, and destroyed before the
  // old root comes back.
  const test::FreshDatabase database;
  {
    EngineClient client;
    ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
    EXPECT_TRUE(ManagerListens());
  }
  // The manager is a process of its own and ends some time after the client has gone, hence the
  // wait.
  EXPECT_TRUE(test::WaitUntil([] { return !ManagerListens(); }));
}

// A lock manager that cannot make its socket does not keep a task from working alone.
TEST_F(OpenTest, NoLockManagerWhereNoneCanListen) {
  // Resolved before TARNEL_ROOT changes, so that the database can still be found afterwards.
  // Nothing can be created below /dev/null, which is not a directory, and so the manager has no
  // place for its socket.
  const std::string database = os::NativePath(kDatabaseDirectory);
  const test::ScopedEnvironment variable("TARNEL_ROOT", "/dev/null/root");
  EXPECT_EQ(EngineClient().Open("ADMIN", database), kRdmNoLockManager);
  EXPECT_EQ(EngineClient().Open("ADMIN", database, "o"), kRdmOk);
}

TEST_F(OpenTest, CallbackHearsOfFailuresButNotOfAnswers) {
  // The callback is a plain function pointer and its lambda can capture nothing, so the list is
  // static. It is cleared because it outlives a run of the test.
  static std::vector<RdmStatus> heard;
  heard.clear();
  EngineClient client;
  // Fails before the callback is set, so it does not appear in the list.
  EXPECT_EQ(client.Begin(), kRdmNotOpen);
  ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
  RdmSetErrorCallback([](RdmStatus status, const char*) { heard.push_back(status); }, client.task);

  test::EngineFaults faults;
  // With skip 1 and times 1, the first read is answered normally, the second fails and the third
  // is normal again. The two kRdmNotFound are answers and stay out of the list.
  faults.Fail(RdmCall::kRecordFirst, kRdmFileBusy, /*times=*/1, /*skip=*/1);
  for (const RdmStatus status : {kRdmNotFound, kRdmFileBusy, kRdmNotFound}) {
    EXPECT_EQ(RdmRecordFirst(kRecDocClass, client.task, 0), status);
  }
  EXPECT_EQ(RdmSetPages(64, 8, client.task), kRdmAlreadyOpen);
  EXPECT_THAT(heard, ElementsAre(kRdmFileBusy, kRdmAlreadyOpen));
}

// Two tasks share one database on one thread. While one waits for a lock the other cannot run to
// free it, so a conflicting request can end only in a refusal.
class SharingTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(ann.Open("ANN"), kRdmOk);
    ASSERT_EQ(bob.Open("BOB"), kRdmOk);
    ASSERT_EQ(RdmSetting109(0, bob.task), kRdmOk);
  }

  EngineClient ann;
  EngineClient bob;  // Never waits.
};

TEST_F(SharingTest, ChangesArePrivateUntilTheCommitWhichFreesTheLocks) {
  EXPECT_EQ(ann.Create(kRecDocClass), kRdmNoTransaction);
  ASSERT_EQ(ann.BeginWriting(kRecDocClass), kRdmOk);
  // The refused second Begin leaves the first transaction open, and the Create below relies on
  // that.
  EXPECT_EQ(ann.Begin(), kRdmInTransaction);
  ASSERT_EQ(ann.Create(kRecDocClass, {1, 1}), kRdmOk);
  // Asking to read a type already locked for writing must not weaken the write lock. Bob's refused
  // read lock below shows that it stands.
  ASSERT_EQ(ann.Lock({{kRecDocClass, kRdmReadLock}, {kRecRel, kRdmReadLock}}), kRdmOk);
  EXPECT_EQ(RdmFreeAllLocks(ann.task), kRdmLocksNeeded);

  EXPECT_EQ(bob.Lock({{kRecDocClass, kRdmReadLock}}), kRdmUnavailable);
  // Reading without a lock is allowed and shows the stored state, in which the new record does not
  // exist yet.
  EXPECT_THAT(bob.All(kRecDocClass), IsEmpty());

  ASSERT_EQ(ann.Commit(), kRdmOk);
  // Asks for write locks on both types, so it succeeds only if the commit freed the read lock on
  // kRecRel along with the write lock.
  EXPECT_EQ(bob.Lock({{kRecDocClass, kRdmWriteLock}, {kRecRel, kRdmWriteLock}}), kRdmOk);
  EXPECT_THAT(bob.All(kRecDocClass), ElementsAre(Numbers{1, 1}));
}

TEST_F(SharingTest, RefusedRequestWaitsFirst) {
  ASSERT_EQ(bob.Lock({{kRecRel, kRdmWriteLock}}), kRdmOk);
  const auto start = std::chrono::steady_clock::now();
  // Bob keeps his lock throughout, so the answer is a refusal either way; what is tested is that
  // it comes after the wait and not at once.
  EXPECT_EQ(ann.Lock({{kRecRel, kRdmReadLock}}), kRdmUnavailable);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(SharingTest, OneWriterAtATimeEvenWithoutLocks) {
  ASSERT_EQ(ann.Begin(), kRdmOk);
  // No type is locked here. The change itself takes the writer bit, which is what stops bob
  // although he works on another type.
  ASSERT_EQ(ann.Create(kRecDocClass), kRdmOk);

  EXPECT_EQ(bob.BeginWriting(kRecRel), kRdmUnavailable);
  // kRdmUnavailable rather than kRdmNoTransaction: bob's transaction did begin, and only the lock
  // was refused. The last Create of the test goes on in that same transaction.
  EXPECT_EQ(bob.Create(kRecRel), kRdmUnavailable);
  // A read lock does not ask for the writer bit, so it is granted beside a writer.
  EXPECT_EQ(bob.Lock({{kRecRel, kRdmReadLock}}), kRdmOk);

  ASSERT_EQ(RdmAbortTransaction(ann.task), kRdmOk);
  EXPECT_EQ(bob.Create(kRecRel), kRdmOk);
}

TEST_F(SharingTest, RecordChangedByAnotherTaskIsNeverServedStale) {
  ASSERT_EQ(ann.Store(kRecDocClass, {1, 1}), kRdmOk);
  const RdmAddress address = ann.Current();
  Numbers numbers;
  // Bob reads the record without a lock, so whatever he keeps of it may be out of date by his next
  // call.
  ASSERT_EQ(bob.ReadFirst(kRecDocClass, numbers), kRdmOk);

  ASSERT_EQ(ann.BeginWriting(kRecDocClass), kRdmOk);
  ASSERT_EQ(ann.Write(kRecDocClass, {1, 2}), kRdmOk);
  ASSERT_EQ(ann.Commit(), kRdmOk);
  // Goes back by address, without a new search. The read that follows must give 2, not the 1 he
  // saw before.
  ASSERT_EQ(RdmSetCurrent(address, bob.task, 0), kRdmOk);
  ASSERT_EQ(bob.Read(kRecDocClass, numbers), kRdmOk);
  EXPECT_EQ(numbers.value, 2);

  ASSERT_EQ(ann.BeginWriting(kRecDocClass), kRdmOk);
  ASSERT_EQ(RdmDelete(ann.task, 0), kRdmOk);
  ASSERT_EQ(ann.Commit(), kRdmOk);
  ASSERT_EQ(bob.BeginWriting(kRecDocClass), kRdmOk);
  // Bob's position is still on the record that ann deleted. The write has to notice this and must
  // not bring the record back.
  EXPECT_EQ(bob.Write(kRecDocClass, {1, 3}), kRdmNoCurrent);
}

TEST_F(SharingTest, RemovedUserCannotCommitAndHoldsNobodyUp) {
  ASSERT_EQ(ann.BeginWriting(kRecDocClass), kRdmOk);
  ASSERT_EQ(ann.Create(kRecDocClass, {1, 1}), kRdmOk);
  const LmKillRequest kill{decltype(kill.userName)("ANN")};
  ASSERT_EQ(RdmSendRequest(LM_KILLUSER, os::BytesOf(kill), {}, bob.task), kRdmOk);

  // Works only if the manager freed ann's locks when it removed her, since bob does not wait.
  EXPECT_EQ(bob.Store(kRecDocClass, {2, 2}), kRdmOk);
  // Her changes are still private at this point. The commit asks the manager for confirmation and
  // fails there, so {1, 1} never reaches the files.
  EXPECT_EQ(ann.Commit(), kRdmConnectionLost);
  // The failed commit left this lock in her held set, so no request is sent; the loss is found by
  // asking for the connection's state.
  EXPECT_EQ(ann.Lock({{kRecDocClass, kRdmWriteLock}}), kRdmConnectionLost);
  // Aborting needs no manager, so a task that was cut off can still end its transaction.
  EXPECT_EQ(RdmAbortTransaction(ann.task), kRdmOk);
  EXPECT_THAT(bob.All(kRecDocClass), ElementsAre(Numbers{2, 2}));
}

using ProcessTest = test::DatabaseTest;

TEST_F(ProcessTest, UserWhoseLockManagerDiedCannotCommitAndTheNextUserStartsAnother) {
  // Started by the test itself, which needs a handle on the process to kill it. The wait makes
  // sure that the orphan finds this manager and does not start another.
  Process manager = Process::Start({test::BuildPath("bin/lockmgr")});
  ASSERT_TRUE(test::WaitUntil([] { return rdm::ConnectTo(kRdmDefaultLockMgr).valid(); }));
  EngineClient orphan;
  ASSERT_EQ(orphan.Open("ADMIN"), kRdmOk);
  ASSERT_EQ(orphan.BeginWriting(kRecDocClass), kRdmOk);
  ASSERT_EQ(orphan.Create(kRecDocClass), kRdmOk);
  manager.Signal(SIGKILL);
  manager.Wait();

  EngineClient next;
  ASSERT_EQ(next.Open("ADMIN"), kRdmOk);
  // A new manager is running by now, but it knows nothing of the orphan's locks, so the orphan
  // must not get its commit confirmed there.
  EXPECT_EQ(orphan.Commit(), kRdmConnectionLost);
  EXPECT_THAT(next.All(kRecDocClass), IsEmpty());
}

TEST_F(ProcessTest, WriterRemovedThroughTheLockManagerCannotCommitAndHoldsNobodyUp) {
  // In the child a failed step returns its status as the exit code, so the parent sees anything
  // but 0 as a failure.
  Process writer = Process::Fork([]() -> int {
    EngineClient client;
    TARNEL_TRY(client.Open("WRITER"));
    TARNEL_TRY(client.BeginWriting(kRecDocClass));
    TARNEL_TRY(client.Create(kRecDocClass, {1, 1}));
    // Tells the parent that a change is pending under a write lock, so the removal cannot come too
    // early.
    if (::write(STDOUT_FILENO, "r", 1) != 1) return 1;
    // The writer sends no request of its own while it waits, so it has to learn of its removal
    // from the connection's state.
    while (RdmConnectionState(client.task) == kRdmOk) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return client.Commit() == kRdmConnectionLost ? 0 : 1;
  });
  // Also stops waiting when the writer has ended, so an early failure shows at once and not after
  // the full time limit.
  ASSERT_TRUE(test::WaitUntil([&] { return !writer.Output().empty() || !writer.IsRunning(); }));

  EngineClient console;
  ASSERT_EQ(console.Open("CONSOLE"), kRdmOk);
  const LmKillRequest kill{decltype(kill.userName)("WRITER")};
  ASSERT_EQ(RdmSendRequest(LM_KILLUSER, os::BytesOf(kill), {}, console.task), kRdmOk);
  EXPECT_EQ(console.Store(kRecDocClass, {2, 2}), kRdmOk);
  EXPECT_EQ(writer.Wait(), 0);
  EXPECT_THAT(console.All(kRecDocClass), ElementsAre(Numbers{2, 2}));
}

// Adds one to the first record of each type, in one transaction.
RdmStatus Increment(EngineClient& client, std::initializer_list<RdmRecordType> types) {
  TARNEL_TRY(client.Begin());
  for (const RdmRecordType type : types) {
    RdmStatus status = kRdmOk;
    do {
      // The lock comes before the read. The other way round, two tasks could both read 5 and both
      // write 6, and one increment would be lost. The first write lock brings the writer bit too,
      // so two callers cannot each hold one type and wait for the other's.
      status = client.Lock({{type, kRdmWriteLock}});
    } while (RdmIsBusy(status));
    TARNEL_TRY(status);
    Numbers numbers;
    TARNEL_TRY(client.ReadFirst(type, numbers));
    TARNEL_TRY(client.Write(type, {numbers.key, numbers.value + 1}));
  }
  return client.Commit();
}

// They also start the lock manager, all at the same moment.
TEST_F(ProcessTest, EightProcessesLoseNoIncrement) {
  {
    EngineClient first;
    // Mode "o" starts no lock manager, so the workers find none. The block closes the database, as
    // the exclusive hold would keep them all out.
    ASSERT_EQ(first.Open("ADMIN", kDatabaseDirectory, "o"), kRdmOk);
    ASSERT_EQ(first.Store(kRecDocClass), kRdmOk);
  }
  std::vector<Process> workers;
  for (int worker = 0; worker < 8; ++worker) {
    workers.push_back(Process::Fork([worker]() -> int {
      EngineClient client;
      TARNEL_TRY(client.Open("WORKER" + std::to_string(worker)));
      for (int i = 0; i < 200; ++i) TARNEL_TRY(Increment(client, {kRecDocClass}));
      return 0;
    }));
  }
  for (Process& worker : workers) EXPECT_EQ(worker.Wait(10 * test::kPatience), 0);

  EngineClient client;
  ASSERT_EQ(client.Open("ADMIN"), kRdmOk);
  // 8 workers with 200 increments each make 1600, and a lost update would leave less. The key is
  // still the 0 it was stored with.
  EXPECT_THAT(client.All(kRecDocClass), ElementsAre(Numbers{0, 1600}));
}

// The writer's transactions span both files, and it prints a mark for each commit.
TEST_F(ProcessTest, WriterKilledAtRandomLosesNoCommitAndLeavesNoHalfOfOne) {
  EngineClient checker;
  ASSERT_EQ(checker.Open("CHECKER"), kRdmOk);
  ASSERT_EQ(checker.Store(kRecDocClass), kRdmOk);
  ASSERT_EQ(checker.Store(kRecBHeader), kRdmOk);
  // Closed before the first fork, so that the children do not inherit an open database.
  ASSERT_EQ(RdmCloseTask(checker.task), kRdmOk);

  std::mt19937 random(std::random_device{}());
  int32_t stored = 0;
  for (int round = 0; round < 30; ++round) {
    Process writer = Process::Fork([]() -> int {
      EngineClient client;
      TARNEL_TRY(client.Open("WRITER"));
      for (;;) {
        TARNEL_TRY(Increment(client, {kRecDocClass, kRecBHeader}));
        if (::write(STDOUT_FILENO, "c", 1) != 1) return 1;
      }
    });
    // Waits for the first mark, so that the kill hits a writer busy with commits and not one that
    // is still opening.
    ASSERT_TRUE(test::WaitUntil([&] { return !writer.Output().empty() || !writer.IsRunning(); }));
    // Up to 10 milliseconds more, so that the kill lands at a different point of a transaction
    // from round to round.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
    writer.Signal(SIGKILL);
    ASSERT_EQ(writer.Wait(), 128 + SIGKILL);

    EngineClient reader;
    // Takes the killed writer's user id, which must be free again.
    ASSERT_EQ(reader.Open("WRITER"), kRdmOk);
    // With no waiting, the locks below are granted only if none of the dead writer's are left.
    ASSERT_EQ(RdmSetting109(0, reader.task), kRdmOk);
    ASSERT_EQ(reader.Lock({{kRecDocClass, kRdmWriteLock}, {kRecBHeader, kRdmWriteLock}}), kRdmOk);
    Numbers setup;
    Numbers batch;
    ASSERT_EQ(reader.ReadFirst(kRecDocClass, setup), kRdmOk);
    ASSERT_EQ(reader.ReadFirst(kRecBHeader, batch), kRdmOk);
    // The two records are in different files. Unequal values would mean that a transaction reached
    // one file and not the other.
    ASSERT_EQ(setup.value, batch.value);
    const auto acknowledged = stored + std::ssize(writer.Output());
    // The kill can fall between a commit and its mark. With 5 stored and three marks printed, 8 is
    // right, and so is 9 if a fourth commit was finished but not yet marked.
    ASSERT_THAT(setup.value, testing::AnyOf(acknowledged, acknowledged + 1));
    // Takes the value found, not the number of marks, so that an unmarked commit is not counted
    // against the next round.
    stored = setup.value;
  }
}

TEST_F(ProcessTest, FileSizeLimitFailsTheCommitAndKeepsTheEarlierData) {
  // The setup file's present size becomes the limit, so a commit that has to make a file larger
  // than this cannot succeed.
  const auto limit = static_cast<rlim_t>(std::filesystem::file_size(os::NativePath(kSetupFile)));
  Process writer = Process::Fork([&]() -> int {
    EngineClient client;
    TARNEL_TRY(client.Open("WRITER"));
    TARNEL_TRY(client.Store(kRecRel, {1, 1}));
    const rlimit size{limit, limit};
    // Set in the child after its first Store, so that {1, 1} is stored without the limit and the
    // parent process is not affected.
    TARNEL_TRY(::setrlimit(RLIMIT_FSIZE, &size));
    TARNEL_TRY(client.BeginWriting(kRecRel));
    TARNEL_TRY(client.Write(kRecRel, {1, 2}));
    // 98 more records, with keys 2 to 99, to make the transaction need more room than the limit
    // leaves.
    for (int32_t key = 2; key < 100; ++key) TARNEL_TRY(client.Create(kRecRel, {key}));
    const RdmStatus status = client.Commit();
    // The system's refusal may be reported as either of these. Success, or any other status, fails
    // the test.
    if (status != kRdmNoSpace && status != kRdmIoError) return 1;
    // The failed commit leaves the transaction open, and the Store below could not begin its own
    // without this.
    TARNEL_TRY(RdmAbortTransaction(client.task));
    return client.Store(kRecDocClass, {3, 3});  // What needs no more room still works.
  });
  EXPECT_EQ(writer.Wait(), 0);

  EngineClient reader;
  ASSERT_EQ(reader.Open("READER"), kRdmOk);
  // Value 1, not 2: the change to the existing record was dropped together with the new records
  // that did not fit.
  EXPECT_THAT(reader.All(kRecRel), ElementsAre(Numbers{1, 1}));
  EXPECT_THAT(reader.All(kRecDocClass), ElementsAre(Numbers{3, 3}));
}

}  // namespace
}  // namespace tarnel
