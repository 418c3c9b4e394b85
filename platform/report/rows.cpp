/*
 * Holds a report's data as rows of values under column names that match regardless of case. The
 * rows come either from a record set walked to its end or from a query read row by row, and
 * lookups by name go through the lower-case index to a column's place.
 */
#include "platform/report/rows.h"

#include "platform/dbrecordset.h"

namespace platform::report {

ReportRows::ReportRows(QStringList columns) : columns_(std::move(columns)) {
  // A name given twice reads the first of them.
  for (int i = 0; i < columns_.size(); ++i)
    if (!index_.contains(columns_[i].toLower())) index_.insert(columns_[i].toLower(), i);
}

void ReportRows::addRow(QVariantList values) {
  // Pads a short row with Nulls or drops extra values, so every row holds exactly one value per
  // column and value() can index it directly.
  values.resize(columns_.size());
  rows_.push_back(std::move(values));
}

QVariant ReportRows::value(int row, int column) const {
  // An out-of-range row gets Null too, not only an unknown column.
  if (column < 0 || column >= columns_.size() || row < 0 || row >= count()) return QVariant();
  return rows_[size_t(row)][column];
}

int ReportRows::columnIndex(const QString& column) const {
  const auto it = index_.constFind(column.toLower());
  return it == index_.constEnd() ? -1 : it.value();
}

ReportRows rowsOf(Recordset& rs) {
  ReportRows rows(rs.fieldNames());
  for (; !rs.eof(); rs.moveNext()) {
    QVariantList values;
    values.reserve(rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(i);
    rows.addRow(std::move(values));
  }
  return rows;
}

ReportRows readReportRows(Database& db, const QString& sql, const Params& params, const QStringList& columns) {
  ReportRows rows(columns);
  // Takes exactly as many values from each query row as there are named columns, whatever else the
  // query returns.
  const int count = int(columns.size());
  db.readRows(sql, params, [&](const RowView& row) {
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) values << row.value(i);
    rows.addRow(std::move(values));
  });
  return rows;
}

}  // namespace platform::report
