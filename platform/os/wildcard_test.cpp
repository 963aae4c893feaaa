/*
 * Tests name matching on a table of pairs, then the directory search on files placed in a sandbox.
 */
#include "platform/os/wildcard.h"

#include <fstream>

#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using ::testing::ElementsAre;
using WildcardTest = test::SandboxTest;

TEST_F(WildcardTest, MatchesStemAndExtensionApart) {
  // For err_10101 the star must swallow "1010", since stopping at an earlier 1 leaves text over.
  const std::tuple<std::string_view, std::string_view, bool> cases[] = {
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "A.TXT", false},
      {"*.sbl", "My.Script.SBL", true},
      {"*.SBL", "A.SBLX", false},
      {"*.FR?", "00001A2B.FRN", true},
      {"*.FR?", "00001A2B.FSN", false},
      {"*.???", "A.B", true},
      {"?A.*", "A.X", false},
      {"err_*1.txt", "err_10101.txt", true},
      {"A.B", "AA.B", false},
  };
  for (const auto& [pattern, name, matches] : cases) {
    EXPECT_EQ(MatchesWildcard(pattern, name), matches) << pattern << ' ' << name;
  }
}

TEST_F(WildcardTest, FindsDirectoriesAndHiddenFilesOnlyWhenAsked) {
  for (const char* name : {"b.txt", "A.TXT", ".hidden.txt", "sub.txt/inner.txt", "c.dat"}) {
    test::PutFile(std::string("D:\\Files\\") + name, "");
  }
  // Written by its native path, as a DOS path would split at the backslash. The name matches *.txt
  // and starts with a dot, so the search that includes hidden names shows that the backslash alone
  // excludes it.
  std::ofstream(root.path() + "/d/Files/..\\escape.txt") << "";

  EXPECT_THAT(test::FindFiles("d:\\FILES\\*.txt"), ElementsAre("A.TXT", "b.txt"));
  EXPECT_THAT(test::FindFiles("d:\\FILES\\*.txt", kFindDirectories | kFindHidden),
              ElementsAre(".hidden.txt", "A.TXT", "b.txt", "sub.txt"));
  EXPECT_THAT(test::FindFiles("D:\\MISSING\\*.*"), ElementsAre());
}

}  // namespace
}  // namespace tarnel::os
