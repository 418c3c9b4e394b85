#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "platform/forms.h"
#include "platform/forms_listgrid.h"
#include "platform/forms_pickwindow.h"
#include "testsupport/wholedates.h"

using namespace platform::forms;

namespace {

// A window 3000 twips high holding one grid, MSFlexGrid1, at 240,240.
FormSpec gridWindow(int width, int gridWidth, int gridHeight) {
  FormSpec spec;
  spec.name = spec.caption = QStringLiteral("窓");
  spec.width = width;
  spec.height = 3000;
  spec.controls = {control("MSFlexGrid1", Kind::Grid, 240, 240, gridWidth, gridHeight, {}, {}, 0)};
  return spec;
}

}  // namespace

TEST(GridRows, RowsKeepTheirTextsWhatEverTheirLength) {
  GridData data;
  data.columns = {{"番号"}, {"名前"}, {"金額"}};
  data.rows.push_back({"000001", "ｶﾛｰﾗ　ハイブリッド\"'", "1,500,000"});
  data.rows.push_back({"000002"});  // shorter than the columns
  data.rows.addCell(QByteArrayView(""));
  data.rows.addCell(QByteArrayView("𠮷野家"));
  data.rows.endRow();
  data.rows.push_back({});

  ASSERT_EQ(data.rows.size(), 4u);
  EXPECT_EQ(data.rows[0], (QStringList{"000001", "ｶﾛｰﾗ　ハイブリッド\"'", "1,500,000"}));
  EXPECT_EQ(data.text(1, "名前"), "");
  EXPECT_EQ(data.rows.cellCount(1), 1);
  EXPECT_EQ(data.rows[2], (QStringList{"", "𠮷野家"}));
  EXPECT_TRUE(data.rows[3].isEmpty());
  EXPECT_EQ(data.text(0, "金額"), "1,500,000");
  EXPECT_EQ(data.text(4, "番号"), "");
  EXPECT_EQ(data.text(0, "なし"), "");

  GridData copy = data;  // shares the texts
  data.rows.clear();
  EXPECT_TRUE(data.rows.empty());
  EXPECT_EQ(copy.rows[2][1], "𠮷野家");
}

// A list read a page at a time and the grid's copy of it share one buffer;
// rows either copy adds are its own, whichever adds first.
TEST(GridRows, CopiesThatAddRowsKeepTheirOwn) {
  GridRows list;
  list.push_back({"000003", "カローラ"});
  GridRows shown = list;
  list.push_back({"000002", "プリウス"});
  list.addCell(QString("000001"));  // a row being added
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.cellCount(0), 2);
  shown = list;  // the page shown: the row being added is not part of it
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (QStringList{"000002", "プリウス"}));

  GridRows other = shown;
  other.push_back({"999999", "別の行"});  // past the row `list` is adding
  list.addCell(QString("アクア"));
  list.endRow();
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], (QStringList{"000001", "アクア"}));
  EXPECT_EQ(other.size(), 3u);
  EXPECT_EQ(other[2], (QStringList{"999999", "別の行"}));
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (QStringList{"000002", "プリウス"}));

  list.clear();
  EXPECT_EQ(other[0], (QStringList{"000003", "カローラ"}));
}

// Numbers and dates in a column narrower than they are show whole, in a
// smaller font (a contract number "800001" in a 700-twip column was drawn
// "800…", a date "2026/12/…"); other texts keep the grid's font and are
// elided where they do not fit.
TEST(GridCells, NumbersAndDatesShowWholeInNarrowColumns) {
  Form form(gridWindow(7125, 6615, 2400));
  QTableView* grid = listGrid(form, QStringLiteral("MSFlexGrid1"));
  setUpGrid(grid, {.fixedWidth = 200, .rowHeight = 250});
  GridData data;
  data.columns = {{"aden_no", 700}, {"adate", 1000}, {"t3_2", 500}, {"kin", 900}};
  data.rows.push_back({"800001", "2026/12/13", "山田太郎商店", "-1,998,499,998"});
  data.rows.push_back({"8", "2026/1/5", "山", "0"});
  fillGrid(grid, data);
  form.show();

  const struct {
    int row, column;
    bool smaller;
  } cells[] = {{0, 0, true}, {0, 1, true}, {0, 3, true}, {1, 0, false}, {1, 1, false}, {1, 3, false}};
  for (const auto& cell : cells) {
    const QModelIndex index = grid->model()->index(cell.row, cell.column);
    const QString text = index.data().toString();
    SCOPED_TRACE(text.toStdString());
    const QVariant own = index.data(Qt::FontRole);
    EXPECT_EQ(own.isValid(), cell.smaller);
    const QFont font = own.isValid() ? own.value<QFont>() : grid->font();
    EXPECT_EQ(QFontMetrics(font).elidedText(text, Qt::ElideRight, testsupport::cellTextRoom(*grid, cell.column)), text);
  }
  // A name keeps the grid's font.
  EXPECT_FALSE(grid->model()->index(0, 2).data(Qt::FontRole).isValid());
}

