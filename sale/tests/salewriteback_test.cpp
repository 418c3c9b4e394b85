// The sale's save with its write-back to stock, register and estimates, on
// a real main database.
#include <gtest/gtest.h>

#include "sale/salewriteback.h"
#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

const QString kQuestion = QStringLiteral("注文車両　を　在庫台帳　から削除しますか？");
const QStringList kAllTables = {"tyumon", "tyu_op1", "tyu_op2", "zaiko", "kobutu", "mitumori", "ini"};
const QStringList kWriteBackTables = {"zaiko", "kobutu", "mitumori"};

class SaleWriteBackTest : public SlipDbTest {
 protected:
  void SetUp() override {
    SlipDbTest::SetUp();
    // Stock car S100 with a register row and two estimates; an estimate of
    // another car stays open throughout.
    schema::fixtures::addRow(db, "zaiko", {{"den_no", "Z1"}, {"iden_no", "S100"}, {"delfr", 0}});
    schema::fixtures::addRow(db, "kobutu", {{"kden_no", "S100"}, {"iden_no", "S100"}});
    storeSlip("mitumori", "000003", "2025/05/01", {{"iden_no", "S100"}});
    storeSlip("mitumori", "000004", "2025/05/02", {{"iden_no", "S100"}});
    storeSlip("mitumori", "000005", "2025/05/03", {{"iden_no", "S200"}});
    sale.setAfterSave(saleStockWriteBack);
    sale.New_p();
  }

  // The slip on the screen: vehicle, customer, a line of each kind and,
  // when given, a stock car.
  void fillSlip(const QString& stockNumber = "S100") {
    SlipWorkRecord& r = sale.record();
    r.setField("t3_9", "カローラ");
    r.setField("t3_2", "山田　太郎");
    r.setField("t3_4", "東京都千代田区1-1");
    // The stock pick puts the car's stock number into Label77 and the work row.
    r.setField("iden_no", stockNumber);
    r.row().edit();
    r.row().setValue("iden_no", stockNumber);
    r.row().update();
    r.setField("date", "2025/06/15");
    addLine("tyu_t_op1", r.slipNumber(), 1, "マット", 20000);
    addLine("tyu_t_op2", r.slipNumber(), 1, "寒冷地仕様", 30000);
  }
  QVariant stock(const QString& column) {
    return db.scalar("SELECT " + column + " FROM zaiko WHERE iden_no = 'S100'");
  }
  QVariant entry(const QString& column) {
    return db.scalar("SELECT " + column + " FROM kobutu WHERE kden_no = 'S100'");
  }
  int closed(const QString& number) { return value("mitumori", "idelfr", number).toInt(); }

  SlipLifecycle sale{saleFamily()};
};

TEST_F(SaleWriteBackTest, YesTakesTheCarOutOfStockOnceAndClosesItsEstimates) {
  fillSlip();
  msgBoxes().queueAnswers({mb::Yes});
  ASSERT_EQ(sale.save(), SaveResult::Saved);

  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  const platform::MsgBoxCall& ask = msgBoxes().calls()[0];
  EXPECT_EQ(ask.text, kQuestion);
  EXPECT_EQ(ask.title, "在庫車両削除");
  EXPECT_EQ(ask.buttons, mb::YesNo);
  EXPECT_EQ(ask.icon, mb::Question);

  EXPECT_EQ(count("tyumon", "den_no = '000010' AND iden_no = 'S100'"), 1);
  EXPECT_EQ(count("tyu_op1", "den_no = '000010'"), 1);
  EXPECT_EQ(stock("delfr").toInt(), 1);
  EXPECT_EQ(entry("kodate").toString(), "2025/06/15");
  EXPECT_EQ(entry("t6").toString(), "山田　太郎");
  EXPECT_EQ(entry("t7").toString(), "東京都千代田区1-1");
  EXPECT_EQ(entry("t4_10").toString(), "売却");
  EXPECT_EQ(closed("000003"), 9);
  EXPECT_EQ(closed("000004"), 9);
  EXPECT_EQ(closed("000005"), 0);

  // The sale loaded and saved again, and a second slip with the car: no
  // question, nothing written back again.
  db.execute("UPDATE mitumori SET idelfr = 0 WHERE den_no = '000003'");
  const QString before = dump(kWriteBackTables);
  ASSERT_TRUE(sale.Mend_p("000010"));
  sale.record().setField("t3_2", "別の人");
  msgBoxes().reset();
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  fillSlip();
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(dump(kWriteBackTables), before);
}

