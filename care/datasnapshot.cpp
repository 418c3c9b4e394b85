#include "care/datasnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include <sys/stat.h>

#include "care/archiveparts.h"
#include "care/careerror.h"
#include "care/databasecheck.h"
#include "care/dolkasettings.h"
#include "care/zipp7.h"
#include "care/folderops.h"
#include "common/dbconn.h"
#include "platform/archive.h"
#include "platform/dberror.h"
#include "platform/dbcompact.h"

namespace care {
namespace {

struct DatabaseFile {
  QString name;
  schema::DatabaseKind kind;
};

// The archive writer runs beside the check on threads of its own.
constexpr size_t kCheckThreads = 6;

const DatabaseFile kDatabases[] = {{common::kMainDbFile, schema::DatabaseKind::Main},
                                   {common::kScheduleDbFile, schema::DatabaseKind::Schedule}};

bool isDatabaseName(const QString& name) {
  for (const DatabaseFile& db : kDatabases)
    if (db.name == name) return true;
  return false;
}

constexpr qint64 kInPlaceCheckLimit = qint64(512) << 20;
std::atomic<qint64> inPlaceLimit{kInPlaceCheckLimit};

// Whether `a` and `b` lie on one file system: an archive written there
// goes as fast as a copy of the databases beside them would.
bool onOneFileSystem(const QString& a, const QString& b) {
  struct stat first {}, second {};
  return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0 &&
         first.st_dev == second.st_dev;
}

// Whether the file system of `folder` has room for `bytes` more.
bool roomFor(const QString& folder, qint64 bytes) {
  const QStorageInfo disk(folder);
  return !disk.isValid() || disk.bytesAvailable() >= bytes;
}

// Why a database could not be held for the snapshot, in the clerk's words.
QString holdFailure(int number) {
  switch (number) {
    case platform::dberr::FileInUse: return QStringLiteral("データベースは他のプログラムが専用で使用中です。");
    // Another program's write did not end while the snapshot waited for it.
    case platform::dberr::Locked:
      return QStringLiteral("データベースは他のプログラムで使用中です。\r"
                            "すべてのプログラムを終了してから、もう一度バックアップしてください。");
    default: return QStringLiteral("データベースを複写できません。");
  }
}

// A database file's read transaction, held until the object goes.
std::shared_ptr<platform::HeldDatabase> hold(const QString& path) {
  try {
    return std::make_shared<platform::HeldDatabase>(path);
  } catch (const platform::DbError& e) {
    throw CareError{e.number(), holdFailure(e.number()) + " " + QDir::toNativeSeparators(path)};
  }
}

// The fault an exception from a check part stands for.
QString faultOf(const platform::DbError& e) {
  return e.number() == platform::dberr::NotADatabase ? e.description()
                                                      : QStringLiteral("データベースが壊れています。(%1)").arg(e.number());
}

// A read-only connection for the check, in one read transaction for all
// its parts: what a writer that stopped half-way leaves beside the file is
// looked at once, when it opens.
platform::Database openForCheck(const QString& path) {
  platform::Database db = platform::Database::open(path, {.readOnly = true});
  db.execute("BEGIN");
  return db;
}

struct CheckedFile {
  QString path, from;  // the file checked, the database it stands for
  schema::DatabaseKind kind;
};

// Checks each database, its parts on several threads at once. Throws
// CareError 3049 for the first database that fails.
void checkDatabases(const std::vector<CheckedFile>& files) {
  // Each database opens first on this thread and says how it is checked: a
  // file that is no database at all fails here, before any part runs.
  struct Part {
    size_t database;
    CheckPart part;
  };
  std::vector<Part> parts;
  std::vector<platform::Database> mine(files.size());  // kept for this thread's parts
  for (size_t d = 0; d < files.size(); ++d) {
    const CheckedFile& c = files[d];
    platform::Database& db = mine[d];
    try {
      db = openForCheck(c.path);
    } catch (const platform::DbError& e) {
      throw CareError{platform::dberr::NotADatabase,
                      QStringLiteral("データベースとして開けません。(%1)").arg(e.number()) + " " +
                          QDir::toNativeSeparators(c.from)};
    }
    try {
      for (CheckPart& part : databaseCheckParts(db, c.kind)) parts.push_back({d, std::move(part)});
    } catch (const platform::DbError& e) {
      throw CareError{platform::dberr::NotADatabase, faultOf(e) + " " + QDir::toNativeSeparators(c.from)};
    }
  }
  // The longest parts first, so that the threads end together.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.part.cost > b.part.cost; });
  std::atomic<size_t> next{0};
  std::vector<QString> faults(files.size());
  std::mutex faultsHeld;
  const auto work = [&](std::vector<platform::Database>& open, size_t first) {
    for (size_t i = first; i < parts.size(); i = next++) {
      const Part& part = parts[i];
      QString fault;
      try {
        platform::Database& db = open[part.database];
        if (!db.isOpen()) db = openForCheck(files[part.database].path);
        fault = part.part.run(db);
      } catch (const platform::DbError& e) {
        fault = faultOf(e);
      } catch (const std::exception&) {
        fault = QStringLiteral("データベースが壊れています。");
      }
      if (fault.isEmpty()) continue;
      const std::lock_guard<std::mutex> hold(faultsHeld);
      if (faults[part.database].isEmpty()) faults[part.database] = fault;
    }
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kCheckThreads);
  std::vector<std::thread> workers;
  // The longest part runs here, on the connection open already.
  next = 1;
  for (size_t t = 1; t < std::min(threads, parts.size()); ++t)
    workers.emplace_back([&work, &files, first = next++] {
      std::vector<platform::Database> open(files.size());
      work(open, first);
    });
  work(mine, 0);
  for (std::thread& w : workers) w.join();
  for (size_t d = 0; d < files.size(); ++d)
    if (!faults[d].isEmpty())
      throw CareError{platform::dberr::NotADatabase, faults[d] + " " + QDir::toNativeSeparators(files[d].from)};
}

}  // namespace

void setInPlaceCheckLimit(qint64 bytes) { inPlaceLimit = bytes < 0 ? kInPlaceCheckLimit : bytes; }

// The databases' bytes the archive has still to read: once it has read
// them all, the check's end gives the read transactions back.
struct DataSnapshot::Reading {
  std::atomic<size_t> left{0};
  std::promise<void> done;
  std::shared_future<void> allRead = done.get_future().share();
  std::once_flag once;
  void finish() {
    std::call_once(once, [this] { done.set_value(); });
  }
  void oneRead() {
    if (--left == 0) finish();
  }
};

DataSnapshot::~DataSnapshot() = default;

DataSnapshot::Finisher::~Finisher() {
  if (reading) reading->finish();
}

void DataSnapshot::check() {
  if (!checked_.valid()) return;
  // An archive that stopped half-way reads no more.
  reading_->finish();
  const auto release = [this] {
    inputs_.clear();
    held_.clear();
  };
  try {
    checked_.get();
  } catch (...) {
    release();
    throw;
  }
  release();
}

bool isTransientFile(const QString& fileName) {
  static const QRegularExpression engineFile("-(lock|journal|wal|shm)$");
  // A compaction's copy, left by one that stopped before its rename.
  return engineFile.match(fileName).hasMatch() || fileName == platform::compactionTempName();
}

QString besideDataPrefix(const QString& dataFolder, const QString& kind) {
  return "." + QFileInfo(QFileInfo(dataFolder).absoluteFilePath()).fileName() + "." + kind + "-";
}

std::unique_ptr<FolderWorkLock> holdForPrivateFolders(const QString& parent, const QStringList& prefixes,
                                                      const LeftoverHandler& leftover) {
  return std::make_unique<FolderWorkLock>(parent, [&](LeftoverAge age) {
    for (const QFileInfo& entry : QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
      const bool ours = std::any_of(prefixes.begin(), prefixes.end(),
                                    [&](const QString& prefix) { return isWorkingName(entry.fileName(), prefix); });
      if (!ours || entry.isSymLink() || !oldEnough(entry.filePath(), age)) continue;
      if (leftover) leftover(entry);
      else QDir(entry.filePath()).removeRecursively();
    }
  });
}

bool isWorkingName(const QString& name, const QString& prefix) {
  return name.startsWith(prefix) && name.size() == prefix.size() + 6;
}

std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString& parent, const QString& prefix) {
  auto folder = std::make_unique<QTemporaryDir>(parent + "/" + prefix + "XXXXXX");
  if (!folder->isValid()) throw CareError::accessError(parent);
  return folder;
}

