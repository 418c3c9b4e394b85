#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/amountbox.h"
#include "common/bytelimit.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"

#include "slips/slipcounter.h"
#include "slips/slipkappu.h"
#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"
#include "testsupport/heldwritelock.h"

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

const QStringList kEstimateTables = {"mitumori", "mit_op1", "mit_op2", "ini", "tax_op2"};

class SlipLifecycleTest : public SlipDbTest {
 protected:
  // A new slip with a vehicle name and one line of each kind.
  void fillNewSlip(SlipLifecycle& slip, const QString& name = "カローラ") {
    slip.record().setField("t3_9", name);
    slip.record().setField("t5_1", "1,000,000");
    addLine("mit_t_op1", slip.record().slipNumber(), 1, "マット", 20000);
    addLine("mit_t_op2", slip.record().slipNumber(), 1, "寒冷地仕様", 30000);
  }
  // A stored estimate with lines and a tax row of its own.
  void storeEstimate(const QString& number, const QString& date = "2025/06/01") {
    storeSlip("mitumori", number, date, {{"l70", number}});
    addLine("mit_op1", number, 1, "マット", 20000);
    addLine("mit_op1", number, 2, "バイザー", 15000);
    addLine("mit_op2", number, 1, "寒冷地仕様", 30000);
    addTaxRow(number);
  }
  void answerYes() { msgBoxes().queueAnswers({mb::Yes}); }
};

TEST_F(SlipLifecycleTest, NewSlipTakesTheCounterAndDefaultsWithoutMovingIt) {
  SlipLifecycle slip(estimateFamily());
  for (int i = 0; i < 2; ++i) {
    slip.New_p();
    const SlipWorkRecord& rec = slip.record();
    EXPECT_EQ(rec.slipNumber(), "000010");
    EXPECT_EQ(rec.slipDate(), "2025/06/30");
    EXPECT_EQ(rec.field("tax"), "0.1");
    EXPECT_EQ(rec.field("t7_1"), "30,000");
    EXPECT_EQ(rec.field("t7_4"), "15,000");
    EXPECT_EQ(rec.field("t7_2"), "");
    EXPECT_EQ(rec.field("t8_2"), "2,750");
    EXPECT_EQ(rec.field("co7_1"), "希望番号");
    EXPECT_EQ(rec.field("t10_2"), "6.0");
    EXPECT_EQ(rec.field("t12_6"), "山田");
    EXPECT_EQ(rec.field("t14_7"), "自動車税種別割");
    EXPECT_EQ(rec.field("l71_kin"), "0");
    EXPECT_EQ(rec.field("dtp2"), "");
    EXPECT_EQ(rec.field("chk1"), "0");
    EXPECT_TRUE(rec.amounts().kappuOn());
    EXPECT_EQ(slip.mode(), SlipMode::New);
    EXPECT_EQ(count("mit_tmp"), 1);
    EXPECT_EQ(ini("System_DenNo"), "10");
  }
  EXPECT_EQ(value("mit_tmp", "idelfr", "000010").toInt(), 0);
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(SlipLifecycleTest, NewSlipOfEachFamily) {
  setIni("Sinsya_SDenNo", "42");
  setIni("Syokiti_KyokuGaku", "500000");
  setIni("System_DenNo", "1234567");
  SlipLifecycle car(newCarFamily()), sale(saleFamily()), estimate(estimateFamily());
  car.New_p();
  EXPECT_EQ(car.record().slipNumber(), "000042");
  EXPECT_EQ(value("sin_tmp", "sden_no", "000042").toString(), "000042");
  EXPECT_EQ(value("sin_tmp", "sdate", "000042").toString(), "2025/06/30");
  sale.New_p();
  EXPECT_EQ(sale.record().slipNumber(), "1234567");
  EXPECT_EQ(sale.record().field("yobo3"), "500,000");
  EXPECT_EQ(value("tyu_tmp", "date", "1234567").toString(), "2025/06/30");
  EXPECT_TRUE(value("tyu_tmp", "sden_no", "1234567").isNull());
  estimate.New_p();
  EXPECT_TRUE(value("mit_tmp", "yobo3", "1234567").isNull());
}

// A default fee stored beyond the system's range (an old settings row) is
// said and left empty, as the fee box refuses such an amount typed; the
// others are taken as they stand.
TEST_F(SlipLifecycleTest, NewSlipLeavesADefaultFeeBeyondTheRangeEmptyAndSaysSo) {
  setIni("Syokiti_Suu7_1", "99,999,999,999");
  setIni("Syokiti_Suu8_2", "-1000000000");
  setIni("Syokiti_Suu7_4", "999,999,999");
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_EQ(slip.record().field("t7_1"), "");
  EXPECT_EQ(slip.record().field("t8_2"), "");
  EXPECT_EQ(slip.record().field("t7_4"), "999,999,999");
  EXPECT_EQ(msgBoxes().texts(), QStringList(2, QString::fromUtf16(common::kAmountRangeMessage)));
}

// A default interest rate the plan's rate box would refuse typed (no number,
// negative, or beyond the range) is said and left empty (the slip shows no
// rate, 0.0):
// the plan worked out from it gave instalments beyond the range. A rate of 0
// or more is taken.
TEST_F(SlipLifecycleTest, NewSlipLeavesADefaultRateTheRateBoxRefusesEmptyAndSaysSo) {
  struct Case {
    const char* stored;
    const char* shown;       // the work row's rate
    const char16_t* message;  // nullptr: none
  };
  const Case cases[] = {
      {"-9999999999.5", "0.0", common::kAmountRangeMessage},
      {"-0.5", "0.0", common::kPlanRateMessage},
      {"6%", "0.0", common::kNotANumberMessage},
      {"", "0.0", nullptr},
      {"7.5", "7.5", nullptr},
      {"0", "0.0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    setIni("Syokiti_Riritu", c.stored);
    msgBoxes().reset();
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    EXPECT_EQ(slip.record().field("t10_2"), c.shown);
    EXPECT_EQ(msgBoxes().texts(), c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
  }
}

// A default the new slip refuses or cuts (a rate, a fee, a name) is told
// while the other programs go on writing: the new slip holds no write of the
// shared database open behind the box the clerk reads.
TEST_F(SlipLifecycleTest, NewSlipTellsARefusedDefaultWithoutHoldingTheDatabase) {
  setIni("Syokiti_Riritu", "-0.5");
  setIni("Syokiti_Suu7_1", "99999999999999999");
  setIni("Syokiti_Tantousya", "山田太郎山田太郎山田X");
  std::vector<int> othersWrite;
  const testsupport::BeforeEachBox writing([&](const platform::MsgBoxCall&) {
    othersWrite.push_back(testsupport::errorOf([&] {
      testsupport::HeldWriteLock other(testsupport::testFolder() + "/dolka5.mdb");
    }));
  });
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_EQ(slip.record().slipNumber(), "000010");
  EXPECT_EQ(slip.record().field("t10_2"), "0.0");
  EXPECT_EQ(slip.record().field("t7_1"), "");
  EXPECT_EQ(slip.record().field("t12_6"), "山田太郎山田太郎山田");
  EXPECT_EQ(msgBoxes().texts(), (QStringList{QString::fromUtf16(common::kPlanRateMessage),
                                              QString::fromUtf16(common::kAmountRangeMessage),
                                              QString::fromUtf16(common::kTooLongMessage)}));
  EXPECT_EQ(othersWrite, std::vector<int>(3, 0)) << "another program could not write while a box showed";
}

// A default salesperson or fee-row name longer than its column (set in the
// environment settings) is cut to the column and said once, as a text taken
// from another table is: the new slip failed to be made, every time.
TEST_F(SlipLifecycleTest, NewSlipCutsADefaultNameLongerThanItsColumnAndSaysSo) {
  setIni("Syokiti_Tantousya", "山田太郎山田太郎山田X");
  setIni("Syokiti_Na5_1", QString(18, QChar(u'名')) + "X");
  setIni("Syokiti_Na5_2", QString(18, QChar(u'名')));
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_FALSE(slip.record().slipNumber().isEmpty());
  EXPECT_EQ(slip.record().field("t12_6"), "山田太郎山田太郎山田");
  EXPECT_EQ(slip.record().field("co7_1"), QString(18, QChar(u'名')));
  EXPECT_EQ(slip.record().field("co7_2"), QString(18, QChar(u'名')));
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kTooLongMessage)});
}

