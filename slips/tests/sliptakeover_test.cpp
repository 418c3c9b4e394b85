#include <gtest/gtest.h>

#include "common/dbconn.h"
#include "pickers/tax_insurance.h"
#include "platform/msgbox.h"
#include "slips/sliptakeover.h"
#include "sliptakeoverfixture.h"

using namespace slips;
using slips::testing::PickSlipTest;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

class TakeOverTest : public PickSlipTest {
 protected:
  SlipTakeOver takeOver{slip, screen, windows};

  // Each click of the take-overs, by name.
  void click(const QString& which) {
    if (which == "customer")
      takeOver.Frame13_MouseUp();
    else if (which == "vehicle")
      takeOver.Frame8_MouseUp();
    else if (which == "trade-in")
      takeOver.Frame7_MouseUp();
    else if (which == "insurer")
      takeOver.Label87_Click();
    else if (which == "staff")
      takeOver.Frame5_MouseDown();
  }
};

TEST_F(TakeOverTest, LoadedSlipIgnoresCustomerAndVehicleClicksButNotTheOthers) {
  loadSaved();
  ASSERT_EQ(slip.mode(), SlipMode::Edit);
  const struct {
    const char* click;
    bool opensWindow;
  } cases[] = {{"customer", false}, {"vehicle", false}, {"trade-in", true}, {"insurer", true}, {"staff", true}};
  for (const auto& c : cases) {
    asked.clear();
    click(c.click);
    EXPECT_EQ(!asked.isEmpty(), c.opensWindow) << c.click;
  }
}

TEST_F(TakeOverTest, ClosedLinkOpensNoWindowAndSpeaksOnlyWhenAskedTo) {
  common::dbModule().SeibiOn = false;
  for (bool messageOn : {false, true}) {
    common::dbModule().SeibiErrMsgOn = messageOn;
    for (const char* which : {"customer", "trade-in", "insurer", "staff"}) {
      msgBoxes().reset();
      asked.clear();
      click(which);
      EXPECT_TRUE(asked.isEmpty()) << which;
      if (messageOn) {
        ASSERT_EQ(msgBoxes().calls().size(), 1u) << which;
        EXPECT_EQ(msgBoxes().calls()[0].text,
                  "メカリオンとの連動設定が必要です。\r\n\r\nこの、メッセージは、初期設定で停止できます。");
        EXPECT_EQ(msgBoxes().calls()[0].icon, mb::Critical);
      } else {
        EXPECT_TRUE(msgBoxes().calls().empty()) << which;
      }
    }
  }
}

TEST_F(TakeOverTest, CustomerPickFillsTheCustomerBoxesTrimmedAndKeepsTheCompanyName) {
  addSister("tokui", {{"co", "C001"},
                      {"kn", QVariant()},
                      {"na", "  山田 太郎 "},
                      {"mail", "123-4567"},
                      {"addres01", "東京都千代田区"},
                      {"addres02", QVariant()},
                      {"tel1", " 03-1111-2222"},
                      {"tel3", "03-3333-4444"}});
  record().setField("t3_1", "古いカナ");
  record().setField("t3_5", "古い住所");
  record().setField("t3_6", "株式会社ドルカ");
  willPick("C001");
  EXPECT_EQ(takeOver.Frame13_MouseUp(), "Text3(9)");
  EXPECT_EQ(asked, QStringList{"tokui:tok:"});
  const std::pair<const char*, const char*> expected[] = {{"tco", "C001"},
                                                          {"t3_1", ""},
                                                          {"t3_2", "山田 太郎"},
                                                          {"t3_3", "123-4567"},
                                                          {"t3_4", "東京都千代田区"},
                                                          {"t3_5", ""},
                                                          {"t3_6", "株式会社ドルカ"},
                                                          {"t3_7", "03-1111-2222"},
                                                          {"t3_8", "03-3333-4444"}};
  for (const auto& [column, text] : expected) EXPECT_EQ(record().field(column), text) << column;
  // The customer section reached the work row; the code waits for the full write.
  EXPECT_EQ(workValue("t3_2").toString(), "山田 太郎");
  EXPECT_EQ(workValue("t3_6").toString(), "株式会社ドルカ");
  EXPECT_EQ(workValue("t3_5").toString(), "");
}

