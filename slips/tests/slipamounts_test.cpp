/*
 * Tests the amount calculations of SlipAmounts. Each calculation method reads the box texts and
 * writes its result boxes back as formatted text, and some of them run the main recalculation in
 * turn. Table rows run through runCases on the variants named in each row. Separate tests cover
 * rounding rules, exact sums beyond 32 bits, the tax rate by slip date and vehicle type, the order
 * of writer calls, refusing amounts when a box is left, the mapping between fields and column
 * names, the plan boxes, and that rerunning Total_Calc_p reflects every change since its last run.
 */
#include <gtest/gtest.h>

#include "common/values.h"
#include "slips/slipamounts.h"
#include "slips/tests/slipfixture.h"
#include "testsupport/testsupport.h"

using namespace slips;
using namespace slips::testing;
using F = SlipField;

namespace {

const SlipVariant kAll[] = {variant::Estimate, variant::Sale, variant::NewCar};

// run is a pointer to a member function, so each row chooses which calculation it exercises.
struct CalcCase {
  const char* name;
  std::vector<SlipVariant> variants;
  Boxes given;
  void (SlipAmounts::*run)();
  Boxes expected;
};

// Each row gets a fresh slip per variant. The message-box log is checked once, after all rows, so
// any row that raised a message fails the test.
void runCases(const std::vector<CalcCase>& cases) {
  for (const CalcCase& c : cases) {
    for (const SlipVariant& v : c.variants) {
      SlipAmounts slip = slipWith(v, c.given);
      (slip.*c.run)();
      expectBoxes(slip, c.expected, std::string(c.name) + " (" + variantName(v) + ")");
    }
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

}  // namespace

// Tax is the included share: 1,100,000 × 0.1 / 1.1 = 100,000, and 1,900,000 / 11 = 172,727.27,
// giving 172,727. In the every-part row, l62 is the sum of the rounded parts: 90,909 + 5,050 +
// 1,122 + 2,273 = 99,354. The trade-in credit l38 is 500,000 - 200,000 + 10,000 = 310,000 where
// the deposit counts, and its tax is taken from 300,000 (27,273). The principal is 2,000,000 -
// 500,000 - 300,000 = 1,200,000.
TEST(SlipAmounts, WorkedCasesOfTheCalculations) {
  const std::vector<SlipVariant> all(std::begin(kAll), std::end(kAll));
  const std::vector<SlipVariant> withDeposit{variant::Estimate, variant::Sale};
  const std::vector<SlipVariant> lessTradeIn{variant::Estimate, variant::NewCar};
  runCases({
      {"empty slip", all, {}, &SlipAmounts::recalcBeforeWrite,
       {{F::t5_3, ""}, {F::t5_6, ""}, {F::t5_7, ""}, {F::t5_10, ""}, {F::t10_1, ""},
        {F::l40, ""}, {F::l58, ""}, {F::l59, ""}, {F::l60, ""}, {F::l61, ""}, {F::l62, "0"},
        {F::l63, ""}, {F::l43, ""}, {F::l109, ""}, {F::t7_13, ""}, {F::t8_8, ""},
        {F::t8_4, ""}, {F::t7_6, ""}, {F::l38, ""}}},
      {"shop price typed while the body price is empty", all,
       {{F::t5_1, ""}, {F::t5_3, "1,000,000"}, {F::tax, "0.1"}}, &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "1,000,000"}, {F::t5_7, "1,000,000"}}},
      {"shop price typed while the body price is 0", all,
       {{F::t5_1, "0"}, {F::t5_3, "1,000,000"}}, &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "1,000,000"}, {F::t5_7, "1,000,000"}, {F::t10_1, "1,000,000"}}},
      {"discount above the price", all,
       {{F::t5_1, "100,000"}, {F::t5_2, "150,000"}, {F::tax, "0.1"}}, &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "-50,000"}, {F::l58, "-4,545"}, {F::l62, "-4,545"}}},
      {"body price at 10 %", all, {{F::t5_1, "1,100,000"}, {F::tax, "0.1"}},
       &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "1,100,000"}, {F::t5_7, "1,100,000"}, {F::t10_1, "1,100,000"},
        {F::l40, "1,100,000"}, {F::l58, "100,000"}, {F::l62, "100,000"}, {F::l59, ""},
        {F::l61, ""}, {F::l63, ""}}},
      {"body price at 8 %", all, {{F::t5_1, "1,080,000"}, {F::tax, "0.08"}},
       &SlipAmounts::ReCalcAll_p, {{F::l58, "80,000"}, {F::l62, "80,000"}}},
      {"price less discount at 10 %", all,
       {{F::t5_1, "2,000,000"}, {F::t5_2, "100,000"}, {F::tax, "0.1"}},
       &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "1,900,000"}, {F::t5_7, "1,900,000"}, {F::l58, "172,727"},
        {F::l62, "172,727"}, {F::l40, "1,900,000"}, {F::l63, ""}}},
      {"every part at 10 %: the rounded parts add up", all,
       {{F::t5_1, "1,000,001"}, {F::t5_4, "55,555"}, {F::t5_5, "12,345"}, {F::t5_6, "40,000"},
        {F::l109, "10,000"}, {F::t8_8, "5,000"}, {F::tax, "0.1"}},
       &SlipAmounts::ReCalcAll_p,
       {{F::t5_7, "1,107,901"}, {F::l58, "90,909"}, {F::l59, "5,050"}, {F::l60, "1,122"},
        {F::l61, "2,273"}, {F::l62, "99,354"}}},
      {"welfare vehicle: rate 0", all,
       {{F::t5_1, "1,000,000"}, {F::t5_4, "50,000"}, {F::t9_10, "300,000"}, {F::tax, "0"}},
       &SlipAmounts::Sitadori_Calc_p,
       {{F::l58, "0"}, {F::l59, "0"}, {F::l60, ""}, {F::l62, "0"}, {F::l63, ""}}},
      {"fees without taxable fees", all, {{F::t6_2, "30,000"}, {F::tax, "0.1"}},
       &SlipAmounts::Tax_Sum_p, {{F::l109, "30,000"}, {F::t5_6, "30,000"}, {F::l61, "0"}}},
      {"no fees", all, {{F::tax, "0.1"}}, &SlipAmounts::Tax_Sum_p,
       {{F::t5_6, ""}, {F::l61, ""}}},
      {"taxable fee at 10 %", all, {{F::t7_1, "33,000"}, {F::tax, "0.1"}},
       &SlipAmounts::Fee7_Sum_p, {{F::t7_13, "33,000"}, {F::t5_6, "33,000"}, {F::l61, "3,000"}}},
      {"trade-in with the deposit", withDeposit,
       {{F::t9_10, "500,000"}, {F::t9_11, "200,000"}, {F::t9_12, "10,000"}, {F::tax, "0.1"}},
       &SlipAmounts::Sitadori_Calc_p,
       {{F::l38, "310,000"}, {F::t5_10, "310,000"}, {F::l63, "27,273"}}},
      {"trade-in without the deposit", {variant::NewCar},
       {{F::t9_10, "500,000"}, {F::t9_11, "200,000"}, {F::t9_12, "10,000"}, {F::tax, "0.1"}},
       &SlipAmounts::Sitadori_Calc_p,
       {{F::l38, "300,000"}, {F::t5_10, "300,000"}, {F::l63, "26,364"}}},
      {"new car: trade-in less debt, tax from the credit less the deposit", {variant::NewCar},
       {{F::t5_1, "1,000,000"}, {F::t9_10, "300,000"}, {F::t9_11, "50,000"},
        {F::t9_12, "10,000"}, {F::tax, "0.1"}},
       &SlipAmounts::Sitadori_Calc_p,
       {{F::l38, "250,000"}, {F::t5_10, "250,000"}, {F::l40, "750,000"}, {F::l63, "21,818"},
        {F::t10_1, "750,000"}}},
      {"zero trade-in leaves the credit empty", all, {{F::t9_10, "100,000"}, {F::t9_11, "100,000"}},
       &SlipAmounts::Sitadori_Calc_p, {{F::l38, ""}, {F::t5_10, ""}}},
      {"total payment less the trade-in", lessTradeIn,
       {{F::t5_1, "2,000,000"}, {F::t5_10, "300,000"}, {F::t5_11, "100,000"}},
       &SlipAmounts::ReCalcAll_p, {{F::t5_7, "2,000,000"}, {F::l40, "1,700,000"}}},
      {"total payment plus the instalment fee", {variant::Sale},
       {{F::t5_1, "2,000,000"}, {F::t5_10, "300,000"}, {F::t5_11, "100,000"}},
       &SlipAmounts::ReCalcAll_p, {{F::t5_7, "2,000,000"}, {F::l40, "2,100,000"}}},
      {"principal less down payment and credit, not the deposit", all,
       {{F::t5_1, "2,000,000"}, {F::t5_8, "500,000"}, {F::t5_9, "100,000"},
        {F::t5_10, "300,000"}},
       &SlipAmounts::ReCalcAll_p, {{F::t10_1, "1,200,000"}}},
      {"recycling fees", all,
       {{F::t13_1, "10,000"}, {F::t13_2, "2,000"}, {F::t13_3, "1,500"}, {F::t13_4, "130"},
        {F::t13_5, "380"}},
       &SlipAmounts::Recycle_Calc_p,
       {{F::t8_4, "13,630"}, {F::t7_6, "380"}, {F::t8_8, "13,630"}, {F::t7_13, "380"},
        {F::t5_6, "14,010"}, {F::t5_7, "14,010"}}},
      {"fund-management fee as read, a half away from zero", all, {{F::t13_5, "2.5"}},
       &SlipAmounts::Recycle_Calc_p, {{F::t7_6, "3"}}},
      {"a half in a section sum goes to even (2.5)", all, {{F::t7_1, "2.5"}},
       &SlipAmounts::Fee7_Sum_p, {{F::t7_13, "2"}}},
      {"a half in a section sum goes to even (3.5)", all, {{F::t7_1, "3.5"}},
       &SlipAmounts::Fee7_Sum_p, {{F::t7_13, "4"}}},
      {"halves that add up exactly", all, {{F::t8_1, "1.15"}, {F::t8_2, "1.35"}},
       &SlipAmounts::Fee8_Sum_p, {{F::t8_8, "2"}}},
      {"a half in a single result goes away from zero", all, {{F::t5_1, "2.5"}},
       &SlipAmounts::ReCalcAll_p, {{F::t5_3, "3"}}},
      {"weight tax as shown in its list", all,
       {{F::com3, "25,200"}, {F::t6_6, "17,650"}, {F::t6_8, "1,000"}},
       &SlipAmounts::Tax_Sum_p, {{F::l109, "43,850"}, {F::t5_6, "43,850"}}},
      {"cost holding a space counts as text", all, {{F::t5_1, "1,000,000"}, {F::t15, " "}},
       &SlipAmounts::ReCalcAll_p, {{F::l43, "1,000,000"}}},
      {"profit", all, {{F::t5_1, "1,000,000"}, {F::t15, "800,000"}}, &SlipAmounts::ReCalcAll_p,
       {{F::l43, "200,000"}}},
      {"no cost, no profit", all, {{F::t5_1, "1,000,000"}, {F::l43, "9"}},
       &SlipAmounts::ReCalcAll_p, {{F::l43, ""}}},
      {"letters count 0", all, {{F::t5_1, "abc"}, {F::t5_3, "500"}, {F::t5_4, "x1"}},
       &SlipAmounts::ReCalcAll_p, {{F::t5_3, "500"}, {F::t5_7, "500"}}},
      {"large amounts stay exact", all,
       {{F::t5_1, "23,456,789"}, {F::t5_4, "16,777,217"}, {F::tax, "0.1"}},
       &SlipAmounts::ReCalcAll_p,
       {{F::t5_3, "23,456,789"}, {F::t5_7, "40,234,006"}, {F::l40, "40,234,006"},
        {F::l58, "2,132,435"}, {F::l59, "1,525,202"}, {F::l62, "3,657,637"}}},
  });
}

