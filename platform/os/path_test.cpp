/*
 * Checks path translation in both directions against real directories below a sandbox root, and
 * the choice of that root from the environment. The expected values pin the spelling on the disk,
 * the treatment of missing names and "..", and the paths that must come back unchanged.
 */
#include "platform/os/path.h"

#include <filesystem>

#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using PathTest = test::SandboxTest;

TEST_F(PathTest, MapsDrivesAndRespellsTheNamesThatExist) {
  test::PutFile(root.path() + "/c/TARNEL/Data/Read.Me", "");
  // The last path has no drive, so its names are respelled from the very start, and C becomes c.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\TARNEL\\Data\\Read.Me", "/c/TARNEL/Data/Read.Me"},
      {"c:/tarnel\\\\DATA/./READ.ME", "/c/TARNEL/Data/Read.Me"},
      {"c:tarnel\\New\\file", "/c/TARNEL/New/file"},
      {"c:", "/c"},
      {"D:\\X\\", "/d/X"},
      {"C:\\TARNEL\\..\\..\\..\\windows", "/c/WINDOWS"},
      {root.path() + "\\C\\tarnel/data", "/c/TARNEL/Data"},
  };
  for (const auto& [path, belowRoot] : cases) EXPECT_EQ(NativePath(path), root.path() + belowRoot);
}

TEST_F(PathTest, PrefersTheExactSpelling) {
  const std::string drive = root.path() + "/c/";
  std::filesystem::create_directory(drive + "windows");
  EXPECT_EQ(NativePath("C:\\windows\\new"), drive + "windows/new");
  EXPECT_EQ(NativePath("C:\\WINDOWS\\new"), drive + "WINDOWS/new");
}

TEST_F(PathTest, GivesFilesBelowADriveInDriveForm) {
  EXPECT_EQ(DrivePath(root.path() + "/c/TARNEL/a b.tif"), "C:\\TARNEL\\a b.tif");
  EXPECT_EQ(DrivePath(root.path() + "/d"), "D:\\");
  // In order: a first name longer than one letter, a neighbour whose name merely begins like the
  // root's, the root itself, and a path outside it.
  for (const std::string& path :
       {root.path() + "/run/x", root.path() + "c/x", root.path(), std::string("/c/x")}) {
    EXPECT_EQ(DrivePath(path), path);
  }

  std::filesystem::create_directory_symlink(root.path(), root.path() + "/link");
  const test::ScopedEnvironment linkedRoot("TARNEL_ROOT", root.path() + "/link/");
  // Only the root with its links resolved is a prefix of this path.
  EXPECT_EQ(DrivePath(std::filesystem::canonical(root.path()).string() + "/c/x"), "C:\\x");
}

TEST(RootDirectoryTest, FallsBackToTheUsersDataDirectory) {
  const test::ScopedEnvironment noRoot("TARNEL_ROOT", std::nullopt);
  const test::ScopedEnvironment home("HOME", "/home/ann");
  const test::ScopedEnvironment noData("XDG_DATA_HOME", "");
  EXPECT_EQ(RootDirectory(), "/home/ann/.local/share/tarnel");
  const test::ScopedEnvironment data("XDG_DATA_HOME", "/data");
  EXPECT_EQ(RootDirectory(), "/data/tarnel");
}

}  // namespace
}  // namespace tarnel::os
