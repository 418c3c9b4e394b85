#include "platform/picture.h"

#include <QImageReader>

namespace platform {

QImage readPicture(QImageReader& reader, QSize bound) {
  bound = bound.boundedTo(kLargestPicture).expandedTo(QSize(1, 1));
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
    reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return reader.read();
}

QImage readPicture(const QString& path) {
  QImageReader reader(path);
  return readPicture(reader);
}

}  // namespace platform
