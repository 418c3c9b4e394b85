// The amounts of a new-car record: the engine's calculations as the new-car
// screen runs them (the trade-in total without the recycling deposit, the
// total payment without the instalment fee), and amounts beyond the range
// of a box refused on the screen.
#include <gtest/gtest.h>

#include "newcar/tests/newcarrecordwindow.h"
#include "slips/slipamounts.h"
#include "slips/tests/slipfixture.h"

namespace {

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;
using F = SlipField;

// Every case runs on the new-car variant of the amounts engine.
const SlipVariant& newCar() { return newCarFamily().amounts; }

// One table row: the boxes set before the run, the instalment flag, the procedure called through a
// member pointer, and the boxes expected after it.
struct AmountCase {
  const char* name;
  Boxes given;
  bool kappu;
  void (SlipAmounts::*run)();
  Boxes expected;
};

// Builds a fresh slip for each case, so nothing carries over between rows. At the end it asserts
// that no case raised a message box.
void runCases(const std::vector<AmountCase>& cases) {
  msgBoxes().reset();
  for (const AmountCase& c : cases) {
    SlipAmounts slip = slipWith(newCar(), c.given, c.kappu);
    (slip.*c.run)();
    expectBoxes(slip, c.expected, c.name);
  }
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// A plan left by an earlier run, to see which boxes a run keeps.
const Boxes kEarlierPlan = {{F::t5_11, "9"}, {F::t10_6, "11"}, {F::t10_7, "1"}, {F::t10_8, "10"}, {F::t10_9, "5"}};

// Takes its first list by value, so kEarlierPlan and other shared lists stay unchanged. The extra
// boxes go after the given ones.
Boxes plus(Boxes boxes, const Boxes& more) {
  boxes.insert(boxes.end(), more.begin(), more.end());
  return boxes;
}

}  // namespace

TEST(NewCarAmounts, TotalsOfARecord) {
  // The instalment case keeps l40 at 1,000,000 although the fee is 102,285. The last case expects
  // 4,999,999,995 exactly, a sum beyond a 32-bit int.
  runCases({
      {"price less discount at 10 %",
       {{F::t5_1, "2,000,000"}, {F::t5_2, "100,000"}, {F::tax, "0.1"}}, false, &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "1,900,000"}, {F::t5_7, "1,900,000"}, {F::t10_1, "1,900,000"}, {F::l58, "172,727"},
        {F::l62, "172,727"}, {F::l40, "1,900,000"}, {F::l63, ""}}},
      {"trade-in less the debt, without the deposit; its tax from the credit less the deposit",
       {{F::t5_1, "2,000,000"}, {F::t5_2, "100,000"}, {F::t9_10, "300,000"}, {F::t9_11, "50,000"},
        {F::t9_12, "10,000"}, {F::tax, "0.1"}},
       false, &SlipAmounts::Sitadori_Calc_p,
       {{F::l38, "250,000"}, {F::t5_10, "250,000"}, {F::t5_7, "1,900,000"}, {F::t10_1, "1,650,000"},
        {F::l40, "1,650,000"}, {F::l63, "21,818"}, {F::l62, "172,727"}}},
      {"the total payment leaves the instalment fee out",
       {{F::t5_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}, {F::tax, "0.1"}}, true,
       &SlipAmounts::ReCalcAll_p, {{F::t5_11, "102,285"}, {F::l40, "1,000,000"}}},
      {"price 0 keeps the delivered price", {{F::t5_1, "0"}, {F::t5_3, "1,500,000"}}, false,
       &SlipAmounts::ReCalcAll_p, {{F::t5_3, "1,500,000"}, {F::t5_7, "1,500,000"}}},
      {"price empty keeps the delivered price", {{F::t5_3, "1,500,000"}}, false, &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "1,500,000"}, {F::l40, "1,500,000"}}},
      {"all boxes empty", {}, false, &SlipAmounts::recalcBeforeWrite,
       {{F::t5_3, ""}, {F::t5_6, ""}, {F::t5_7, ""}, {F::t5_10, ""}, {F::t10_1, ""}, {F::l40, ""},
        {F::l58, ""}, {F::l61, ""}, {F::l62, "0"}, {F::l63, ""}, {F::l43, ""}, {F::l109, ""}, {F::l38, ""}}},
      {"letters count 0 without a message",
       {{F::t5_1, "abc"}, {F::t5_3, "500"}, {F::t7_1, "abc"}, {F::t9_10, "x"}}, false,
       &SlipAmounts::recalcBeforeWrite,
       {{F::t5_1, "abc"}, {F::t5_3, "500"}, {F::t7_13, ""}, {F::t5_7, "500"}, {F::l38, ""}}},
      {"section sums round a half to even", {{F::t7_1, "2.5"}, {F::t8_1, "3.5"}}, false,
       &SlipAmounts::recalcBeforeWrite, {{F::t7_13, "2"}, {F::t8_8, "4"}, {F::t5_6, "6"}}},
      {"taxes, fees and recycling into the fees total",
       {{F::t6_2, "30,500"}, {F::com3, "24,600"}, {F::t7_1, "33,000"}, {F::t13_1, "10,000"},
        {F::t13_5, "380"}, {F::tax, "0.1"}},
       false, &SlipAmounts::recalcBeforeWrite,
       {{F::l109, "55,100"}, {F::t7_6, "380"}, {F::t7_13, "33,380"}, {F::t8_4, "10,000"}, {F::t8_8, "10,000"},
        {F::t5_6, "98,480"}, {F::l61, "3,035"}, {F::l62, "3,035"}}},
      {"profit from the cost", {{F::t5_1, "1,000,000"}, {F::t15, "800,000"}}, false, &SlipAmounts::ReCalcAll_p,
       {{F::l43, "200,000"}}},
      {"boxes at the largest amount add up exactly",
       {{F::t5_1, "999,999,999"}, {F::t5_4, "999,999,999"}, {F::t5_5, "999,999,999"}, {F::t7_1, "999,999,999"},
        {F::t7_2, "999,999,999"}, {F::tax, "0.1"}},
       false, &SlipAmounts::Fee7_Sum_p,
       {{F::t7_13, "1,999,999,998"}, {F::t5_7, "4,999,999,995"}, {F::l40, "4,999,999,995"},
        {F::l58, "90,909,091"}, {F::l61, "181,818,182"}, {F::l62, "454,545,455"}}},
  });
}

