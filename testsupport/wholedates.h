#pragma once
// Dates shown whole: every date box of a window, and every date in a list,
// holding the widest date "2026/12/31", draws it whole in the font it is
// really drawn in.
#include <QApplication>
#include <QDate>
#include <QFont>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include "platform/forms_datebox.h"
#include "platform/forms_fit.h"

namespace testsupport {

// The date boxes of `window` that cut the widest date: "name: text".
inline QStringList dateBoxesCuttingADate(QWidget& window) {
  QStringList cut;
  for (auto* box : window.findChildren<platform::forms::DateBox*>()) {
    box->setValue(QDate(2026, 12, 31));
    QApplication::processEvents();
    const QString text = box->text();
    if (platform::forms::textWidth(text, box->font()) > platform::forms::textRoom(box))
      cut << box->objectName() + ": " + text;
  }
  return cut;
}

// The room the grid gives a cell's text in `column`: the column less its
// grid line, less the style's text margin on either side.
inline int cellTextRoom(const QTableView& grid, int column) {
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return grid.columnWidth(column) - (grid.showGrid() ? 1 : 0) - 2 * margin;
}

// True when the cell's text fits its column in the font the grid draws it in.
inline bool cellShowsWhole(const QTableView& grid, int row, int column) {
  const QModelIndex cell = grid.model()->index(row, column);
  const QVariant fontRole = cell.data(Qt::FontRole);
  const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : grid.font();
  return platform::forms::textWidth(cell.data().toString(), font) <= cellTextRoom(grid, column);
}

}  // namespace testsupport
