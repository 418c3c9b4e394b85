/*
 * Tests SlipList, which lists saved slips or stock cars for a host screen and answers the chosen
 * number in pick().Win_Ret, and SlipListView, the grid window over it. The fixture seeds mitumori,
 * tyumon, sinsya and zaiko rows. Each test sets pick().Win_Mode before the list is built, because
 * the list reads its request from that shared pick. Model tests check headings, order, filtering,
 * paging and list errors by calling the list directly. View tests drive the grid with QTest clicks
 * and keys, then check whether the window unloaded and what it answered.
 */
#include "pickers/slip_list.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/ini.h"
#include "fixture.h"
#include "pickers/pickers.h"
#include "pickers/slip_list_view.h"
#include "testsupport/screeninput.h"
#include "testsupport/wholedates.h"

using namespace pickers;
using namespace pickertest;

namespace {

// The host as a slip screen hands it over: with the saved slips of each kind.
HostProfile listing(HostProfile host) {
  // Each pair names a table and its date column, matching the columns SetUp fills (mdate, date,
  // sdate), so the lists read the fixture's rows from those tables.
  host.slips = {.estimates = {"mitumori", "mdate"},
                .saleSlips = {"tyumon", "date"},
                .newCarRecords = {"sinsya", "sdate"}};
  return host;
}

// Seeds four estimates, one sale slip, two new-car records and four stock cars, shared by the
// model tests and the window tests.
class SlipListTest : public PickersTest {
 protected:
  void SetUp() override {
    PickersTest::SetUp();
    add("mitumori", {{"den_no", "000101"}, {"idelfr", 0}, {"mdate", "2024/04/01"}, {"t3_9", "カローラ"}});
    // idelfr 9 marks this estimate as closed: the estimate host lists it, and the sale host's
    // estimate call leaves it out.
    add("mitumori", {{"den_no", "000103"}, {"idelfr", 9}, {"mdate", "2024/04/03"}, {"t3_9", "クラウン"}});
    // 1000000 and 999999 check ordering by value. As text, "999999" would sort above "1000000",
    // but the expected lists put 1000000 first.
    add("mitumori", {{"den_no", "1000000"}, {"idelfr", 0}, {"mdate", "2025/01/01"}});
    add("mitumori", {{"den_no", "999999"}, {"idelfr", 0}, {"mdate", "2024/12/31"}});
    add("tyumon", {{"den_no", "000102"}, {"date", "2024/04/02"}, {"t3_2", "山田"}});
    add("sinsya", {{"den_no", "900001"}, {"sdate", "2024/05/01"}, {"yobi1", "軽自動車"}, {"t5_1", 1234567}});
    add("sinsya", {{"den_no", "900002"}, {"sdate", "2024/05/02"}, {"yobi1", "セダン"}});
    // Stock is added out of date order so the oldest-first listing is visible. The sold car (delfr
    // 1) must drop out, and 500004's type holds %, _ and ' to test literal filtering.
    stock("500003", "2023/03/01", "軽トラック", 0, 800000);
    stock("500001", "2022/01/10", "セダン", 0, 1500000);
    stock("500002", "2022/06/15", "軽自動車", 1, 0);  // sold
    stock("500004", "2024/02/01", "100%_電気'車", 0, 0);
  }
  // The same number goes into den_no and iden_no; sold is stored as delfr and price as hanbai.
  void stock(const QString& no, const QString& date, const QString& type, int sold, qint64 price) {
    add("zaiko", {{"den_no", no}, {"iden_no", no}, {"idate", date}, {"taipu", type}, {"delfr", sold},
                  {"hanbai", price}});
  }
  // Win_Mode must be set before the list is constructed and opened, because open() reads it from
  // the shared pick. A later case can also see it changed by the list, as with "car" becoming
  // "sin".
  SlipList opened(const HostProfile& host, const QString& mode) {
    pick().Win_Mode = mode;
    SlipList list(host, pick());
    list.open();
    return list;
  }
};

// Each case is one host and request; the loop checks the heading, that the kind switch stays
// hidden, and the slip numbers in order.
TEST_F(SlipListTest, SlipListsByHostAndRequest) {
  struct Case {
    const char* what;
    HostProfile host;
    QString mode;
    QString heading;
    QStringList numbers;
  } cases[] = {
      {"estimate F3 lists closed estimates too, by value", listing(estimateHost()), "mit", "見積 伝票 修正",
       {"1000000", "999999", "000103", "000101"}},
      {"the sale's estimate call lists open ones only", listing(salesOrderHost()), "mit", "見積 伝票 修正",
       {"1000000", "999999", "000101"}},
      {"the sale's own slips", listing(salesOrderHost()), "", "注文 伝票 修正", {"000102"}},
      {"new-car records to load", listing(newCarEntryHost()), "mit", "登録 内容 修正", {"900002", "900001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlipList list = opened(c.host, c.mode);
    EXPECT_EQ(list.heading(), c.heading);
    EXPECT_FALSE(list.kindFrameVisible());
    EXPECT_EQ(column(list.list(), "伝票番号"), c.numbers);
  }
  // Row 3 is 000101, the last of the four by value; its empty first and last fields show that
  // missing columns read as empty text.
  SlipList estimates = opened(listing(estimateHost()), "mit");
  EXPECT_EQ(estimates.list().rows[3], (QStringList{"", "000101", "2024/04/01", "カローラ", "", ""}));
  // The first column is present in the row but has width 0, so the grid does not show it.
  EXPECT_EQ(estimates.list().columns[0].width, 0);  // co hidden
  EXPECT_EQ(estimates.list().columns[1].width, 800);
}

// Stock lists unsold cars by idate, oldest first: 500001 (2022/01/10), 500003 (2023/03/01), 500004
// (2024/02/01); 500002 is sold and left out.
TEST_F(SlipListTest, StockCarsUnsoldOldestFirstAndFilteredLiterally) {
  SlipList list = opened(listing(estimateHost()), "car");
  EXPECT_EQ(list.heading(), "車両 選択");
  EXPECT_TRUE(list.kindFrameVisible());
  EXPECT_EQ(list.vehicleOption(), SlipList::VehicleOption::Stock);
  EXPECT_EQ(pick().Win_Mode, "car");
  EXPECT_EQ(column(list.list(), "管理番号"), (QStringList{"500001", "500003", "500004"}));
  // Prices show thousands separators, and a 0 price reads "0" rather than empty.
  EXPECT_EQ(column(list.list(), "販売予定額"), (QStringList{"1,500,000", "800,000", "0"}));

  // The filter matches the type as plain text. "%" and "_" each find only 500004, whose type holds
  // them, rather than acting as wildcards. "軽%" finds nothing because no type contains those two
  // characters together.
  struct Case {
    QString filter;
    QStringList numbers;
  } cases[] = {{"軽", {"500003"}},          {"", {"500001", "500003", "500004"}},
               {"%", {"500004"}},           {"_", {"500004"}},
               {"'", {"500004"}},           {"0%_電", {"500004"}},
               {"軽%", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.toStdString());
    list.setFilter(c.filter);
    list.List_p();
    EXPECT_EQ(column(list.list(), "管理番号"), c.numbers);
  }
  // A quote in the filter does not raise a message box either.
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST_F(SlipListTest, VehicleRequestSwitchesKindAndAnswersWithIt) {
  // This ini row makes the estimate host start the vehicle list on new cars, so Win_Mode is
  // rewritten from "car" to "sin".
  main.execute("INSERT INTO ini (ini_co, ini_na) VALUES ('Mitumori_Sentaku', 'True')");
  SlipList list = opened(listing(estimateHost()), "car");
  EXPECT_EQ(list.vehicleOption(), SlipList::VehicleOption::NewCars);
  EXPECT_EQ(pick().Win_Mode, "sin");
  // New-car records list newest first; 車両価格 comes from t5_1 and reads "0" for the record without
  // it.
  EXPECT_EQ(column(list.list(), "den_no"), (QStringList{"900002", "900001"}));
  EXPECT_EQ(column(list.list(), "車両価格"), (QStringList{"0", "1,234,567"}));

  // "軽" matches 900001's yobi1 (軽自動車) only, so it becomes row 0, and picking it answers 900001.
  list.setFilter("軽");
  list.List_p();
  ASSERT_TRUE(list.pick(0));
  EXPECT_EQ(pick().Win_Ret, "900001");
  EXPECT_EQ(pick().Win_Mode, "sin");

  // The sale screen reads its own key, which it does not have: stock cars.
  SlipList sale = opened(listing(salesOrderHost()), "car");
  EXPECT_EQ(pick().Win_Mode, "car");
  // Switching kinds flips Win_Mode between "sin" and "car", so the host learns which kind was
  // answered.
  sale.chooseNewCars();
  EXPECT_EQ(pick().Win_Mode, "sin");
  sale.chooseStock();
  EXPECT_EQ(pick().Win_Mode, "car");
  // Row 1 of stock is 500003, the second oldest.
  ASSERT_TRUE(sale.pick(1));
  EXPECT_EQ(pick().Win_Ret, "500003");
  // Unlike the estimate list, the stock list shows its first column, here 1000 wide.
  EXPECT_EQ(sale.list().columns[0].width, 1000);
}

TEST_F(SlipListTest, PickRules) {
  SlipList list = opened(listing(estimateHost()), "mit");
  pick().Win_Ret = "C0001";  // an earlier customer pick
  EXPECT_FALSE(list.pick(99));  // no such row: nothing answered, the window stays
  EXPECT_EQ(pick().Win_Ret, "C0001");
  // Cancel clears the earlier answer rather than leaving it for the host.
  list.cancel();
  EXPECT_EQ(pick().Win_Ret, "");

  // A row without a number answers empty and closes.
  main.execute("DELETE FROM mitumori");
  add("mitumori", {{"den_no", ""}});
  // List_p re-reads the table, so the list now holds the single row without a number.
  list.List_p();
  pick().Win_Ret = "x";
  EXPECT_TRUE(list.pick(0));
  EXPECT_EQ(pick().Win_Ret, "");
}

// For the new-car host the stock list has no type column and no filter, which puts 販売予定額 at index
// 8.
TEST_F(SlipListTest, NewCarScreenListsStockWithoutTypeAndNoSwitch) {
  SlipList list = opened(listing(newCarEntryHost()), "car");
  EXPECT_EQ(list.heading(), "車両 選択");
  EXPECT_FALSE(list.filterAvailable());
  EXPECT_EQ(list.list().columnOf("タイプ"), -1);
  EXPECT_EQ(list.list().columnOf("販売予定額"), 8);  // the ninth column
  list.chooseNewCars();  // does nothing there
  EXPECT_EQ(pick().Win_Mode, "car");
  ASSERT_TRUE(list.pick(0));
  EXPECT_EQ(pick().Win_Ret, "500001");
}

TEST_F(SlipListTest, ListErrorKeepsWhatWasShown) {
  SlipList list = opened(listing(estimateHost()), "mit");
  // Dropping the table makes the next read fail.
  main.execute("DROP TABLE mitumori");
  list.List_p();
  // The four rows from open() stay, and one message box names the failing procedure.
  EXPECT_EQ(list.list().rows.size(), 4u);
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "List_p ﾌﾟﾛｼｰｼﾞｬｰ");
}

// A long list is read a page at a time, newest first; the pages meet
// without a row lost or twice, also where the numbers grow a digit.
TEST_F(SlipListTest, LongListReadAPageAtATime) {
  // The list starts with the two numbers above six digits. The loop then adds 002300 down to
  // 000001, skipping 000101 and 000103, which SetUp already inserted, so expected holds 2302
  // numbers in descending order.
  QStringList expected = {"1000000", "999999"};
  // One transaction keeps the 2298 inserts quick; they are visible only after commit.
  platform::Transaction tx(main);
  for (int n = 2300; n >= 1; --n) {
    const QString number = QString("%1").arg(n, 6, 10, QChar('0'));
    if (n != 101 && n != 103) add("mitumori", {{"den_no", number}, {"idelfr", 0}, {"mdate", "2024/04/01"}});
    expected << number;
  }
  tx.commit();
  SlipList list = opened(listing(estimateHost()), "mit");
  EXPECT_EQ(list.list().rows.size(), 100u);
  EXPECT_TRUE(list.hasMoreRows());
  // The first read gives 100 rows. This read brings 2000 more, making 2100, and the next brings
  // the last 202.
  list.readMoreRows();
  EXPECT_EQ(list.list().rows.size(), 2100u);
  list.readMoreRows();
  EXPECT_FALSE(list.hasMoreRows());
  EXPECT_EQ(column(list.list(), "伝票番号"), expected);
  // Index 2200 lies on the third page, so picking it shows that rows read later can be picked like
  // the first.
  ASSERT_TRUE(list.pick(2200));
  EXPECT_EQ(pick().Win_Ret, expected[2200]);

  // A new list starts again from the newest.
  list.List_p();
  EXPECT_EQ(list.list().rows.size(), 100u);
  EXPECT_EQ(list.list().text(0, "伝票番号"), "1000000");
}

// ---- the window

class SlipListViewTest : public SlipListTest {};

TEST_F(SlipListViewTest, ScrolledToTheEndTheGridReadsTheNextPage) {
  // Adds 001000 to 001299 for 304 rows in total: the first page holds 100 and the rest come with
  // the next read.
  platform::Transaction tx(main);
  for (int n = 1000; n < 1300; ++n)
    add("mitumori", {{"den_no", QString("%1").arg(n, 6, 10, QChar('0'))}, {"mdate", "2024/04/01"}});
  tx.commit();
  pick().Win_Mode = "mit";
  SlipListView window(listing(estimateHost()), pick());
  window.open();
  auto* grid = window.grid("MSFlexGrid1");
  EXPECT_EQ(grid->model()->rowCount(), 100);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "1000000");
  // Events are processed before and after the scroll so the grid is laid out before scrollToBottom
  // and its scroll handler can then read the next page.
  QCoreApplication::processEvents();
  grid->scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->model()->rowCount(), 304);
  // The last row is the smallest number, 000101; the model's rows and the grid's rows agree.
  EXPECT_EQ(grid->model()->index(303, 1).data().toString(), "000101");
  EXPECT_EQ(window.model().list().rows.size(), 304u);
}

TEST_F(SlipListViewTest, ClickOrAnyKeyPicksTheRow) {
  pick().Win_Mode = "mit";
  SlipListView byClick(listing(estimateHost()), pick());
  byClick.open();
  grab(byClick.form(), "slip_list_estimates");
  auto* grid = byClick.grid("MSFlexGrid1");
  // By value the four estimates are 1000000, 999999, 000103, 000101, so a click on row 2 answers
  // 000103 and unloads the window.
  ASSERT_EQ(grid->model()->rowCount(), 4);
  EXPECT_FALSE(grid->isColumnHidden(1));
  EXPECT_TRUE(grid->isColumnHidden(0));
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "伝票番号");
  const QRect cell = grid->visualRect(grid->model()->index(2, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(byClick.unloaded());
  EXPECT_EQ(pick().Win_Ret, "000103");

  pick().Win_Mode = "car";
  SlipListView byKey(listing(salesOrderHost()), pick());
  byKey.open();
  grab(byKey.form(), "slip_list_stock");
  auto* stockGrid = byKey.grid("MSFlexGrid1");
  stockGrid->setFocus();
  // The arrow answers the highlighted first row, 500001, instead of moving the highlight down.
  QTest::keyClick(stockGrid, Qt::Key_Down);  // an arrow picks the highlighted row
  EXPECT_TRUE(byKey.unloaded());
  EXPECT_EQ(pick().Win_Ret, "500001");
  EXPECT_EQ(pick().Win_Mode, "car");
}

TEST_F(SlipListViewTest, SwitchAndFilterInTheWindow) {
  pick().Win_Mode = "car";
  SlipListView window(listing(estimateHost()), pick());
  window.open();
  auto* grid = window.grid("MSFlexGrid1");
  auto* filter = window.form().control<QLineEdit>("Text1");
  typeText(filter, "軽");
  // Return in the filter box re-lists; "軽" leaves 500003 alone.
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(grid->model()->rowCount(), 1);
  // Option1 switches to new cars and keeps the filter, and the window stays open after the switch.
  window.form().control<QRadioButton>("Option1")->click();
  EXPECT_EQ(pick().Win_Mode, "sin");
  EXPECT_EQ(grid->model()->rowCount(), 1);  // the new-car record of type 軽自動車
  grab(window.form(), "slip_list_newcars");
  EXPECT_FALSE(window.unloaded());
}

// Every date column of the window's lists shows the widest date whole at
// design size, in the font the grid draws it in.
TEST_F(SlipListViewTest, DateColumnsShowADateWhole) {
  // Each table gets one row dated 2026/12/31, and zaiko also gets date42, so every date column
  // named below has exactly one cell to check.
  add("mitumori", {{"den_no", "000200"}, {"idelfr", 0}, {"mdate", "2026/12/31"}});
  add("tyumon", {{"den_no", "000201"}, {"date", "2026/12/31"}});
  add("sinsya", {{"den_no", "900003"}, {"sdate", "2026/12/31"}});
  add("zaiko", {{"den_no", "500009"}, {"iden_no", "500009"}, {"idate", "2026/12/31"}, {"date42", "2026/12/31"},
                {"delfr", 0}});
  const struct {
    const char* mode;
    HostProfile host;
    QStringList dateColumns;
  } cases[] = {
      {"mit", listing(estimateHost()), {"日付"}},
      {"", listing(salesOrderHost()), {"日付"}},
      {"mit", listing(newCarEntryHost()), {"日付"}},
      {"car", listing(salesOrderHost()), {"仕入日付", "車検日"}},
  };
  // checked counts the matching cells; it must equal the number of date columns, so a column that
  // lost its dated row fails too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    pick().Win_Mode = c.mode;
    SlipListView window(c.host, pick());
    window.open();
    auto* grid = window.grid("MSFlexGrid1");
    int checked = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
      if (!c.dateColumns.contains(grid->model()->headerData(column, Qt::Horizontal).toString())) continue;
      for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (grid->model()->index(row, column).data().toString() != "2026/12/31") continue;
        EXPECT_TRUE(testsupport::cellShowsWhole(*grid, row, column)) << column;
        ++checked;
      }
    }
    EXPECT_EQ(checked, c.dateColumns.size());
  }
}

