// The new-car record's keeping on the slip engine: numbered from its own
// counter, saved with its lines in one transaction, loaded, deleted; its
// taxes, option lines, insurer and salesperson from the pick-up windows.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "common/dbconn.h"
#include "common/values.h"
#include "pickers/pickcontext.h"
#include "platform/msgbox.h"
#include "slips/sliplifecycle.h"
#include "slips/slipoptions.h"
#include "slips/slipscreen.h"
#include "slips/sliptakeover.h"
#include "slips/sliptaxframe.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

const QStringList kStored = {"sinsya", "sin_op1", "sin_op2", "ini", "tax_op2"};

class NewCarRecordTest : public SlipDbTest {
 protected:
  void SetUp() override {
    SlipDbTest::SetUp();
    pickers::resetPickContext();
    car.New_p();
  }

  // The record on the work tables with a vehicle name and a line of each kind.
  void fill(const QString& name = "プリウス") {
    car.record().setField("t3_9", name);
    car.record().setField("t5_1", "2,500,000");
    addLine("sin_t_op1", car.record().slipNumber(), 1, "マット", 20000);
    addLine("sin_t_op2", car.record().slipNumber(), 1, "寒冷地仕様", 30000);
  }
  // A saved record with two accessory lines, one special-equipment line and,
  // when asked, its tax row.
  void storeRecord(const QString& number, bool withTaxRow = false) {
    storeSlip("sinsya", number, "2025/06/01", {{"sden_no", number}, {"l70", withTaxRow ? number : QString()}});
    addLine("sin_op1", number, 1, "マット", 20000);
    addLine("sin_op1", number, 2, "バイザー", 15000);
    addLine("sin_op2", number, 1, "寒冷地仕様", 30000);
    if (withTaxRow) addTaxRow(number);
  }
  bool load(const QString& number) {
    msgBoxes().queueAnswers({mb::Yes});
    const bool loaded = car.load(number);
    msgBoxes().reset();
    return loaded;
  }
  void emptyStore() {
    for (const char* table : {"sinsya", "sin_op1", "sin_op2", "tax_op2"}) db.execute(QString("DELETE FROM ") + table);
  }
  QString lines(const QString& table, const QString& number) {
    QStringList out;
    for (platform::Recordset rs = db.snapshot("SELECT na, kin FROM " + table + " WHERE den_no = ? ORDER BY id", {number});
         !rs.eof(); rs.moveNext())
      out << rs.text("na") + "=" + rs.text("kin");
    return out.join(',');
  }

  SlipLifecycle car{newCarFamily()};
};

// A new record is stored under the counter's number in den_no and sden_no,
// six digits at least, with its lines; the counter moves on by one and the
// screen shows the next number.
TEST_F(NewCarRecordTest, NewRecordIsStoredUnderTheCounter) {
  const struct {
    const char* counter;
    const char* stored;
    const char* counterAfter;
    const char* shownAfter;
  } cases[] = {{"900001", "900001", "900002", "900002"},  // the setup value
               {"42", "000042", "43", "000043"},
               {"999999", "999999", "1000000", "1000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    emptyStore();
    setIni("Sinsya_SDenNo", c.counter);
    car.New_p();
    fill();
    ASSERT_EQ(car.save(), SaveResult::Saved);
    EXPECT_EQ(count("sinsya", "den_no = ? AND sden_no = ? AND t3_9 = 'プリウス'", {c.stored, c.stored}), 1);
    EXPECT_TRUE(value("sinsya", "system_no", c.stored).isNull());
    EXPECT_EQ(lines("sin_op1", c.stored), "マット=20000");
    EXPECT_EQ(lines("sin_op2", c.stored), "寒冷地仕様=30000");
    EXPECT_EQ(ini("Sinsya_SDenNo"), c.counterAfter);
    EXPECT_EQ(ini("System_DenNo"), "10");
    EXPECT_EQ(car.record().slipNumber(), c.shownAfter);
    EXPECT_EQ(car.mode(), SlipMode::New);
    EXPECT_EQ(count("sin_t_op1") + count("sin_t_op2"), 0);
    EXPECT_EQ(count("mitumori") + count("tyumon"), 0);
  }
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(NewCarRecordTest, EmptyVehicleNameWritesNothing) {
  fill("");
  const QString before = dump(kStored);
  EXPECT_EQ(car.save(), SaveResult::NoVehicleName);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"車名を入力してください。"});
  EXPECT_EQ(dump(kStored), before);
  EXPECT_EQ(car.record().slipNumber(), "900001");
}

