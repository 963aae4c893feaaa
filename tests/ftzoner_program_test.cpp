// The real ftzoner on a screen, from a new setup to its removal.

#include "apps/ftzoner/ocrftpl.h"
#include "apps/ftzoner/setup_bytes.h"
#include "lib/zoner/host_protocol.h"
#include "tests/support/records.h"
#include "tests/support/sample.h"
#include "tests/support/screen.h"

namespace tarnel {
namespace {

// Drives ftzoner through its windows with key presses, then reads the database to see what was
// stored. The fixture starts a program for a class and a mode, finds its form by the title, and
// reads settings or raw setup bytes through a login of its own. One test takes a setup from adding
// through updating to deletion, one opens and closes the sample setup unchanged, and one has
// ftzoner and ixzoner work on the same class at the same time. Waiting for the completion code
// comes before reading what a program saved or deleted.
constexpr const char* kBox = "Tarnel Administration";
constexpr int32_t kExcel = 40;

class FtzonerProgramTest : public ::testing::Test {
 protected:
  test::HostedProgram Start(const std::string& docClass, const std::string& mode) const {
    return {"ftzoner", {installation.ClassSwitch(docClass), mode}};
  }

  test::HostedProgram StartIxzoner(const std::string& mode) const {
    return {"ixzoner", {installation.ClassSwitch("Claims"), mode}};
  }

  test::Window Form(const std::string& docClass) const {
    return screen.WaitFor("OCR Full Text and Image Cleanup Setup - '" + docClass + "'");
  }

  // The defaults for a class without a setup.
  std::pair<FullTextSettings, OcrOptions> Stored(const std::string& docClass) const {
    // A new login for each call, so the answer comes from the database and not from an object that
    // was loaded earlier.
    const std::unique_ptr<LmrDatabase> database = test::LoginAs("JUDGE");
    COcrFullTextTemplate setup(database.get(), installation.ClassId(docClass), nullptr);
    EXPECT_EQ(setup.Load(), kOk);
    // The one template converts to both types and so fills both halves of the pair.
    return {setup, setup};
  }

  size_t SettingsRecords() const {
    const std::unique_ptr<LmrDatabase> database = test::LoginAs("JUDGE");
    return test::ReadAll<LmrOcrZone>(*database, {.ownerId = installation.ClassId("Claims")}).size();
  }

  // What one program has stored of the setup of Claims.
  template <typename SubHeader>
  std::string Bytes() const {
    const std::unique_ptr<LmrDatabase> database = test::LoginAs("JUDGE");
    return test::BytesOfSetup<SubHeader>(*database, installation.ClassId("Claims"));
  }

