#include "platform/instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// An exclusive lock on `path`, taken again when the file was replaced or
// removed meanwhile (its last holder removes it); -1 while another holds it.
int lockFile(const QString& path, mode_t mode) {
  const QByteArray name = QFile::encodeName(path);
  for (;;) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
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
  const int fd = lockFile(dir + "/" + keyFileName(programKey) + ".lock", 0600);
  if (fd < 0) return false;
  if (!dataFolder.isEmpty() && QFileInfo(dataFolder).isDir()) {
    // Every user of the folder must be able to take this one.
    const QString path = dataFolder + "/." + keyFileName(programKey) + "-lock";
    folderFd_ = lockFile(path, 0666);
    if (folderFd_ < 0) {
      ::close(fd);
      return false;
    }
    folderLockPath_ = path;
  }
  fd_ = fd;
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
}

}  // namespace platform
