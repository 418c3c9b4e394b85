#include "platform/archive_zip.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>

#include <cerrno>
#include <mutex>

#include "platform/ioerror.h"

namespace platform::archive_detail {

ZipHandle::~ZipHandle() {
  if (zip_) zip_discard(zip_);
}

bool ZipHandle::open(const QString& path, int flags, QString* error) {
  // Through a source of our own rather than zip_open, which hands back only
  // libzip's code: the system error behind a failed open is kept to be told.
  zip_error_t e;
  zip_error_init(&e);
  if (zip_source_t* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &e)) {
    zip_ = zip_open_from_source(source, flags, &e);
    if (!zip_) zip_source_free(source);
  }
  if (!zip_) *error = zipErrorText(&e);
  zip_error_fini(&e);
  return zip_ != nullptr;
}

bool ZipHandle::close(QString* error) {
  // libzip creates its temporary file, and gives the finished archive,
  // the mode the umask leaves of 0666 (an archive it replaces keeps that
  // one's): owner-only from the first byte, as every archive here is. The
  // umask is the process's: closes in two threads take turns, or the later
  // would restore the earlier's owner-only mask and leave it set.
  static std::mutex umaskChange;
  int closed = 0;
  {
    const std::lock_guard<std::mutex> lock(umaskChange);
    const mode_t umaskBefore = ::umask(S_IRWXG | S_IRWXO);
    closed = zip_close(zip_);
    ::umask(umaskBefore);
  }
  if (closed == 0) {
    zip_ = nullptr;
    return true;
  }
  *error = zipErrorText(zip_);
  return false;  // the destructor discards the changes
}

QString zipErrorText(zip_t* zip) { return zipErrorText(zip_get_error(zip)); }

QString zipErrorText(zip_error_t* error) {
  if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
    return ioErrorText(zip_error_code_system(error));
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD: return QStringLiteral("パスワードが違います。");
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS: return QStringLiteral("書庫の形式ではないか、書庫が壊れています。");
    case ZIP_ER_CRC: return QStringLiteral("書庫のデータが壊れています。");
    case ZIP_ER_EXISTS: return QStringLiteral("同じ名前のファイルが既にあります。");
    case ZIP_ER_NOENT: return ioErrorText(ENOENT);
    case ZIP_ER_OPEN: return QStringLiteral("ファイルを開けません。");
    case ZIP_ER_MEMORY: return QStringLiteral("メモリが不足しています。");
    default: return QStringLiteral("書庫を処理できません。（コード %1）").arg(zip_error_code_zip(error));
  }
}

QString describeFailure(const QString& what, const QString& name) { return what + "\n" + name; }

bool isPasswordError(int zipErrorCode) {
  return zipErrorCode == ZIP_ER_WRONGPASSWD || zipErrorCode == ZIP_ER_NOPASSWD;
}

QString entryName(zip_t* zip, zip_uint64_t index) {
  const char* raw = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
  if (!raw) return QString();
  const QByteArray bytes(raw);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString name = utf8(bytes);
  if (!utf8.hasError()) return name;
  QStringDecoder sjis("Shift_JIS");
  if (sjis.isValid()) {
    name = sjis(bytes);
    if (!sjis.hasError()) return name;
  }
  return QString::fromUtf8(zip_get_name(zip, index, ZIP_FL_ENC_GUESS));
}

bool entryIsLink(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

}  // namespace platform::archive_detail
