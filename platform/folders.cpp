/*
 * Finds the user's desktop and application-data folders through Qt's standard locations, and
 * derives the system's root, data and backup folders from the latter. makeOwnerFolders climbs by
 * recursion to the first folder that already exists, then creates each missing level on the way
 * back down, each with mode 0700.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>

namespace platform {

QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString applicationDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString defaultRootFolder() { return applicationDataFolder() + QStringLiteral("/ドルカ５３データ"); }
QString defaultDataFolder() { return defaultRootFolder() + QStringLiteral("/Data"); }
QString defaultBackupFolder() { return defaultRootFolder() + QStringLiteral("/BackUp"); }

bool makeOwnerFolders(const QString& path) {
  const QString folder = QDir::cleanPath(QDir(path).absolutePath());
  if (QFileInfo(folder).isDir()) return true;
  const QString parent = QFileInfo(folder).absolutePath();
  // The test parent != folder ends the recursion at the file-system root, whose parent path is
  // itself.
  if (parent != folder && !makeOwnerFolders(parent)) return false;
  if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) == 0) return true;
  // Made meanwhile by someone else: a folder all the same.
  return errno == EEXIST && QFileInfo(folder).isDir();
}

}  // namespace platform
