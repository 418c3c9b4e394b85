/*
 * Tests MasterLookup, which lists the master table chosen by pick().Win_Mode, and its window. The
 * fixture seeds the sister database with customers, vehicles, insurers and staff, and the main
 * database with accessory and special-spec rows. opened() feeds the mode and the search input
 * through the pick context, then runs load and activate. Answers come back in Win_Ret, and the
 * amount of an accessory or special-spec row comes back in Win_Kin. The page tests add 2,400 rows
 * to check that a long list first shows one page and then reads the rest, in the order SQLite's
 * ORDER BY gives.
 */
#include "pickers/master_lookup.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "fixture.h"
#include "pickers/master_lookup_view.h"
#include "testsupport/screeninput.h"

using namespace pickers;
using namespace pickertest;

namespace {

class MasterLookupTest : public PickersTest {
 protected:
  // Rows go in out of order (0003 first, V2 before V1, H2 before H1, fuzoku 02 before 01), so the
  // tests can tell the list's sort from the insertion order. Customer 0004's name carries %, _ and
  // ' for the literal-search test. The vehicle with an empty code is used for an empty answer.
  void SetUp() override {
    PickersTest::SetUp();
    useSister();
    addSister("tokui", {{"co", "0003"}, {"na", "山田商店"}, {"addres01", "東京都"}});
    addSister("tokui", {{"co", "0001"}, {"na", "山田太郎"}});
    addSister("tokui", {{"co", "0002"}, {"na", "鈴木一郎"}});
    addSister("tokui", {{"co", "0004"}, {"na", "100%_O'Neil"}});
    addSister("syaryo", {{"co", "V2"}, {"na", "品川500あ1"}, {"siyouna", "山田太郎"}});
    addSister("syaryo", {{"co", "V1"}, {"na", "品川500あ2"}, {"siyouna", "鈴木一郎"}});
    addSister("syaryo", {{"co", ""}, {"na", "無番"}, {"siyouna", "佐藤"}});
    addSister("hoken", {{"co", "H2"}, {"na", "東西海上"}});
    addSister("hoken", {{"co", "H1"}, {"na", "南北火災"}});
    addSister("tantou", {{"co", "T1"}, {"na", "担当一"}});
    add("fuzoku", {{"co", "02"}, {"na", "マット"}, {"kin", 15000}});
    add("fuzoku", {{"co", "01"}, {"na", "ナビ"}, {"kin", 120000}});
    add("tokubetu", {{"co", "01"}, {"na", "寒冷地仕様"}, {"kin", 30000}});
  }
  // Win_Ret carries the search input in. The first test checks that load empties it.
  MasterLookup opened(const QString& mode, const QString& input = {}) {
    pick().Win_Mode = mode;
    pick().Win_Ret = input;
    MasterLookup lookup(pick());
    lookup.load();
    lookup.activate();
    return lookup;
  }
};

// Customers and vehicles answer with the code, while the other modes answer with the name.
// Customers sort by code and vehicles by user name. Insurers come in insertion order (H2, H1), and
// accessories come in code order (01 ナビ before 02 マット).
TEST_F(MasterLookupTest, RequestsListTheirTablesAndAnswer) {
  struct Case {
    QString mode, input;
    QString heading;
    bool search, narrow;
    QString column;
    QStringList values;
    int row;
    QString answer;
  } cases[] = {
      {"tok", "", "得意先検索", true, false, "co", {"0001", "0002", "0003", "0004"}, 2, "0003"},
      {"car", "", "車両検索", true, false, "siyouna", {"佐藤", "山田太郎", "鈴木一郎"}, 1, "V2"},
      {"car", "鈴木", "車両検索", true, false, "co", {"V1"}, 0, "V1"},
      {"hok", "", "保険会社検索", false, true, "co", {"H2", "H1"}, 1, "南北火災"},
      {"tan", "", "担当者名検索", false, true, "na", {"担当一"}, 0, "担当一"},
      {"op71", "", "付属品検索", false, true, "na", {"ナビ", "マット"}, 1, "マット"},
      {"op72", "", "特別仕様検索", false, true, "na", {"寒冷地仕様"}, 0, "寒冷地仕様"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.mode + " " + c.input).toStdString());
    MasterLookup lookup = opened(c.mode, c.input);
    EXPECT_EQ(lookup.heading(), c.heading);
    EXPECT_EQ(lookup.searchVisible(), c.search);
    EXPECT_EQ(lookup.narrow(), c.narrow);
    EXPECT_EQ(lookup.searchText(), c.input);
    EXPECT_EQ(pick().Win_Ret, "");  // emptied at load, input taken
    EXPECT_EQ(column(lookup.list(), c.column), c.values);
    EXPECT_EQ(lookup.pick(c.row), MasterLookup::PickResult::Picked);
    EXPECT_EQ(pick().Win_Ret, c.answer);
  }
  // The last case is op72, so Win_Kin holds 寒冷地仕様's 30000, unformatted.
  EXPECT_EQ(pick().Win_Kin, "30000");  // the last master pick's amount, plain
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// Win_Ret is made stale before each search to prove that search empties it. "0001" finds nothing
// because only names are searched. %, _ and ' each match only 0004; as wildcards, % would have
// matched all four. An empty text lists every customer.
TEST_F(MasterLookupTest, CustomerSearchByNameKeepsCodeOrderAndTakesTextLiterally) {
  MasterLookup lookup = opened("tok");
  struct Case {
    QString text;
    QStringList codes;
  } cases[] = {{"山田", {"0001", "0003"}}, {"0001", {}},  {"%", {"0004"}},
               {"_", {"0004"}},            {"'", {"0004"}}, {"", {"0001", "0002", "0003", "0004"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    pick().Win_Ret = "stale";
    lookup.search(c.text);
    EXPECT_EQ(column(lookup.list(), "co"), c.codes);
    EXPECT_EQ(pick().Win_Ret, "");
  }
}

TEST_F(MasterLookupTest, FailuresAndEmptyAnswers) {
  // Upper-case "TOK" is not one of the modes: it gives the flag message and an empty list, and
  // picking row 0 then gives NoData with its own message.
  MasterLookup unknown = opened("TOK");  // compared exactly
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"フラグエラー"});
  EXPECT_TRUE(unknown.list().rows.empty());
  EXPECT_EQ(unknown.pick(0), MasterLookup::PickResult::NoData);
  EXPECT_EQ(testsupport::msgBoxes().texts().last(), "データがありません。");
  EXPECT_EQ(pick().Win_Ret, "");

  // 佐藤 narrows the list to the vehicle with an empty code. Picking it overwrites the stale answer
  // with an empty one.
  MasterLookup cars = opened("car", "佐藤");
  pick().Win_Ret = "stale";
  EXPECT_EQ(cars.pick(0), MasterLookup::PickResult::Picked);  // a row without code answers empty
  EXPECT_EQ(pick().Win_Ret, "");

  // With fuzoku emptied, a NoData pick leaves the earlier Win_Kin untouched.
  main.execute("DELETE FROM fuzoku");
  pick().Win_Kin = "15000";
  MasterLookup empty = opened("op71");
  EXPECT_EQ(empty.pick(0), MasterLookup::PickResult::NoData);
  EXPECT_EQ(pick().Win_Kin, "15000");  // never emptied
}

// Each window lives in its own scope and is destroyed before the next one opens. Escape on the
// grid unloads and answers empty, even with 山田 in the search box. The insurer window is 4300 form
// units wide, converted by pixels(), and has no visible search box. In the customer window, typing
// 鈴木 leaves one row, and a click on it answers 0002.
TEST_F(MasterLookupTest, WindowPicksByClickOrEnterAndEscAnswersEmpty) {
  pick().Win_Mode = "car";
  pick().Win_Ret = "山田";
  {
    MasterLookupView window(pick());
    window.open();
    grab(window.form(), "master_lookup_car");
    EXPECT_EQ(window.form().control<QLineEdit>("Text1")->text(), "山田");
    QTest::keyClick(window.grid("MSFlexGrid1"), Qt::Key_Escape);
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, "");
  }
  pick().Win_Mode = "hok";
  {
    MasterLookupView window(pick());
    window.open();
    grab(window.form(), "master_lookup_insurers");
    EXPECT_EQ(window.form().width(), platform::forms::pixels(4300));
    auto* grid = window.grid("MSFlexGrid1");
    EXPECT_FALSE(window.form().control<QLineEdit>("Text1")->isVisible());
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, "南北火災");
  }
  pick().Win_Mode = "tok";
  {
    MasterLookupView window(pick());
    window.open();
    auto* search = window.form().control<QLineEdit>("Text1");
    typeText(search, "鈴木");
    auto* grid = window.grid("MSFlexGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    testsupport::clickCell(grid, 0, 2);
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, "0002");
  }
}