TEST_F(TakeOverTest, CustomerCodeWithoutARowCopiesNothingButStillWrites) {
  record().setField("t3_2", "手入力の名前");
  EXPECT_EQ(takeOver.Tokui_Posn("NOPE"), "Text3(9)");
  EXPECT_EQ(record().field("t3_2"), "手入力の名前");
  EXPECT_EQ(workValue("t3_2").toString(), "手入力の名前");
}

TEST_F(TakeOverTest, CancelledPicksChangeNothing) {
  // Rows of the link whose code is blank are not what an empty answer names.
  addSister("tokui", {{"co", ""}, {"na", "空コードの客"}});
  addSister("syaryo", {{"co", ""}, {"na", "品川 300 あ 00-00"}, {"siyouna", "名前"}, {"syamei", "空コードの車"}});
  record().setField("t3_2", "名前");
  record().setField("t12_5", "元の保険会社");
  record().setField("t12_6", "元の担当");
  const QString before = dump({"mit_tmp", "mit_t_op1", "mit_t_op2", "tax_op2"});
  willPick("");
  for (const char* which : {"customer", "vehicle", "insurer", "staff"}) click(which);
  EXPECT_EQ(record().field("t12_5"), "元の保険会社");
  EXPECT_EQ(record().field("t12_6"), "元の担当");
  EXPECT_EQ(dump({"mit_tmp", "mit_t_op1", "mit_t_op2", "tax_op2"}), before);
  EXPECT_TRUE(msgBoxes().calls().empty());

  // The trade-in writes its section whatever comes back, but takes no car.
  click("trade-in");
  EXPECT_EQ(record().field("t9_1"), "");
  EXPECT_EQ(workValue("t9_1").toString(), "");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(TakeOverTest, InsurerAndStaffPicksFillTheirBoxes) {
  willPick("東京海上");
  EXPECT_TRUE(takeOver.Label87_Click());
  willPick("鈴木");
  EXPECT_TRUE(takeOver.Frame5_MouseDown());
  EXPECT_EQ(asked, (QStringList{"tokui:hok:", "tokui:tan:"}));
  EXPECT_EQ(record().field("t12_5"), "東京海上");
  EXPECT_EQ(record().field("t12_6"), "鈴木");
}

TEST_F(TakeOverTest, TradeInPickSearchesByCustomerNameAndFillsTheTradeInBoxes) {
  addSister("syaryo", {{"co", "V7"},
                       {"na", " 品川 300 あ 12-34"},
                       {"syamei", "プリウス"},
                       {"syonen", "H30"},
                       {"katasiki", "ZVW50"},
                       {"date42", "2026/03/31"},
                       {"syano", "ZVW50-1234567"}});
  addSister("syaryo", {{"co", "V8"}, {"syamei", "アクア"}, {"date42", QVariant()}});
  record().setField("t3_2", "山田 太郎");
  record().setField("dtp4", "2020/01/01");
  willPick("V7");
  EXPECT_EQ(takeOver.Frame7_MouseUp(), "Text9(1)");
  EXPECT_EQ(asked, QStringList{"tokui:car:山田 太郎"});
  const std::pair<const char*, const char*> expected[] = {{"t9_1", "プリウス"}, {"t9_2", "品川 300 あ 12-34"},
                                                          {"t9_3", "ZVW50"},    {"t9_4", "ZVW50-1234567"},
                                                          {"t9_5", "H30"},      {"dtp4", "2026/03/31"}};
  for (const auto& [column, text] : expected) EXPECT_EQ(record().field(column), text) << column;
  EXPECT_EQ(workValue("t9_1").toString(), "プリウス");
  EXPECT_EQ(workValue("dtp4").toString(), "2026/03/31");

  // A vehicle without an inspection date clears the picker: Null in the row.
  willPick("V8");
  takeOver.Frame7_MouseUp();
  EXPECT_EQ(record().field("dtp4"), "");
  EXPECT_TRUE(workValue("dtp4").isNull());

  // Nothing picked: nothing copied, still written, still the focus.
  record().setField("t9_1", "手入力");
  willPick("");
  EXPECT_EQ(takeOver.Frame7_MouseUp(), "Text9(1)");
  EXPECT_EQ(record().field("t9_1"), "手入力");
  EXPECT_EQ(workValue("t9_1").toString(), "手入力");
}

// Texts of the link longer than their boxes: each is cut to its box's limit
// and the column's width, the user is told once, and the slip saves. The
// customer's code is cut too: one longer than the slip's column left every
// later write of the slip failing, its save included.
TEST_F(TakeOverTest, OverlongLinkedTextsAreCutAndTheUserIsTold) {
  const QString longName = QString(40, QChar(u'山'));
  addSister("tokui", {{"co", "C040"}, {"na", longName}, {"mail", "123-45678901"}, {"addres01", "東京都"}});
  addSister("tokui", {{"co", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"}, {"na", longName}, {"addres01", "東京都"}});
  addSister("syaryo", {{"co", "V40"}, {"na", "品川 300 あ 1234-56789"}, {"syamei", "アクア"}});
  struct Case {
    const char* click;
    const char* pick;
    const char* column;
    QString expected;
  } cases[] = {
      {"customer", "C040", "t3_2", QString(17, QChar(u'山'))},  // Text3(2): 34 bytes, half in characters
      {"customer", "C040", "t3_3", "123-4567"},                  // no box limit: the column's 8 characters
      {"customer", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "tco", "ABCDEFGHIJKLMN"},  // the column's 14 characters
      {"trade-in", "V40", "t9_2", "品川 300 あ 1234-5"},         // the column's 15 characters
      {"staff", "佐々木太郎左衛門之助", "t12_6", "佐々木太郎左衛門"},  // Text12(6): 16 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    msgBoxes().reset();
    record().setField("t3_2", "山田");
    willPick(c.pick);
    click(c.click);
    EXPECT_EQ(record().field(c.column), c.expected);
    EXPECT_EQ(msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});
  }
  EXPECT_EQ(record().field("t3_4"), "東京都");
  EXPECT_EQ(workValue("t3_2").toString(), QString(17, QChar(u'山')));
  record().setField("t3_2", QString(17, QChar(u'山')));
  record().setField("t3_9", "アクア");
  msgBoxes().reset();
  EXPECT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_EQ(db.scalar("SELECT t12_6 FROM mitumori").toString(), "佐々木太郎左衛門");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// ---- stock car ----

class StockTakeOverTest : public TakeOverTest {
 protected:
  void SetUp() override {
    TakeOverTest::SetUp();
    addStockCar();
    // The slip as the user has it: customer, taxes and option lines typed.
    record().setField("t3_2", "山田 太郎");
    record().setField("t6_2", "39,500");
    record().setField("l71_kin", "35000");
    record().amounts().setKappuOn(false);
    ASSERT_TRUE(record().Writ_p());
    record().writeField("l71_kin");
    addLine("mit_t_op1", record().slipNumber(), 1, "フロアマット", 35000);
    setIni("Syokiti_Kappu", "True");
  }
  void addStockCar() {
    schema::fixtures::addRow(db, "zaiko",
                             {{"den_no", "Z1"},
                              {"iden_no", "S-0042"},
                              {"t1_1", "ヴォクシー"},
                              {"t1_2", "ZS"},
                              {"katasiki", "ZRR80W"},
                              {"t1_4", QVariant()},
                              {"syano", "ZRR80-0001"},
                              {"km", 45210},
                              {"syonen", "H29"},
                              {"l27", 1234567},
                              {"na", "横浜 500 さ 1"},
                              {"date42", "2026/05/20"},
                              {"mna", "旧 100 あ 9"},
                              {"hanbai", 2180000},
                              {"pic_print", "S-0042.jpg"},
                              {"pic_suu", 3}});
  }
};

// The car comes into a new slip through its work row, which the slip shows
// again: the fees the new slip started with stay in its totals.
TEST_F(StockTakeOverTest, StockCarOnAFreshSlipKeepsItsDefaultFeesInTheTotals) {
  slip.New_p();
  EXPECT_EQ(record().field("t5_6"), "47,750");
  willPick("S-0042", "car");
  takeOver.Frame8_MouseUp();
  EXPECT_EQ(record().field("t5_1"), "2,180,000");
  EXPECT_EQ(record().field("t5_6"), "47,750");
  EXPECT_EQ(record().field("t5_7"), "2,227,750");
  EXPECT_EQ(workValue("t5_7").toLongLong(), 2227750);
}

TEST_F(StockTakeOverTest, StockCarFillsTheVehicleAndKeepsCustomerTaxesAndOptions) {
  willPick("S-0042", "car");
  EXPECT_EQ(takeOver.Frame8_MouseUp(), "Text3(1)");
  EXPECT_EQ(asked, QStringList{"窓:car:"});
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "車両を読み込みますか？");
  EXPECT_EQ(msgBoxes().calls()[0].title, "車両選択");

  const std::pair<const char*, const char*> fields[] = {
      {"t3_9", "ヴォクシー"}, {"t3_10", "ZS"},      {"t3_11", "ZRR80W"},   {"t3_12", ""},
      {"t4_1", "ZRR80-0001"}, {"t4_5", "45,210"},   {"t4_6", "H29"},       {"t4_7", "S-0042"},
      {"iden_no", "S-0042"},  {"t15", "1,234,567"}, {"t5_1", "2,180,000"}, {"pic_print", "S-0042.jpg"},
      {"t3_2", "山田 太郎"},  {"t6_2", "39,500"},   {"l71_kin", "35000"}};
  for (const auto& [column, text] : fields) EXPECT_EQ(record().field(column), text) << column;
  EXPECT_TRUE(record().amounts().kappuOn());
  EXPECT_EQ(workValue("iden_no").toString(), "S-0042");
  EXPECT_EQ(workValue("t4_7").toString(), "S-0042");
  EXPECT_EQ(workValue("na").toString(), "横浜 500 さ 1");
  EXPECT_EQ(workValue("mna").toString(), "旧 100 あ 9");
  EXPECT_EQ(workValue("date42").toString(), "2026/05/20");
  EXPECT_EQ(workValue("pic_suu").toLongLong(), 3);
  EXPECT_EQ(workValue("Kappu").toLongLong(), 1);
  EXPECT_EQ(count("mit_t_op1"), 1);
  // The price reached the totals and the amount section.
  EXPECT_EQ(workValue("t5_1").toLongLong(), 2180000);
  EXPECT_EQ(screen.slipMode(), slipmode::New);
}

TEST_F(StockTakeOverTest, OverlongStockTextsAreCutAndTheUserIsTold) {
  db.execute("UPDATE zaiko SET t1_1 = ?, syano = ?", {QString(40, QChar(u'車')), QString(35, QChar('9'))});
  willPick("S-0042", "car");
  takeOver.Frame8_MouseUp();
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"車両を読み込みますか？", "最大文字数を超えました｡ "}));
  EXPECT_EQ(record().field("t3_9"), QString(17, QChar(u'車')));
  EXPECT_EQ(record().field("t4_1"), QString(14, QChar('9')));  // Text4(1): 28 bytes, half in characters
  msgBoxes().reset();
  EXPECT_EQ(slip.save(), SaveResult::Saved);
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// A price and a cost total at the largest the stock screen keeps come over
// whole; the slip's total they make with the fees lies beyond the range of a
// box and is still exact to the yen, on screen and in the row.
TEST_F(StockTakeOverTest, LargestStockAmountsComeOverWholeAndTheTotalStaysExact) {
  db.execute("UPDATE zaiko SET hanbai = ?, l27 = ?", {999999999, 999999999});
  slip.New_p();
  willPick("S-0042", "car");
  takeOver.Frame8_MouseUp();
  EXPECT_EQ(msgBoxes().texts(), QStringList{"車両を読み込みますか？"});
  EXPECT_EQ(record().field("t5_1"), "999,999,999");
  EXPECT_EQ(record().field("t15"), "999,999,999");
  EXPECT_EQ(record().field("t5_7"), "1,000,047,749");
  EXPECT_EQ(workValue("t5_1").toLongLong(), 999999999);
  EXPECT_EQ(workValue("t5_7").toLongLong(), 1000047749);
}

// Older rows may hold a price or cost total the slip's boxes refuse (or one
// too large to read, which would show as 0): the car is not taken over and
// the range message says why.
TEST_F(StockTakeOverTest, StockAmountsBeyondTheRangeAreRefusedWithTheRangeMessage) {
  const struct {
    const char* column;
    QVariant value;
  } cases[] = {{"hanbai", 1000000000LL}, {"hanbai", -1000000000LL}, {"l27", 1000000000LL}, {"hanbai", 1e300}};
  const QString before = dump({"mit_tmp", "mit_t_op1"});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + c.value.toString().toStdString());
    db.execute("UPDATE zaiko SET hanbai = 2180000, l27 = 1234567");
    db.execute(QString("UPDATE zaiko SET %1 = ?").arg(c.column), {c.value});
    msgBoxes().reset();
    willPick("S-0042", "car");
    takeOver.Frame8_MouseUp();
    EXPECT_EQ(msgBoxes().texts(),
              (QStringList{"車両を読み込みますか？", "金額は ±999,999,999 の範囲で入力してください。"}));
    EXPECT_EQ(record().field("t3_9"), "");
    EXPECT_EQ(record().field("t5_1"), "");
    EXPECT_EQ(dump({"mit_tmp", "mit_t_op1"}), before);
  }
}