// A grid with rows is one stop of the window's Tab order: Tab and Shift+Tab
// leave it for the next and previous control (they stepped from cell to cell
// and never left), and its key handlers never see them (a list that picks its
// row on any key picked it, and closed, when the clerk tabbed on).
TEST(GridKeys, TabAndShiftTabLeaveAGridWithRows) {
  FormSpec spec;
  spec.name = spec.caption = QStringLiteral("窓");
  spec.width = 7125;
  spec.height = 3000;
  spec.controls = {control("Text1", Kind::TextBox, 240, 0, 1200, 240, {}, {}, 0),
                   control("MSFlexGrid1", Kind::Grid, 240, 240, 6615, 2000, {}, {}, 1),
                   control("MSFlexGrid2", Kind::Grid, 240, 2240, 6615, 400, {}, {}, 2),
                   control("Command1", Kind::CommandButton, 240, 2640, 1200, 300, {}, {}, 3)};
  spec.controls[2].items = {"a", "b"};
  spec.controls[2].rows = 2;
  Form form(spec);
  QTableView* list = listGrid(form, QStringLiteral("MSFlexGrid1"));
  GridData data;
  data.columns = {{"co", 700}, {"na", 1000}};
  data.rows.push_back({"01", "マット"});
  data.rows.push_back({"02", "バイザー"});
  fillGrid(list, data);
  int handled = 0;
  onKey(list, [](int) { return true; }, [&handled] { ++handled; });
  afterKey(list, [&handled] { ++handled; });
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  QWidget* designed = form.control(QStringLiteral("MSFlexGrid2"));
  const struct {
    QWidget* grid;
    Qt::Key key;
    const char* lands;
  } cases[] = {{list, Qt::Key_Tab, "MSFlexGrid2"},
               {list, Qt::Key_Backtab, "Text1"},
               {designed, Qt::Key_Tab, "Command1"},
               {designed, Qt::Key_Backtab, "MSFlexGrid1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lands);
    c.grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c.grid, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.lands);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(handled, 0);
  QTest::keyClick(list, Qt::Key_Down);  // any other key still reaches them
  QCoreApplication::processEvents();
  EXPECT_EQ(handled, 2);
}

// A list opens on its first row; Down and Up move from there, also when the
// list's first columns are hidden (codes kept for the answer).
TEST(GridKeys, ArrowsMoveFromTheFirstRowPastHiddenColumns) {
  const struct {
    const char* what;
    std::vector<GridColumn> columns;
  } cases[] = {{"all shown", {{"co", 700}, {"na", 1000}}},
               {"first hidden", {{"co", 0}, {"na", 1000}}},
               {"first two hidden", {{"co", 0}, {"den_no", 0}, {"na", 1000}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form form(gridWindow(7125, 6615, 2000));
    QTableView* list = listGrid(form, QStringLiteral("MSFlexGrid1"));
    GridData data;
    data.columns = c.columns;
    for (const char* name : {"マット", "バイザー", "ナビ"}) {
      QStringList row;
      for (size_t i = 1; i < c.columns.size(); ++i) row << QString::number(i);
      row << QString::fromUtf8(name);
      data.rows.push_back(row);
    }
    fillGrid(list, data);
    form.show();
    list->setFocus();
    EXPECT_EQ(currentRow(list), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(currentRow(list), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(currentRow(list), 1);
  }
}

// A grid without a sideways scroll bar stays at its left edge: a click on a
// name wider than the grid, or the arrows along it, scrolled the codes out
// of sight with nothing to bring them back.
TEST(GridKeys, AGridWithoutASidewaysScrollBarNeverScrollsSideways) {
  Form form(gridWindow(5000, 3000, 2000));
  QTableView* list = listGrid(form, QStringLiteral("MSFlexGrid1"));
  setUpGrid(list, {.fixedWidth = 200, .rowHeight = 240});
  GridData data;
  data.columns = {{"co", 1000}, {"na", 6000}};
  data.rows.push_back({"01", "軽自動車　新規登録　３年"});
  data.rows.push_back({"02", "普通車　継続検査　２年"});
  fillGrid(list, data);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect name = list->visualRect(list->model()->index(1, 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 10, name.center().y()));
  EXPECT_EQ(currentRow(list), 1);
  EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
  list->setCurrentIndex(list->model()->index(0, 1));
  list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
  EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
  EXPECT_GE(list->columnViewportPosition(0), 0) << "the codes stay in view";
}