// What the start compiles ahead, while the window is built, is what a new
// slip runs: the work row's query and the insert of the new row, text for
// text (a text that differs is compiled again at the start).
TEST_F(SlipLifecycleTest, StatementsCompiledAheadAreTheOnesANewSlipRuns) {
  for (const SlipFamily* family : {&estimateFamily(), &saleFamily(), &newCarFamily()}) {
    SCOPED_TRACE(family->programKey.toStdString());
    SlipLifecycle slip(*family);
    QStringList ran;
    platform::observeStatements([&ran](const QString& sql, const platform::Params&) { ran << sql; });
    slip.New_p();
    platform::observeStatements({});
    const QStringList ahead =
        SlipLifecycle::newSlipStatements(*family, common::MainDb().columnNames(family->work.slip));
    ASSERT_EQ(ahead.size(), 2);
    for (const QString& text : ahead) EXPECT_TRUE(ran.contains(text)) << text.toStdString();
  }
}

TEST_F(SlipLifecycleTest, SaveNewSlipStoresItWithItsLinesAndMovesTheCounter) {
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  fillNewSlip(slip);
  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(count("mitumori", "den_no = '000010'"), 1);
  EXPECT_EQ(value("mitumori", "t5_1", "000010").toLongLong(), 1000000);
  EXPECT_EQ(value("mitumori", "idelfr", "000010").toInt(), 0);
  EXPECT_EQ(count("mit_op1", "den_no = '000010'"), 1);
  EXPECT_EQ(count("mit_op2", "den_no = '000010'"), 1);
  EXPECT_EQ(ini("System_DenNo"), "11");
  EXPECT_EQ(slip.record().slipNumber(), "000011");
  EXPECT_EQ(slip.mode(), SlipMode::New);
  EXPECT_EQ(count("mit_t_op1"), 0);
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// The name of the slip's kind of automobile tax (a setting) is kept in the
// slip's tax line: one longer than that column is cut to it and said, and the
// slip is stored; the save failed every time.
TEST_F(SlipLifecycleTest, ATaxKindNameLongerThanItsColumnIsCutAndTheSlipIsStored) {
  setIni("Syokiti_Na6_1", QString(300, QChar(u'税')));
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_EQ(slip.record().field("t14_7"), QString(255, QChar(u'税')));
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kTooLongMessage)});
  fillNewSlip(slip);
  msgBoxes().reset();
  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(value("mitumori", "t14_7", "000010").toString(), QString(255, QChar(u'税')));
}

TEST_F(SlipLifecycleTest, TakenNumberMovesOnAndSavesNothing) {
  SlipLifecycle slip(estimateFamily());
  slip.New_p();  // 000010
  fillNewSlip(slip);
  storeEstimate("000010");
  setIni("System_DenNo", "12");
  const QString before = dump(kEstimateTables);

  EXPECT_EQ(slip.save(), SaveResult::NumberTaken);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
  EXPECT_EQ(ini("System_DenNo"), "13");
  EXPECT_EQ(slip.record().slipNumber(), "000011");
  EXPECT_EQ(slip.record().row().text("system_no"), "000011");
  EXPECT_EQ(dump({"mitumori", "mit_op1", "mit_op2"}), before.section("[ini]", 0, 0));

  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(value("mitumori", "t3_9", "000011").toString(), "カローラ");
  EXPECT_EQ(count("mit_op1", "den_no = '000011'"), 1);
  EXPECT_EQ(count("mit_op2", "den_no = '000011'"), 1);
  EXPECT_EQ(count("mit_op1", "den_no = '000010'"), 2);
  EXPECT_EQ(ini("System_DenNo"), "14");
}

