// The hourglass.
#pragma once

#include <vector>

#include <QCursor>

namespace tarnel::ui {

// Shows the wait cursor for its lifetime. Nests, and does nothing where there is no display.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Brings the normal cursors back for its lifetime, while the program waits for the user. Message
// boxes, file dialogs and Dialog::DoModal do this themselves.
class WaitCursorPause {
 public:
  WaitCursorPause();
  ~WaitCursorPause();
  WaitCursorPause(const WaitCursorPause&) = delete;
  WaitCursorPause& operator=(const WaitCursorPause&) = delete;

 private:
  std::vector<QCursor> suspended_;  // innermost first
};

}  // namespace tarnel::ui
