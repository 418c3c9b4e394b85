// Reading zip archives and extracting them safely.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/archive.h"
#include "platform/archive_zip.h"
#include "platform/folders.h"
#include "platform/ioerror.h"
#include "platform/wholefile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using archive_detail::describeFailure;
using archive_detail::ZipHandle;

struct PlannedEntry {
  zip_uint64_t index;
  QString name;          // as stored
  QString relativePath;  // checked, "/" separated
  bool isFolder;
};

// Every entry with its checked path; a failure names the first bad entry.
ArchiveResult planEntries(zip_t* zip, std::vector<PlannedEntry>* plan) {
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const QString name = archive_detail::entryName(zip, index);
    const QString path = safeEntryPath(name);
    if (path.isEmpty())
      return ArchiveResult::failure(describeFailure("書庫に安全でない名前が含まれているため展開できません。", name));
    if (archive_detail::entryIsLink(zip, index))
      return ArchiveResult::failure(describeFailure("書庫にリンクが含まれているため展開できません。", name));
    plan->push_back({index, name, path, name.endsWith('/') || name.endsWith('\\')});
  }
  return {};
}

QString readFailure(const PlannedEntry& entry, zip_error_t* error) {
  if (archive_detail::isPasswordError(zip_error_code_zip(error)))
    return describeFailure("パスワードが違います。", entry.name);
  return describeFailure("展開できません。", entry.name) + "\n" + archive_detail::zipErrorText(error);
}

bool isAes(const zip_stat_t& st) {
  return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
         (st.encryption_method == ZIP_EM_AES_128 || st.encryption_method == ZIP_EM_AES_192 ||
          st.encryption_method == ZIP_EM_AES_256);
}

// AES entries of the second WinZip format store no CRC (7z writes them so),
// which libzip reports as a CRC error after a complete read. Such an entry is
// sound when its authentication code holds.
bool isMissingAesCrc(zip_t* zip, const PlannedEntry& entry, const zip_stat_t& st, zip_error_t* error,
                     zip_uint64_t bytesRead, const QByteArray& password) {
  return zip_error_code_zip(error) == ZIP_ER_CRC && isAes(st) && (st.valid & ZIP_STAT_SIZE) &&
         bytesRead == st.size &&
         archive_detail::aesEntryAuthentic(zip, entry.index, st, password);
}

// What an extraction may still write; it stops when that is used up, so a
// crafted archive cannot fill the disk.
struct Budget {
  qint64 left;
  bool exceeded = false;
};

// Runs a write on an extracted file unless one failed before; a failure
// keeps the errno it left (EIO when none) in `failure`.
template <class Write>
void noteWrite(int* failure, const Write& write) {
  if (*failure != 0) return;
  errno = 0;
  if (!write()) *failure = errno != 0 ? errno : EIO;
}

ArchiveResult writeFailure(const QString& diskPath, int code) {
  return ArchiveResult::failure(describeFailure("ファイルを書き込めません。", diskPath) + "\n" + ioErrorText(code));
}

// Copies the entry's data into `out`; the libzip error stays in `in`, a
// failed write's errno in `writeFailed`. An entry that holds more than the
// archive declares for it (`declared`, when it declares a size) is a damaged
// or forged archive: the copy stops at once and sets `oversized`.
bool copyEntry(zip_file_t* in, QFile& out, zip_uint64_t* bytesRead, int* writeFailed, Budget& budget,
               zip_uint64_t declared, bool* oversized) {
  char buffer[64 * 1024];
  zip_int64_t n;
  while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
    *bytesRead += static_cast<zip_uint64_t>(n);
    if (*bytesRead > declared) {
      *oversized = true;
      return true;
    }
    budget.left -= n;
    if (budget.left < 0) {
      budget.exceeded = true;
      return true;
    }
    noteWrite(writeFailed, [&] { return out.write(buffer, n) == n; });
  }
  noteWrite(writeFailed, [&] { return out.flush(); });
  return n == 0;
}

ArchiveResult extractFile(zip_t* zip, const PlannedEntry& entry, const QString& diskPath,
                          const QByteArray& password, Budget& budget) {
  zip_stat_t st;
  zip_stat_init(&st);
  zip_stat_index(zip, entry.index, 0, &st);
  zip_file_t* in = zip_fopen_index(zip, entry.index, 0);
  if (!in) return ArchiveResult::failure(readFailure(entry, zip_get_error(zip)));
  QFile out(diskPath);
  if (!makeOwnerFolders(QFileInfo(diskPath).absolutePath()) || !out.open(QIODevice::WriteOnly)) {
    zip_fclose(in);
    return ArchiveResult::failure(describeFailure("ファイルを作成できません。", diskPath));
  }
  out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // a dealer's data is the owner's only
  zip_uint64_t bytesRead = 0;
  int writeFailed = 0;
  bool oversized = false;
  const zip_uint64_t declared =
      (st.valid & ZIP_STAT_SIZE) ? st.size : std::numeric_limits<zip_uint64_t>::max();
  const bool complete = copyEntry(in, out, &bytesRead, &writeFailed, budget, declared, &oversized) ||
                        isMissingAesCrc(zip, entry, st, zip_file_get_error(in), bytesRead, password);
  // An entry that ends before the size the archive declares for it is as
  // damaged as one that holds more (libzip reads an encrypted entry of no
  // stored bytes as an empty file without complaint).
  const bool cutShort = complete && !budget.exceeded && (st.valid & ZIP_STAT_SIZE) && bytesRead < st.size;
  ArchiveResult result;
  if (oversized || cutShort) result = ArchiveResult::failure(describeFailure("書庫のデータが壊れています。", entry.name));
  else if (budget.exceeded) result = ArchiveResult::failure(describeFailure("展開先の空き容量が足りません。", entry.name));
  else if (!complete) result = ArchiveResult::failure(readFailure(entry, zip_file_get_error(in)));
  else if (writeFailed != 0) result = writeFailure(diskPath, writeFailed);
  zip_fclose(in);
  if (result && (st.valid & ZIP_STAT_MTIME))
    out.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
  // The close may tell of a write the disk did not keep. After a failed write
  // the file is dropped with the staging folder.
  if (writeFailed == 0) writeFailed = closeWritten(out);
  if (result && writeFailed != 0) result = writeFailure(diskPath, writeFailed);
  return result;
}

