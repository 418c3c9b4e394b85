// Picks into the sale slip through the window: a stock car into a new slip,
// and the frames that do nothing on a loaded sale or without the link.
#include <gtest/gtest.h>

#include "sale/tests/salewindow.h"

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