// The arrow keys move through the list before Enter picks, also in the lists
// whose first column (the code) is hidden.
TEST_F(MasterLookupTest, ArrowKeysChooseTheRowEnterPicks) {
  // A third accessory is added so that two Downs from the first row reach row 2 (バイザー), and an Up
  // after them comes back to row 1 (マット).
  add("fuzoku", {{"co", "03"}, {"na", "バイザー"}, {"kin", 9000}});
  const struct {
    QString mode;
    std::vector<Qt::Key> keys;
    QString answer;
  } cases[] = {
      {"op71", {Qt::Key_Down, Qt::Key_Down}, "バイザー"},
      {"op71", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "マット"},
      {"tok", {Qt::Key_Down}, "0002"},
      {"hok", {Qt::Key_Down}, "南北火災"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode.toStdString() + " " + std::to_string(c.keys.size()));
    pick().Win_Mode = c.mode;
    MasterLookupView window(pick());
    window.open();
    auto* grid = window.grid("MSFlexGrid1");
    for (Qt::Key key : c.keys) QTest::keyClick(grid, key);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(pick().Win_Ret, c.answer);
  }
}

// ---- long lists, a page at a time

class MasterLookupPagesTest : public MasterLookupTest {
 protected:
  // 2,400 more customers and their vehicles, added out of code order; every
  // third customer a 山田, the vehicles' users in runs of equal names.
  void addMany() {
    // One transaction holds all 4,800 inserts. Since 7 and 2400 share no factor, n = (i * 7) %
    // 2400 visits each of 0 to 2399 exactly once in scrambled order (0, 7, 14, …), giving codes
    // C00000 to C02399. The users 利用者0 to 利用者39 repeat sixty times each.
    platform::Transaction tx(sister);
    for (int i = 0; i < 2400; ++i) {
      const int n = (i * 7) % 2400;
      const QString code = QString("C%1").arg(n, 5, 10, QChar('0'));
      addSister("tokui", {{"co", code}, {"na", QString(n % 3 == 0 ? "山田%1" : "佐藤%1").arg(n)}});
      addSister("syaryo", {{"co", QString("W%1").arg(n, 5, 10, QChar('0'))}, {"siyouna", QString("利用者%1").arg(n % 40)}});
    }
    tx.commit();
  }
  // The column as SQLite orders it, for comparison.
  QStringList ordered(const QString& sql) {
    QStringList out;
    // Column 0 of each row read by the statement.
    sister.readRows(sql, {}, [&](const platform::RowView& row) { out << row.value(0).toString(); });
    return out;
  }
  // Reads one more page each turn until the screen reports no rows left.
  static void readToEnd(MasterLookup& lookup) {
    while (lookup.screen().hasMoreRows()) lookup.screen().readMoreRows();
  }
};

