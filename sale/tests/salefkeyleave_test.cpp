// F12 on the sale window saves what the screen shows: a fee name and a
// vehicle type still being typed are left first, as a click on the save
// button leaves them.
#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "sale/tests/salewindow.h"

namespace saletest {
namespace {

using SaleFunctionKeyTest = SaleWindowTest;

TEST_F(SaleFunctionKeyTest, BoxesBeingTypedAreSavedByF12) {
  start();
  type("Text3(9)", "プリウス");
  type("Combo7(2)", "抹消手続 ", Qt::Key_unknown);
  key(Qt::Key_F12);
  auto& db = common::MainDb();
  ASSERT_EQ(count("tyumon"), 1);
  EXPECT_EQ(db.scalar("SELECT co7_2 FROM tyumon").toString(), "抹消手続");

  // The vehicle type of the next slip sets its rate before it is saved.
  type("Text3(9)", "ウェルキャブ");
  type("Combo5", "福祉車両", Qt::Key_unknown);
  key(Qt::Key_F12);
  ASSERT_EQ(count("tyumon"), 2);
  EXPECT_EQ(db.scalar("SELECT tax FROM tyumon WHERE t3_9 = ?", {"ウェルキャブ"}).toDouble(), 0.0);
  // The slip after it has no type: the ordinary rate.
  EXPECT_EQ(text("Label65"), "0.1");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

}  // namespace
}  // namespace saletest