// Twelve boxes of 999,999,999 sum to 11,999,999,988, beyond 32 bits. The sum is carried unchanged
// into t5_6 and l40.
TEST(SlipAmounts, SectionSumsBeyondThirtyTwoBitsStayExact) {
  SlipAmounts slip(variant::Estimate);
  for (int i = int(F::t7_1); i <= int(F::t7_12); ++i)
    slip.setText(SlipField(i), QStringLiteral("999,999,999"));
  slip.Fee7_Sum_p();
  EXPECT_EQ(slip.text(F::t7_13), "11,999,999,988");
  EXPECT_EQ(slip.text(F::t5_6), "11,999,999,988");
  EXPECT_EQ(slip.text(F::l40), "11,999,999,988");
}

// The texts put back after an undone key are what the next calculation reads,
// not the numbers read before they were put back.
TEST(SlipAmounts, TextsPutBackAreWhatTheNextCalculationReads) {
  SlipAmounts slip(variant::Estimate);
  slip.setText(F::t7_1, QStringLiteral("1,000"));
  const auto before = slip.texts();
  slip.setText(F::t7_1, QStringLiteral("5,000"));
  slip.Fee7_Sum_p();
  EXPECT_EQ(slip.text(F::t7_13), "5,000");
  // setTexts replaces the texts, and both the next sum and value() read the restored "1,000".
  slip.setTexts(before);
  slip.Fee7_Sum_p();
  EXPECT_EQ(slip.text(F::t7_13), "1,000");
  EXPECT_EQ(slip.value(F::t7_1), common::Number(1000));
}

