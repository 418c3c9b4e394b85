// The order list: the period's orders, the period checked, asked for and
// kept, its page set-up counting bad values 0, and the PDF.
#include <gtest/gtest.h>

#include "lists/orderlistreport.h"
#include "lists/orderreport.h"
#include "listsfixture.h"

#include <QApplication>
#include <QTest>

#include "common/tests/frame_fixture.h"

using namespace lists;
using namespace liststest;
using testsupport::msgBoxes;

namespace {

class OrderReportTest : public ListsTest {
 protected:
  void addOrder(const QString& number, const QString& date, Values more = {}) {
    Values values = {{"den_no", number}, {"date", date}, {"t3_2", "山田　太郎"}, {"t3_9", "カローラ"},
                     {"t5_7", 1543550}, {"t12_6", "佐藤"}};
    values.insert(values.end(), more.begin(), more.end());
    schema::fixtures::addRow(db, "tyumon", values);
  }
  QStringList listed(const QDate& first, const QDate& last) {
    OrderListReport report;
    return texts(report.run(first, last, orderListRows(db, first, last), settings()).model, "txtden_no");
  }
  // 実行 answered Yes or No; the periods the report was shown for.
  std::vector<std::pair<QDate, QDate>> execute(OrderReportModel& model, const QDate& first, const QDate& last,
                                               int answer = platform::mb::Yes) {
    msgBoxes().queueAnswers({answer});
    std::vector<std::pair<QDate, QDate>> shown;
    model.execute(first, last, [&](QDate a, QDate b) { shown.emplace_back(a, b); });
    return shown;
  }
};

}  // namespace

TEST_F(OrderReportTest, OrdersOfThePeriodBothDaysIncluded) {
  addOrder("000004", "2024/01/06");
  addOrder("000002", "2024/01/05");
  addOrder("000001", "2024/01/05");
  addOrder("000003", "2024/01/04");
  addOrder("000009", "2031/12/31");
  const QDate day(2024, 1, 5);
  EXPECT_EQ(listed(day, day), (QStringList{"000001", "000002"}));
  EXPECT_EQ(listed(QDate(2024, 1, 4), day), (QStringList{"000003", "000001", "000002"}));
  EXPECT_EQ(listed(QDate(2031, 1, 1), QDate(2031, 12, 31)), QStringList{"000009"});
}

TEST_F(OrderReportTest, PeriodChecksAndStores) {
  OrderReportModel model;
  // Without the rows setup writes, the period starts today and a print adds them.
  model.loadPeriod();
  EXPECT_EQ(model.first(), kToday);
  const QDate first(2024, 1, 5), last(2024, 2, 10);
  EXPECT_EQ(execute(model, first, last).size(), 1u);
  EXPECT_EQ(ini("Jyutyu_Bdate"), "2024/01/05");
  EXPECT_EQ(ini("Jyutyu_Edate"), "2024/02/10");
  EXPECT_EQ(msgBoxes().calls().back().title, kOrderReportTitle);
  EXPECT_EQ(msgBoxes().calls().back().text, "処理を実行しますか。？");

  // No: nothing stored, no report.
  msgBoxes().reset();
  EXPECT_TRUE(execute(model, QDate(2024, 3, 1), QDate(2024, 3, 2), platform::mb::No).empty());
  EXPECT_EQ(ini("Jyutyu_Bdate"), "2024/01/05");

  // A first day after the last: the message, nothing stored, no question.
  msgBoxes().reset();
  EXPECT_TRUE(execute(model, QDate(2024, 3, 2), QDate(2024, 3, 1)).empty());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"検索日付を確認してください"});
  EXPECT_EQ(ini("Jyutyu_Edate"), "2024/02/10");

  // The stored period at the next start; a value that is no date gives today.
  OrderReportModel next;
  next.loadPeriod();
  EXPECT_EQ(next.first(), first);
  EXPECT_EQ(next.last(), last);
  setIni("Jyutyu_Bdate", "");
  setIni("Jyutyu_Edate", "2024/02/30");
  next.loadPeriod();
  EXPECT_EQ(next.first(), kToday);
  EXPECT_EQ(next.last(), kToday);
}

// The period is one write: a failure on its last day keeps the stored first
// day too (a new first day with the old last day would open the next start
// on a period nobody printed), told once in Next_p's box, and no report runs.
TEST_F(OrderReportTest, APeriodThatFailsToStoreKeepsBothOldDays) {
  setIni("Jyutyu_Bdate", "2024/01/05");
  setIni("Jyutyu_Edate", "2024/02/10");
  db.execute(
      "CREATE TRIGGER fail BEFORE UPDATE ON ini WHEN NEW.ini_co = 'Jyutyu_Edate' "
      "BEGIN SELECT RAISE(ABORT, 'injected'); END");
  OrderReportModel model;
  const auto shown = execute(model, QDate(2024, 3, 1), QDate(2024, 3, 31));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(ini("Jyutyu_Bdate"), "2024/01/05");
  EXPECT_EQ(ini("Jyutyu_Edate"), "2024/02/10");
  ASSERT_EQ(msgBoxes().calls().size(), 2u) << msgBoxes().texts().join(" | ").toStdString();
  EXPECT_EQ(msgBoxes().calls()[1].title, "Next_p ﾌﾟﾛｼｰｼﾞｬｰ");
}

