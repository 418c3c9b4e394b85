// The sale slip's life through the window: the estimate take-over
// "見積呼出", F3 with the one-year rule, F9, and the sale's defaults.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/forms_datebox.h"
#include "sale/tests/salewindow.h"
#include "testsupport/tablerows.h"

namespace saletest {
namespace {

class SaleLifecycleTest : public SaleWindowTest {
 protected:
  platform::Database seed() { return platform::Database::open(fixture.data + "/dolka5.mdb"); }
  void addEstimate(const QString& number, const QString& date) {
    auto db = seed();
    db.execute("INSERT INTO mitumori (den_no, mdate, t3_2, t3_9, t5_1, tax, idelfr) VALUES (?, ?, ?, ?, ?, ?, 0)",
               {number, date, "見積 太郎", "ノート", 1500000, 0.08});
    db.execute("INSERT INTO mit_op1 (den_no, id, na, kin) VALUES (?, 1, ?, ?)", {number, "マット", 20000});
  }
  void addSale(const QString& number, const QString& date) {
    seed().execute("INSERT INTO tyumon (den_no, date, t3_9) VALUES (?, ?, ?)", {number, date, "保存車"});
  }
  void takeOver(const QString& number, std::initializer_list<int> answers) {
    picked = number;
    msgBoxes().queueAnswers(answers);
    QTest::mouseClick(box("Command2"), Qt::LeftButton);
    QApplication::processEvents();
  }
  QString estimateRow(const QString& number) {
    return common::MainDb().scalar("SELECT den_no || '|' || mdate || '|' || t3_2 || '|' || t5_1 || '|' || idelfr "
                                   "FROM mitumori WHERE den_no = ?",
                                   {number})
        .toString();
  }
};

TEST_F(SaleLifecycleTest, TakesAnOldEstimateOverEditableUnderItsOwnNumber) {
  addEstimate("000007", "2023/01/10");
  start();
  const QString before = estimateRow("000007");
  const QDate shown = screen->form().control<platform::forms::DateBox>("DTPicker1")->value();
  takeOver("000007", {platform::mb::Yes});
  EXPECT_EQ(listMode, "mit");
  EXPECT_EQ(text("Label999"), "000007");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_TRUE(screen->slip().saveEnabled());
  EXPECT_TRUE(box("WriB")->isEnabled());
  EXPECT_EQ(text("Text3(2)"), "見積 太郎");
  EXPECT_EQ(text("Text4(7)"), "000007");
  // The rate is that of the date the sale shows, not the estimate's 0.08.
  EXPECT_EQ(text("Label65"), "0.1");
  EXPECT_EQ(screen->form().control<platform::forms::DateBox>("DTPicker1")->value(), shown);
  EXPECT_EQ(count("tyu_t_op1"), 1);
  // The contract section the estimate never wrote shows empty.
  EXPECT_EQ(text("Combo4"), "");
  EXPECT_FALSE(screen->model().isOn("Option3"));
  // The number reaches t4_7 at the next full write; nothing else moved.
  screen->model().Writ_p();
  EXPECT_EQ(work("t4_7").toString(), "000007");
  EXPECT_EQ(common::DBGetF(common::IniKey::System_DenNo), "1");
  EXPECT_EQ(estimateRow("000007"), before);

  // A second take-over while it is on the screen does nothing.
  addEstimate("000008", "2025/06/01");
  takeOver("000008", {platform::mb::Yes});
  EXPECT_EQ(text("Label999"), "000007");

  // F9: no sale of that number was saved: nothing deleted, a new slip.
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F9);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(estimateRow("000007"), before);
}

// An estimate made before a change of the tax rate and taken over after
// it: the sale keeps the date it shows, so it carries that date's rate (a
// welfare vehicle none), on the screen, in the included tax and as saved.
TEST_F(SaleLifecycleTest, TakenOverEstimateTakesTheRateOfTheSalesDate) {
  struct Case {
    const char* number;
    const char* estimateDate;
    double estimateRate;
    const char* type;
    QDate saleDay;
    const char* rate;
    const char* includedTax;  // of 1,500,000
  };
  const Case cases[] = {
      {"000031", "2019/10/01", 0.1, "", QDate(2019, 10, 5), "0.1", "136,364"},
      {"000032", "2014/03/31", 0.05, "", QDate(2014, 4, 1), "0.08", "111,111"},
      {"000033", "2019/09/30", 0.08, "福祉車両", QDate(2019, 10, 5), "0", "0"},
      {"000034", "2019/09/30", 0.08, "", QDate(2019, 10, 1), "0.1", "136,364"},
  };
  for (const Case& c : cases)
    seed().execute("INSERT INTO mitumori (den_no, mdate, t3_9, t5_1, tax, yobi1, idelfr) VALUES (?, ?, ?, ?, ?, ?, 0)",
                   {c.number, c.estimateDate, "ノート", 1500000, c.estimateRate, c.type});
  bool started = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    platform::setFixedNow(QDateTime(c.saleDay, QTime(10, 0, 0)));
    if (started) {
      msgBoxes().queueAnswers({platform::mb::Yes});
      key(Qt::Key_F9);  // the slip taken over goes, a new one of this day comes
    } else {
      start();
      started = true;
    }
    takeOver(c.number, {platform::mb::Yes});
    EXPECT_EQ(screen->form().control<platform::forms::DateBox>("DTPicker1")->value(), c.saleDay);
    EXPECT_EQ(text("Label65"), c.rate);
    EXPECT_EQ(text("Label62"), c.includedTax);
    EXPECT_EQ(work("tax").toString(), c.rate);
  }
  // Saved as shown.
  key(Qt::Key_F12);
  EXPECT_EQ(common::MainDb()
                .scalar("SELECT date || '|' || tax || '|' || l62 FROM tyumon WHERE den_no = ?", {"000034"})
                .toString(),
            "2019/10/01|0.1|136364");
}

