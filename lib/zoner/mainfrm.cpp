#include "lib/zoner/mainfrm.h"

#include <utility>

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace tarnel {

CMainFrame::CMainFrame(std::string_view caption, std::function<void()> onClose)
    : onClose_(std::move(onClose)) {
  setWindowTitle(ui::ToQt(caption));
}

void CMainFrame::FitFrame(QWidget* form, Placement placement) {
  // As in a dialog, Enter presses the button that has the focus.
  for (QPushButton* button : form->findChildren<QPushButton*>()) button->setAutoDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(form);
  layout->activate();

  const QRect desktop = screen()->availableGeometry();
  move(placement == Placement::kTopLeft ? desktop.topLeft() : desktop.center() - rect().center());
  show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (ui::TakesCommands(this)) onClose_();
}

}  // namespace tarnel
