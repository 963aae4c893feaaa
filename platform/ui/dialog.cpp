#include "platform/ui/dialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/wait_cursor.h"
#include "platform/ui/widgets.h"

namespace tarnel::ui {

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

void Dialog::Create() {
  for (const QDialogButtonBox* buttons : findChildren<QDialogButtonBox*>()) {
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept, Qt::UniqueConnection);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject, Qt::UniqueConnection);
  }
  OnInitDialog();
}

DialogResult Dialog::DoModal() {
  // Qt centres a dialog on its parent and keeps it above. The owner is only borrowed for the run.
  QWidget* const parent = parentWidget();
  if (parent == nullptr) setParent(OwnerWindow(), windowFlags());
  Create();
  const WaitCursorPause pause;
  const int result = exec();
  if (parent == nullptr) setParent(nullptr, windowFlags());
  return result == Accepted ? DialogResult::kOk : DialogResult::kCancel;
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && std::ranges::none_of(findChildren<QPushButton*>(), &QPushButton::isDefault)) {
    OnOK();
  } else {
    QDialog::keyPressEvent(event);
  }
}

// A dialog that starts in an edit field has its text selected, so that typing replaces it.
void Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || focusWidget() != nullptr) return;
  for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) == 0 || !next->isEnabled() || !next->isVisible()) {
      continue;
    }
    if (qobject_cast<QLineEdit*>(next) != nullptr) FocusControl(next);
    return;
  }
}

}  // namespace tarnel::ui
