// The slip's option grids at design size: every amount a line may hold shows
// whole (a smaller font where the column is narrower than it), as in every
// other grid; it was shown "9999…" / "-999…".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>

#include "platform/forms.h"
#include "slips/slipoptionsview.h"

namespace {

using platform::forms::Kind;

// The room the view gives a cell's text: the column less its grid line and
// the style's text margin on either side.
int textRoom(const QTableView& view, int column) {
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return view.columnWidth(column) - (view.showGrid() ? 1 : 0) - 2 * margin;
}

TEST(OptionGrid, AmountsShowWhole) {
  platform::forms::FormSpec spec;
  spec.name = spec.caption = QStringLiteral("見積書");
  spec.width = 3400;
  spec.height = 3600;
  spec.font = QStringLiteral("ＭＳ Ｐゴシック");
  spec.fontSize = 9;
  platform::forms::Control grid = platform::forms::control("MSFlexGrid1(0)", Kind::Grid, 120, 120, 3075, 3330);
  grid.items = QStringList{"", "", "付属品", "金額"};
  spec.controls = {grid};
  platform::forms::Form form(spec);
  auto* table = form.control<QTableWidget>("MSFlexGrid1(0)");
  ASSERT_TRUE(table);
  // The screen's design widths: fixed column, hidden id, name, amount.
  const int widths[] = {100, 0, 1800, 800};
  for (int c = 0; c < 4; ++c) table->setColumnWidth(c, platform::forms::pixels(widths[c]));
  const QString widestName(18, QChar(u'Ｗ'));
  slips::showOptionGrid(table, {{1, widestName, "-999999999"}, {2, "ナビ", "999999999"}, {3, "マット", "0"},
                                {4, "", "-1"}});
  form.show();
  QApplication::processEvents();

  for (int row = 0; row < table->rowCount(); ++row) {
    const QModelIndex amount = table->model()->index(row, 3);
    const QString text = amount.data().toString();
    SCOPED_TRACE(text.toStdString());
    const QVariant own = amount.data(Qt::FontRole);
    const QFont font = own.isValid() ? own.value<QFont>() : table->font();
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), textRoom(*table, 3));
  }
  // A name keeps the grid's font: one too long for its column is elided.
  EXPECT_FALSE(table->model()->index(0, 2).data(Qt::FontRole).isValid());
}

}  // namespace
