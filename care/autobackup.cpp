#include "care/autobackup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "care/backupmarker.h"
#include "care/careerror.h"
#include "care/datasnapshot.h"
#include "care/dolkasettings.h"
#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/values.h"
#include "care/folderops.h"
#include "care/framechecks.h"
#include "care/zipp7.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using namespace platform;

bool databasesExist() {
  return QFileInfo::exists(common::regGet(common::RegKey::HanPathName)) && QFileInfo::exists(common::regGet(common::RegKey::HanYotPathName));
}

// The generation numbers below `count` present in the folder, highest first.
QList<qint64> generationsBelow(const QString& folder, qint64 count) {
  static const QRegularExpression pattern("^ドルカ53\\.bk(\\d+)$");
  QList<qint64> numbers;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) continue;
    const qint64 n = match.captured(1).toLongLong();
    if (n < count && generationName(n) == name) numbers << n;
  }
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  return numbers;
}

// A run stopped after its archive was complete (it is checked before it
// takes the part name) left that archive behind: when its rotation had
// already moved generation 00 up, the archive is that run's generation 00;
// else the older ones are all in place and it goes.
void settleInterruptedRun(const QString& fresh, const QString& newest) {
  if (!QFileInfo::exists(fresh)) return;
  if (QFileInfo::exists(newest)) QFile::remove(fresh);
  else renameKeeping(fresh, newest);
}

}  // namespace

QString generationName(qint64 number) {
  return "ドルカ53.bk" + QString("%1").arg(number, 2, 10, QChar('0'));
}

std::optional<qint64> generationCount(const QString& text) {
  // Read as every count of the settings is read: full-width digits too.
  const std::optional<common::Number> value = common::parseNumber(text);
  if (!value || *value < 0 || *value >= 1'000'000'000) return std::nullopt;
  return value->roundedHalfAway().wholeToInt64();
}

void AutoBackup::run() {
  // Unread, the store answers every key with nothing: that is no missing
  // setup, and the message says which file could not be read.
  if (!common::registryReadable(QStringLiteral("autobackup")) || !frameSingleInstanceCheck("autobackup")) return;
  if (common::regGet(common::RegKey::AppPrgPath).isEmpty()) {
    msgBox("ソフトウェアをセットアップしてから実行してください。", mb::OkOnly);
    return;
  }
  if (!frameVersionCheck("autobackup")) return;
  fileSave();
}

void AutoBackup::fileSave() {
  if (!databasesExist()) return;
  const QString data = common::regGet(common::RegKey::AppDatPath);
  const QString folder = common::regGet(common::RegKey::BackUpCompel);
  const QString newest = folder + "/" + generationName(0);
  try {
    // Only a folder named in full takes the generations: an empty or relative
    // setting would put them, and the deletion of the oldest, into the root
    // or whatever folder the program was started in.
    if (!QDir::isAbsolutePath(folder))
      throw CareError::folderRefused(QStringLiteral("自動バックアップのフォルダが正しく設定されていません。"), folder);
    BackupMarkerWrite marker(data);
    const std::optional<qint64> count = generationCount(common::regGet(common::RegKey::BackUp));
    if (!count) {
      if (archiveDataFolder(data, newest, QString(), marker.entries())) marker.keep();
      else msgBox("051 圧縮エラー", mb::OkOnly);
      return;
    }
    const QString fresh = newest + ".part";
    settleInterruptedRun(fresh, newest);
    if (!archiveDataFolder(data, fresh, newest, marker.entries())) {
      QFile::remove(fresh);
      msgBox("051 圧縮エラー", mb::OkOnly);
      return;
    }
    back_del(folder, *count);
    copy_chk(folder, *count);
    renameReplacing(fresh, newest);
    marker.keep();
  } catch (const CareError& e) {
    showProcedureError("ファイル保存", e);
  }
}

// Deletes the oldest kept generation. Generation 00 is left to be replaced
// by the new one in one step.
void AutoBackup::back_del(const QString& folder, qint64 count) {
  if (count == 0) return;
  const QString oldest = folder + "/" + generationName(count);
  if (QFileInfo::exists(oldest) && !QFile::remove(oldest))
    showProcedureError("back_del", CareError::accessError(oldest));
}

// Moves each generation below `count` one number up, highest first; a
// generation whose new name is taken stays where it is.
void AutoBackup::copy_chk(const QString& folder, qint64 count) {
  for (const qint64 n : generationsBelow(folder, count)) {
    try {
      renameKeeping(folder + "/" + generationName(n), folder + "/" + generationName(n + 1));
    } catch (const CareError& e) {
      if (e.number != 53 && e.number != 58) showProcedureError("copy_chk", e);
    }
  }
}

}  // namespace care