TEST_F(StockTakeOverTest, AnsweringNoChangesNothing) {
  const QString before = dump({"mit_tmp", "mit_t_op1", "mit_t_op2", "tax_op2"});
  msgBoxes().queueAnswers({mb::No});
  willPick("S-0042", "car");
  EXPECT_EQ(takeOver.Frame8_MouseUp(), "");
  EXPECT_EQ(dump({"mit_tmp", "mit_t_op1", "mit_t_op2", "tax_op2"}), before);
  EXPECT_EQ(record().field("t3_9"), "");
}

TEST_F(StockTakeOverTest, StockCarGoneOrUnreadableInstalmentDefaultTakesNothingOver) {
  const QString before = dump({"mit_tmp"});
  EXPECT_FALSE(takeOver.Zaiko_Posn("S-9999"));
  setIni("Syokiti_Kappu", "vielleicht");
  EXPECT_FALSE(takeOver.Zaiko_Posn("S-0042"));
  EXPECT_EQ(dump({"mit_tmp"}), before);
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  for (const auto& call : msgBoxes().calls()) EXPECT_EQ(call.title, "Zaiko_Posn ﾌﾟﾛｼｰｼﾞｬｰ");
}

// A car the list showed and another program then sold or deleted is no
// longer in stock: taken over it would be sold a second time. The slip stays
// as it was and the user is told.
TEST_F(StockTakeOverTest, ACarSoldOrDeletedMeanwhileIsToldAndNotTakenOver) {
  const QString before = dump({"mit_tmp", "mit_t_op1", "mit_t_op2"});
  db.execute("UPDATE zaiko SET delfr = 1 WHERE iden_no = 'S-0042'");
  willPick("S-0042", "car");
  takeOver.Frame8_MouseUp();
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[1].title, "Zaiko_Posn ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(msgBoxes().calls()[1].text, "3021\r管理番号 S-0042 の在庫データが有りません。");
  EXPECT_EQ(record().field("t3_9"), "");
  EXPECT_EQ(dump({"mit_tmp", "mit_t_op1", "mit_t_op2"}), before);
}

