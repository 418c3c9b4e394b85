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

// Shown again after every key, a grid keeps the rows that show their line
// already (a cell replaced repaints) and fills those whose line changed.
TEST(OptionGrid, OnlyRowsWhoseLineChangedAreFilledAgain) {
  QTableWidget table(0, 4);
  using Lines = std::vector<slips::SlipOptionLine>;
  slips::showOptionGrid(&table, Lines{{1, "ナビ", "150000"}, {2, "マット", "30000"}, {3, "バイザー", ""}});
  const auto texts = [&table] {
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < 4; ++c) row << table.item(r, c)->text();
      rows << row.join('|');
    }
    return rows;
  };
  const struct {
    const char* what;
    Lines lines;
    std::vector<bool> kept;  // by row: the same cell as before
    QStringList shown;
  } cases[] = {
      {"the same lines", {{1, "ナビ", "150000"}, {2, "マット", "30000"}, {3, "バイザー", ""}}, {true, true, true},
       {"|1|ナビ|150000", "|2|マット|30000", "|3|バイザー|"}},
      {"an amount changed", {{1, "ナビ", "150000"}, {2, "マット", "35000"}, {3, "バイザー", ""}}, {true, false, true},
       {"|1|ナビ|150000", "|2|マット|35000", "|3|バイザー|"}},
      {"a line deleted", {{1, "ナビ", "150000"}, {3, "バイザー", ""}}, {true, false},
       {"|1|ナビ|150000", "|3|バイザー|"}},
      {"a line added", {{1, "ナビ", "150000"}, {3, "バイザー", ""}, {4, "", "0"}}, {true, true, false},
       {"|1|ナビ|150000", "|3|バイザー|", "|4||0"}},
      {"none", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const QTableWidgetItem*> before;
    for (int r = 0; r < table.rowCount(); ++r) before.push_back(table.item(r, 3));
    slips::showOptionGrid(&table, c.lines);
    EXPECT_EQ(texts(), c.shown);
    for (int r = 0; r < int(c.kept.size()); ++r)
      EXPECT_EQ(r < int(before.size()) && table.item(r, 3) == before[size_t(r)], c.kept[size_t(r)]) << r;
  }
}

}  // namespace