bool putInPlace(QTemporaryDir& folder, const QString& target) {
  const QFileInfo held(target);
  if (held.isDir() && !held.isSymLink()) {
    exchangeFolders(folder.path(), target);
    return true;
  }
  renameKeeping(folder.path(), target);
  folder.setAutoRemove(false);
  return false;
}

DataSnapshot::DataSnapshot(const QString& dataFolder, const QString& archiveFolder)
    : reading_(std::make_shared<Reading>()) {
  const QString data = QFileInfo(dataFolder).absoluteFilePath();
  if (!QFileInfo(data).isDir()) throw CareError::pathNotFound(dataFolder);
  const QString beside = QFileInfo(data).absolutePath();
  besideData_ = holdForPrivateFolders(beside, {besideDataPrefix(data, "backup"), besideDataPrefix(data, "check")});
  folder_ = makePrivateFolder(beside, besideDataPrefix(data, "backup"));
  const QString target = folder_->path();
  std::vector<CheckedFile> files;
  qint64 bytes = 0;
  for (const DatabaseFile& db : kDatabases) {
    const QString from = data + "/" + db.name;
    if (!QFileInfo::exists(from)) continue;
    held_.push_back(hold(from));
    files.push_back({from, from, db.kind});
    names_ << db.name;
    bytes += held_.back()->size();
  }
  const bool inPlace = !archiveFolder.isEmpty() &&
                       ((bytes <= inPlaceLimit && onOneFileSystem(data, archiveFolder)) || !roomFor(beside, bytes));
  if (inPlace) {
    for (size_t i = 0; i < files.size(); ++i) {
      auto reader = std::make_shared<platform::ArchiveReader>();
      const qint64 size = held_[i]->size();
      reader->size = size;
      if (size > 0) ++reading_->left;
      reader->read = [held = held_[i], size, reading = reading_, readSoFar = std::make_shared<std::atomic<qint64>>(0)](
                         char* buffer, qint64 count, qint64 offset) {
        const qint64 n = held->read(buffer, count, offset);
        if (n > 0 && readSoFar->fetch_add(n) + n == size) reading->oneRead();
        return n;
      };
      inputs_.append({files[i].from, names_[qsizetype(i)], false, reader});
    }
    if (reading_->left == 0) reading_->finish();
  } else {
    // The check opens the copies under a second name of their own, so that
    // the engine's lock files it makes never show in the folder archived.
    checkFolder_ = makePrivateFolder(beside, besideDataPrefix(data, "check"));
    for (size_t i = 0; i < files.size(); ++i) {
      const QString name = names_[qsizetype(i)], copy = target + "/" + name;
      try {
        held_[i]->copyTo(copy);
      } catch (const platform::DbError& e) {
        throw CareError{e.number(), "データベースを複写できません。 " + QDir::toNativeSeparators(files[i].from) + "\n" +
                                        e.description()};
      }
      files[i].path = checkFolder_->path() + "/" + name;
      linkOrCopyFile(copy, files[i].path);
    }
    held_.clear();
    reading_->finish();
  }
  // The transactions end as soon as both the check and the archive's reading
  // are done: other programs wait neither for the rest of the archive nor for
  // it to reach the disk.
  checked_ = std::async(std::launch::async, [files, held = held_, allRead = reading_->allRead] {
    // A database the check refuses stays held until check(): the archive,
    // thrown away then, reads on without a failure of its own to show.
    checkDatabases(files);
    allRead.wait();
    for (const auto& database : held) database->release();
  });
  for (const QFileInfo& entry :
       QDir(data).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    const QString name = entry.fileName();
    if (isDatabaseName(name) || isTransientFile(name)) continue;
    if (entry.isDir()) copyTree(entry.filePath(), target + "/" + name, true);
    else linkOrCopyFile(entry.filePath(), target + "/" + name);
  }
}

