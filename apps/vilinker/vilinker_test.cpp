// The start, the logon and the end.

#include "apps/vilinker/vilinker.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "apps/vilinker/linker_fixture.h"
#include "platform/os/file_system.h"
#include "platform/os/posted_message.h"
#include "platform/os/profile.h"
#include "tests/support/window_checks.h"

namespace tarnel::vilinker {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Each run is a whole program with its own event loop, and is judged by what it posts to a host
// window, by its boxes and by what it leaves stored.
class VilinkerTest : public LinkerTest {
 protected:
  // Runs the program, with `script` on its logon form, and returns the one code that it posts.
  int32_t Run(const std::string& switches, const std::function<void(QWidget&)>& script = {}) {
    // The test's own switches come last, so they can overrule the class given here: with "-DELETE
    // -C:7" the program looks for class 7, and with "-ADD -C:" it has none.
    return RunLine(
        [&](int host) { return os::Format("-W:%X -M:401 -C:%X ", host, docClass.id) + switches; },
        script);
  }

  // The same with the whole command line, made from the host window's handle.
  int32_t RunLine(const std::function<std::string(int)>& commandLine,
                  const std::function<void(QWidget&)>& script = {}) {
    os::MessageWindow host;
    EXPECT_EQ(host.Create(), os::Error::kNone);
    CLinkerApp app(commandLine(host.handle()));
    QTimer user;
    user.setSingleShot(true);
    // The script has to run inside the program's event loop, so a timer starts it, and starts
    // itself again until there is a main window. The script must close the form it ends on.
    user.callOnTimeout([&] {
      if (app.MainWindow() == nullptr) return user.start();  // The splash is being drawn.
      // A run without a script is one that must end before any form becomes the main window.
      EXPECT_TRUE(script) << "a form was opened";
      if (script) script(*app.MainWindow());
      EXPECT_FALSE(app.MainWindow()->isVisible());
      app.Quit();
    });
    user.start();
    app.Run();
    const std::optional<os::PostedMessage> posted = host.Receive();
    EXPECT_FALSE(host.Receive());
    // Exactly one message is expected. -1 stands for a host that was left without an answer.
    return posted ? posted->longParam : -1;
  }

  static void LogOn(QWidget& form, const QString& password) {
    test::Type(test::Control<QLineEdit>(form, "UserID:"), "admin");
    test::Type(test::Control<QLineEdit>(form, "Password:"), password);
    test::Press(form, Qt::Key_Return);
  }

  static QWidget& Settings() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (dynamic_cast<frmVisualInfo*>(window) != nullptr) return *window;
    }
    // Throwing ends the test at once, where a null result would be dereferenced by the caller.
    throw std::runtime_error("no settings form");
  }
};

// The cases follow the order of the start. The code is HOSTCODE_NONE until OpenDocClass has looked
// for a setup; the later cases fail in the logon form, by which time the outcome is
// HOSTCODE_NOT_ADDED.
TEST_F(VilinkerTest, AStartThatFailsSaysWhyOnceAndAnswersTheHost) {
  const struct {
    const char* switches;
    const char* file;  // Is given `content`, or removed, for the run.
    const char* content;
    const char* box;
    const char* logText;
    HostCode code;
  } cases[] = {
      {"-X", "C:\\UNUSED", "", "must be accessed through", "No processing state found.",
       HOSTCODE_NONE},
      {"-ADD -C:", "C:\\UNUSED", "", "names no document class", "vilinker.bas:TarnelInit",
       HOSTCODE_NONE},
      {"-DELETE -C:7", "C:\\UNUSED", "", "no document class 00000007", "vilinker.bas:TarnelInit",
       HOSTCODE_NONE},
      {"-ADD", "C:\\WINDOWS\\TRNREL.INI", nullptr, "initialization file", nullptr, HOSTCODE_NONE},
      {"-ADD", "C:\\FRN\\LIBRARY.TXT", nullptr, "failed to load (Depot)", "Logon:LogonInit",
       HOSTCODE_NOT_ADDED},
      {"-ADD", "C:\\WINDOWS\\TRNADMIN.INI", "[Tarnel]\nVIServerType=x", "initialization file",
       "vilinker.Bas:VIServerTypeGet", HOSTCODE_NOT_ADDED},
      {"-ADD", "C:\\WINDOWS\\TRNADMIN.INI", "[Tarnel]\nVIServerType=2", "a required file",
       "vilinker.Bas:VIServerTypeGet", HOSTCODE_NOT_ADDED},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.box);
    // Put back at the end of the pass, so that each case starts with only its own file damaged.
    const std::string before = test::GetFile(each.file);
    os::Remove(each.file);
    if (each.content != nullptr) test::PutFile(each.file, each.content);

    EXPECT_EQ(Run(each.switches), each.code);
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr(each.box)));
    if (each.logText != nullptr) {
      EXPECT_EQ(test::ErrorLogTexts().back(), each.logText);
    }
    test::PutFile(each.file, before);
  }
}

