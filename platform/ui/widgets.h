// Small operations on widgets that many windows need.
#pragma once

#include <initializer_list>

class QWidget;

namespace tarnel::ui {

// Moves the focus as the Tab key would, so that an edit field has its text selected.
void FocusControl(QWidget* control);

void EnableControls(std::initializer_list<QWidget*> controls, bool enable);

// The window that owns a box or dialog opened now: the innermost modal dialog, else the active
// window, else any visible one. Null while the program shows nothing.
QWidget* OwnerWindow();

}  // namespace tarnel::ui
