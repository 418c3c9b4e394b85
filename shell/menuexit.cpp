/*
 * Leaving the menu runs in a fixed order: save the geometry, end the program at once if the
 * handshake is busy, otherwise reset it, advance the compaction counter, start the backup when
 * wanted, and only then close the menu. The counter and backup-date writes go through
 * regSaveReported under 終了_Click.
 */
#include "shell/menuexit.h"

#include <exception>

#include "common/frame_registry.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/dbcompact.h"
#include "platform/msgbox.h"
#include "shell/handshake.h"
#include "shell/programstart.h"

namespace shell {

using common::regGet;
namespace mb = platform::mb;

namespace {

using common::RegKey;

common::Number registryNumber(RegKey key) { return common::N_chk(regGet(key)); }

bool registryTrue(RegKey key) { return regGet(key) == QLatin1String("True"); }

// The exit's own writes: a lost one would stop the compaction schedule or
// the once-a-day backup rule without a word.
void saveReported(RegKey key, const QString& value) {
  common::regSaveReported(key, value, QStringLiteral("終了_Click"));
}

QString todayText() { return platform::today().toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

Compaction databaseCompaction() {
  return [](const QString& path) { platform::compactDatabase(path); };
}

void MenuExit::run() {
  window_.saveGeometry();
  if (!handshake::idle()) {
    window_.endProgram();
    return;
  }
  handshake::reset();
  compactionSchedule();
  if (backupWanted()) startBackup();
  window_.closeMenu();
}

void MenuExit::compactionSchedule() {
  const common::Number packMax = registryNumber(RegKey::PackMax);
  // A PackMax of 0 or less turns compaction off, and the counter is then left untouched.
  if (packMax <= 0) return;
  // Example: PackMax 5 and PackSuu 5 resets the counter to 0 and compacts; the lines below raise
  // it to 1, so the next compaction comes five exits later.
  if (packMax <= registryNumber(RegKey::PackSuu)) {
    saveReported(RegKey::PackSuu, QStringLiteral("0"));
    window_.setBusy(true);
    compact();
    window_.setBusy(false);
  }
  // Read again from the registry, so after a compaction it counts on from the 0 just written.
  const common::Number next = registryNumber(RegKey::PackSuu) + 1;
  saveReported(RegKey::PackSuu, next.toPlainText());
}

void MenuExit::compact() {
  window_.showCompactionProgress();
  const QString procedure = QStringLiteral("最適化中");
  const QString database = regGet(common::RegKey::HanPathName);
  try {
    // A std::exception from the compaction is shown under 最適化中 and does not stop the exit; the
    // progress window closes either way.
    window_.whileProgressShows([&] { compaction_(database); });
  } catch (const std::exception& e) {
    common::showProcedureError(procedure, e);
  }
  window_.closeCompactionProgress();
}

bool MenuExit::backupWanted() {
  if (registryTrue(RegKey::Be_Ta)) return false;
  const common::Number generations = registryNumber(RegKey::BackUp);
  if (generations <= 0) return false;
  if (generations >= 99) {
    platform::msgBox(QStringLiteral("バックアップ回数が多すぎます"), mb::OkOnly);
    platform::msgBox(QStringLiteral("バックアップが出来ません"), mb::OkOnly);
    return false;
  }
  // With DayBackup "True", a BackupDate equal to today's yyyy/MM/dd text skips the backup;
  // otherwise every exit starts one.
  return !(registryTrue(RegKey::DayBackup) && regGet(common::RegKey::BackupDate) == todayText());
}

void MenuExit::startBackup() {
  // The day counts as done only once the backup has really been started.
  if (const Launch launch = startMenuProgram(kAutoBackup, platform::WindowState::Minimised);
      launch != Launch::Started) {
    // Exposed has already told the user why; the date stays unwritten, so a later exit tries
    // again.
    if (launch != Launch::Exposed) platform::msgBox(QStringLiteral("バックアップ　プログラムなし "), mb::OkOnly);
    return;
  }
  saveReported(RegKey::BackupDate, todayText());
}

}  // namespace shell
