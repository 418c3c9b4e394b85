#include "platform/dbcompact.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include "platform/db.h"
#include "platform/dbconnection.h"
#include "platform/ioerror.h"
#include "platform/waitnotice.h"
#include "platform/wholefile.h"

namespace platform {
namespace {

std::function<void(CompactStep)>& hook() {
  static std::function<void(CompactStep)> h;
  return h;
}

void reach(CompactStep step) {
  if (hook()) hook()(step);
}

bool syncPath(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool syncFile(const QString& path) { return syncPath(path, O_RDONLY); }
bool syncFolder(const QString& folder) { return syncPath(folder, O_RDONLY | O_DIRECTORY); }

// A failed call on a file as DbError: what failed and why in the system's
// words (a full disk with its own number), then the file.
[[noreturn]] void throwFileError(const QString& what, const QString& path, int code) {
  throw DbError(code == ENOSPC || code == EDQUOT ? dberr::DiskFull : dberr::General,
                what + ioErrorText(code) + " " + QDir::toNativeSeparators(path));
}

void removeFile(const QString& path) {
  if (QFile::exists(path) && !QFile::remove(path)) throwFileError("削除できません。", path, errno);
}

// A copy is sound when it opens as a database and passes the engine's check.
bool isSoundDatabase(const QString& path) {
  try {
    Database db = Database::open(path, {.exclusive = true, .readOnly = true});
    const bool sound = db.scalar("PRAGMA quick_check").toString() == "ok";
    return sound;
  } catch (const DbError&) {
    return false;
  }
}

// Creates an empty file readable by its owner only; throws DbError.
void createPrivateFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throwFileError("作成できません。", path, errno);
  ::close(fd);
}

void discardCopy(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + "-journal");
}

void renameInto(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    throwFileError("名前を変更できません。", from, errno);
  syncFolder(QFileInfo(to).absolutePath());
}

// An earlier compaction stopped before its rename (the database is complete)
// or, with a copy-delete-rename procedure, between delete and rename (only
// the copy is left). Without the database the copy is all that is left of
// the data: a sound one takes the database's place, any other one stays
// where it is for the dealer to recover.
void handleLeftover(const QString& path, const QString& temp) {
  if (!QFile::exists(path) && QFile::exists(temp)) {
    if (isSoundDatabase(temp)) {
      renameInto(temp, path);
      return;
    }
    throw DbError(dberr::FileNotFound, "データベースファイルが見つかりません。最適化の作業用の複写は残してあります。 " +
                                           QDir::toNativeSeparators(temp));
  }
  removeFile(temp);
  removeFile(temp + "-journal");
}

// Reads `size` bytes at `offset` through the engine's own handle of the file;
// a second descriptor would drop the engine's locks when closed.
void readThroughEngine(sqlite3_file* file, char* buffer, int size, sqlite3_int64 offset) {
  const int rc = file->pMethods->xRead(file, buffer, size, offset);
  if (rc != SQLITE_OK) throw DbError(dberr::General, QString("データベースを読めません。(%1)").arg(rc));
}

}  // namespace

QString compactionTempName() { return QStringLiteral("tmpdat.mdb"); }

void setCompactionHook(std::function<void(CompactStep)> h) { hook() = std::move(h); }

void compactDatabase(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QString temp = QFileInfo(absolute).absolutePath() + "/" + compactionTempName();
  // The exclusive open keeps every other program out until the rename is
  // done. It comes before the leftover is looked at: while another machine
  // compacts the same database, "tmpdat.mdb" is that compaction's copy in
  // the making. A database that is missing is open to nobody.
  Database db;
  if (QFileInfo::exists(absolute)) db = Database::open(absolute, {.exclusive = true});
  handleLeftover(absolute, temp);
  reach(CompactStep::LeftoverHandled);
  if (!db.isOpen()) db = Database::open(absolute, {.exclusive = true});
  reach(CompactStep::Locked);
  // A file without a single table (emptied, or made anew in its place) has
  // nothing to compact: its copy would turn it into a fresh database.
  if (db.tableNames().isEmpty())
    throw DbError(dberr::NotADatabase,
                  "データベースが空のため、最適化しませんでした。 " + QDir::toNativeSeparators(absolute));
  try {
    // Owner-only from the first byte; the engine gives its journal the same mode.
    createPrivateFile(temp);
    db.execute("VACUUM INTO ?", {temp});
    reach(CompactStep::CopyWritten);
    if (!syncFile(temp) || !isSoundDatabase(temp))
      throw DbError(dberr::General, "最適化した複写が正しくありません。 " + QDir::toNativeSeparators(temp));
  } catch (const DbError& e) {
    // A failed copy never stays behind to fill the disk.
    discardCopy(temp);
    throw DbError(e.number(), QString("最適化できませんでした。作業用の複写は削除しました。\n%1").arg(e.description()));
  }
  reach(CompactStep::CopySynced);
  renameInto(temp, absolute);
  reach(CompactStep::Renamed);
  db.close();
  reach(CompactStep::Done);
}

}  // namespace platform

