/*
 * Takes a non-blocking flock on a named file, creating it when absent. It returns the held
 * descriptor, or the errno of the open or lock that failed. It retries until the path still names
 * the inode it locked.
 */
#include "platform/filelock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The file opened for writing where this user may, for reading otherwise.
int openLockFile(const QByteArray& name, mode_t mode) {
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
  // Permission or read-only errors fall back to a read-only open, which flock still accepts.
  if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
  return ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, mode);
}

}  // namespace

FileLock lockNamedFile(const QString& path, mode_t mode, bool exclusive) {
  const QByteArray name = QFile::encodeName(path);
  for (;;) {
    FileLock lock;
    const int fd = openLockFile(name, mode);
    if (fd < 0) {
      lock.openError = errno;
      return lock;
    }
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      lock.lockError = errno;
      ::close(fd);
      return lock;
    }
    struct stat held {}, named {};
    // A file removed or replaced after the open leaves this lock on an inode the path no longer
    // names, so the descriptor is closed and the loop starts again.
    if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      lock.fd = fd;
      return lock;
    }
    ::close(fd);
  }
}

}  // namespace platform
