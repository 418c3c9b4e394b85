#include "platform/report/rows.h"

#include "platform/dbrecordset.h"

namespace platform::report {

void ReportRows::addRow(QVariantList values) {
  values.resize(columns_.size());
  rows_.push_back(std::move(values));
}

QVariant ReportRows::value(int row, const QString& column) const {
  const int index = columnIndex(column);
  if (index < 0 || row < 0 || row >= count()) return QVariant();
  return rows_[row][index];
}

int ReportRows::columnIndex(const QString& column) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

ReportRows rowsOf(Recordset& rs) {
  ReportRows rows(rs.fieldNames());
  for (; !rs.eof(); rs.moveNext()) {
    QVariantList values;
    for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(i);
    rows.addRow(std::move(values));
  }
  return rows;
}

}  // namespace platform::report
