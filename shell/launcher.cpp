/*
 * Checks the installation and starts setup or the main menu. start() runs its checks in a fixed
 * order, and each early return ends the launcher with its own LauncherEnd. The later steps are the
 * free functions Ini_Add_p, SetUp_p and Menu_Start_p. Only a login that needs a password gives
 * None, and ok() then finishes through Menu_Start_p.
 */
#include "shell/launcher.h"

#include <QDir>

#include <exception>

#include "common/conversionmark.h"
#include "common/dbconn.h"
#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shell/handshake.h"

namespace shell {
namespace {

using common::regGet;
using platform::msgBox;
namespace mb = platform::mb;

const QString kTwoLines = QStringLiteral("\r\n\r\n");

bool notSetUp() { return regGet(common::RegKey::msi) == QLatin1String("True"); }

LauncherEnd refuseDriveRoot() {
  msgBox(QStringLiteral("当社ソフトは、ルートフォルダーでの使用は出来ません。") + kTwoLines +
             QStringLiteral("一度削除し、ルートフォルダー以外の場所にインストールをお願いします。"),
         mb::Critical, QStringLiteral("インストール先　エラー"));
  return LauncherEnd::DriveRoot;
}

LauncherEnd refuseShortDate(const QString& dateText) {
  msgBox(dateText + QStringLiteral("  Windows の日付設定を確認して下さい。") + kTwoLines +
             QStringLiteral("日付表示は、yyyy/MM/dd です。"),
         mb::Critical, QStringLiteral("日付確認"));
  return LauncherEnd::ShortDate;
}

LauncherEnd refuseSecondCopy() {
  msgBox(QStringLiteral("　  　既に起動されています。") + kTwoLines +
             QStringLiteral("詳細は、タスクバーを確認してください。"),
         mb::Information, QStringLiteral("起動中"));
  return LauncherEnd::AlreadyRunning;
}

// Each tax name that is empty gives its warning; the start goes on.
void warnOfEmptyTaxNames() {
  for (const common::IniKey key : {common::IniKey::Syokiti_Na6_1, common::IniKey::Syokiti_Na6_2})
    if (common::DBGetF(key).isEmpty())
      msgBox(QStringLiteral("環境設定にて、種別割名称を保存して下さい。"), mb::Critical,
             QStringLiteral("環境設定"));
}

}  // namespace

// cleanPath folds forms such as "//" or "/." into "/" before the comparison.
bool isDriveRoot(const QString& folder) { return QDir::cleanPath(folder) == QLatin1String("/"); }

bool isUsableShortDate(const QString& dateText) {
  // A ten-character text with '/' at index 4 passes; an eight-character form with a two-digit year
  // fails on its length.
  return dateText.size() == 10 && dateText.at(4) == QLatin1Char('/');
}

void Ini_Add_p() {
  // An existing row with an empty value takes the default rather than a second row beside it.
  for (const common::IniKey key : {common::IniKey::Mitumori_Tax_HColor, common::IniKey::Mitumori_Tax_LColor})
    if (common::DBGetF(key).isEmpty()) common::DBAddF(key, common::fixedDefault(key));
}

LauncherEnd SetUp_p() {
  msgBox(QStringLiteral("セットアップ処理を実行します。"), mb::OkOnly, kLauncherTitle);
  common::regSave(common::RegKey::SetUp, QStringLiteral("True"));
  const platform::StartResult started = platform::startProgram(kSetup);
  // Any result other than Started gives SetUpMissing; the missing-program box is skipped only for
  // Exposed.
  if (started == platform::StartResult::Started) return LauncherEnd::SetUpStarted;
  if (started != platform::StartResult::Exposed)
    msgBox(QStringLiteral("setup.exe セットアップ　プログラムが有りません"), mb::OkOnly, kLauncherTitle);
  return LauncherEnd::SetUpMissing;
}

LauncherEnd Menu_Start_p() {
  try {
    // Only a std::exception thrown while the tax names are read is caught here; it ends the start
    // as a settings error.
    warnOfEmptyTaxNames();
  } catch (const std::exception&) {
    msgBox(QStringLiteral("環境設定エラー "), mb::Critical, QStringLiteral("Err_Trap"));
    return LauncherEnd::SettingsError;
  }
  // The menu's start check reads Start: unwritten, it would refuse to run.
  if (!handshake::setStart(kMenuKey, QStringLiteral("Menu_Start_p"))) return LauncherEnd::StartUnwritten;
  const platform::StartResult started = platform::startProgram(kMenuKey);
  if (started == platform::StartResult::Started) return LauncherEnd::MenuStarted;
  if (started != platform::StartResult::Exposed)
    msgBox(QStringLiteral("メニュー、プログラムなし "), mb::Critical, QStringLiteral("Err4_Trap"));
  return LauncherEnd::MenuMissing;
}

Launcher::Launcher(ShowNotice showNotice) : showNotice_(std::move(showNotice)) {}

LauncherEnd Launcher::start() {
  // The folder and date checks come before the lock, so these refusals never take it.
  if (isDriveRoot(platform::programFolder())) return refuseDriveRoot();
  const QString today = platform::shortDateToday();
  if (!isUsableShortDate(today)) return refuseShortDate(today);
  // The lock is taken before any registry or database work, so a second copy stops without
  // touching either.
  if (!lock_.acquire(kLauncherKey)) return refuseSecondCopy();
  // An unreadable registry reads as empty: it must not pass for a first start.
  if (!common::registryReadable(kLauncherKey)) return LauncherEnd::SettingsUnreadable;
  // Data a conversion left half-way is never worked on: setup makes it anew.
  if (common::conversionLeftUnfinished() && !common::forgetUnfinishedConversion(QStringLiteral("Form_Load")))
    return LauncherEnd::ConversionUnfinished;

  if (notSetUp()) {
    if (showNotice_) showNotice_();
    // Any other answer falls through: msi is still "True" below, so setup takes over.
    if (regGet(common::RegKey::Fast_Msg) == QLatin1String("ON")) return LauncherEnd::NoticeKept;
  }
  // notSetUp() is read again after the notice; an empty AppPrgPath also sends an installed copy to
  // setup.
  if (notSetUp() || regGet(common::RegKey::AppPrgPath).isEmpty()) return SetUp_p();

  if (!common::F_Open()) return LauncherEnd::OpenFailed;
  // Ini_Add_p reads and writes the main database, so it has to run after F_Open succeeds.
  Ini_Add_p();
  login_.load();
  // With no password needed the menu starts at once; otherwise None leaves the decision to ok().
  return login_.needed() ? LauncherEnd::None : Menu_Start_p();
}

LauncherEnd Launcher::ok(const QString& typed) {
  // A wrong password leaves the state as it was, so ok() can be called again.
  if (login_.accepts(typed)) return Menu_Start_p();
  wrongPasswordBox();
  return LauncherEnd::None;
}

}  // namespace shell
