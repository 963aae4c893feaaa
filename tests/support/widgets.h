// Driving real widgets with input events on Qt's offscreen platform. The target that holds this
// also holds the main() of such tests.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

#include "platform/ui/dialog.h"

class QAbstractItemView;
class QComboBox;
class QLineEdit;

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tarnel::test {

// The control of that object name. Throws, and so fails the test, when there is none.
template <typename T = QWidget>
T* Find(const QWidget& window, const QString& name) {
  T* control = window.findChild<T*>(name);
  if (control == nullptr) throw std::runtime_error("no control named " + name.toStdString());
  return control;
}

// The visible control that the user knows by `text`, written without its "&": a button, check box
// or radio button, or the field that a label of that text points to. Throws unless there is
// exactly one.
QWidget* ControlByText(const QWidget& window, const QString& text);

template <typename T = QWidget>
T* Control(const QWidget& window, const QString& text) {
  T* control = qobject_cast<T*>(ControlByText(window, text));
  if (control == nullptr) throw std::runtime_error("wrong kind of control: " + text.toStdString());
  return control;
}

// Shows a window and waits until it is active, as the keyboard needs it to be.
void Show(QWidget& window);

// Runs the message loop until `condition` holds. False when it never does.
bool ProcessEventsUntil(const std::function<bool()>& condition);

// What the user does. A control that is hidden or disabled fails the test.
void Click(QWidget* control);
void Click(const QWidget& window, const QString& text);
void ClickItem(QAbstractItemView* list, const QString& text);
void Type(QLineEdit* field, const QString& text);    // replaces the text
void Choose(QComboBox* combo, const QString& text);  // from the opened list
void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});  // to the focus

std::vector<std::string> Items(const QComboBox* combo);
std::vector<std::string> Items(const QAbstractItemView* list);

enum class ModalEnd { kOk, kCancel, kLeftOpen };
using ModalScript = std::function<void(QDialog&)>;

// Calls `open`, which must run a modal dialog, and plays `script` on that dialog once it is active.
// A dialog that the script leaves open is then closed without its handlers. Calls may nest:
//
//   EXPECT_EQ(RunModal([&] { Click(form, "Language..."); },
//                      [](QDialog& dialog) { Press(dialog, Qt::Key_Escape); }),
//             ModalEnd::kCancel);
ModalEnd RunModal(const std::function<void()>& open, const ModalScript& script);
ModalEnd RunModal(ui::Dialog& dialog, const ModalScript& script);

}  // namespace tarnel::test
