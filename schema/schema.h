#pragma once
// The one source of the system's tables: every table of the main database,
// the schedule database, and the tables the system reads from the sister
// product's customer/vehicle database, its postal-code database and the
// downloaded price table. Tables whose rows are copied into each other share
// one column list (a family), so their columns stand in the same order.
//
// Text compares without regard to case (also in keys); dates are stored as
// "yyyy/mm/dd" text or Null; yes/no as 0/1; amounts as exact numbers.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace schema {

enum class Kind {
  Text,     // up to `width` characters
  Memo,     // text without a limit
  Number,   // amount or other number (64-bit integer or double)
  Integer,  // code or count
  YesNo,    // 0 or 1, never Null, new rows 0
  Date,     // "yyyy/mm/dd" or Null
  Counter,  // given by the database, above every id the table has held
};

struct Column {
  QString name;
  Kind kind = Kind::Text;
  int width = 0;          // Text: most characters; 0 gives kDefaultWidth
  bool required = false;  // Null refused (3314)
  bool nonEmpty = false;  // empty text refused (3315)
  QVariant defaultValue;  // filled into new rows when not written
};

constexpr int kDefaultWidth = 255;

enum class DatabaseKind { Main, Schedule, Maintenance, Postal, PriceTable };

struct Table {
  QString name;
  std::vector<Column> columns;
  QStringList key;       // primary key; duplicates are refused (3022)
  bool carried = false;  // kept only for the previous version's data; its
                         // columns are those of that data
  QStringList lookup;    // columns searched often: each gets an index
  QStringList numberOrder;  // number texts that lists read in number order:
                            // each gets an index on its value, then its text
  std::vector<QStringList> listOrders;  // the orders lists read the rows in (after
                                        // the filter's equal terms): an index each
};

const std::vector<Table>& tables(DatabaseKind database);
// A table by name (letter case ignored); nullptr when the database has none.
const Table* findTable(DatabaseKind database, const QString& name);
// Column names of a table in their stored order; empty for an unknown table.
QStringList columnNames(const QString& table, DatabaseKind database = DatabaseKind::Main);
const Column* findColumn(const Table& table, const QString& name);
// The most characters a text column holds (its width, or kDefaultWidth); 0
// for a column that is no text, or a table or column the database lacks.
int textWidth(DatabaseKind database, const QString& table, const QString& column);

// The file name of the template a database is made from; empty for the
// databases the system does not make.
QString templateFileName(DatabaseKind database);

}  // namespace schema
