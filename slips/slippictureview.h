#pragma once
// The slip screens' side of the vehicle picture: the picture box (a QLabel
// whose picture is stretched to it) and the open-file dialog.
#include <QImage>

#include "common/pictureview.h"
#include "slips/slippicture.h"

class QLabel;
class QWidget;

namespace slips {

// Shows `image` stretched to the label; a null image clears it.
using common::showPictureIn;

// Keeps the label showing the model's picture.
void bindPictureLabel(SlipPicture& picture, QLabel* label);

// The open-file dialog as a chooser for SlipPicture.
PictureChooser fileDialogChooser(QWidget* parent);

}  // namespace slips
