// The real ixzoner on a screen, from the first zone of a class to the removal of its setup.

#include "apps/ixzoner/ocrindex.h"
#include "lib/zoner/host_protocol.h"
#include "tests/support/records.h"
#include "tests/support/sample.h"
#include "tests/support/screen.h"

namespace tarnel {
namespace {

constexpr const char* kForm = "OCR Index and Zoning Setup";
constexpr const char* kPages = test::SampleInstallation::kInvoicePages;

// Each test drives the program by keyboard and mouse, then checks what it stored through a login
// of its own, so the checks don't rely on what the program's windows show.
class IxzonerProgramTest : public ::testing::Test {
 protected:
  // Holds for the class Invoices only; the test on Claims starts its program itself.
  test::HostedProgram Start(const std::string& mode) const {
    return {"ixzoner", {installation.ClassSwitch("Invoices"), mode}};
  }

  // Reads the zones back in the order of the zone list. LoadZone puts its zone into the model's
  // one setup, so each is copied out before the next load replaces it. A failed load is reported
  // but doesn't end the loop.
  std::vector<CurrentZone> StoredZones() const {
    const VlxEnvironment environment = test::TestEnvironment();
    const std::unique_ptr<LmrDatabase> database = test::LoginAs("JUDGE");
    COcrIndex model(database.get(), installation.ClassId("Invoices"), &environment);
    EXPECT_EQ(model.LoadSetup(), kOk);
    EXPECT_EQ(model.LoadZoneList(), kOk);
    std::vector<CurrentZone> zones;
    for (const CZoneEntry& entry : model.entries()) {
      EXPECT_EQ(model.LoadZone(entry.page, entry.zone), kOk);
      zones.push_back(model.setup());
    }
    return zones;
  }

