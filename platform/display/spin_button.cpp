/*
 * Stacks two arrow buttons and turns their clicks, and the Up and Down keys, into the widget's two
 * signals. It keeps no value of its own; the owner acts on the signals.
 */
#include "platform/display/spin_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnel::display {
namespace {

// Leaves a rim around the arrows where the highlight from paintEvent shows; it is the sign of
// keyboard focus.
constexpr int kFocusMargin = 1;

QToolButton* AddArrow(QWidget& owner, const char* name, Qt::ArrowType direction) {
  auto* arrow = new QToolButton(&owner);
  arrow->setObjectName(name);
  arrow->setAccessibleName(name);
  arrow->setArrowType(direction);
  // A click must not take the focus from the spin button, whose keyPressEvent handles the arrow
  // keys.
  arrow->setFocusPolicy(Qt::NoFocus);
  // Together the arrows are about as high as a push button.
  const int line = owner.fontMetrics().height();
  arrow->setFixedSize(line * 3 / 2, line * 7 / 8);
  // The owner's layout has to be installed before this call, as the constructor does.
  owner.layout()->addWidget(arrow);
  return arrow;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kFocusMargin, kFocusMargin, kFocusMargin, kFocusMargin);
  column->setSpacing(0);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  connect(AddArrow(*this, "up", Qt::UpArrow), &QToolButton::clicked, this, &SpinButton::SpinUp);
  connect(AddArrow(*this, "down", Qt::DownArrow), &QToolButton::clicked, this,
          &SpinButton::SpinDown);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    Q_EMIT SpinUp();
  } else if (event->key() == Qt::Key_Down) {
    Q_EMIT SpinDown();
  } else {
    // The base class ignores the event, so other keys travel on to the parent.
    QWidget::keyPressEvent(event);
  }
}

void SpinButton::paintEvent(QPaintEvent* /*event*/) {
  if (hasFocus()) QPainter(this).fillRect(rect(), palette().highlight());
}

}  // namespace tarnel::display
