/*
 * Holds a flock on a folder's descriptor. The lock is exclusive just long enough to clear
 * leftovers when no other run holds the folder, then shared until the descriptor closes.
 */
#include "care/folderworklock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace care {

FolderWorkLock::FolderWorkLock(const QString& folder, const std::function<void(LeftoverAge)>& removeLeftovers) {
  fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int alone;
  do alone = ::flock(fd_, LOCK_EX | LOCK_NB);
  while (alone != 0 && errno == EINTR);
  if (alone == 0) {
    removeLeftovers(LeftoverAge::Any);
  } else if (errno != EWOULDBLOCK) {
    removeLeftovers(LeftoverAge::IdleHour);
    return;
  }
  // Another run's cleaning holds it only for a moment.
  while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
  }
}

FolderWorkLock::~FolderWorkLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool oldEnough(const QString& path, LeftoverAge age) {
  if (age == LeftoverAge::Any) return true;
  const QDateTime changed = QFileInfo(path).lastModified();
  // An unreadable modification time never counts as old.
  return changed.isValid() && changed.secsTo(QDateTime::currentDateTime()) >= 3600;
}

}  // namespace care
