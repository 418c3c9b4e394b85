// Picks into the sale slip through the window: a stock car or a new-car
// record into a new slip, the trade-in, the taxes and the option lines, and
// the frames that do nothing on a loaded sale or without the link.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "platform/colours.h"
#include "platform/forms_datebox.h"
#include "sale/tests/salewindow.h"
#include "slips/sliptaxframe.h"

namespace saletest {
namespace {

class SalePicksTest : public SaleWindowTest {
 protected:
  void click(const QString& name) {
    QTest::mouseClick(box(name), Qt::LeftButton, {}, QPoint(20, 5));
    QApplication::processEvents();
  }
};

TEST_F(SalePicksTest, AStockCarFillsTheNewSlipUnderItsOwnNumber) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {"42", "System_DenNo"});
    db.execute("INSERT INTO zaiko (den_no, iden_no, t1_1, t1_2, syano, hanbai, l27, delfr) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
               {"Z0001", "S0001", "プリウス", "Sツーリング", "ZVW-123456", 2300000, 1800000});
  }
  start();
  int lists = 0;
  screen->pickWindows().slipList = [&lists] {
    ++lists;
    pickers::pickContext().Win_Ret = "S0001";
  };
  // No: nothing changes.
  msgBoxes().queueAnswers({platform::mb::No});
  click("Frame8");
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(text("Text3(9)"), "");
  msgBoxes().queueAnswers({platform::mb::Yes});
  click("Frame8");
  EXPECT_EQ(text("Label999"), "000042");
  EXPECT_EQ(text("Text3(9)"), "プリウス");
  EXPECT_EQ(text("Text4(1)"), "ZVW-123456");
  EXPECT_EQ(text("Text5(1)"), "2,300,000");
  EXPECT_EQ(text("Label77"), "S0001");
  EXPECT_EQ(work("t15").toLongLong(), 1800000);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  for (const char* name : {"WriB", "DTPicker1", "Combo5"}) EXPECT_TRUE(box(name)->isEnabled()) << name;
}

TEST_F(SalePicksTest, FramesThatDoNothing) {
  platform::Database::open(fixture.data + "/dolka5.mdb")
      .execute("INSERT INTO tyumon (den_no, date, t3_9) VALUES (?, ?, ?)", {"000005", "2025/06/01", "アクア"});
  start();
  int windows = 0;
  screen->pickWindows().slipList = [&windows] { ++windows; };
  screen->pickWindows().masterLookup = [&windows] { ++windows; };
  // The link is closed and SeibiErrMsgOn false: customer, trade-in, insurer, staff.
  for (const char* name : {"Frame13", "Frame7", "Label87"}) click(QString::fromLatin1(name));
  QTest::mousePress(box("Frame5"), Qt::LeftButton, {}, QPoint(20, 5));
  QTest::mouseRelease(box("Frame5"), Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_EQ(windows, 0);
  EXPECT_TRUE(msgBoxes().calls().empty());
  // A loaded sale: the vehicle and the customer frames do nothing.
  picked = "000005";
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  ASSERT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  for (const char* name : {"Frame8", "Frame13"}) click(QString::fromLatin1(name));
  EXPECT_EQ(windows, 0);
}

}  // namespace
}  // namespace saletest

// ---- the new-car record, the trade-in, the taxes and the option lines ----