// A run of stored numbers ahead of the slip: one save shows the collision and
// moves to the first free number, the next lands at once. A copy keeps a tax
// row of its own under the number it is finally stored as.
TEST_F(SlipLifecycleTest, CollisionMovesToTheFirstFreeNumberAndTheCopyOwnsItsTaxRow) {
  struct Case {
    int run;    // stored slips from the shown number on
    bool copy;  // a copy of 000007 (with its tax row) or a new slip
  } cases[] = {{1, true}, {2, true}, {5, true}, {2, false}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "run " << c.run << (c.copy ? " copy" : " new"));
    for (const char* table : {"mitumori", "mit_op1", "mit_op2", "tax_op2"}) db.execute(QString("DELETE FROM ") + table);
    storeEstimate("000007");
    db.execute("UPDATE tax_op2 SET na = '七番', car1 = 7777 WHERE den_no = '000007'");
    for (int i = 0; i < c.run; ++i) storeEstimate(slipNumberText(common::Number(15 + i)));
    setIni("System_DenNo", "15");
    const QString free = slipNumberText(common::Number(15 + c.run));
    const QString before = dump({"mitumori", "mit_op1", "mit_op2", "tax_op2"});

    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    if (c.copy) {
      answerYes();
      ASSERT_TRUE(slip.load("000007"));
      answerYes();
      ASSERT_TRUE(slip.copyAsNew());
    } else {
      fillNewSlip(slip);
    }
    ASSERT_EQ(slip.record().slipNumber(), "000015");
    msgBoxes().reset();
    EXPECT_EQ(slip.save(), SaveResult::NumberTaken);
    EXPECT_EQ(msgBoxes().texts(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
    EXPECT_EQ(slip.record().slipNumber(), free);
    EXPECT_EQ(dump({"mitumori", "mit_op1", "mit_op2", "tax_op2"}), before);

    ASSERT_EQ(slip.save(), SaveResult::Saved);
    EXPECT_EQ(count("mitumori", "den_no = ?", {free}), 1);
    EXPECT_EQ(ini("System_DenNo"), QString::number(15 + c.run + 1));
    EXPECT_EQ(slip.record().slipNumber(), slipNumberText(common::Number(15 + c.run + 1)));
    if (c.copy) {
      EXPECT_EQ(value("mitumori", "l70", free).toString(), free);
      EXPECT_EQ(value("tax_op2", "na", free).toString(), "七番");
      EXPECT_EQ(value("tax_op2", "car1", free).toLongLong(), 7777);
    }
    // Every stored slip and tax row is as it was.
    const QString now = dump({"mitumori", "mit_op1", "mit_op2", "tax_op2"});
    for (const QString& line : before.split('\n'))
      if (!line.startsWith('[')) { EXPECT_TRUE(now.contains(line)) << line.toStdString(); }
  }
}

// The tax row a new slip made under its shown number goes with it when the
// number turns out to be taken.
TEST_F(SlipLifecycleTest, CollisionTakesTheNewSlipsOwnTaxRowAlong) {
  SlipLifecycle slip(estimateFamily());
  slip.New_p();  // 000010
  fillNewSlip(slip);
  addTaxRow("000010", "新しい行");
  slip.record().setField("l70", "000010");
  storeSlip("mitumori", "000010");
  storeSlip("mitumori", "000011");
  EXPECT_EQ(slip.save(), SaveResult::NumberTaken);
  EXPECT_EQ(slip.record().slipNumber(), "000012");
  EXPECT_EQ(slip.record().field("l70"), "000012");
  EXPECT_EQ(count("tax_op2", "den_no = '000010'"), 0);
  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(value("mitumori", "l70", "000012").toString(), "000012");
  EXPECT_EQ(value("tax_op2", "na", "000012").toString(), "新しい行");
}

TEST_F(SlipLifecycleTest, VehicleNameIsRequired) {
  struct Case {
    const char* name;
    SaveResult result;
  } cases[] = {{"", SaveResult::NoVehicleName}, {"   ", SaveResult::Saved}};
  for (const Case& c : cases) {
    msgBoxes().reset();
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    const QString number = slip.record().slipNumber();
    fillNewSlip(slip, c.name);
    const QString counter = ini("System_DenNo");
    EXPECT_EQ(slip.save(), c.result) << "[" << c.name << "]";
    if (c.result == SaveResult::NoVehicleName) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{"車名を入力してください。"});
      EXPECT_EQ(ini("System_DenNo"), counter);
      EXPECT_EQ(count("mitumori", "den_no = ?", {number}), 0);
    } else {
      EXPECT_EQ(value("mitumori", "t3_9", number).toString(), "   ");
    }
  }
}

TEST_F(SlipLifecycleTest, SavingALoadedSlipReplacesItsRowsUnderItsNumber) {
  storeEstimate("000007");
  storeEstimate("000008");
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  answerYes();
  ASSERT_TRUE(slip.load("000007"));
  EXPECT_EQ(slip.mode(), SlipMode::Edit);
  EXPECT_TRUE(slip.taxRowMarked());
  EXPECT_EQ(slip.record().field("t3_9"), "カローラ");
  EXPECT_EQ(count("mit_t_op1"), 2);

  slip.record().setField("t3_9", "プリウス");
  db.execute("DELETE FROM mit_t_op1 WHERE id = 2");
  const QString others = dump({"mitumori", "mit_op1"}).split('\n').filter("000008").join('\n');
  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(value("mitumori", "t3_9", "000007").toString(), "プリウス");
  EXPECT_EQ(count("mitumori", "den_no = '000007'"), 1);
  EXPECT_EQ(count("mit_op1", "den_no = '000007'"), 1);
  EXPECT_EQ(count("mit_op2", "den_no = '000007'"), 1);
  EXPECT_EQ(dump({"mitumori", "mit_op1"}).split('\n').filter("000008").join('\n'), others);
  EXPECT_EQ(ini("System_DenNo"), "10");
  EXPECT_EQ(slip.record().slipNumber(), "000010");
}

