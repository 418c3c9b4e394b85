#include "platform/dbcompact.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/db.h"
#include "platform/dbconnection.h"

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

void removeFile(const QString& path) {
  if (QFile::exists(path) && !QFile::remove(path))
    throw DbError(dberr::General, QString("cannot remove '%1'").arg(path));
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

void renameInto(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    throw DbError(dberr::General, QString("cannot rename '%1' to '%2'").arg(from, to));
  syncFolder(QFileInfo(to).absolutePath());
}

// An earlier compaction stopped before its rename (the database is complete)
// or, with a copy-delete-rename procedure, between delete and rename (only
// the copy is left).
void handleLeftover(const QString& path, const QString& temp) {
  if (!QFile::exists(path) && QFile::exists(temp) && isSoundDatabase(temp)) {
    renameInto(temp, path);
    return;
  }
  removeFile(temp);
  removeFile(temp + "-journal");
}

}  // namespace

QString compactionTempName() { return QStringLiteral("tmpdat.mdb"); }

void setCompactionHook(std::function<void(CompactStep)> h) { hook() = std::move(h); }

void compactDatabase(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QString temp = QFileInfo(absolute).absolutePath() + "/" + compactionTempName();
  handleLeftover(absolute, temp);
  reach(CompactStep::LeftoverHandled);

  // The exclusive open keeps every other program out until the rename is done.
  Database db = Database::open(absolute, {.exclusive = true});
  reach(CompactStep::Locked);
  db.execute("VACUUM INTO ?", {temp});
  reach(CompactStep::CopyWritten);
  QFile::setPermissions(temp, QFile::permissions(absolute));  // owner-only stays owner-only
  if (!syncFile(temp) || !isSoundDatabase(temp)) {
    removeFile(temp);
    throw DbError(dberr::General, QString("compacted copy '%1' is not sound").arg(temp));
  }
  reach(CompactStep::CopySynced);
  renameInto(temp, absolute);
  reach(CompactStep::Renamed);
  db.close();
  reach(CompactStep::Done);
}

}  // namespace platform
