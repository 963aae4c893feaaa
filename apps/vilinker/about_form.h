// The about box, and the icon that it shows.
#pragma once

#include <QIcon>

#include "platform/ui/dialog.h"

namespace tarnel::vilinker {

QIcon ProgramIcon();

class frmAbout : public ui::Dialog {
 public:
  explicit frmAbout(QWidget* parent);
};

}  // namespace tarnel::vilinker
