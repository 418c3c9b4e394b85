#include "common/pictureview.h"

#include <QLabel>
#include <QPixmap>

namespace common {

namespace {
// The image a label shows and the pixmap made of it, so that showing the same
// image again (a slip screen shows its picture after every key) leaves the
// label alone instead of making and painting the pixmap again.
constexpr char kShownImage[] = "dolkaShownImage";
constexpr char kShownPixmap[] = "dolkaShownPixmap";

bool shows(const QLabel* label, const QImage& image) {
  const QPixmap shown = label->pixmap();
  if (image.isNull()) return shown.isNull() && label->text().isEmpty();
  return !shown.isNull() && label->property(kShownImage).toLongLong() == image.cacheKey() &&
         label->property(kShownPixmap).toLongLong() == shown.cacheKey();
}
}  // namespace

void showPictureIn(QLabel* label, const QImage& image) {
  if (!label) return;
  label->setScaledContents(true);
  if (shows(label, image)) return;
  if (image.isNull()) {
    label->clear();
    return;
  }
  label->setPixmap(QPixmap::fromImage(image));
  label->setProperty(kShownImage, image.cacheKey());
  label->setProperty(kShownPixmap, label->pixmap().cacheKey());
}

}  // namespace common
