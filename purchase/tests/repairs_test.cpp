// The repair lines of the purchase screen: write, select, change, delete and
// their sum as cost item 12.
#include "purchase/tests/fixture.h"

namespace purchasetest {
namespace {

using purchase::costBox;
namespace mb = platform::mb;

class Repairs : public PurchaseDbTest {
 protected:
  // Each test starts from the repair sum as the record computes it: Syuuri_Sum_p runs once after
  // the base fixture's setup.
  void SetUp() override {
    PurchaseDbTest::SetUp();
    record.Syuuri_Sum_p();
  }
  // Renders each line of record.lines(), in order, as "name=amount", so that one expectation can
  // compare the whole list.
  QStringList lineTexts() {
    QStringList out;
    for (const auto& line : record.lines()) out << line.na + "=" + line.kin;
    return out;
  }
};

// 12,000 + 0 + 1,000 makes 13,000 in cost item 12, and Label27 rises from 25,500 to 38,500. After
// a write the name box empties and the amount box goes back to "0".
TEST_F(Repairs, WriteTrimsTheNameReadsTheAmountAndFollowsTheTotal) {
  EXPECT_EQ(model.text(costBox(12)), "");
  EXPECT_FALSE(model.visible("MSFlexGrid1"));
  writeLine("  板金  ", "12,000");
  writeLine("　", "abc");  // blanks pass the check and are written as an empty name
  // Full-width digits and commas are read too, so "１，０００" becomes 1000.
  writeLine("タイヤ", "１，０００");
  EXPECT_EQ(lineTexts(), (QStringList{"板金=12000", "=0", "タイヤ=1000"}));
  EXPECT_EQ(model.text(costBox(12)), "13,000");
  EXPECT_EQ(model.text("Label27"), "38,500");
  EXPECT_TRUE(model.visible("MSFlexGrid1"));
  EXPECT_EQ(model.text("Text52"), "");
  EXPECT_EQ(model.text("Text53"), "0");
  // The lines are written to zai_t_op under the screen's record number, which is the fixture's
  // first number, 500001.
  EXPECT_EQ(value("zai_t_op", "no1", "板金", "na").toString(), "500001");
}

// The name is checked before anything is written, so a refused line leaves zai_t_op empty.
TEST_F(Repairs, EmptyNameIsRefused) {
  writeLine("", "5000");
  EXPECT_EQ(boxes(), QStringList{"作業内容を入力してください。"});
  EXPECT_EQ(count("zai_t_op"), 0);
}

// On entry the amount box drops its grouping commas, and on leaving it gets them back. A text that
// is not a number shows as "0" on entry.
TEST_F(Repairs, AmountBoxOnEntryAndLeaving) {
  model.setText("Text53", "12,000");
  model.gotFocus("Text53");
  EXPECT_EQ(model.text("Text53"), "12000");
  model.lostFocus("Text53");
  EXPECT_EQ(model.text("Text53"), "12,000");
  model.setText("Text53", "abc");
  model.gotFocus("Text53");
  EXPECT_EQ(model.text("Text53"), "0");
}

TEST_F(Repairs, SelectChangeAndDelete) {
  writeLine("板金", "10000");
  writeLine("塗装", "20000");
  writeLine("タイヤ", "30000");
  // Grid rows count from zero, so row 2 is the third line. Command2 shows only while a line is
  // selected.
  record.MSFlexGrid1_Click(2);
  EXPECT_EQ(model.text("Text52"), "タイヤ");
  EXPECT_EQ(model.text("Text53"), "30,000");
  EXPECT_TRUE(model.visible("Command2"));
  record.MSFlexGrid1_Click(0);
  EXPECT_EQ(model.text("Text52"), "板金");
  model.setText("Text53", "15000");
  // After the change the selection ends, so Command2 is hidden again.
  record.Command1_Click();  // changes the selected line, adds none
  EXPECT_EQ(lineTexts(), (QStringList{"板金=15000", "塗装=20000", "タイヤ=30000"}));
  EXPECT_FALSE(model.visible("Command2"));

  testsupport::msgBoxes().reset();
  // With nothing selected, delete asks nothing and only shows the message.
  record.Command2_Click();
  EXPECT_EQ(boxes(), QStringList{"削除するデータを選択してください。"});

  record.MSFlexGrid1_Click(1);
  testsupport::msgBoxes().reset();
  // Answering No keeps all three lines. The name box still holds the selected line, and the next
  // Command1 changes row 1 in place instead of adding a line.
  testsupport::msgBoxes().queueAnswers({mb::No});
  record.Command2_Click();
  const auto& asked = testsupport::msgBoxes().calls().front();
  EXPECT_EQ(asked.text, "データを削除しますか？");
  EXPECT_EQ(asked.title, "データ削除");
  EXPECT_EQ(asked.icon, mb::Critical);
  EXPECT_EQ(lineTexts().size(), 3);
  EXPECT_FALSE(model.visible("Command2"));
  EXPECT_EQ(model.text("Text52"), "塗装");  // the selection stays after No
  model.setText("Text52", "塗装やり直し");
  record.Command1_Click();
  EXPECT_EQ(lineTexts()[1], "塗装やり直し=20000");
}

TEST_F(Repairs, DeletingTheOnlyLineHidesTheGridAndEmptiesItemTwelve) {
  writeLine("板金", "10000");
  record.MSFlexGrid1_Click(0);
  testsupport::msgBoxes().queueAnswers({mb::Yes});
  // With Yes the only line goes, and item 12 shows empty rather than "0". Label27 falls back by
  // the 10,000 to 25,500.
  record.Command2_Click();
  EXPECT_TRUE(record.lines().empty());
  EXPECT_FALSE(model.visible("MSFlexGrid1"));
  EXPECT_EQ(model.text(costBox(12)), "");
  EXPECT_EQ(model.text("Label27"), "25,500");
}

TEST_F(Repairs, ANewRecordOrAnotherCarStartsWithoutSelection) {
  writeLine("板金", "10000");
  const QString first = saveCar();
  writeLine("塗装", "5000");
  const QString second = saveCar("ノート");
  load(first);
  record.MSFlexGrid1_Click(0);
  // Loading another car drops the selection, so the next write appends to that car's lines instead
  // of changing row 0.
  load(second);
  EXPECT_EQ(model.text("Label32"), "");
  EXPECT_FALSE(model.visible("Command2"));
  writeLine("タイヤ", "8000");
  EXPECT_EQ(lineTexts(), (QStringList{"塗装=5000", "タイヤ=8000"}));
  record.MSFlexGrid1_Click(0);
  // Siire_New_p also clears the selection and the lines, while the first car's saved zai_op line
  // stays.
  record.Siire_New_p();
  writeLine("オイル", "3000");
  EXPECT_EQ(lineTexts(), QStringList{"オイル=3000"});
  EXPECT_EQ(value("zai_op", "na", first, "no1").toString(), "板金");
}

// A name as long as the box takes (a longer one is cut and told: see the
// lookup tests).
TEST_F(Repairs, PickedRepairItemIsTakenWholeAndTheFocusGoesToTheName) {
  standIn.answer(QString(20, QChar(u'修')));
  EXPECT_EQ(record.Label28_Click(), "Text52");
  EXPECT_EQ(model.text("Text52"), QString(20, QChar(u'修')));
  model.setText("Text52", "そのまま");
  EXPECT_EQ(record.Label28_Click(), "Text52");  // nothing picked
  EXPECT_EQ(model.text("Text52"), "そのまま");
  EXPECT_EQ(standIn.modes, (QStringList{"syuuri", "syuuri"}));
}

TEST_F(Repairs, DatabaseErrorShowsTheProcedureAndKeepsTheLines) {
  writeLine("板金", "10000");
  // The trigger makes each insert into zai_t_op abort, so the second write fails. Only the first
  // line remains, and the typed name stays in its box for another try.
  db.execute("CREATE TRIGGER refuse BEFORE INSERT ON zai_t_op BEGIN SELECT RAISE(ABORT, 'refused'); END");
  testsupport::msgBoxes().reset();
  writeLine("塗装", "5000");
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "Command1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(lineTexts(), QStringList{"板金=10000"});
  EXPECT_EQ(model.text("Text52"), "塗装");
}

}  // namespace
}  // namespace purchasetest
