#pragma once
// A list as the pick-up windows show it: columns with their headings, widths
// and alignment, and the rows as the texts shown.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>
#include <utility>
#include <vector>

namespace platform::forms {

constexpr int kStandardWidth = -1;  // the grid's standard column width

struct GridColumn {
  QString heading;
  int width = kStandardWidth;  // twips; 0 hides the column
  Qt::Alignment alignment = Qt::AlignLeft;
};

// The rows of a list, held once and compactly: every text in one UTF-8
// buffer, a cell an offset into it. A list of a hundred thousand slips costs
// a few megabytes. Copies share the buffer, each seeing the rows it held when
// it was made: rows added to one copy extend the shared buffer in place while
// no other copy has added to it, so that a list read a page at a time and the
// grid showing it keep one buffer between them.
class GridRows {
 public:
  GridRows() = default;
  // A copy holds the other's whole rows, not a row it is adding.
  GridRows(const GridRows& other)
      : store_(other.store_), rows_(other.rows_), cells_(other.openRow_), openRow_(other.openRow_) {}
  GridRows& operator=(const GridRows& other) {
    if (this != &other) *this = GridRows(other);
    return *this;
  }
  GridRows(GridRows&& other) noexcept
      : store_(std::move(other.store_)), rows_(std::exchange(other.rows_, 0)),
        cells_(std::exchange(other.cells_, 0)), openRow_(std::exchange(other.openRow_, 0)) {}
  GridRows& operator=(GridRows&& other) noexcept {
    store_ = std::move(other.store_);
    rows_ = std::exchange(other.rows_, 0);
    cells_ = std::exchange(other.cells_, 0);
    openRow_ = std::exchange(other.openRow_, 0);
    return *this;
  }

  size_t size() const { return rows_; }
  bool empty() const { return size() == 0; }
  void reserve(size_t rows, int cellsPerRow = 8);
  void clear();

  // Adding a row: its cells in column order, then endRow().
  void addCell(QByteArrayView utf8);
  void addCell(const QString& text) { addCell(QByteArrayView(text.toUtf8())); }
  void endRow();
  void push_back(const QStringList& row);

  int cellCount(int row) const;
  QString text(int row, int column) const;  // "" past the row's last cell
  QStringList operator[](int row) const;

 private:
  struct Store {
    std::vector<char> text;
    std::vector<quint32> cellEnds;   // the end of every cell in text
    std::vector<quint32> rowStarts;  // the first cell of every row
  };
  // The store to add to: this copy's own rows, alone at its end. Asked for
  // every cell, so the usual case (this copy at the store's end) is inline.
  Store& writable() { return store_ && store_->cellEnds.size() == cells_ ? *store_ : ownStore(); }
  Store& ownStore();
  std::shared_ptr<Store> store_;
  size_t rows_ = 0;       // the rows this copy holds: the first of the store's
  quint32 cells_ = 0;     // the cells this copy holds, a row being added included
  quint32 openRow_ = 0;   // the first cell of the row being added
};

struct GridData {
  std::vector<GridColumn> columns;
  GridRows rows;  // one text per column

  int columnOf(const QString& heading) const;
  // The text of a row's column by heading; empty when either is missing.
  QString text(int row, const QString& heading) const;
  bool hasRow(int row) const { return row >= 0 && size_t(row) < rows.size(); }
};

}  // namespace platform::forms
