/*
 * Writes whole files through QSaveFile and reports each failure as an errno: replaceFile opens
 * unbuffered, sets the permissions, writes, syncs and commits in that order, stopping at the first
 * step that fails.
 */
#include "platform/wholefile.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool syncWritten(QFileDevice& file) {
  // A file system that cannot sync (EINVAL) is taken at its word, as Qt does.
  return ::fsync(file.handle()) == 0 || errno == EINVAL;
}

bool commitWhole(QSaveFile& file) { return syncWritten(file) && file.commit(); }

int closeWritten(QFileDevice& file) {
  errno = 0;
  file.close();
  if (file.error() == QFileDevice::NoError) return 0;
  return errno != 0 ? errno : EIO;
}

int replaceFile(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions) {
  QSaveFile file(path);
  // Cleared first so that an errno left by an earlier call is never reported; a failure that sets
  // none becomes EIO.
  errno = 0;
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       (!permissions || file.setPermissions(*permissions)) && file.write(bytes) == bytes.size();
  if (written && commitWhole(file)) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace platform
