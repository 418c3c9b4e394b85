#include "care/backuprestore.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

#include "care/backupmarker.h"
#include "care/careerror.h"
#include "care/datasnapshot.h"
#include "care/exclusivedatabases.h"
#include "common/dbconn.h"
#include "care/dolkasettings.h"
#include "common/frame_registry.h"
#include "care/folderops.h"
#include "care/zipp7.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/db.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using namespace platform;

const QString kMainDatabase = QStringLiteral("dolka5.mdb");
const QString kScheduleDatabase = QStringLiteral("dolka5yot.mdb");

bool databasesExist() {
  return QFileInfo::exists(common::regGet(common::RegKey::HanPathName)) && QFileInfo::exists(common::regGet(common::RegKey::HanYotPathName));
}

class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

bool missingDatabase(const QString& staging, const QString& name) {
  if (QFileInfo::exists(staging + "/" + name)) return false;
  msgBox("解凍されたデータ内に " + name + " が有りません。\r\n\r\n　　　　　処理を中止します。", mb::Critical,
         "データ復元");
  return true;
}

// A staged database that would not open, fails the engine's quick check or
// lacks the system's tables is never put in place.
bool damagedDatabase(const QString& staging, const QString& name, schema::DatabaseKind kind) {
  const QString fault = common::databaseFileFault(staging + "/" + name, kind, false);
  if (fault.isEmpty()) return false;
  msgBox("解凍されたデータ内の " + name + " は使用できません。\r\n" + fault +
             "\r\n\r\n　　　　　処理を中止します。",
         mb::Critical, "データ復元");
  return true;
}

// A file's path as a box shows it: whole, absolute, with the system's separators.
QString shownPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

const QString kKeptPrefix = QStringLiteral("restore_");
// The ending of the copies kept from a restore that was killed before it had
// kept the data it replaced: the pruning of the dated copies never takes them.
const QString kInterruptedEnding = QStringLiteral("_中断");
// The restored folder carries this file while it is built and loses it as
// soon as it is in place: a working folder holding it was never the data.
const QString kUnfinishedMark = QStringLiteral(".dolka53-restore-unfinished");

// The dated name of replaced data kept now, with `ending` after the date.
QString keptName(const QString& ending = QString()) {
  return kKeptPrefix + platform::now().toString("yyyyMMdd_HHmmss") + ending;
}

// Where the data folder a restore replaced is kept: the backup folder's
// "old_data", beside setup's dated copies, or beside the data folder when no
// backup folder is set.
QString keptCopiesFolder(const QFileInfo& data) {
  const QString backup = common::regGet(common::RegKey::BackupPath).trimmed();
  return backup.isEmpty() ? data.absolutePath() : backup + "/old_data";
}

// The open-locks a restore held on the old databases are no data.
void removeOpenLocks(const QString& folder) {
  for (const QFileInfo& lock : QDir(folder).entryInfoList({"*-lock"}, QDir::Files | QDir::Hidden))
    QFile::remove(lock.filePath());
}

// Moves replaced data, without a restore's open-locks, to `name` in the kept
// copies' folder or, when it cannot go there (another file system, a name
// taken), beside the data folder as "<data folder>_<name>". Where it went;
// empty when it stays.
QString moveKept(const QString& replaced, const QFileInfo& data, const QString& name) {
  removeOpenLocks(replaced);
  const QString folder = keptCopiesFolder(data);
  const QString kept = folder + "/" + name;
  if (platform::makeOwnerFolders(folder) && !QFileInfo::exists(kept) &&
      std::rename(QFile::encodeName(replaced).constData(), QFile::encodeName(kept).constData()) == 0)
    return kept;
  const QString beside = data.absolutePath() + "/" + data.fileName() + "_" + name;
  try {
    renameKeeping(replaced, beside);
    return beside;
  } catch (const CareError&) {
    return QString();
  }
}