// A slip kept from older data holds a price and a trade-in amount (outside
// the amount engine) beyond the amount range: the save stores them as they
// were, also written otherwise or in a copy as new, and refuses any amount
// beyond the range the slip did not hold (typed now, whatever let it past its
// box), naming the box and storing nothing. A period in months is no amount.
TEST_F(SlipLifecycleTest, SaveStoresAnAmountBeyondTheRangeTheSlipHeldAndRefusesAnyOther) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  struct Case {
    const char* column;  // nullptr: nothing changed
    const char* typed;
    bool copied;  // saved as a new slip
    const char* refusedBox;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, ""},
      {"t5_1", "10000000000", false, ""},
      {nullptr, nullptr, true, ""},
      {"t5_1", "10,000,000,001", false, "Text5(1)"},
      {"t5_4", "1,000,000,000", false, "Text5(4)"},
      {"t7_2", "-1000000000", true, "Text7(2)"},
      {"com3", "1,000,000,000", false, "Combo3"},
      {"t9_7", "10000000000", false, ""},
      {"t9_8", "1,000,000,000", false, "Text9(8)"},
      {"t9_7", "-10,000,000,000", true, "Text9(7)"},
      {"t6_5", "1000000000", false, ""},
  };
  storeSlip("mitumori", "000007", "2025/06/01", {{"t5_1", 10000000000LL}, {"t9_7", 10000000000LL}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column ? c.column : "-") + " " + (c.copied ? "copied" : "loaded"));
    msgBoxes().reset();
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    answerYes();
    ASSERT_TRUE(slip.load("000007"));
    if (c.copied) {
      answerYes();
      ASSERT_TRUE(slip.copyAsNew());
    }
    const QString number = slip.record().slipNumber();
    if (c.column) slip.record().setField(c.column, c.typed);
    const QString stored = dump({"mitumori"});
    msgBoxes().reset();
    const SaveResult result = slip.save();
    EXPECT_EQ(slip.amountBeyondRange(), c.refusedBox);
    if (*c.refusedBox) {
      EXPECT_EQ(result, SaveResult::AmountBeyondRange);
      EXPECT_EQ(msgBoxes().texts(), QStringList{range});
      EXPECT_EQ(dump({"mitumori"}), stored);
      EXPECT_EQ(slip.record().slipNumber(), number);
    } else {
      EXPECT_EQ(result, SaveResult::Saved);
      EXPECT_EQ(value("mitumori", "t5_1", number).toLongLong(), 10000000000LL);
      EXPECT_EQ(value("mitumori", "t9_7", number).toLongLong(), 10000000000LL);
    }
    if (c.copied) db.execute("DELETE FROM mitumori WHERE den_no <> '000007'");
  }
}

TEST_F(SlipLifecycleTest, LoadAsksFirstAndKeepsTheScreenOnNo) {
  storeEstimate("000007");
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_FALSE(slip.load(""));
  EXPECT_TRUE(msgBoxes().calls().empty());
  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(slip.load("000007"));
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "伝票を読み込みますか？");
  EXPECT_EQ(msgBoxes().calls()[0].title, "データ修正");
  EXPECT_EQ(slip.record().slipNumber(), "000010");
  EXPECT_EQ(slip.mode(), SlipMode::New);
}

TEST_F(SlipLifecycleTest, CopyAsNewTakesANewNumberAndItsOwnTaxRow) {
  storeEstimate("000007");
  setIni("System_DenNo", "15");
  const QString stored = dump({"mitumori", "mit_op1", "mit_op2", "tax_op2"});
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  answerYes();
  ASSERT_TRUE(slip.load("000007"));
  answerYes();
  ASSERT_TRUE(slip.copyAsNew());
  EXPECT_EQ(msgBoxes().calls().back().text, "この、修正データ を 新規データにしますか？");
  EXPECT_EQ(slip.mode(), SlipMode::New);
  EXPECT_EQ(slip.record().slipNumber(), "000015");
  EXPECT_EQ(slip.record().field("l70"), "000015");
  EXPECT_EQ(count("mit_t_op1", "den_no = '000015'"), 2);
  EXPECT_EQ(ini("System_DenNo"), "15");
  EXPECT_EQ(value("tax_op2", "na", "000015").toString(), "普通車");

  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(value("mitumori", "l70", "000015").toString(), "000015");
  EXPECT_EQ(count("mit_op1", "den_no = '000015'"), 2);
  EXPECT_EQ(ini("System_DenNo"), "16");
  // 000007 and its tax row as they were.
  const QString now = dump({"mitumori", "mit_op1", "mit_op2", "tax_op2"});
  for (const QString& line : stored.split('\n'))
    if (!line.startsWith('[')) { EXPECT_TRUE(now.contains(line)) << line.toStdString(); }
}