// The stock list's last columns (販売予定額, 管理番号) lie beyond the grid's
// width: a scroll bar shows there is more and brings them into view. A list
// whose columns fit shows none.
TEST_F(SlipListViewTest, ColumnsBeyondTheGridAreReachedByItsScrollBar) {
  // lastColumn is the one expected off-screen; empty means the grid must not show a horizontal
  // scroll bar.
  const struct {
    const char* what;
    QString mode;
    HostProfile host;
    QString lastColumn;  // empty: the columns fit
  } cases[] = {
      {"stock, sale", "car", listing(salesOrderHost()), "管理番号"},
      {"stock, estimate", "car", listing(estimateHost()), "管理番号"},
      {"stock, new car", "car", listing(newCarEntryHost()), "管理番号"},
      {"estimates", "mit", listing(estimateHost()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pick().Win_Mode = c.mode;
    SlipListView window(c.host, pick());
    window.open();
    QCoreApplication::processEvents();
    auto* grid = window.grid("MSFlexGrid1");
    QScrollBar* sideways = grid->horizontalScrollBar();
    if (c.lastColumn.isEmpty()) {
      EXPECT_FALSE(sideways->isVisible());
      continue;
    }
    const int column = window.model().list().columnOf(c.lastColumn);
    ASSERT_GE(column, 0);
    // The viewport rectangle is taken once: row 0 of the last column lies outside it before the
    // scroll and inside it after the bar is moved to its maximum.
    const QRect viewport = grid->viewport()->rect();
    EXPECT_FALSE(viewport.contains(grid->visualRect(grid->model()->index(0, column))));
    ASSERT_TRUE(sideways->isVisible());
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewport.contains(grid->visualRect(grid->model()->index(0, column))));
  }
}

TEST_F(SlipListViewTest, CloseBoxAndReturnAnswerEmpty) {
  // Both the close box and ReturnB clear the earlier answer.
  for (bool closeBox : {true, false}) {
    pick().Win_Mode = "mit";
    pick().Win_Ret = "C0001";  // an earlier customer pick
    SlipListView window(listing(estimateHost()), pick());
    window.open();
    if (closeBox) window.form().close();
    else window.form().control<QPushButton>("ReturnB")->click();
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, "");
  }
}

