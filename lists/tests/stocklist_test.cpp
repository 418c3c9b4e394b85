/*
 * Checks the stock list's logic without its screen: the default list of unsold cars, name and fuel
 * searches with wildcard patterns, price-range searches, row picks that fill the labels and load a
 * picture, and a failed query. Each test fills zaiko through the fixture, sets Text1 to Text3,
 * calls a search or pick method and reads the outcome from list(), gridShown() and chosen().
 * Message boxes are recorded, so an empty call list asserts that a path stayed silent.
 */
#include "lists/stocklist.h"

#include <QImage>

#include "lists/tests/stocklist_fixture.h"

using namespace lists;
using namespace liststest;

namespace {

// numbers() reads the den_no column of the current list, so each check compares stock numbers
// only.
class StockListTest : public StockTest {
 protected:
  QStringList numbers() const { return column(list.list(), "den_no"); }
  StockList list;
};

TEST_F(StockListTest, DefaultListIsTheUnsoldCarsOldestPurchaseFirst) {
  addStock();
  // The sold Z002 is left out; the rest run by purchase date, Z001 of 2021 first and Z004 of 2023
  // last.
  list.Zaiko_List_p();
  EXPECT_TRUE(list.gridShown());
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z003", "Z005", "Z004"}));
  EXPECT_EQ(list.list().rows[0],
            (QStringList{"2021/01/10", "カローラ", "DX", "", "", "H30", "", "ガソリン", "1,500,000", "Z001", ""}));
  // Prices come out exact, so 12,345,680 and 12,345,678 stay apart, which single precision could
  // not do.
  EXPECT_EQ(column(list.list(), "hanbai"), (QStringList{"1,500,000", "12,345,680", "0", "12,345,678"}));
  // The fuel column is 8000 wide, and column 9, which holds den_no, has width 0.
  EXPECT_EQ(list.list().columns[7].width, 8000);
  EXPECT_EQ(list.list().columns[9].width, 0);
}

// Whether the grid shows follows each result: nothing from an empty table, rows for a match,
// nothing for no match, and the default list again for an empty text.
TEST_F(StockListTest, AnEmptyResultHidesTheGridAndTheNextWithRowsShowsIt) {
  list.Zaiko_List_p();
  EXPECT_FALSE(list.gridShown());
  addStock();
  list.Text1 = "ク";
  list.textSearch();
  EXPECT_TRUE(list.gridShown());
  list.Text1 = "存在しない";
  list.textSearch();
  EXPECT_FALSE(list.gridShown());
  list.Text1 = "";
  list.textSearch();
  EXPECT_TRUE(list.gridShown());
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// The text is found anywhere in the column; ? and * are wildcards and a closed [ ] is a set. A
// lone # matches the digit in ﾀﾝｸ[1] while [#] finds nothing, and ' and an unclosed [ are plain
// characters.
TEST_F(StockListTest, TextSearchFindsThePatternAnywhereInTheColumn) {
  addStock();
  struct Case {
    StockSearch search;
    const char* text;
    QStringList numbers;
  } cases[] = {
      {StockSearch::Name, "ク", {"Z003", "Z004"}},      // not the half-width ｸ
      {StockSearch::Name, "", {"Z001", "Z003", "Z005", "Z004"}},
      {StockSearch::Name, "'", {"Z003"}},        // an ordinary character
      {StockSearch::Name, "ﾀﾝｸ[", {"Z005"}},     // an unclosed set is the character
      {StockSearch::Name, "[ｸ]", {"Z005"}},
      {StockSearch::Name, "ﾀﾝｸ?1", {"Z005"}},
      {StockSearch::Name, "[#]", {}},
      {StockSearch::Name, "#", {"Z005"}},
      {StockSearch::Name, "カ*ラ", {"Z001"}},
      {StockSearch::Fuel, "", {"Z001", "Z005", "Z004"}},  // a Null fuel does not match
      {StockSearch::Fuel, "ガ", {"Z001", "Z004"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    list.chooseSearch(c.search);
    list.Text1 = QString::fromUtf8(c.text);
    list.textSearch();
    EXPECT_EQ(numbers(), c.numbers);
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// Switching to fuel clears Text1 and Text2 and searches again with the empty text, which drops
// Z003 and its Null fuel; switching back brings the default list.
TEST_F(StockListTest, SwitchingColumnsEmptiesTheBoxesAndSearchesAgainOnlyAfterAText) {
  addStock();
  list.chooseSearch(StockSearch::Name);
  list.Text1 = "ガ";
  list.textSearch();
  list.Text2 = "1";
  list.chooseSearch(StockSearch::Fuel);
  EXPECT_EQ(list.Text1, "");
  EXPECT_EQ(list.Text2, "");
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z005", "Z004"}));  // the empty text on 燃料
  list.chooseSearch(StockSearch::Name);
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z003", "Z005", "Z004"}));  // the default list
}

// Both bounds are inclusive, and hits come in table order with Z004 first, not by purchase date.
// Text3 is rewritten comma grouped; full-width digits and a trailing 円 are read, and text with no
// number counts as 0.
TEST_F(StockListTest, PriceSearchIncludesBothExactBoundsInTableOrder) {
  addStock();
  struct Case {
    const char* from;
    const char* to;
    const char* shownTo;
    QStringList numbers;
  } cases[] = {
      {"12,345,678", "12345678", "12,345,678", {"Z004"}},
      {"12345679", "12345680", "12,345,680", {"Z003"}},
      {"0", "1,500,000", "1,500,000", {"Z001", "Z005"}},
      {"", "abc", "0", {"Z005"}},  // no number counts 0
      {"１，５００，０００", "1,500,000円", "1,500,000", {"Z001"}},
      {"0", "99999999999", "99,999,999,999", {"Z004", "Z001", "Z003", "Z005"}},
  };
  list.chooseSearch(StockSearch::Price);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " - " + c.to);
    list.Text2 = QString::fromUtf8(c.from);
    list.Text3 = QString::fromUtf8(c.to);
    list.priceSearch();
    EXPECT_EQ(list.Text3, QString::fromUtf8(c.shownTo));
    EXPECT_EQ(numbers(), c.numbers);
  }
  // Leaving the lower box rewrites an unreadable bound as 0.
  list.Text2 = "abc";
  list.leaveLowerPrice();
  EXPECT_EQ(list.Text2, "0");
  // A text change with the price search chosen reads the same list again.
  list.textSearch();
  EXPECT_EQ(numbers(), (QStringList{"Z004", "Z001", "Z003", "Z005"}));
}

// The picture folder comes from the PicturePath registry value, and its name holds a space and a
// quote.
TEST_F(StockListTest, RowPickFillsTheLabelsAndThePictureFollowsItsFile) {
  addStock();
  const QString pictures = data + "/写真 'pic'";
  QDir().mkpath(pictures);
  common::regSave(common::RegKey::PicturePath, pictures);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(pictures + "/z004.png"));
  list.Zaiko_List_p();
  // Row 3 of the default list is Z004, whose z004.png exists, so a picture loads.
  ASSERT_TRUE(list.pickRow(3));
  EXPECT_EQ(list.chosen().Label7, "2023/05/01");
  EXPECT_EQ(list.chosen().Label8, "クラウン　DX");
  EXPECT_EQ(list.chosen().Label9, "H30");
  EXPECT_EQ(list.chosen().Label10, "Z004");
  EXPECT_FALSE(list.Pic_Mend_p().isNull());

  ASSERT_TRUE(list.pickRow(0));  // no picture name: hidden, no box
  EXPECT_TRUE(list.Pic_Mend_p().isNull());
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());

  // A missing file and a name that leads out of the folder both give no picture and exactly one
  // box titled Pic_Mend_p ﾌﾟﾛｼｰｼﾞｬｰ.
  for (const char* name : {"missing.png", "../z004.png"}) {
    SCOPED_TRACE(name);
    db.execute("UPDATE zaiko SET pic_print = ? WHERE den_no = 'Z001'", {QString::fromUtf8(name)});
    list.Zaiko_List_p();
    ASSERT_TRUE(list.pickRow(0));
    testsupport::msgBoxes().reset();
    EXPECT_TRUE(list.Pic_Mend_p().isNull());
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Pic_Mend_p ﾌﾟﾛｼｰｼﾞｬｰ");
  }
  // A picture too large to read says so, with its size.
  testsupport::writeBitmap(pictures + "/z001.bmp", QSize(7000, 4800));
  db.execute("UPDATE zaiko SET pic_print = 'z001.bmp' WHERE den_no = 'Z001'");
  list.Zaiko_List_p();
  ASSERT_TRUE(list.pickRow(0));
  testsupport::msgBoxes().reset();
  EXPECT_TRUE(list.Pic_Mend_p().isNull());
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"7\r画像が大きすぎて読み込めません（7000 × 4800 ピクセル）。"});

  testsupport::msgBoxes().reset();
  // Row 4 is past the four listed cars, so the pick fails with データ無し and the earlier choice, Z001,
  // stays.
  EXPECT_FALSE(list.pickRow(4));
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"データ無し"});
  EXPECT_EQ(list.chosen().Label10, "Z001");
}

// Renaming zaiko makes the next query fail; one box appears and the list keeps the rows it had
// before.
TEST_F(StockListTest, AFailedQueryShowsTheBoxAndKeepsTheList) {
  addStock();
  list.Zaiko_List_p();
  db.execute("ALTER TABLE zaiko RENAME TO zaiko_old");
  list.Text1 = "ク";
  list.textSearch();
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Form_Setp ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z003", "Z005", "Z004"}));
}

}  // namespace