  test::TempRoot root;
  test::SampleInstallation installation;
  test::Screen screen;
};

TEST_F(IxzonerProgramTest, DrawsZonesThatTheNextRunFindsAgain) {
  {
    test::HostedProgram program = Start("-Add");
    const test::Window form = screen.WaitFor(kForm);
    form.Keys("alt+b");
    const test::Window browser = screen.WaitFor("Open");
    browser.Type(kPages);
    browser.Dismiss();
    const test::Window viewer = screen.WaitFor(kPages);

    // The first field, MANUAL.
    viewer.Drag({500, 100}, {700, 150});
    // The title counts zones in the order drawn, not by field: the third field's zone below is
    // '2'.
    screen.WaitFor("Define Zone '1'").Dismiss("Down Down Return");

    // The third field, OCR, and on to Select Point.
    viewer.Drag({200, 300}, {400, 400});
    screen.WaitFor("Define Zone '2'").Dismiss("Down Down Down Down Tab Down alt+s");
    // This point lies 50 right of and 75 below the corner (200, 300) where the drag began, which
    // gives the offsets expected of m_regPoint below.
    viewer.Click({250, 375});
    // The dialog is looked up again by its title, since picking the point came in between.
    screen.WaitFor("Define Zone '2'").Dismiss();

    form.Keys("alt+s");
    form.Close();
    EXPECT_EQ(program.WaitForCode(), HOSTCODE_ADDED_OCR);
  }

  const std::vector<CurrentZone> zones = StoredZones();
  // An ASSERT, because the lines below index both zones.
  ASSERT_EQ(zones.size(), 2U);
  EXPECT_EQ(zones[0].m_zoneKind, ZONE_MANUAL);
  EXPECT_EQ(zones[1].m_zoneKind, ZONE_REGISTRATION);
  const auto [left, top, right, bottom] = zones[1].m_zoneRect;
  // The drag was 200 wide and 100 high. If the stored zone is 600 wide, the scale is 3, so the
  // height should be near 300 and the point near (150, 225), each within 5 for rounding.
  const double pixelsPerDot = (right - left) / 200.0;
  EXPECT_GT(pixelsPerDot, 2.5) << "the page is reduced, and zones count image pixels";
  EXPECT_NEAR(bottom - top, 100 * pixelsPerDot, 5);
  EXPECT_NEAR(zones[1].m_regPoint.x, 50 * pixelsPerDot, 5);
  EXPECT_NEAR(zones[1].m_regPoint.y, 75 * pixelsPerDot, 5);

  {
    test::HostedProgram program = Start("-Update");
    const test::Window viewer = screen.WaitFor(kPages);
    // Inside the second rectangle, 200 to 400 across and 300 to 400 down; the click at (600, 125)
    // falls in the first. Escape leaves both dialogs without a choice.
    viewer.DoubleClick({300, 350});
    screen.WaitFor("Define Zone '2'").Dismiss("Escape");
    viewer.DoubleClick({600, 125});
    screen.WaitFor("Define Zone '1'").Dismiss("Escape");
    screen.WaitFor(kForm).Close();
    EXPECT_EQ(program.WaitForCode(), HOSTCODE_EXISTING);
  }

  EXPECT_EQ(Start("-Delete").WaitForCode(), HOSTCODE_DELETED);
  EXPECT_TRUE(StoredZones().empty());
  EXPECT_THAT(test::ErrorLogLines(), ::testing::IsEmpty());
}

// Another workstation stores another sample file and deskew while this one shows the form. This one
// changes only the dictionary, and saves.
TEST_F(IxzonerProgramTest, ASaveLeavesWhatAnotherWorkstationHasStoredMeanwhile) {
  constexpr const char* kTheirs = "C:\\TARNEL\\SAMPLES\\CLAIMS2.TIF";
  constexpr const char* kOurs = "C:\\TARNEL\\vlxmsg.txt";
  const VlxEnvironment environment = test::TestEnvironment();
  // The model keeps a pointer to the database, so both are returned together. Both live on the
  // heap, so moving the pair leaves that pointer valid, and the pair destroys its second member,
  // the model, first.
  const auto theirs = [&] {
    std::unique_ptr<LmrDatabase> database = test::LoginAs("WS09");
    auto model =
        std::make_unique<COcrIndex>(database.get(), installation.ClassId("Claims"), &environment);
    EXPECT_EQ(model->LoadSetup(), kOk);
    EXPECT_EQ(model->LoadZoneList(), kOk);
    return std::pair(std::move(database), std::move(model));
  };
  {
    test::HostedProgram program("ixzoner", {installation.ClassSwitch("Claims"), "-Update"});
    const test::Window form = screen.WaitFor(kForm);
    // Once the old sample file is on show, this program has read the setup that the other login is
    // about to change.
    screen.WaitFor(test::SampleInstallation::kClaimPages);
    {
      const auto [database, other] = theirs();
      other->setup().SetSampleFile(kTheirs);
      other->setup().m_deskew = 1;
      other->setup().m_cleanupEdited = true;
      ASSERT_EQ(other->SaveFormRecords(), kOk);
    }
    form.Keys("alt+r");
    const test::Window dictionary = screen.WaitFor("Dictionary Setup");
    // Selects the present text, so that typing replaces it.
    dictionary.Keys("ctrl+a");
    dictionary.Type(kOurs);
    dictionary.Dismiss();
    form.Keys("alt+s");
    // Each try logs in and loads afresh, so it sees the stored dictionary and not an earlier copy.
    EXPECT_TRUE(test::WaitUntil([&] { return theirs().second->setup().m_dictionary == kOurs; }));
    form.Close();
    EXPECT_EQ(program.WaitForCode(), HOSTCODE_EXISTING);
  }
  const auto [database, stored] = theirs();
  EXPECT_EQ(stored->setup().m_sampleFile, kTheirs);
  EXPECT_EQ(stored->setup().m_deskew, 1);
  std::string manualZonesFile;
  // The sample file is also read back by this second way, which must agree with the setup.
  EXPECT_EQ(CIndexDb(database.get(), installation.ClassId("Claims"), &environment)
                .LoadClassValidateText(manualZonesFile),
            kOk);
  EXPECT_EQ(manualZonesFile, kTheirs);
  EXPECT_THAT(test::ErrorLogLines(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tarnel
