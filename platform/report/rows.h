#pragma once
// The data a report runs over: named columns and rows of values. Column
// names match without regard to case; a Null is an invalid QVariant.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform {
class Recordset;
}

namespace platform::report {

class ReportRows {
 public:
  ReportRows() = default;
  explicit ReportRows(QStringList columns) : columns_(std::move(columns)) {}

  void addRow(QVariantList values);
  int count() const { return static_cast<int>(rows_.size()); }
  const QStringList& columns() const { return columns_; }
  // The value of a column in a row; Null for an unknown column.
  QVariant value(int row, const QString& column) const;
  bool hasColumn(const QString& column) const { return columnIndex(column) >= 0; }

 private:
  int columnIndex(const QString& column) const;

  QStringList columns_;
  std::vector<QVariantList> rows_;
};

// Every row of a record set from where it stands, for a report to run over.
ReportRows rowsOf(Recordset& rs);

}  // namespace platform::report
