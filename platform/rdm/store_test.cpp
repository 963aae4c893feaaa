/*
 * Runs a Store on the test database's files to check two promises of its Commit: other connections
 * can't read once the confirmation is asked for, and a commit that fails for lack of space leaves
 * nothing behind and can be tried again. Both tests commit the same single row, which SetUp puts
 * into the changes.
 */
#include "platform/rdm/store.h"

#include "platform/os/path.h"
#include "tests/support/database.h"

namespace tarnel::rdm {
namespace {

class StoreTest : public test::DatabaseTest {
 protected:
  static constexpr RdmAddress kAddress = 0x01000001;

  void SetUp() override {
    ASSERT_EQ(store.Open(setupFile, Native(kRdmBatchFile)), kRdmOk);
    changes.rows[kAddress] =
        Row{kAddress, {}, std::vector<std::byte>(RdmRecord(kRecDocClass).size)};
  }

  static std::string Native(std::string_view name) {
    return os::NativePath(os::JoinPath(test::kDatabaseDirectory, name));
  }

  const std::string setupFile = Native(kRdmSetupFile);
  Store store;
  Changes changes;
  Row row;
};

// Otherwise the successor of a user removed just after its confirmation could read old data.
TEST_F(StoreTest, NobodyCanReadFromTheConfirmationOn) {
  Connection reader;
  // The read runs inside the confirmation, on the thread that holds the commit up, so waiting for
  // the lock could only delay the answer.
  ASSERT_EQ(reader.Open(setupFile, /*patienceMs=*/0), kRdmOk);
  RdmStatus read = kRdmOk;
  EXPECT_EQ(store.Commit(changes,
                         [&] {
                           read = reader.Execute("SELECT * FROM DOCCLASS");
                           return kRdmOk;
                         }),
            kRdmOk);
  EXPECT_EQ(read, kRdmFileBusy);
}

TEST_F(StoreTest, FullDiskFailsTheCommitWhichCanBeRepeated) {
  // Every write of SQLite's goes through one of these, depending on how it was built.
  sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
  // The plus turns the lambda into a plain function pointer, without which the cast below doesn't
  // compile.
  const auto full = +[](int, const void*, size_t, off_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  for (const char* call : {"write", "pwrite", "pwrite64"}) {
    system->xSetSystemCall(system, call, reinterpret_cast<sqlite3_syscall_ptr>(full));
  }
  const RdmStatus status = store.Commit(changes, [] { return kRdmOk; });
  // A null name restores all of SQLite's system calls, which the second commit needs.
  system->xSetSystemCall(system, nullptr, nullptr);

  EXPECT_EQ(status, kRdmNoSpace);
  EXPECT_EQ(store.Fetch(kAddress, row), kRdmNoSuchRecord);
  EXPECT_EQ(store.Commit(changes, [] { return kRdmOk; }), kRdmOk);
  EXPECT_EQ(store.Fetch(kAddress, row), kRdmOk);
}

}  // namespace
}  // namespace tarnel::rdm
