/*
 * onSmallDisk runs the body in a child that first mounts a size-limited tmpfs over the folder in a
 * mount namespace of its own. A reserved answer tells the parent that nothing could be mounted.
 * fillDisk pads a file there to leave the chosen room.
 */
#include "testsupport/smalldisk.h"

#include <QFile>

#include <sched.h>
#include <sys/mount.h>

#include "testsupport/testsupport.h"

namespace testsupport {
namespace {

// What a child answers when it could mount nothing: no body says this.
const QByteArray kNoMount = QByteArrayLiteral("\x01no small file system");

bool mountSmallDisk(const QString& folder, qint64 bytes) {
  // A plain mount namespace needs privilege; when that fails, a user namespace is tried with it.
  if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // Nothing mounted here reaches the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const QByteArray size = "size=" + QByteArray::number(bytes);
  return mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size.constData()) == 0;
}

}  // namespace

std::optional<QByteArray> onSmallDisk(const QString& folder, qint64 bytes, const std::function<QByteArray()>& body) {
  const QByteArray said = inChildProcess([&] { return mountSmallDisk(folder, bytes) ? body() : kNoMount; });
  if (said == kNoMount) return std::nullopt;
  return said;
}

bool fillDisk(const QString& path, qint64 diskBytes, qint64 roomLeft) {
  QFile filler(path);
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  // With roomLeft -1 the target is twice the disk, so only a short write stops the loop; a 4 MB
  // disk with 8 KB left gets 4 MB minus 8 KB, written in 4096-byte pages.
  const qint64 fill = roomLeft < 0 ? 2 * diskBytes : diskBytes - roomLeft;
  const QByteArray page(4096, 'f');
  for (qint64 n = 0; n < fill; n += page.size())
    if (filler.write(page) != page.size()) break;
  return true;
}

}  // namespace testsupport
