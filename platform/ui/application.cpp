#include "platform/ui/application.h"

#include <array>
#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QWindow>

#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text.h"

namespace tarnel::ui {
namespace {

constexpr const char* kNoScreen = "offscreen";

bool displayMissing = false;

// The window systems to try, in order. Qt would abort the process if none of them answered, so the
// last needs no display. X comes before Wayland, which lets no program place its windows.
std::string Platforms() {
  std::string platforms = qgetenv("QT_QPA_PLATFORM").toStdString();
  if (platforms.empty()) {
    platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland";
  }
  return platforms + ';' + kNoScreen;
}

void ReportMissingDisplay() {
  const QString display = qEnvironmentVariable("DISPLAY");
  const QString why = display.isEmpty() ? "DISPLAY is not set" : "cannot connect to " + display;
  std::cerr << FromQt(QApplication::applicationName())
            << ": there is no display to open the window on (" << FromQt(why) << ").\n";
}

}  // namespace

struct Desktop::State {
  // Qt gets a command line of its own: it would take some of the programs' switches for its own.
  std::array<std::string, 3> words{os::ProgramFile(), "-platform", Platforms()};
  std::array<char*, 4> argv{words[0].data(), words[1].data(), words[2].data(), nullptr};
  int argc = static_cast<int>(words.size());
  QApplication application{argc, argv.data()};
};

Desktop::Desktop(std::string_view title) {
  // What Qt has to say about a missing display would bury our own texts.
  QLoggingCategory::setFilterRules("default.warning=false\nqt.qpa.*=false");
  state_ = std::make_unique<State>();
  QApplication::setApplicationName(ToQt(title));
  QApplication::setQuitOnLastWindowClosed(false);

  displayMissing =
      QApplication::platformName() == kNoScreen && !qgetenv("QT_QPA_PLATFORM").contains(kNoScreen);
  if (displayMissing) return;
  QLoggingCategory::setFilterRules({});
  os::SetMessageBoxHandler(RunMessageBox);
}

Desktop::~Desktop() { os::SetMessageBoxHandler({}); }

std::string CommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

int Application::Run() {
  if (InitInstance() && mainWindow_ != nullptr && !quit_) {
    if (displayMissing) {
      ReportMissingDisplay();
      ExitInstance();
      return EXIT_FAILURE;
    }
    loop_.exec();
  }
  return ExitInstance();
}

void Application::Quit() {
  quit_ = true;
  loop_.quit();
}

void Application::SetMainWindow(QWidget* window) {
  if (mainWindow_ != nullptr) mainWindow_->removeEventFilter(this);
  mainWindow_ = window;
  if (window != nullptr) window->installEventFilter(this);
}

bool Application::eventFilter(QObject* /*watched*/, QEvent* event) {
  // Sent once a close was accepted or a dialog has ended, and not when the window is minimised.
  if (event->type() == QEvent::HideToParent) Quit();
  return false;
}

void Repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void ShowDrawn(QWidget& window) {
  // A window that starts minimised, or on another desktop, is never exposed.
  constexpr int kAttempts = 100;
  constexpr os::Milliseconds kPause{10};
  window.show();
  Repaint();
  for (int attempt = 0; attempt < kAttempts && !window.windowHandle()->isExposed(); ++attempt) {
    os::Sleep(kPause);
    Repaint();
  }
  window.repaint();
  Repaint();
}

}  // namespace tarnel::ui
