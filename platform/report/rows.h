#pragma once
// The data a report runs over: named columns and rows of values. Column
// names match without regard to case; a Null is an invalid QVariant.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

#include "platform/db.h"

namespace platform {
class Recordset;
}

namespace platform::report {

class ReportRows {
 public:
  ReportRows() = default;
  explicit ReportRows(QStringList columns);

  void addRow(QVariantList values);
  void reserve(int rows) { rows_.reserve(size_t(rows)); }
  int count() const { return static_cast<int>(rows_.size()); }
  const QStringList& columns() const { return columns_; }
  // The value of a column in a row; Null for an unknown column.
  QVariant value(int row, const QString& column) const { return value(row, columnIndex(column)); }
  // The same by the column's place (columnIndex); Null for -1.
  QVariant value(int row, int column) const;
  bool hasColumn(const QString& column) const { return columnIndex(column) >= 0; }
  // The place of a column among columns(); -1 when there is none.
  int columnIndex(const QString& column) const;

 private:
  QStringList columns_;
  QHash<QString, int> index_;  // lower-case name → place
  std::vector<QVariantList> rows_;
};

// Every row of a record set from where it stands, for a report to run over.
ReportRows rowsOf(Recordset& rs);
// Every row of a query, read straight into the report's rows; `columns`
// names the query's columns in order. Throws platform::DbError.
ReportRows readReportRows(Database& db, const QString& sql, const Params& params, const QStringList& columns);

}  // namespace platform::report
