/*
 * Tests SlipOptions on the pick-slip fixture: each Op_Show_p call shows the option window, then
 * recounts the lines held in mit_t_op1 (group 0) and mit_t_op2 (group 1). The counts and totals go
 * into the record's l71/l72 fields and the work values, and their sum goes into the t5_4 amount
 * box.
 */
#include <gtest/gtest.h>

#include "slips/slipoptions.h"
#include "sliptakeoverfixture.h"

using namespace slips;
using slips::testing::PickSlipTest;

namespace {

class SlipOptionsTest : public PickSlipTest {
 protected:
  SlipOptions options{record(), windows};
};

TEST_F(SlipOptionsTest, NoLinesGiveZeroCountsAndAnEmptyAmountBox) {
  // A stale amount is preset, so the test shows that with no lines the box is emptied, not set to
  // 0.
  record().setField("t5_4", "12,000");
  options.Op_Show_p();
  EXPECT_EQ(asked, QStringList{"op:000010"});
  for (const char* column : {"l71_kin", "l71_suu", "l72_kin", "l72_suu"}) {
    EXPECT_EQ(record().field(column), "0") << column;
    EXPECT_EQ(workValue(column).toLongLong(), 0) << column;
  }
  EXPECT_EQ(record().field("t5_4"), "");
  EXPECT_TRUE(options.lines(0).empty());
}

TEST_F(SlipOptionsTest, LinesAddedInTheWindowAreCountedTotalledAndCarriedIntoTheAmounts) {
  record().setField("t5_1", "2,000,000");
  onOptionLines = [this](pickers::HostLabels& labels) {
    int id = 1;
    // Three accessory lines: 10000 + 20000 + 5000 gives l71_kin 35000 and l71_suu 3.
    for (qint64 kin : {10000, 20000, 5000}) addLine("mit_t_op1", labels.Label999, id++, "付属品", kin);
    addLine("mit_t_op2", labels.Label999, 1, "特別仕様", 12345678);
    labels.Label71 = "999";  // what the window says is recounted from the lines
  };
  options.Op_Show_p();
  EXPECT_EQ(record().field("l71_suu"), "3");
  EXPECT_EQ(record().field("l71_kin"), "35000");
  EXPECT_EQ(record().field("l72_suu"), "1");
  EXPECT_EQ(record().field("l72_kin"), "12345678");  // exact, however long
  // 35000 + 12345678 = 12380678, written with thousands separators over the earlier 2,000,000.
  EXPECT_EQ(record().field("t5_4"), "12,380,678");
  EXPECT_EQ(workValue("l71_kin").toLongLong(), 35000);
  EXPECT_EQ(workValue("l72_suu").toLongLong(), 1);
  EXPECT_EQ(workValue("t5_4").toLongLong(), 12380678);
  // The totals after it: the store price plus options.
  EXPECT_NE(record().field("l58"), "");
  ASSERT_EQ(options.lines(0).size(), 3u);
  EXPECT_EQ(options.lines(0)[1].kin, "20000");
  EXPECT_EQ(options.lines(1)[0].na, "特別仕様");

  // Only accessories: 35,000.
  db.execute("DELETE FROM mit_t_op2");
  // With the callback cleared, the window adds no lines, so only the mit_t_op1 lines left in the
  // table are counted.
  onOptionLines = {};
  options.Op_Show_p();
  EXPECT_EQ(record().field("t5_4"), "35,000");
}

}  // namespace
