#include "platform/forms_listgrid.h"

namespace platform::forms {

void GridRows::reserve(size_t rows, int cellsPerRow) {
  rowStarts_.reserve(qsizetype(rows));
  cellEnds_.reserve(qsizetype(rows) * cellsPerRow);
}

void GridRows::clear() {
  text_.clear();
  cellEnds_.clear();
  rowStarts_.clear();
  openRow_ = 0;
}

void GridRows::addCell(QByteArrayView utf8) {
  text_.append(utf8);
  cellEnds_.append(quint32(text_.size()));
}

void GridRows::endRow() {
  rowStarts_.append(openRow_);
  openRow_ = quint32(cellEnds_.size());
}

void GridRows::push_back(const QStringList& row) {
  for (const QString& cell : row) addCell(cell);
  endRow();
}

int GridRows::cellCount(int row) const {
  const quint32 end = size_t(row) + 1 < size() ? rowStarts_[row + 1] : openRow_;
  return int(end - rowStarts_[row]);
}

QString GridRows::text(int row, int column) const {
  if (row < 0 || size_t(row) >= size() || column < 0 || column >= cellCount(row)) return QString();
  const quint32 cell = rowStarts_[row] + quint32(column);
  const quint32 begin = cell == 0 ? 0 : cellEnds_[cell - 1];
  return QString::fromUtf8(text_.constData() + begin, qsizetype(cellEnds_[cell] - begin));
}

QStringList GridRows::operator[](int row) const {
  QStringList cells;
  const int n = cellCount(row);
  cells.reserve(n);
  for (int c = 0; c < n; ++c) cells << text(row, c);
  return cells;
}

int GridData::columnOf(const QString& heading) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].heading == heading) return int(i);
  return -1;
}

QString GridData::text(int row, const QString& heading) const {
  const int column = columnOf(heading);
  if (!hasRow(row) || column < 0) return QString();
  return rows.text(row, column);
}

}  // namespace platform::forms