// Plan numbers: 59 payments of 18,300 plus one of 22,585 come to 1,102,285, which is the 1,000,000
// plus the 102,285 fee. With two bonuses of 100,000 the payments become 15,000 and 17,285 and
// still reach that total. With one payment and a 100,000 bonus: 1,000,000 + 3,250 − 100,000 =
// 903,250.
TEST(NewCarAmounts, InstalmentPlan) {
  const Boxes loan = {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}};
  // A missing rate or count empties the fee but keeps the earlier plan's boxes. A 2,000,000 down
  // payment on a 1,000,000 sale turns every plan amount negative by the same figures.
  runCases({
      {"1,000,000 at 3.9 % in 60", loan, true, &SlipAmounts::Kappu_Calc_p,
       {{F::t5_11, "102,285"}, {F::t10_8, "18,300"}, {F::t10_9, "59"}, {F::t10_6, "22,585"}, {F::t10_7, "1"}}},
      {"with a bonus of 100,000 twice", plus(loan, {{F::t10_4, "100,000"}, {F::t10_5, "2"}}), true,
       &SlipAmounts::Kappu_Calc_p, {{F::t5_11, "102,285"}, {F::t10_8, "15,000"}, {F::t10_6, "17,285"}}},
      {"flag off: the fee and the plan untouched", plus(kEarlierPlan, {{F::t5_1, "1,000,000"}, {F::t10_2, "3.9"},
                                                                       {F::t10_3, "60"}}),
       false, &SlipAmounts::ReCalcAll_p, plus(kEarlierPlan, {{F::t10_1, "1,000,000"}})},
      {"rate 0: the fee empty, the plan kept", plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_3, "60"}}),
       true, &SlipAmounts::Kappu_Calc_p,
       {{F::t5_11, ""}, {F::t10_6, "11"}, {F::t10_7, "1"}, {F::t10_8, "10"}, {F::t10_9, "5"}}},
      {"no count: the fee empty, the plan kept", plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}}),
       true, &SlipAmounts::Kappu_Calc_p, {{F::t5_11, ""}, {F::t10_6, "11"}, {F::t10_8, "10"}}},
      {"down payment above the cash sale",
       {{F::t5_1, "1,000,000"}, {F::t5_8, "2,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}}, true,
       &SlipAmounts::ReCalcAll_p,
       {{F::t10_1, "-1,000,000"}, {F::t5_11, "-102,285"}, {F::t10_8, "-18,300"}, {F::t10_6, "-22,585"},
        {F::l40, "1,000,000"}}},
      {"one payment", plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "1"},
                                          {F::t10_4, "100,000"}, {F::t10_5, "1"}}),
       true, &SlipAmounts::Kappu_Calc_p,
       {{F::t5_11, "3,250"}, {F::t10_9, "0"}, {F::t10_6, "903,250"}, {F::t10_7, "1"}}},
  });
}

