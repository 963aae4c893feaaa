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
  PreCreateWindow();
  OnCreate(caption);
}

// Asks for a caption and a system menu, and for no other buttons.
void CMainFrame::PreCreateWindow() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void CMainFrame::OnCreate(std::string_view caption) { setWindowTitle(ui::ToQt(caption)); }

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
  OnSysCommand();
}

// Close is the only command of the system menu that the window manager leaves to the program.
void CMainFrame::OnSysCommand() {
  if (ui::TakesCommands(this)) onClose_();
}

}  // namespace tarnel
