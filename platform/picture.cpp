#include "platform/picture.h"

#include <QImageReader>

namespace platform {

QImage readPicture(QImageReader& reader, QSize bound) {
  // A phone keeps a photo taken upright as the sensor's landscape pixels and
  // notes in the file how to turn them: the picture is shown and printed
  // turned, as it was taken.
  reader.setAutoTransform(true);
  bound = bound.boundedTo(kLargestPicture).expandedTo(QSize(1, 1));
  // The size is that of the pixels as stored, before turning.
  const QSize size = reader.size();
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) bound.transpose();
  if (size.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
    reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return reader.read();
}

QImage readPicture(const QString& path) {
  QImageReader reader(path);
  return readPicture(reader);
}

QSize pictureTooLargeToRead(const QString& path) {
  QImageReader reader(path);
  const QSize size = reader.size();
  // A kind read at a reduced size never is (readPicture).
  if (!size.isValid() || reader.supportsOption(QImageIOHandler::ScaledSize)) return {};
  // What decoding it whole takes, in the form it would be decoded to.
  const QImage::Format format = reader.imageFormat();
  const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  const qint64 bytes = (qint64(size.width()) * bits + 31) / 32 * 4 * size.height();
  if (bytes <= qint64(QImageReader::allocationLimit()) * 1024 * 1024) return {};
  return size;
}

}  // namespace platform