TEST_F(SaleLifecycleTest, TakingOverAnEstimateWhoseSaleIsSavedAsksFirst) {
  addEstimate("000007", "2025/06/01");
  addSale("000007", "2025/06/02");
  start();
  type("Text3(9)", "入力中");
  takeOver("000007", {platform::mb::Yes, platform::mb::No});
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_TRUE(msgBoxes().texts().at(1).contains("000007"));
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(text("Text3(9)"), "入力中");
  EXPECT_EQ(common::MainDb().scalar("SELECT t3_9 FROM tyumon WHERE den_no = ?", {"000007"}).toString(), "保存車");

  takeOver("000007", {platform::mb::Yes, platform::mb::Yes});
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_EQ(text("Text3(9)"), "ノート");
}

// The list showed the estimate; before it was picked a sale of its car
// closed it (as the sale's save does) or another program deleted it: it is
// told as missing and the sale on the screen stays as typed. A sale taken
// from a closed estimate would sell a car sold already.
TEST_F(SaleLifecycleTest, AnEstimateClosedOrDeletedAfterTheListShowedItIsNotTakenOver) {
  const struct {
    const char* number;
    const char* meanwhile;
  } cases[] = {{"000007", "UPDATE mitumori SET idelfr = 9 WHERE den_no = ?"},
               {"000009", "DELETE FROM mitumori WHERE den_no = ?"}};
  for (const auto& c : cases) addEstimate(c.number, "2025/06/01");
  addEstimate("000008", "2025/06/01");
  start();
  type("Text3(9)", "入力中");
  const QStringList workTables = {"tyu_tmp", "tyu_t_op1", "tyu_t_op2"};
  const QString work = testsupport::tableDump(common::MainDb(), workTables);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    seed().execute(c.meanwhile, {c.number});
    msgBoxes().reset();
    takeOver(c.number, {platform::mb::Yes});
    ASSERT_EQ(msgBoxes().calls().size(), 2u);
    EXPECT_EQ(msgBoxes().calls().at(1).title, "Mend_p ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(msgBoxes().texts().at(1), QString("3021\r伝票 %1 がありません。").arg(c.number));
    EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
    EXPECT_EQ(text("Label999"), "000001");
    EXPECT_EQ(text("Text3(9)"), "入力中");
    EXPECT_EQ(text("Text4(7)"), "");
    EXPECT_EQ(testsupport::tableDump(common::MainDb(), workTables), work);
  }

  // An estimate still open is taken as before.
  takeOver("000008", {platform::mb::Yes});
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_EQ(text("Label999"), "000008");
  EXPECT_EQ(text("Text4(7)"), "000008");
  EXPECT_EQ(text("Text3(9)"), "ノート");
}

