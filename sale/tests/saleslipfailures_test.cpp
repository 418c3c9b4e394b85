// The sale slip's new slip, load, estimate take-over and delete on a real
// main database: a failure at any statement leaves every table as it was,
// and a delete leaves what the save wrote elsewhere.
#include <gtest/gtest.h>

#include <functional>

#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

const QStringList kAllTables = {"tyu_tmp", "tyu_t_op1", "tyu_t_op2", "tyumon", "tyu_op1", "tyu_op2",
                                "mitumori", "mit_op1", "mit_op2", "tax_op2", "zaiko", "kobutu", "ini"};

class SaleSlipTest : public SlipDbTest {
 protected:
  void SetUp() override {
    SlipDbTest::SetUp();
    // A saved sale with lines and its tax row, and an open estimate with lines.
    storeSlip("tyumon", "000007", "2025/06/01", {{"l70", "000007"}, {"iden_no", "S100"}, {"t3_2", "販売 太郎"}});
    addLine("tyu_op1", "000007", 1, "マット", 20000);
    addLine("tyu_op2", "000007", 1, "寒冷地仕様", 30000);
    addTaxRow("000007");
    storeSlip("mitumori", "000008", "2024/01/10", {{"t3_2", "見積 花子"}});
    addLine("mit_op1", "000008", 1, "バイザー", 15000);
    addLine("mit_op2", "000008", 1, "ナビ", 90000);
  }
  // A new slip being typed, with a line of each kind.
  void typedNewSlip() {
    sale.New_p();
    sale.record().setField("t3_9", "入力中");
    addLine("tyu_t_op1", sale.record().slipNumber(), 1, "入力中の付属品", 1000);
    addLine("tyu_t_op2", sale.record().slipNumber(), 1, "入力中の特別仕様", 2000);
  }
  void loadedSale() {
    sale.New_p();
    msgBoxes().queueAnswers({mb::Yes});
    ASSERT_TRUE(sale.load("000007"));
    msgBoxes().reset();
  }

  SlipLifecycle sale{saleFamily()};
};

