#include "platform/wholefile.h"

#include <QSaveFile>

#include <cerrno>

namespace platform {

int replaceFile(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions) {
  QSaveFile file(path);
  errno = 0;
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       (!permissions || file.setPermissions(*permissions)) && file.write(bytes) == bytes.size();
  if (written && file.commit()) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace platform
