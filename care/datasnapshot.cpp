#include "care/datasnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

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

void snapshot(const QString& from, const QString& to) {
  try {
    platform::snapshotDatabase(from, to);
  } catch (const platform::DbError& e) {
    const QString why = e.number() == platform::dberr::FileInUse
                            ? QStringLiteral("データベースは他のプログラムが専用で使用中です。")
                            : QStringLiteral("データベースを複写できません。");
    throw CareError{e.number(), why + " " + QDir::toNativeSeparators(from)};
  }
}

// The fault an exception from a check part stands for.
QString faultOf(const platform::DbError& e) {
  return e.number() == platform::dberr::NotADatabase ? e.description()
                                                      : QStringLiteral("データベースが壊れています。(%1)").arg(e.number());
}

}  // namespace

void DataSnapshot::check() const {
  // Each database opens first on this thread and says how it is checked: a
  // file that is no database at all fails here, before any part runs.
  struct Part {
    size_t database;
    CheckPart part;
  };
  std::vector<Part> parts;
  for (size_t d = 0; d < databases_.size(); ++d) {
    const Copied& c = databases_[d];
    platform::Database db;
    try {
      db = platform::Database::open(c.checked, {.readOnly = true});
    } catch (const platform::DbError& e) {
      throw CareError{platform::dberr::NotADatabase,
                      QStringLiteral("データベースとして開けません。(%1)").arg(e.number()) + " " +
                          QDir::toNativeSeparators(c.from)};
    }
    try {
      for (CheckPart& part : databaseCheckParts(db, c.checked, c.kind)) parts.push_back({d, std::move(part)});
    } catch (const platform::DbError& e) {
      throw CareError{platform::dberr::NotADatabase, faultOf(e) + " " + QDir::toNativeSeparators(c.from)};
    }
  }
  // The longest parts first, so that the threads end together.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.part.cost > b.part.cost; });
  std::atomic<size_t> next{0};
  std::vector<QString> faults(databases_.size());
  std::mutex faultsHeld;
  const auto work = [&] {
    std::vector<platform::Database> open(databases_.size());
    for (size_t i; (i = next++) < parts.size();) {
      const Part& part = parts[i];
      QString fault;
      try {
        platform::Database& db = open[part.database];
        if (!db.isOpen()) {
          db = platform::Database::open(databases_[part.database].checked, {.readOnly = true});
          prepareCheckConnection(db);
        }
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
  for (size_t t = 1; t < std::min(threads, parts.size()); ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  for (size_t d = 0; d < databases_.size(); ++d)
    if (!faults[d].isEmpty())
      throw CareError{platform::dberr::NotADatabase, faults[d] + " " + QDir::toNativeSeparators(databases_[d].from)};
}

bool isTransientFile(const QString& fileName) {
  static const QRegularExpression engineFile("-(lock|journal|wal|shm)$");
  return engineFile.match(fileName).hasMatch();
}

QString besideDataPrefix(const QString& dataFolder, const QString& kind) {
  return "." + QFileInfo(QFileInfo(dataFolder).absoluteFilePath()).fileName() + "." + kind + "-";
}

std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString& parent, const QString& prefix) {
  for (const QFileInfo& entry : QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    // Only names QTemporaryDir gives this prefix: six characters more.
    if (entry.isSymLink() || !entry.fileName().startsWith(prefix) ||
        entry.fileName().size() != prefix.size() + 6)
      continue;
    QDir(entry.filePath()).removeRecursively();
  }
  auto folder = std::make_unique<QTemporaryDir>(parent + "/" + prefix + "XXXXXX");
  if (!folder->isValid()) throw CareError::accessError(parent);
  return folder;
}

DataSnapshot::DataSnapshot(const QString& dataFolder) {
  const QString data = QFileInfo(dataFolder).absoluteFilePath();
  if (!QFileInfo(data).isDir()) throw CareError::pathNotFound(dataFolder);
  folder_ = makePrivateFolder(QFileInfo(data).absolutePath(), besideDataPrefix(data, "backup"));
  const QString target = folder_->path();
  // The check opens the copies under a second name of their own, so that
  // the engine's lock files it makes never show in the folder archived.
  checkFolder_ = makePrivateFolder(QFileInfo(data).absolutePath(), besideDataPrefix(data, "check"));
  for (const DatabaseFile& db : kDatabases) {
    if (!QFileInfo::exists(data + "/" + db.name)) continue;
    const QString copy = target + "/" + db.name, checked = checkFolder_->path() + "/" + db.name;
    snapshot(data + "/" + db.name, copy);
    linkOrCopyFile(copy, checked);
    databases_.push_back({copy, checked, data + "/" + db.name, db.kind});
  }
  for (const QFileInfo& entry :
       QDir(data).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    const QString name = entry.fileName();
    if (isDatabaseName(name) || isTransientFile(name)) continue;
    if (entry.isDir()) copyTree(entry.filePath(), target + "/" + name, true);
    else linkOrCopyFile(entry.filePath(), target + "/" + name);
  }
}

bool archiveDataFolder(const QString& dataFolder, const QString& archive) {
  const DataSnapshot snapshot(dataFolder);
  const QFileInfo target(archive);
  const QString partPrefix = "." + target.fileName() + ".part-";
  // Left by a run that was killed while it wrote this archive.
  for (const QFileInfo& part : QDir(target.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden))
    if (part.fileName().startsWith(partPrefix) && !part.isSymLink()) QFile::remove(part.filePath());
  const QString temp = target.absolutePath() + "/" + partPrefix +
                       QString::number(QRandomGenerator::global()->generate64(), 36);
  // The check runs while the archive is written; a database that fails it
  // leaves no archive, whatever the archiver did.
  std::future<void> checked = std::async(std::launch::async, [&snapshot] { snapshot.check(); });
  const bool zipped = ZipMakeP(snapshot.path() + "/", temp, archivePassword());
  try {
    checked.get();
  } catch (...) {
    QFile::remove(temp);
    throw;
  }
  if (!zipped) {
    QFile::remove(temp);
    return false;
  }
  const QStringList entries = platform::zipEntryNames(temp);
  for (const DatabaseFile& db : kDatabases) {
    if (QFileInfo::exists(snapshot.path() + "/" + db.name) && !entries.contains(db.name)) {
      QFile::remove(temp);
      throw CareError{75, "書庫に " + db.name + " がありません。 " + QDir::toNativeSeparators(archive)};
    }
  }
  try {
    renameReplacing(temp, archive);
  } catch (const CareError&) {
    QFile::remove(temp);
    throw;
  }
  return true;
}

}  // namespace care