bool archiveDataFolder(const QString& dataFolder, const QString& archive, const QString& shownAs,
                       const QList<platform::ArchiveInput>& alsoAdd) {
  const QFileInfo target(archive);
  const QString shown = shownAs.isEmpty() ? archive : shownAs;
  // Held until the archive is in place: another backup into the folder
  // meanwhile leaves this one's part file alone. Taken before the snapshot
  // holds the folder beside the data, which may be this one.
  const FolderWorkLock held(target.absolutePath(),
                            [&](LeftoverAge age) { removeArchiveParts(target.absolutePath(), age); });
  DataSnapshot snapshot(dataFolder, target.absolutePath());
  const QString temp = newArchivePart(archive);
  // The check runs while the archive is written; a database that fails it
  // leaves no archive, whatever the archiver did.
  const bool zipped =
      ZipMakeP(snapshot.path() + "/", temp, archivePassword(), snapshot.databaseInputs() + alsoAdd, shown);
  try {
    snapshot.check();
  } catch (...) {
    QFile::remove(temp);
    throw;
  }
  if (!zipped) {
    QFile::remove(temp);
    return false;
  }
  const QStringList entries = platform::zipEntryNames(temp);
  for (const QString& name : snapshot.databaseNames()) {
    if (!entries.contains(name)) {
      QFile::remove(temp);
      throw CareError{75, "書庫に " + name + " がありません。 " + QDir::toNativeSeparators(shown)};
    }
  }
  // On the disk before it takes the archive's name, and its name with it:
  // after a power cut (or a stick pulled once the box said so) the archive
  // is whole, and an older one saved over is never left empty in its place.
  try {
    syncFile(temp);
    renameReplacing(temp, archive);
    syncFolder(target.absolutePath());
  } catch (const CareError&) {
    QFile::remove(temp);
    throw;
  }
  return true;
}

}  // namespace care
