// The real vilinker on the sample installation, used from the keyboard alone.

#include "platform/os/file.h"
#include "platform/os/text.h"
#include "platform/release/setup_records.h"
#include "tests/support/records.h"
#include "tests/support/sample.h"
#include "tests/support/screen.h"

namespace tarnel {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kLogonTitle = "Tarnel Capture for VisualInfo Logon";
constexpr std::string_view kTitle = "Tarnel Capture Release Setup for VisualInfo";

class VilinkerProgramTest : public testing::Test {
 protected:
  test::HostedProgram Start(const std::string& state) const {
    return {"vilinker", {sample.ClassSwitch("Invoices"), state}};
  }

  test::Window GivePassword(const test::Window& logon) const {
    logon.Type("sample");
    logon.Dismiss();
    return screen.WaitFor(kTitle);
  }

  std::optional<release::ReleaseSetup> Stored() const {
    std::optional<release::ReleaseSetup> setup;
    const auto database = test::LoginAs("TESTER1");
    EXPECT_EQ(release::SetupRecords(*database, sample.ClassId("Invoices")).Load(setup), kOk);
    return setup;
  }

  test::TempRoot root;
  test::SampleInstallation sample;
  test::Screen screen;
};

TEST_F(VilinkerProgramTest, ASetupIsSavedComesBackAndIsDeleted) {
  test::HostedProgram first = Start("-ADD");
  const test::Window logon = screen.WaitFor(kLogonTitle);
  logon.Type("libadmin\twrong");
  logon.Keys("Return");
  screen.WaitFor(kTitle).Dismiss();
  const test::Window form = GivePassword(logon);
  form.Keys(
      "alt+i Down alt+d End Tab Down Down");  // The seventh key field, the second index field.
  form.Keys("alt+t alt+l Down alt+r");
  form.Type("22:15\t\t6:00");
  form.Dismiss();
  EXPECT_EQ(first.WaitForCode(), 1);

  const std::optional<release::ReleaseSetup> saved = Stored();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->documents.indexClass.name, "Business Document");
  ASSERT_EQ(saved->documents.links.size(), 1U);
  EXPECT_EQ(saved->documents.links[0].keyField.name, "Place");
  EXPECT_TRUE(saved->timed[release::kLowPriority]);
  EXPECT_TRUE(saved->startTime == 22h + 15min && saved->stopTime == 6h);

  // The user id is filled in, and OK stores what the form shows: the same, but for the one change.
  test::HostedProgram second = Start("-UPDATE");
  const test::Window again = GivePassword(screen.WaitFor(kLogonTitle));
  again.Keys("alt+s Tab Down");
  again.Close();
  screen.WaitFor(kTitle, again).Dismiss();
  EXPECT_EQ(second.WaitForCode(), 3);
  release::ReleaseSetup expected = *saved;
  expected.fullText = release::FullTextStorage::kNoteLog;
  EXPECT_TRUE(Stored() == expected);

  EXPECT_EQ(Start("-DELETE").WaitForCode(), 4);
  EXPECT_FALSE(Stored());
}

// Another program keeps the class's INI file from being replaced while the user saves: the records
// are stored and the file is not, the user is told so, and the host does not hear that a setup was
// saved. The file holds a [Folder] section without levels, which the form shows as no foldering and
// a store without foldering removes.
TEST_F(VilinkerProgramTest, AStoreThatCannotReplaceTheIniFileIsNotReportedAsSaved) {
  const std::string classIni =
      os::Format("C:\\TARNEL\\DATABASE\\INI\\%08X.INI", sample.ClassId("Invoices"));
  test::PutFile(classIni, "[Folder]\r\nFolderLevels=0\r\n");
  test::HostedProgram run = Start("-ADD");
  const test::Window logon = screen.WaitFor(kLogonTitle);
  logon.Type("libadmin\t");
  const test::Window form = GivePassword(logon);
  const std::string before = test::GetFile(classIni);
  os::File writer;
  ASSERT_EQ(writer.Open(classIni, os::Access::kWrite, os::Share::kDenyWrite), os::Error::kNone);

  form.Keys("alt+i Down alt+d End Tab Down Down Return");
  screen.WaitFor(kTitle, form).Dismiss();
  writer.Close();
  form.Close();
  screen.WaitFor(kTitle, form).Dismiss("alt+n");  // Leaves without saving.
  EXPECT_EQ(run.WaitForCode(), 2);
  EXPECT_TRUE(Stored());
  EXPECT_EQ(test::GetFile(classIni), before);
}

}  // namespace
}  // namespace tarnel