// Each statement of a new slip, a load, a take-over and a delete made to
// fail in turn: the tables are exactly as before, the boxes say which step
// failed, the slip on the screen and its mode stay; with the fault gone the
// same operation goes through.
TEST_F(SaleSlipTest, FailureAtAnyStatementLeavesEverythingAsBefore) {
  enum class Op { NewSlip, Load, TakeOver, Delete };
  struct Case {
    Op op;
    const char* trigger;
    QStringList boxes;  // texts (or, for procedure boxes, titles) after the questions
  } cases[] = {
      {Op::NewSlip, "BEFORE DELETE ON tyu_t_op1", {"New_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::NewSlip, "BEFORE DELETE ON tyu_t_op2", {"New_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::NewSlip, "BEFORE DELETE ON tyu_tmp", {"Makep ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::NewSlip, "BEFORE INSERT ON tyu_tmp", {"Makep ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::NewSlip, "BEFORE DELETE ON tax_op2", {"New_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Load, "BEFORE DELETE ON tyu_tmp", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Load, "BEFORE INSERT ON tyu_tmp", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Load, "BEFORE DELETE ON tyu_t_op1", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Load, "BEFORE DELETE ON tyu_t_op2", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Load, "BEFORE INSERT ON tyu_t_op1", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Load, "BEFORE INSERT ON tyu_t_op2", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::TakeOver, "BEFORE DELETE ON tyu_tmp", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::TakeOver, "BEFORE INSERT ON tyu_tmp", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::TakeOver, "BEFORE DELETE ON tyu_t_op1", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::TakeOver, "BEFORE DELETE ON tyu_t_op2", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::TakeOver, "BEFORE INSERT ON tyu_t_op1", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::TakeOver, "BEFORE INSERT ON tyu_t_op2", {"Mend_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Delete, "BEFORE DELETE ON tyumon", {"販売台帳削除エラー", "U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Delete, "BEFORE DELETE ON tyu_op1", {"付属品台帳削除エラー", "U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
      {Op::Delete, "BEFORE DELETE ON tyu_op2", {"特別仕様台帳削除エラー", "U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    SCOPED_TRACE(int(c.op));
    // A new slip and a delete start from a loaded sale, a load and a
    // take-over from a new slip being typed.
    const bool fromLoaded = c.op == Op::NewSlip || c.op == Op::Delete;
    if (fromLoaded) loadedSale();
    else typedNewSlip();
    // A tax row an abandoned slip left under the next number, for the new
    // slip's removal to fail on.
    addTaxRow("000010", "放置");
    const SlipMode mode = sale.mode();
    const QString number = sale.record().slipNumber();
    const QString name = sale.record().field("t3_9");
    const std::function<bool()> run = [&] {
      if (c.op != Op::NewSlip) msgBoxes().queueAnswers({mb::Yes});
      switch (c.op) {
        case Op::NewSlip: sale.New_p(); return sale.mode() == SlipMode::New;
        case Op::Load: return sale.load("000007");
        case Op::TakeOver: return sale.takeOver("000008");
        case Op::Delete: return sale.deleteSlip();
      }
      return false;
    };

    const QString before = dump(kAllTables);
    db.execute(QString("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(c.trigger));
    msgBoxes().reset();
    EXPECT_FALSE(run());
    db.execute("DROP TRIGGER fail");
    EXPECT_EQ(dump(kAllTables), before);
    QStringList shown;
    for (const auto& call : msgBoxes().calls())
      if (call.buttons != mb::YesNo) shown << (call.title.endsWith("ﾌﾟﾛｼｰｼﾞｬｰ") ? call.title : call.text);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(sale.mode(), mode);
    EXPECT_EQ(sale.record().slipNumber(), number);
    EXPECT_EQ(sale.record().field("t3_9"), name);
    // The work row the screen holds is the table's: it still writes.
    EXPECT_TRUE(sale.record().Writ_p());

    msgBoxes().reset();
    EXPECT_TRUE(run());
    if (c.op == Op::Delete) {
      // Put the deleted sale back for the next case.
      storeSlip("tyumon", "000007", "2025/06/01", {{"l70", "000007"}, {"iden_no", "S100"}, {"t3_2", "販売 太郎"}});
      addLine("tyu_op1", "000007", 1, "マット", 20000);
      addLine("tyu_op2", "000007", 1, "寒冷地仕様", 30000);
    }
  }
}

// A new slip removes the tax row an abandoned slip left under its number,
// and keeps one that a saved sale or estimate of that number uses.
TEST_F(SaleSlipTest, NewSlipRemovesOnlyAnAbandonedTaxRow) {
  struct Case {
    const char* what;
    const char* savedIn;  // "" none
    bool kept;
  } cases[] = {{"abandoned", "", false}, {"a saved sale's", "tyumon", true}, {"a saved estimate's", "mitumori", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("DELETE FROM tyumon WHERE den_no = '000010'");
    db.execute("DELETE FROM mitumori WHERE den_no = '000010'");
    if (*c.savedIn) storeSlip(c.savedIn, "000010", "2025/06/01", {{"l70", "000010"}});
    addTaxRow("000010", "十番の行");
    sale.New_p();
    ASSERT_EQ(sale.record().slipNumber(), "000010");
    EXPECT_EQ(count("tax_op2", "den_no = '000010'"), c.kept ? 1 : 0);
    EXPECT_EQ(ini("System_DenNo"), "10");
    db.execute("DELETE FROM tax_op2 WHERE den_no = '000010'");
  }
}

// F9: nothing on a new slip; No changes nothing; Yes removes the sale and
// its lines only (stock record, register, estimates, tax row stay) and
// starts a new slip.
TEST_F(SaleSlipTest, DeleteRemovesTheSaleAndItsLinesOnly) {
  schema::fixtures::addRow(db, "zaiko", {{"den_no", "Z1"}, {"iden_no", "S100"}, {"delfr", 1}});
  schema::fixtures::addRow(db, "kobutu", {{"kden_no", "S100"}, {"iden_no", "S100"}, {"kodate", "2025/06/01"}});
  storeSlip("mitumori", "000007", "2025/05/01", {{"iden_no", "S100"}, {"idelfr", 1}});
  sale.New_p();
  const QString all = dump(kAllTables);
  EXPECT_FALSE(sale.deleteSlip());
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(dump(kAllTables), all);

  loadedSale();
  const QString loaded = dump(kAllTables);
  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(sale.deleteSlip());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "選択データを削除しますか？");
  EXPECT_EQ(msgBoxes().calls()[0].title, "削除確認");
  EXPECT_EQ(dump(kAllTables), loaded);
  EXPECT_EQ(sale.mode(), SlipMode::Edit);

  const QStringList kept = {"mitumori", "mit_op1", "mit_op2", "tax_op2", "zaiko", "kobutu"};
  const QString others = dump(kept);
  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_TRUE(sale.deleteSlip());
  EXPECT_EQ(count("tyumon", "den_no = '000007'"), 0);
  EXPECT_EQ(count("tyu_op1", "den_no = '000007'"), 0);
  EXPECT_EQ(count("tyu_op2", "den_no = '000007'"), 0);
  EXPECT_EQ(dump(kept), others);
  EXPECT_EQ(sale.mode(), SlipMode::New);
  EXPECT_EQ(sale.record().slipNumber(), "000010");
  EXPECT_EQ(count("tyu_t_op1"), 0);
  EXPECT_EQ(ini("System_DenNo"), "10");
}

}  // namespace
