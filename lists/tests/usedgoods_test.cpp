/*
 * Tests UsedGoodsList against kobutu rows and the ini table. Kobutu_AllDel decides the first mode
 * that start puts in force, and each Mode_Flip_p switches between all rows and the rows with a_del
 * 0. A listing that fails under a held database lock leaves the switch in the mode of the rows
 * still shown. Further tests cover column 9's choice of party, opening a row by register number,
 * and the print year.
 */
#include "lists/usedgoods.h"

#include "lists/tests/stocklist_fixture.h"
#include "testsupport/heldwritelock.h"

using namespace lists;
using namespace liststest;

namespace {

class UsedGoodsTest : public StockTest {
 protected:
  // The register number goes into both den_no and kden_no. `deleted` sets a_del, and line2 and
  // party fill t4_9 and t6, the two sources of column 9.
  void addRow(const char* no, const char* taken, int deleted, QVariant line2 = {}, QVariant party = {}) {
    schema::fixtures::addRow(db, "kobutu",
                             {{"den_no", no}, {"kden_no", no}, {"kdate", taken}, {"t1_1", "カローラ"},
                              {"a_del", deleted}, {"t4_9", line2}, {"t6", party}});
  }
  QStringList numbers() const { return column(list.list(), "kden_no"); }
  UsedGoodsList list;
};

// With no ini row, Kobutu_AllDel is not "True", so start flips to 限定表示. openRow(0) on an empty
// grid shows one box.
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
  // "True" makes the first flip list every row: Check1 becomes 1 and the caption becomes 全表示.
  schema::fixtures::addRow(db, "ini", {{"ini_co", "Kobutu_AllDel"}, {"ini_na", "True"}});
  list.start();
  EXPECT_EQ(list.caption(), "全表示");
  EXPECT_EQ(list.Check1(), 1);
  // Z001 and Z002 share a date, so the register number puts Z001 first, and Z003 from March
  // follows.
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

// Another program holds the database while the switch is pressed: the
// listing fails with its box and the rows shown stay, so the switch stays
// in their mode and its caption names them (a deleted row never stands
// under "限定表示"); pressed again once the database is free, it switches.
TEST_F(UsedGoodsTest, ASwitchWhoseListingFailsStaysInTheModeOfTheRowsShown) {
  addRow("Z002", "2024/01/15", 1);
  addRow("Z001", "2024/01/15", 0);
  const QStringList all = {"Z001", "Z002"}, kept = {"Z001"};
  const struct {
    const char* allAtStart;
    const char* caption;
    QStringList rows;
    const char* next;
    QStringList nextRows;
  } cases[] = {{"False", "限定表示", kept, "全表示", all}, {"True", "全表示", all, "限定表示", kept}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allAtStart);
    db.execute("DELETE FROM ini WHERE ini_co = 'Kobutu_AllDel'");
    schema::fixtures::addRow(db, "ini", {{"ini_co", "Kobutu_AllDel"}, {"ini_na", c.allAtStart}});
    UsedGoodsList shown;
    shown.start();
    ASSERT_EQ(column(shown.list(), "kden_no"), c.rows);
    testsupport::msgBoxes().reset();
    {
      // The lock blocks readers as well, so the flip's listing fails. The lock is released when
      // the block closes, before the second flip.
      testsupport::HeldWriteLock held(data + "/dolka5.mdb", testsupport::HeldWriteLock::Blocks::ReadersToo);
      shown.Mode_Flip_p();
    }
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    // The box's title names the Form_Setp routine of the register's list description.
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Form_Setp ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(shown.caption(), c.caption);
    EXPECT_EQ(column(shown.list(), "kden_no"), c.rows);
    shown.Mode_Flip_p();
    EXPECT_EQ(shown.caption(), c.next);
    EXPECT_EQ(column(shown.list(), "kden_no"), c.nextRows);
  }
}

// Z001 (null t4_9) and Z002 (empty t4_9) show t6. Z003 shows its t4_9 text.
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
  // A missing number returns false with no box. Only a row that does not exist shows データ無し.
  EXPECT_FALSE(list.openRow(1));  // no number: nothing opens
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST_F(UsedGoodsTest, PrintYearRunsFromNewYearToNewYearsEve) {
  struct Case {
    int back;
    QDate from, to;
  } cases[] = {{0, {2024, 1, 1}, {2024, 12, 31}}, {5, {2019, 1, 1}, {2019, 12, 31}}};
  for (const Case& c : cases) {
    // The leap day, 2024-02-29, five years back gives 2019, which has no 29 February. Only 1
    // January and 31 December are built, so nothing is lost.
    const auto year = UsedGoodsList::printYear(QDate(2024, 2, 29), c.back);
    EXPECT_EQ(year.Year_Bdate, c.from);
    EXPECT_EQ(year.Year_Edate, c.to);
  }
}

}  // namespace
