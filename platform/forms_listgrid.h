#pragma once
// A list as the pick-up windows show it: columns with their headings, widths
// and alignment, and the rows as the texts shown.
#include <QString>
#include <QStringList>
#include <Qt>

#include <vector>

namespace platform::forms {

constexpr int kStandardWidth = -1;  // the grid's standard column width

struct GridColumn {
  QString heading;
  int width = kStandardWidth;  // twips; 0 hides the column
  Qt::Alignment alignment = Qt::AlignLeft;
};

struct GridData {
  std::vector<GridColumn> columns;
  std::vector<QStringList> rows;  // one text per column

  int columnOf(const QString& heading) const;
  // The text of a row's column by heading; empty when either is missing.
  QString text(int row, const QString& heading) const;
  bool hasRow(int row) const { return row >= 0 && row < int(rows.size()); }
};

}  // namespace platform::forms