// Moves the contents of `from` into `to`, merging folders, replacing files.
bool moveInto(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (!makeOwnerFolders(QFile::decodeName(to.c_str()))) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    const fs::path target = to / e.path().filename();
    if (e.is_directory() && fs::is_directory(fs::symlink_status(target))) {
      if (!moveInto(e.path(), target, ec)) return false;
    } else {
      fs::rename(e.path(), target, ec);
      if (ec) return false;
    }
  }
  return !ec;
}

}  // namespace

QString safeEntryPath(const QString& entryName) {
  QString name = entryName;
  name.replace('\\', '/');
  static const QRegularExpression drive("^[A-Za-z]:");
  if (name.startsWith('/') || drive.match(name).hasMatch()) return QString();
  QStringList parts;
  for (const QString& part : name.split('/', Qt::SkipEmptyParts)) {
    if (part == "..") return QString();
    if (part != ".") parts << part;
  }
  return parts.join('/');
}

QStringList zipEntryNames(const QString& archivePath, ArchiveResult* result) {
  QStringList names;
  ZipHandle zip;
  QString error;
  if (!zip.open(archivePath, ZIP_RDONLY, &error)) {
    if (result) *result = ArchiveResult::failure(error);
    return names;
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i)
    names << archive_detail::entryName(zip.get(), static_cast<zip_uint64_t>(i));
  if (result) *result = {};
  return names;
}

qint64 extractionCap(const QString& folder) {
  QString existing = QDir::cleanPath(QDir(folder).absolutePath());
  while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath())
    existing = QFileInfo(existing).absolutePath();
  const QStorageInfo storage(existing);
  if (!storage.isValid()) return 0;
  // Something is left for the system and the programs that keep running.
  const qint64 reserve = std::min<qint64>(storage.bytesTotal() / 20, qint64(256) << 20);
  return std::max<qint64>(0, storage.bytesAvailable() - reserve);
}

ArchiveResult zipExtract(const QString& archivePath, const QString& targetFolder,
                         const QString& password, qint64 maxBytes) {
  ZipHandle zip;
  QString error;
  if (!zip.open(archivePath, ZIP_RDONLY | ZIP_CHECKCONS, &error))
    return ArchiveResult::failure(describeFailure("書庫を開けません。", QDir::toNativeSeparators(archivePath)) +
                                  "\n" + error);
  if (!password.isEmpty()) zip_set_default_password(zip.get(), password.toUtf8().constData());
  std::vector<PlannedEntry> plan;
  if (ArchiveResult planned = planEntries(zip.get(), &plan); !planned) return planned;

  const QFileInfo target(QDir::cleanPath(QDir(targetFolder).absolutePath()));
  if (!makeOwnerFolders(target.absolutePath()))
    return ArchiveResult::failure(describeFailure("フォルダを作成できません。", target.absolutePath()));
  Budget budget{maxBytes >= 0 ? maxBytes : extractionCap(target.absolutePath())};
  errno = 0;
  QTemporaryDir staging(target.absolutePath() + "/." + target.fileName() + ".extract-XXXXXX");
  if (!staging.isValid())
    return ArchiveResult::failure(describeFailure("作業フォルダを作成できません。", target.absolutePath()) + "\n" +
                                  ioErrorText(errno));
  for (const PlannedEntry& entry : plan) {
    const QString diskPath = staging.path() + "/" + entry.relativePath;
    if (entry.isFolder) {
      if (!makeOwnerFolders(diskPath))
        return ArchiveResult::failure(describeFailure("フォルダを作成できません。", diskPath));
    } else if (ArchiveResult extracted = extractFile(zip.get(), entry, diskPath, password.toUtf8(), budget);
               !extracted) {
      return extracted;
    }
  }
  std::error_code ec;
  if (!moveInto(QFile::encodeName(staging.path()).constData(),
                QFile::encodeName(target.filePath()).constData(), ec))
    return ArchiveResult::failure(describeFailure("展開したファイルを移動できません。", target.filePath()) + "\n" +
                                  ioErrorText(ec.value()));
  return {};
}

}  // namespace platform
