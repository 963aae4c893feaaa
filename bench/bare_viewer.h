// What the viewer is measured against: the plainest way to show a page with Qt.
#pragma once

#include <QImageReader>
#include <QRect>

namespace tarnel::bench {

// The page that `reader` stands on.
inline QImage ReadAndScale(QImageReader& reader, QSize room) {
  return reader.read().scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Where ixzoner puts its viewer: on the right two thirds of the screen.
inline QRect ViewerPlace(const QRect& screen) {
  return screen.adjusted(screen.width() / 3, 0, 0, 0);
}

}  // namespace tarnel::bench
