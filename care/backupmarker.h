#pragma once
// The backup marker file "dolka53Bak.txt": one line in Shift-JIS, written
// into the data folder before every backup so that each archive carries it,
// and read back from an extracted archive before a restore.
#include <QDate>
#include <QString>

namespace care {

inline const QString kBackupMarkerFile = QStringLiteral("dolka53Bak.txt");

// "Ver_<Ver>_<Rel>_CNa_<ClientName>"," バックアップ作成日付  ドルカ53",#yyyy-mm-dd#
QString backupMarkerLine(const QDate& date);
// Replaces the marker in `folder` (today's date); throws CareError.
void writeBackupMarker(const QString& folder);
// The first line of a marker file; throws CareError (53 when missing).
QString readBackupMarker(const QString& path);

}  // namespace care
