#include "platform/instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <unistd.h>

#include "platform/filelock.h"

namespace platform {
namespace {

// True when the lock file failed because nothing can be made in `folder`: a
// read-only mount or share, a folder of another user, a file or nothing where
// the folder should be. No other copy can hold a lock there either, so the
// copy goes without that lock rather than being taken for a second copy.
bool cannotWriteIn(const QString& folder, int openError) {
  if (openError == 0) return false;  // the file is there and held
  return openError == EROFS || !QFileInfo(folder).isDir() ||
         ::access(QFile::encodeName(folder).constData(), W_OK) != 0;
}

QString keyFileName(QString programKey) {
  programKey.replace('/', '_');
  return programKey;
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

QString InstanceLock::lockFolder() {
  QByteArray env = qgetenv("DOLKA_RUNTIME_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath() + QString("/dolka53-%1").arg(::getuid());
  return base + "/dolka53";
}

bool InstanceLock::acquire(const QString& programKey, const QString& dataFolder) {
  release();
  const QString dir = lockFolder();
  QDir().mkpath(dir);
  const FileLock own = lockNamedFile(dir + "/" + keyFileName(programKey) + ".lock", 0600, true);
  if (own.fd < 0 && !cannotWriteIn(dir, own.openError)) return false;
  if (!dataFolder.isEmpty() && QFileInfo(dataFolder).isDir()) {
    // Every user of the folder must be able to take this one.
    const QString path = dataFolder + "/." + keyFileName(programKey) + "-lock";
    const FileLock shared = lockNamedFile(path, 0666, true);
    folderFd_ = shared.fd;
    if (folderFd_ >= 0) {
      folderLockPath_ = path;
    } else if (!cannotWriteIn(dataFolder, shared.openError)) {
      if (own.fd >= 0) ::close(own.fd);
      return false;
    }
  }
  fd_ = own.fd;
  held_ = true;
  return true;
}

void InstanceLock::release() {
  if (folderFd_ >= 0) {
    QFile::remove(folderLockPath_);  // still held: nobody takes it in between
    ::close(folderFd_);
    folderFd_ = -1;
    folderLockPath_.clear();
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  held_ = false;
}

}  // namespace platform