// Each pair of dated cases sits on either side of a rate change. The welfare vehicle type gives 0
// whatever the date.
TEST(SlipAmounts, TaxRateFromTheSlipDateAndVehicleType) {
  const struct {
    QDate day;
    const char16_t* type;
    const char* rate;
  } cases[] = {{QDate(2014, 3, 31), u"普通", "0.05"}, {QDate(2014, 4, 1), u"", "0.08"},
               {QDate(2019, 9, 30), u"軽", "0.08"},  {QDate(2019, 10, 1), u"", "0.1"},
               {QDate(2024, 5, 1), u"福祉車両", "0"}, {QDate(2010, 5, 1), u"福祉車両", "0"}};
  for (const auto& c : cases) {
    SlipAmounts slip(variant::Estimate);
    slip.setTaxRate(c.day, QString::fromUtf16(c.type));
    EXPECT_EQ(slip.text(F::tax).toStdString(), c.rate) << c.day.toString().toStdString();
  }
}

// Sitadori_Calc_p asks for Plan, Totals, then Amounts. Recycle_Calc_p runs the main recalculation
// twice, each run asking for Plan then Totals, and never asks for Amounts.
TEST(SlipAmounts, WorkRecordIsAskedForInTheCalculationsOrder) {
  std::vector<SlipWriter> written;
  SlipAmounts slip(variant::Estimate);
  slip.setWriter([&](SlipWriter part) { written.push_back(part); });

  slip.Sitadori_Calc_p();
  EXPECT_EQ(written, (std::vector{SlipWriter::Plan, SlipWriter::Totals, SlipWriter::Amounts}));

  written.clear();
  slip.Recycle_Calc_p();  // two runs of the main recalculation
  EXPECT_EQ(written, (std::vector{SlipWriter::Plan, SlipWriter::Totals, SlipWriter::Plan,
                                  SlipWriter::Totals}));
}