// A list without rows is left by any key, as by 戻る: nothing is picked and
// an earlier answer is not kept. A click on it still does nothing.
// A click below the last row, single or double, picks nothing and leaves the
// highlighted row as it was; the key after it picks the row still seen.
TEST_F(SlipListViewTest, AClickBelowTheLastRowKeepsTheHighlightedRow) {
  // The new-car host with "mit" lists the two sinsya rows, 900002 then 900001.
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "double click" : "click");
    pick().Win_Mode = "mit";
    SlipListView window(listing(newCarEntryHost()), pick());
    window.open();
    auto* grid = window.grid("MSFlexGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // A right click highlights row 1, as the selection check after the click below confirms.
    testsupport::clickCell(grid, 1, 1, Qt::RightButton);
    // The point is 5 pixels above the viewport's bottom; with two rows nothing lies there, which
    // the assert checks first.
    const QPoint below(grid->viewport()->width() / 2, grid->viewport()->height() - 5);
    ASSERT_FALSE(grid->indexAt(below).isValid());
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, below);
    else QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(window.unloaded());
    const QModelIndexList highlighted = grid->selectionModel()->selectedRows();
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted.front().row(), 1);
    // Space picks the row that is still highlighted, 900001.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, "900001");
  }
}

// Each case reaches an empty grid differently: a filter that matches nothing, or a table emptied
// before opening. A click must leave the window open, and then the key closes it with Win_Ret
// cleared.
TEST_F(SlipListViewTest, AnyKeyOnAnEmptyListClosesItWithNothingPicked) {
  const struct {
    const char* what;
    QString mode;
    HostProfile host;
    QString filter;  // typed and entered before the key
    Qt::Key key;
    QString emptied;  // table emptied before the window opens
  } cases[] = {
      {"a filter that matches nothing", "car", listing(salesOrderHost()), "該当なし", Qt::Key_Escape, ""},
      {"no saved estimates", "mit", listing(estimateHost()), "", Qt::Key_Return, "mitumori"},
      {"no sale slips", "", listing(salesOrderHost()), "", Qt::Key_Space, "tyumon"},
      {"no new-car records", "mit", listing(newCarEntryHost()), "", Qt::Key_Down, "sinsya"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The emptied table stays empty for the later cases, but each of them reads a different table.
    if (!c.emptied.isEmpty()) main.execute("DELETE FROM " + c.emptied);
    pick().Win_Mode = c.mode;
    pick().Win_Ret = "C0001";  // an earlier customer pick
    SlipListView window(c.host, pick());
    window.open();
    auto* grid = window.grid("MSFlexGrid1");
    if (!c.filter.isEmpty()) {
      auto* filter = window.form().control<QLineEdit>("Text1");
      typeText(filter, c.filter);
      QTest::keyClick(filter, Qt::Key_Return);
    }
    ASSERT_EQ(grid->model()->rowCount(), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->rect().center());
    EXPECT_FALSE(window.unloaded());
    grid->setFocus();
    QTest::keyClick(grid, c.key);
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, "");
  }
}

}  // namespace

namespace {

// The host's call: the window shown modally, the answer read after it closed.
TEST_F(SlipListViewTest, ShownModallyUntilPicked) {
  pick().Win_Mode = "mit";
  // The zero-delay timer runs once showSlipList's modal loop is spinning. It finds the visible
  // top-level window named 窓, checks its modality, and presses Space on its grid to pick row 0.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "窓" && w->isVisible()) {
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        auto* grid = w->findChild<QTableView*>("MSFlexGrid1");
        QTest::keyClick(grid, Qt::Key_Space);
      }
  });
  // showSlipList returns only after the window closes; the sale host with "mit" lists open
  // estimates, whose first is 1000000.
  showSlipList(listing(salesOrderHost()));
  EXPECT_EQ(pick().Win_Ret, "1000000");
}

}  // namespace
