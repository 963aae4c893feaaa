/*
 * Runs the built sample-install as a separate process in a sandbox, and checks its exit code, its
 * output and what it leaves on drive C. The tests cover two runs at once, a later run that only
 * lists, a run after a failed one, and files that were there beforehand. The last test reads the
 * sample classes and zones back through the database library and compares the zones with the ink
 * on the sample pages.
 */
#include <filesystem>
#include <map>

#include "lib/lmr/lmrdb.h"
#include "lib/ocrmodel/admtpl.h"
#include "lib/ocrmodel/indexdb.h"
#include "lib/ocrmodel/messages.h"
#include "lib/ocrmodel/ocritpl.h"
#include "platform/display/tiff_document.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"
#include "tests/support/process.h"
#include "tests/support/sample.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// MatchesRegex takes the whole output, so a class too many, a missing one or another order fails.
// Only the ids are left open.
constexpr const char* kClassList =
    "[0-9A-F]{8} Invoices\n[0-9A-F]{8} Claims\n[0-9A-F]{8} Orders\n[0-9A-F]{8} Letters\n";

test::Process StartInstall() {
  return test::Process::Start({test::BuildPath("bin/sample-install")});
}

// When each file and folder on drive C was last changed.
std::map<std::string, int64_t> ChangeTimes() {
  // Comparing two of these maps compares the paths as well as the times, so an added or removed
  // file shows up too.
  std::map<std::string, int64_t> times;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(os::NativePath("C:\\"))) {
    times[entry.path()] = entry.last_write_time().time_since_epoch().count();
  }
  return times;
}

// Adds up palette indexes, so the page must be an image with a palette, and the sum is a count of
// dark pixels only where paper is 0 and ink is 1. Both edges belong to the rectangle: from 10 to
// 12 is three pixels.
int InkIn(const QImage& page, const ZoneRect& rect) {
  int ink = 0;
  for (int y = rect.top; y <= rect.bottom; ++y) {
    for (int x = rect.left; x <= rect.right; ++x) ink += page.pixelIndex(x, y);
  }
  return ink;
}

class SampleInstallTest : public test::SandboxTest {
 protected:
  // This runs before the destructor of the base class, so the lock manager is stopped while the
  // sandbox still exists.
  ~SampleInstallTest() override { test::StopLockManager(); }
};

TEST_F(SampleInstallTest, InstallsOnceWithoutADisplayAndThenOnlyLists) {
  const test::ScopedEnvironment display("DISPLAY", std::nullopt);
  // The two runs race for a root that does not exist yet. Whichever comes second must wait for the
  // other and end with the same list.
  std::filesystem::remove_all(root.path());
  test::Process first = StartInstall();
  test::Process rival = StartInstall();
  ASSERT_EQ(first.Wait(), 0);
  ASSERT_EQ(rival.Wait(), 0);
  EXPECT_THAT(first.Output(), MatchesRegex(kClassList));
  EXPECT_EQ(rival.Output(), first.Output());
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\vlxmsg.txt"),
            test::GetFile(test::SourcePath("sample/data/vlxmsg.txt")));

  // Taken when both first runs have ended, so their own writes can't be mistaken for changes by
  // the third.
  const auto before = ChangeTimes();
  test::Process again = StartInstall();
  ASSERT_EQ(again.Wait(), 0);
  EXPECT_EQ(again.Output(), first.Output());
  EXPECT_EQ(ChangeTimes(), before);
  EXPECT_THAT(test::ErrorLogLines(), IsEmpty());
}

TEST_F(SampleInstallTest, WhatAFailedRunLeftIsMadeAnew) {
  // A plain file in the place of a folder makes a step fail after the database has been created.
  // The mark file then still has its text, which tells the second run to delete the database and
  // begin again.
  test::PutFile("C:\\TARNEL\\SAMPLES", "in the way of the folder");
  test::Process failed = StartInstall();
  EXPECT_EQ(failed.Wait(), 1);
  EXPECT_EQ(failed.Output(), "");

  ASSERT_EQ(os::Remove("C:\\TARNEL\\SAMPLES"), os::Error::kNone);
  test::Process second = StartInstall();
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_THAT(second.Output(), MatchesRegex(kClassList));
}

