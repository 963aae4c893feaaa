// The window that asks for patience.
#pragma once

#include <QWidget>

#include "platform/ui/wait_cursor.h"

namespace tarnel::vilinker {

// On the screen, with the wait cursor, for as long as it lives. Meanwhile no other form takes
// commands.
class frmSplash : public QWidget {
 public:
  explicit frmSplash(const QString& message);

 private:
  ui::WaitCursor wait_;
};

}  // namespace tarnel::vilinker
