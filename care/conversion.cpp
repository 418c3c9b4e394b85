#include "care/conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include "care/careerror.h"
#include "care/datasnapshot.h"
#include "care/folderops.h"
#include "care/tablecopy.h"
#include "common/conversionmark.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/password.h"
#include "common/procerror.h"
#include "platform/dberror.h"
#include "platform/folders.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/tablereader.h"

namespace care {
namespace {

namespace mb = platform::mb;
using platform::DbError;

const QString kTitle = QStringLiteral("コンバート処理");
const QString kProduct = QStringLiteral("ドルカ５３ ");
const QString kCrLf = QStringLiteral("\r\n");
const QString kPreviousRelease = QStringLiteral("241105");
const QString kPictures = QStringLiteral("画像");


QString& stepName() { return common::dbModule().StepName; }

QString folderOf(const QString& path) { return path.endsWith('/') ? path : path + "/"; }

// A failed read of the old data as the error the run shows: the number and
// text of what really happened (a missing file is not a damaged one); the
// reader's own message, which names the scratch copy, as the detail.
DbError readError(const platform::TableReadError& e) {
  using Reason = platform::TableReadError::Reason;
  int number = platform::dberr::NotADatabase;
  switch (e.reason()) {
    case Reason::Missing: number = platform::dberr::FileNotFound; break;
    case Reason::Unreadable: number = platform::dberr::CannotOpen; break;
    case Reason::NoSuchTable: number = platform::dberr::TableNotFound; break;
    case Reason::NotADatabase: case Reason::Damaged: break;
  }
  return DbError(number, platform::dbErrorText(number), e.message());
}

// The login password and its history rows come over from the old settings
// table as typed; only their hashes are kept.
void hashOldPasswords(platform::Database& db) {
  struct Row {
    qint64 rowid;
    QString column, value;
  };
  std::vector<Row> clear;
  db.readRows(
      "SELECT rowid, ini_co, ini_na, ini_mna FROM ini WHERE ini_co = 'System_Password' COLLATE NOCASE "
      "OR ini_co LIKE 'PsSet\\_%' ESCAPE '\\'",
      {}, [&](const platform::RowView& row) {
        const bool history = !row.value(1).toString().startsWith("System", Qt::CaseInsensitive);
        for (int column = 2; column <= (history ? 3 : 2); ++column) {
          const QString value = row.value(column).toString();
          if (common::needsRehash(value))
            clear.push_back({row.integer(0), column == 2 ? "ini_na" : "ini_mna", value});
        }
      });
  if (clear.empty()) return;
  db.scalar("PRAGMA secure_delete = ON");  // the replaced texts are overwritten in the file
  for (const Row& r : clear) {
    const QString hash = common::hashPassword(r.value);
    if (hash.isEmpty()) throw DbError(platform::dberr::General, QStringLiteral("パスワードを暗号化できません。"));
    db.execute("UPDATE ini SET " + platform::quoteName(r.column) + " = ? WHERE rowid = ?", {hash, r.rowid});
  }
}

// The old 画像 folder in place of the new one: copied beside it first, then
// swapped in, so that the new folder is whole at every moment. What a run
// stopped while copying left beside it is no one's pictures and goes first.
void replacePictures(const QString& from, const QString& newData) {
  const QString target = newData + kPictures;
  const QString prefix = "." + kPictures + "-";
  const std::unique_ptr<FolderWorkLock> held = holdForPrivateFolders(newData, {prefix});
  const std::unique_ptr<QTemporaryDir> staged = makePrivateFolder(newData, prefix);
  copyTree(from, staged->path(), false, Entries::RegularOnly);
  // A file or link under the folder's name makes room.
  if (const QFileInfo there(target); !there.isDir() || there.isSymLink()) QFile::remove(target);
  // `staged` then names the new folder's former pictures.
  if (putInPlace(*staged, target) && !QDir(staged->path()).removeRecursively())
    throw CareError::accessError(staged->path());
}

}  // namespace

const QStringList& Conversion::mainTables() {
  static const QStringList tables = {
      "car",      "err_list",  "fuzoku",    "Ini",       "jyuu",     "kaitori",   "kobutu",    "mit_op1",
      "mit_op2",  "mit_t_op1", "mit_t_op2", "mit_tmp",   "mitumori", "mt",        "op",        "siire",
      "sin_op1",  "sin_op2",   "sin_t_op1", "sin_t_op2", "sin_tmp",  "sinsya",    "syamei",    "syohi",
      "syuuri",   "tax_op1",   "tax_op2",   "tokubetu",  "tyu_op1",  "tyu_op2",   "tyu_t_op1", "tyu_t_op2",
      "tyu_tmp",  "tyumon",    "zai_op",    "zai_t_op",  "zaiko"};
  return tables;
}

const QStringList& Conversion::scheduleTables() {
  static const QStringList tables = {"e2car",  "ecar", "fax",  "Ini",    "ini6",   "ini7old", "karute", "kihon",
                                     "Log",    "myacc", "mymemo", "resizu", "sv",  "t_menu",  "w_msg"};
  return tables;
}

bool Conversion::run() {
  state_ = NoFailure;
  if (common::regGet(common::RegKey::Old_Rel) != kPreviousRelease) {
    platform::msgBox(QStringLiteral("Ver5.2の Relバージョンは 241105 が必要です。"), mb::Information, kTitle);
    return false;
  }
  const Folders f{folderOf(common::regGet(common::RegKey::AppDatPath)), folderOf(common::regGet(common::RegKey::Old_AppDatPath)),
                  folderOf(common::regGet(common::RegKey::AppDatPath)) + "tmp/"};
  try {
    if (!prepareScratch(f)) return false;
    common::F_Env();
    if (!common::F_Open() || !common::FY_Open()) return false;  // the program has ended
    // From here until it completes, a run that stops leaves its mark: the
    // next start takes the data for what it is, partly converted.
    if (!common::markConversionStarted()) throw CareError::accessError(common::conversionMarkPath());
    if (view_.showProgress) view_.showProgress(kProgressMaximum);
    copyDatabase(f.scratch + common::kMainDbFile, schema::DatabaseKind::Main, mainTables(), "HanP", "MoveHanP");
    copyDatabase(f.scratch + common::kScheduleDbFile, schema::DatabaseKind::Schedule, scheduleTables(), "YotP",
                 "MoveYotP");
    copyPictures(f);
  } catch (const CareError& e) {
    if (view_.hideProgress) view_.hideProgress();
    showProcedureError(QStringLiteral("BNew_Click"), e);
    return false;
  }
  if (view_.hideProgress) view_.hideProgress();
  if (state_ == Failed) {
    platform::msgBox(QStringLiteral("コンバート不良。処理を中断します"), mb::Critical, kProduct + kTitle);
    return true;
  }
  stepName() = QStringLiteral("レジストリー");
  Next_RegP();
  stepName() = QStringLiteral("ＩＮＩ");
  Next_IniP();
  if (state_ == Failed) {
    platform::msgBox(QStringLiteral("ファイル適用不良。処理を中断します"), mb::Critical, kTitle);
    return true;
  }
  common::clearConversionMark();
  platform::msgBox(QStringLiteral("コンバートが完了しました。処理を終了します。"), mb::Information, kTitle);
  state_ = Completed;
  for (const char* shortcut : {"ドルカ51.lnk", "ドルカ52.lnk"}) {
    const QString path = platform::desktopFolder() + "/" + QString::fromUtf8(shortcut);
    if (QFileInfo(path).isFile()) QFile::remove(path);
  }
  return true;
}

// Steps 4 to 6: the old folder's files into the scratch folder (the old
// folder is only read), then the question. False when the run ends here.
bool Conversion::prepareScratch(const Folders& f) {
  if (!QFileInfo(f.scratch).isDir()) throw CareError::pathNotFound(f.scratch);
  if (!QFileInfo(f.oldData).isDir()) throw CareError::pathNotFound(f.oldData);
  deleteFiles(f.scratch);
  copyFiles(f.oldData, f.scratch, Entries::RegularOnly);
  return platform::msgBox(QStringLiteral("コンバートを、開始しますか？"), mb::Question | mb::YesNo, kTitle) == mb::Yes;
}

// One database's tables in one transaction: every table is tried and each
// failure shown; with any failure the new database stays as setup made it.
void Conversion::copyDatabase(const QString& oldFile, schema::DatabaseKind kind, const QStringList& tables,
                              const QString& procedure, const QString& tableProcedure) {
  platform::Database& db = kind == schema::DatabaseKind::Main ? common::MainDb() : common::YotDb();
  std::unique_ptr<platform::TableReader> old;
  stepName() = QFileInfo(oldFile).fileName();
  try {
    old = platform::TableReader::open(oldFile);
  } catch (const platform::TableReadError& e) {
    fail(kProduct + procedure, readError(e));
    return;
  }
  bool anyFailed = false;
  try {
    // The copy writes far more than the engine keeps in memory: another
    // program reading meanwhile would hold it up without a word.
    platform::Transaction tx(db, platform::Transaction::KeepOut::Everyone);
    for (const QString& table : tables) {
      stepName() = table;
      try {
        platform::Transaction one(db);  // a savepoint: a failed table leaves nothing half done
        copyOldTable(*old, db, kind, table);
        one.commit();
        if (view_.advanceProgress) view_.advanceProgress();
      } catch (const platform::TableReadError& e) {
        anyFailed = true;
        fail(kProduct + tableProcedure, readError(e));
      } catch (const DbError& e) {
        anyFailed = true;
        fail(kProduct + tableProcedure, e);
      }
    }
    if (anyFailed) return;  // rolled back
    if (kind == schema::DatabaseKind::Main) hashOldPasswords(db);
    tx.commit();
  } catch (const DbError& e) {
    fail(kProduct + procedure, e);
  }
}

void Conversion::copyPictures(const Folders& f) {
  stepName() = kPictures;
  const QFileInfo old(f.oldData + kPictures);
  if (old.isDir() && !old.isSymLink()) {
    replacePictures(old.filePath(), f.newData);
    return;
  }
  state_ = Failed;
  platform::msgBox(stepName() + QStringLiteral(" フォルダーが有りません。"), mb::Exclamation);
}

void Conversion::Next_RegP() {
  const QString name = common::regGet(common::RegKey::Old_MyCompany_MyName);
  if (name.isEmpty()) return;
  if (!common::regSaveReported(common::RegKey::MyCompany_MyName, name, kProduct + "Next_RegP")) state_ = Failed;
}

void Conversion::Next_IniP() {
  using common::IniKey;
  const std::pair<IniKey, QString> rows[] = {
      {IniKey::Ver, common::regGet(common::RegKey::Ver)},
      {IniKey::Rel, common::regGet(common::RegKey::Rel)},
      {IniKey::Seibi, common::regGet(common::RegKey::Old_Seibi)},
      {IniKey::SeibiErrMsg, common::regGet(common::RegKey::Old_SeibiErrMsg)},
      {IniKey::SeibiVer, common::regGet(common::RegKey::Old_SeibiVer)},
  };
  for (const auto& [key, value] : rows)
    if (!common::DBAddF(key, value)) state_ = Failed;  // DBAddF has shown its box
}

void Conversion::fail(const QString& procedure, const std::exception& e) {
  common::showProcedureError(procedure, stepName(), e);
  state_ = Failed;
}

void Conversion::unloadCleanup() {
  if (state_ == Failed) common::forgetUnfinishedConversion(kProduct + "Form_Unload");
}

}  // namespace care