TEST_F(SampleInstallTest, NeverReplacesWhatAUserMayHaveMade) {
  const std::string dictionary = "C:\\TARNEL\\ocrdict.txt";
  test::PutFile(dictionary, "mine");
  test::PutFile("C:\\WINDOWS\\WIN.INI", "[intl]\r\nsDecimal=,\r\n");
  ASSERT_EQ(StartInstall().Wait(), 0);
  EXPECT_EQ(test::GetFile(dictionary), "mine");
  EXPECT_EQ(os::GetProfileString("WIN.INI", "intl", "sDecimal"), ",");

  // With one file gone the directory still isn't empty, so a run takes it for an existing
  // database, fails, and must leave the batches alone. The second run shows that the first failure
  // didn't make it look like an unfinished installation.
  const std::string batches = os::JoinPath(test::kDatabaseDirectory, kRdmBatchFile);
  const std::string before = test::GetFile(batches);
  ASSERT_EQ(os::Remove(os::JoinPath(test::kDatabaseDirectory, kRdmSetupFile)), os::Error::kNone);
  for (int run = 0; run < 2; ++run) EXPECT_EQ(StartInstall().Wait(), 1);
  EXPECT_TRUE(test::GetFile(batches) == before);
}

TEST_F(SampleInstallTest, TheClassesAreWhatTheSetupProgramsNeed) {
  const test::SampleInstallation sample;
  LmrDatabase database(nullptr);
  database.SetDirectory(test::kDatabaseDirectory);
  database.SetUserName("TEST");
  ASSERT_EQ(database.Login(), kOk);

  CAdminTemplate admin(nullptr);
  EXPECT_EQ(admin.WarnIfBatchesExist(&database, sample.ClassId("Orders")), kAnswerYes);
  EXPECT_EQ(admin.WarnIfBatchesExist(&database, sample.ClassId("Claims")), kAnswerNo);
  // AddIndexSetups stores setups for Claims and Orders only.
  EXPECT_EQ(COcrIndexTemplate(&database, sample.ClassId("Invoices"), nullptr).LoadAll(),
            kNoSuchEntry);

  COcrIndexTemplate claims(&database, sample.ClassId("Claims"), nullptr);
  CIndexDb manual(&database, sample.ClassId("Claims"), nullptr);
  ZoneList zones;
  int16_t manualCount = 0;
  ASSERT_EQ(claims.LoadAll(), kOk);
  ASSERT_EQ(claims.BuildZoneList(zones), kOk);
  ASSERT_EQ(manual.BuildZoneList(zones, manualCount), kOk);
  EXPECT_EQ(claims.m_ocrPageCount, 2);
  EXPECT_TRUE(os::Exists(claims.m_dictionary));

  display::TiffDocument pages = display::TiffDocument::Open(claims.m_sampleFile).value();
  std::vector<std::string> found;
  for (CZoneEntry zone : zones) {
    found.push_back(os::Format("%d.%d kind %d", zone.page, zone.zone, zone.kind));
    ZoneRect rect;
    // Manual zones have their rectangles in CIndexDb and the others in the template, so the kind
    // decides which one to ask.
    ASSERT_EQ(zone.kind == ZONE_MANUAL ? manual.GetZoneRect(zone.page, zone.zone, rect)
                                       : claims.LoadZoneAt(zone.page, zone.zone, rect),
              kOk);
    // A rectangle on blank paper would give little or no ink, so this catches a zone that is off
    // its place or on the wrong page.
    EXPECT_GT(InkIn(pages.ReadPage(zone.page).value().image, rect), 500)
        << found.back() << " is blank";
  }
  // Page, zone and kind: 1 is registration, 2 is OCR and 100 is manual. Numbering starts at 1 on
  // each page and runs through all kinds.
  EXPECT_THAT(found, ElementsAre("1.1 kind 1", "1.2 kind 2", "1.3 kind 2", "1.4 kind 2",
                                 "1.5 kind 100", "2.1 kind 2", "3.1 kind 100"));
}

}  // namespace
}  // namespace tarnel
