#include "platform/tablereader.h"

#include <QFile>
#include <QFileInfo>

#include "platform/tablereader_backends.h"

namespace platform {

TableReadError::TableReadError(const QString& message, Reason reason)
    : std::runtime_error(message.toStdString()), message_(message), reason_(reason) {}

namespace {

enum class FileKind { Jet, Sqlite, Other };

// The first bytes of the file say what it is: "SQLite format 3" opens an
// SQLite file, "Standard Jet DB" / "Standard ACE DB" after the page's first
// four bytes a Jet file. The file's name says nothing.
FileKind kindOf(const QByteArray& head) {
  if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return FileKind::Sqlite;
  const QByteArray magic = head.mid(4, 15);
  if (magic == "Standard Jet DB" || magic == "Standard ACE DB") return FileKind::Jet;
  return FileKind::Other;
}

}  // namespace

std::unique_ptr<TableReader> TableReader::open(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) throw TableReadError(QString("%1 が見つかりません。").arg(path), TableReadError::Reason::Missing);
  if (!info.isFile()) throw TableReadError(QString("%1 はファイルではありません。").arg(path), TableReadError::Reason::NotADatabase);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw TableReadError(QString("%1 を読めません。").arg(path), TableReadError::Reason::Unreadable);
  const QByteArray head = file.read(32);
  file.close();
  switch (kindOf(head)) {
    case FileKind::Jet: return openJetTables(info.absoluteFilePath());
    case FileKind::Sqlite: return openSqliteTables(info.absoluteFilePath());
    case FileKind::Other: break;
  }
  throw TableReadError(QString("%1 はデータベースではありません。").arg(path), TableReadError::Reason::NotADatabase);
}

QString TableReader::findTable(const QString& table) const {
  for (const QString& t : tables())
    if (t.compare(table, Qt::CaseInsensitive) == 0) return t;
  return QString();
}

QString unknownTableMessage(const QString& path, const QString& table) {
  return QString("%1 にテーブル %2 がありません。").arg(path, table);
}

}  // namespace platform
