/*
 * Finds Qt widgets as a user would and sends them mouse and key events. An action on a control
 * first checks that it is visible and enabled, then activates its window, and only then sends
 * events; an unusable control fails the test and gets none. Waiting runs the event loop, so the
 * program under test goes on working meanwhile. RunModal plays a script from a timer, since the
 * call that opens a modal dialog doesn't return until the dialog is closed.
 */
#include "tests/support/widgets.h"

#include <exception>
#include <optional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "tests/support/process.h"

namespace tarnel::test {
namespace {

QString WithoutMnemonic(QString text) { return text.remove('&').trimmed(); }

bool Usable(const QWidget* control) {
  const bool usable = control->isVisible() && control->isEnabled();
  EXPECT_TRUE(usable) << control->objectName().toStdString() << " is hidden or disabled";
  return usable;
}

// The offscreen platform has no window manager to hand the focus back when a dialog closes.
void Activate(QWidget* window) {
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  EXPECT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == window; }))
      << window->windowTitle().toStdString() << " does not become active";
}

// Takes the first column of the top-level rows; the children of tree items are left out.
std::vector<std::string> Items(const QAbstractItemModel* model) {
  std::vector<std::string> items;
  for (int row = 0; row < model->rowCount(); ++row) {
    items.push_back(model->index(row, 0).data().toString().toStdString());
  }
  return items;
}

}  // namespace

QWidget* ControlByText(const QWidget& window, const QString& text) {
  std::vector<QWidget*> found;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // Dialogs owned by the window are among its children too, and their controls are skipped.
    // isVisibleTo also accepts the controls of a window that has yet to be shown.
    if (widget->window() != window.window() || !widget->isVisibleTo(&window)) continue;
    if (WithoutMnemonic(widget->property("text").toString()) != text) continue;
    const auto* label = qobject_cast<QLabel*>(widget);
    // A label stands for the field it points to. One without a buddy doesn't count, and so cannot
    // clash with a button of the same text.
    if (label != nullptr && label->buddy() != nullptr) found.push_back(label->buddy());
    if (qobject_cast<QAbstractButton*>(widget) != nullptr) found.push_back(widget);
  }
  if (found.size() != 1) {
    throw std::runtime_error(std::to_string(found.size()) + " controls read " + text.toStdString());
  }
  return found.front();
}

void Show(QWidget& window) {
  window.show();
  Activate(&window);
}

bool ProcessEventsUntil(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, std::chrono::milliseconds(kPatience).count());
}

void Click(QWidget* control) {
  if (!Usable(control)) return;
  Activate(control->window());
  // A check box may be wider than its text, and does not react beside it.
  constexpr int kIndicatorX = 6;
  QPoint at = control->rect().center();
  // A box 200 pixels wide has its centre at x = 99, which may lie beyond a short text. Only x
  // changes; y stays in the middle.
  if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
    at.setX(kIndicatorX);
  }
  QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

void Click(const QWidget& window, const QString& text) { Click(ControlByText(window, text)); }

void ClickItem(QAbstractItemView* list, const QString& text) {
  const QAbstractItemModel* model = list->model();
  const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                             Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_FALSE(found.empty()) << "no item " << text.toStdString();
  if (!Usable(list)) return;
  Activate(list->window());
  // Must precede visualRect, whose result depends on the scroll position and counts from the
  // viewport, which is also what receives the click.
  list->scrollTo(found.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.front()).center());
}

void Type(QLineEdit* field, const QString& text) {
  if (!Usable(field)) return;
  Activate(field->window());
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  for (const QChar character : text) {
    // The text travels with the event and the key code stays unknown, so characters without a key
    // code of their own can be typed as well.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), {});
  }
}

void Choose(QComboBox* combo, const QString& text) {
  const int row = combo->findText(text);
  ASSERT_GE(row, 0) << "no item " << text.toStdString();
  if (!Usable(combo)) return;
  Activate(combo->window());
  combo->setFocus();
  // Going through the opened list makes the combo box report a user's choice, with its `activated`
  // signal, which setting its index directly would not.
  QTest::keyClick(combo, Qt::Key_F4);
  QAbstractItemView* list = combo->view();
  list->setCurrentIndex(combo->model()->index(row, 0));
  QTest::keyClick(list, Qt::Key_Return);
}

void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  Activate(window.window());
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
}

std::vector<std::string> Items(const QComboBox* combo) { return Items(combo->model()); }

std::vector<std::string> Items(const QAbstractItemView* list) { return Items(list->model()); }

ModalEnd RunModal(const std::function<void()>& open, const ModalScript& script) {
  // In a nested call this is the dialog already open, which must not be taken for the new one.
  const QWidget* outer = QApplication::activeModalWidget();
  std::optional<ModalEnd> end;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == outer) return;
    // The script runs the event loop itself, and a running timer would start it a second time.
    poll.stop();
    Activate(dialog);
    try {
      script(*dialog);
    } catch (const std::exception& error) {  // must not pass through the message loop
      ADD_FAILURE() << error.what();
    }
    if (dialog->isVisible()) {
      end = ModalEnd::kLeftOpen;
      // The qualified name calls the base class directly, past any override of done().
      dialog->QDialog::done(QDialog::Rejected);
    } else {
      end = dialog->result() == QDialog::Accepted ? ModalEnd::kOk : ModalEnd::kCancel;
    }
  });
  poll.start(1);
  open();
  // Still empty when `open` returned without a modal dialog that the timer could catch.
  EXPECT_TRUE(end.has_value()) << "no modal dialog was opened";
  return end.value_or(ModalEnd::kLeftOpen);
}

ModalEnd RunModal(ui::Dialog& dialog, const ModalScript& script) {
  return RunModal([&] { dialog.DoModal(); }, script);
}

}  // namespace tarnel::test
