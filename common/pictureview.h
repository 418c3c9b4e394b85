#pragma once
// A picture box: a label whose picture is stretched to it.
#include <QImage>

class QLabel;

namespace common {

// Shows `image` stretched to the label; a null image clears it.
void showPictureIn(QLabel* label, const QImage& image);

}  // namespace common