TEST_F(SaleWriteBackTest, NoSavesTheSlipAloneAndTheNextSaveAsksAgain) {
  fillSlip();
  const QString before = dump(kWriteBackTables);
  msgBoxes().queueAnswers({mb::No});
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  EXPECT_EQ(count("tyumon", "den_no = '000010'"), 1);
  EXPECT_EQ(dump(kWriteBackTables), before);

  ASSERT_TRUE(sale.Mend_p("000010"));
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Yes});
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  EXPECT_EQ(msgBoxes().texts(), QStringList{kQuestion});
  EXPECT_EQ(stock("delfr").toInt(), 1);
}

// What the register row holds decides what the user sees; the car leaves
// stock and its estimates close in every case.
TEST_F(SaleWriteBackTest, RegisterRowMissingOrAlreadyDisposed) {
  struct Case {
    const char* what;
    const char* setUp;
    QStringList boxes;
    const char* kodate;
  } cases[] = {
      {"no register row", "DELETE FROM kobutu", {kQuestion}, nullptr},
      {"already disposed",
       "INSERT INTO kobutu (kden_no, iden_no, kodate, t6, t4_10) VALUES ('S100', 'S100', '2024/01/10', '前の人', '返却')",
       {kQuestion, "払出済み"}, "2025/06/15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("UPDATE zaiko SET delfr = 0");
    db.execute("UPDATE mitumori SET idelfr = 0");
    db.execute(c.setUp);
    sale.New_p();
    fillSlip();
    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Yes});
    ASSERT_EQ(sale.save(), SaveResult::Saved);
    EXPECT_EQ(msgBoxes().texts(), c.boxes);
    EXPECT_EQ(stock("delfr").toInt(), 1);
    EXPECT_EQ(closed("000003"), 9);
    if (c.kodate) {
      EXPECT_EQ(entry("kodate").toString(), c.kodate);
      EXPECT_EQ(entry("t6").toString(), "山田　太郎");
      EXPECT_EQ(entry("t4_10").toString(), "売却");
    } else {
      EXPECT_EQ(count("kobutu"), 0);
    }
  }
}

// No stock number, a stock number without a stock record, a car already
// sold: no question and nothing written back.
TEST_F(SaleWriteBackTest, NothingToWriteBackAsksNothing) {
  for (const char* stockNumber : {"", "S999", "S100"}) {
    SCOPED_TRACE(stockNumber);
    if (QString(stockNumber) == "S100") db.execute("UPDATE zaiko SET delfr = 1");
    const QString before = dump(kWriteBackTables);
    sale.New_p();
    fillSlip(stockNumber);
    msgBoxes().reset();
    ASSERT_EQ(sale.save(), SaveResult::Saved);
    EXPECT_TRUE(msgBoxes().calls().empty());
    EXPECT_EQ(dump(kWriteBackTables), before);
  }
}

// The car leaves stock elsewhere while this sale's question is open (another
// sale of it is saved, or the purchase screen deletes it): by the time the
// clerk answers Yes there is nothing to write back, as had the save started
// after the other program's. The register keeps what it holds and no
// estimate is closed by this save.
TEST_F(SaleWriteBackTest, CarLeavingStockWhileTheQuestionIsOpenIsNotWrittenBack) {
  struct Case {
    const char* what;
    QStringList elsewhere;
  } cases[] = {
      {"sold by another sale",
       {"UPDATE zaiko SET delfr = 1 WHERE iden_no = 'S100'",
        "UPDATE kobutu SET kodate = '2025/06/10', t6 = '先の客', t7 = '大阪府', t4_10 = '売却' WHERE kden_no = 'S100'"}},
      {"deleted from stock", {"DELETE FROM zaiko WHERE iden_no = 'S100'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("UPDATE zaiko SET delfr = 0");
    db.execute("UPDATE kobutu SET kodate = NULL, t6 = NULL, t7 = NULL, t4_10 = NULL");
    sale.New_p();
    fillSlip();
    const QString number = sale.record().slipNumber();
    QString afterOther;
    const testsupport::BeforeEachBox otherProgram([&](const platform::MsgBoxCall& call) {
      if (call.text != kQuestion) return;
      for (const QString& statement : c.elsewhere) db.execute(statement);
      afterOther = dump(kWriteBackTables);
    });
    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Yes});
    ASSERT_EQ(sale.save(), SaveResult::Saved);
    EXPECT_EQ(msgBoxes().texts(), QStringList{kQuestion});
    EXPECT_EQ(count("tyumon", "den_no = '" + number + "'"), 1);
    EXPECT_EQ(dump(kWriteBackTables), afterOther);
  }
}