TEST_F(SlipLifecycleTest, CopyAsNewOnlyForALoadedSlipThatMaySave) {
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_FALSE(slip.copyAsNew());
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(SlipLifecycleTest, SlipsOlderThanAYearAreReadOnly) {
  struct Case {
    int age;
    bool editable;
  } cases[] = {{0, true}, {365, true}, {366, false}, {3000, false}};
  for (const Case& c : cases) {
    const QString number = QString("%1").arg(100 + c.age, 6, 10, QChar('0'));
    storeEstimate(number, kToday.addDays(-c.age).toString("yyyy/MM/dd"));
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    answerYes();
    ASSERT_TRUE(slip.load(number));
    EXPECT_EQ(slip.saveEnabled(), c.editable) << c.age;
    if (c.editable) continue;
    msgBoxes().reset();
    const QString before = dump(kEstimateTables);
    EXPECT_EQ(slip.save(), SaveResult::Locked);
    EXPECT_FALSE(slip.copyAsNew());
    EXPECT_TRUE(msgBoxes().calls().empty());
    EXPECT_EQ(dump(kEstimateTables), before);
    slip.New_p();
    EXPECT_TRUE(slip.saveEnabled());
  }
}

// Each statement of a save made to fail in turn: the stored tables, the
// counter and the tax rows are exactly as before, and one message says why.
TEST_F(SlipLifecycleTest, FailureAtAnyStatementOfASaveLeavesEverythingAsBefore) {
  storeEstimate("000007");
  struct Case {
    const char* what;
    const char* trigger;
    bool edit;
    const char* message;
  } cases[] = {
      {"counter", "BEFORE UPDATE ON ini", false, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"slip row", "BEFORE INSERT ON mitumori", false, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"renumber accessories", "BEFORE UPDATE ON mit_t_op1", false, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"accessories", "BEFORE INSERT ON mit_op1", false, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"renumber special equipment", "BEFORE UPDATE ON mit_t_op2", false, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"special equipment", "BEFORE INSERT ON mit_op2", true, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"delete slip", "BEFORE DELETE ON mitumori", true, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"delete accessories", "BEFORE DELETE ON mit_op1", true, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"delete special equipment", "BEFORE DELETE ON mit_op2", true, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"slip row, edited", "BEFORE INSERT ON mitumori", true, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    if (c.edit) {
      answerYes();
      ASSERT_TRUE(slip.load("000007"));
      slip.record().setField("t3_9", "プリウス");
    } else {
      fillNewSlip(slip);
    }
    const QString before = dump(kEstimateTables);
    db.execute(QString("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(c.trigger));
    msgBoxes().reset();
    EXPECT_EQ(slip.save(), SaveResult::Failed);
    db.execute("DROP TRIGGER fail");
    EXPECT_EQ(dump(kEstimateTables), before);
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].title, c.message);
    EXPECT_EQ(slip.mode(), c.edit ? SlipMode::Edit : SlipMode::New);
    // The work copy is still on the screen and saves once the fault is gone.
    EXPECT_EQ(slip.save(), SaveResult::Saved);
  }
}

// A counter whose text is no number stops the save before anything is
// stored, with the procedure box of the type mismatch.
TEST_F(SlipLifecycleTest, ACounterThatIsNoNumberStopsTheSave) {
  for (const char* counter : {"abc", ""}) {
    SCOPED_TRACE(counter);
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    fillNewSlip(slip);
    setIni("System_DenNo", counter);
    const QString before = dump(kEstimateTables);
    msgBoxes().reset();
    EXPECT_EQ(slip.save(), SaveResult::Failed);
    EXPECT_EQ(dump(kEstimateTables), before);
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text, "13\r型が一致しません。");
    EXPECT_EQ(ini("System_DenNo"), counter);
    setIni("System_DenNo", "42");
  }
}

TEST_F(SlipLifecycleTest, DatabaseErrorsShowTheirOwnMessages) {
  struct Case {
    const char* what;
    const char* action;
    const char* message;
  } cases[] = {
      {"duplicate key", "INSERT INTO mitumori (den_no) VALUES ('000099')", "登録済みデータです"},
      {"text too long", "INSERT INTO tax_op2 (den_no, co) VALUES ('X', '123456')", "文字数が越えています"},
      {"Null in a key", "INSERT INTO mitumori (den_no) VALUES (NULL)", " 書き込み不良 "},
  };
  storeSlip("mitumori", "000099");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    fillNewSlip(slip);
    const QString before = dump(kEstimateTables);
    db.execute(QString("CREATE TRIGGER fail BEFORE INSERT ON mit_op2 BEGIN %1; END").arg(c.action));
    msgBoxes().reset();
    EXPECT_EQ(slip.save(), SaveResult::Failed);
    db.execute("DROP TRIGGER fail");
    EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(dump(kEstimateTables), before);
  }
}

TEST_F(SlipLifecycleTest, DeleteRemovesTheLoadedSlipAndItsLines) {
  storeEstimate("000007");
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_FALSE(slip.deleteSlip());  // F9 on a new slip does nothing
  EXPECT_TRUE(msgBoxes().calls().empty());

  answerYes();
  ASSERT_TRUE(slip.load("000007"));
  msgBoxes().queueAnswers({mb::No});
  const QString before = dump(kEstimateTables);
  EXPECT_FALSE(slip.deleteSlip());
  EXPECT_EQ(msgBoxes().calls().back().title, "削除確認");
  EXPECT_EQ(dump(kEstimateTables), before);
  EXPECT_EQ(slip.mode(), SlipMode::Edit);

  answerYes();
  EXPECT_TRUE(slip.deleteSlip());
  EXPECT_EQ(count("mitumori", "den_no = '000007'"), 0);
  EXPECT_EQ(count("mit_op1", "den_no = '000007'"), 0);
  EXPECT_EQ(count("mit_op2", "den_no = '000007'"), 0);
  EXPECT_EQ(count("tax_op2", "den_no = '000007'"), 1);
  EXPECT_EQ(slip.mode(), SlipMode::New);
  EXPECT_EQ(ini("System_DenNo"), "10");
}

TEST_F(SlipLifecycleTest, FailedDeleteDeletesNothing) {
  storeEstimate("000007");
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  answerYes();
  ASSERT_TRUE(slip.load("000007"));
  db.execute("CREATE TRIGGER fail BEFORE DELETE ON mit_op2 BEGIN SELECT RAISE(ABORT, 'injected'); END");
  const QString before = dump(kEstimateTables);
  msgBoxes().reset();
  EXPECT_FALSE(slip.U_Del_p());
  EXPECT_EQ(dump(kEstimateTables), before);
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "特別仕様台帳削除エラー");
  EXPECT_EQ(msgBoxes().calls()[1].title, "U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ");
}

TEST_F(SlipLifecycleTest, NewSlipRemovesOnlyAStrayTaxRowUnderItsNumber) {
  addTaxRow("000010");
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  EXPECT_EQ(count("tax_op2", "den_no = '000010'"), 0);
  EXPECT_FALSE(slip.taxRowMarked());
  EXPECT_EQ(slip.record().field("l70"), "");

  // The counter was set back below a saved sale of that number: its taxes stay.
  storeSlip("tyumon", "000010", "2025/06/01", {{"l70", "000010"}});
  addTaxRow("000010");
  slip.New_p();
  EXPECT_EQ(count("tax_op2", "den_no = '000010'"), 1);
}

