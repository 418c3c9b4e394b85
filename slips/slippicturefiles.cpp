#include "slips/slippicturefiles.h"

#include <QFileInfo>

#include "common/frame_registry.h"

namespace slips {

QString stagingFolder() {
  QString folder = common::regGet(common::RegKey::BackupTmpPath);
  while (folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString locatePictureFile(const QString& name) {
  for (const QString& folder : {pictureFolder(), stagingFolder()}) {
    const QString file = fileInFolder(folder, name);
    if (!file.isEmpty() && QFileInfo(file).isFile()) return file;
  }
  return QString();
}

}  // namespace slips
