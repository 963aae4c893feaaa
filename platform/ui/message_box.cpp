/*
 * Turns a request for a message box into a QMessageBox, runs it and turns the pressed button back
 * into an answer. The list from ButtonsOf serves three ends: its first entry is the default unless
 * the caller names another, its last is what Escape gives, and the result is looked up in it.
 * Reordering the entries therefore changes what the keys do.
 */
#include "platform/ui/message_box.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/widgets.h"

namespace tarnel::ui {
namespace {

using os::BoxAnswer;

QMessageBox::Icon IconOf(os::BoxIcon icon) {
  switch (icon) {
    case os::BoxIcon::kNone:
      break;
    case os::BoxIcon::kStop:
      return QMessageBox::Critical;
    case os::BoxIcon::kQuestion:
      return QMessageBox::Question;
    case os::BoxIcon::kExclamation:
      return QMessageBox::Warning;
    case os::BoxIcon::kInformation:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

struct Button {
  QMessageBox::StandardButton id;
  BoxAnswer answer;
};

// From the usual default to the answer that changes least.
std::vector<Button> ButtonsOf(os::BoxButtons buttons) {
  constexpr Button kOk{QMessageBox::Ok, BoxAnswer::kOk};
  constexpr Button kCancel{QMessageBox::Cancel, BoxAnswer::kCancel};
  constexpr Button kYes{QMessageBox::Yes, BoxAnswer::kYes};
  constexpr Button kNo{QMessageBox::No, BoxAnswer::kNo};
  constexpr Button kRetry{QMessageBox::Retry, BoxAnswer::kRetry};
  switch (buttons) {
    case os::BoxButtons::kOk:
      break;
    case os::BoxButtons::kOkCancel:
      return {kOk, kCancel};
    case os::BoxButtons::kYesNo:
      return {kYes, kNo};
    case os::BoxButtons::kYesNoCancel:
      return {kYes, kNo, kCancel};
    case os::BoxButtons::kRetryCancel:
      return {kRetry, kCancel};
  }
  return {kOk};
}

// A box is as wide as its text, and a short text would leave the caption cut.
void MakeRoomForCaption(QMessageBox& window) {
  // The spacer has no height and spans the columns of a new last row, so it only widens the box.
  // The grid owns it once it is released; with another kind of layout the width stays as it is.
  if (auto* grid = qobject_cast<QGridLayout*>(window.layout())) {
    auto spacer = std::make_unique<QSpacerItem>(CaptionWidth(window), 0, QSizePolicy::Minimum);
    grid->addItem(spacer.release(), grid->rowCount(), 0, 1, grid->columnCount());
  }
}

}  // namespace

BoxAnswer RunMessageBox(const os::MessageBox& box) {
  QMessageBox window(OwnerWindow());
  window.setWindowTitle(box.caption.empty() ? QApplication::applicationName() : ToQt(box.caption));
  window.setIcon(IconOf(box.icon));
  window.setTextFormat(Qt::PlainText);  // Names from files and the database are no markup.
  // A text comes out empty when the message file is missing.
  window.setText(box.text.empty() ? QApplication::applicationName() + " Error." : ToQt(box.text));

  const std::vector<Button> buttons = ButtonsOf(box.buttons);
  for (const Button& button : buttons) {
    window.addButton(button.id);
    // For kYesNo without a preference this picks Yes, the front entry; with kNo as the default
    // answer it picks No.
    if (button.answer == box.defaultAnswer.value_or(buttons.front().answer)) {
      window.setDefaultButton(button.id);
    }
  }
  window.setEscapeButton(buttons.back().id);
  MakeRoomForCaption(window);

  // Suspends a wait cursor for as long as the user has to answer.
  const WaitCursorPause pause;
  const int pressed = window.exec();
  for (const Button& button : buttons) {
    if (button.id == pressed) return button.answer;
  }
  // Reached when exec returns the id of no listed button; that counts as Escape does.
  return buttons.back().answer;
}

}  // namespace tarnel::ui
