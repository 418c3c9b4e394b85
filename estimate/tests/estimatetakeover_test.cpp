// The take-overs, the tax frame and the option lines through the estimate
// screen's window: a click fills the boxes the user sees and the totals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "common/bytelimit.h"
#include "common/dbconn.h"
#include "slips/tests/estimatefixture.h"
#include "pickers/pickcontext.h"
#include "platform/colours.h"
#include "platform/msgbox.h"
#include "estimate/estimatescreen.h"
#include "testsupport/testsupport.h"

using namespace slips;
using estimatetest::EstimateFixture;

namespace {

class EstimateTakeOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pickers::resetPickContext();
    ASSERT_TRUE(screen.start());
    sister =
        schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb", schema::DatabaseKind::Maintenance);
    common::dbModule().SeibiDb = sister;
    common::dbModule().SeibiOn = true;
    screen.pickWindows().masterLookup = [this] { pickers::pickContext().Win_Ret = nextPick; };
    screen.pickWindows().slipList = [this] {
      pickers::pickContext().Win_Ret = nextPick;
      pickers::pickContext().Win_Mode = nextMode;
    };
  }
  void TearDown() override { sister.close(); }

  QString boxText(const char* name) { return screen.form().control<QLineEdit>(QString::fromUtf8(name))->text(); }
  QString labelText(const char* name) { return screen.form().control<QLabel>(QString::fromUtf8(name))->text(); }
  void release(const char* control) {
    QTest::mouseRelease(screen.form().control(QString::fromUtf8(control)), Qt::LeftButton);
    QApplication::processEvents();
  }
  void addLine(const QString& table, const QString& number, int id, const QString& name, qint64 kin) {
    schema::fixtures::addRow(common::MainDb(), table, {{"den_no", number}, {"id", id}, {"na", name}, {"kin", kin}});
  }

  EstimateFixture fixture;
  frametest::EndRecorder ends;
  EstimateScreen screen;
  platform::Database sister;
  QString nextPick, nextMode;
};

TEST_F(EstimateTakeOverTest, CustomerClickFillsTheCustomerBoxes) {
  schema::fixtures::addRow(
      sister, "tokui",
      {{"co", "C001"}, {"kn", "ﾔﾏﾀﾞ ﾀﾛｳ"}, {"na", "山田 太郎"}, {"addres01", "東京都"}, {"tel1", "03-1111"}},
      schema::DatabaseKind::Maintenance);
  nextPick = "C001";
  release("Frame5");  // 得意先
  EXPECT_EQ(boxText("Text3(1)"), "ﾔﾏﾀﾞ ﾀﾛｳ");
  EXPECT_EQ(boxText("Text3(2)"), "山田 太郎");
  EXPECT_EQ(boxText("Text3(4)"), "東京都");
  EXPECT_EQ(boxText("Text3(7)"), "03-1111");
}

TEST_F(EstimateTakeOverTest, AClickAnywhereOnAnOptionGridOpensTheOptionWindow) {
  int opened = 0;
  screen.pickWindows().optionLines = [&](pickers::HostLabels&) { ++opened; };
  screen.form().show();
  for (const char* grid : {"MSFlexGrid1(0)", "MSFlexGrid1(1)"}) {
    auto* table = screen.form().control<QTableWidget>(QString::fromLatin1(grid));
    ASSERT_EQ(table->rowCount(), 0) << "no lines: only the empty part can be clicked";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->rect().center());
    QApplication::processEvents();
  }
  EXPECT_EQ(opened, 2);
}

TEST_F(EstimateTakeOverTest, OptionLinesFillTheGridAndTheAmountBoxAndTheTotals) {
  screen.model().setText("Text5(1)", "1,000,000");
  screen.pickWindows().optionLines = [this](pickers::HostLabels& labels) {
    int id = 1;
    for (qint64 kin : {10000, 20000, 5000}) addLine("mit_t_op1", labels.Label999, id++, "付属品", kin);
  };
  release("Frame4");  // 付属品・特別仕様
  EXPECT_EQ(boxText("Text5(4)"), "35,000");
  EXPECT_EQ(boxText("Text5(7)"), "1,035,000");  // 現金販売金額
  EXPECT_EQ(screen.form().control<QTableWidget>("MSFlexGrid1(0)")->rowCount(), 3);
  EXPECT_EQ(screen.form().control<QTableWidget>("MSFlexGrid1(0)")->item(1, 3)->text(), "20000");
  EXPECT_EQ(screen.form().control<QTableWidget>("MSFlexGrid1(1)")->rowCount(), 0);
  EXPECT_EQ(screen.model().text("Label71"), "35000");
  EXPECT_EQ(screen.model().text("Label75"), "3");
}

TEST_F(EstimateTakeOverTest, TaxFrameImportColoursTheFrameAndLeavingThePeriodLooksThePremiumUp) {
  screen.model().setText("DTPicker1", "2025/04/10");
  screen.pickWindows().taxInsurance = [](pickers::HostLabels& labels) {
    schema::fixtures::addRow(common::MainDb(), "tax_op2",
                             {{"den_no", labels.Label999},
                              {"na", "普通車"},
                              {"car4", 30500},
                              {"jyu", 24600},
                              {"jib37", 37000},
                              {"jibco", 4},
                              {"jib", 25000}});
    labels.Label70 = labels.Label999;
  };
  QWidget* frame = screen.form().control("Frame1");
  release("Frame1");
  EXPECT_EQ(boxText("Text6(1)"), "4");
  EXPECT_EQ(boxText("Text6(2)"), "30,500");
  EXPECT_EQ(boxText("Text6(5)"), "25");
  EXPECT_EQ(boxText("Text6(6)"), "25,000");
  EXPECT_EQ(labelText("Label109"), "80,100");
  EXPECT_EQ(testsupport::shownFrameColour(frame), platform::colourFromBgr(kTaxRowLinkedColour));

  // The period box left with 37 months: the premium of 37 months.
  screen.model().setText("Text6(5)", "37");
  screen.model().lostFocus("Text6(5)");
  EXPECT_EQ(screen.model().text("Text6(6)"), "37,000");

  // A new slip is unlinked again.
  screen.New_p();
  EXPECT_EQ(testsupport::shownFrameColour(frame), platform::buttonFaceColour());
}