// The new-car records count from a counter of their own, and their tax rows
// share the table: a row a saved slip of any kind names is never a stray.
TEST_F(SlipLifecycleTest, NewSlipKeepsATaxRowAnotherKindOfSlipNames) {
  storeSlip("sinsya", "000010", "2025/06/01", {{"l70", "000010"}});
  addTaxRow("000010", "新車の行");
  SlipLifecycle estimate(estimateFamily());
  estimate.New_p();
  ASSERT_EQ(estimate.record().slipNumber(), "000010");
  EXPECT_EQ(value("tax_op2", "na", "000010").toString(), "新車の行");

  setIni("Sinsya_SDenNo", "42");
  storeSlip("mitumori", "000005", "2025/06/01", {{"l70", "000042"}});
  addTaxRow("000042", "見積の行");
  SlipLifecycle car(newCarFamily());
  car.New_p();
  ASSERT_EQ(car.record().slipNumber(), "000042");
  EXPECT_EQ(value("tax_op2", "na", "000042").toString(), "見積の行");
}

TEST_F(SlipLifecycleTest, FamiliesSaveIntoTheirOwnTables) {
  setIni("Sinsya_SDenNo", "900001");
  SlipLifecycle sale(saleFamily()), car(newCarFamily());
  sale.New_p();
  car.New_p();
  for (SlipLifecycle* s : {&sale, &car}) {
    s->record().setField("t3_9", "カローラ");
    s->record().setField("tco", "0042");
    s->record().setField("com4", "1、現金");
    s->record().setField("fr11", "2");
    s->record().setField("chk1", "1");
  }
  addLine("tyu_t_op1", "000010", 1, "マット", 20000);
  ASSERT_EQ(sale.save(), SaveResult::Saved);
  ASSERT_EQ(car.save(), SaveResult::Saved);
  EXPECT_EQ(ini("System_DenNo"), "11");
  EXPECT_EQ(ini("Sinsya_SDenNo"), "900002");
  EXPECT_EQ(count("tyumon", "den_no = '000010'"), 1);
  EXPECT_EQ(count("tyu_op1", "den_no = '000010'"), 1);
  EXPECT_EQ(count("sinsya", "den_no = '900001' AND sden_no = '900001'"), 1);
  EXPECT_EQ(count("mitumori"), 0);
  // The sale writes its contract and both dates; neither writes the customer code.
  EXPECT_EQ(value("tyumon", "com4", "000010").toString(), "1、現金");
  EXPECT_EQ(value("tyumon", "fr11", "000010").toInt(), 2);
  EXPECT_EQ(value("tyumon", "tdate", "000010").toString(), "2025/06/30");
  EXPECT_TRUE(value("tyumon", "tco", "000010").isNull());
  EXPECT_TRUE(value("sinsya", "tco", "900001").isNull());
  EXPECT_TRUE(value("sinsya", "com4", "900001").isNull());
  EXPECT_TRUE(value("sinsya", "fr11", "900001").isNull());
  // Check boxes are written by their own handler, not by the sections.
  EXPECT_EQ(value("sinsya", "chk1", "900001").toInt(), 0);
}

// The estimate and the sale open at once on one database file, each program
// on its own connection, both showing the counter's next number.
class TwoProgramsTest : public SlipLifecycleTest {
 protected:
  void SetUp() override {
    SlipLifecycleTest::SetUp();
    other = platform::Database::open(testsupport::testFolder() + "/dolka5.mdb");
  }
  // What the program on `conn` does.
  template <class Step>
  auto on(platform::Database& conn, Step step) {
    common::MainDb() = conn;
    return step();
  }
  platform::Database other;
};

