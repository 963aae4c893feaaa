// The spin button: two arrows that step something which its owner keeps.
#pragma once

#include <QWidget>

namespace tarnel::display {

// A click on an arrow, or the Up or Down key, raises one signal. Holding the mouse button does
// not repeat it, since a step may open a message box. The arrows are the child buttons named
// "up" and "down".
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);

 Q_SIGNALS:
  void SpinUp();
  void SpinDown();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarnel::display
