/*
 * Tests the instalment-plan calculation Kappu_Calc_p and the fee function instalmentFee beneath
 * it. Each test builds a SlipAmounts through slipWith from a list of box texts, runs the
 * calculation, and checks the boxes with expectBoxes or by reading them back. Message boxes are
 * read through testsupport::msgBoxes. Most tables run on the estimate, sale and new-car variants
 * with the kappu flag on; one test turns the flag off. A randomized test checks, for each of 2000
 * plans, that the payments written add up to the principal plus the fee and that the regular
 * payment is a whole number of hundreds.
 */
#include <gtest/gtest.h>

#include <random>

#include "slips/instalment.h"
#include "slips/slipamounts.h"
#include "slips/tests/slipfixture.h"
#include "testsupport/testsupport.h"

using namespace slips;
using namespace slips::testing;
using common::N_chk;
using common::Number;
using F = SlipField;

namespace {

// A plan left by an earlier run, to see which boxes a run keeps.
const Boxes kEarlierPlan = {{F::t5_11, "9"},  {F::t10_6, "11"}, {F::t10_7, "1"},
                            {F::t10_8, "10"}, {F::t10_9, "5"}};

// Takes the first list by value, so a shared list such as kEarlierPlan is copied rather than
// changed, and appends the second list after it.
Boxes plus(Boxes boxes, const Boxes& more) {
  boxes.insert(boxes.end(), more.begin(), more.end());
  return boxes;
}

// One worked plan: the box texts put in before the run and the boxes compared after it, labelled
// by name in failure messages.
struct PlanCase {
  const char* name;
  Boxes given;
  Boxes expected;
};

}  // namespace

