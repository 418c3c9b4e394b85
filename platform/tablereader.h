#pragma once
// Reads the tables of a database file without ever writing it: the previous
// version's Jet files (through libmdb) and SQLite files (through SQLite). The
// file's header decides which.
//
//   auto file = TableReader::open(path);           // throws TableReadError
//   for (const QString& t : file->tables()) ...
//   file->readRows("price", [&](const QVariantList& row) { ... });
//
// Values by column kind (a Null is a null QVariant whatever the kind):
//   Text, Memo            QString
//   Byte, Integer, Long   qint64
//   Single                double, the shortest decimal that gives the stored
//                         single back (2.3 stays 2.3, not 2.2999999523)
//   Double                double
//   Currency              QString, the exact decimal ("1234.5", "-0.0001")
//   DateTime              QDateTime in UTC (no zone shifts), years 100 to 9999
//   YesNo                 bool
//   Binary                QByteArray
// A Jet database password is only a check in the file's header, not an
// encryption, so no password is needed to read one.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

enum class ColumnKind { Text, Memo, Byte, Integer, Long, Single, Double, Currency, DateTime, YesNo, Binary };

struct TableColumn {
  QString name;
  ColumnKind kind = ColumnKind::Text;
};

// What failed, in Japanese, naming the file (and the table when there is one),
// and which kind of failure it is.
class TableReadError : public std::runtime_error {
 public:
  enum class Reason { Missing, Unreadable, NotADatabase, Damaged, NoSuchTable };
  explicit TableReadError(const QString& message, Reason reason = Reason::Damaged);
  QString message() const { return message_; }
  Reason reason() const { return reason_; }

 private:
  QString message_;
  Reason reason_;
};

class TableReader {
 public:
  virtual ~TableReader() = default;
  // Opens `path` for reading. Throws TableReadError when the file is missing,
  // unreadable, neither a Jet nor an SQLite database, or damaged.
  static std::unique_ptr<TableReader> open(const QString& path);

  // The file's own tables (no system tables), in the file's order.
  virtual QStringList tables() const = 0;
  // The table named `table` (compared without regard to case) as the file
  // spells it; empty when there is none.
  QString findTable(const QString& table) const;
  // A table's columns in their order. Throws TableReadError for an unknown table.
  virtual std::vector<TableColumn> columns(const QString& table) const = 0;
  // Each row of `table` in the file's order, its values in column order.
  virtual void readRows(const QString& table, const std::function<void(const QVariantList&)>& each) const = 0;
};

}  // namespace platform
