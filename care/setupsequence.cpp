/*
 * Runs setup's steps in order and decides how a run ends. run stores each step's name in step_, so
 * a CareError from any step is shown under that name. steps() refuses a root program folder and an
 * older release, looks for a sister product and builds the folder tree. It then checks the
 * announced release and decides through confirmNewDatabase whether the databases are new;
 * newDatabase_ steers every later step. After writing the registry and menu and copying the data
 * folder, it builds new databases or records setup as done. loadSetup runs the sequence unattended
 * when the launcher has set SetUp to True.
 */
#include "care/setupsequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "care/careerror.h"
#include "care/exclusivedatabases.h"
#include "care/folderops.h"
#include "care/setupdatabases.h"
#include "care/setupmenu.h"
#include "care/setupregistry.h"
#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/values.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/process.h"
#include "platform/settings.h"

namespace care {
namespace {

using namespace platform;

const QString kCrLf = QStringLiteral("\r\n");
const QString kWebCheckTitle = QStringLiteral("Web、バージョン確認");
const QString kReleaseFileName = QStringLiteral("inst_35.txt");

// The bytes at a release-file address: fetched when it is a web address,
// read when it is a file.
std::optional<QByteArray> releaseFileBytes(const QString& address) {
  // "://" separates a web address from a file path, the same test releaseFileAddress uses. A
  // failed fetch or open gives nullopt instead of an error.
  if (address.contains("://")) {
    net::FetchResult r = net::fetch(address);
    if (!r.ok) return std::nullopt;
    return r.body;
  }
  QFile file(address);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

QString firstLineOf(const QString& path) {
  QFile file(path);
  // A file that cannot be opened throws fileNotFound and an empty one throws 62. readReleaseFile
  // turns both into nullopt.
  if (!file.open(QIODevice::ReadOnly)) throw CareError::fileNotFound(path);
  if (file.atEnd()) throw CareError{62, QStringLiteral("ファイルにこれ以上データがありません。")};
  // Only the first line counts, decoded as UTF-8 and trimmed of its line end and blanks.
  return QString::fromUtf8(file.readLine()).trimmed();
}

// Every file in the folder is removed, hidden and system files included; subfolders stay. A file
// that cannot be removed throws, and run shows that under the step バージョンチェック.
void clearStagingFiles(const QString& folder) {
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    if (!QFile::remove(file.filePath())) throw CareError::accessError(file.filePath());
}

QString sisterDatabase(RegKey folderKey) {
  const QString folder = setupSetting(folderKey).trimmed();
  // A blank registry folder gives an empty path, which findSisterProduct skips.
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/meka7dat.mdb");
}

// Whether a database file is there to keep. An empty file (a copy or a disk
// that stopped before its first page) holds no data and is no database any
// program can open: setup makes the databases anew, as for a missing one,
// instead of telling the setup done over it.
bool databaseThere(const QString& path) {
  const QFileInfo file(path);
  // A path that exists but is not a regular file, such as a folder, counts as there; only a
  // zero-byte regular file counts as missing.
  return file.exists() && !(file.isFile() && file.size() == 0);
}

}  // namespace

std::optional<QString> announcedRelease(const QString& firstLine) {
  // Lines that are empty or longer than 16 characters give no release. After a leading '*' the
  // next eight characters are the release, so "*ABCDEFGHIJ" gives "ABCDEFGH". Without '*' the
  // whole line is the release.
  if (firstLine.isEmpty() || firstLine.size() > 16) return std::nullopt;
  return firstLine.startsWith('*') ? firstLine.mid(1, 8) : firstLine;
}

SetupSequence::SetupSequence(SetupContext& context, bool unattended)
    : context_(context), unattended_(unattended) {}

SequenceEnd SetupSequence::run() {
  // Cleared so that an error before the first named step is shown with an empty step.
  step_.clear();
  try {
    return steps();
  } catch (const CareError& e) {
    showProcedureError(QStringLiteral("Form_ST"), step_, e, mb::Critical);
    return SequenceEnd::Stopped;
  }
}

SequenceEnd SetupSequence::steps() {
  const SetupFolders& folders = context_.folders;
  // A program folder ending in '/' is a drive root. EndAtOnce makes loadSetup return without
  // resetting SetUp.
  if (folders.program.endsWith('/')) {
    msgBox(QStringLiteral("当社ソフトは、ルートフォルダーでの使用は出来ません。") + kCrLf + kCrLf +
               QStringLiteral("一度削除し、ルートフォルダー以外の場所にインストールをお願いします。"),
           mb::Critical, QStringLiteral("インストール先　エラー"));
    return SequenceEnd::EndAtOnce;
  }
  // Checked before any write, so a newer installed release stops the run with nothing changed.
  if (installedReleaseIsNewer()) return SequenceEnd::Stopped;

  step_ = QStringLiteral("整備チェック");
  findSisterProduct();

  step_ = QStringLiteral("フォルダー作成");
  makeFolderTree(folders);

  step_ = QStringLiteral("バージョンチェック");
  if (!releaseCheck()) return SequenceEnd::Stopped;

  step_ = QStringLiteral("データベース作成確認");
  if (!confirmNewDatabase()) return SequenceEnd::Stopped;
  // The old databases are copied away and replaced while nobody has them
  // open, here or on another machine sharing the data folder.
  std::optional<ExclusiveDatabases> held;
  // held exists only on a replacing run and lives until steps returns, across the registry, menu
  // and copy steps.
  if (newDatabase_) held.emplace(databaseFiles(folders), QStringLiteral("セットアップ"));

  step_ = QStringLiteral("レジストリー書込");
  // keepDatabases is the inverse of newDatabase_, so AppPath survives only on a run that keeps the
  // databases.
  Reg_MakeP(context_, !newDatabase_);
  step_ = QStringLiteral("メニュー書込");
  Menu_MakeP();
  step_ = QStringLiteral("ＤＢバックアップ");
  // The copy is made on every run, but a failed copy stops only a run that would replace the
  // databases.
  const bool copied = Set_DBDelP(folders);
  step_ = QStringLiteral("データベース作成");
  if (newDatabase_) {
    // New databases replace the old ones: never without their copy.
    if (!copied) {
      msgBox(QStringLiteral("データのコピーを作成できませんでした。") + kCrLf + kCrLf +
                 QStringLiteral("データベースは作成せずに処理を中止します。") + kCrLf +
                 QStringLiteral("今までのデータはそのまま残っています。"),
             mb::Critical, kSetupTitle);
      return SequenceEnd::Stopped;
    }
    // Db_Makep has shown why; setup stays unrecorded, so the next run builds them again.
    if (!Db_Makep(context_, &*held)) return SequenceEnd::Stopped;
  } else {
    // Kept databases need nothing built, so the setup is recorded as done right away.
    recordSetupDone(context_);
  }

  // Reached on both branches, once the databases are settled.
  clearInstallerFlag();
  step_ = QStringLiteral("コンバート開始");
  if (newDatabase_) {
    Conv_StartP();
  } else {
    msgBox(QStringLiteral("アプリケーションのセットアップが完了しました。") + kCrLf + kCrLf +
               QStringLiteral("設定内容を有効にするため終了します。"),
           mb::Information, kSetupTitle);
  }
  return SequenceEnd::Finished;
}

bool SetupSequence::installedReleaseIsNewer() {
  const QString rel = setupSetting(RegKey::Rel);
  // Both stamps pass through common::N_chk before the comparison. An empty Rel never blocks, and
  // an equal stamp passes.
  if (rel.isEmpty() || common::N_chk(rel) <= common::N_chk(kReleaseStamp)) return false;
  msgBox(rel + " " + kReleaseStamp + QStringLiteral(" セットアップされているファイルより、") + kCrLf +
             QStringLiteral("古いファイル？です。") + kCrLf + kCrLf + QStringLiteral("セットアップを実行する事は出来ません。"),
         mb::Critical, QStringLiteral("inst"));
  return true;
}

void SetupSequence::findSisterProduct() {
  const struct {
    RegKey folderKey;
    const char* version;
    const char* found;
  } products[] = {
      {RegKey::Meka74_AppDatPath, "7.4", "整備７４が見つかりました。"},
      {RegKey::Meka73_AppDatPath, "7.3", "整備７３が見つかりました。"},
  };
  // Tried in order, 7.4 before 7.3. The first product whose meka7dat.mdb exists sets the link and
  // ends the search. With none, linkFlag "False" and linkVersion "0" become Seibi and SeibiVer in
  // the registry and the ini rows.
  for (const auto& p : products) {
    const QString database = sisterDatabase(p.folderKey);
    if (database.isEmpty() || !QFileInfo::exists(database)) continue;
    msgBox(QString::fromUtf8(p.found) + kCrLf + kCrLf + QStringLiteral("　データの共有を設定します。"),
           mb::Information, kSetupTitle);
    context_.linkFlag = QStringLiteral("True");
    context_.linkVersion = p.version;
    return;
  }
  context_.linkFlag = QStringLiteral("False");
  context_.linkVersion = QStringLiteral("0");
}

std::optional<QString> SetupSequence::readReleaseFile() {
  // The release file is always copied into staging first, so its first line is read from a local
  // file whether it was fetched or read.
  const QString copy = context_.folders.staging() + "/" + kReleaseFileName;
  try {
    // Any CareError on the way counts as no release, just like a failed fetch: writing the copy
    // fails, or the copy is unreadable or empty.
    const std::optional<QByteArray> bytes = releaseFileBytes(releaseFileAddress(context_.folders.program));
    if (!bytes) return std::nullopt;
    replaceWholeFile(copy, *bytes);
    return firstLineOf(copy);
  } catch (const CareError&) {
    return std::nullopt;
  }
}

bool SetupSequence::releaseCheck() {
  clearStagingFiles(context_.folders.staging());
  const std::optional<QString> line = readReleaseFile();
  const std::optional<QString> release = line ? announcedRelease(*line) : std::nullopt;
  // A missing file, an empty first line and a line over 16 characters all end in this one message.
  if (!release) {
    msgBox(QStringLiteral("インストールバージョンを確認出来ません。") + kCrLf + kCrLf +
               QStringLiteral("インターネットへの接続を確認して下さい。"),
           mb::Critical, kWebCheckTitle);
    return false;
  }
  // Codes are yymmddNN: a plain comparison of the characters orders them.
  if (release->trimmed().compare(kReleaseCode, Qt::CaseSensitive) > 0) {
    msgBox(*release + QStringLiteral(" 新しいバージョンが、配信されています。") + kCrLf + kCrLf +
               QStringLiteral("最新版を、インストールして下さい。"),
           mb::Critical, kWebCheckTitle);
    return false;
  }
  return true;
}

bool SetupSequence::confirmNewDatabase() {
  const QString& data = context_.folders.data;
  const bool mainThere = databaseThere(data + "/dolka5.mdb");
  const bool scheduleThere = databaseThere(data + "/dolka5yot.mdb");
  // Databases are new when either file is missing or empty, or when registry AppPath is blank. For
  // example, both files present with a blank AppPath still leads to the question.
  newDatabase_ = !mainThere || !scheduleThere || setupSetting(RegKey::AppPath).trimmed().isEmpty();
  if (!newDatabase_) return true;
  // Unattended, with no database to lose, nobody needs to be asked.
  if (unattended_ && !mainThere && !scheduleThere) return true;
  // Even unattended, the user is asked when one database is present, since its data would be lost.
  const int answer =
      msgBox(QStringLiteral("データベースを新規に作成します。") + kCrLf + kCrLf +
                 QStringLiteral("データが残っている場合は、削除されます。") + kCrLf + kCrLf +
                 QStringLiteral("データベースを新規に作成して良いですか？"),
             mb::Critical | mb::YesNo, kSetupTitle);
  if (answer == mb::Yes) return true;
  // Answering No stops the run before any registry write.
  msgBox(QStringLiteral("処理を中止しました。"), mb::Critical, kSetupTitle);
  return false;
}

void SetupSequence::clearInstallerFlag() {
  // Only a "True" flag is touched: it is deleted and then written again as "False".
  if (setupSetting(RegKey::msi) != "True") return;
  common::regDelete(RegKey::msi);
  saveSetupSetting(RegKey::msi, QStringLiteral("False"));
}

void SetupSequence::Conv_StartP() {
  const QString previousData = setupSetting(RegKey::Old_AppDatPath);
  // Conversion is offered only when the earlier version is 5.2 and its main database exists in
  // Old_AppDatPath.
  if (setupSetting(RegKey::Old_Ver) != "5.2") return;
  if (!QFileInfo::exists(previousData + "/dolka5.mdb")) return;
  if (msgBox(QStringLiteral("ドルカ５(Ver5.2) が見つかりました。") + kCrLf + kCrLf + QStringLiteral("データをコンバートしますか？"),
             mb::Question | mb::YesNo | mb::DefaultButton2, QStringLiteral("ドルカ５３")) != mb::Yes)
    return;
  try {
    // Start is written before the attempt. Started or Exposed ends quietly; any other result, or a
    // CareError, leads to the missing-program box.
    saveSetupSetting(RegKey::Start, QStringLiteral("convert"));
    const StartResult started = startProgram(QStringLiteral("convert"));
    if (started == StartResult::Started || started == StartResult::Exposed) return;
  } catch (const CareError&) {
  }
  msgBox(QStringLiteral("コンバートプログラムなし "), mb::OkOnly);
}

QString setUpStateText() { return isInstalled() ? QStringLiteral("登 録 済") : QStringLiteral("未 登 録"); }
// Installed means registry Ver holds any text at all.
bool isInstalled() { return !setupSetting(RegKey::Ver).isEmpty(); }

bool loadSetup(SetupContext& context) {
  // Unread, the store answers every key with nothing: setup would take the
  // installation for a new one, clear the window sizes and offer new
  // databases. It ends with the message naming the file instead.
  if (!common::registryReadable(QStringLiteral("setup"))) return true;
  if (context.machine.resolutionTooLow())
    msgBox(QStringLiteral("本バージョンは １０２４ X ７６８ 以上の解像度が必要です。"), mb::Critical, kSetupTitle);
  // Without the launcher's hand-over the sequence does not run and false is returned; every other
  // path returns true.
  if (setupSetting(RegKey::SetUp) != "True") return false;
  SetupSequence sequence(context, true);
  // EndAtOnce leaves SetUp as it is. Stopped and Finished both reset it to "False", so a stopped
  // unattended run does not start again by itself.
  if (sequence.run() == SequenceEnd::EndAtOnce) return true;
  try {
    saveSetupSetting(RegKey::SetUp, QStringLiteral("False"));
  } catch (const CareError& e) {
    // A failed reset shows its box, but the result is still true.
    showProcedureError(QStringLiteral("Form_Load"), e);
  }
  return true;
}

}  // namespace care
