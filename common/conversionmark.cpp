#include "common/conversionmark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/frame_registry.h"
#include "common/procerror.h"
#include "platform/instance.h"
#include "platform/msgbox.h"
#include "platform/wholefile.h"

namespace common {
namespace {

// A conversion under way holds its key, for this user and on its data
// folder: the mark there is its own, not one a stopped run left.
bool conversionRunning(const QString& dataFolder) {
  platform::InstanceLock probe;
  return !probe.acquire(kConversionProgram, dataFolder);
}

}  // namespace

QString conversionMarkPath() {
  const QString data = regGet(RegKey::AppDatPath).trimmed();
  return data.isEmpty() ? QString() : data + QStringLiteral("/.dolka53-convert-unfinished");
}

bool markConversionStarted() {
  const QString path = conversionMarkPath();
  return !path.isEmpty() && platform::replaceFile(path, QByteArray()) == 0;
}

void clearConversionMark() {
  const QString path = conversionMarkPath();
  if (!path.isEmpty()) QFile::remove(path);
}

bool conversionLeftUnfinished() {
  const QString path = conversionMarkPath();
  return !path.isEmpty() && QFile::exists(path) && !conversionRunning(QFileInfo(path).absolutePath());
}

bool forgetUnfinishedConversion(const QString& procedure) {
  platform::msgBox(QStringLiteral("コンバートが未完了のため、ドルカ５３のデータを削除します。\r\n\r\n"
                                  "　　ドルカ５３、セットアップを行って下さい。"),
                   platform::mb::Critical, QStringLiteral("ドルカ５３ コンバート処理"));
  // The mark is found through the data folder's setting, which goes too.
  const QString mark = conversionMarkPath();
  bool forgotten = true;
  for (const RegKey key : {RegKey::AppPrgPath, RegKey::AppDatPath, RegKey::AppPath}) {
    if (regGet(key).trimmed().isEmpty() || regDelete(key)) continue;
    showProcedureError(procedure, 75,
                       QStringLiteral("パス名が無効です。 ") + QDir::toNativeSeparators(mainSectionFile()));
    forgotten = false;
  }
  if (forgotten && !mark.isEmpty()) QFile::remove(mark);
  return forgotten;
}

}  // namespace common
