#include "care/backuprestore.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "care/backupmarker.h"
#include "care/careerror.h"
#include "care/dolkasettings.h"
#include "common/frame_registry.h"
#include "care/folderops.h"
#include "care/zipp7.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using namespace platform;

const QString kMainDatabase = QStringLiteral("dolka5.mdb");
const QString kScheduleDatabase = QStringLiteral("dolka5yot.mdb");

bool databasesExist() {
  return QFileInfo::exists(common::regGet("HanPathName")) && QFileInfo::exists(common::regGet("HanYotPathName"));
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

// Builds the restored data folder beside the current one and swaps the two
// in one step: the staging folder's files, the data folder's subfolders, and
// for a manual archive the staging folder's pictures instead of the old ones.
// Until the swap the data folder is untouched; after it, complete.
void replaceDataFolder(const QString& dataFolder, const QString& staging, bool manual) {
  const QFileInfo data(QFileInfo(dataFolder).canonicalFilePath());
  if (!data.isDir()) throw CareError::pathNotFound(dataFolder);
  QTemporaryDir fresh(data.absolutePath() + "/." + data.fileName() + ".restore-XXXXXX");
  if (!fresh.isValid()) throw CareError::accessError(data.absolutePath());
  copyFiles(staging, fresh.path());
  for (const QFileInfo& sub : QDir(data.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (!(manual && sub.fileName() == kPictureFolder))
      copyTree(sub.filePath(), fresh.path() + "/" + sub.fileName(), true);
  }
  if (manual) copyTree(staging + "/" + kPictureFolder, fresh.path() + "/" + kPictureFolder, false);
  QFile::setPermissions(fresh.path(), QFile::permissions(data.filePath()));
  exchangeFolders(fresh.path(), data.filePath());
  // `fresh` now names the previous data, removed with it.
}

}  // namespace

QString BackupRestore::proposedArchiveName() {
  return "ドルカ53_" + platform::now().toString("yyyyMMdd_HHmmss") + ".bks";
}

QString BackupRestore::dataFolder() const { return common::regGet("AppDatPath"); }
QString BackupRestore::stagingFolder() const { return common::regGet("BackupTmpPath"); }

void BackupRestore::backup(const PathChooser& chooseSavePath) {
  if (!databasesExist()) return;
  try {
    writeBackupMarker(dataFolder());
    const std::optional<QString> path = chooseSavePath(desktopFolder() + "/" + proposedArchiveName());
    if (!path || path->isEmpty() || QFileInfo(*path).fileName().isEmpty()) return;
    if (!ZipMakeP(dataFolder() + "/", *path, archivePassword())) {
      msgBox("051 圧縮エラー", mb::OkOnly);
      return;
    }
    msgBox("バックアップは完了しました。", mb::OkOnly);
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
  if (!name.startsWith("ドルカ53")) {
    msgBox("選択したファイルは、バックアップファイルではありません。", mb::OkOnly);
    return false;
  }
  const bool manual = name.endsWith(".bks");
  TmpClearP();
  if (msgBox("復元処理を実行しますか？", mb::Question | mb::YesNo, "復元処理") != mb::Yes) return false;
  if (!ZipOpenP(stagingFolder(), path, archivePassword())) {
    msgBox("データを展開出来ません。", mb::OkOnly);
    TmpClearP();
    return false;
  }
  if (!TXT_OpenP()) {
    TmpClearP();
    return false;
  }
  bool restored;
  {
    BusyCursor busy;
    restored = BakCopyP(manual);
  }
  if (restored) msgBox("復元が完了しました。　有効にするため終了します。", mb::OkOnly);
  return restored;
}

void BackupRestore::TmpClearP() {
  const QString staging = stagingFolder();
  // An unset staging folder, or one holding the data, would wipe the wrong files.
  const QString data = QFileInfo(dataFolder()).canonicalFilePath();
  const QString canonicalStaging = QFileInfo(staging).canonicalFilePath();
  if (staging.trimmed().isEmpty() ||
      (!canonicalStaging.isEmpty() && !data.isEmpty() &&
       (data == canonicalStaging || data.startsWith(canonicalStaging + "/"))))
    throw CareError::pathNotFound(staging);
  clearFolder(staging);
}

bool BackupRestore::TXT_OpenP() {
  try {
    const QString line = readBackupMarker(stagingFolder() + "/" + kBackupMarkerFile);
    if (line.size() < 30) {
      msgBox("バックアップテキスト異常のため、復元できません。", mb::Critical, "復元処理");
      return false;
    }
    const QString version = common::regGet("Ver");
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
    const QString staging = stagingFolder();
    if (missingDatabase(staging, kMainDatabase) || missingDatabase(staging, kScheduleDatabase)) return false;
    msgBox("データを復元します。", mb::Information, "データ復元");
    replaceDataFolder(dataFolder(), staging, manual);
    return true;
  } catch (const CareError& e) {
    showProcedureError("BakCopyP", e);
    return false;
  }
}

}  // namespace care