class KappuDefaultTest : public slips::testing::SlipDbTest {};

TEST_F(KappuDefaultTest, ReadsTrueFalseAndNumbers) {
  const struct {
    const char* text;
    std::optional<bool> on;
  } cases[] = {{"True", true},     {"False", false},       {"-1", true},         {"0", false},
               {"", std::nullopt}, {"true", std::nullopt}, {"yes", std::nullopt}};
  for (const auto& c : cases) {
    setIni("Syokiti_Kappu", c.text);
    EXPECT_EQ(kappuDefault(), c.on) << c.text;
  }
}

// ---- new-car record ----

class NewCarTakeOverTest : public TakeOverTest {
 protected:
  void SetUp() override {
    TakeOverTest::SetUp();
    storeSlip("sinsya", "900001", "2025/01/15",
              {{"tco", "C001"},
               {"t3_2", "佐藤 花子"},
               {"t5_1", 3000000},
               {"l70", "900001"},
               {"sden_no", "900001"},
               {"l71_kin", 30000},
               {"l71_suu", 2},
               {"pic_print", "900001.jpg"}});
    addLine("sin_op1", "900001", 1, "ナビ", 20000);
    addLine("sin_op1", "900001", 2, "マット", 10000);
    addLine("sin_op2", "900001", 1, "寒冷地仕様", 15000);
    addLine("sin_op1", "900002", 1, "他の記録の行", 999);
    schema::fixtures::addRow(db, "tax_op2",
                             {{"den_no", "900001"},
                              {"co", "01"},
                              {"na", "新車の税"},
                              {"car4", 30500},
                              {"jyu", 24600},
                              {"jibco", 5},
                              {"jib36", 35950},
                              {"jib", 35950}});
    slip.setPictureSteps({.newSlip = [this] { ++forgottenPictures; }});
  }
  int forgottenPictures = 0;
};