// Keeps the replaced data (now at `replaced`) under a dated name and drops
// the copies earlier restores kept. The restore is done by then: when no
// dated name can be given, the replaced data stays where it is.
void keepReplacedData(const QString& replaced, const QFileInfo& data) {
  const QString kept = moveKept(replaced, data, keptName());
  if (kept.isEmpty()) return;
  const QString folder = keptCopiesFolder(data);
  static const QRegularExpression dated("^" + kKeptPrefix + "\\d{8}_\\d{6}$");
  for (const QString& place : {folder, data.absolutePath()}) {
    const QString prefix = place == folder ? QString() : data.fileName() + "_";
    for (const QFileInfo& entry : QDir(place).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (entry.isSymLink() || entry.filePath() == kept || !entry.fileName().startsWith(prefix)) continue;
      if (dated.match(entry.fileName().mid(prefix.size())).hasMatch()) QDir(entry.filePath()).removeRecursively();
    }
  }
}

// A restored copy never put in place goes, its mark last: one that could not
// go whole (a kill meanwhile, a file that cannot be deleted) is still known
// for what it is at the next restore, never taken for replaced data.
void removeUnfinishedCopy(const QString& path) {
  try {
    clearFolder(path, kUnfinishedMark);
  } catch (const CareError&) {
    return;
  }
  QDir(path).removeRecursively();
}

// A working folder a killed restore left beside the data folder is either
// the restored copy it never put in place (it has the mark, or nothing was
// written into it yet), which goes, or the data it had just replaced, which
// may be the only copy of that data and is kept. Returns where such data
// now is; empty for a copy that went.
QString settleLeftover(const QFileInfo& leftover, const QFileInfo& data) {
  QDir folder(leftover.filePath());
  if (folder.exists(kUnfinishedMark) ||
      folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    removeUnfinishedCopy(leftover.filePath());
    return QString();
  }
  const QString kept = moveKept(leftover.filePath(), data, keptName(kInterruptedEnding));
  return kept.isEmpty() ? leftover.filePath() : kept;
}

// Tells the clerk where the data replaced by a restore that was killed was
// found and kept.
void tellKeptLeftovers(const QStringList& kept) {
  if (kept.isEmpty()) return;
  QStringList shown;
  for (const QString& path : kept) shown << shownPath(path);
  msgBox("前回の復元は途中で終了していました。\r\nその復元で置き換えられたデータを次のフォルダに残しました。\r\n" +
             shown.join("\r\n"),
         mb::Information, "データ復元");
}

