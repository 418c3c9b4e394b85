/*
 * Recognises staged-picture file names and empties a staging folder of them, but refuses folders
 * that are relative, missing, the root or a home folder.
 */
#include "slips/slipscratch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace slips {

bool isStagedPicture(const QString& fileName) {
  // Six or more digits, "_", exactly twelve digits, then an optional extension with no slash:
  // "000123_" plus twelve digits plus ".jpg" matches, while a number of two digits does not.
  static const QRegularExpression staged(QStringLiteral("^\\d{6,}_\\d{12}(\\.[^/\\\\]+)?$"));
  return staged.match(fileName).hasMatch();
}

namespace {

bool safeFolder(const QString& folder) {
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
  const QFileInfo info(folder);
  if (!info.isDir()) return false;
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || QDir(canonical).isRoot()) return false;
  const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
  if (canonical == home) return false;
  // The folder that holds the users' home folders, and any such folder itself.
  const QString homes = QFileInfo(home).absolutePath();
  // With home "/home/u", this refuses "/home" itself and any folder directly in it, such as
  // "/home/v".
  if (canonical == homes || QFileInfo(canonical).absolutePath() == homes) return false;
  return true;
}

}  // namespace

int clearStagedPictures(const QString& folder) {
  if (!safeFolder(folder)) return 0;
  int deleted = 0;
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    // Links are skipped, so a file a link points to is never deleted through it.
    if (file.isSymLink() || !file.isFile() || !isStagedPicture(file.fileName())) continue;
    // A file that cannot be removed stays and is not counted.
    if (QFile::remove(file.absoluteFilePath())) ++deleted;
  }
  return deleted;
}

}  // namespace slips