// The number on the screen is a saved record's: one message, the counter
// and the number move on, nothing is stored; the next save stores the
// record and its lines under the new number.
TEST_F(NewCarRecordTest, TakenNumberMovesOnAndTheNextSaveStoresEverything) {
  storeRecord("900001");
  fill();
  const QString before = dump({"sinsya", "sin_op1", "sin_op2", "tax_op2"});
  EXPECT_EQ(car.save(), SaveResult::NumberTaken);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
  EXPECT_EQ(ini("Sinsya_SDenNo"), "900002");
  EXPECT_EQ(car.record().slipNumber(), "900002");
  EXPECT_EQ(db.scalar("SELECT den_no || '/' || sden_no FROM sin_tmp").toString(), "900002/900002");
  EXPECT_TRUE(db.scalar("SELECT system_no FROM sin_tmp").isNull());
  EXPECT_EQ(dump({"sinsya", "sin_op1", "sin_op2", "tax_op2"}), before);
  EXPECT_EQ(car.mode(), SlipMode::New);

  msgBoxes().reset();
  ASSERT_EQ(car.save(), SaveResult::Saved);
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(count("sinsya", "den_no = '900002' AND sden_no = '900002' AND t3_9 = 'プリウス'"), 1);
  EXPECT_TRUE(value("sinsya", "system_no", "900002").isNull());
  EXPECT_EQ(lines("sin_op1", "900002"), "マット=20000");
  EXPECT_EQ(lines("sin_op2", "900002"), "寒冷地仕様=30000");
  EXPECT_EQ(lines("sin_op1", "900001"), "マット=20000,バイザー=15000");
  EXPECT_EQ(ini("Sinsya_SDenNo"), "900003");
}

// Saving a loaded record keeps its number and replaces its row and every
// line; lines removed in the option window are gone; the counter stays.
TEST_F(NewCarRecordTest, SavingALoadedRecordReplacesItsRowAndAllItsLines) {
  storeRecord("900001");
  setIni("Sinsya_SDenNo", "900005");
  ASSERT_TRUE(load("900001"));
  EXPECT_EQ(car.mode(), SlipMode::Edit);
  EXPECT_TRUE(car.saveEnabled());  // a new-car record is always editable
  db.execute("DELETE FROM sin_t_op1 WHERE na = 'マット'");
  db.execute("DELETE FROM sin_t_op2");
  car.record().setField("t3_9", "アクア");
  ASSERT_EQ(car.save(), SaveResult::Saved);
  EXPECT_EQ(count("sinsya"), 1);
  EXPECT_EQ(value("sinsya", "t3_9", "900001").toString(), "アクア");
  EXPECT_EQ(value("sinsya", "sden_no", "900001").toString(), "900001");
  EXPECT_EQ(lines("sin_op1", "900001"), "バイザー=15000");
  EXPECT_EQ(count("sin_op2"), 0);
  EXPECT_EQ(ini("Sinsya_SDenNo"), "900005");
  EXPECT_EQ(car.record().slipNumber(), "900005");
  EXPECT_EQ(car.mode(), SlipMode::New);
}

// An old record loads editable: no read-only rule on this screen.
TEST_F(NewCarRecordTest, ARecordOfAnyAgeStaysEditable) {
  storeSlip("sinsya", "900001", "2015/01/01", {{"sden_no", "900001"}});
  ASSERT_TRUE(load("900001"));
  EXPECT_TRUE(car.saveEnabled());
  car.record().setField("t3_9", "セレナ");
  EXPECT_EQ(car.save(), SaveResult::Saved);
  EXPECT_EQ(value("sinsya", "t3_9", "900001").toString(), "セレナ");
}