// A negative rate makes the plan fail: it shows one message, empties the fee and leaves the
// earlier plan's 11 in place.
TEST(NewCarAmounts, FailedPlanSaysSoAndEmptiesTheFee) {
  msgBoxes().reset();
  SlipAmounts slip = slipWith(
      newCar(), plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_2, "-1200"}, {F::t10_3, "60"}}), true);
  slip.Kappu_Calc_p();
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(kInstalmentFailedMessage)});
  EXPECT_EQ(slip.text(F::t5_11), "");
  EXPECT_EQ(slip.text(F::t10_6), "11");
}

// The procedures' chain: each entry point ends in the main recalculation,
// which asks for the plan and its totals written; the trade-in total then
// asks for the amount section.
TEST(NewCarAmounts, ChainOfTheProcedures) {
  // Records, in order, each part the engine asks to have written.
  std::vector<SlipWriter> written;
  // Built with no boxes filled, so only the order of the writes is seen.
  SlipAmounts slip(newCar());
  slip.setWriter([&](SlipWriter part) { written.push_back(part); });
  const std::vector once{SlipWriter::Plan, SlipWriter::Totals};
  // Each of these seven entry points ends in the main recalculation, so each writes Plan, then
  // Totals, once.
  for (void (SlipAmounts::*run)() : {&SlipAmounts::Tax_Sum_p, &SlipAmounts::Fee7_Sum_p, &SlipAmounts::Fee8_Sum_p,
                                     &SlipAmounts::Fee_Total_p, &SlipAmounts::ReCalcAll_p, &SlipAmounts::ReCalc_p,
                                     &SlipAmounts::Total_Calc_p}) {
    written.clear();
    (slip.*run)();
    EXPECT_EQ(written, once);
  }
  written.clear();
  // The trade-in total adds a write of the amount section after the plan and totals.
  slip.Sitadori_Calc_p();
  EXPECT_EQ(written, (std::vector{SlipWriter::Plan, SlipWriter::Totals, SlipWriter::Amounts}));
  written.clear();
  // The recycling calculation runs the main recalculation twice, so the pair appears twice.
  slip.Recycle_Calc_p();
  EXPECT_EQ(written, (std::vector{SlipWriter::Plan, SlipWriter::Totals, SlipWriter::Plan, SlipWriter::Totals}));
  written.clear();
  // The plan calculation on its own asks for no write.
  slip.Kappu_Calc_p();
  EXPECT_TRUE(written.empty());
}

// On the screen: an amount beyond the range of a box is refused with its
// message and the box shows what it held; the largest amounts are taken and
// their totals shown whole.
class NewCarAmountRangeTest : public newcartest::NewCarWindowTest {};

// A valid 2,000,000 goes in first, so the refused amount has a value to fall back to.
TEST_F(NewCarAmountRangeTest, AmountsBeyondTheRangeAreRefused) {
  start();
  type("Text5(1)", "2000000");
  msgBoxes().reset();
  // Answers the refusal's message box with Ok.
  msgBoxes().queueAnswers({platform::mb::Ok});
  type("Text5(1)", "1000000000");
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(kAmountTooLargeMessage)});
  // Moving the focus and letting events run lets the leave finish before the boxes are read.
  box("Text5(2)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(text("Text5(1)"), "2,000,000");
  EXPECT_EQ(text("Text5(7)"), "2,000,000");

  msgBoxes().reset();
  // Text7(13) sums to 1,999,999,998. Text5(7) shows 999,999,999 × 2 + 1,999,999,998 =
  // 3,999,999,996, which is read back from sin_tmp as a 64-bit integer.
  for (const char* name : {"Text5(1)", "Text5(5)", "Text7(1)", "Text7(2)"}) type(name, "999999999");
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(text("Text7(13)"), "1,999,999,998");
  EXPECT_EQ(text("Text5(7)"), "3,999,999,996");
  EXPECT_EQ(text("Label40"), "3,999,999,996");
  EXPECT_EQ(common::MainDb().scalar("SELECT l40 FROM sin_tmp").toLongLong(), 3999999996LL);
}