TEST_F(MasterLookupPagesTest, LongListsShowTheirFirstRowsThenReadOnInOrder) {
  addMany();
  // Ties are broken by code and then rowid, the same as the lookup. 利用者1 also matches 利用者10 to
  // 利用者19, which is why the expected list uses the same LIKE.
  struct Case {
    QString mode, search, column, sql;
  } cases[] = {
      {"tok", "", "co", "SELECT co FROM tokui ORDER BY co, rowid"},
      {"tok", "山田", "co", "SELECT co FROM tokui WHERE na LIKE '%山田%' ORDER BY co, rowid"},
      {"car", "", "co", "SELECT co FROM syaryo ORDER BY siyouna, co, rowid"},
      {"car", "利用者1", "co", "SELECT co FROM syaryo WHERE siyouna LIKE '%利用者1%' ORDER BY siyouna, co, rowid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.mode + " " + c.search).toStdString());
    MasterLookup lookup = opened(c.mode);
    lookup.search(c.search);
    // More than one page's worth of rows exists, so the first read stops at exactly kFirstPage
    // rows and reports more to come.
    EXPECT_EQ(int(lookup.list().rows.size()), common::ListScreen::kFirstPage);
    EXPECT_TRUE(lookup.screen().hasMoreRows());
    readToEnd(lookup);
    const QStringList all = ordered(c.sql);
    EXPECT_EQ(column(lookup.list(), c.column), all);
    // The last row is picked as any other.
    const int last = int(all.size()) - 1;
    // After reading to the end, the last row's index is valid for pick like any other.
    ASSERT_EQ(lookup.pick(last), MasterLookup::PickResult::Picked);
    EXPECT_EQ(pick().Win_Ret, all.last());
  }
  // A search that finds nothing: an empty list, nothing to pick.
  MasterLookup lookup = opened("tok");
  lookup.search("該当なし");
  EXPECT_TRUE(lookup.list().rows.empty());
  EXPECT_FALSE(lookup.screen().hasMoreRows());
  EXPECT_EQ(lookup.pick(0), MasterLookup::PickResult::NoData);
  EXPECT_EQ(boxes(), QStringList{"データがありません。"});
}

// Events are processed before and after scrollToBottom: the first time so that the grid is laid
// out, the second so that its read-on can answer the scroll. 2,404 is the 4 seeded customers plus
// the 2,400 added. C02399 sorts after 0001 to 0004 in code order, so it is the last row, and
// column 1 of each row holds the code.
TEST_F(MasterLookupPagesTest, ScrolledToTheEndTheGridReadsTheRest) {
  addMany();
  pick().Win_Mode = "tok";
  MasterLookupView window(pick());
  window.open();
  auto* grid = window.grid("MSFlexGrid1");
  EXPECT_EQ(grid->model()->rowCount(), common::ListScreen::kFirstPage);
  QCoreApplication::processEvents();
  grid->scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->model()->rowCount(), 2404);
  EXPECT_EQ(grid->model()->index(2403, 1).data().toString(), "C02399");
}

}  // namespace
