/*
 * Exercises the operations by name on real files in the fixture's sandbox, mixing calls of the
 * layer with plain POSIX calls on the native path, which set up or read modes and owners that the
 * layer does not show. Faults injected for a path make single steps of a replacement fail.
 * Listings with kFindHidden prove that no hidden file is left behind, since such a file would
 * appear as an extra name. The last test runs two processes in separate PID namespaces against one
 * folder and collects their failure counts through their output and exit codes.
 */
#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/os/wildcard.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using FileSystemTest = test::SandboxTest;

TEST_F(FileSystemTest, RenameNeverOverwrites) {
  test::PutFile("C:\\A", "a");
  test::PutFile("C:\\B", "b");
  // The target differs from B only in case and still counts as existing.
  EXPECT_EQ(Rename("C:\\A", "c:\\b"), Error::kAccessDenied);
  EXPECT_EQ(Rename("C:\\A", "C:\\MISSING\\A"), Error::kPathNotFound);
  EXPECT_EQ(Rename("C:\\MISSING", "C:\\D"), Error::kFileNotFound);
  EXPECT_EQ(Rename("c:\\a", "C:\\TARNEL\\A"), Error::kNone);
  // One comparison for two facts: A arrived with its content, and B kept its own after the refused
  // rename.
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\A") + test::GetFile("C:\\B"), "ab");
}

TEST_F(FileSystemTest, RemoveIfAsksUnderTheHoldAndKeepsWhatItMayNotRemove) {
  test::PutFile("C:\\A", "abc");
  // Starts as true, so the check below proves that RemoveIf resets it even when nothing is
  // removed.
  bool removed = true;
  uint64_t seen = 0;
  // Notes the length it was shown. For "abc" that is 3, so the answer is no and the file stays.
  const auto onlyEmpty = [&](const File& file) { return (seen = file.LengthAtOpen()) == 0; };
  EXPECT_EQ(RemoveIf("C:\\A", onlyEmpty, removed), Error::kNone);
  EXPECT_FALSE(removed);
  EXPECT_EQ(seen, 3U);
  EXPECT_EQ(test::GetFile("C:\\A"), "abc");

  File held;
  // This holder admits other readers, but a removal opens the file exclusively and so is refused,
  // even within the same process.
  ASSERT_EQ(held.Open("C:\\A", Access::kRead, Share::kDenyWrite), Error::kNone);
  EXPECT_EQ(RemoveIf(
                "C:\\A", [](const File&) { return true; }, removed),
            Error::kSharingViolation);
  // Without this the next removal would meet the same hold.
  held.Close();
  EXPECT_EQ(RemoveIf(
                "C:\\A", [](const File&) { return true; }, removed),
            Error::kNone);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(Exists("C:\\A"));
}

TEST_F(FileSystemTest, ReplaceKeepsSpellingPermissionsAndLinks) {
  test::PutFile("C:\\Target", "old");
  // Differs from the 0644 that a new file usually gets, so the mode checked below must come from
  // the old file.
  ASSERT_EQ(::chmod(NativePath("C:\\Target").c_str(), 0660), 0);
  std::filesystem::create_symlink("Target", NativePath("C:\\Link"));

  // Goes through the link and in another case. The listing at the end shows that both names kept
  // their spelling and that the link was not replaced by a file.
  EXPECT_EQ(ReplaceFile("C:\\LINK", TextBytes("new")), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\Target"), "new");
  FileStatus status;
  EXPECT_EQ(GetStatus("C:\\Target", status), Error::kNone);
  EXPECT_EQ(status.permissions, 0660U);
  EXPECT_THAT(test::FindFiles("C:\\*.*", kFindHidden), testing::ElementsAre("Link", "Target"));
}

mode_t ModeOf(std::string_view path) {
  struct stat status {};
  EXPECT_EQ(::stat(NativePath(path).c_str(), &status), 0) << path;
  // ALLPERMS keeps the set-group-id and sticky bits, which the table below compares too.
  return status.st_mode & ALLPERMS;
}

// With the default umask, a second user could otherwise write nothing that the first one made.
TEST_F(FileSystemTest, WhatIsMadeTakesTheWriteRightsOfItsDirectory) {
  // Takes the write bits of group and others from whatever is made, so any such bit found below
  // was added on purpose.
  const test::ScopedUmask umask(022);
  // Under this umask a file starts as 0644 and a directory as 0755. A directory of 0775 adds group
  // writing, which gives 0664 and 0775, and the subdirectory also gets the set-group-id bit:
  // 02775. The sticky 01777 adds nothing.
  const struct {
    mode_t directory;
    mode_t file;
    mode_t subdirectory;
  } cases[] = {
      {0755, 0644, 0755},  {0775, 0664, 02775}, {02775, 0664, 02775},
      {0777, 0666, 02777}, {01777, 0644, 0755},  // Its writers may not remove each other's files.
  };
  for (const auto& [directoryMode, fileMode, subdirectoryMode] : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << directoryMode);
    ASSERT_EQ(MakeDirectory("C:\\SHARED"), Error::kNone);
    // chmod ignores the umask, so the directory gets exactly the mode of the table.
    ASSERT_EQ(::chmod(NativePath("C:\\SHARED").c_str(), directoryMode), 0);
    File created;
    EXPECT_EQ(created.Open("C:\\SHARED\\OPENED", Access::kWrite, Share::kExclusive,
                           Disposition::kCreateNew),
              Error::kNone);
    EXPECT_EQ(ReplaceFile("C:\\SHARED\\REPLACED", TextBytes("new")), Error::kNone);
    EXPECT_EQ(MakeDirectories("C:\\SHARED\\ONE\\TWO"), Error::kNone);

    EXPECT_EQ(ModeOf("C:\\SHARED\\OPENED"), fileMode);
    EXPECT_EQ(ModeOf("C:\\SHARED\\REPLACED"), fileMode);
    EXPECT_EQ(ModeOf("C:\\SHARED\\ONE"), subdirectoryMode);
    // TWO is made inside ONE, so this shows that the rights pass down through directories made in
    // the same call.
    EXPECT_EQ(ModeOf("C:\\SHARED\\ONE\\TWO"), subdirectoryMode);
    // The next round makes the directory anew and would otherwise get kFileExists.
    std::filesystem::remove_all(NativePath("C:\\SHARED"));
  }
}

