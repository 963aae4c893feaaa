// The base of every windowed program's application object, and the body of its main().
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarnel::ui {

// Connects the process to the desktop and installs the real message boxes, which carry `title`
// unless a caller gives a caption. When no display is named or none answers, boxes go to standard
// error and the message loop is skipped, so that a run which needs no window still works and every
// run ends in order. One lives in main(), longer than every window:
//
//   int main(int argc, char** argv) {
//     const ui::Desktop desktop("Tarnel Administration");
//     return CZonerApp(ui::CommandLine(argc, argv)).Run();
//   }
class Desktop {
 public:
  explicit Desktop(std::string_view title);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The program's arguments joined by blanks, without its name.
std::string CommandLine(int argc, const char* const* argv);

class Application : public QObject {
 public:
  // InitInstance; then, if that succeeded and left a main window, the message loop until that
  // window closes or Quit is called; then ExitInstance, whose result is returned. A main
  // window that finds no display is reported, and makes the result 1.
  int Run();

  // Ends the message loop without asking any window. Called from InitInstance, it skips the loop.
  void Quit();

  // Names the window whose closing or hiding ends the program. Not owned; the caller shows it. May
  // be changed while the program runs, and may be null.
  void SetMainWindow(QWidget* window);
  QWidget* MainWindow() const { return mainWindow_; }

 protected:
  virtual bool InitInstance() = 0;
  virtual int ExitInstance() { return 0; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> mainWindow_;
  QEventLoop loop_;
  bool quit_ = false;
};

// Brings the screen up to date in the middle of long work. Takes no input from the user.
void Repaint();

// Shows a window ahead of long work, and returns once it is drawn: the window manager takes a
// moment to put it on the screen. Takes no input from the user either.
void ShowDrawn(QWidget& window);

}  // namespace tarnel::ui
