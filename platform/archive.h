#pragma once
// Zip archives with a password, on libzip.
//  - Writing adds entries to an archive (created when missing) and replaces
//    entries of the same name; new entries are AES-256 encrypted when a
//    password is given. The archive file is written under a temporary name
//    and renamed into place, so a failed write leaves the old archive as it was.
//  - Reading opens AES-encrypted entries and those of the older zip
//    encryption. Entry names are UTF-8, or Shift-JIS in archives made by
//    older Windows archivers.
//  - Extraction refuses the whole archive when any entry has an absolute
//    path, a ".." component, is a link or holds more or less than the
//    archive declares for it; it extracts into a temporary folder
//    beside the target and moves the result in only when every entry has
//    been read and checked, so a failure leaves the target untouched.
//  - A dealer's data is its owner's only: archives (from their first byte),
//    extracted files and the folders an extraction makes.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

struct ArchiveResult {
  bool ok = true;
  QString message;  // readable reason when !ok
  explicit operator bool() const { return ok; }
  static ArchiveResult failure(const QString& message) { return {false, message}; }
};

// A file's bytes read through the one who holds the file rather than by
// opening it again (a database the engine holds: a descriptor of this
// process closed on it would drop the engine's locks).
struct ArchiveReader {
  qint64 size = 0;
  // Up to `count` bytes from `offset` into `buffer`: the number read, 0 at
  // the end, -1 on an error. Called from several threads at once.
  std::function<qint64(char* buffer, qint64 count, qint64 offset)> read;
};

// One file or folder to put into an archive.
struct ArchiveInput {
  // An existing file or folder; for a file read through `reader`, any
  // existing entry, which lends the archived file its time.
  QString diskPath;
  QString entryName;  // name inside the archive, "/" separated; folders end without "/"
  bool isFolder = false;
  std::shared_ptr<const ArchiveReader> reader;  // when set, the file's bytes come from it
};

struct ArchiveWriteOptions {
  QString password;  // empty: entries are not encrypted
  int level = 0;     // 0 stores; 1..9 deflate at that level
};

// The inputs for everything below `folder` (files and folders, recursively),
// named relative to it and prefixed with `prefix` ("" or "name/").
QList<ArchiveInput> folderInputs(const QString& folder, const QString& prefix = QString());

// Adds (or replaces) the given entries. Fails when there is nothing to add.
ArchiveResult zipAdd(const QString& archivePath, const QList<ArchiveInput>& inputs,
                     const ArchiveWriteOptions& options);

// Extracts every entry into `targetFolder` (created when missing), replacing
// files of the same name. Nothing in the target changes unless the whole
// archive was read successfully. The extraction stops, and fails, once it
// has written `maxBytes`; by default (-1) that is the target's free space
// less a reserve (extractionCap).
ArchiveResult zipExtract(const QString& archivePath, const QString& targetFolder,
                         const QString& password, qint64 maxBytes = -1);
// What an extraction into `folder` may write: its file system's free space
// less a reserve of 5 % of its size, at most 256 MiB.
qint64 extractionCap(const QString& folder);

// The entry names of an archive (folders end in "/"); for checks and tests.
QStringList zipEntryNames(const QString& archivePath, ArchiveResult* result = nullptr);

// The relative path an entry name stands for, "/" separated and without a
// trailing "/"; empty when the name is unsafe (absolute, drive letter, "..")
// or names nothing.
QString safeEntryPath(const QString& entryName);

}  // namespace platform
