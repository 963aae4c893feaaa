/*
 * Pushes and pops Qt's stack of override cursors, so that nested waits unwind in turn and a pause
 * can empty the stack and refill it.
 */
#include "platform/ui/wait_cursor.h"

#include <QGuiApplication>

namespace tarnel::ui {
namespace {

bool HasCursor() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

WaitCursor::WaitCursor() {
  if (HasCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  if (HasCursor()) QGuiApplication::restoreOverrideCursor();
}

WaitCursorPause::WaitCursorPause() {
  while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
    // Copied first, because restoring destroys the cursor that the pointer refers to.
    suspended_.push_back(*cursor);
    QGuiApplication::restoreOverrideCursor();
  }
}

WaitCursorPause::~WaitCursorPause() {
  // The outermost cursor lies at the back and goes on first, which rebuilds the old order.
  for (; !suspended_.empty(); suspended_.pop_back()) {
    QGuiApplication::setOverrideCursor(suspended_.back());
  }
}

}  // namespace tarnel::ui