TEST_F(NewCarTakeOverTest, RecordBecomesTheNewSlipUnderTheCountersNumber) {
  setIni("System_DenNo", "7");
  willPick("900001", "sin");
  EXPECT_EQ(takeOver.Frame8_MouseUp(), "Text3(1)");
  EXPECT_EQ(record().slipNumber(), "000007");
  EXPECT_EQ(ini("System_DenNo"), "7");  // moved on only by the save
  EXPECT_EQ(record().field("sden_no"), "900001");
  EXPECT_EQ(record().slipDate(), "2025/06/30");
  EXPECT_EQ(record().field("tax"), "0.1");
  EXPECT_EQ(record().field("tco"), "");
  EXPECT_EQ(workValue("tco").toString(), "");
  EXPECT_EQ(workValue("den_no").toString(), "000007");
  EXPECT_EQ(workValue("system_no").toString(), "000007");
  EXPECT_EQ(workValue("mdate").toString(), "2025/06/30");
  EXPECT_EQ(forgottenPictures, 1) << "the file chosen for the last slip is forgotten";
  // The record's own columns: customer, price, picture name.
  EXPECT_EQ(record().field("t3_2"), "佐藤 花子");
  EXPECT_EQ(record().field("t5_1"), "3,000,000");
  EXPECT_EQ(record().field("pic_print"), "900001.jpg");
  // Its lines, and only its, under the slip's number.
  EXPECT_EQ(count("mit_t_op1"), 2);
  EXPECT_EQ(count("mit_t_op1", "den_no = '000007'"), 2);
  EXPECT_EQ(count("mit_t_op2", "den_no = '000007'"), 1);
  EXPECT_EQ(count("sin_op1", "den_no = '900001'"), 2);
  EXPECT_EQ(screen.slipMode(), slipmode::New);
}

