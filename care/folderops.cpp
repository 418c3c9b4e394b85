/*
 * Carries out the file and folder steps of backup and restore with POSIX calls and Qt, and turns
 * every failure into a CareError. copyTree and copyFiles first check that the source can be
 * listed, then create owner-only folders and pass each file to copyFile. copyFile tries a hard
 * link first and falls back to QFile::copy. The sync functions fsync each entry, so a finished
 * copy can then be moved into place with renameKeeping, renameReplacing or exchangeFolders.
 */
#include "care/folderops.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "care/careerror.h"
#include "platform/folders.h"
#include "platform/wholefile.h"

namespace care {
namespace {

// Lists hidden and system entries too and leaves out . and .., so clearing and copying skip
// nothing the folder holds and never revisit a folder.
constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Folders copied hold a dealer's data: owner-only, as the data folder.
void makeFolder(const QString& path) {
  if (!platform::makeOwnerFolders(path)) throw CareError::pathNotFound(path);
}

// A source the user may not read fails the copy naming it, with the reason.
void mustRead(const QString& path, int mode) {
  if (::access(native(path).constData(), mode) != 0) throw CareError::readFailed(path, errno);
}

// A folder whose entries cannot be listed would be copied as empty.
void mustList(const QString& folder) { mustRead(folder, R_OK | X_OK); }

// With Refused and a target already there, both the link and QFile::copy fail, and the copy ends
// with accessError on the target.
void copyFile(const QString& from, const QString& to, bool link, Existing existing = Existing::Refused) {
  // One that cannot go fails the copy below.
  if (existing == Existing::Replaced && QFileInfo::exists(to)) QFile::remove(to);
  // A failed link, for example across file systems, falls through to a byte copy.
  if (link && ::link(native(from).constData(), native(to).constData()) == 0) return;
  // Cleared so that an errno left by the failed link is not read as the copy's own failure.
  errno = 0;
  if (QFile::copy(from, to)) return;
  // A full disk is said as such; a source that cannot be read is named.
  if (errno == ENOSPC || errno == EDQUOT) throw CareError::writeFailed(to, errno);
  // Throws readFailed when the source cannot be read; only otherwise is the target blamed.
  mustRead(from, R_OK);
  throw CareError::accessError(to);
}

void syncEntry(const QString& path, int flags) {
  // O_NOFOLLOW makes a symbolic link at `path` fail the open instead of syncing what it points to.
  const int fd = ::open(native(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw CareError::writeFailed(path, errno);
  // EINVAL: a file system with nothing to force.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  // Saved before close, which may overwrite errno.
  const int failure = errno;
  ::close(fd);
  if (!synced) throw CareError::writeFailed(path, failure);
}

QDir::Filters taking(QDir::Filters filters, Entries entries) {
  // RegularOnly adds NoSymLinks and drops System, so links, pipes, sockets and devices are not
  // listed; All passes the filters unchanged.
  return entries == Entries::RegularOnly ? (filters | QDir::NoSymLinks) & ~QDir::System : filters;
}

}  // namespace

void clearFolder(const QString& folder, const QString& sparing) {
  const QDir dir(folder);
  if (!dir.exists()) return;
  for (const QFileInfo& entry : dir.entryInfoList(kEverything)) {
    // An empty `sparing` spares nothing.
    if (!sparing.isEmpty() && entry.fileName() == sparing) continue;
    // A link to a folder is removed as a link, so the content it points to is never deleted.
    const bool removed = entry.isDir() && !entry.isSymLink()
                             ? QDir(entry.filePath()).removeRecursively()
                             : QFile::remove(entry.filePath());
    if (!removed) throw CareError::accessError(entry.filePath());
  }
}

void renameKeeping(const QString& from, const QString& to) {
  // RENAME_NOREPLACE makes the check for an existing `to` and the rename one step, so no file can
  // appear at `to` in between.
  if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                  RENAME_NOREPLACE) == 0)
    return;
  // ENOENT counts as a missing source only when `from` is really gone; a missing folder on the
  // `to` side falls through to accessError.
  if (errno == ENOENT && !QFileInfo::exists(from)) throw CareError::fileNotFound(from);
  if (errno == EEXIST) throw CareError::fileExists(to);
  throw CareError::accessError(from);
}

void renameReplacing(const QString& from, const QString& to) {
  // POSIX rename replaces an existing `to` in one step on the same file system.
  if (std::rename(native(from).constData(), native(to).constData()) != 0)
    throw CareError::accessError(from);
}

void replaceWholeFile(const QString& path, const QByteArray& bytes) {
  // A nonzero return is taken as the error number of the failed write.
  if (const int failure = platform::replaceFile(path, bytes)) throw CareError::writeFailed(path, failure);
}

void linkOrCopyFile(const QString& from, const QString& to) { copyFile(from, to, true); }

void deleteFiles(const QString& folder) {
  const QDir dir(folder);
  if (!dir.exists()) throw CareError::pathNotFound(folder);
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    if (!QFile::remove(file.filePath())) throw CareError::accessError(file.filePath());
}

void copyFiles(const QString& from, const QString& to, Entries entries) {
  mustList(from);
  // Each file is copied without linking and with Existing::Refused, so a name already in `to`
  // fails the copy.
  for (const QFileInfo& file : QDir(from).entryInfoList(taking(QDir::Files | QDir::Hidden | QDir::System, entries)))
    copyFile(file.filePath(), QDir(to).filePath(file.fileName()), false);
}

void copyTree(const QString& from, const QString& to, bool link, Entries entries, Existing existing) {
  if (!QFileInfo(from).isDir()) throw CareError::pathNotFound(from);
  mustList(from);
  makeFolder(to);
  const QDir root(from);
  QDirIterator it(from, taking(kEverything, entries), QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    // Example: from=/d, entry /d/a/b.txt and to=/t give the target /t/a/b.txt.
    const QString target = to + "/" + root.relativeFilePath(entry.filePath());
    if (entry.isDir()) {
      if (!entry.isSymLink()) mustList(entry.filePath());  // a link is not followed
      makeFolder(target);
    } else {
      makeFolder(QFileInfo(target).absolutePath());
      copyFile(entry.filePath(), target, link, existing);
    }
  }
}

void syncTree(const QString& folder) {
  QDirIterator it(folder, kEverything, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    // Links, pipes, sockets and devices are skipped; only regular files and folders are opened and
    // forced.
    if (entry.isSymLink() || !(entry.isFile() || entry.isDir())) continue;
    syncEntry(entry.filePath(), entry.isDir() ? O_RDONLY | O_DIRECTORY : O_RDONLY);
  }
  syncFolder(folder);
}

void syncFolder(const QString& folder) { syncEntry(folder, O_RDONLY | O_DIRECTORY); }
void syncFile(const QString& path) { syncEntry(path, O_RDONLY); }

void exchangeFolders(const QString& a, const QString& b) {
  // RENAME_EXCHANGE fails unless both names exist on one file system; any failure is reported as
  // accessError on `b`.
  if (::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(), RENAME_EXCHANGE) != 0)
    throw CareError::accessError(b);
}

}  // namespace care