TEST_F(FileSystemTest, WhatIsMadeWhereAGroupMayWriteHasThatGroup) {
  constexpr gid_t kSharers = 12345;
  ASSERT_EQ(MakeDirectory("C:\\SHARED"), Error::kNone);
  const std::string native = NativePath("C:\\SHARED");
  // A user id of -1 leaves the owner alone. Without root, a group that the user does not belong to
  // is refused, and the test is skipped.
  if (::chown(native.c_str(), static_cast<uid_t>(-1), kSharers) != 0) {
    GTEST_SKIP() << "only root can tell";
  }
  // The set-group-id bit is left out on purpose of the mode: with it, the kernel itself would hand
  // down the group and the test would prove nothing.
  ASSERT_EQ(::chmod(native.c_str(), 0775), 0);
  EXPECT_EQ(ReplaceFile("C:\\SHARED\\FILE", TextBytes("new")), Error::kNone);
  EXPECT_EQ(MakeDirectory("C:\\SHARED\\FOLDER"), Error::kNone);
  for (const std::string_view made : {"C:\\SHARED\\FILE", "C:\\SHARED\\FOLDER"}) {
    struct stat status {};
    ASSERT_EQ(::stat(NativePath(made).c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, kSharers) << made;
  }
}

// Or one run of a program as root would lock a user out of their own profile.
TEST_F(FileSystemTest, ReplaceKeepsTheOwner) {
  constexpr uid_t kSomebody = 12345;
  test::PutFile("C:\\A", "old");
  const std::string native = NativePath("C:\\A");
  if (::chown(native.c_str(), kSomebody, kSomebody) != 0) GTEST_SKIP() << "only root can tell";

  // The new content sits in a new file, which belongs to whoever runs the test until the old
  // file's owner is given to it.
  ASSERT_EQ(ReplaceFile("C:\\A", TextBytes("new")), Error::kNone);
  struct stat status {};
  ASSERT_EQ(::stat(native.c_str(), &status), 0);
  EXPECT_EQ(std::pair(status.st_uid, status.st_gid), std::pair(kSomebody, kSomebody));
}

// The faults are asked with the file's own path, the flush's too, though the data goes to a hidden
// file beside it.
TEST_F(FileSystemTest, AFailedReplaceLeavesTheOldFileAndNoOther) {
  test::PutFile("C:\\A", "old");
  // Write and sync fail inside Prepare, which removes its own hidden file; rename fails in Place,
  // after which the destructor has to do it.
  for (const Operation operation : {Operation::kWrite, Operation::kSync, Operation::kRename}) {
    const test::ScopedFault fault(operation, "C:\\A", Error::kDiskFull);
    EXPECT_EQ(ReplaceFile("C:\\A", TextBytes("new")), Error::kDiskFull);
    EXPECT_EQ(test::GetFile("C:\\A"), "old");
    EXPECT_THAT(test::FindFiles("C:\\*.*", kFindHidden), testing::ElementsAre("A"));
  }
}

TEST_F(FileSystemTest, APreparedReplacementTakesThePlaceOnlyWhenPlaced) {
  test::PutFile("C:\\A", "old");
  const auto names = [] { return test::FindFiles("C:\\*.*", kFindHidden); };
  {
    Replacement dropped;
    ASSERT_EQ(dropped.Prepare("C:\\A", TextBytes("dropped")), Error::kNone);
    // The file itself and the hidden one beside it.
    EXPECT_EQ(names().size(), 2U);
  }
  EXPECT_THAT(names(), testing::ElementsAre("A"));

  Replacement replacement;
  ASSERT_EQ(replacement.Prepare("C:\\A", TextBytes("new")), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\A"), "old");
  {
    // The fault ends with this block, so the same content can be placed afterwards without another
    // Prepare.
    const test::ScopedFault fault(Operation::kRename, "C:\\A", Error::kAccessDenied);
    EXPECT_EQ(replacement.Place(), Error::kAccessDenied);
  }
  EXPECT_EQ(test::GetFile("C:\\A"), "old");
  EXPECT_TRUE(replacement.IsPrepared());
  EXPECT_EQ(replacement.Place(), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\A"), "new");
  EXPECT_THAT(names(), testing::ElementsAre("A"));
  EXPECT_EQ(replacement.Place(), Error::kNone);  // Nothing left to place.
}

// Replaces one file and creates and removes others in a folder, over and over. The answer is the
// number of calls that failed.
int ReplaceAndCreate(std::string_view folder, std::string_view name, int rounds) {
  int failures = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::string created =
        Format("%s\\%s-%d.DAT", std::string(folder).c_str(), std::string(name).c_str(), round);
    // Each comparison adds 0 or 1, so a round counts up to three failures. The .INI file stays
    // from round to round, so later rounds replace an existing file.
    failures += ReplaceFile(JoinPath(folder, std::string(name) + ".INI"),
                            TextBytes(std::to_string(round))) != Error::kNone;
    File file;
    failures += file.Open(created, Access::kReadWrite, Share::kExclusive,
                          Disposition::kCreateNew) != Error::kNone;
    // The exclusive hold would otherwise make the removal below fail with kSharingViolation.
    file.Close();
    failures += Remove(created) != Error::kNone;
  }
  return failures;
}

bool WriteProcessFile(const char* path, const std::string& text) {
  const int descriptor = ::open(path, O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // The text must go in one write, because the kernel takes an ID map whole and only once.
  const bool written = ::write(descriptor, text.data(), text.size()) == ssize_t(text.size());
  return ::close(descriptor) == 0 && written;
}

// Makes the next child of this process the first of a PID namespace of its own. A user without root
// may do that only inside a user namespace of its own, where it keeps its user and group.
bool EnterPidNamespace() {
  if (::unshare(CLONE_NEWPID) == 0) return true;
  // Both must be read before unshare: inside the new user namespace they have no mapping yet and
  // would read as the overflow IDs.
  const unsigned user = ::geteuid();
  const unsigned group = ::getegid();
  // The order matters: without privilege, the kernel accepts a group map only after setgroups is
  // denied. User 1000 writes "1000 1000 1", which maps that one ID to itself.
  return ::unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0 &&
         WriteProcessFile("/proc/self/uid_map", Format("%u %u 1", user, user)) &&
         WriteProcessFile("/proc/self/setgroups", "deny") &&
         WriteProcessFile("/proc/self/gid_map", Format("%u %u 1", group, group));
}

// Two containers that share an installation: the programs of one have numbers that name nobody, or
// somebody else, in the other. Neither may take what the other is making for left over.
TEST_F(FileSystemTest, ProgramsInTwoPidNamespacesLoseNothingThatTheOtherMakesBesideIt) {
  // Tried in a child, so the test's own process keeps its namespaces.
  if (test::Process::Fork([] { return EnterPidNamespace() ? 0 : 1; }).Wait() != 0)
    GTEST_SKIP() << "this user may make no PID namespace, nor a user namespace to make one in";
  constexpr int kRounds = 2000;
  constexpr std::string_view kFolder = "C:\\SHARED";
  ASSERT_EQ(MakeDirectory(kFolder), Error::kNone);
  // The count goes to the output for the message, and the exit code tells the outcome: 0 for no
  // failure, 1 for some, 2 when the count could not be written.
  const auto report = [](int failures) {
    const std::string text = std::to_string(failures);
    return ::write(STDOUT_FILENO, text.data(), text.size()) < 0 ? 2 : failures == 0 ? 0 : 1;
  };
  test::Process here =
      test::Process::Fork([&] { return report(ReplaceAndCreate(kFolder, "HERE", kRounds)); });
  // Started before the other is waited for, so that the two overlap.
  test::Process there = test::Process::Fork([&] {
    if (!EnterPidNamespace()) return 3;
    const pid_t first = ::fork();  // The namespace's first process, which is number 1 there.
    // _exit leaves without running the exit handlers that were copied from the test program.
    if (first == 0) ::_exit(report(ReplaceAndCreate(kFolder, "THERE", kRounds)));
    int status = 0;
    // Hands on the inner process's exit code; 3 and 4 stand for a failed setup and an abnormal
    // end.
    return ::waitpid(first, &status, 0) == first && WIFEXITED(status) ? WEXITSTATUS(status) : 4;
  });
  EXPECT_EQ(here.Wait(), 0) << here.Output() << " failures";
  EXPECT_EQ(there.Wait(), 0) << there.Output() << " failures";
  // No .DAT file and no hidden file is left, and each side's .INI survived the other.
  EXPECT_THAT(test::FindFiles(JoinPath(kFolder, "*.*"), kFindHidden),
              testing::ElementsAre("HERE.INI", "THERE.INI"));
}

}  // namespace
}  // namespace tarnel::os