// A record written by hand or by an older version may hold texts longer than
// the slip's boxes take: they are cut as the texts of any slip taken over
// are, in the slip's row as on the screen, and the clerk is told once.
TEST_F(NewCarTakeOverTest, OverlongTextsOfTheRecordAreCutAndTheUserIsTold) {
  const QString name(30, QChar(u'新')), car(30, QChar(u'車'));
  db.execute("UPDATE sinsya SET t3_2 = ?, t3_9 = ? WHERE den_no = '900001'", {name, car});
  willPick("900001", "sin");
  takeOver.Frame8_MouseUp();
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"車両を読み込みますか？", "最大文字数を超えました｡ "}));
  for (const auto& [column, whole] : {std::pair{"t3_2", name}, std::pair{"t3_9", car}}) {
    EXPECT_EQ(record().field(column), whole.left(17)) << column;  // 34 bytes, half in characters
    EXPECT_EQ(workValue(column).toString(), whole.left(17)) << column;
  }
  EXPECT_EQ(db.scalar("SELECT t3_9 FROM sinsya WHERE den_no = '900001'").toString(), car);  // the record keeps its own
}

// The slip takes the rate of the record's own vehicle type, whatever type
// the slip on the screen had.
TEST_F(NewCarTakeOverTest, RateOfTheRecordsOwnVehicleType) {
  const struct {
    const char* recordType;
    const char* screenType;
    const char* rate;
  } cases[] = {{"福祉車両", "", "0"}, {"普通車", "福祉車両", "0.1"}, {"", "福祉車両", "0.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordType);
    db.execute("UPDATE sinsya SET yobi1 = ? WHERE den_no = '900001'", {QString::fromUtf8(c.recordType)});
    screen.setText("Combo5", QString::fromUtf8(c.screenType));
    willPick("900001", "sin");
    takeOver.Frame8_MouseUp();
    EXPECT_EQ(record().field("tax"), c.rate);
    EXPECT_EQ(record().field("yobi1"), QString::fromUtf8(c.recordType));
  }
}

TEST_F(NewCarTakeOverTest, SlipTaxesAreTheSlipsOwnRowNeverTheRecords) {
  willPick("900001", "sin");
  takeOver.Frame8_MouseUp();
  const QString number = record().slipNumber();
  EXPECT_EQ(record().field("l70"), number);
  EXPECT_EQ(workValue("l70").toString(), number);
  EXPECT_TRUE(slip.taxRowMarked());
  EXPECT_EQ(value("tax_op2", "car4", number).toLongLong(), 30500);
  const QString recordRow = dump({"tax_op2 WHERE den_no = '900001'"});

  // The user edits the slip's taxes in the tax window and saves them.
  pickers::HostLabels labels = hostLabelsOf(record());
  pickers::PickContext context;
  pickers::TaxInsurance window(pickers::estimateHost(), labels, context);
  window.load();
  window.activate();
  window.boxes().months[3] = "45,000";
  window.boxes().name = "見積の税";
  ASSERT_TRUE(window.Save_p());
  EXPECT_EQ(labels.Label70, number);
  EXPECT_EQ(value("tax_op2", "car4", number).toLongLong(), 45000);
  EXPECT_EQ(dump({"tax_op2 WHERE den_no = '900001'"}), recordRow);
}

TEST_F(NewCarTakeOverTest, RecordWithoutATaxRowOrUnderTheSameNumberLeavesTheSlipUnlinked) {
  // A record whose tax row key is the number the slip gets: the slip must
  // not share it.
  setIni("System_DenNo", "900001");
  willPick("900001", "sin");
  takeOver.Frame8_MouseUp();
  EXPECT_EQ(record().slipNumber(), "900001");
  EXPECT_EQ(record().field("l70"), "");
  EXPECT_FALSE(slip.taxRowMarked());
  EXPECT_EQ(value("tax_op2", "na", "900001").toString(), "新車の税");

  db.execute("UPDATE sinsya SET l70 = ''");
  setIni("System_DenNo", "20");
  slip.New_p();
  takeOver.Frame8_MouseUp();
  EXPECT_EQ(record().field("l70"), "");
  EXPECT_EQ(count("tax_op2", "den_no = '000020'"), 0);
}

TEST_F(NewCarTakeOverTest, VanishedRecordLeavesTheSlipAsItWas) {
  record().setField("t3_2", "入力中の名前");
  ASSERT_TRUE(record().Writ_p());
  addLine("mit_t_op1", record().slipNumber(), 1, "入力中の行", 1000);
  const QString before = dump({"mit_tmp", "mit_t_op1", "mit_t_op2", "tax_op2"});
  EXPECT_FALSE(takeOver.New3_p("000404"));
  EXPECT_EQ(dump({"mit_tmp", "mit_t_op1", "mit_t_op2", "tax_op2"}), before);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "New3_p ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(record().field("t3_2"), "入力中の名前");
}

}  // namespace
