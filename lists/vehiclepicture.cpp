/*
 * Loads the picture a list row names from the PicturePath folder, looked up on each call. An empty
 * name gives a null image with no message. A name that resolves to no file, or a file that reads
 * as no image, shows the Pic_Mend_p procedure error and also gives a null image.
 */
#include "lists/vehiclepicture.h"

#include <QFileInfo>

#include "common/frame_registry.h"
#include "common/picturefile.h"
#include "common/procerror.h"
#include "platform/picture.h"

namespace lists {

QImage vehiclePicture(const QString& name) {
  if (name.isEmpty()) return {};
  const QString routine = QStringLiteral("Pic_Mend_p");
  // A name that is no plain file name names no file of the folder.
  const QString path = common::fileInFolder(common::regGet(common::RegKey::PicturePath), name);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    const auto e = common::PictureFileError::fileNotFound();
    common::showProcedureError(routine, e.number, e.description);
    return {};
  }
  QImage image = platform::readPicture(path);
  if (image.isNull()) {
    const auto e = common::unreadablePicture(path);
    common::showProcedureError(routine, e.number, e.description);
  }
  return image;
}

}  // namespace lists
