#include "lib/zoner/mainfrm.h"

#include <utility>

#include <QCloseEvent>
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
