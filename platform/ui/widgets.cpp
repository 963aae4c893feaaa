/*
 * Steers focus, commands and ownership among a program's windows. Commands and new dialogs both go
 * by the active modal widget: TakesCommands holds back a button that lies behind it, and
 * OwnerWindow puts it before other windows. Option groups work through an event filter that sees
 * the arrow keys before the buttons do.
 */
#include "platform/ui/widgets.h"

#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tarnel::ui {
namespace {

// Lives as long as the first option.
class OptionGroup : public QObject {
 public:
  explicit OptionGroup(const QList<QAbstractButton*>& options)
      : QObject(options.front()), options_(options) {
    for (QAbstractButton* option : options_) option->installEventFilter(this);
  }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // False hands the event on to the button, as for keys that are not arrows.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? 1
                     : key == Qt::Key_Left || key == Qt::Key_Up  ? -1
                                                                 : 0;
    auto* const from = static_cast<QAbstractButton*>(watched);
    // Of three options with the middle one disabled, Right on the first tries 1, skips it and
    // lands on 2. There is no wrapping: past either end the button gets the key itself.
    for (qsizetype i = options_.indexOf(from) + step; step != 0 && i >= 0 && i < options_.size();
         i += step) {
      QAbstractButton* const to = options_[i];
      if (!to->isEnabled() || to->isHidden()) continue;
      // Asked before the click, which may uncheck the option being left.
      if (from->isChecked()) to->click();
      to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
    return false;
  }

  QList<QAbstractButton*> options_;
};

}  // namespace

void FocusControl(QWidget* control) {
  control->setFocus(Qt::TabFocusReason);
  // A field that has the focus already gets no event to select on.
  if (auto* field = qobject_cast<QLineEdit*>(control)) field->selectAll();
}

void EnableControls(std::initializer_list<QWidget*> controls, bool enable) {
  for (QWidget* control : controls) control->setEnabled(enable);
}

bool TakesCommands(const QWidget* control) {
  const QWidget* modal = QApplication::activeModalWidget();
  return control->isVisible() && (modal == nullptr || modal == control->window());
}

void ConnectCommand(QAbstractButton* button, std::function<void()> command) {
  // The button is also the connection's context, so the command is dropped with it.
  QObject::connect(button, &QAbstractButton::clicked, button, [button, run = std::move(command)] {
    if (TakesCommands(button)) run();
  });
}

void GroupOptions(const QList<QAbstractButton*>& options) { new OptionGroup(options); }

int CaptionWidth(const QWidget& window) {
  constexpr int kTitleBarButtons = 130;
  // Measured in bold, so that a caption drawn in bold fits too.
  QFont bold = window.font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

QWidget* OwnerWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Leaves out popups, tool tips and other top-level widgets that cannot sensibly own a dialog.
    const Qt::WindowType type = window->windowType();
    if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog)) return window;
  }
  return nullptr;
}

}  // namespace tarnel::ui
