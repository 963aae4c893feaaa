/*
 * Checks that names come pattern by pattern, and that empty patterns, patterns without a match and
 * a missing directory are passed over without an error.
 */
#include "lib/vlx/file_finder.h"

#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using VlxFileFinderTest = test::SandboxTest;

TEST_F(VlxFileFinderTest, YieldsBareNamesPatternAfterPattern) {
  for (const char* path : {"C:\\A\\Y.SBL", "C:\\A\\Z.SBL", "C:\\A\\Z.TXT", "C:\\B\\X.TXT"}) {
    test::PutFile(path, "");
  }
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"C:\\A\\*.SBL!C:\\B\\*.TXT", "Y.SBL Z.SBL X.TXT "},
      {"!C:\\A\\*.NO!C:\\MISSING\\*.*!!C:\\B\\*.*!", "X.TXT "},
      {"!", ""},
      {"", ""},
  };
  for (const auto& [patterns, expected] : cases) {
    VlxFileFinder finder(patterns);
    std::string names;
    std::string name;
    while (finder.Next(name) == os::Error::kNone && !name.empty()) names += name + ' ';
    EXPECT_EQ(names, expected);
    // The end is stable: another call again gives success with an empty name.
    EXPECT_EQ(finder.Next(name), os::Error::kNone);
    EXPECT_EQ(name, "");
  }
}

}  // namespace
}  // namespace tarnel
