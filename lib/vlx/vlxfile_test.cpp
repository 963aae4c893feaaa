/*
 * Checks, in a sandboxed file system, what removing one file reports and how far the deletion of a
 * tree reaches. The tree tests lay out files and links, call VlxDeleteTree and judge it by what is
 * left on the disk.
 */
#include "lib/vlx/vlxfile.h"

#include <filesystem>

#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using VlxFileTest = test::SandboxTest;

TEST_F(VlxFileTest, OnlyAMissingFileIsNoFailureToRemove) {
  EXPECT_EQ(VlxRemoveFile("C:\\MISSING"), kOk);
  EXPECT_EQ(VlxRemoveFile("C:\\MISSING\\FILE"), kErrBadPath);
  EXPECT_EQ(VlxRemoveFile("C:\\TARNEL"), kErrAccessDenied);
}

TEST_F(VlxFileTest, DeleteTreeRemovesLinksAndNeverWhatTheyPointTo) {
  test::PutFile("C:\\KEEP\\FILE", "kept");
  test::PutFile("C:\\TREE\\SUB.DIR\\DEEP\\.hidden", "");
  const auto link = [](std::string_view name, std::string_view target) {
    std::filesystem::create_symlink(os::NativePath(target), os::NativePath(name));
  };
  link("C:\\TREE\\TO_DIRECTORY", "C:\\KEEP");
  link("C:\\TREE\\TO_FILE", "C:\\KEEP\\FILE");
  link("C:\\TREE\\TO_NOTHING", "C:\\MISSING");
  link("C:\\LINK", "C:\\KEEP");

  // The tree was made as C:\TREE, so this also checks that the case of a path does not matter.
  VlxDeleteTree("c:\\tree");
  // A separator after a link's name makes the system resolve the link, so a deletion that kept it
  // would reach into C:\KEEP.
  VlxDeleteTree(os::NativePath("C:\\LINK") + '/');
  EXPECT_FALSE(os::Exists("C:\\TREE"));
  EXPECT_FALSE(os::Exists("C:\\LINK"));
  EXPECT_EQ(test::GetFile("C:\\KEEP\\FILE"), "kept");
}

TEST_F(VlxFileTest, DeleteTreeOfAnEmptyPathLeavesTheCurrentDirectoryAlone) {
  test::PutFile("C:\\FILE", "kept");
  // The current directory belongs to the whole process, so a child changes its own and the test's
  // stays as it was.
  test::Process child = test::Process::Fork([] {
    std::filesystem::current_path(os::NativePath("C:"));
    VlxDeleteTree("");
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(test::GetFile("C:\\FILE"), "kept");
}

TEST_F(VlxFileTest, DeleteTreeGoesOnPastAFileThatIsHeld) {
  test::PutFile("C:\\TREE\\A", "");
  test::PutFile("C:\\TREE\\B", "");
  os::File holder;
  // The file stays open until the test ends. B must go although A cannot, whichever of the two is
  // met first.
  ASSERT_EQ(holder.Open("C:\\TREE\\A", os::Access::kRead, os::Share::kDenyNone), os::Error::kNone);
  VlxDeleteTree("C:\\TREE");
  EXPECT_TRUE(os::Exists("C:\\TREE\\A"));
  EXPECT_FALSE(os::Exists("C:\\TREE\\B"));
}

}  // namespace
}  // namespace tarnel
