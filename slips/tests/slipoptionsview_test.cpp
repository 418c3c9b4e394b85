// The slip's option grids at design size: every amount a line may hold shows
// whole (a smaller font where the column is narrower than it), as in every
// other grid; it was shown "9999…" / "-999…".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include "platform/forms.h"
#include "slips/slipoptionsview.h"
#include "testsupport/wholedates.h"

namespace {

using platform::forms::Kind;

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

  for (int row = 0; row < table->rowCount(); ++row)
    EXPECT_TRUE(testsupport::cellShowsWhole(*table, row, 3))
        << table->model()->index(row, 3).data().toString().toStdString();
  // A name keeps the grid's font: one too long for its column is elided.
  EXPECT_FALSE(table->model()->index(0, 2).data(Qt::FontRole).isValid());
}

}  // namespace
