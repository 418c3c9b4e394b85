#include "common/dbconn.h"

#include <QCoreApplication>

#include <future>

#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/procerror.h"
#include "platform/msgbox.h"
#include "platform/settings.h"

namespace common {
namespace {

using platform::mb::Critical;
using platform::msgBox;

const QString kCrLf = QStringLiteral("\r\n");

// A registry flag as the classic Boolean conversion reads it: "True" or
// "False" in any case, or a number (0 is False). Anything else is an error.
bool regFlag(RegKey key) {
  const QString v = regGet(key).trimmed();
  if (v.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (v.compare("False", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double n = v.toDouble(&ok);
  if (!ok) throw platform::DbError(13, QStringLiteral("型が一致しません。(%1)").arg(keyName(key)));
  return n != 0;
}

platform::OpenMode sharedMode() {
  return platform::OpenMode{
      .exclusive = regFlag(RegKey::Odoptions), .readOnly = regFlag(RegKey::OdreadOnly), .keepJournal = true};
}

// The main database being opened ahead (openMainDbAhead), until F_Open takes it.
std::future<platform::OpenedAhead>& mainDbAhead() {
  static std::future<platform::OpenedAhead> ahead;
  return ahead;
}

// Waits for an open ahead and lets it go.
void dropMainDbAhead() {
  if (mainDbAhead().valid()) mainDbAhead().get();
}

// The main database, taken over from the open ahead when there is one.
platform::Database openMainDb(const QString& path, const platform::OpenMode& mode) {
  if (!mainDbAhead().valid()) return platform::Database::open(path, mode);
  return mainDbAhead().get().finish(path, mode);
}

// Why the open failed, in the second box: a file another program holds
// (a compaction or a restore on another machine sharing the data folder)
// is neither missing nor broken, and is free again once that has ended.
QString openFailureReason(const platform::DbError& e) {
  if (e.number() == platform::dberr::FileInUse || e.number() == platform::dberr::Locked)
    return QStringLiteral("他のプログラムで使用中です。しばらく待ってから、もう一度起動してください。");
  return QStringLiteral("ファイルが無いか、壊れています。");
}

// The two boxes of a failed open, then the end of the program.
void openFailed(const QString& routine, const platform::DbError& e, const QString& what) {
  showProcedureError(routine, e.number(), e.description());
  msgBox(what + kCrLf + kCrLf + openFailureReason(e), Critical, QStringLiteral("データベースオープン"));
  endAtOnce();
}

// The file named by a registry path, POSIX style.
QString joined(const QString& folder, const QString& file) {
  if (folder.isEmpty()) return file;
  return folder.endsWith('/') ? folder + file : folder + "/" + file;
}

// The sister product's files are opened with the engine's default mode, and
// with a time limit on each read: their tables may be views or hold any
// number of rows, and a read that has not come back after so long is given
// up with a message, rather than holding the screen for ever (a view whose
// query never ends).
constexpr platform::OpenMode kLinkedMode{.stepLimitMs = 15000};

// The sister product's files are its own, of which the link reads a few
// tables: a file holding none of them (an empty file opens with the engine
// as a database without tables) is no database of the link, and takes the
// path of a damaged one.
void requireLinkedTables(const platform::Database& db, schema::DatabaseKind kind) {
  const QStringList present = db.tableNames();
  const std::vector<schema::Table>& read = schema::tables(kind);
  for (const schema::Table& table : read)
    if (present.contains(table.name, Qt::CaseInsensitive)) return;
  throw platform::DbError(platform::dberr::NotADatabase,
                          QStringLiteral("メカリオンのデータベースではありません。(%1 がありません)").arg(read.front().name));
}

}  // namespace

void requireSystemTables(const platform::Database& db, schema::DatabaseKind kind) {
  const QStringList present = db.tableNames();
  QStringList missing;
  for (const schema::Table& table : schema::tables(kind))
    if (!table.carried && !present.contains(table.name, Qt::CaseInsensitive)) missing << table.name;
  if (missing.isEmpty()) return;
  throw platform::DbError(platform::dberr::NotADatabase,
                          QStringLiteral("システムのデータベースではありません。(%1 がありません)").arg(missing.first()));
}

QString databaseFileFault(const QString& path, schema::DatabaseKind kind, bool fullCheck) {
  platform::Database db;
  try {
    db = platform::Database::open(path, {.exclusive = true, .readOnly = true});
  } catch (const platform::DbError& e) {
    return QStringLiteral("データベースとして開けません。(%1)").arg(e.number());
  }
  try {
    const QString check = db.scalar(fullCheck ? "PRAGMA integrity_check" : "PRAGMA quick_check").toString();
    if (check != QLatin1String("ok")) return QStringLiteral("データベースが壊れています。");
    requireSystemTables(db, kind);
    return QString();
  } catch (const platform::DbError& e) {
    return e.number() == platform::dberr::NotADatabase
               ? e.description()
               : QStringLiteral("データベースが壊れています。(%1)").arg(e.number());
  }
}

DbModule& dbModule() {
  static DbModule module;
  return module;
}

void resetDbModule() {
  dropMainDbAhead();
  dbModule() = DbModule{};
}

void openMainDbAhead(const std::function<void(platform::OpenedAhead&)>& alsoOnWorker) {
  dropMainDbAhead();
  try {
    const platform::OpenMode mode = sharedMode();
    const QString path = regGet(common::RegKey::HanPathName);
    if (path.isEmpty()) return;
    mainDbAhead() = std::async(std::launch::async, [path, mode, alsoOnWorker] {
      platform::OpenedAhead opened = platform::OpenedAhead::prepare(path, mode);
      try {
        schema::tables(schema::DatabaseKind::Main);  // what requireSystemTables compares with, built once
        if (alsoOnWorker) alsoOnWorker(opened);
      } catch (const std::exception&) {
        // The start builds them where it needs them.
      }
      return opened;
    });
  } catch (const std::exception&) {
    // F_Open reads the settings again and reports what is wrong.
  }
}

void F_Env() {
  dbModule().StepName = QStringLiteral("F-Open 環境設定");
  dbModule().SeibiErrMsgOn = regGet(common::RegKey::SeibiErrMsg) == "True";
}

bool F_Open() {
  DbModule& m = dbModule();
  try {
    const platform::OpenMode mode = sharedMode();
    const QString path = regGet(common::RegKey::HanPathName);
    if (path.isEmpty()) throw platform::DbError(3024, QStringLiteral("データベースのパスがありません。"));
    m.MainDb = openMainDb(path, mode);
    requireSystemTables(m.MainDb, schema::DatabaseKind::Main);
    m.SeibiOn = false;
    m.PicPath = regGet(common::RegKey::PicturePath);
    if (!m.PicPath.endsWith('/')) m.PicPath += '/';
    return true;
  } catch (const platform::DbError& e) {
    m.MainDb.close();
    openFailed("F_Open", e, QStringLiteral("データベースを確認してください。"));
    return false;
  }
}

bool FS_Open() {
  DbModule& m = dbModule();
  m.SeibiOpenErr = true;
  m.SeibiOn = false;
  const QString version = regGet(common::RegKey::SeibiVer);
  RegKey folderKey;
  if (version == "7.4") folderKey = RegKey::Meka74_AppDatPath;
  else if (version == "7.3") folderKey = RegKey::Meka73_AppDatPath;
  else {
    msgBox(QStringLiteral("メカリオンのバージョンを指定して下さい。"));
    return true;  // not an error: the caller switches the link off
  }
  try {
    const QString folder = regGet(folderKey);
    m.SeibiDb = platform::Database::open(joined(folder, kMaintenanceDbFile), kLinkedMode);
    requireLinkedTables(m.SeibiDb, schema::DatabaseKind::Maintenance);
    m.YubDb = platform::Database::open(joined(folder, kPostalDbFile), kLinkedMode);
    requireLinkedTables(m.YubDb, schema::DatabaseKind::Postal);
    m.SeibiOpenErr = false;
    m.SeibiOn = true;
    return true;
  } catch (const platform::DbError& e) {
    m.SeibiDb.close();
    m.YubDb.close();
    regSave(common::RegKey::Seibi, "False");
    openFailed("FS_Open", e, QStringLiteral("整備データベースを確認してください。"));
    return false;
  }
}

bool FY_Open() {
  try {
    const platform::OpenMode mode = sharedMode();
    dbModule().YotDb = platform::Database::open(joined(regGet(common::RegKey::AppDatPath), kScheduleDbFile), mode);
    requireSystemTables(dbModule().YotDb, schema::DatabaseKind::Schedule);
    return true;
  } catch (const platform::DbError& e) {
    dbModule().YotDb.close();
    openFailed("FY_Open", e, QStringLiteral("予定データベースを確認してください。"));
    return false;
  }
}

void F_Close() {
  try {
    dbModule().MainDb.close();
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("F_Close"), e);
  }
}

bool openSisterLink() {
  DbModule& m = dbModule();
  if (regGet(common::RegKey::Seibi) != "False" && !FS_Open()) return false;
  if (m.SeibiOpenErr) {
    regSave(common::RegKey::Seibi, "False");
    msgBox(QStringLiteral("ファイルエラー！　メカリオンを切り離します。"));
  }
  return true;
}

bool openDatabases(const DatabaseSteps& steps) {
  if (steps.env) F_Env();
  if (!F_Open()) return false;
  if (steps.schedule && !FY_Open()) return false;
  return !steps.link || openSisterLink();
}

bool linkReady() {
  const DbModule& m = dbModule();
  if (m.SeibiOn) return true;
  if (m.SeibiErrMsgOn)
    msgBox(QStringLiteral("メカリオンとの連動設定が必要です。") + kCrLf + kCrLf +
               QStringLiteral("この、メッセージは、初期設定で停止できます。"),
           Critical, QCoreApplication::applicationName());
  return false;
}

void requireOpen(const platform::Database& db) {
  if (!db.isOpen()) throw platform::DbError(3420, QStringLiteral("データベースが開かれていません。"));
}

}  // namespace common
