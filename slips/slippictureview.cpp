/*
 * Keeps a QLabel showing a SlipPicture's image through its listener, and hands the open-file
 * dialog to the picture as its chooser.
 */
#include "slips/slippictureview.h"

#include "common/openfile.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace slips {

void bindPictureLabel(SlipPicture& picture, QLabel* label) {
  QPointer<QLabel> guarded(label);
  picture.setPictureListener([guarded](const QImage& image) { showPictureIn(guarded, image); });
  // The current picture is shown at once, not only after the next change.
  showPictureIn(label, picture.picture());
}

PictureChooser fileDialogChooser(QWidget* parent) { return common::openFileDialogChooser(parent); }

}  // namespace slips