namespace saletest {
namespace {

using schema::DatabaseKind;
using schema::fixtures::addRow;

// Runs `act` on the pick-up window named `name` once it is shown modally.
void onWindow(const QString& name, std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [name, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return act(w);
    ADD_FAILURE() << "no window " << name.toStdString();
  });
}

QTableView* gridOf(QWidget* window) { return window->findChild<QTableView*>("MSFlexGrid1"); }

// The cells of one column of a pick-up window's list.
QStringList cellsOf(QWidget* window, int column) {
  QStringList out;
  QAbstractItemModel* m = gridOf(window)->model();
  for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
  return out;
}

class SaleTakeOverTest : public SalePicksTest {
 protected:
  // A click that opens a pick-up window; the sale window is active again
  // afterwards, as it is when the modal window has closed.
  void clickThrough(const QString& name) {
    click(name);
    frametest::activate(screen->form());
  }
  platform::Database main() { return platform::Database::open(fixture.data + "/dolka5.mdb"); }
  // The sister product's database as an open link.
  void link() {
    sister = schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb", DatabaseKind::Maintenance);
    common::dbModule().SeibiDb = sister;
    common::dbModule().SeibiOn = true;
  }
  QString taxRow(const QString& number) {
    platform::Recordset rs = common::MainDb().snapshot("SELECT * FROM tax_op2 WHERE den_no = ?", {number});
    QStringList cells;
    for (int i = 0; i < rs.fieldCount() && !rs.isEmpty(); ++i) cells << rs.value(i).toString();
    return cells.join('|');
  }
  // The box that has the focus in the sale window (a pick-up window just
  // closed may leave the application without an active window offscreen).
  QString focusedInForm() { return screen->view().boxOf(screen->form().focusWidget()); }
  QColor frameColour(const QString& name) { return testsupport::shownFrameColour(box(name)); }
  platform::Database sister;
};

// 車両情報 with tyumon_Sentaku "True": the list opens on the new-car records,
// and the record picked becomes the slip under the counter's number.
TEST_F(SaleTakeOverTest, ANewCarRecordBecomesTheSlipFromTheVehicleList) {
  {
    auto db = main();
    db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {"42", "System_DenNo"});
    estimatetest::addIni(db, "tyumon_Sentaku", "True");
    addRow(db, "sinsya",
           {{"den_no", "900001"}, {"sdate", "2025/01/15"}, {"t3_9", "ノート"}, {"t3_2", "佐藤 花子"},
            {"tco", "C001"}, {"t5_1", 3000000}, {"l70", "900001"}, {"sden_no", "900001"}, {"tax", 0.08}});
    addRow(db, "sin_op1", {{"den_no", "900001"}, {"id", 1}, {"na", "ナビ"}, {"kin", 20000}});
    addRow(db, "sin_op1", {{"den_no", "900001"}, {"id", 2}, {"na", "マット"}, {"kin", 10000}});
    addRow(db, "sin_op2", {{"den_no", "900001"}, {"id", 1}, {"na", "寒冷地仕様"}, {"kin", 15000}});
    addRow(db, "tax_op2", {{"den_no", "900001"}, {"co", "01"}, {"na", "新車の税"}, {"car6", 30500},
                           {"jyu", 24600}, {"jibco", 5}, {"jib36", 35950}, {"jib", 35950}});
  }
  start();
  const QString recordTaxes = taxRow("900001");
  bool onNewCars = false;
  onWindow("窓", [&onNewCars](QWidget* w) {
    onNewCars = w->findChild<QRadioButton*>("Option1")->isChecked();
    EXPECT_EQ(pickers::pickContext().Win_Mode, "sin");
    QTest::keyClick(gridOf(w), Qt::Key_Space);
  });
  msgBoxes().queueAnswers({platform::mb::Yes});
  clickThrough("Frame8");
  EXPECT_TRUE(onNewCars);
  EXPECT_EQ(text("Label999"), "000042");
  EXPECT_EQ(text("Label73"), "900001");
  EXPECT_EQ(work("den_no").toString(), "000042");
  EXPECT_EQ(work("sden_no").toString(), "900001");
  EXPECT_EQ(work("date").toString(), "2025/06/30");
  EXPECT_EQ(work("tco").toString(), "");
  EXPECT_EQ(text("Label65"), "0.1");
  EXPECT_EQ(text("Text3(2)"), "佐藤 花子");
  EXPECT_EQ(text("Text5(1)"), "3,000,000");
  EXPECT_EQ(common::DBGetF(common::IniKey::System_DenNo), "42");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(focusedInForm(), "Text3(1)");
  // The record's lines, renumbered, in both grids.
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM tyu_t_op1 WHERE den_no = '000042'").toInt(), 2);
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM tyu_t_op2 WHERE den_no = '000042'").toInt(), 1);
  EXPECT_EQ(screen->form().control<QTableWidget>("MSFlexGrid1(0)")->rowCount(), 2);
  EXPECT_EQ(screen->form().control<QTableWidget>("MSFlexGrid1(1)")->rowCount(), 1);
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM sin_op1 WHERE den_no = '900001'").toInt(), 2);