// They number from one counter: the second to save finds the number taken,
// whichever kind saved it, moves on and stores under the next free number.
TEST_F(TwoProgramsTest, TheSecondToSaveANumberMovesOn) {
  const struct Case {
    const SlipFamily* first;
    const SlipFamily* second;
  } cases[] = {{&estimateFamily(), &saleFamily()}, {&saleFamily(), &estimateFamily()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first->programKey.toStdString() + " first");
    for (const char* table : {"mitumori", "mit_op1", "tyumon", "tyu_op1"}) db.execute(QString("DELETE FROM ") + table);
    setIni("System_DenNo", "10");
    SlipLifecycle first(*c.first), second(*c.second);
    on(db, [&] { first.New_p(); });
    on(other, [&] { second.New_p(); });
    ASSERT_EQ(first.record().slipNumber(), "000010");
    ASSERT_EQ(second.record().slipNumber(), "000010");
    for (SlipLifecycle* slip : {&first, &second}) {
      slip->record().setField("t3_9", slip == &first ? "カローラ" : "プリウス");
      addLine(slip->family().work.op1, "000010", 1, slip == &first ? "マット" : "バイザー", 20000);
    }

    ASSERT_EQ(on(db, [&] { return first.save(); }), SaveResult::Saved);
    msgBoxes().reset();
    EXPECT_EQ(on(other, [&] { return second.save(); }), SaveResult::NumberTaken);
    EXPECT_EQ(msgBoxes().texts(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
    EXPECT_EQ(second.record().slipNumber(), "000011");
    EXPECT_EQ(count(second.family().saved.slip), 0);

    ASSERT_EQ(on(other, [&] { return second.save(); }), SaveResult::Saved);
    EXPECT_EQ(value(second.family().saved.slip, "t3_9", "000011").toString(), "プリウス");
    EXPECT_EQ(value(second.family().saved.op1, "na", "000011").toString(), "バイザー");
    EXPECT_EQ(value(first.family().saved.slip, "t3_9", "000010").toString(), "カローラ");
    EXPECT_EQ(value(first.family().saved.op1, "na", "000010").toString(), "マット");
    EXPECT_EQ(count(first.family().saved.slip), 1);
    EXPECT_EQ(ini("System_DenNo"), "13");
  }
}

// The number is looked up again where the save stores: while the sale's
// question is open another program stores a slip under the number the sale
// shows (an estimate, or a sale reaching the file another way). The sale
// moves on and the other slip stays as it was stored.
TEST_F(TwoProgramsTest, ANumberStoredWhileTheSaleAsksIsNotTakenTwice) {
  for (const char* table : {"mitumori", "tyumon"}) {
    SCOPED_TRACE(table);
    for (const char* t : {"mitumori", "tyumon", "tyu_op1"}) db.execute(QString("DELETE FROM ") + t);
    setIni("System_DenNo", "10");
    SlipLifecycle sale(saleFamily());
    on(other, [&] { sale.New_p(); });
    sale.record().setField("t3_9", "プリウス");
    addLine("tyu_t_op1", "000010", 1, "バイザー", 20000);
    sale.setAfterSave([&](const SlipWorkRecord&) {
      storeSlip(table, "000010", "2025/06/30", {{"t3_2", "先の客"}});
      setIni("System_DenNo", "11");
      return SlipSaveWrite();
    });
    msgBoxes().reset();
    EXPECT_EQ(on(other, [&] { return sale.save(); }), SaveResult::NumberTaken);
    EXPECT_EQ(msgBoxes().texts(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
    EXPECT_EQ(sale.record().slipNumber(), "000011");
    EXPECT_EQ(value(table, "t3_2", "000010").toString(), "先の客");
    EXPECT_EQ(count("tyumon", "t3_9 = 'プリウス'"), 0);
    EXPECT_EQ(count("tyu_op1"), 0);

    sale.setAfterSave({});
    ASSERT_EQ(on(other, [&] { return sale.save(); }), SaveResult::Saved);
    EXPECT_EQ(value("tyumon", "t3_9", "000011").toString(), "プリウス");
    EXPECT_EQ(value("tyu_op1", "na", "000011").toString(), "バイザー");
    EXPECT_EQ(value(table, "t3_2", "000010").toString(), "先の客");
  }
}

TEST_F(SlipLifecycleTest, SaleLoadsAnEstimateUnderItsNumber) {
  storeEstimate("000007");
  SlipLifecycle sale(saleFamily());
  sale.New_p();
  const SlipTables estimates = estimateFamily().saved;
  ASSERT_TRUE(sale.Mend_p("000007", &estimates));
  EXPECT_EQ(sale.record().slipNumber(), "000007");
  EXPECT_EQ(count("tyu_t_op1", "den_no = '000007'"), 2);
  EXPECT_TRUE(sale.taxRowMarked());

  // A number that is not stored: the box, and the work tables as they were.
  const QString work = dump({"tyu_tmp", "tyu_t_op1"});
  EXPECT_FALSE(sale.Mend_p("000999"));
  EXPECT_EQ(msgBoxes().calls().back().title, "Mend_p ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(dump({"tyu_tmp", "tyu_t_op1"}), work);
}

// Lines keep their ids through load and save; a line added afterwards
// comes after every line the work table holds.
TEST_F(SlipLifecycleTest, LineIdsKeepTheirOrder) {
  storeSlip("mitumori", "000007");
  addLine("mit_op1", "000007", 5, "マット", 20000);
  addLine("mit_op1", "000007", 9, "バイザー", 15000);
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  answerYes();
  ASSERT_TRUE(slip.load("000007"));
  db.execute("INSERT INTO mit_t_op1 (den_no, na, kin) VALUES ('000007', 'ナビ', 100000)");
  EXPECT_GT(db.scalar("SELECT id FROM mit_t_op1 WHERE na = 'ナビ'").toInt(), 9);
  ASSERT_EQ(slip.save(), SaveResult::Saved);
  platform::Recordset rs = db.snapshot("SELECT id, na FROM mit_op1 WHERE den_no = '000007' ORDER BY id");
  QStringList names;
  for (; !rs.eof(); rs.moveNext()) names << rs.text("na");
  EXPECT_EQ(names, (QStringList{"マット", "バイザー", "ナビ"}));
}

TEST_F(SlipLifecycleTest, PictureStepsRunAfterTheSlipIsStoredAndOnANewSlip) {
  SlipLifecycle slip(estimateFamily());
  QStringList steps;
  slip.setPictureSteps({.save = [&] {
                          const int stored = db.scalar("SELECT COUNT(*) FROM mitumori").toInt();
                          steps << QString("save after %1 stored").arg(stored);
                        },
                        .newSlip = [&] { steps << "new"; }});
  slip.New_p();
  fillNewSlip(slip);
  ASSERT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(steps, (QStringList{"new", "save after 1 stored", "new"}));

  steps.clear();
  slip.record().setField("t3_9", "");
  EXPECT_NE(slip.save(), SaveResult::Saved);
  EXPECT_TRUE(steps.isEmpty()) << "nothing stored, no picture step";
}

}  // namespace

namespace {

// The instalment default is read once, the same way for a new slip and for
// a take-over: a text that is no yes/no shows the box and the slip's mode
// stays as it was; a number is read as the take-over reads it.
TEST_F(SlipLifecycleTest, NewSlipReadsTheInstalmentDefaultAsTheTakeOverDoes) {
  const struct {
    const char* text;
    bool boxShown;
    bool kappu;
    SlipMode mode;
  } cases[] = {{"True", false, true, SlipMode::New},   {"0", false, false, SlipMode::New},
               {"-1", false, true, SlipMode::New},     {"", true, false, SlipMode::Edit},
               {"vielleicht", true, false, SlipMode::Edit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    storeEstimate("000007");
    SlipLifecycle slip(estimateFamily());
    slip.New_p();
    answerYes();
    ASSERT_TRUE(slip.load("000007"));
    ASSERT_EQ(slip.mode(), SlipMode::Edit);
    setIni("Syokiti_Kappu", c.text);
    msgBoxes().reset();
    slip.New_p();
    EXPECT_EQ(kappuDefault().has_value(), !c.boxShown);
    ASSERT_EQ(msgBoxes().calls().size(), c.boxShown ? 1u : 0u);
    if (c.boxShown) {
      EXPECT_EQ(msgBoxes().calls()[0].title, "New_p ﾌﾟﾛｼｰｼﾞｬｰ");
      EXPECT_EQ(msgBoxes().calls()[0].text, "13\r型が一致しません。");
    }
    EXPECT_EQ(slip.mode(), c.mode);
    EXPECT_EQ(slip.record().amounts().kappuOn(), c.kappu);
    db.execute("DELETE FROM mitumori");
    db.execute("DELETE FROM mit_op1");
    db.execute("DELETE FROM mit_op2");
    db.execute("DELETE FROM tax_op2");
    setIni("Syokiti_Kappu", "True");
  }
}

}  // namespace

namespace {

// The copy key of a kind that has one (the new-car record's F2): refused on
// a new record; warns, asks, takes the counter's number for the record and
// its sden_no, leaves the lines to the save, gives the copy its own tax row
// and keeps the tax frame's colour.
class CopyKeyTest : public SlipLifecycleTest {
 protected:
  void storeRecord(const QString& number, bool withTaxRow) {
    storeSlip("sinsya", number, "2025/06/01", {{"sden_no", number}, {"l70", withTaxRow ? number : QString()}});
    addLine("sin_op1", number, 1, "マット", 20000);
    addLine("sin_op2", number, 1, "寒冷地仕様", 30000);
    if (withTaxRow) addTaxRow(number);
  }
};

TEST_F(CopyKeyTest, RefusedOnANewRecord) {
  SlipLifecycle car(newCarFamily());
  car.New_p();
  const QString before = dump({"sin_tmp", "ini", "tax_op2"});
  EXPECT_FALSE(car.CopyB_Click());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "一度保存を行ってください。");
  EXPECT_EQ(msgBoxes().calls()[0].title, "データ複写");
  EXPECT_EQ(msgBoxes().calls()[0].icon, mb::Critical);
  EXPECT_EQ(dump({"sin_tmp", "ini", "tax_op2"}), before);
  EXPECT_EQ(car.mode(), SlipMode::New);
}

TEST_F(CopyKeyTest, NoKeepsTheLoadedRecord) {
  storeRecord("900001", true);
  SlipLifecycle car(newCarFamily());
  car.New_p();
  answerYes();
  ASSERT_TRUE(car.load("900001"));
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Ok, mb::No});
  EXPECT_FALSE(car.CopyB_Click());
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"税金保険の詳細情報は複写されません。", "内容を 複写 しますか？"}));
  EXPECT_EQ(msgBoxes().calls()[1].icon, mb::Question);
  EXPECT_EQ(car.mode(), SlipMode::Edit);
  EXPECT_EQ(car.record().slipNumber(), "900001");
  EXPECT_EQ(count("tax_op2"), 1);
}