TEST_F(VilinkerTest, ABadSwitchBeforeTheHostWindowKeepsNoHostWaiting) {
  // The malformed class number stands before -W. If parsing stopped there, the host's handle would
  // be missed and RunLine would return -1.
  EXPECT_EQ(RunLine([](int host) { return os::Format("-ADD -C:XYZ -W:%X -M:401", host); }),
            HOSTCODE_NONE);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr("The command line is not valid")));
  EXPECT_EQ(test::ErrorLogTexts().back(), "vilinker.bas:TarnelInit");
}

TEST_F(VilinkerTest, ARefusedLogonStoresNothingAndStaysOnTheForm) {
  const int32_t code = Run("-ADD", [&](QWidget& form) {
    test::ExpectUsable(form);
    test::RunModal([&] { test::Click(form, "About"); }, test::ExpectUsable);
    LogOn(form, "wrong");
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr("that the user ID and password are")));
    // The password is right from here on, so the second refusal comes from the change to the
    // library and has another text.
    test::Library::Replace("MAIN", "MOVED");
    LogOn(form, "secret");
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Unable to login to Visual Info."));
    test::Click(form, "Cancel");
  });
  EXPECT_EQ(code, HOSTCODE_NOT_ADDED);
  // The logon defaults are written to the class's INI file only once a logon succeeds.
  EXPECT_FALSE(os::Exists(classIni));
  EXPECT_THAT(test::ErrorLogTexts(), Contains("User Canceled Logon"));
  // Neither password that was typed may turn up in the log.
  EXPECT_THAT(test::ErrorLogLines(), Not(Contains(testing::ContainsRegex("wrong|secret"))));
}

TEST_F(VilinkerTest, ALogonIsRememberedAndTheClassesOwnServerComesFirst) {
  const auto server = [](QWidget& form) { return test::Find<QComboBox>(form, "cboVIServer"); };
  os::WriteProfileString(kReleaseIni, "ReleaseLink", "VILibServer", "SPARE");
  // The class has no INI file yet, so the server offered is the one from the file for all classes.
  const int32_t code = Run("-ADD", [&](QWidget& form) {
    EXPECT_EQ(server(form)->currentText(), "SPARE");
    test::Choose(server(form), "MAIN");
    LogOn(form, "secret");
    EXPECT_FALSE(form.isVisible());
    test::Click(Settings(), "Cancel");
  });
  EXPECT_EQ(code, HOSTCODE_NOT_ADDED);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr("will not add Release to the class.")));
  // Cancelling the settings stores no setup, but the logon before it has already been remembered
  // for the class.
  EXPECT_EQ(test::GetFile(classIni), "[General]\r\nVIDefaultUser=admin\r\nVILibServer=MAIN\r\n");
  EXPECT_EQ(os::GetProfileString(kReleaseIni, "ReleaseLink", "VILibServer"), "MAIN");

  // Now the two files disagree, MAIN for the class and SPARE for all, and the class's own must
  // win.
  os::WriteProfileString(kReleaseIni, "ReleaseLink", "VILibServer", "SPARE");
  Run("-UPDATE", [&](QWidget& form) {
    EXPECT_EQ(server(form)->currentText(), "MAIN");
    EXPECT_EQ(test::Control<QLineEdit>(form, "UserID:")->text(), "admin");
    form.close();
  });
}

// A mnemonic clicks its button after a moment, which may be while the splash is being drawn.
TEST_F(VilinkerTest, ALateClickDoesNotBreakIntoTheLogon) {
  Run("-UPDATE", [&](QWidget& form) {
    test::Type(test::Control<QLineEdit>(form, "UserID:"), "admin");
    test::Type(test::Control<QLineEdit>(form, "Password:"), "secret");
    for (const char* name : {"cmdOK", "cmdCancel"}) {
      auto* button = test::Find<QPushButton>(form, name);
      // Both clicks wait in the event queue. The direct click below starts the logon, and drawing
      // the splash handles events, so they arrive in the middle of it. Neither may start a second
      // logon or cancel the first.
      QTimer::singleShot(0, button, &QPushButton::click);
    }
    test::Find<QPushButton>(form, "cmdOK")->click();
    EXPECT_TRUE(Settings().isVisible());
    Settings().close();
  });
  // A cancel that got through would have left its entry here.
  EXPECT_THAT(test::ErrorLogTexts(), testing::IsEmpty());
}