  // The slip's taxes are its own row: editing them leaves the record's.
  EXPECT_EQ(work("l70").toString(), "000042");
  EXPECT_EQ(frameColour("Frame1"), platform::colourFromBgr(slips::kTaxRowLinkedColour));
  screen->pickWindows().taxInsurance = [](pickers::HostLabels& labels) {
    common::MainDb().execute("UPDATE tax_op2 SET car6 = ? WHERE den_no = ?", {45000, labels.Label70});
  };
  click("Frame1");
  EXPECT_EQ(text("Text6(2)"), "45,000");
  EXPECT_EQ(taxRow("900001"), recordTaxes);

  // Saved: no stock write-back, the record and its taxes as they were.
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes, platform::mb::Yes, platform::mb::Yes});
  key(Qt::Key_F12);
  EXPECT_EQ(msgBoxes().texts(), QStringList{}) << msgBoxes().texts().join("/").toStdString();
  EXPECT_EQ(common::MainDb().scalar("SELECT sden_no FROM tyumon WHERE den_no = '000042'").toString(), "900001");
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM tyu_op1 WHERE den_no = '000042'").toInt(), 2);
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM sinsya WHERE den_no = '900001'").toInt(), 1);
  EXPECT_EQ(taxRow("900001"), recordTaxes);
}

