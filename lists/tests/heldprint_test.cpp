// The list reports printed while another program holds the database so
// that not even a read gets through: the clerk is told once, and no report
// is shown (a register of the year without its rows would pass for one).
#include <gtest/gtest.h>

#include <functional>

#include "lists/orderlistreport.h"
#include "lists/registerreport.h"
#include "lists/stockreports.h"
#include "listsfixture.h"
#include "testsupport/heldwritelock.h"

using namespace lists;
using namespace liststest;
using testsupport::msgBoxes;

namespace {

// The page set-up of the three reports' groups as setup leaves it.
class HeldPrintTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    for (const char* group : {"Kobutu", "Zaiko", "Yoko"}) {
      const std::pair<const char*, const char*> page[] = {{"_Top", "500"}, {"_Left", "500"}, {"_Righ", "500"},
                                                          {"_Bottom", "500"}, {"_Zoom", "-1"}, {"_Color", "2"},
                                                          {"_Copies", "1"}, {"_Orientation", "2"}};
      for (const auto& [key, value] : page) setIni(QString::fromLatin1(group) + key, value);
    }
  }
};

}  // namespace

TEST_F(HeldPrintTest, IsToldOnceAndShowsNothingUntilTheDatabaseIsFree) {
  schema::fixtures::addRow(db, "kobutu", {{"den_no", "000001"}, {"kden_no", "000001"}, {"kdate", "2025/05/06"},
                                          {"t1_1", "カローラ"}, {"a_del", 0}});
  RegisterReport usedGoods;
  StockReports stock;
  OrderListReport orders;
  const struct {
    const char* print;
    std::function<void(RecordingOutput&)> press;
  } prints[] = {
      {"the register of the year", [&](RecordingOutput& out) { usedGoods.show(2025, true, out); }},
      {"the stock list", [&](RecordingOutput& out) { stock.show(StockReport::List, {}, out); }},
      {"the order list", [&](RecordingOutput& out) { orders.show(kToday.addDays(-30), kToday, out); }},
  };
  for (const auto& p : prints) {
    SCOPED_TRACE(p.print);
    RecordingOutput output;
    testsupport::HeldWriteLock holding(testsupport::testFolder() + "/dolka5.mdb",
                                       testsupport::HeldWriteLock::Blocks::ReadersToo);
    msgBoxes().reset();
    p.press(output);
    ASSERT_EQ(msgBoxes().calls().size(), 1u) << msgBoxes().texts().join(" / ").toStdString();
    EXPECT_EQ(msgBoxes().calls()[0].title, "ActiveReport_ReportStart ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("3260\r")) << msgBoxes().calls()[0].text.toStdString();
    EXPECT_TRUE(output.shown.empty());

    // The next press, once the other program has let go, shows the report.
    holding.release();
    msgBoxes().reset();
    p.press(output);
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
    EXPECT_EQ(output.shown.size(), 1u);
  }
}
