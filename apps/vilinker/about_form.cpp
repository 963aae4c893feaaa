/*
 * Draws the program's icon in code, and fills the about box with that icon and the version.
 */
#include "apps/vilinker/about_form.h"

#include <QPainter>

#include "apps/vilinker/session.h"
#include "platform/ui/text.h"
#include "ui_about_form.h"

namespace tarnel::vilinker {

// A page that an arrow carries off, drawn on a grid of 32 by 32.
QIcon ProgramIcon() {
  constexpr int kGrid = 32;
  constexpr int kScale = 4;
  QPixmap picture(kGrid * kScale, kGrid * kScale);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates are grid units; the picture itself is 128 pixels wide and high.
  painter.scale(kScale, kScale);

  painter.setPen(Qt::darkGray);
  painter.setBrush(Qt::white);
  painter.drawRect(3, 2, 19, 27);
  for (const int y : {7, 11, 15}) painter.drawLine(7, y, 18, y);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::darkBlue);
  painter.drawPolygon(
      QPolygon{{12, 20}, {23, 20}, {23, 15}, {31, 23}, {23, 31}, {23, 26}, {12, 26}});
  // The painter must let go of the picture before the return turns it into an icon.
  painter.end();
  return picture;
}

frmAbout::frmAbout(QWidget* parent) : Dialog(parent) {
  constexpr int kIconSize = 48;
  // The form may go at the end of the constructor, as the widgets belong to the dialog.
  Ui::frmAbout form;
  form.setupUi(this);
  form.imgIcon->setPixmap(ProgramIcon().pixmap(kIconSize));
  form.lblVersion->setText(ui::ToQt(kVersion));
  connect(form.cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tarnel::vilinker
