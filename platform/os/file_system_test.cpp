#include "platform/os/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/path.h"
#include "platform/os/wildcard.h"
#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using FileSystemTest = test::SandboxTest;

TEST_F(FileSystemTest, RenameNeverOverwrites) {
  test::PutFile("C:\\A", "a");
  test::PutFile("C:\\B", "b");
  EXPECT_EQ(Rename("C:\\A", "c:\\b"), Error::kAccessDenied);
  EXPECT_EQ(Rename("C:\\A", "C:\\MISSING\\A"), Error::kPathNotFound);
  EXPECT_EQ(Rename("C:\\MISSING", "C:\\D"), Error::kFileNotFound);
  EXPECT_EQ(Rename("c:\\a", "C:\\TARNEL\\A"), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\A") + test::GetFile("C:\\B"), "ab");
}

TEST_F(FileSystemTest, RemoveIfAsksUnderTheHoldAndKeepsWhatItMayNotRemove) {
  test::PutFile("C:\\A", "abc");
  bool removed = true;
  uint64_t seen = 0;
  const auto onlyEmpty = [&](const File& file) { return (seen = file.LengthAtOpen()) == 0; };
  EXPECT_EQ(RemoveIf("C:\\A", onlyEmpty, removed), Error::kNone);
  EXPECT_FALSE(removed);
  EXPECT_EQ(seen, 3U);
  EXPECT_EQ(test::GetFile("C:\\A"), "abc");

  File held;
  ASSERT_EQ(held.Open("C:\\A", Access::kRead, Share::kDenyWrite), Error::kNone);
  EXPECT_EQ(RemoveIf(
                "C:\\A", [](const File&) { return true; }, removed),
            Error::kSharingViolation);
  held.Close();
  EXPECT_EQ(RemoveIf(
                "C:\\A", [](const File&) { return true; }, removed),
            Error::kNone);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(Exists("C:\\A"));
}

TEST_F(FileSystemTest, ReplaceKeepsSpellingPermissionsAndLinks) {
  test::PutFile("C:\\Target", "old");
  ASSERT_EQ(SetStatus("C:\\Target", {.permissions = 0660}), Error::kNone);
  std::filesystem::create_symlink("Target", NativePath("C:\\Link"));

  EXPECT_EQ(ReplaceFile("C:\\LINK", TextBytes("new")), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\Target"), "new");
  FileStatus status;
  EXPECT_EQ(GetStatus("C:\\Target", status), Error::kNone);
  EXPECT_EQ(status.permissions, 0660U);
  EXPECT_THAT(FindFiles("C:\\*.*", kFindHidden), testing::ElementsAre("Link", "Target"));
}

// Or one run of a program as root would lock a user out of their own profile.
TEST_F(FileSystemTest, ReplaceKeepsTheOwner) {
  constexpr uid_t kSomebody = 12345;
  test::PutFile("C:\\A", "old");
  const std::string native = NativePath("C:\\A");
  if (::chown(native.c_str(), kSomebody, kSomebody) != 0) GTEST_SKIP() << "only root can tell";

  ASSERT_EQ(ReplaceFile("C:\\A", TextBytes("new")), Error::kNone);
  struct stat status {};
  ASSERT_EQ(::stat(native.c_str(), &status), 0);
  EXPECT_EQ(std::pair(status.st_uid, status.st_gid), std::pair(kSomebody, kSomebody));
}

TEST_F(FileSystemTest, AFailedReplaceLeavesTheOldFileAndNoOther) {
  test::PutFile("C:\\A", "old");
  for (const Operation operation : {Operation::kWrite, Operation::kSync, Operation::kRename}) {
    const test::ScopedFault fault(operation, "", Error::kDiskFull);
    EXPECT_EQ(ReplaceFile("C:\\A", TextBytes("new")), Error::kDiskFull);
    EXPECT_EQ(test::GetFile("C:\\A"), "old");
    EXPECT_THAT(FindFiles("C:\\*.*", kFindHidden), testing::ElementsAre("A"));
  }
}

}  // namespace
}  // namespace tarnel::os