TEST_F(VilinkerTest, TheTwoDeletionsNeedNoLibraryAndTouchTheIniFileOnlyAfterTheDatabase) {
  release::LinkedClass stale = invoice;
  stale.links.push_back({{2, "Two"}, {docClass.id, "Gone"}});
  ASSERT_EQ(records.Save({.documents = stale}), kOk);
  ASSERT_EQ(WriteFolderLevels(classIni, {stale}), kOk);
  // Without the library a logon could not succeed, so these runs show that a deletion does not
  // need one.
  os::Remove(test::Library::kFile);
  {
    test::EngineFaults faults;
    // The database half fails, so the levels in the INI file must still hold the stale link
    // afterwards.
    faults.Fail(RdmCall::kDelete, kRdmWrongType);
    EXPECT_EQ(Run("-I"), HOSTCODE_OBSOLETE_DELETE_FAILED);
    EXPECT_EQ(Run("-DELETE"), HOSTCODE_DELETE_FAILED);
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(kDatabaseProblem, kDatabaseProblem));
    EXPECT_TRUE(StoredLevels() == FolderLevels{stale});
  }

  EXPECT_EQ(Run("-I"), HOSTCODE_OBSOLETE_DELETED);
  // The database keeps only the id of an index field, so its name comes back empty; the INI file
  // keeps both.
  EXPECT_THAT(Stored().value().documents.links,
              ElementsAre(release::FieldLink{{1, "One"}, {vendor.id}}));
  EXPECT_TRUE(StoredLevels() == FolderLevels{invoice});

  // -DELETE wins although -ADD stands first.
  EXPECT_EQ(Run("-ADD -DELETE"), HOSTCODE_DELETED);
  EXPECT_FALSE(Stored());
  EXPECT_TRUE(StoredLevels().empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// An index field has left the class. What is left without a link is shown on the form, as a save
// would show it, and the host learns whether the user completed the setup.
TEST_F(VilinkerTest, AnObsoleteDeletionThatLeavesNoLinkOpensTheFormWhereOneIsMissing) {
  const release::FieldLink gone{{2, "Two"}, {docClass.id, "Gone"}};  // No field has that id.
  // The names hold semicolons, commas and percent signs, even a "%2C", and must come back from the
  // INI file unchanged.
  const release::Item binder{20, "Binder; 100%, old"};
  const release::Item year{8, "Year, fiscal; %2C"};
  // The tab's page and the folder level that are shown with the box.
  const auto shownOnOpening = [&](QWidget& logon) {
    LogOn(logon, "secret");
    // The box comes only after the settings form has opened, so events are handled until it is up.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !boxes.shown.empty(); }));
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(kLinksRequired));
    return QStringList{test::Find<QTabWidget>(Settings(), "SSTab1")->currentWidget()->objectName(),
                       test::Find<QTreeWidget>(Settings(), "outVIFolders")->currentItem()->text(0)};
  };

  ASSERT_EQ(records.Save({.documents = invoice, .autoFolder = true}), kOk);
  // The first level keeps its link to the vendor, while the second has only the link that goes.
  // That is why level 2 is the one shown.
  ASSERT_EQ(WriteFolderLevels(classIni, {invoice, {binder, {{year, gone.indexField}}}}), kOk);
  EXPECT_EQ(Run("-I",
                [&](QWidget& logon) {
                  EXPECT_EQ(shownOnOpening(logon), QStringList({"Panel2", "Folder Level 2"}));
                  Settings().close();
                }),
            HOSTCODE_OBSOLETE_DELETE_FAILED);
  // The emptied level is kept, and the deletion stays stored although the user closed the form
  // without completing it.
  EXPECT_TRUE(StoredLevels() == FolderLevels({invoice, {binder}}));

  // Running it again finds the same, and the user completes the level this time.
  EXPECT_EQ(Run("-I",
                [&](QWidget& logon) {
                  EXPECT_EQ(shownOnOpening(logon), QStringList({"Panel2", "Folder Level 2"}));
                  // Gives the level a link again, so that OK can store the setup, which turns the
                  // failed outcome into HOSTCODE_OBSOLETE_DELETED.
                  test::Choose(test::Find<QComboBox>(Settings(), "cboTrnFolderField"), "Vendor");
                  test::Click(Settings(), "OK");
                }),
            HOSTCODE_OBSOLETE_DELETED);
  EXPECT_TRUE(StoredLevels() == FolderLevels({invoice, {binder, {{year, vendor}}}}));

  // This time the documents lose their only link while the folder levels from the last run are
  // complete, so the first page is shown instead.
  ASSERT_EQ(records.Save({.documents = {invoice.indexClass, {gone}}}), kOk);
  EXPECT_EQ(Run("-I",
                [&](QWidget& logon) {
                  EXPECT_EQ(shownOnOpening(logon), QStringList({"Panel0", "Folder Level 1"}));
                  test::Click(Settings(), "Cancel");
                }),
            HOSTCODE_OBSOLETE_DELETE_FAILED);
  // Cancel does not bring the link back: the deletion was committed before the form opened.
  EXPECT_TRUE(Stored().value().documents.links.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tarnel::vilinker
