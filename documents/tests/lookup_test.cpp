/*
 * Tests the document lookup for each host and mode: its title, shown boxes, column widths and
 * opening list; searches by name or number; what a pick writes to the pick context's Win_Ret; and
 * the window's mouse, key, focus and sort behaviour. The fixture puts customers and vehicles in
 * the sister database and two contracts in the main one. Rows with an empty name, an empty code or
 * an apostrophe test the edge cases. Each test sets Win_Mode and Win_Ret on the shared pick
 * context before building a lookup on the shared lookup session.
 */
#include "documents/lookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "buyback_fixture.h"
#include "common/dbconn.h"
#include "documents/lookup_view.h"
#include "platform/forms_textbox.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

using documents::DocumentLookup;
using documents::LookupWindow;
using testsupport::msgBoxes;

namespace {

class LookupTest : public buybacktest::BuyBackTest {
 protected:
  void SetUp() override {
    BuyBackTest::SetUp();
    useSister();
    // Customers 0003 and vehicle A3333 have an empty na, vehicle "" has no code, and O'Neil商会
    // carries a quote. The pick and search cases depend on these rows.
    addSister("tokui", {{"co", "0002"}, {"na", "鈴木一郎"}, {"addres01", "大阪府"}});
    addSister("tokui", {{"co", "0001"}, {"na", "O'Neil商会"}, {"addres01", "東京都"}});
    addSister("tokui", {{"co", "0003"}, {"na", ""}, {"addres01", "名無し"}});
    addSister("syaryo", {{"co", "A5123"}, {"na", "品川500あ5123"}, {"siyouna", "山田太郎"}, {"syamei", "カローラ"}, {"tokco1", "0009"}});
    addSister("syaryo", {{"co", "A1201"}, {"na", "品川500あ1201"}, {"siyouna", "鈴木一郎"}, {"syamei", "クラウン"}, {"tokco1", "0002"}});
    addSister("syaryo", {{"co", "A3333"}, {"na", ""}, {"siyouna", "O'Neil商会"}, {"syamei", "シビック"}, {"tokco1", "0001"}});
    addSister("syaryo", {{"co", ""}, {"na", "無番"}, {"siyouna", "佐藤"}, {"syamei", "フィット"}, {"tokco1", "0005"}});
    // The newer contract is added first, so the oldest-first list proves the rows are sorted and
    // not shown in insert order.
    add("kaitori", {{"aden_no", "800002"}, {"adate", "2025/03/01"}, {"t3_2", "売主B"}, {"t1_1", "車B"}});
    add("kaitori", {{"aden_no", "800001"}, {"adate", "2024/12/24"}, {"t3_2", "売主A"}, {"t1_1", "車A"}});
  }
  void add(const QString& table, const schema::fixtures::Values& v) { schema::fixtures::addRow(main, table, v); }
  void addSister(const QString& table, const schema::fixtures::Values& v) {
    schema::fixtures::addRow(sister, table, v, schema::DatabaseKind::Maintenance);
  }
  pickers::PickContext& pick() { return pickers::pickContext(); }