  // Members are made in this order and destroyed in reverse, so the root is there before the
  // installation and outlasts both it and the screen.
  test::TempRoot root;
  test::SampleInstallation installation;
  test::Screen screen;
};

TEST_F(FtzonerProgramTest, SavesReopensAndDeletesASetup) {
  {
    test::HostedProgram program = Start("Letters", "-Add");
    const test::Window form = Form("Letters");
    form.Keys("Tab Tab Tab e x Tab asterisk alt+a");  // "Excel", and an error flag of our own.
    screen.WaitFor("OCR Full Text Advanced Options").Dismiss("space Return");  // Bold off.
    form.Keys("alt+s alt+c");
    EXPECT_EQ(program.WaitForCode(), HOSTCODE_SAVED);
  }
  EXPECT_EQ(Stored("Letters").first, (FullTextSettings{1, kExcel, '*', false}));

  {
    test::HostedProgram program = Start("Letters", "-Update");
    const test::Window form = Form("Letters");
    form.Keys("Tab Tab Tab Tab Tab space");  // No OCR on separator sheets.
    // Closing with an unsaved change brings up a question, and alt+y has the change stored. The
    // code is still HOSTCODE_EXISTING, the same as for an update that is closed unchanged.
    form.Close();
    screen.WaitFor(kBox).Dismiss("alt+y");
    EXPECT_EQ(program.WaitForCode(), HOSTCODE_EXISTING);
  }
  // One press of space turned the last value from false to true. The format, the error flag and
  // the bold option must come through from the first run.
  EXPECT_EQ(Stored("Letters").first, (FullTextSettings{1, kExcel, '*', true}));
  EXPECT_EQ(Stored("Letters").second.m_bold, kOptionOff);

  EXPECT_EQ(Start("Letters", "-Delete").WaitForCode(), HOSTCODE_DELETED);
  // Load succeeds without a setup too, so deletion shows as a return to the defaults.
  EXPECT_EQ(Stored("Letters").first, FullTextSettings{});
  EXPECT_THAT(test::ErrorLogLines(), ::testing::IsEmpty());
}

TEST_F(FtzonerProgramTest, TheSampleSetupOpensAndClosesWithoutAQuestion) {
  // If loading alone made the form count as changed, closing it would bring up a question that
  // nobody answers here.
  test::HostedProgram program = Start("Claims", "-Update");
  Form("Claims").Close();
  EXPECT_EQ(program.WaitForCode(), HOSTCODE_EXISTING);
}

// Each program stays open while the other deletes its setup of the class and saves it anew, and
// what the open one then saves leaves the other's setup as it was.
TEST_F(FtzonerProgramTest, EachProgramLeavesTheOthersSetupAlone) {
  {
    test::HostedProgram ixzoner = StartIxzoner("-Update");
    // ixzoner must have its window up before ftzoner touches the class, or the two would not
    // overlap. The bytes read next are what the later checks compare with.
    screen.WaitFor(test::SampleInstallation::kClaimPages);
    const std::string indexSetup = Bytes<LmrOcrIndexingHeader>();
    EXPECT_EQ(Start("Claims", "-Delete").WaitForCode(), HOSTCODE_DELETED);
    EXPECT_EQ(Bytes<LmrOcrIndexingHeader>(), indexSetup);

    test::HostedProgram ftzoner = Start("Claims", "-Add");
    const test::Window form = Form("Claims");
    form.Keys("Tab Tab Tab e x alt+i");  // Excel, and the first settings record of the class.
    screen.WaitFor("Image Processing Setup").Dismiss("alt+v Return");
    form.Keys("alt+s alt+c");
    EXPECT_EQ(ftzoner.WaitForCode(), HOSTCODE_SAVED);
    EXPECT_EQ(Bytes<LmrOcrIndexingHeader>(), indexSetup);
    EXPECT_EQ(Stored("Claims").first.m_outputFormat, kExcel);
    EXPECT_EQ(SettingsRecords(), 1U);

    // ixzoner has been open since before ftzoner replaced its setup. Bytes taken right before its
    // save show whether it writes anything old over the new full-text setup.
    const std::string fullTextSetup = Bytes<LmrOcrFullTextHeader>();
    screen.WaitFor("OCR Index and Zoning Setup").Keys("alt+s alt+c");
    EXPECT_EQ(ixzoner.WaitForCode(), HOSTCODE_EXISTING);
    EXPECT_EQ(Bytes<LmrOcrFullTextHeader>(), fullTextSetup);
  }
  {
    // Now the roles are swapped: ftzoner stays open while ixzoner deletes the index setup.
    test::HostedProgram ftzoner = Start("Claims", "-Update");
    const test::Window form = Form("Claims");
    const std::string fullTextSetup = Bytes<LmrOcrFullTextHeader>();
    EXPECT_EQ(StartIxzoner("-Delete").WaitForCode(), HOSTCODE_DELETED);
    EXPECT_EQ(Bytes<LmrOcrFullTextHeader>(), fullTextSetup);

    // Nothing was changed in the form, so this save must leave the same bytes, although the index
    // setup has gone in the meantime.
    form.Keys("alt+s alt+c");
    EXPECT_EQ(ftzoner.WaitForCode(), HOSTCODE_EXISTING);
    EXPECT_EQ(Bytes<LmrOcrFullTextHeader>(), fullTextSetup);
  }
  EXPECT_THAT(test::ErrorLogLines(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tarnel
