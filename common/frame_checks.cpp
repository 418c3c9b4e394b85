/*
 * Runs the start checks of a screen and ends a program at once. Each check reads registry values
 * or takes the instance lock. A failing check shows its own message box and returns false.
 * startChecks chains the checks in a fixed order, reading the registry first, and stops at the
 * first failure. endAtOnce calls a test hook kept in a function-local static, or it flushes the C
 * streams and leaves through _Exit, which runs no destructors or atexit handlers.
 */
#include "common/frame_checks.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

#include "platform/msgbox.h"
#include "platform/settings.h"

namespace common {
namespace {

std::function<void()>& endHook() {
  static std::function<void()> hook;
  return hook;
}

QString instanceMessage() {
  return QStringLiteral("　  　既に起動されています。\r\n\r\n詳細は、タスクバーを確認してください。");
}

}  // namespace

namespace {

// The folder of the main database: one running copy of a program per data
// folder, since the copies share its one-row work tables.
QString databaseFolder() {
  const QString database = regGet(common::RegKey::HanPathName);
  return database.isEmpty() ? QString() : QFileInfo(database).absolutePath();
}

}  // namespace

bool singleInstance(const QString& programKey, platform::InstanceLock& lock, const QString& text,
                    const QString& title) {
  // The lock key pairs the program with the data folder, so the same program may run once for each
  // folder.
  if (lock.acquire(programKey, databaseFolder())) return true;
  platform::msgBox(text.isEmpty() ? instanceMessage() : text, platform::mb::Information,
                   title.isEmpty() ? QStringLiteral("起動中") : title);
  return false;
}

bool registryReadable(const QString& programKey) {
  if (mainSectionReadable()) return true;
  platform::msgBox(QStringLiteral("レジストリーを読み込めません。\r\n\r\n") + mainSectionFile(),
                   platform::mb::Critical, programKey);
  return false;
}

bool startedFromMenu(const QString& programKey) {
  // Any Deve other than exactly "False", empty included, skips the check. Otherwise the last four
  // characters must match: Start "MENU1234" passes program key "AB1234".
  if (regGet(common::RegKey::Deve) != QLatin1String("False")) return true;
  if (regGet(common::RegKey::Start).right(4) == programKey.right(4)) return true;
  platform::msgBox(QStringLiteral("単独では実行できません"), platform::mb::OkOnly);
  return false;
}

bool rightVersion(const QString& programKey) {
  if (regGet(common::RegKey::Ver) == kVersion) return true;
  platform::msgBox(kVersion + QStringLiteral(" 使用中のバージョンでは、利用出来ません。"),
                   platform::mb::Critical, programKey);
  return false;
}

bool programFolderKnown() {
  if (!regGet(common::RegKey::AppPrgPath).isEmpty()) return true;
  platform::msgBox(QStringLiteral("アプリケーションがインストールされていません。"), platform::mb::Critical,
                   QStringLiteral("アプリケーション確認"));
  return false;
}

bool startChecks(StartChecks which, const QString& programKey, platform::InstanceLock& lock,
                 const QString& instanceText) {
  if (which == StartChecks::None) return true;
  // Unread, every value would be empty: the start checks and the program
  // after them would take that for the store's answer.
  if (!registryReadable(programKey)) return false;
  if (!singleInstance(programKey, lock, instanceText)) return false;
  // InstanceAndVersion skips the menu check and AllButVersion skips the version check; All makes
  // both, menu first.
  if (which != StartChecks::InstanceAndVersion && !startedFromMenu(programKey)) return false;
  if (which != StartChecks::AllButVersion && !rightVersion(programKey)) return false;
  return true;
}

void endAtOnce() {
  if (endHook()) {
    endHook()();
    return;
  }
  // _Exit does not flush stdio buffers, so every output stream is flushed first.
  std::fflush(nullptr);
  std::_Exit(0);
}

void setEndAtOnceHook(std::function<void()> hook) { endHook() = std::move(hook); }

}  // namespace common