// The estimate's trade-in year and appraisal number take 28 bytes, the
// sale's boxes 12: the taken-over texts are cut by the sale's rule, the row
// holds what the boxes show, and the clerk is told once. A text within the
// limits comes over whole.
TEST_F(SaleLifecycleTest, EstimateTextsLongerThanTheSalesBoxesAreCutAndTheClerkIsTold) {
  addEstimate("000007", "2025/06/01");
  seed().execute("UPDATE mitumori SET t9_5 = ?, t9_6 = ?, t9_1 = ?",
                 {"Ｈ２９年１０月", "査定第１２３号", "カローラ"});
  start();
  takeOver("000007", {platform::mb::Yes});
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"伝票を読み込みますか？", "最大文字数を超えました｡ "}));
  const std::pair<const char*, QString> shown[] = {
      {"t9_5", "Ｈ２９年１０"}, {"t9_6", "査定第１２３"}, {"t9_1", "カローラ"}};
  for (const auto& [column, expected] : shown) {
    SCOPED_TRACE(column);
    EXPECT_EQ(screen->slip().record().field(column), expected);
    EXPECT_EQ(work(column).toString(), expected);
  }
  EXPECT_EQ(text("Text9(5)"), "Ｈ２９年１０");
  EXPECT_EQ(common::MainDb().scalar("SELECT t9_5 FROM mitumori").toString(), "Ｈ２９年１０月");
}

TEST_F(SaleLifecycleTest, OneYearRuleOnF3AndANewSlipEndsIt) {
  // Today is 2025/06/30.
  struct Case {
    const char* number;
    const char* date;
    bool editable;
  } cases[] = {{"000011", "2024/06/30", true}, {"000013", "2025/12/01", true}, {"000012", "2024/06/29", false}};
  for (const Case& c : cases) addSale(c.number, c.date);
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    picked = c.number;
    msgBoxes().queueAnswers({platform::mb::Yes});
    key(Qt::Key_F3);
    EXPECT_EQ(text("Label999"), c.number);
    EXPECT_EQ(box("WriB")->isEnabled(), c.editable);
    EXPECT_EQ(box("DTPicker1")->isEnabled(), c.editable);
    EXPECT_EQ(box("Combo5")->isEnabled(), c.editable);
  }
  // Read-only: F12 saves nothing.
  const int saved = count("tyumon");
  key(Qt::Key_F12);
  EXPECT_EQ(count("tyumon"), saved);
  // The take-over button does nothing in mode 5 either.
  addEstimate("000020", "2025/06/01");
  takeOver("000020", {platform::mb::Yes});
  EXPECT_EQ(text("Label999"), "000012");
  // A delete: the sale and its lines go, a new slip with the three enabled.
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F9);
  EXPECT_EQ(count("tyumon"), saved - 1);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  for (const char* name : {"WriB", "DTPicker1", "Combo5"}) EXPECT_TRUE(box(name)->isEnabled()) << name;
}

