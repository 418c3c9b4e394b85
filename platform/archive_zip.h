#pragma once
// libzip helpers shared by the archive writer and reader (not public API).
#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

namespace platform::archive_detail {

// An open archive, discarded unless closed on purpose.
class ZipHandle {
 public:
  ZipHandle() = default;
  ~ZipHandle();
  ZipHandle(const ZipHandle&) = delete;
  ZipHandle& operator=(const ZipHandle&) = delete;

  // Opens with zip_open flags; on failure returns false and fills `error`.
  bool open(const QString& path, int flags, QString* error);
  // Writes the archive (under a temporary name, owner-only from its first
  // byte, then renamed); false and `error` when that fails, in which case
  // the old file stays.
  bool close(QString* error);
  zip_t* get() const { return zip_; }

 private:
  zip_t* zip_ = nullptr;
};

// The libzip error of an archive as the user is told it: the system error it
// carries in the system's words (ioErrorText), libzip's own reasons in
// Japanese; never libzip's English text.
QString zipErrorText(zip_t* zip);
QString zipErrorText(zip_error_t* error);
// True when the error means a missing or wrong password.
bool isPasswordError(int zipErrorCode);
// What failed and the file or entry it concerns, a line each, as the user is
// told it.
QString describeFailure(const QString& what, const QString& name);

// The name of entry `index`, decoded (UTF-8, else Shift-JIS).
QString entryName(zip_t* zip, zip_uint64_t index);
// True when entry `index` is a symbolic link.
bool entryIsLink(zip_t* zip, zip_uint64_t index);

// True when the WinZip AES entry `index` (with stat `st`) carries a valid
// authentication code for `password`.
bool aesEntryAuthentic(zip_t* zip, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password);

}  // namespace platform::archive_detail

namespace platform {
struct ArchiveInput;
}

namespace platform::archive_detail {

// Writes a new archive at `path` whose files are stored (not compressed) and
// encrypted with WinZip AES-256, the format libzip and 7-Zip read. The
// encryption runs through OpenSSL over large blocks. Later inputs of a name
// replace earlier ones. The file is written under a temporary name and
// renamed into place. On failure: false, `error` and, when an input could
// not be read, that input in `failedPath` (empty when writing the archive
// failed).
bool writeStoredAesArchive(const QString& path, const QList<ArchiveInput>& inputs, const QByteArray& password,
                           QString* error, QString* failedPath);

}  // namespace platform::archive_detail
