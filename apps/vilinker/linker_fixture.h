// An installation with a library, for the tests of this program.
#pragma once

#include "apps/vilinker/class_ini.h"
#include "apps/vilinker/session.h"
#include "tests/support/library.h"
#include "tests/support/records.h"
#include "tests/support/widgets.h"

namespace tarnel::vilinker {

class LinkerTest : public test::DocClassTest {
 protected:
  LinkerTest() { test::PutFile("C:\\WINDOWS\\TRNREL.INI", "[Tarnel]\nPath=C:\\TARNEL\n"); }

  // Another user's look at the stored setup.
  std::optional<release::ReleaseSetup> Stored() {
    std::optional<release::ReleaseSetup> setup;
    EXPECT_EQ(records.Load(setup), kOk);
    return setup;
  }

  FolderLevels StoredLevels() {
    FolderLevels levels;
    EXPECT_EQ(ReadFolderLevels(classIni, levels), kOk);
    return levels;
  }

  test::Library library;
  release::SetupRecords records{database, docClass.id};
  const std::string classIni = ClassIniPath(test::kProductDirectory, docClass.id);
  const release::Item vendor{docClass.fieldIds[0], "Vendor"};
  const release::LinkedClass invoice{{10, "Invoice"}, {{{1, "One"}, vendor}}};
};

}  // namespace tarnel::vilinker
