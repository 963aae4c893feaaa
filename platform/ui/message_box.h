// The real message boxes. Programs call os::ShowMessageBox, which ui::Desktop leads here.
#pragma once

#include "platform/os/message_box.h"

namespace tarnel::ui {

// Shows the box above the window the user is working in. Escape and the close box give the answer
// that changes least.
os::BoxAnswer RunMessageBox(const os::MessageBox& box);

}  // namespace tarnel::ui
