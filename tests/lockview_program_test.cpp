// The real lockview on a real lock manager, used from the keyboard alone: one client holds a write
// lock, a second waits for it, and the console removes the first.
#include <csignal>
#include <thread>

#include "apps/lockview/console.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/test_client.h"
#include "tests/support/database.h"
#include "tests/support/process.h"
#include "tests/support/screen.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using namespace std::chrono_literals;
using test::EngineClient;
using test::Process;

constexpr std::string_view kTitle = "Remote Console - 'lockmgr'";

class LockviewProgramTest : public test::DatabaseTest {
 protected:
  // Whether `condition` holds for what a second console sees.
  bool Observed(const std::function<bool(const lockview::LmTables&)>& condition) {
    return test::WaitUntil(
        [&] { return observer.QueryGeneralStatus() == kRdmOk && condition(observer.tables()); });
  }

  test::Screen screen;
  lockview::Console observer;
};

TEST_F(LockviewProgramTest, KillUserHandsTheLockOverAndTheConsoleOutlivesItsLockManager) {
  Process manager = Process::Start({test::BuildPath("bin/lockmgr")});
  ASSERT_TRUE(test::WaitUntil([] { return rdm::ConnectTo(kRdmDefaultLockMgr).valid(); }));
  ASSERT_TRUE(observer.Connect({.userName = "OBSERVER"}));

  // The holder's commit must fail once it has been removed: its change is lost.
  Process holder = Process::Fork([] { return EngineClient::HoldUntilRemoved(kRecDocClass); });
  ASSERT_TRUE(Observed([](const auto& tables) { return tables.counters().granted == 1; }));
  Process waiter = Process::Fork([] { return EngineClient::WaitAndStore(kRecDocClass); });
  ASSERT_TRUE(Observed([](const auto& tables) { return tables.QueueItems() == 1; }));

  Process program = Process::Start({test::BuildPath("bin/lockview")});
  const test::Window main = screen.WaitFor(kTitle);
  // From the first button to the list of users, where typing a name selects it; then back to
  // "Kill User ->".
  main.Keys("Tab Tab Tab Tab Tab Tab");
  main.Type("HOLDER");
  main.Keys("shift+Tab space");
  EXPECT_EQ(waiter.Wait(), 0);
  EXPECT_EQ(holder.Wait(), 0);
  EngineClient reader;
  ASSERT_EQ(reader.Open("READER"), kRdmOk);
  EXPECT_THAT(reader.All(kRecDocClass), testing::ElementsAre(test::Numbers{2, 2}));

  manager.Signal(SIGKILL);
  manager.Wait();
  const test::Window broken = screen.WaitFor("Remote Console - '<broken connection>'");
  // A few timed refreshes later, and after a tour of the views, it is still there.
  std::this_thread::sleep_for(3s);
  broken.Keys("alt+u alt+f alt+g");
  EXPECT_TRUE(broken.IsOpen());
  EXPECT_TRUE(program.IsRunning());
  broken.Keys("alt+q");
  EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
}  // namespace tarnel