// Each plan row obeys the sum rule of RandomPlansAddUp. For 1,000,000 at 3.9 % in 60, the first
// payment 22,585 plus 59 × 18,300 gives 1,102,285, the principal plus the fee 102,285. A bonus of
// 50,000 on 10 moves 500,000 out of the regular payments: 12,285 + 59 × 10,000 + 500,000. Bonuses
// of 2,000,000 in all leave negative payments: -18,615 + 59 × -14,900 + 2,000,000. The last four
// rows start from kEarlierPlan to show which boxes a run that cannot plan leaves standing.
TEST(KappuCalc, WorkedCasesOnEveryScreen) {
  const PlanCase cases[] = {
      {"1,000,000 at 3.9 % in 60",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}},
       {{F::t5_11, "102,285"}, {F::t10_8, "18,300"}, {F::t10_9, "59"}, {F::t10_6, "22,585"},
        {F::t10_7, "1"}}},
      {"with a bonus of 50,000 on 10",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}, {F::t10_4, "50,000"},
        {F::t10_5, "10"}},
       {{F::t5_11, "102,285"}, {F::t10_8, "10,000"}, {F::t10_9, "59"}, {F::t10_6, "12,285"}}},
      {"with a bonus of 100,000 on 2",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}, {F::t10_4, "100,000"},
        {F::t10_5, "2"}},
       {{F::t5_11, "102,285"}, {F::t10_8, "15,000"}, {F::t10_6, "17,285"}}},
      {"bonus above the principal",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}, {F::t10_4, "200,000"},
        {F::t10_5, "10"}},
       {{F::t5_11, "102,285"}, {F::t10_8, "-14,900"}, {F::t10_6, "-18,615"}}},
      {"one payment",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "1"}},
       {{F::t5_11, "3,250"}, {F::t10_8, "1,003,200"}, {F::t10_9, "0"}, {F::t10_6, "1,003,250"},
        {F::t10_7, "1"}}},
      {"negative principal",
       {{F::t10_1, "-1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}},
       {{F::t5_11, "-102,285"}, {F::t10_8, "-18,300"}, {F::t10_6, "-22,585"}}},
      {"1,200,000 at 2.9 % in 12",
       {{F::t10_1, "1,200,000"}, {F::t10_2, "2.9"}, {F::t10_3, "12"}},
       {{F::t5_11, "18,933"}, {F::t10_8, "101,500"}, {F::t10_9, "11"}, {F::t10_6, "102,433"}}},
      {"a count with a fraction",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "1.5"}},
       {{F::t10_9, "0.5"}}},
      {"rate 0: the fee empties, the plan stays",
       plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_2, "0"}, {F::t10_3, "60"}}),
       {{F::t5_11, ""}, {F::t10_6, "11"}, {F::t10_7, "1"}, {F::t10_8, "10"}, {F::t10_9, "5"}}},
      {"rate empty", plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_3, "60"}}),
       {{F::t5_11, ""}, {F::t10_6, "11"}, {F::t10_8, "10"}}},
      {"count 0", plus(kEarlierPlan, {{F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "0"}}),
       {{F::t5_11, ""}, {F::t10_6, "11"}, {F::t10_8, "10"}}},
      {"principal empty", plus(kEarlierPlan, {{F::t10_2, "3.9"}, {F::t10_3, "60"}}),
       {{F::t5_11, ""}, {F::t10_6, "11"}}},
  };
  // Every case runs on every screen variant, and the failure label names both the case and the
  // variant.
  for (const SlipVariant& v : {variant::Estimate, variant::Sale, variant::NewCar}) {
    for (const PlanCase& c : cases) {
      // Each case and variant gets a fresh slip, so no boxes carry over from the run before.
      SlipAmounts slip = slipWith(v, c.given, /*kappu=*/true);
      slip.Kappu_Calc_p();
      expectBoxes(slip, c.expected, std::string(c.name) + " (" + variantName(v) + ")");
    }
  }
  // None of these cases raises a message, not even a zero rate, a zero count or an empty
  // principal. Those cases empty the fee quietly instead of reporting a failure.
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// Only variants with totalPaymentAddsFee rewrite l40, as t5_7 plus the fee: 1,000,000 + 102,285 =
// 1,102,285. When the fee box is emptied (no rate given) or the plan fails, the sale total falls
// back to t5_7 alone.
TEST(KappuCalc, SaleTotalPaymentFollowsTheFee) {
  const struct {
    const char* name;
    Boxes given;
    const char* estimateTotal;  // the estimate and new car leave l40 alone
    const char* saleTotal;
  } cases[] = {
      {"plan", {{F::t5_7, "1,000,000"}, {F::t10_1, "1,000,000"}, {F::t10_2, "3.9"}, {F::t10_3, "60"}},
       "7", "1,102,285"},
      {"zero path", {{F::t5_7, "1,000,000"}, {F::t5_11, "102,285"}, {F::t10_1, "1,000,000"}},
       "7", "1,000,000"},
      {"error path", {{F::t5_7, "1,000,000"}, {F::t10_1, "1,000,000"}, {F::t10_2, "-1200"},
                      {F::t10_3, "60"}},
       "7", "1,000,000"},
  };
  for (const auto& c : cases) {
    for (const SlipVariant& v : {variant::Estimate, variant::Sale, variant::NewCar}) {
      // l40 starts as "7" so that a variant which leaves it alone is visible.
      SlipAmounts slip = slipWith(v, plus(c.given, {{F::l40, "7"}}), true);
      slip.Kappu_Calc_p();
      const char* expected = v.totalPaymentAddsFee ? c.saleTotal : c.estimateTotal;
      EXPECT_EQ(slip.text(F::l40).toStdString(), expected) << c.name << " " << variantName(v);
    }
  }
}

// With the flag off, Kappu_Calc_p writes nothing, not even l40. The main recalculation still adds
// the stale fee box on the sale screen: 1,000,000 + the earlier plan's 9 = 1,000,009.
TEST(KappuCalc, FlagOffChangesNothing) {
  const Boxes given = plus(kEarlierPlan, {{F::t5_1, "1,000,000"}, {F::t10_2, "3.9"},
                                          {F::t10_3, "60"}, {F::l40, "7"}});
  for (const SlipVariant& v : {variant::Estimate, variant::Sale, variant::NewCar}) {
    SlipAmounts slip = slipWith(v, given, /*kappu=*/false);
    slip.Kappu_Calc_p();
    expectBoxes(slip, plus(kEarlierPlan, {{F::l40, "7"}}), variantName(v));

    // The main recalculation sets the principal and its own total but not the plan.
    slip.ReCalcAll_p();
    expectBoxes(slip, kEarlierPlan, variantName(v));
    EXPECT_EQ(slip.text(F::t10_1), "1,000,000");
    EXPECT_EQ(slip.text(F::l40), v.totalPaymentAddsFee ? "1,000,009" : "1,000,000");
  }
}

