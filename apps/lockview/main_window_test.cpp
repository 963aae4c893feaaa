// The window on the real lock manager.
#include "apps/lockview/main_window.h"

#include <csignal>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "apps/lockview/resources.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/test_client.h"
#include "tests/support/database.h"
#include "tests/support/process.h"
#include "tests/support/screen.h"
#include "tests/support/tree.h"
#include "tests/support/widgets.h"
#include "tests/support/window_checks.h"

namespace tarnel::lockview {
namespace {

using test::Click;
using test::EngineClient;
using test::Process;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

class MainWindowTest : public test::DatabaseTest {
 protected:
  void Start(const Options& options = {}) {
    ASSERT_TRUE(console.Connect(options));
    window = std::make_unique<MainWindow>(console);
    test::Show(*window);
  }

  void Tick(int seconds = 2) {
    for (int i = 0; i < seconds; ++i) MAINWNDPROC(window.get(), WM_TIMER, 0);
  }

  template <typename T>
  T* Find(const char* name) {
    return test::Find<T>(*window, name);
  }
  QString Label(const char* name) { return Find<QLabel>(name)->text(); }
  ReportList* List(const char* name) { return Find<ReportList>(name); }

  // The headings and then the lines, each with "|" between its cells.
  std::vector<std::string> Lines(const char* name) {
    const ReportList* list = List(name);
    EXPECT_TRUE(list->isVisible()) << name;
    std::vector<std::string> lines;
    for (int row = -1; row < list->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = row < 0 ? list->headerItem() : list->topLevelItem(row);
      QStringList cells;
      for (int column = 0; column < list->columnCount(); ++column) cells << item->text(column);
      lines.push_back(cells.join('|').toStdString());
    }
    return lines;
  }

  void DoubleClick(const char* name, const QString& text) {
    ReportList* list = List(name);
    test::ClickItem(list, text);
    const QPoint at = list->visualItemRect(list->currentItem()).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  test::ModalEnd RefreshTime(const test::ModalScript& script) {
    return test::RunModal([&] { test::Press(*window, Qt::Key_R, Qt::ControlModifier); }, script);
  }

  // Whether `action` asks the lock manager for anything. No timer can fire in between.
  static bool Refreshes(const std::function<void()>& action) {
    const test::EngineFaults calls;
    action();
    return calls.Count(RdmCall::kSendRequest) > 0;
  }

  const ui::StringTable strings{kStrings};
  Console console;
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, ShowsHolderAndWaiterAndKillUserHandsTheLockOver) {
  Start();
  Process holder = Process::Fork([] { return EngineClient::HoldUntilRemoved(kRecDocClass); });
  ASSERT_TRUE(test::WaitUntil([&] { return Tick(), Label("granted") == "1"; }));
  Process waiter = Process::Fork([] { return EngineClient::WaitAndStore(kRecDocClass); });
  ASSERT_TRUE(test::WaitUntil([&] { return Tick(), Label("queueItems") == "1"; }));

  EXPECT_EQ(window->windowTitle(), "Remote Console - 'lockmgr'");
  EXPECT_THAT(test::Items(List("users")), ElementsAre("Lockview", "HOLDER", "WAITER"));
  EXPECT_EQ(Label("userCount"), "Users(3)   ");
  EXPECT_EQ(Label("fileCount"), "Files(26)   ");

  Click(*window, "User Report");
  EXPECT_THAT(Lines("userReport"),
              ElementsAre("User Name|Q|TO|Status|Rec|Log file", "Lockview|0|300|Live    |No|",
                          "HOLDER|0|300|Live    |No|",
                          MatchesRegex(R"(WAITER\|1\|[0-9]+\|Live    \|No\|)")));
  DoubleClick("userReport", "WAITER");
  EXPECT_EQ(Label("userName"), "WAITER");
  EXPECT_EQ(Label("processId").toInt(), waiter.pid() & 0xFFFF);
  EXPECT_THAT(Lines("filesOfUser"), Contains("L(0)|P(1)|Open(26)"));
  EXPECT_THAT(Lines("filesOfUser"), Contains(" |w|DOCCLASS.DAT"));

  Click(*window, "File Report");
  EXPECT_THAT(Lines("fileReport"), Contains("DOCCLASS.DAT|w|1|HOLDER|WAITER  "));
  EXPECT_THAT(Lines("fileReport"), Contains("REL.DAT|f|0||"));
  test::ClickItem(List("fileReport"), "DOCCLASS.DAT");
  Click(*window, "View File");
  EXPECT_EQ(Label("fileName"), "DOCCLASS.DAT");
  EXPECT_THAT(Lines("usersOfFile"),
              ElementsAre("Lock(1)|Pend(1)|Open(2)", "w| |HOLDER", " |w|WAITER"));

  Click(*window, "General Status");
  test::ClickItem(List("users"), "HOLDER");
  Click(*window, "Kill User ->");
  EXPECT_EQ(waiter.Wait(), 0);
  EXPECT_EQ(holder.Wait(), 0);

  Tick();
  EXPECT_THAT(test::Items(List("users")), ElementsAre("Lockview"));
  EXPECT_FALSE(Find<QPushButton>("killUser")->isEnabled());
  EXPECT_EQ(Label("granted"), "2");
  EXPECT_EQ(Label("freed"), "2");
  EXPECT_EQ(Label("total"), "2");
  EXPECT_EQ(Label("queueItems"), "0");
  EngineClient reader;
  ASSERT_EQ(reader.Open("READER"), kRdmOk);
  EXPECT_THAT(reader.All(kRecDocClass), ElementsAre(test::Numbers{2, 2}));
}

TEST_F(MainWindowTest, StaysUpWithItsLastTablesWhenTheLockManagerDies) {
  Process manager = Process::Start({test::BuildPath("bin/lockmgr")});
  ASSERT_TRUE(test::WaitUntil([] { return rdm::ConnectTo(kRdmDefaultLockMgr).valid(); }));
  EngineClient ann;
  ASSERT_EQ(ann.Open("ANN"), kRdmOk);
  ASSERT_EQ(ann.Lock({{kRecRel, kRdmReadLock}}), kRdmOk);
  Start();
  manager.Signal(SIGKILL);
  manager.Wait();

  Tick();
  EXPECT_EQ(window->windowTitle(), "Remote Console - '<broken connection>'");
  EXPECT_THAT(test::Items(List("users")), ElementsAre("ANN", "Lockview"));
  Click(*window, "File Report");
  EXPECT_THAT(Lines("fileReport"), Contains("REL.DAT|r|1|ANN|"));

  Click(*window, "Shutdown");
  EXPECT_EQ(boxes.TakeTexts().size(), 1U);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, SingleViewsFollowTheSelectionOfTheViewInSight) {
  EngineClient ann;
  ASSERT_EQ(ann.Open("ANN"), kRdmOk);
  Start();
  const auto enabled = [&] {
    return std::array{Find<QAction>("singleUserAction")->isEnabled(),
                      Find<QAction>("singleFileAction")->isEnabled()};
  };
  EXPECT_THAT(enabled(), ElementsAre(false, false));
  EXPECT_FALSE(Find<QPushButton>("view")->isVisible());
  test::ClickItem(List("users"), "ANN");
  test::ClickItem(List("files"), "REL.DAT");
  EXPECT_THAT(enabled(), ElementsAre(true, true));
  test::ExpectUsable(*window);

  test::Press(*window, Qt::Key_U, Qt::AltModifier);
  EXPECT_TRUE(Find<QAction>("userReportAction")->isChecked());
  EXPECT_THAT(enabled(), ElementsAre(false, false));
  EXPECT_FALSE(test::Control(*window, "View User")->isEnabled());
  test::ClickItem(List("userReport"), "Lockview");

  test::Press(*window, Qt::Key_G, Qt::AltModifier);
  Click(*window, "View User ->");
  EXPECT_EQ(Label("userName"), "ANN");
  test::ExpectUsable(*window);

  test::Press(*window, Qt::Key_F, Qt::AltModifier);
  DoubleClick("fileReport", "DCIX.DAT");
  EXPECT_EQ(Label("fileName"), "DCIX.DAT");
  EXPECT_THAT(enabled(), ElementsAre(false, true));
  test::ExpectUsable(*window);
}

TEST_F(MainWindowTest, TypeGAllowsNeitherKillUserNorShutdown) {
  Start({.commType = kRdmCommG});
  test::ClickItem(List("users"), "Lockview");
  EXPECT_FALSE(Find<QPushButton>("killUser")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("shutdown")->isEnabled());
  test::Press(*window, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, RefreshesByTimeUnlessMinimisedOrSetToButtons) {
  Start();
  const auto askAgain = [&] { MAINWNDPROC(window.get(), WM_COMMAND, kMenuFirstView); };
  EXPECT_FALSE(Refreshes(askAgain));
  window->setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(Refreshes([&] { Tick(10); }));
  window->setWindowState(Qt::WindowNoState);
  test::Show(*window);
  const QString requests = Label("requests");
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return Label("requests") != requests; }));

