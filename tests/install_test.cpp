// The product as `cmake --install` leaves it.

#include "lib/zoner/host_protocol.h"
#include "platform/os/wildcard.h"
#include "tests/support/fresh_database.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Installs the build into an empty prefix and works with the installed files from there. The lists
// of bin and lib must match exactly, so a new program or library has to be added here as well.
// Then ldd looks at each file, and sample-install and sample-host are run to delete both setups of
// Claims.
TEST(InstallTest, TheProgramsRunWithoutTheBuildTree) {
  const test::TempRoot prefix;
  const std::string bin = prefix.path() + "/bin/";
  const std::string lib = prefix.path() + "/lib/";
  ASSERT_EQ(test::RunProgram({"cmake", "--install", test::BuildPath(""), "--prefix", prefix.path()})
                .exitCode,
            0);
  EXPECT_THAT(test::FindFiles(bin + "*.*"),
              ElementsAre("ftzoner", "ixzoner", "lockmgr", "lockview", "logline", "recompil",
                          "sample-host", "sample-install", "vilinker"));
  EXPECT_THAT(test::FindFiles(lib + "*.*"),
              ElementsAre("libtarnel-imaging.so", "pagestor.so", "ramstor.so"));

  for (const std::string& folder : {bin, lib}) {
    for (const std::string& name : test::FindFiles(folder + "*.*")) {
      const std::string libraries = test::RunProgram({"ldd", folder + name}).output;
      // A library found in the build tree would load here but be missing once that tree is gone.
      EXPECT_THAT(libraries, Not(HasSubstr(test::BuildPath("")))) << name;
      EXPECT_THAT(libraries, Not(HasSubstr("not found"))) << name;
    }
  }

  // Deleting a setup takes the message file, the database and the lock manager, but no window.
  const test::TempRoot root;
  const test::ScopedEnvironment workstation("VOREDORO", "WS01");
  const test::ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
  const std::string classes = test::RunProgram({bin + "sample-install"}).output;
  const size_t claims = classes.find(" Claims");
  ASSERT_NE(claims, std::string::npos);
  // The id is the eight digits before the space that was found: in "0000002A Claims" that space is
  // at 8, so the id starts at 0.
  const std::string classSwitch = "-C:" + classes.substr(claims - 8, 8);
  for (const char* program : {"ixzoner", "ftzoner"}) {
    // The bare program name makes sample-host take the one beside itself, in the installed bin,
    // before any in PATH.
    EXPECT_EQ(test::RunProgram({bin + "sample-host", program, classSwitch, "-DELETE"}).output,
              os::Format("%d\n", HOSTCODE_DELETED))
        << program;
  }
  test::StopLockManager();
}

}  // namespace
}  // namespace tarnel