// Each statement of a save (new, renumbered, loaded) and of a delete made to
// fail in turn: the stored tables, the counter and the tax rows are exactly
// as before, and the record stays on the screen in its mode.
TEST_F(NewCarRecordTest, FailureAtAnyStatementOfASaveOrDeleteLeavesEverythingAsBefore) {
  enum Action { SaveNew, SaveTaken, SaveLoaded, Delete };
  const struct {
    const char* trigger;
    Action action;
    const char* boxes;  // the messages, the procedure box by its title
  } cases[] = {
      {"BEFORE UPDATE ON ini", SaveNew, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE INSERT ON sinsya", SaveNew, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE UPDATE ON sin_t_op1", SaveNew, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE INSERT ON sin_op1", SaveNew, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE UPDATE ON sin_t_op2", SaveNew, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE INSERT ON sin_op2", SaveNew, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE UPDATE ON ini", SaveTaken, "この伝票番号はすでに使用されています。伝票番号を修正します。|保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE UPDATE ON sin_tmp WHEN NEW.den_no <> OLD.den_no", SaveTaken, "この伝票番号はすでに使用されています。伝票番号を修正します。|保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE DELETE ON sinsya", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE DELETE ON sin_op1", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE DELETE ON sin_op2", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE INSERT ON sinsya", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE UPDATE ON sin_t_op1", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE INSERT ON sin_op1", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE UPDATE ON sin_t_op2", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE INSERT ON sin_op2", SaveLoaded, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE DELETE ON sinsya", Delete, "販売台帳削除エラー|U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE DELETE ON sin_op1", Delete, "付属品台帳削除エラー|U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"BEFORE DELETE ON sin_op2", Delete, "特別仕様台帳削除エラー|U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    SCOPED_TRACE(int(c.action));
    emptyStore();
    setIni("Sinsya_SDenNo", "900005");
    storeRecord("900001", true);
    if (c.action == SaveLoaded || c.action == Delete) {
      ASSERT_TRUE(load("900001"));
      car.record().setField("t3_9", "アクア");
    } else {
      if (c.action == SaveTaken) setIni("Sinsya_SDenNo", "900001");
      car.New_p();
      fill();
    }
    const QString number = car.record().slipNumber();
    const QString before = dump(kStored);
    db.execute(QString("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(c.trigger));
    msgBoxes().reset();
    if (c.action == Delete) {
      msgBoxes().queueAnswers({mb::Yes});
      EXPECT_FALSE(car.deleteSlip());
    } else {
      EXPECT_EQ(car.save(), SaveResult::Failed);
    }
    db.execute("DROP TRIGGER fail");
    EXPECT_EQ(dump(kStored), before);
    QStringList boxes;
    for (const auto& call : msgBoxes().calls())
      if (call.text != "選択データを削除しますか？") boxes << (call.title.endsWith("ﾌﾟﾛｼｰｼﾞｬｰ") ? call.title : call.text);
    EXPECT_EQ(boxes.join('|'), c.boxes);
    EXPECT_EQ(car.mode(), c.action == SaveLoaded || c.action == Delete ? SlipMode::Edit : SlipMode::New);
    EXPECT_EQ(car.record().slipNumber(), number);
  }
}

// Delete: No changes nothing; Yes removes the record and its lines, leaves
// its tax row, and a new record with the counter's number follows.
TEST_F(NewCarRecordTest, DeleteAsksThenRemovesTheRecordAndItsLines) {
  storeRecord("900001", true);
  storeRecord("900002");
  setIni("Sinsya_SDenNo", "900007");
  EXPECT_FALSE(car.deleteSlip());  // a new record: nothing to delete
  EXPECT_TRUE(msgBoxes().calls().empty());

  ASSERT_TRUE(load("900001"));
  const QString before = dump(kStored);
  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(car.deleteSlip());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "選択データを削除しますか？");
  EXPECT_EQ(msgBoxes().calls()[0].title, "削除確認");
  EXPECT_EQ(msgBoxes().calls()[0].icon, mb::Question);
  EXPECT_EQ(dump(kStored), before);
  EXPECT_EQ(car.mode(), SlipMode::Edit);
  EXPECT_EQ(car.record().field("t3_9"), "カローラ");

  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_TRUE(car.deleteSlip());
  EXPECT_EQ(count("sinsya", "den_no = '900001'"), 0);
  EXPECT_EQ(count("sin_op1", "den_no = '900001'") + count("sin_op2", "den_no = '900001'"), 0);
  EXPECT_EQ(count("tax_op2", "den_no = '900001'"), 1);
  EXPECT_EQ(count("sinsya", "den_no = '900002'"), 1);
  EXPECT_EQ(lines("sin_op1", "900002"), "マット=20000,バイザー=15000");
  EXPECT_EQ(car.mode(), SlipMode::New);
  EXPECT_EQ(car.record().slipNumber(), "900007");
  EXPECT_EQ(ini("Sinsya_SDenNo"), "900007");
}

// A new record starts without a tax row: one left under its number by a
// record never saved goes; one a saved record owns stays.
TEST_F(NewCarRecordTest, NewRecordRemovesOnlyAStrayTaxRowUnderItsNumber) {
  addTaxRow("900001", "残りもの");
  car.New_p();
  EXPECT_EQ(count("tax_op2"), 0);
  EXPECT_EQ(car.record().field("l70"), "");
  EXPECT_FALSE(car.taxRowMarked());

  storeRecord("900001", true);
  car.New_p();
  EXPECT_EQ(count("tax_op2", "den_no = '900001'"), 1);
}

// ---- pick-ups ----

class NewCarPickTest : public NewCarRecordTest {
 protected:
  void SetUp() override {
    NewCarRecordTest::SetUp();
    screen.attach(&car.record());
    windows.masterLookup = [this] {
      asked << pickers::pickContext().Win_Mode + ":" + pickers::pickContext().Win_Ret;
      pickers::pickContext().Win_Ret = answer;
    };
    windows.taxInsurance = [this](pickers::HostLabels& labels) {
      if (!taxRow) return;
      Values row = {{"den_no", labels.Label999}, {"co", "01"}, {"na", "普通車"}, {"jyu", 24600}, {"jib", jib}};
      for (int m = 1; m <= 12; ++m) row.push_back({QString("car%1").arg(m), 30000 + m * 100});
      row.push_back({"jibco", jibco});
      schema::fixtures::addRow(db, "tax_op2", row);
      labels.Label70 = labels.Label999;
    };
    windows.optionLines = [this](pickers::HostLabels& labels) {
      int id = 1;
      for (qint64 amount : accessories) addLine("sin_t_op1", labels.Label999, id++, "付属品", amount);
    };
  }

  SlipScreen screen{newCarFamily()};
  SlipPickWindows windows;
  QStringList asked;
  QString answer;
  bool taxRow = true;
  QVariant jibco, jib;
  std::vector<qint64> accessories;
};

// The tax window's row comes into the frame: the month defaults to the
// record's month, the tax of that month, the weight tax, the period of the
// chosen insurance option and its premium; without a row nothing changes.
TEST_F(NewCarPickTest, TaxRowImport) {
  const struct {
    const char* what;
    bool row;
    const char* month;
    QVariant jibco, jib;
    const char* monthAfter;
    const char* taxAfter;
    const char* periodAfter;
    const char* premiumAfter;
  } cases[] = {
      {"April, empty month", true, "", 4, 25070, "4", "30,400", "25", "25,070"},
      {"month 11 stays", true, "11", 1, 17650, "11", "31,100", "12", "17,650"},
      {"period 6", true, "", 6, 27180, "4", "30,400", "37", "27,180"},
      {"no period chosen", true, "", QVariant(), QVariant(), "4", "30,400", "36", ""},
      {"period 0", true, "", 0, 21550, "4", "30,400", "36", "21,550"},
      {"period 7", true, "", 7, 21550, "4", "30,400", "36", "21,550"},
      {"no row", false, "", 4, 25070, "", "9,999", "36", "1,234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("DELETE FROM tax_op2");
    car.New_p();
    car.record().setSlipDate("2025/04/10");
    car.record().setField("t6_1", c.month);
    car.record().setField("t6_2", "9,999");
    car.record().setField("t6_5", "36");
    car.record().setField("t6_6", "1,234");
    taxRow = c.row;
    jibco = c.jibco;
    jib = c.jib;
    SlipTaxFrame tax(car, windows);
    tax.Frame1_MouseUp();
    EXPECT_EQ(car.taxRowMarked(), c.row);
    EXPECT_EQ(tax.frameColour(), c.row ? kTaxRowLinkedColour : kButtonFaceColour);
    EXPECT_EQ(car.record().field("t6_1"), c.monthAfter);
    EXPECT_EQ(car.record().field("t6_2"), c.taxAfter);
    EXPECT_EQ(car.record().field("t6_5"), c.periodAfter);
    EXPECT_EQ(car.record().field("t6_6"), c.premiumAfter);
    EXPECT_EQ(car.record().field("l70"), c.row ? "900001" : "");
    if (!c.row) continue;
    EXPECT_EQ(car.record().field("com3"), "24,600");
    // The subtotal is recalculated and the section reaches the work row.
    EXPECT_NE(car.record().field("l109"), "");
    EXPECT_EQ(db.scalar("SELECT t6_1 FROM sin_tmp").toString(), c.monthAfter);
    EXPECT_EQ(db.scalar("SELECT l70 FROM sin_tmp").toString(), "900001");
  }
  for (int code = 1; code <= 6; ++code)
    EXPECT_EQ(SlipTaxFrame::periodText(code).value_or("-"), QString::number(QList{12, 13, 24, 25, 36, 37}[code - 1]));
}

// The option window's lines counted and totalled: plain numbers in the
// hidden labels, the sum into the options box, every total recalculated.
TEST_F(NewCarPickTest, OptionLineTotals) {
  const struct {
    std::vector<qint64> accessories;
    const char* count;
    const char* total;
    const char* box;
  } cases[] = {{{}, "0", "0", ""}, {{10000, 20000, 30000}, "3", "60000", "60,000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    car.New_p();
    car.record().setField("t5_3", "100,000");
    car.record().amounts().ReCalcAll_p();
    const common::Number totalBefore = common::N_chk(car.record().field("t5_7"));
    accessories = c.accessories;
    SlipOptions options(car.record(), windows);
    options.Op_Show_p();
    EXPECT_EQ(car.record().field("l71_suu"), c.count);
    EXPECT_EQ(car.record().field("l71_kin"), c.total);
    EXPECT_EQ(car.record().field("l72_suu"), "0");
    EXPECT_EQ(car.record().field("l72_kin"), "0");
    EXPECT_EQ(car.record().field("t5_4"), c.box);
    EXPECT_EQ(options.lines(SlipOptions::kAccessories).size(), c.accessories.size());
    // Every total follows: the sum of the amounts block and the work row.
    EXPECT_EQ(common::N_chk(car.record().field("t5_7")), totalBefore + common::N_chk(c.total));
    EXPECT_EQ(db.scalar("SELECT l71_kin FROM sin_tmp").toLongLong(), QString(c.total).toLongLong());
    EXPECT_EQ(db.scalar("SELECT t5_4 FROM sin_tmp").toLongLong(), QString(c.total).toLongLong());
  }
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// Insurer and salesperson from the linked database; with the link closed a
// message only while link messages are on.
TEST_F(NewCarPickTest, InsurerAndSalesperson) {
  common::dbModule().SeibiOn = true;
  SlipTakeOver takeOver(car, screen, windows);
  pickers::pickContext().Win_Ret = "前の答え";
  answer = "東京海上";
  EXPECT_TRUE(takeOver.Label87_Click());
  answer = "鈴木";
  EXPECT_TRUE(takeOver.Frame5_MouseDown());
  EXPECT_EQ(asked, (QStringList{"hok:", "tan:"}));
  EXPECT_EQ(car.record().field("t12_5"), "東京海上");
  EXPECT_EQ(car.record().field("t12_6"), "鈴木");
  answer.clear();
  EXPECT_FALSE(takeOver.Label87_Click());
  EXPECT_EQ(car.record().field("t12_5"), "東京海上");

  common::dbModule().SeibiOn = false;
  asked.clear();
  for (bool messages : {false, true}) {
    SCOPED_TRACE(messages);
    common::dbModule().SeibiErrMsgOn = messages;
    msgBoxes().reset();
    EXPECT_FALSE(takeOver.Label87_Click());
    EXPECT_FALSE(takeOver.Frame5_MouseDown());
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(msgBoxes().calls().size(), messages ? 2u : 0u);
    for (const auto& call : msgBoxes().calls()) {
      EXPECT_EQ(call.text, "メカリオンとの連動設定が必要です。\r\n\r\nこの、メッセージは、初期設定で停止できます。");
      EXPECT_EQ(call.icon, mb::Critical);
      EXPECT_EQ(call.title, QCoreApplication::applicationName());
    }
  }
  EXPECT_EQ(car.record().field("t12_5"), "東京海上");
}

}  // namespace