  EXPECT_EQ(RefreshTime([](QDialog& dialog) {
              test::ExpectUsable(dialog);
              Click(dialog, "Refresh when a button is pushed");
              Click(dialog, "OK");
            }),
            test::ModalEnd::kOk);
  EXPECT_FALSE(Refreshes([&] { Tick(10); }));
  EXPECT_TRUE(Refreshes(askAgain));

  EXPECT_EQ(RefreshTime([](QDialog& dialog) {
              auto* seconds = test::Find<QLineEdit>(dialog, "seconds");
              EXPECT_TRUE(test::Find<QRadioButton>(dialog, "onButton")->hasFocus());
              for (const char* refused : {"60", "0", ""}) {
                test::Type(seconds, refused);
                Click(dialog, "OK");
                EXPECT_TRUE(dialog.isVisible() && seconds->hasFocus());
                EXPECT_EQ(seconds->selectedText(), refused);
              }
              test::Type(seconds, "59");
              test::Press(dialog, Qt::Key_Return);
            }),
            test::ModalEnd::kOk);
  ASSERT_TRUE(test::WaitUntil([&] { return Refreshes([&] { Tick(1); }); }));
  EXPECT_FALSE(Refreshes([&] { Tick(58); }));
  EXPECT_TRUE(Refreshes([&] { Tick(1); }));
}

TEST_F(MainWindowTest, RealProgramQuitsOrShutsTheLockManagerDown) {
  EngineClient ann;
  ASSERT_EQ(ann.Open("ANN"), kRdmOk);
  const test::Screen screen;
  const auto run = [&](const std::function<void(const test::Window&)>& end) {
    Process program = Process::Start({test::BuildPath("bin/lockview")});
    end(screen.WaitFor("Remote Console - 'lockmgr'"));
    return program.Wait();
  };

  EXPECT_EQ(run([&](const test::Window& main) {
              main.Keys("alt+f ctrl+r");
              screen.WaitFor("Refresh Time").Dismiss("Escape");
              main.Close();
            }),
            0);
  EXPECT_EQ(RdmConnectionState(ann.task), kRdmOk);

  EXPECT_EQ(run([](const test::Window& main) { main.Dismiss("alt+s"); }), 0);
  EXPECT_TRUE(test::WaitUntil([&] { return RdmConnectionState(ann.task) != kRdmOk; }));
}

}  // namespace
}  // namespace tarnel::lockview
