#include "care/datasnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "care/careerror.h"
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

const DatabaseFile kDatabases[] = {{common::kMainDbFile, schema::DatabaseKind::Main},
                                   {common::kScheduleDbFile, schema::DatabaseKind::Schedule}};

bool isDatabaseName(const QString& name) {
  for (const DatabaseFile& db : kDatabases)
    if (db.name == name) return true;
  return false;
}

void snapshot(const QString& from, const QString& to, schema::DatabaseKind kind) {
  try {
    platform::snapshotDatabase(from, to);
  } catch (const platform::DbError& e) {
    const QString why = e.number() == platform::dberr::FileInUse
                            ? QStringLiteral("データベースは他のプログラムが専用で使用中です。")
                            : QStringLiteral("データベースを複写できません。");
    throw CareError{e.number(), why + " " + QDir::toNativeSeparators(from)};
  }
  const QString fault = common::databaseFileFault(to, kind, true);
  if (!fault.isEmpty())
    throw CareError{platform::dberr::NotADatabase, fault + " " + QDir::toNativeSeparators(from)};
}

}  // namespace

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
  for (const DatabaseFile& db : kDatabases)
    if (QFileInfo::exists(data + "/" + db.name)) snapshot(data + "/" + db.name, target + "/" + db.name, db.kind);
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
  if (!ZipMakeP(snapshot.path() + "/", temp, archivePassword())) {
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
