/*
 * GridRows appends each cell's UTF-8 bytes to one shared buffer, recording where every cell ends
 * and which cell starts every row. Before each write, writable() hands back the shared store when
 * this copy sits at its end; otherwise ownStore() copies or trims the store to this copy's cells.
 * Reads find a row's cells through rowStarts and cellEnds. GridData looks a column up by heading
 * and reads that cell.
 */
#include "platform/forms_listgrid.h"


namespace platform::forms {

GridRows::Store& GridRows::ownStore() {
  if (!store_) {
    store_ = std::make_shared<Store>();
  } else if (store_.use_count() > 1 && store_->cellEnds.size() != cells_) {
    // Another copy has added past this one's rows: this one goes on alone.
    auto own = std::make_shared<Store>();
    own->cellEnds.assign(store_->cellEnds.begin(), store_->cellEnds.begin() + cells_);
    own->rowStarts.assign(store_->rowStarts.begin(), store_->rowStarts.begin() + qsizetype(rows_));
    own->text.assign(store_->text.begin(), store_->text.begin() + (cells_ == 0 ? 0 : own->cellEnds.back()));
    store_ = std::move(own);
  } else if (store_->cellEnds.size() != cells_) {
    // Alone on a store with rows past this copy's: they are no one's.
    store_->cellEnds.resize(cells_);
    store_->rowStarts.resize(rows_);
    store_->text.resize(cells_ == 0 ? 0 : store_->cellEnds.back());
  }
  return *store_;
}

void GridRows::clear() {
  store_.reset();
  rows_ = 0;
  cells_ = 0;
  openRow_ = 0;
}

void GridRows::reserve(size_t rows, int cellsPerRow) {
  Store& s = writable();
  s.rowStarts.reserve(rows);
  s.cellEnds.reserve(rows * size_t(cellsPerRow));
}

void GridRows::addCell(QByteArrayView utf8) {
  Store& s = writable();
  s.text.insert(s.text.end(), utf8.begin(), utf8.end());
  s.cellEnds.push_back(quint32(s.text.size()));
  ++cells_;
}

void GridRows::endRow() {
  Store& s = writable();
  s.rowStarts.push_back(openRow_);
  ++rows_;
  openRow_ = cells_;
}

void GridRows::push_back(const QStringList& row) {
  for (const QString& cell : row) addCell(cell);
  endRow();
}

int GridRows::cellCount(int row) const {
  if (row < 0 || size_t(row) >= size()) return 0;
  // rowStarts has no entry past the last row, so that row ends at openRow_: with rowStarts {0,3}
  // and openRow_ 5, row 1 has 2 cells.
  const quint32 end = size_t(row) + 1 < size() ? store_->rowStarts[size_t(row) + 1] : openRow_;
  return int(end - store_->rowStarts[size_t(row)]);
}

QString GridRows::text(int row, int column) const {
  if (column < 0 || column >= cellCount(row)) return QString();
  const quint32 cell = store_->rowStarts[size_t(row)] + quint32(column);
  // Cell 0 starts at the buffer's start; any other starts where the cell before it ends.
  const quint32 begin = cell == 0 ? 0 : store_->cellEnds[cell - 1];
  return QString::fromUtf8(store_->text.data() + begin, qsizetype(store_->cellEnds[cell] - begin));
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