  // Gathers one column's text for every row, in list order, by heading.
  static QStringList column(const DocumentLookup& lookup, const QString& heading) {
    QStringList out;
    for (int r = 0; r < int(lookup.list().rows.size()); ++r) out << lookup.list().text(r, heading);
    return out;
  }
  static QList<int> widths(const DocumentLookup& lookup) {
    QList<int> out;
    for (const auto& c : lookup.list().columns) out << c.width;
    return out;
  }
  // The window opened (not modal) for `mode`, with `passed` in Win_Ret.
  std::unique_ptr<LookupWindow> opened(const documents::LookupHost& host, const QString& mode,
                                       const QString& passed = {}) {
    pick().Win_Mode = mode;
    pick().Win_Ret = passed;
    // The window is built on the same pick context and session as the model tests. It is opened
    // without blocking, then activated and awaited so focus checks see a live window.
    auto window = std::make_unique<LookupWindow>(host, pick(), documents::lookupSession());
    window->open();
    QApplication::setActiveWindow(&window->form());
    (void)QTest::qWaitForWindowActive(&window->form());
    return window;
  }
  void pressOnRow(LookupWindow& w, int row) {
    QTableView* grid = w.grid("MSFlexGrid1");
    // The middle of column 1 of the row is pressed. A row past the end presses near the bottom of
    // the viewport, which is empty space under the rows.
    const QPoint at = row < grid->model()->rowCount() ? grid->visualRect(grid->model()->index(row, 1)).center()
                                                      : QPoint(5, grid->viewport()->height() - 5);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
  }
};

// Width expected for a column that gets the platform's standard width and not a width of its own.
constexpr int kDefault = platform::forms::kStandardWidth;

TEST_F(LookupTest, EachModeShowsItsTitleBoxesAndOpeningList) {
  const struct {
    documents::LookupHost host;
    QString mode, passed;
    QString title, heading;
    bool nameBox, vehicleBoxes;
    QList<int> widths;
    QString column;
    QStringList values;
  } cases[] = {
      {documents::buyBackLookup(), "tokui22", "", "得意先検索", "検索文字（漢字）", true, false, {1500, 1900, 2900},
       "co", {"0001", "0002", "0003"}},
      // The opening vehicle list is by user name, with the user's code.
      {documents::buyBackLookup(), "syaryo", "", "車両検索", "得意先名 (漢字)", true, true,
       {950, 1800, 2200, 2000, kDefault}, "siyouna", {"O'Neil商会", "佐藤", "山田太郎", "鈴木一郎"}},
      // A seller's name passed in: every vehicle by code, four columns.
      {documents::buyBackLookup(), "syaryo", "山田太郎", "車両検索", "得意先名 (漢字)", true, true,
       {950, 1800, 2200, 2000}, "co", {"", "A1201", "A3333", "A5123"}},
      {documents::garageCertLookup(), "car", "", "車両検索", "得意先名 (漢字)", true, true,
       {950, 1800, 2200, 2000, kDefault}, "siyouna", {"O'Neil商会", "佐藤", "山田太郎", "鈴木一郎"}},
      // Contracts oldest first.
      {documents::buyBackLookup(), "kaitori", "", "契約書検索", "検索文字（漢字）", false, false,
       {700, 1000, 1800, 2500, kDefault}, "adate", {"2024/12/24", "2025/03/01"}},
      // The certificate program has no customer or contract list.
      {documents::garageCertLookup(), "kaitori", "", "", "検索文字（漢字）", false, false, {}, "adate", {}},
  };
  // Win_Ret must be empty after every opening, including the vehicle case opened with a seller's
  // name. That name switches the list to every vehicle by code in four columns instead of by user
  // name in five.
  for (const auto& c : cases) {
    SCOPED_TRACE((c.mode + " " + c.passed).toStdString());
    pick().Win_Mode = c.mode;
    pick().Win_Ret = c.passed;
    DocumentLookup lookup(c.host, pick(), documents::lookupSession());
    lookup.open();
    EXPECT_EQ(lookup.title(), c.title);
    EXPECT_EQ(lookup.searchHeading(), c.heading);
    EXPECT_EQ(lookup.nameBoxShown(), c.nameBox);
    EXPECT_EQ(lookup.vehicleBoxesShown(), c.vehicleBoxes);
    EXPECT_EQ(widths(lookup), c.widths);
    EXPECT_EQ(column(lookup, c.column), c.values);
    EXPECT_TRUE(pick().Win_Ret.isEmpty());
  }
}

TEST_F(LookupTest, SearchesMatchInsideTheColumnWithPatternCharactersAndQuotes) {
  const struct {
    QString mode;
    bool numberBox;
    QString text, column;
    QStringList values;
  } cases[] = {
      {"syaryo", true, "12", "co", {"A1201", "A5123"}},
      {"syaryo", false, "'", "co", {"A3333"}},
      {"syaryo", false, "鈴木", "co", {"A1201"}},
      {"syaryo", false, "", "co", {"", "A1201", "A3333", "A5123"}},
      {"syaryo", true, "A#2", "co", {"A1201"}},  // # is any digit
      {"tokui22", false, "O'N", "co", {"0001"}},
      {"tokui22", false, "一", "na", {"鈴木一郎"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.mode + " " + c.text).toStdString());
    pick().Win_Mode = c.mode;
    DocumentLookup lookup(documents::buyBackLookup(), pick(), documents::lookupSession());
    lookup.open();
    if (c.numberBox) lookup.numberChanged(c.text);
    else lookup.nameChanged(c.text);
    EXPECT_EQ(column(lookup, c.column), c.values);
    // Searching keeps four columns for vehicles and three for customers, unlike the five of the
    // opening vehicle list.
    EXPECT_EQ(lookup.list().columns.size(), c.mode == "syaryo" ? 4u : 3u);
  }
}

TEST_F(LookupTest, PickAnswersByTheProgramsRule) {
  const struct {
    documents::LookupHost host;
    QString mode, column, rowValue;
    QString answer;
  } cases[] = {
      {documents::garageCertLookup(), "car", "siyouna", "佐藤", ""},              // empty co
      {documents::garageCertLookup(), "car", "siyouna", "O'Neil商会", "A3333"},   // na empty: still its code
      {documents::buyBackLookup(), "syaryo", "siyouna", "O'Neil商会", ""},       // na empty
      {documents::buyBackLookup(), "syaryo", "siyouna", "山田太郎", "A5123"},
      {documents::buyBackLookup(), "tokui22", "co", "0003", ""},                  // na empty
      {documents::buyBackLookup(), "tokui22", "co", "0002", "0002"},
      {documents::buyBackLookup(), "kaitori", "aden_no", "800002", "800002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.mode + " " + c.rowValue).toStdString());
    pick().Win_Mode = c.mode;
    // Win_Ret is preset so each case shows that a pick overwrites it, even with an empty answer.
    pick().Win_Ret = "前の答え";
    DocumentLookup lookup(c.host, pick(), documents::lookupSession());
    lookup.open();
    const int row = int(column(lookup, c.column).indexOf(c.rowValue));
    ASSERT_GE(row, 0);
    EXPECT_EQ(lookup.pick(row), DocumentLookup::PickResult::Picked);
    // The certificate host answers a vehicle's code even when its na is empty. The buy-back host
    // answers empty when na is empty, for both vehicles and customers. A contract answers its
    // aden_no, and Win_Mode is left unchanged.
    EXPECT_EQ(pick().Win_Ret, c.answer);
    EXPECT_EQ(pick().Win_Mode, c.mode);
  }
}

TEST_F(LookupTest, WindowPicksOnPressAndClosesAlsoWithAnEmptyAnswer) {
  auto w = opened(documents::garageCertLookup(), "car");
  EXPECT_EQ(w->form().windowTitle(), "ウィンドウ処理");
  EXPECT_TRUE(w->form().control("Text1")->hasFocus());
  // The opening list is by user name (O'Neil商会, 佐藤, 山田太郎, 鈴木一郎), so row 1 is 佐藤 and row 2 is 山田太郎.
  pressOnRow(*w, 1);  // 佐藤: no vehicle code
  EXPECT_TRUE(w->unloaded());
  EXPECT_TRUE(pick().Win_Ret.isEmpty());

  w = opened(documents::buyBackLookup(), "syaryo");
  pressOnRow(*w, 2);  // 山田太郎
  EXPECT_TRUE(w->unloaded());
  EXPECT_EQ(pick().Win_Ret, "A5123");
}

TEST_F(LookupTest, EscAnswersNothingWhateverTheHostHadSet) {
  for (const QString mode : {"syaryo", "tokui22", "kaitori"}) {
    // The window is opened with a value already in Win_Ret, and Escape must empty it in each mode.
    auto w = opened(documents::buyBackLookup(), mode, "山田太郎");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(w->unloaded()) << mode.toStdString();
    EXPECT_TRUE(pick().Win_Ret.isEmpty()) << mode.toStdString();
  }
}

TEST_F(LookupTest, EnteringOneBoxEmptiesTheOtherAndListsEveryVehicleByCode) {
  auto w = opened(documents::buyBackLookup(), "syaryo");
  auto* name = w->form().control<platform::forms::TextBox>("Text1");
  auto* number = w->form().control<platform::forms::TextBox>("Text2");
  EXPECT_TRUE(number->isVisible());
  // The number box takes 4 characters and the name box 20. Return in the number box neither picks
  // nor moves focus.
  EXPECT_EQ(number->typingLimit(), 4);
  EXPECT_EQ(name->typingLimit(), 20);
  number->setFocus();
  QTest::keyClicks(number, "12");
  QTest::keyClick(number, Qt::Key_Return);  // swallowed
  EXPECT_TRUE(number->hasFocus());
  EXPECT_EQ(column(w->model(), "co"), QStringList({"A1201", "A5123"}));
  // Clicking the name box clears the number box and lists every vehicle by code in four columns.
  QTest::mouseClick(name, Qt::LeftButton);
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(number->text(), "");
  EXPECT_EQ(column(w->model(), "co"), QStringList({"", "A1201", "A3333", "A5123"}));
  EXPECT_EQ(w->model().list().columns.size(), 4u);
}

// The registration-number box takes digits: full-width ones, pasted or sent
// by a keyboard, search as the digits they are (they found nothing).
TEST_F(LookupTest, FullWidthDigitsOfTheNumberSearchAsDigits) {
  auto w = opened(documents::buyBackLookup(), "syaryo");
  auto* number = w->form().control<platform::forms::TextBox>("Text2");
  number->setFocus();
  // Full-width digits, whether typed or pasted, are turned into ASCII digits before the search
  // runs.
  testsupport::enterText(number, testsupport::Entry::Keys, "１");
  EXPECT_EQ(number->text(), "1");
  EXPECT_EQ(column(w->model(), "co"), QStringList({"A1201", "A5123"}));
  number->clear();
  testsupport::enterText(number, testsupport::Entry::Paste, "５１２３");
  EXPECT_EQ(number->text(), "5123");
  EXPECT_EQ(column(w->model(), "co"), QStringList({"A5123"}));
}

TEST_F(LookupTest, SortAlternatesForTheProgramsRunAcrossOpenings) {
  const QStringList byCode = {"", "A1201", "A3333", "A5123"};
  // By user code, the vehicles follow tokco1: 0001, 0002, 0005, 0009.
  const QStringList byUser = {"A3333", "A1201", "", "A5123"};  // tokco1 0001, 0002, 0005, 0009
  // Each new window starts from the other order, so the sort order carries over from one opening
  // to the next.
  const QStringList expected[] = {byCode, byUser, byCode};
  for (const QStringList& order : expected) {
    auto w = opened(documents::buyBackLookup(), "syaryo");
    auto* sort = w->form().control<QPushButton>("soto");
    EXPECT_EQ(sort->toolTip(), "車両コード順と使用者コード順に表示を切替ます");
    // Neither Space nor a right click sorts: the list still starts with O'Neil商会 as it opened.
    QTest::keyClick(sort, Qt::Key_Space);  // the keyboard does not sort
    QTest::mouseClick(sort, Qt::RightButton);
    EXPECT_EQ(column(w->model(), "siyouna").first(), "O'Neil商会");
    QTest::mouseClick(sort, Qt::LeftButton);
    EXPECT_EQ(column(w->model(), "co"), order);
    EXPECT_EQ(w->model().list().columns.size(), 5u);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
}

TEST_F(LookupTest, PickOnAnEmptyListSaysSoAndTheWindowStays) {
  // With no contracts, the grid has focus and the name box is hidden.
  main.execute("DELETE FROM kaitori");
  auto w = opened(documents::buyBackLookup(), "kaitori");
  EXPECT_TRUE(w->grid("MSFlexGrid1")->hasFocus());
  EXPECT_FALSE(w->form().control("Text1")->isVisible());
  pressOnRow(*w, 0);
  // Pressing on the empty list shows its box, leaves the window open and answers nothing.
  EXPECT_EQ(msgBoxes().texts(), QStringList({"データがありません。"}));
  EXPECT_FALSE(w->unloaded());
  EXPECT_TRUE(pick().Win_Ret.isEmpty());
}

TEST_F(LookupTest, AListThatCannotBeReadShowsTheBoxAndTheWindowStays) {
  // Closing the sister database and clearing SeibiDb makes the vehicle list unreadable.
  sister.close();
  common::dbModule().SeibiDb = platform::Database();
  auto w = opened(documents::buyBackLookup(), "syaryo");
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  // Opening shows one box, and each later search shows another, while the window stays open.
  EXPECT_TRUE(msgBoxes().calls()[0].title.contains("Form_Activate"));
  EXPECT_FALSE(w->unloaded());
  w->form().control<QLineEdit>("Text1")->setText("山");
  EXPECT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_FALSE(w->unloaded());
}

}  // namespace