namespace platform {

namespace {

constexpr int kSnapshotWaitMs = 30000;
std::atomic<int> snapshotWaitMs{kSnapshotWaitMs};

// A program that commits without pause leaves a reader short moments only;
// the copy waits for one far longer than a screen would.
Database openForSnapshot(const QString& path) {
  const int waitMs = snapshotWaitMs;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    try {
      Database db = Database::open(path);
      sqlite3_busy_timeout(db.connection()->handle, waitMs);
      return db;
    } catch (const DbError& e) {
      if (e.number() != dberr::Locked || waited.elapsed() > waitMs) throw;
    }
  }
}

// The read transaction of a snapshot, taken once no other program writes.
// A deferred transaction's first read takes the shared lock, which every
// writer needs released before its commit reaches the file.
Database beginSnapshot(const QString& path) {
  Database db = openForSnapshot(path);
  db.execute("BEGIN");
  db.scalar("SELECT count(*) FROM sqlite_master");
  return db;
}

// The engine's handle of the database file of `db`.
sqlite3_file* engineFile(Database& db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db.connection()->handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      !file || !file->pMethods)
    throw DbError(dberr::General, QString("データベースを読めません。%1").arg(db.path()));
  return file;
}

// The size of the file behind `file`, the database at `path`.
qint64 engineFileSize(sqlite3_file* file, const QString& path) {
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    throw DbError(dberr::General, QString("データベースを読めません。%1").arg(path));
  return size;
}

}  // namespace

void setSnapshotWait(int ms) { snapshotWaitMs = ms < 0 ? kSnapshotWaitMs : ms; }

HeldDatabase::HeldDatabase(const QString& path) {
  // The wait for another program's write may be long: the windows keep
  // painting meanwhile, and the clerk sees what the program waits for.
  waitWithNotice(QStringLiteral("他のプログラムがデータベースに書き込み中です。\n書き込みが終わるのを待っています。"),
                 [&] { db_ = beginSnapshot(path); });
  file_ = engineFile(db_);
  size_ = engineFileSize(file_, path);
}

qint64 HeldDatabase::read(char* buffer, qint64 count, qint64 offset) const {
  const qint64 n = std::clamp<qint64>(size_ - offset, 0, std::min<qint64>(count, 1 << 30));
  if (n == 0) return 0;
  const std::lock_guard<std::mutex> one(reading_);
  if (released_) return -1;
  return file_->pMethods->xRead(file_, buffer, int(n), offset) == SQLITE_OK ? n : -1;
}

void HeldDatabase::release() {
  const std::lock_guard<std::mutex> one(reading_);
  if (released_) return;
  released_ = true;
  try {
    db_.execute("COMMIT");
  } catch (const DbError&) {
    // The transaction then ends with the connection, when the object goes.
  }
}

void HeldDatabase::copyTo(const QString& target) const {
  createPrivateFile(target);
  QFile out(target);
  try {
    const QString cannotWrite = QStringLiteral("書き込めません。");
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
      throwFileError(cannotWrite, target, errno);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 offset = 0; offset < size_;) {
      const int chunk = int(std::min<qint64>(buffer.size(), size_ - offset));
      readThroughEngine(file_, buffer.data(), chunk, offset);
      if (out.write(buffer.constData(), chunk) != chunk) throwFileError(cannotWrite, target, errno);
      offset += chunk;
    }
    // A close that fails leaves no copy.
    if (const int failure = closeWritten(out)) throwFileError(cannotWrite, target, failure);
  } catch (...) {
    out.close();
    discardCopy(target);
    throw;
  }
}

void snapshotDatabase(const QString& path, const QString& target) { HeldDatabase(path).copyTo(target); }

QByteArray readDatabaseFile(Database& db, qint64 offset, int size) {
  sqlite3_file* file = engineFile(db);
  const qint64 n = std::clamp<qint64>(engineFileSize(file, db.path()) - offset, 0, size);
  QByteArray bytes(n, Qt::Uninitialized);
  if (n > 0) readThroughEngine(file, bytes.data(), int(n), offset);
  return bytes;
}

}  // namespace platform
