#pragma once
// A list as the pick-up windows show it: columns with their headings, widths
// and alignment, and the rows as the texts shown.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>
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
// a few megabytes, and copies share the buffer.
class GridRows {
 public:
  size_t size() const { return store_ ? store_->rowStarts.size() : 0; }
  bool empty() const { return size() == 0; }
  void reserve(size_t rows, int cellsPerRow = 8);
  void clear() { store_.reset(); }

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
    quint32 openRow = 0;             // the first cell of the row being added
  };
  // Copies share one store; a change to a shared one copies it first.
  Store& writable();
  std::shared_ptr<Store> store_;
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
