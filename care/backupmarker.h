#pragma once
// The backup marker file "dolka53Bak.txt": one line in Shift-JIS, written
// into the data folder before every backup so that each archive carries it,
// and read back from an extracted archive before a restore.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include "platform/archive.h"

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
//
// Only the archive needs the marker (a restore reads the archive's own
// copy; nothing reads the folder's). A folder on a disk without room keeps
// the marker it had, and the run goes on: the archive then takes today's
// marker from entries(), so that a full data disk can still be backed up
// onto another.
class BackupMarkerWrite {
 public:
  // Throws CareError as writeBackupMarker, but for a disk without room.
  explicit BackupMarkerWrite(const QString& folder);
  ~BackupMarkerWrite();
  BackupMarkerWrite(const BackupMarkerWrite&) = delete;
  BackupMarkerWrite& operator=(const BackupMarkerWrite&) = delete;
  void keep() { kept_ = true; }
  // What the archive adds after the folder's files: nothing when the
  // folder's marker is today's, else today's marker in place of the
  // folder's, read from memory.
  QList<platform::ArchiveInput> entries() const;

 private:
  QString folder_, path_;
  QByteArray today_;                  // today's marker's bytes
  std::optional<QByteArray> before_;  // the earlier marker's bytes, none when there was none
  bool kept_ = false;
  bool written_ = true;  // today's marker is in the folder
};

}  // namespace care
