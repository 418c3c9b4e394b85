#include "platform/instance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::~InstanceLock() { release(); }

QString InstanceLock::lockFolder() {
  QByteArray env = qgetenv("DOLKA_RUNTIME_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath() + QString("/dolka53-%1").arg(::getuid());
  return base + "/dolka53";
}

bool InstanceLock::acquire(const QString& programKey) {
  release();
  const QString dir = lockFolder();
  QDir().mkpath(dir);
  QString name = programKey;
  name.replace('/', '_');
  const QByteArray path = QFile::encodeName(dir + "/" + name + ".lock");
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::release() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform
