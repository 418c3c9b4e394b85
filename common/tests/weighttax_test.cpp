/*
 * Checks WeightTaxChooser. The test sets its fields light, eco, period and reduction, then calls
 * Jyu_List_p. That call fills text for a light vehicle or five items for any other, and it may
 * change period, reduction and the visibility flags. The first test walks the amount table row by
 * row. The second checks which choices are shown and what selection they force.
 */
#include "common/weighttax.h"

#include <gtest/gtest.h>

using common::WeightTaxChooser;
using Period = WeightTaxChooser::Period;
using Reduction = WeightTaxChooser::Reduction;

namespace {

const Period kThree = Period::ThreeYears, kTwo = Period::TwoYears, kOne = Period::OneYear, kNoPeriod = Period::None;
const Reduction kZero = Reduction::Zero, kHalf = Reduction::Half, kQuarter = Reduction::ThreeQuarters,
                kNone = Reduction::None;

// Sets every input before calling Jyu_List_p once, since its outputs are worked out from these
// fields.
WeightTaxChooser chosen(bool light, bool eco, Period period, Reduction reduction) {
  WeightTaxChooser c;
  c.light = light;
  c.eco = eco;
  c.period = period;
  c.reduction = reduction;
  c.Jyu_List_p();
  return c;
}

// A light vehicle gets a single amount in text, any other vehicle five amounts in items, and a row
// with no period gets neither. Without eco the reduction is disregarded, so light ３年 with half
// gives 9,900, the same as light ３年 with 0%.
TEST(WeightTaxChooserTest, EveryRowOfTheTable) {
  struct Case {
    bool light, eco;
    Period period;
    Reduction reduction;
    QString text;
    QStringList items;
  } cases[] = {
      // Light vehicles: one amount into the box's text.
      {true, true, kThree, kHalf, "3,700", {}},
      {true, true, kThree, kQuarter, "1,800", {}},
      {true, true, kThree, kZero, "9,900", {}},  // 0% is never offered with ３年
      {true, false, kThree, kHalf, "9,900", {}}, // no eco car: no reduction
      {true, true, kTwo, kZero, "5,000", {}},
      {true, true, kTwo, kNone, "5,000", {}},    // 0% chosen when no reduction is
      {true, true, kTwo, kHalf, "2,500", {}},
      {true, true, kTwo, kQuarter, "1,200", {}},
      {true, false, kTwo, kNone, "6,600", {}},
      {true, false, kOne, kNone, "", {}},        // １年 is deselected for light vehicles
      {true, false, kNoPeriod, kNone, "", {}},
      // Others: five amounts into the list.
      {false, true, kThree, kHalf, "", {"7,500", "11,200", "15,000", "18,700", "22,500"}},
      {false, true, kThree, kQuarter, "", {"3,700", "5,600", "7,500", "9,300", "11,200"}},
      {false, true, kThree, kZero, "", {"24,600", "36,900", "49,200", "61,500", "73,800"}},
      {false, false, kThree, kNone, "", {"24,600", "36,900", "49,200", "61,500", "73,800"}},
      {false, true, kTwo, kZero, "", {"10,000", "15,000", "20,000", "25,000", "30,000"}},
      {false, true, kTwo, kHalf, "", {"5,000", "7,500", "10,000", "12,500", "15,000"}},
      {false, true, kTwo, kQuarter, "", {"2,500", "3,700", "5,000", "6,200", "7,500"}},
      {false, false, kTwo, kHalf, "", {"16,400", "24,600", "32,800", "41,000", "49,200"}},
      {false, true, kOne, kZero, "", {"5,000", "7,500", "10,000", "12,500", "15,000"}},
      {false, true, kOne, kHalf, "", {"2,500", "3,700", "5,000", "6,200", "7,500"}},
      {false, true, kOne, kQuarter, "", {"1,200", "1,800", "2,500", "3,100", "3,700"}},
      {false, false, kOne, kNone, "", {"8,200", "12,300", "16,400", "20,500", "24,600"}},
      {false, true, kNoPeriod, kHalf, "", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The running number, counting from 1, names the failing row of the table.
    SCOPED_TRACE(++n);
    const WeightTaxChooser chooser = chosen(c.light, c.eco, c.period, c.reduction);
    // Both outputs are checked on every row, so a light vehicle must also leave items empty and
    // any other vehicle must leave text empty.
    EXPECT_EQ(chooser.text, c.text);
    EXPECT_EQ(chooser.items, c.items);
  }
}

TEST(WeightTaxChooserTest, ChoicesShownAndHidden) {
  WeightTaxChooser light = chosen(true, false, kOne, kNone);
  // For a light vehicle, １年 is hidden and a chosen １年 falls back to no period.
  EXPECT_FALSE(light.oneYearVisible);
  EXPECT_EQ(light.period, kNoPeriod);
  EXPECT_TRUE(chosen(false, false, kOne, kNone).oneYearVisible);

  // エコカー with ３年 never offers 0%; switching to ２年 shows it and selects it.
  WeightTaxChooser eco = chosen(false, true, kThree, kZero);
  EXPECT_TRUE(eco.reductionsVisible);
  EXPECT_FALSE(eco.zeroVisible);
  EXPECT_EQ(eco.reduction, kNone);
  eco.period = kTwo;
  eco.Jyu_List_p();
  EXPECT_TRUE(eco.zeroVisible);
  EXPECT_EQ(eco.reduction, kZero);
  eco.reduction = kQuarter;
  eco.Jyu_List_p();
  EXPECT_EQ(eco.reduction, kQuarter);  // a chosen reduction stays

  WeightTaxChooser plain = chosen(false, false, kTwo, kHalf);
  // Without eco, both the reductions and 0% are hidden, and any chosen reduction is reset to none.
  EXPECT_FALSE(plain.reductionsVisible);
  EXPECT_FALSE(plain.zeroVisible);
  EXPECT_EQ(plain.reduction, kNone);

  // Designed state: nothing chosen but the hidden 0%.
  WeightTaxChooser fresh;
  // Jyu_List_p is never called here, so these values are the member defaults.
  EXPECT_EQ(fresh.reduction, kZero);
  EXPECT_FALSE(fresh.zeroVisible);
}

}  // namespace
