// Running a real program on a screen of its own, as its host and its user would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/posted_message.h"
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

namespace tarnel::test {

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

// A top-level window on the Screen. Every action first makes it the active window. Whatever cannot
// be done in time throws, which fails the test and ends it.
class Window {
 public:
  // Key names as xdotool knows them, separated by blanks: "alt+s Tab Return".
  void Keys(std::string_view keys) const;
  void Type(const std::string& text) const;

  // Points count from the top left corner of the client area.
  void Click(Point at) const;
  void DoubleClick(Point at) const;
  void Drag(Point from, Point to) const;

  // Asks it to close, as the close box does.
  void Close() const;

  std::string Title() const;
  Size ClientSize() const;
  bool IsOpen() const;
  void WaitUntilClosed() const;

  // Presses the keys that end a dialog or box, and waits until it is gone.
  void Dismiss(std::string_view keys = "Return") const;

 private:
  friend class Screen;
  explicit Window(std::string id) : id_(std::move(id)) {}

  void Activate() const;
  void Mouse(Point at, std::vector<std::string> then) const;

  std::string id_;
};

// A private X server with a window manager. While it lives it is the DISPLAY of every program that
// is started. Declare it after the TempRoot, in which it keeps its files, and before the programs.
class Screen {
 public:
  static constexpr Size kSize{1280, 1024};

  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen();

  // Waits until a window of exactly that title is shown. Of several, it is the uppermost.
  Window WaitFor(std::string_view title) const;

  // As WaitFor, for a box that bears the same title as its owner.
  Window WaitFor(std::string_view title, const Window& otherThan) const;

  // The titles of the windows that are shown now, the uppermost first.
  std::vector<std::string> Titles() const;

 private:
  Window Await(std::string_view title, std::string_view excludedId) const;

  Process server_;
  std::vector<std::unique_ptr<ScopedEnvironment>> environment_;
  std::optional<Process> windowManager_;
};

// A program of build/bin, started as the administration program starts it: with "-W:" and "-M:"
// behind `arguments`.
class HostedProgram {
 public:
  HostedProgram(std::string_view name, std::vector<std::string> arguments);

  // Waits for its end and returns the completion code. Fails the test unless the program exits
  // with 0, which it doesn't after a sanitizer's finding, and has posted exactly one message.
  std::optional<int32_t> WaitForCode();

  Process& process() { return process_; }

 private:
  Process Start(std::string_view name, std::vector<std::string> arguments);

  os::MessageWindow host_;
  Process process_;
};

}  // namespace tarnel::test