// 下取明細: the customer's vehicles by the name as shown, taken literally;
// the vehicle picked fills the trade-in boxes; nothing picked still writes
// and takes the focus to the vehicle name.
TEST_F(SaleTakeOverTest, TradeInListsTheCustomersVehiclesByNameAndFillsTheBoxes) {
  start();
  link();
  addRow(sister, "syaryo",
         {{"co", "V1"}, {"na", "品川 300 あ 12-34"}, {"siyouna", "山田%太郎"}, {"syamei", "プリウス"},
          {"syonen", "H30"}, {"katasiki", "ZVW50"}, {"date42", "2026/03/31"}, {"syano", "ZVW50-1234567"}},
         DatabaseKind::Maintenance);
  addRow(sister, "syaryo", {{"co", "V2"}, {"siyouna", "山田一太郎"}, {"syamei", "アクア"}}, DatabaseKind::Maintenance);
  addRow(sister, "syaryo", {{"co", "V3"}, {"siyouna", "O'Brien"}, {"syamei", "フィット"}}, DatabaseKind::Maintenance);
  addRow(sister, "syaryo", {{"co", "V4"}, {"syamei", "名義なし"}}, DatabaseKind::Maintenance);
  type("Text3(2)", "山田%太郎", Qt::Key_Tab);
  QStringList listed;
  onWindow("tokui", [&listed](QWidget* w) {
    listed = cellsOf(w, 0);
    QTest::keyClick(gridOf(w), Qt::Key_Return);
  });
  clickThrough("Frame7");
  EXPECT_EQ(listed, QStringList{"V1"});
  const std::pair<const char*, const char*> boxes[] = {{"Text9(1)", "プリウス"}, {"Text9(2)", "品川 300 あ 12-34"},
                                                       {"Text9(3)", "ZVW50"},    {"Text9(4)", "ZVW50-1234567"},
                                                       {"Text9(5)", "H30"}};
  for (const auto& [name, shown] : boxes) EXPECT_EQ(text(name), shown) << name;
  EXPECT_EQ(screen->form().control<platform::forms::DateBox>("DTPicker4")->value(), QDate(2026, 3, 31));
  EXPECT_EQ(work("t9_1").toString(), "プリウス");
  EXPECT_EQ(work("dtp4").toString(), "2026/03/31");
  EXPECT_EQ(focusedInForm(), "Text9(1)");

  // A name with a quote matches itself; an empty name lists every vehicle
  // that has a user name; Esc picks nothing.
  const struct {
    const char* name;
    QStringList codes;
  } cases[] = {{"O'Brien", {"V3"}}, {"", {"V3", "V1", "V2"}}, {"_", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    focusOn("Text3(2)");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    type("Text3(2)", QString::fromUtf8(c.name), Qt::Key_Tab);
    type("Text9(1)", "手入力", Qt::Key_Tab);
    focusOn("Text3(5)");
    onWindow("tokui", [&listed](QWidget* w) {
      listed = cellsOf(w, 0);
      QTest::keyClick(gridOf(w), Qt::Key_Escape);
    });
    clickThrough("Frame7");
    EXPECT_EQ(listed, c.codes);
    EXPECT_EQ(text("Text9(1)"), "手入力");
    EXPECT_EQ(work("t9_1").toString(), "手入力");
    EXPECT_EQ(focusedInForm(), "Text9(1)");
  }
}

// Customer, insurer and staff from the link: each window's pick in its
// boxes; the link closed with its message switched on: the message alone.
TEST_F(SaleTakeOverTest, LinkedPicksFillTheirBoxesOrGiveTheLinkMessage) {
  start();
  link();
  addRow(sister, "tokui", {{"co", "0007"}, {"kn", "ﾔﾏﾀﾞ"}, {"na", "山田 太郎 "}, {"mail", "100-0001"},
                          {"addres01", "東京都千代田区"}, {"tel1", "03-1111-2222"}}, DatabaseKind::Maintenance);
  addRow(sister, "hoken", {{"co", "H1"}, {"na", "南北火災"}}, DatabaseKind::Maintenance);
  addRow(sister, "tantou", {{"co", "T1"}, {"na", "担当一"}}, DatabaseKind::Maintenance);
  type("Text3(6)", "山田商店", Qt::Key_Tab);
  const struct {
    const char* frame;
    bool press;
    const char* box;
    const char* shown;
  } cases[] = {{"Frame13", false, "Text3(2)", "山田 太郎"},
               {"Label87", false, "Text12(5)", "南北火災"},
               {"Frame5", true, "Text12(6)", "担当一"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    onWindow("tokui", [](QWidget* w) { QTest::keyClick(gridOf(w), Qt::Key_Return); });
    if (c.press)
      QTest::mousePress(box(c.frame), Qt::LeftButton, {}, QPoint(20, 5));
    else
      click(c.frame);
    frametest::activate(screen->form());
    if (c.press) QTest::mouseRelease(box(c.frame), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(text(c.box), c.shown);
  }
  EXPECT_EQ(text("Text3(1)"), "ﾔﾏﾀﾞ");
  EXPECT_EQ(text("Text3(4)"), "東京都千代田区");
  EXPECT_EQ(text("Text3(6)"), "山田商店");
  EXPECT_EQ(work("t3_2").toString(), "山田 太郎");
  screen->model().Writ_p();
  EXPECT_EQ(work("t12_5").toString(), "南北火災");
  EXPECT_EQ(work("t12_6").toString(), "担当一");

  common::dbModule().SeibiOn = false;
  common::dbModule().SeibiErrMsgOn = true;
  for (const char* frame : {"Frame13", "Frame7", "Label87"}) {
    msgBoxes().reset();
    click(frame);
    EXPECT_EQ(msgBoxes().texts(),
              QStringList{"メカリオンとの連動設定が必要です。\r\n\r\nこの、メッセージは、初期設定で停止できます。"})
        << frame;
  }
}

// 税金・保険・等 on the sale: the row's months "24" from jibco 3 and the
// premium from jib; the insurance box left looks its period up; no row
// after the window: button face and nothing imported.
TEST_F(SaleTakeOverTest, TaxWindowImportsTheRowOrUnlinksWithoutOne) {
  start();
  screen->pickWindows().taxInsurance = [](pickers::HostLabels& labels) {
    addRow(common::MainDb(), "tax_op2",
           {{"den_no", labels.Label999}, {"co", "01"}, {"na", "普通車"}, {"car6", 29500}, {"jyu", 24600},
            {"jibco", 3}, {"jib24", 17650}, {"jib36", 23690}, {"jib", 17650}});
    labels.Label70 = labels.Label999;
  };
  click("Frame1");
  EXPECT_EQ(frameColour("Frame1"), platform::colourFromBgr(slips::kTaxRowLinkedColour));
  EXPECT_EQ(text("Text6(1)"), "6");
  EXPECT_EQ(text("Text6(2)"), "29,500");
  EXPECT_EQ(text("Combo3"), "24,600");
  EXPECT_EQ(text("Text6(5)"), "24");
  EXPECT_EQ(text("Text6(6)"), "17,650");
  EXPECT_EQ(work("t6_6").toLongLong(), 17650);
  EXPECT_EQ(work("l70").toString(), "000001");
  type("Text6(5)", "36", Qt::Key_Tab);
  focusOn("Text3(1)");
  EXPECT_EQ(text("Text6(6)"), "23,690");
  EXPECT_EQ(work("t6_6").toLongLong(), 23690);

  // The window deletes the row: button face, the boxes as they were.
  screen->pickWindows().taxInsurance = [](pickers::HostLabels& labels) {
    common::MainDb().execute("DELETE FROM tax_op2 WHERE den_no = ?", {labels.Label70});
    labels.Label70.clear();
  };
  click("Frame1");
  EXPECT_EQ(frameColour("Frame1"), platform::buttonFaceColour());
  EXPECT_EQ(text("Text6(2)"), "29,500");
  EXPECT_EQ(text("Text6(6)"), "23,690");
  type("Text6(5)", "24", Qt::Key_Tab);
  focusOn("Text3(1)");
  EXPECT_EQ(text("Text6(6)"), "23,690");
}

// The weight tax's months box looks nothing up, with a row or without.
TEST_F(SaleTakeOverTest, WeightTaxMonthsLookNothingUp) {
  start();
  screen->pickWindows().taxInsurance = [](pickers::HostLabels& labels) {
    addRow(common::MainDb(), "tax_op2",
           {{"den_no", labels.Label999}, {"co", "01"}, {"jibco", 1}, {"jib12", 12000}, {"jib24", 17650},
            {"jib", 12000}});
    labels.Label70 = labels.Label999;
  };
  click("Frame1");
  ASSERT_EQ(text("Text6(6)"), "12,000");
  type("Text6(4)", "24", Qt::Key_Tab);
  focusOn("Text3(1)");
  EXPECT_EQ(text("Text6(6)"), "12,000");
  EXPECT_EQ(text("Text6(5)"), "12");
}

// The option window closed without a change: the lines are recounted from
// the tables, the window's own totals overwritten, Text5(4) rewritten.
TEST_F(SaleTakeOverTest, OptionWindowClosedUnchangedRecountsAndRewritesTheAmount) {
  start();
  common::MainDb().execute("INSERT INTO tyu_t_op1 (den_no, id, na, kin) VALUES (?, 1, ?, ?)", {"000001", "マット", 10000});
  common::MainDb().execute("INSERT INTO tyu_t_op1 (den_no, id, na, kin) VALUES (?, 2, ?, ?)", {"000001", "バイザー", 25000});
  common::MainDb().execute("INSERT INTO tyu_t_op2 (den_no, id, na, kin) VALUES (?, 1, ?, ?)", {"000001", "ナビ", 200000});
  type("Text5(1)", "2000000", Qt::Key_Tab);
  for (const char* where : {"Frame4", "MSFlexGrid1(1)"}) {
    SCOPED_TRACE(where);
    type("Text5(4)", "1", Qt::Key_Tab);
    screen->pickWindows().optionLines = [](pickers::HostLabels& labels) {
      labels.Label71 = "999";
      labels.Label72 = "999";
    };
    if (QString(where) == "Frame4")
      click(where);
    else
      QTest::mouseClick(screen->form().control<QTableWidget>(where)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(text("Label71"), "35000");
    EXPECT_EQ(text("Label72"), "200000");
    EXPECT_EQ(text("Label75"), "2");
    EXPECT_EQ(text("Label76"), "1");
    EXPECT_EQ(text("Text5(4)"), "235,000");
    EXPECT_EQ(work("t5_4").toLongLong(), 235000);
    EXPECT_EQ(work("l71_kin").toLongLong(), 35000);
  }
}

}  // namespace
}  // namespace saletest