// Every failure shows exactly one kInstalmentFailedMessage and empties the fee box. t10_6 keeps
// the earlier plan's "11".
TEST(KappuCalc, FailuresSayTheFeeCannotBeComputed) {
  const struct {
    const char* name;
    Boxes given;
  } cases[] = {
      {"rate of -1200 %", {{F::t10_1, "1,000,000"}, {F::t10_2, "-1200"}, {F::t10_3, "60"}}},
      {"negative base with a fractional count",
       {{F::t10_1, "1,000,000"}, {F::t10_2, "-2400"}, {F::t10_3, "1.5"}}},
      {"fee beyond every range",
       {{F::t10_1, "99,999,999,999,999,999"}, {F::t10_2, "999999999"}, {F::t10_3, "60"}}},
  };
  for (const auto& c : cases) {
    // Resetting per case makes each case's expected list contain only its own message.
    testsupport::msgBoxes().reset();
    SlipAmounts slip = slipWith(variant::Sale, plus(kEarlierPlan, c.given), true);
    slip.Kappu_Calc_p();
    EXPECT_EQ(testsupport::msgBoxes().texts(),
              QStringList{QString::fromUtf16(kInstalmentFailedMessage)})
        << c.name;
    EXPECT_EQ(slip.text(F::t5_11), "") << c.name;
    EXPECT_EQ(slip.text(F::t10_6), "11") << c.name << ": boxes not reached keep their text";
  }
}

TEST(KappuCalc, RandomPlansAddUp) {
  // A fixed seed makes the same 2000 plans run each time, so a failing plan can be reproduced from
  // its printed texts.
  std::mt19937 random(20240601);
  // The rate is drawn in tenths, giving 0.1 % to 30.0 %. Principals include negatives, and the
  // bonus count can be 0.
  std::uniform_int_distribution<int> principal(-5'000'000, 50'000'000), rateTenths(1, 300),
      count(1, 120), bonus(0, 300'000), bonusCount(0, 10);
  for (int i = 0; i < 2000; ++i) {
    SlipAmounts slip(variant::Sale);
    slip.setKappuOn(true);
    const auto set = [&](F f, const Number& n) { slip.setText(f, n.toPlainText()); };
    set(F::t10_1, principal(random));
    set(F::t10_2, Number::fraction(rateTenths(random), 10));
    set(F::t10_3, count(random));
    set(F::t10_4, bonus(random));
    set(F::t10_5, bonusCount(random));
    // Plans with a zero principal are not checked against the sum rule.
    if (slip.value(F::t10_1).isZero()) continue;
    slip.Kappu_Calc_p();

    const auto v = [&](F f) { return slip.value(f); };
    // First payment, plus the remaining count times the regular payment, plus the bonus times its
    // count, must equal the principal plus the fee.
    const Number paid = v(F::t10_6) + v(F::t10_9) * v(F::t10_8) + v(F::t10_4) * v(F::t10_5);
    ASSERT_EQ(paid, v(F::t10_1) + v(F::t5_11))
        << "principal " << slip.text(F::t10_1).toStdString() << " rate "
        << slip.text(F::t10_2).toStdString() << " count " << slip.text(F::t10_3).toStdString();
    // Truncating the regular payment over 100 and multiplying back leaves it unchanged only if it
    // is a whole number of hundreds.
    ASSERT_EQ(v(F::t10_8), (v(F::t10_8) / 100).truncated() * 100) << "whole hundreds";
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// The fee is the exact total paid cut to a whole amount, minus the principal. For one payment the
// total is the principal times the rate over 12: 1,000,000 × 3.9 % / 12 = 3,250 and 1,000,000 ×
// 0.1 % / 12 = 83.33…, giving 83. Rows whose exact total is whole check that the cut never lands
// one below it.
TEST(InstalmentFee, CutsTheExactSumOfPayments) {
  const struct {
    const char* principal;
    const char* rate;
    const char* count;
    long long fee;
  } cases[] = {
      {"1000000", "3.9", "60", 102285},
      {"1000000", "3.9", "1", 3250},       // exactly 1,003,250 paid: no cut below it
      {"1200000", "1.2", "1", 1200},       // 1,201,200 exactly
      {"100000", "0.6", "1", 50},          // 100,050 exactly; computed a hair below
      {"100000", "4.8", "1", 400},         // 100,400 exactly; computed a hair below
      {"1000000", "0.1", "1", 83},         // 1,000,083.33…
      {"1000000", "0.0001", "12", 0},      // 1,000,000.54…
      {"123456789", "9.9", "84", 48168278},  // 171,625,067.388…,
  };
  // N_chk turns each text into a Number, and the fee is compared as an exact Number, not a
  // floating value.
  for (const auto& c : cases)
    EXPECT_EQ(instalmentFee(N_chk(c.principal), N_chk(c.rate), N_chk(c.count)), Number(c.fee))
        << c.principal << " " << c.rate << " " << c.count;
}
