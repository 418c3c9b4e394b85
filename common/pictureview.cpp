#include "common/pictureview.h"

#include <QLabel>
#include <QPixmap>

namespace common {

void showPictureIn(QLabel* label, const QImage& image) {
  if (!label) return;
  label->setScaledContents(true);
  if (image.isNull())
    label->clear();
  else
    label->setPixmap(QPixmap::fromImage(image));
}

}  // namespace common