// F3 replaces a new slip being typed without a question about it, and its
// number stays the counter's next.
TEST_F(SaleLifecycleTest, F3ReplacesANewSlipWithoutAQuestion) {
  addSale("000007", "2025/06/01");
  start();
  type("Text3(9)", "入力中");
  msgBoxes().reset();
  picked = "000007";
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"伝票を読み込みますか？"});
  EXPECT_EQ(text("Label999"), "000007");
  EXPECT_EQ(text("Text3(9)"), "保存車");
  EXPECT_EQ(common::DBGetF(common::IniKey::System_DenNo), "1");
  EXPECT_EQ(count("tyumon"), 1);
}

// F9 removes the sale and its lines; what its save wrote elsewhere (stock
// record, register, estimates, tax row) and its picture file stay.
TEST_F(SaleLifecycleTest, DeleteKeepsThePictureFileAndWhatTheSaveWroteElsewhere) {
  const QString picture = "000007_250601100000.png";
  {
    auto db = seed();
    db.execute("INSERT INTO tyumon (den_no, date, t3_9, iden_no, l70, pic_print) VALUES (?, ?, ?, ?, ?, ?)",
               {"000007", "2025/06/01", "保存車", "S100", "000007", picture});
    db.execute("INSERT INTO tyu_op1 (den_no, id, na, kin) VALUES ('000007', 1, 'マット', 20000)");
    db.execute("INSERT INTO tax_op2 (den_no, co, na) VALUES ('000007', '01', '普通車')");
    db.execute("INSERT INTO zaiko (den_no, iden_no, delfr) VALUES ('Z1', 'S100', 1)");
    db.execute("INSERT INTO kobutu (kden_no, iden_no, kodate) VALUES ('S100', 'S100', '2025/06/01')");
  }
  addEstimate("000007", "2025/05/01");
  QDir().mkpath(fixture.data + "/pic");
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(fixture.data + "/pic/" + picture));
  const auto rows = [] {
    QString out;
    for (const char* table : {"tax_op2", "zaiko", "kobutu", "mitumori", "mit_op1"}) {
      platform::Recordset rs = common::MainDb().snapshot(QString("SELECT * FROM %1 ORDER BY rowid").arg(table));
      for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) out += rs.value(i).toString() + "|";
      out += "\n";
    }
    return out;
  };
  start();
  picked = "000007";
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  ASSERT_EQ(text("Label999"), "000007");
  const QString before = rows();
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F9);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"選択データを削除しますか？"});
  EXPECT_EQ(count("tyumon"), 0);
  EXPECT_EQ(count("tyu_op1"), 0);
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(QFile::exists(fixture.data + "/pic/" + picture));
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "000001");
}

TEST_F(SaleLifecycleTest, NewSlipDefaults) {
  fixture.ini("Syokiti_Riritu", "6");
  fixture.ini("Syokiti_Suu7_1", "abc");
  fixture.ini("Syokiti_KyokuGaku", "300");
  fixture.ini("Syokiti_Tantousya", "佐藤");
  start();
  EXPECT_EQ(work("den_no").toString(), "000001");
  EXPECT_EQ(work("date").toString(), "2025/06/30");
  EXPECT_TRUE(work("mdate").isNull());
  EXPECT_EQ(screen->slip().record().field("t10_2"), "6.0");
  EXPECT_EQ(text("Text10(2)"), "6.0");
  EXPECT_EQ(work("t7_1").toDouble(), 0);
  EXPECT_EQ(work("yobo3").toDouble(), 300);
  EXPECT_EQ(text("Text12(7)"), "300");
  EXPECT_EQ(text("Text12(6)"), "佐藤");
  EXPECT_EQ(work("yobi2").toInt(), 1);
}

TEST_F(SaleLifecycleTest, NoGuaranteeAmountKeyLeavesTheBoxEmpty) {
  start();
  EXPECT_EQ(text("Text12(7)"), "");
  EXPECT_EQ(work("yobo3").toDouble(), 0);
}

}  // namespace
}  // namespace saletest