TEST_F(CopyKeyTest, CopySavedAsASecondRecordWithItsOwnTaxRow) {
  struct Case {
    bool taxRow;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taxRow);
    db.execute("DELETE FROM sinsya");
    db.execute("DELETE FROM sin_op1");
    db.execute("DELETE FROM sin_op2");
    db.execute("DELETE FROM tax_op2");
    storeRecord("900001", c.taxRow);
    setIni("Sinsya_SDenNo", "900005");
    const QString source = dump({"sinsya", "sin_op1", "sin_op2", "tax_op2"});
    SlipLifecycle car(newCarFamily());
    car.New_p();
    answerYes();
    ASSERT_TRUE(car.load("900001"));
    EXPECT_TRUE(car.taxFrameMarked());  // a loaded record, with or without its row
    msgBoxes().queueAnswers({mb::Ok, mb::Yes});
    ASSERT_TRUE(car.CopyB_Click());
    EXPECT_EQ(car.mode(), SlipMode::New);
    EXPECT_TRUE(car.taxFrameMarked());  // the copy keeps the colour
    EXPECT_EQ(car.record().slipNumber(), "900005");
    EXPECT_EQ(db.scalar("SELECT sden_no FROM sin_tmp").toString(), "900005");
    EXPECT_EQ(count("sin_t_op1", "den_no = '900001'"), 1);  // stamped by the save
    EXPECT_EQ(ini("Sinsya_SDenNo"), "900005");
    EXPECT_EQ(car.record().field("l70"), c.taxRow ? "900005" : "");
    EXPECT_EQ(car.taxRowMarked(), c.taxRow);

    ASSERT_EQ(car.save(), SaveResult::Saved);
    EXPECT_EQ(ini("Sinsya_SDenNo"), "900006");
    EXPECT_EQ(count("sinsya", "den_no = '900005' AND sden_no = '900005' AND t3_9 = 'カローラ'"), 1);
    EXPECT_EQ(count("sin_op1", "den_no = '900005'"), 1);
    EXPECT_EQ(count("sin_op2", "den_no = '900005'"), 1);
    EXPECT_FALSE(car.taxFrameMarked());  // the new record after the save
    if (c.taxRow) {
      // The details are not copied, as the clerk is told: the copy's row is
      // empty.
      EXPECT_EQ(count("tax_op2", "den_no = '900005'"), 1);
      EXPECT_TRUE(value("tax_op2", "car1", "900005").isNull());
      EXPECT_EQ(value("tax_op2", "car1", "900001").toLongLong(), 39500);
      // The copy's taxes are its own: changing them leaves the source's row.
      db.execute("UPDATE tax_op2 SET car1 = 1 WHERE den_no = '900005'");
      EXPECT_EQ(value("tax_op2", "car1", "900001").toLongLong(), 39500);
    }
    const QString now = dump({"sinsya", "sin_op1", "sin_op2", "tax_op2"});
    for (const QString& line : source.split('\n'))
      if (!line.startsWith('[')) { EXPECT_TRUE(now.contains(line)) << line.toStdString(); }
  }
}

TEST_F(CopyKeyTest, TheTaxWindowWithoutARowClearsTheLoadedMark) {
  storeRecord("900001", false);
  SlipLifecycle car(newCarFamily());
  car.New_p();
  answerYes();
  ASSERT_TRUE(car.load("900001"));
  ASSERT_TRUE(car.taxFrameMarked());
  car.setTaxRowMarked(false);
  EXPECT_FALSE(car.taxFrameMarked());
}

// A collision renumbers the record's sden_no with its den_no.
TEST_F(CopyKeyTest, CollisionRenumbersBothNumbers) {
  storeRecord("900001", false);
  SlipLifecycle car(newCarFamily());
  car.New_p();
  car.record().setField("t3_9", "プリウス");
  EXPECT_EQ(car.save(), SaveResult::NumberTaken);
  EXPECT_EQ(db.scalar("SELECT den_no || '/' || sden_no FROM sin_tmp").toString(), "900002/900002");
  EXPECT_EQ(ini("Sinsya_SDenNo"), "900002");
  ASSERT_EQ(car.save(), SaveResult::Saved);
  EXPECT_EQ(count("sinsya", "den_no = '900002' AND sden_no = '900002'"), 1);
}

}  // namespace