TEST_F(SaleWriteBackTest, EstimateTakenOverIsStoredUnderItsNumberAndClosed) {
  setIni("System_DenNo", "20");
  sale.New_p();
  const SlipTables estimates = estimateFamily().saved;
  ASSERT_TRUE(sale.Mend_p("000003", &estimates));
  msgBoxes().queueAnswers({mb::Yes});
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  EXPECT_EQ(count("tyumon", "den_no = '000003'"), 1);
  EXPECT_EQ(ini("System_DenNo"), "20");
  EXPECT_EQ(closed("000003"), 9);
  EXPECT_EQ(stock("delfr").toInt(), 1);
}

// The estimate program has estimate 000003 open while the sale of its car
// closes it; the estimate's later save stores the clerk's change and leaves
// it closed, so it does not come back among the open estimates.
TEST_F(SaleWriteBackTest, EstimateOpenElsewhereStaysClosedWhenSaved) {
  SlipLifecycle estimate{estimateFamily()};
  estimate.New_p();
  ASSERT_TRUE(estimate.Mend_p("000003"));

  fillSlip();
  msgBoxes().queueAnswers({mb::Yes});
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  ASSERT_EQ(closed("000003"), 9);

  estimate.record().setField("t3_2", "見積の変更");
  ASSERT_EQ(estimate.save(), SaveResult::Saved);
  EXPECT_EQ(value("mitumori", "t3_2", "000003").toString(), "見積の変更");
  EXPECT_EQ(closed("000003"), 9);
  EXPECT_EQ(closed("000005"), 0);
}

TEST_F(SaleWriteBackTest, CounterWithLeadingZerosIsWrittenBackAsPlainDigits) {
  setIni("System_DenNo", "042");
  sale.New_p();
  EXPECT_EQ(sale.record().slipNumber(), "000042");
  fillSlip("");
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  EXPECT_EQ(ini("System_DenNo"), "43");
  EXPECT_EQ(sale.record().slipNumber(), "000043");
}

// A failure at each statement of a save with a write-back leaves every table
// as before, shows one message, and the slip stays on the screen to be saved
// again once the fault is gone.
TEST_F(SaleWriteBackTest, FailureAtAnyStatementRollsTheWholeSaveBack) {
  storeSlip("tyumon", "000007", "2025/06/01", {{"iden_no", "S100"}});
  addLine("tyu_op1", "000007", 1, "マット", 20000);
  addLine("tyu_op2", "000007", 1, "寒冷地仕様", 30000);
  struct Case {
    const char* what;
    const char* trigger;
    bool edit;
  } cases[] = {
      {"counter", "BEFORE UPDATE ON ini", false},
      {"replace", "BEFORE DELETE ON tyumon", true},
      {"slip row", "BEFORE INSERT ON tyumon", false},
      {"accessories", "BEFORE INSERT ON tyu_op1", false},
      {"special equipment lines", "BEFORE INSERT ON tyu_op2", true},
      {"stock", "BEFORE UPDATE ON zaiko", false},
      {"register", "BEFORE UPDATE ON kobutu", true},
      {"estimates", "BEFORE UPDATE ON mitumori", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sale.New_p();
    if (c.edit) {
      ASSERT_TRUE(sale.Mend_p("000007"));
    } else {
      fillSlip();
    }
    const QString before = dump(kAllTables);
    const QString number = sale.record().slipNumber();
    db.execute(QString("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(c.trigger));
    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Yes});
    EXPECT_EQ(sale.save(), SaveResult::Failed);
    db.execute("DROP TRIGGER fail");
    EXPECT_EQ(dump(kAllTables), before);
    ASSERT_EQ(msgBoxes().calls().size(), 2u);
    EXPECT_EQ(msgBoxes().calls()[1].title, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(sale.record().slipNumber(), number);
    EXPECT_EQ(sale.mode(), c.edit ? SlipMode::Edit : SlipMode::New);

    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Yes});
    ASSERT_EQ(sale.save(), SaveResult::Saved);
    EXPECT_EQ(stock("delfr").toInt(), 1);
    db.execute("UPDATE zaiko SET delfr = 0");
    db.execute("UPDATE kobutu SET kodate = NULL");
  }
}

// A mapped database error of the write-back shows the save's own message
// and stores nothing.
TEST_F(SaleWriteBackTest, WriteBackErrorsShowTheSavesMessages) {
  storeSlip("tyumon", "000099");
  fillSlip();
  const QString before = dump(kAllTables);
  db.execute("CREATE TRIGGER fail BEFORE UPDATE ON kobutu BEGIN "
             "INSERT INTO tyumon (den_no) VALUES ('000099'); END");
  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_EQ(sale.save(), SaveResult::Failed);
  db.execute("DROP TRIGGER fail");
  EXPECT_EQ(msgBoxes().texts(), (QStringList{kQuestion, "登録済みデータです"}));
  EXPECT_EQ(dump(kAllTables), before);
}

}  // namespace
