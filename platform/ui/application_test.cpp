/*
 * Starts applications from a script to show when the message loop runs and what ends it. Play
 * queues a message before it calls Run, so the message arrives only if the loop turns.
 */
#include "platform/ui/application.h"

#include <QTimer>
#include <gmock/gmock.h>

#include "platform/ui/dialog.h"

namespace tarnel::ui {
namespace {

class ScriptedApplication : public Application {
 public:
  // Runs with `init` as its start-up and `inLoop` as its first message. Tells whether that came.
  bool Play(std::function<bool()> init, const std::function<void()>& inLoop) {
    init_ = std::move(init);
    bool looped = false;
    // Dies with this call and takes an undelivered timer along; a later loop would otherwise run
    // it on locals that are gone.
    const QObject context;
    QTimer::singleShot(0, &context, [&] {
      looped = true;
      inLoop();
    });
    EXPECT_EQ(Run(), kExitCode);
    return looped;
  }

  bool Open(QWidget& window) {
    SetMainWindow(&window);
    window.show();
    return true;
  }

 private:
  // Neither 0 nor EXIT_FAILURE, so the result must come from ExitInstance, even after a failed
  // start.
  static constexpr int kExitCode = 7;

  bool InitInstance() override { return init_(); }
  int ExitInstance() override { return kExitCode; }

  std::function<bool()> init_;
};

TEST(ApplicationTest, TheLoopNeedsASuccessfulStartAndAMainWindow) {
  QWidget window;
  ScriptedApplication failing;
  // The main window is in place here, so the failed start alone must skip the loop. Quit ends a
  // loop that runs after all.
  EXPECT_FALSE(failing.Play([&] { return !failing.Open(window); }, [&] { failing.Quit(); }));
  ScriptedApplication windowless;
  EXPECT_FALSE(windowless.Play([] { return true; }, [&] { windowless.Quit(); }));
  ScriptedApplication closing;
  EXPECT_FALSE(closing.Play([&] { return closing.Open(window) && window.close(); },
                            [&] { closing.Quit(); }));
}

TEST(ApplicationTest, OnlyTheEndOfThePresentMainWindowEndsTheLoop) {
  QWidget first;
  Dialog second;
  ScriptedApplication application;
  bool outlivedFirst = false;
  application.Play([&] { return application.Open(first); },
                   [&] {
                     application.Open(second);
                     first.close();
                     second.showMinimized();
                     // Fires only if neither the close nor the minimising ended the loop; reject
                     // then hides the present main window, which does end it.
                     QTimer::singleShot(20, &second, [&] {
                       outlivedFirst = true;
                       second.reject();
                     });
                   });
  EXPECT_TRUE(outlivedFirst);
}

}  // namespace
}  // namespace tarnel::ui