TEST(SlipAmounts, LeavingAnAmountBoxRefusesAmountsBeyondTheLimit) {
  const struct {
    F field;
    const char* typed;
    bool accepted;
    const char* shown;
  } cases[] = {
      {F::t7_1, "999999999", true, "999,999,999"},
      {F::t7_1, "-999,999,999", true, "-999,999,999"},
      {F::t7_1, "1000000000", false, "1,000"},
      {F::t7_1, "-1,000,000,000", false, "1,000"},
      {F::t5_1, "99999999999999999999", false, "1,000"},
      {F::t7_1, "abc", false, "1,000"},  // no number: refused, not read as 0
      {F::t7_1, "１，５００円", true, "1,500"},
      {F::t7_1, "1234.5", true, "1,235"},
      {F::t10_2, "3.95", true, "4.0"},
      {F::t10_2, "", true, "0.0"},
  };
  for (const auto& c : cases) {
    testsupport::msgBoxes().reset();
    SlipAmounts slip(variant::Sale);
    slip.setText(c.field, QString::fromUtf8(c.typed));
    EXPECT_EQ(slip.leaveAmountBox(c.field, QStringLiteral("1,000")), c.accepted) << c.typed;
    EXPECT_EQ(slip.text(c.field).toStdString(), c.shown) << c.typed;
    // The refusal message depends on whether parseNumber finds a number in the typed text at all.
    const char16_t* refusal =
        common::parseNumber(QString::fromUtf8(c.typed)) ? kAmountTooLargeMessage : kNotANumberMessage;
    const QStringList expectedBoxes = c.accepted ? QStringList() : QStringList{QString::fromUtf16(refusal)};
    EXPECT_EQ(testsupport::msgBoxes().texts(), expectedBoxes) << c.typed;
  }
}