TEST_F(OrderReportTest, YokoValuesThatAreNoNumbersCountZero) {
  setIni("Yoko_Top", "1000");
  setIni("Yoko_Left", "abc");
  setIni("Yoko_Orientation", "2");
  OrderListReport report;
  const auto run = report.run(QDate(2024, 1, 5), QDate(2024, 1, 5), orderListRows(db, QDate(2024, 1, 5), QDate(2024, 1, 5)), settings());
  EXPECT_EQ(run.model.setup.leftTwips, 0);
  EXPECT_EQ(run.model.setup.topTwips, 1000);
  EXPECT_TRUE(run.badSettings.isEmpty());
  EXPECT_EQ(texts(run.model, "Field24"), QStringList{"2024年01月05日"});
  EXPECT_EQ(texts(run.model, "Field3"), QStringList{"2025年06月30日"});
}

TEST_F(OrderReportTest, WithoutYokoRowsTheListPrintsOnALandscapeSheet) {
  OrderListReport report;
  const QDate day(2024, 1, 5);
  const auto run = report.run(day, day, orderListRows(db, day, day), settings());
  EXPECT_TRUE(run.model.setup.landscape());
  EXPECT_EQ(run.model.setup.leftTwips, 0);
  EXPECT_TRUE(run.badSettings.isEmpty());
}

TEST_F(OrderReportTest, AMissingPrinterShowsItsMessageAndNoSheet) {
  setIni("System_Print", "存在しないプリンタ");
  struct Output : platform::report::SheetOutput {
    bool choosePrinter() override { return true; }
    void preview(const platform::report::PageModel&) override { ++previews; }
    platform::report::PrintOutcome print(const platform::report::PageModel&) override {
      return platform::report::PrintOutcome::Printed;
    }
    int previews = 0;
  } output;
  OrderListReport().show(QDate(2024, 1, 5), QDate(2024, 1, 5), output);
  EXPECT_EQ(output.previews, 0);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"プリンター設定不良 "});
}

TEST_F(OrderReportTest, PdfReadsBackAsAFinishedOrderList) {
  setIni("Yoko_Orientation", "2");
  for (int i = 1; i <= 60; ++i)
    addOrder(QStringLiteral("%1").arg(i, 6, 10, QChar('0')), QStringLiteral("2024/01/%1").arg(i % 28 + 1, 2, 10, QChar('0')),
             {{"t12_1", "山田　花子"}, {"t3_10", "1.5G"}, {"t12_3", "2024/02/01"}, {"com4", "1、現金"},
              {"t5_7", 1000000 + i}});
  const QDate first(2024, 1, 1), last(2024, 1, 31);
  OrderListReport report;
  const auto run = report.run(first, last, orderListRows(db, first, last), settings());
  ASSERT_GT(run.model.pageCount(), 1);
  EXPECT_EQ(texts(run.model, "txtt5_7").size(), 60u);
  const QString text = pdfText(run.model, "受注一覧印刷");
  for (const char* expected : {"受注一覧印刷", "株式会社　サンプル自動車", "2024年01月01日", "2024年01月31日",
                               "管理番号", "販売価格", "1,000,060", "1,000,001", "山田　花子", "1、現金"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected).remove(QRegularExpression(QStringLiteral("[\\s　]"))))) << expected;
}

// Every button of the screen takes the focus by Tab and Shift+Tab, in the
// order of the screen's table: 実行 and ヘルプ were left out (no key runs 実行,
// so the order list could not be printed from the keyboard). Enter and Space
// on the focused 実行 each ask the question once.
TEST_F(OrderReportTest, TabReachesEveryButtonAndEnterOrSpacePressesIt) {
  frametest::startedByMenu("orderreport");
  frametest::mainDatabaseAt(testsupport::testFolder() + "/dolka5.mdb");
  RecordingOutput output;
  OrderReportScreen screen(&output);
  ASSERT_TRUE(screen.start());
  frametest::activate(screen.form());
  // The control of the screen that holds the focus (a date box's own line
  // edit stands for its box).
  const auto stop = [&screen] {
    QWidget* w = QApplication::focusWidget();
    while (w && screen.form().control(w->objectName()) != w) w = w->parentWidget();
    return w ? w->objectName() : QString();
  };
  screen.form().control("DTPicker1")->setFocus(Qt::TabFocusReason);
  const auto walk = [&](Qt::Key key) {
    QStringList stops;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key);
      stops << stop();
    }
    return stops.join(' ').toStdString();
  };
  EXPECT_EQ(walk(Qt::Key_Tab), "DTPicker2 実行 ヘルプ EndB DTPicker1");
  EXPECT_EQ(walk(Qt::Key_Backtab), "EndB ヘルプ 実行 DTPicker2 DTPicker1");

  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    screen.form().control("実行")->setFocus(Qt::TabFocusReason);
    msgBoxes().reset();
    msgBoxes().queueAnswers({platform::mb::No});
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(msgBoxes().texts(), QStringList{"処理を実行しますか。？"}) << msgBoxes().texts().join('|').toStdString();
  }
  EXPECT_TRUE(output.shown.empty());
}
