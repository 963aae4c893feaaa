// bare_viewer FILE: shows the first page of the file, and does nothing else.
#include "bench/bare_viewer.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  QLabel label;
  label.setGeometry(tarnel::bench::ViewerPlace(label.screen()->geometry()));
  QImageReader reader(QApplication::arguments().value(1));
  label.setPixmap(QPixmap::fromImage(tarnel::bench::ReadAndScale(reader, label.size())));
  label.show();
  return QApplication::exec();
}
