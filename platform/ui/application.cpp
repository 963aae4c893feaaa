#include "platform/ui/application.h"

#include <array>
#include <iostream>

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>

#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text.h"

namespace tarnel::ui {
namespace {

// Qt would abort the process on finding no display.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

struct Desktop::State {
  // Qt gets a command line of its own: it would take some of the programs' switches for its own.
  std::string program = os::ProgramFile();
  std::string offscreen[2] = {"-platform", "offscreen"};
  std::array<char*, 4> argv{program.data(), offscreen[0].data(), offscreen[1].data(), nullptr};
  int argc = HasDisplay() ? 1 : 3;
  QApplication application{argc, argv.data()};
};

Desktop::Desktop(std::string_view title) : state_(std::make_unique<State>()) {
  QApplication::setApplicationName(ToQt(title));
  QApplication::setQuitOnLastWindowClosed(false);
  if (HasDisplay()) {
    os::SetMessageBoxHandler(RunMessageBox);
  } else {
    QLoggingCategory::setFilterRules("default.warning=false");  // They would bury our own texts.
  }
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
    if (HasDisplay()) {
      loop_.exec();
    } else {
      std::cerr << FromQt(QApplication::applicationName())
                << ": there is no display to open the window on (DISPLAY is not set).\n";
    }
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

}  // namespace tarnel::ui
