#include <gtest/gtest.h>

#include "slips/sliptaxframe.h"
#include "sliptakeoverfixture.h"

using namespace slips;
using schema::fixtures::Values;
using slips::testing::PickSlipTest;
using testsupport::msgBoxes;

namespace {

// Each test starts a new slip dated in April, so a month that is not typed reads as 4.
class TaxFrameTest : public PickSlipTest {
 protected:
  void SetUp() override {
    PickSlipTest::SetUp();
    record().setSlipDate("2025/04/12");
    // The window saves the slip's row under the slip number.
    onTaxInsurance = [this](pickers::HostLabels& labels) {
      // With no row to save, Label70 comes back as it went in, which is empty on a new slip, and
      // the frame reads that as no row.
      if (!rowToSave.empty()) {
        Values values = {{"den_no", labels.Label999}, {"co", "01"}, {"na", "普通車"}};
        // The fixed columns come first and the test's columns follow them.
        values.insert(values.end(), rowToSave.begin(), rowToSave.end());
        schema::fixtures::addRow(db, "tax_op2", values);
        labels.Label70 = labels.Label999;
      }
    };
  }
  Values rowToSave;
  SlipTaxFrame tax{slip, windows};
};

// car<N> holds 1000×N, so month 4 reads as 4,000. jib<P> holds 100×P for the six periods, so
// period 37 reads as 3,700.
Values monthsAndPremiums() {
  Values v;
  for (int m = 1; m <= 12; ++m) v.push_back({"car" + QString::number(m), 1000 * m});
  for (int months : {12, 13, 24, 25, 36, 37}) v.push_back({"jib" + QString::number(months), 100 * months});
  return v;
}

// The total l109 is 4,000 + 24,600 + 27,180 + 5,000 = 60,780. The premium comes from the row's jib
// (27,180), not from jib25 (2,500).
TEST_F(TaxFrameTest, ImportOnAnAprilSlipFillsMonthTaxWeightPeriodAndPremium) {
  rowToSave = monthsAndPremiums();
  rowToSave.insert(rowToSave.end(), {{"jyu", 24600}, {"jibco", 4}, {"jib", 27180}});
  record().setField("t6_3", "5,000");
  tax.Frame1_MouseUp();
  EXPECT_EQ(asked, QStringList{"tax_op:000010/"});
  EXPECT_TRUE(tax.linked());
  EXPECT_EQ(tax.frameColour(), kTaxRowLinkedColour);
  const std::pair<const char*, const char*> expected[] = {{"l70", "000010"},  {"t6_1", "4"},     {"t6_2", "4,000"},
                                                          {"com3", "24,600"}, {"t6_5", "25"},    {"t6_6", "27,180"},
                                                          {"t6_3", "5,000"},  {"l109", "60,780"}};
  for (const auto& [column, text] : expected) EXPECT_EQ(record().field(column), text) << column;
  // The frame went to the work row.
  EXPECT_EQ(workValue("t6_2").toLongLong(), 4000);
  EXPECT_EQ(workValue("l70").toString(), "000010");
  EXPECT_EQ(workValue("l109").toLongLong(), 60780);
}

// jibco 9 is outside 1–6, so the typed period 24 stays. The Null jib and jyu empty their boxes.
TEST_F(TaxFrameTest, MonthAlreadyTypedIsKeptAndPeriodOutsideTheSixLeavesTheBox) {
  rowToSave = monthsAndPremiums();
  rowToSave.insert(rowToSave.end(), {{"jibco", 9}, {"jib", QVariant()}, {"jyu", QVariant()}});
  record().setField("t6_1", "11");
  record().setField("t6_5", "24");
  tax.Frame1_MouseUp();
  EXPECT_EQ(record().field("t6_1"), "11");
  EXPECT_EQ(record().field("t6_2"), "11,000");
  EXPECT_EQ(record().field("t6_5"), "24");
  EXPECT_EQ(record().field("t6_6"), "");  // a Null premium shows an empty box
  EXPECT_EQ(record().field("com3"), "");
}

// With no row to save, the window hands back an empty Label70. The frame unlinks, keeps its boxes
// and shows no message.
TEST_F(TaxFrameTest, WindowLeavingNoRowUnlinksAndKeepsTheBoxes) {
  record().setField("t6_2", "39,500");
  record().setField("l70", "000010");
  slip.setTaxRowMarked(true);
  tax.Frame1_MouseUp();  // the row was deleted in the window: Label70 comes back empty
  EXPECT_FALSE(tax.linked());
  EXPECT_EQ(tax.frameColour(), kButtonFaceColour);
  EXPECT_EQ(record().field("t6_2"), "39,500");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// Insurance fills t6_6 from jib<period> only for the six periods; 20 and 24.5 find nothing. Month
// fills t6_2 from car<month> only for 1–12. Selector 4 touches no box here.
TEST_F(TaxFrameTest, MonthLookupServesTheMonthAndPeriodBoxesOnly) {
  rowToSave = monthsAndPremiums();
  rowToSave.push_back({"jibco", 1});
  tax.Frame1_MouseUp();
  ASSERT_TRUE(tax.linked());
  const struct {
    int selector;
    const char* from;
    const char* typed;
    const char* to;
    const char* expected;
  } cases[] = {
      {taxlookup::Insurance, "t6_5", "37", "t6_6", "3,700"},
      {taxlookup::Insurance, "t6_5", "20", "t6_6", "unchanged"},
      {taxlookup::Insurance, "t6_5", "24.5", "t6_6", "unchanged"},
      {taxlookup::Month, "t6_1", "12", "t6_2", "12,000"},
      {taxlookup::Month, "t6_1", "13", "t6_2", "unchanged"},
      {taxlookup::Month, "t6_1", "0", "t6_2", "unchanged"},
      {4, "t6_4", "24", "t6_5", "unchanged"},
  };
  // Each case first sets its target box to "unchanged", so a box left untouched shows.
  for (const auto& c : cases) {
    record().setField(c.to, "unchanged");
    record().setField(c.from, c.typed);
    tax.Tax_Month_p(c.selector);
    EXPECT_EQ(record().field(c.to), c.expected) << c.selector << " " << c.typed;
  }
  // Not linked: no lookup at all.
  slip.setTaxRowMarked(false);
  record().setField("t6_5", "37");
  record().setField("t6_6", "unchanged");
  tax.Tax_Month_p(taxlookup::Insurance);
  EXPECT_EQ(record().field("t6_6"), "unchanged");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// jibco 1–6 gives the periods 12, 13, 24, 25, 36 and 37. Zero, 7 and Null give no period.
TEST(SlipTaxFramePeriod, JibcoGivesThePeriodInMonths) {
  const std::pair<QVariant, std::optional<QString>> cases[] = {
      {1, "12"},         {2, "13"},         {3, "24"},
      {4, "25"},         {5, "36"},         {6, "37"},
      {0, std::nullopt}, {7, std::nullopt}, {QVariant(), std::nullopt}};
  for (const auto& [jibco, text] : cases)
    EXPECT_EQ(SlipTaxFrame::periodText(jibco), text) << jibco.toString().toStdString();
}

}  // namespace

// A copy as new still pointing at the original's row: the window gets the
// copy's own row; when the shown number's row belongs to a saved slip, the
// window stays shut and the original's row is never offered.
TEST_F(TaxFrameTest, ACopyNeverOpensTheOriginalsRow) {
  storeSlip("mitumori", "000007", "2025/06/01", {{"l70", "000007"}});
  addTaxRow("000007", "七番");
  // The number 000010 is free in the first pass and owned by a saved slip in the second.
  for (bool numberOwned : {false, true}) {
    SCOPED_TRACE(numberOwned ? "number owned" : "number free");
    // These deletes clear the previous pass's rows and keep only the original's.
    db.execute("DELETE FROM tax_op2 WHERE den_no <> '000007'");
    db.execute("DELETE FROM mitumori WHERE den_no <> '000007'");
    if (numberOwned) {
      storeSlip("mitumori", "000010", "2025/06/01", {{"l70", "000010"}});
      addTaxRow("000010", "十番");
    }
    // The new slip shows 000010 but still points at the original's row 000007.
    record().setField("l70", "000007");
    asked.clear();
    msgBoxes().reset();
    tax.Frame1_MouseUp();
    if (numberOwned) {
      EXPECT_TRUE(asked.isEmpty());
      EXPECT_EQ(msgBoxes().texts(),
                QStringList{"伝票番号 000010 の税金・保険は、ほかの伝票に登録済みです。伝票を保存してから開いてください。"});
      EXPECT_EQ(db.scalar("SELECT na FROM tax_op2 WHERE den_no = '000010'").toString(), "十番");
    } else {
      // The window opens on the copy's own number. That row holds the original's data ("七番").
      EXPECT_EQ(asked, QStringList{"tax_op:000010/000010"});
      EXPECT_EQ(db.scalar("SELECT na FROM tax_op2 WHERE den_no = '000010'").toString(), "七番");
      EXPECT_EQ(workValue("l70").toString(), "000010");
    }
    // In both passes the original's row stays, exactly once.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tax_op2 WHERE den_no = '000007'").toInt(), 1);
  }
}
