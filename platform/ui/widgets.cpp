#include "platform/ui/widgets.h"

#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace tarnel::ui {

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
  QObject::connect(button, &QAbstractButton::clicked, button, [button, run = std::move(command)] {
    if (TakesCommands(button)) run();
  });
}

int CaptionWidth(const QWidget& window) {
  constexpr int kTitleBarButtons = 130;
  QFont bold = window.font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

QWidget* OwnerWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog)) return window;
  }
  return nullptr;
}

}  // namespace tarnel::ui