// fieldOfColumn matches "L109" to l109 regardless of case and returns nothing for t3_9. Every
// field maps to its column name and back to itself.
TEST(SlipFields, ColumnNamesMapBothWays) {
  EXPECT_EQ(columnName(F::t5_1), "t5_1");
  EXPECT_EQ(columnName(F::t10_9), "t10_9");
  EXPECT_EQ(columnName(F::com3), "com3");
  EXPECT_EQ(fieldOfColumn(u"L109"), F::l109);
  EXPECT_EQ(fieldOfColumn(u"tax"), F::tax);
  EXPECT_FALSE(fieldOfColumn(u"t3_9"));
  for (int i = 0; i < kSlipFieldCount; ++i)
    EXPECT_EQ(fieldOfColumn(columnName(SlipField(i))), SlipField(i));
}

// The plan boxes refuse only what cannot be a plan, each for itself: bonuses
// above the principal and a negative principal are planned as computed, and
// leaving any box of the plan is never held up by another box's value.
TEST(SlipAmounts, ThePlanComputesWhatItsBoxesHoldWithoutHoldingTheClerk) {
  const struct {
    const char* what;
    const char* principal;
    std::vector<std::pair<F, const char*>> typed;
    Boxes expected;
  } cases[] = {
      {"bonuses above the principal", "1,000,000",
       {{F::t10_2, "3.9"}, {F::t10_3, "60"}, {F::t10_4, "200000"}, {F::t10_5, "10"}},
       {{F::t5_11, "102,285"}, {F::t10_8, "-14,900"}, {F::t10_6, "-18,615"}, {F::t10_9, "59"}}},
      {"a negative principal", "-1,000,000", {{F::t10_2, "3.9"}, {F::t10_3, "60"}},
       {{F::t5_11, "-102,285"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const SlipVariant& v : {variant::Sale, variant::NewCar}) {
      testsupport::msgBoxes().reset();
      SlipAmounts slip(v);
      slip.setKappuOn(true);
      slip.setText(F::t10_1, QString::fromUtf8(c.principal));
      for (const auto& [field, typed] : c.typed) {
        const QString before = slip.text(field);
        slip.setText(field, QString::fromUtf8(typed));
        // Leaving each box is accepted, and the plan is rerun after every box, so no partial plan
        // made from earlier boxes raises a message.
        EXPECT_TRUE(slip.leaveAmountBox(field, before)) << typed;
        slip.Kappu_Calc_p();
      }
      EXPECT_TRUE(testsupport::msgBoxes().calls().empty()) << testsupport::msgBoxes().texts().join("|").toStdString();
      expectBoxes(slip, c.expected, std::string(c.what) + " (" + variantName(v) + ")");
    }
  }
  // A count that cannot be refuses its own box only: the rate box is left freely.
  SlipAmounts slip(variant::NewCar);
  slip.setText(F::t10_3, "0.5");
  testsupport::msgBoxes().reset();
  slip.setText(F::t10_2, "3.9");
  EXPECT_TRUE(slip.leaveAmountBox(F::t10_2, "6.0"));
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
  EXPECT_FALSE(slip.leaveAmountBox(F::t10_3, "60"));
  EXPECT_EQ(slip.text(F::t10_3), "60");
}

// The main recalculation run again over boxes that did not change gives what
// a first run gives; any change since (a box, the texts put back, the
// instalment flag) is worked out, and a plan that failed says so each time.
TEST(SlipAmounts, ARecalculationRunAgainReadsEveryChangeSinceItsLastRun) {
  // Builds the expected texts by running Total_Calc_p once on a new slip with the same texts and
  // flag.
  const auto fresh = [](const std::array<QString, kSlipFieldCount>& texts, bool kappu) {
    SlipAmounts slip(variant::Sale);
    slip.setTexts(texts);
    slip.setKappuOn(kappu);
    slip.Total_Calc_p();
    return slip.texts();
  };
  SlipAmounts slip(variant::Sale);
  std::vector<SlipWriter> written;
  slip.setWriter([&](SlipWriter part) { written.push_back(part); });
  slip.setText(F::t5_1, QStringLiteral("1,800,000"));
  slip.setText(F::t10_2, QStringLiteral("3.9"));
  slip.setText(F::t10_3, QStringLiteral("60"));
  slip.Total_Calc_p();
  const auto first = slip.texts();
  // A second run over unchanged boxes gives the same texts. Each run asks the writer for Plan then
  // Totals.
  slip.Total_Calc_p();
  EXPECT_EQ(slip.texts(), first);
  EXPECT_EQ(written, (std::vector{SlipWriter::Plan, SlipWriter::Totals, SlipWriter::Plan, SlipWriter::Totals}));

  const std::array<QString, kSlipFieldCount> typedOnly = [] {
    SlipAmounts typed(variant::Sale);
    typed.setText(F::t5_1, QStringLiteral("1,000,000"));
    return typed.texts();
  }();
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a box typed", [&] { slip.setText(F::t5_4, QStringLiteral("50,000")); }},
      {"the instalment flag on", [&] { slip.setKappuOn(true); }},
      {"a result box typed over", [&] { slip.setText(F::t5_7, QStringLiteral("1")); }},
      {"the texts put back", [&] { slip.setTexts(typedOnly); }},
      {"the instalment flag off", [&] { slip.setKappuOn(false); }},
  };
  // Changes build on one another, and after each one the rerun must match a first run from
  // scratch.
  for (const auto& c : changes) {
    c.change();
    const auto expected = fresh(slip.texts(), slip.kappuOn());
    slip.Total_Calc_p();
    EXPECT_EQ(slip.texts(), expected) << c.what;
  }

  // The plan fails on both runs, and each run shows its own message, so two are expected.
  testsupport::msgBoxes().reset();
  slip.setKappuOn(true);
  slip.setText(F::t10_2, QStringLiteral("-1200"));
  slip.setText(F::t10_3, QStringLiteral("12"));
  slip.Total_Calc_p();
  slip.Total_Calc_p();
  EXPECT_EQ(testsupport::msgBoxes().texts(),
            QStringList(2, QString::fromUtf16(kInstalmentFailedMessage)));
}
