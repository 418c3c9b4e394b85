/*
 * Works out where a slip picture lies: the scratch folder from the registry, each screen's staging
 * folder inside it, and the file a picture name stands for.
 */
#include "slips/slippicturefiles.h"

#include <QFileInfo>

#include "common/frame_registry.h"
#include "platform/folders.h"

namespace slips {

namespace {

QString scratchFolder() {
  // Trailing slashes are cut, so "dir/" and "dir" name the same scratch folder.
  QString folder = common::regGet(common::RegKey::BackupTmpPath);
  while (folder.endsWith('/')) folder.chop(1);
  return folder;
}

}  // namespace

QString stagingFolder(const char* stagingName) {
  return fileInFolder(scratchFolder(), QString::fromLatin1(stagingName));
}

void makeStagingFolder(const char* stagingName) {
  const QString scratch = scratchFolder();
  // Nothing is made when the scratch folder is unset or is no folder, or when the staging path is
  // already taken.
  if (scratch.isEmpty() || !QFileInfo(scratch).isDir() || pathTaken(stagingFolder(stagingName))) return;
  platform::makeOwnerFolders(stagingFolder(stagingName));  // owner-only, as the data folders
}

QString locatePictureFile(const QString& name, const QString& staging) {
  // The picture folder is looked in first, so it wins when both folders hold the name.
  for (const QString& folder : {pictureFolder(), staging}) {
    const QString file = fileInFolder(folder, name);
    if (!file.isEmpty() && QFileInfo(file).isFile()) return file;
  }
  return QString();
}

}  // namespace slips
