#pragma once
// The backup marker file "dolka53Bak.txt": one line in Shift-JIS, written
// into the data folder before every backup so that each archive carries it,
// and read back from an extracted archive before a restore.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace care {

inline const QString kBackupMarkerFile = QStringLiteral("dolka53Bak.txt");

// "Ver_<Ver>_<Rel>_CNa_<ClientName>"," バックアップ作成日付  ドルカ53",#yyyy-mm-dd#
QString backupMarkerLine(const QDate& date);
// Replaces the marker in `folder` (today's date); throws CareError.
void writeBackupMarker(const QString& folder);
// The first line of a marker file; throws CareError (53 when missing).
QString readBackupMarker(const QString& path);

// Today's marker written into `folder` for one backup run. Unless kept, the
// folder's marker is put back as it was when the object goes (removed when
// there was none): a run that wrote no archive leaves no newer date behind.
class BackupMarkerWrite {
 public:
  // Throws CareError as writeBackupMarker.
  explicit BackupMarkerWrite(const QString& folder);
  ~BackupMarkerWrite();
  BackupMarkerWrite(const BackupMarkerWrite&) = delete;
  BackupMarkerWrite& operator=(const BackupMarkerWrite&) = delete;
  void keep() { kept_ = true; }

 private:
  QString path_;
  std::optional<QByteArray> before_;  // the earlier marker's bytes, none when there was none
  bool kept_ = false;
};

}  // namespace care
