#include "care/backupmarker.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

#include "care/careerror.h"
#include "care/dolkasettings.h"
#include "care/folderops.h"
#include "common/frame_registry.h"
#include "platform/clock.h"

namespace care {
namespace {
constexpr const char* kCodePage = "Shift_JIS";

// Today's marker file's bytes.
QByteArray todaysMarker() {
  QStringEncoder encode(kCodePage);
  return encode(backupMarkerLine(platform::today()) + "\r\n");
}
}  // namespace

QString backupMarkerLine(const QDate& date) {
  const QString version = "Ver_" + common::regGet(common::RegKey::Ver) + "_" + common::regGet(common::RegKey::Rel) + "_CNa_" +
                          common::regGet(common::RegKey::ClientName);
  return "\"" + version + "\",\" バックアップ作成日付  ドルカ53\",#" + date.toString("yyyy-MM-dd") + "#";
}

void writeBackupMarker(const QString& folder) { replaceWholeFile(folder + "/" + kBackupMarkerFile, todaysMarker()); }

BackupMarkerWrite::BackupMarkerWrite(const QString& folder)
    : folder_(folder), path_(folder + "/" + kBackupMarkerFile), today_(todaysMarker()) {
  QFile earlier(path_);
  if (earlier.exists()) {
    // One that cannot be read cannot be put back: the new one stays.
    if (earlier.open(QIODevice::ReadOnly)) before_ = earlier.readAll();
    else kept_ = true;
  }
  try {
    replaceWholeFile(path_, today_);
  } catch (const CareError& e) {
    // The whole-file write left the earlier marker as it was.
    if (e.number != CareError::kDiskFull) throw;
    written_ = false;
  }
}

QList<platform::ArchiveInput> BackupMarkerWrite::entries() const {
  if (written_) return {};
  auto reader = std::make_shared<platform::ArchiveReader>();
  reader->size = today_.size();
  reader->read = [bytes = today_](char* buffer, qint64 count, qint64 offset) -> qint64 {
    const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, count);
    if (n > 0) std::memcpy(buffer, bytes.constData() + offset, size_t(n));
    return n;
  };
  // The folder lends the entry its time: the marker's own may be missing.
  return {{folder_, kBackupMarkerFile, false, reader}};
}

BackupMarkerWrite::~BackupMarkerWrite() {
  if (kept_ || !written_) return;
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