// The tax name's label lies on the tax frame: a double click on it, as the
// window system sends one (a click, then the second press as a double click
// and its release), switches the name and opens no tax window; a click on
// the frame itself still does.
TEST_F(EstimateTakeOverTest, DoubleClickOnTheTaxNameSwitchesItWithoutTheTaxWindow) {
  int opened = 0;
  screen.pickWindows().taxInsurance = [&](pickers::HostLabels&) { ++opened; };
  screen.form().show();
  QWidget* label = screen.form().control("Label17");
  const QString first = labelText("Label17");
  QTest::mouseClick(label, Qt::LeftButton);
  QTest::mouseDClick(label, Qt::LeftButton);
  QTest::mouseRelease(label, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(opened, 0);
  EXPECT_NE(labelText("Label17"), first);
  EXPECT_EQ(screen.model().text("Label17"), labelText("Label17"));

  release("Frame1");
  EXPECT_EQ(opened, 1);
}

TEST_F(EstimateTakeOverTest, NewCarRecordClickMakesItTheSlipWithItsLines) {
  schema::fixtures::addRow(common::MainDb(), "sinsya",
                           {{"den_no", "900001"},
                            {"t3_9", "ノア"},
                            {"t3_2", "佐藤"},
                            {"t5_1", 2800000},
                            {"sdate", "2025/01/01"},
                            {"tax", 0.1},
                            {"l71_kin", 30000},
                            {"l71_suu", 2}});
  addLine("sin_op1", "900001", 1, "ナビ", 20000);
  addLine("sin_op1", "900001", 2, "マット", 10000);
  nextPick = "900001";
  nextMode = "sin";
  release("Frame6");  // 車両情報
  EXPECT_EQ(boxText("Text3(9)"), "ノア");
  EXPECT_EQ(boxText("Text3(2)"), "佐藤");
  EXPECT_EQ(boxText("Text5(1)"), "2,800,000");
  EXPECT_EQ(labelText("Label999"), "000001");
  EXPECT_EQ(screen.form().control<QTableWidget>("MSFlexGrid1(0)")->rowCount(), 2);
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM mit_t_op1 WHERE den_no = '000001'").toLongLong(), 2);
}

// A stock car whose name is longer than its box: when the clerk is told of
// the cut, the screen already shows the car as it came over, its name cut.
TEST_F(EstimateTakeOverTest, StockCarWithAnOverlongNameShowsTheCutNameWhenTheClerkIsTold) {
  schema::fixtures::addRow(common::MainDb(), "zaiko",
                           {{"den_no", "Z1"},
                            {"iden_no", "S-0042"},
                            {"t1_1", QString(40, QChar(u'車'))},
                            {"syano", "ZRR80-0001"},
                            {"hanbai", 2180000}});
  QStringList shownWhenTold;
  {
    const testsupport::BeforeEachBox reading([&](const platform::MsgBoxCall& call) {
      if (call.text == QString::fromUtf16(common::kTooLongMessage))
        shownWhenTold << boxText("Text3(9)") << boxText("Text4(1)") << boxText("Text5(1)");
    });
    nextPick = "S-0042";
    nextMode = "car";
    release("Frame6");  // 車両情報
  }
  EXPECT_EQ(shownWhenTold, (QStringList{QString(17, QChar(u'車')), "ZRR80-0001", "2,180,000"}));
  EXPECT_EQ(boxText("Text3(9)"), QString(17, QChar(u'車')));
}

// A take-over or an option window clicked while the clerk is still typing
// in a box: the frame takes no focus, so the box is left first, as a key
// that acts leaves it, and what was typed is kept on the screen and in the
// work record.
TEST_F(EstimateTakeOverTest, TextTypedBeforeAClickOnAFrameIsKept) {
  schema::fixtures::addRow(common::MainDb(), "zaiko",
                           {{"den_no", "Z1"}, {"iden_no", "S-0042"}, {"t1_1", "プリウス"}, {"hanbai", 2180000}});
  screen.pickWindows().optionLines = [](pickers::HostLabels&) {};
  screen.form().show();
  screen.form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.form()));
  const struct {
    const char* frame;
    const char* typed;
  } clicks[] = {{"Frame6", "東京都港区1-2-3"}, {"Frame4", "横浜市中区4-5"}};  // 車両情報, 付属品・特別仕様
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.frame);
    auto* address = screen.form().control<QLineEdit>("Text3(4)");
    address->setFocus();
    address->selectAll();
    testsupport::enterText(address, testsupport::Entry::Keys, QString::fromUtf8(click.typed));
    nextPick = "S-0042";
    nextMode = "car";
    release(click.frame);
    EXPECT_EQ(boxText("Text3(4)"), QString::fromUtf8(click.typed));
    EXPECT_EQ(common::MainDb().scalar("SELECT t3_4 FROM mit_tmp").toString(), QString::fromUtf8(click.typed));
  }
  EXPECT_EQ(boxText("Text3(9)"), "プリウス");
}

}  // namespace
