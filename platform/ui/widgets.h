// Small operations on widgets that many windows need.
#pragma once

#include <functional>
#include <initializer_list>

#include <QList>

class QAbstractButton;
class QWidget;

namespace tarnel::ui {

// Moves the focus as the Tab key would, so that an edit field has its text selected.
void FocusControl(QWidget* control);

void EnableControls(std::initializer_list<QWidget*> controls, bool enable);

// Makes the options one group for the arrow keys, however they are laid out: Right and Down move
// to the next enabled one in the list, Left and Up to the one before, and a move away from the
// chosen option chooses the one that it reaches. There is at least one option.
void GroupOptions(const QList<QAbstractButton*>& options);

// Whether the control's window is shown, and no modal dialog lies above it.
bool TakesCommands(const QWidget* control);

// Runs `command` when the button is clicked while it takes commands. A mnemonic clicks its button
// only after a moment, when the one before it may have opened a dialog or closed the window.
void ConnectCommand(QAbstractButton* button, std::function<void()> command);

// The width at which a window's title bar shows its whole caption.
int CaptionWidth(const QWidget& window);

// The window that owns a box or dialog opened now: the innermost modal dialog, else the active
// window, else any visible one. Null while the program shows nothing.
QWidget* OwnerWindow();

}  // namespace tarnel::ui
