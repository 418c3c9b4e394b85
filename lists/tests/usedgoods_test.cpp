#include "lists/usedgoods.h"

#include "lists/tests/stocklist_fixture.h"

using namespace lists;
using namespace liststest;

namespace {

class UsedGoodsTest : public StockTest {
 protected:
  void addRow(const char* no, const char* taken, int deleted, QVariant line2 = {}, QVariant party = {}) {
    schema::fixtures::addRow(db, "kobutu",
                             {{"den_no", no}, {"kden_no", no}, {"kdate", taken}, {"t1_1", "カローラ"},
                              {"a_del", deleted}, {"t4_9", line2}, {"t6", party}});
  }
  QStringList numbers() const { return column(list.list(), "kden_no"); }
  UsedGoodsList list;
};

TEST_F(UsedGoodsTest, AnEmptyRegisterHidesTheGrid) {
  list.start();
  EXPECT_FALSE(list.gridShown());
  EXPECT_EQ(list.caption(), "限定表示");
  EXPECT_FALSE(list.openRow(0));
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"データ無し"});
}

TEST_F(UsedGoodsTest, TheSwitchNamesTheModeInForceAndListsIt) {
  addRow("Z003", "2024/03/01", 0);
  addRow("Z002", "2024/01/15", 1);
  addRow("Z001", "2024/01/15", 0);
  schema::fixtures::addRow(db, "ini", {{"ini_co", "Kobutu_AllDel"}, {"ini_na", "True"}});
  list.start();
  EXPECT_EQ(list.caption(), "全表示");
  EXPECT_EQ(list.Check1(), 1);
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z002", "Z003"}));  // by date taken in, then number
  list.Mode_Flip_p();
  EXPECT_EQ(list.caption(), "限定表示");
  EXPECT_EQ(list.Check1(), 0);
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z003"}));
  list.Mode_Flip_p();
  EXPECT_EQ(list.caption(), "全表示");
  EXPECT_EQ(numbers(), (QStringList{"Z001", "Z002", "Z003"}));
  EXPECT_EQ(list.list().rows[0],
            (QStringList{"Z001", "2024/01/15", "カローラ", "", "", "", "", "", "", "0"}));
}

TEST_F(UsedGoodsTest, ColumnNineShowsTheDisposalParty) {
  addRow("Z001", "2024/01/01", 0, QVariant(), "山田 太郎");
  addRow("Z002", "2024/01/02", 0, "", "佐藤");
  addRow("Z003", "2024/01/03", 0, "株式会社 田中", "田中");
  list.start();
  EXPECT_EQ(column(list.list(), "t4_9"), (QStringList{"山田 太郎", "佐藤", "株式会社 田中"}));
}

TEST_F(UsedGoodsTest, ARowOpensByItsRegisterNumber) {
  addRow("Z001", "2024/01/01", 0);
  addRow("", "2024/01/02", 0);
  list.start();
  ASSERT_TRUE(list.openRow(0));
  EXPECT_EQ(list.Kobutu_No(), "Z001");
  EXPECT_FALSE(list.openRow(1));  // no number: nothing opens
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST_F(UsedGoodsTest, PrintYearRunsFromNewYearToNewYearsEve) {
  struct Case {
    int back;
    QDate from, to;
  } cases[] = {{0, {2024, 1, 1}, {2024, 12, 31}}, {5, {2019, 1, 1}, {2019, 12, 31}}};
  for (const Case& c : cases) {
    const auto year = UsedGoodsList::printYear(QDate(2024, 2, 29), c.back);
    EXPECT_EQ(year.Year_Bdate, c.from);
    EXPECT_EQ(year.Year_Edate, c.to);
  }
}

}  // namespace
