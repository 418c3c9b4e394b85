#include "care/backupmarker.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "care/careerror.h"
#include "care/dolkasettings.h"
#include "care/folderops.h"
#include "common/frame_registry.h"
#include "platform/clock.h"

namespace care {
namespace {
constexpr const char* kCodePage = "Shift_JIS";
}  // namespace

QString backupMarkerLine(const QDate& date) {
  const QString version = "Ver_" + common::regGet(common::RegKey::Ver) + "_" + common::regGet(common::RegKey::Rel) + "_CNa_" +
                          common::regGet(common::RegKey::ClientName);
  return "\"" + version + "\",\" バックアップ作成日付  ドルカ53\",#" + date.toString("yyyy-MM-dd") + "#";
}

void writeBackupMarker(const QString& folder) {
  QStringEncoder encode(kCodePage);
  replaceWholeFile(folder + "/" + kBackupMarkerFile, encode(backupMarkerLine(platform::today()) + "\r\n"));
}

BackupMarkerWrite::BackupMarkerWrite(const QString& folder) : path_(folder + "/" + kBackupMarkerFile) {
  QFile earlier(path_);
  if (earlier.exists()) {
    // One that cannot be read cannot be put back: the new one stays.
    if (earlier.open(QIODevice::ReadOnly)) before_ = earlier.readAll();
    else kept_ = true;
  }
  writeBackupMarker(folder);
}

BackupMarkerWrite::~BackupMarkerWrite() {
  if (kept_) return;
  // Best effort: the run has already said why it wrote nothing.
  try {
    if (before_) replaceWholeFile(path_, *before_);
    else QFile::remove(path_);
  } catch (const CareError&) {
  }
}

QString readBackupMarker(const QString& path) {
  QFile file(path);
  if (!file.exists()) throw CareError::fileNotFound(path);
  if (!file.open(QIODevice::ReadOnly)) throw CareError::accessError(path);
  QByteArray line = file.readLine();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  QStringDecoder decode(kCodePage);
  return decode(line);
}

}  // namespace care