// Builds the restored data folder beside the current one and swaps the two
// in one step: the staging folder's files, the data folder's subfolders, and
// for a manual archive the staging folder's pictures instead of the old ones.
// Until the swap the data folder is untouched; after it, complete. The data
// it replaced is kept (keepReplacedData), and so is what a killed restore
// left of the data it replaced (settleLeftover).
void replaceDataFolder(const QString& dataFolder, const QString& staging, bool manual) {
  const QFileInfo data(QFileInfo(dataFolder).canonicalFilePath());
  if (!data.isDir()) throw CareError::pathNotFound(dataFolder);
  // The swap goes through the folder holding the data folder, which the
  // data folder's own rights do not guard: a data folder the clerk may not
  // write (read-only, another user's) is refused here, as deleting its files
  // would be, never taken from its owner.
  if (::access(QFile::encodeName(data.filePath()).constData(), W_OK | X_OK) != 0)
    throw CareError::writeFailed(data.filePath(), errno);
  const QString prefix = besideDataPrefix(data.filePath(), "restore");
  QStringList kept;
  const std::unique_ptr<FolderWorkLock> held =
      holdForPrivateFolders(data.absolutePath(), {prefix}, [&](const QFileInfo& leftover) {
        if (const QString place = settleLeftover(leftover, data); !place.isEmpty()) kept << place;
      });
  tellKeptLeftovers(kept);
  // A mark a killed restore left in the data folder would make this data
  // look like a copy never put in place, were this restore killed after
  // its swap.
  QFile::remove(data.filePath() + "/" + kUnfinishedMark);
  const std::unique_ptr<QTemporaryDir> fresh = makePrivateFolder(data.absolutePath(), prefix);
  replaceWholeFile(fresh->path() + "/" + kUnfinishedMark, QByteArray());
  QFile::remove(staging + "/" + kUnfinishedMark);  // an archive holding one gives no data by it
  copyFiles(staging, fresh->path());
  for (const QFileInfo& sub : QDir(data.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (!(manual && sub.fileName() == kPictureFolder))
      copyTree(sub.filePath(), fresh->path() + "/" + sub.fileName(), true);
  }
  if (manual) copyTree(staging + "/" + kPictureFolder, fresh->path() + "/" + kPictureFolder, false);
  const QFile::Permissions rights = QFile::permissions(data.filePath());
  // On the disk before it takes the data folder's name: a power cut after the
  // swap must not bring the restored files back empty.
  syncTree(fresh->path());
  exchangeFolders(fresh->path(), data.filePath());
  QFile::remove(data.filePath() + "/" + kUnfinishedMark);
  // The data folder's rights once its mark is gone: rights without writing
  // would keep the mark in the data.
  QFile::setPermissions(data.filePath(), rights);
  // `fresh` now names the previous data, which is kept.
  fresh->setAutoRemove(false);
  keepReplacedData(fresh->path(), data);
}

// A private folder inside the staging folder for one extraction, removed
// with the object. The staging folder itself is shared (pictures of unsaved
// slips wait there) and is never emptied.
class ExtractionFolder {
 public:
  explicit ExtractionFolder(const QString& staging)
      : held_(holdForPrivateFolders(staging, {kPrefix})), folder_(makePrivateFolder(staging, kPrefix)) {}
  QString path() const { return folder_->path() + "/archive"; }

 private:
  static inline const QString kPrefix = QStringLiteral(".dolka53-restore-");
  std::unique_ptr<FolderWorkLock> held_;  // released after the folder is gone
  std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace

// The restore takes only archives whose file name begins so; the backup
// writes none it would refuse.
bool BackupRestore::isBackupName(const QString& fileName) { return fileName.startsWith("ドルカ53"); }

QString BackupRestore::proposedArchiveName() {
  return "ドルカ53_" + platform::now().toString("yyyyMMdd_HHmmss") + ".bks";
}

QString BackupRestore::dataFolder() const { return common::regGet(common::RegKey::AppDatPath); }
QString BackupRestore::stagingFolder() const { return common::regGet(common::RegKey::BackupTmpPath); }

void BackupRestore::backup(const PathChooser& chooseSavePath) {
  if (!databasesExist()) return;
  try {
    // The marker is new once the dialog is shown; a refused or failed
    // archive puts the earlier one back.
    BackupMarkerWrite marker(dataFolder());
    const std::optional<QString> path = chooseSavePath(desktopFolder() + "/" + proposedArchiveName());
    if (!path || path->isEmpty() || QFileInfo(*path).fileName().isEmpty()) {
      marker.keep();
      return;
    }
    // An archive the restore would refuse by its name is not written: the
    // clerk is told before anything is written, the earlier marker stays.
    if (!isBackupName(QFileInfo(*path).fileName())) {
      msgBox("ファイル名が「ドルカ53」で始まらないバックアップは復元できません。\r\n"
             "「ドルカ53」で始まる名前で保存してください。",
             mb::OkOnly);
      return;
    }
    if (!archiveDataFolder(dataFolder(), *path, QString(), marker.entries())) {
      msgBox("051 圧縮エラー", mb::OkOnly);
      return;
    }
    marker.keep();
    // The box names the file written, whole, so that the clerk sees where
    // the archive went.
    msgBox("バックアップは完了しました。\r\n" + shownPath(*path), mb::OkOnly);
  } catch (const CareError& e) {
    showProcedureError("Command1_Click", e);
  }
}

bool BackupRestore::restore(const PathChooser& chooseOpenPath) {
  try {
    const std::optional<QString> path = chooseOpenPath(desktopFolder() + "/ドルカ53");
    if (!path || path->isEmpty() || QFileInfo(*path).fileName().isEmpty()) return false;
    return restoreChosen(*path);
  } catch (const CareError& e) {
    if (e.number != 53) showProcedureError(" Command8_Click", e);
    return false;
  }
}

bool BackupRestore::restoreChosen(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  if (!isBackupName(name)) {
    msgBox("選択したファイルは、バックアップファイルではありません。", mb::OkOnly);
    return false;
  }
  const bool manual = name.endsWith(".bks");
  TmpClearP();
  // Every database is replaced: the question names the archive they will
  // come from, whole, before the clerk says yes.
  if (msgBox("復元処理を実行しますか？\r\n" + shownPath(path), mb::Question | mb::YesNo, "復元処理") != mb::Yes)
    return false;
  const ExclusiveDatabases held(
      {common::regGet(common::RegKey::HanPathName), common::regGet(common::RegKey::HanYotPathName)}, "復元");
  const ExtractionFolder extraction(stagingFolder());
  staging_ = extraction.path();
  if (!ZipOpenP(staging_, path, archivePassword())) {
    msgBox("データを展開出来ません。", mb::OkOnly);
    return false;
  }
  if (!TXT_OpenP()) return false;
  bool restored;
  {
    BusyCursor busy;
    restored = BakCopyP(manual);
  }
  if (restored) msgBox("復元が完了しました。　有効にするため終了します。", mb::OkOnly);
  return restored;
}

// The staging folder must be one the system can own a folder in: set,
// absolute, existing, neither the root, a home folder nor the data folder
// or a folder inside it. Only the restore's own leftovers in it are removed
// (ExtractionFolder); nothing else there is touched.
void BackupRestore::TmpClearP() {
  const QString staging = stagingFolder();
  const QFileInfo info(staging);
  const QString canonical = info.canonicalFilePath();
  if (staging.trimmed().isEmpty() || !QDir::isAbsolutePath(staging) || !info.isDir() || canonical.isEmpty())
    throw CareError::pathNotFound(staging);
  const QString data = QFileInfo(dataFolder()).canonicalFilePath();
  const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
  if (QDir(canonical).isRoot())
    throw CareError::folderRefused(QStringLiteral("ルートフォルダは作業フォルダに使えません。"), staging);
  if (canonical == home)
    throw CareError::folderRefused(QStringLiteral("ホームフォルダは作業フォルダに使えません。"), staging);
  if (!data.isEmpty() &&
      (data == canonical || data.startsWith(canonical + "/") || canonical.startsWith(data + "/")))
    throw CareError::folderRefused(QStringLiteral("データフォルダと重なるフォルダは作業フォルダに使えません。"),
                                   staging);
}

bool BackupRestore::TXT_OpenP() {
  try {
    const QString line = readBackupMarker(staging_ + "/" + kBackupMarkerFile);
    if (line.size() < 30) {
      msgBox("バックアップテキスト異常のため、復元できません。", mb::Critical, "復元処理");
      return false;
    }
    const QString version = common::regGet(common::RegKey::Ver);
    if (line.mid(5, 3) != version) {
      msgBox(version + " 異なるバージョンのため、復元できません。", mb::Critical, "復元処理");
      return false;
    }
    return true;
  } catch (const CareError& e) {
    showProcedureError("TXT_OpenP", e);
    return false;
  }
}

bool BackupRestore::BakCopyP(bool manual) {
  try {
    const QString staging = staging_;
    if (missingDatabase(staging, kMainDatabase) || missingDatabase(staging, kScheduleDatabase)) return false;
    if (damagedDatabase(staging, kMainDatabase, schema::DatabaseKind::Main) ||
        damagedDatabase(staging, kScheduleDatabase, schema::DatabaseKind::Schedule))
      return false;
    msgBox("データを復元します。", mb::Information, "データ復元");
    replaceDataFolder(dataFolder(), staging, manual);
    return true;
  } catch (const CareError& e) {
    showProcedureError("BakCopyP", e);
    return false;
  }
}

}  // namespace care
