/*
 * Tests buildPrintLines, which turns the accessory and special-equipment option lists into printed
 * sheet lines with a subtotal per block and blank separators, and can show amounts with tax taken
 * out. The helpers lines, shown and placementOf build inputs and reduce the built lines to short
 * comparable forms. line(n) and leftOff cover lines past the end of the built list and lines
 * beyond the sheet. The last tests read the option tables and a slip row from a fixture database
 * through readOptionLists and readSlipPrint.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/format.h"
#include "schema/fixtures.h"
#include "slips/printlines.h"
#include "testsupport/savebetweenreads.h"
#include "testsupport/testsupport.h"

using namespace slips;
using common::Number;

namespace {

// n lines named prefix1.. with the given amount.
std::vector<OptionLine> lines(const QString& prefix, int n, long long amount = 1000) {
  // Names run from prefix1 to prefixn, so a test can find a given line by its text.
  std::vector<OptionLine> out;
  for (int i = 1; i <= n; ++i) out.push_back({prefix + QString::number(i), Number(amount)});
  return out;
}

// The built lines as "text:amount", "" for a blank line, "付"/"特" for the
// subtotals.
QStringList shown(const PrintLines& built) {
  QStringList out;
  for (const PrintLine& line : built.lines) {
    QString text = line.text;
    // Subtotal labels become one-character marks to keep the expected lists short.
    if (text == QString::fromUtf16(kAccessorySubtotal)) text = "付";
    if (text == QString::fromUtf16(kSpecialSubtotal)) text = "特";
    // A blank line shows as an empty string, whatever its text and amount hold.
    out << (line.isBlank() ? QString() : text + ":" + line.amount.toPlainText());
  }
  return out;
}

// Where the subtotals and separators land, as 1-based line numbers.
struct Placement {
  int accessorySubtotal = 0, specialSubtotal = 0;
  QList<int> blanks;  // blank lines before the last line built
};

// Numbers lines from 1. A blank on the last line is not recorded. For 10 accessories and no
// specials, the lines are a1–a10, a blank at 11, the subtotal at 12 and a trailing blank at 13, so
// blanks is {11}.
Placement placementOf(const PrintLines& built) {
  Placement p;
  for (int n = 1; n <= int(built.lines.size()); ++n) {
    const PrintLine& line = built.lines[n - 1];
    if (line.text == QString::fromUtf16(kAccessorySubtotal)) p.accessorySubtotal = n;
    if (line.text == QString::fromUtf16(kSpecialSubtotal)) p.specialSubtotal = n;
    if (line.isBlank() && n < int(built.lines.size())) p.blanks << n;
  }
  return p;
}

}  // namespace

// With the rate 1/10, 33,000 prints as 33,000 / 1.1 = 30,000, and the subtotal adds the printed
// figures to 50,000. The left button prints the stored amounts and leaves both without-tax sums at
// 0.
TEST(PrintLines, WorkedExampleForBothButtons) {
  const OptionLists lists{{{"付属1", 33000}, {"付属2", 22000}}, {{"特別1", 11000}}};
  const Number rate = Number::fraction(1, 10);

  const PrintLines right = buildPrintLines(lists, {.withoutTax = true, .rate = rate});
  EXPECT_EQ(shown(right), (QStringList{"付属1:30000", "付属2:20000", "", "付:50000", "", "特別1:10000", "", "特:10000"}));
  EXPECT_EQ(right.accessoriesWithoutTax, 50000);
  EXPECT_EQ(right.specialsWithoutTax, 10000);

  const PrintLines left = buildPrintLines(lists, {.withoutTax = false, .rate = rate});
  EXPECT_EQ(shown(left), (QStringList{"付属1:33000", "付属2:22000", "", "付:55000", "", "特別1:11000", "", "特:11000"}));
  EXPECT_EQ(left.accessoriesWithoutTax, 0);
  EXPECT_EQ(left.specialsWithoutTax, 0);

  // Lines beyond those built print blank; nothing is left off.
  EXPECT_TRUE(right.line(9).isBlank());
  EXPECT_TRUE(right.line(26).isBlank());
  EXPECT_EQ(right.leftOff(), 0);
}

// For 3 + 2 the layout is a1–a3, blank, subtotal 5, blank, s1–s2, blank, subtotal 10. Near 26
// lines, blanks give way: 19 + 2 fits the full layout in exactly 26 lines, 20 + 2 loses the blank
// before the accessory subtotal, and 22 + 2 loses all three.
TEST(PrintLines, SubtotalsAndBlankLinesByLineCount) {
  struct Case {
    int accessories, specials;
    Placement expected;
    int lineCount;
  } cases[] = {
      {3, 2, {5, 10, {4, 6, 9}}, 10},
      {0, 10, {0, 12, {11}}, 12},
      {10, 0, {12, 0, {11}}, 13},  // the accessory block keeps its trailing blank line
      {19, 2, {21, 26, {20, 22, 25}}, 26},
      {20, 2, {21, 26, {22, 25}}, 26},
      // 23 lines: the blank line before the special subtotal gives way so
      // that the subtotal stays on the sheet.
      {21, 2, {22, 26, {23}}, 26},
      {22, 2, {23, 26, {}}, 26},
      {0, 24, {0, 25, {}}, 25},
  };
  for (const Case& c : cases) {
    // Default options print the amounts as given, each 1000.
    const PrintLines built = buildPrintLines({lines("a", c.accessories), lines("s", c.specials)}, {});
    const Placement p = placementOf(built);
    const std::string what = std::to_string(c.accessories) + "+" + std::to_string(c.specials);
    EXPECT_EQ(p.accessorySubtotal, c.expected.accessorySubtotal) << what;
    EXPECT_EQ(p.specialSubtotal, c.expected.specialSubtotal) << what;
    EXPECT_EQ(p.blanks, c.expected.blanks) << what;
    EXPECT_EQ(int(built.lines.size()), c.lineCount) << what;
    // No case here runs past the sheet, so nothing is counted as left off.
    EXPECT_EQ(built.leftOff(), 0) << what;
  }
}

// Empty lists build no lines even when tax is taken out. Every line from 0 to 27 reads as blank.
TEST(PrintLines, NoOptionLinesPrintNothing) {
  for (bool withoutTax : {false, true}) {
    const PrintLines built = buildPrintLines({}, {.withoutTax = withoutTax, .rate = Number::fraction(1, 10)});
    EXPECT_TRUE(built.lines.empty());
    for (int n = 0; n <= 27; ++n) EXPECT_TRUE(built.line(n).isBlank());
    EXPECT_EQ(built.accessoriesWithoutTax, 0);
    EXPECT_EQ(built.specialsWithoutTax, 0);
  }
}

// Each amount is divided by one plus the rate: 11,000 / 1.1 = 10,000 and -5,500 / 1.1 = -5,000.
// Three 100s at 8 % print 93 each for a subtotal of 279, where rounding their sum 300 / 1.08 would
// give 278.
TEST(PrintLines, AmountsWithoutTax) {
  struct Case {
    const char* what;
    Number rate;
    std::vector<OptionLine> accessories;
    QStringList expected;
    long long sum;
  } cases[] = {
      {"zero amount prints its name alone", Number::fraction(1, 10), {{"無料点検", 0}, {"マット", 11000}},
       {"無料点検:0", "マット:10000", "", "付:10000", ""}, 10000},
      {"rate 0 keeps the stored amounts", Number(0), {{"マット", 12345}}, {"マット:12345", "", "付:12345", ""}, 12345},
      {"each line rounds as it prints; the subtotal adds the printed figures", Number::fraction(8, 100),
       {{"a", 100}, {"b", 100}, {"c", 100}},  // 92.59.. each
       {"a:93", "b:93", "c:93", "", "付:279", ""}, 279},
      {"a negative amount (a price reduction line)", Number::fraction(1, 10), {{"値引", -5500}},
       {"値引:-5000", "", "付:-5000", ""}, -5000},
  };
  for (const Case& c : cases) {
    const PrintLines built = buildPrintLines({c.accessories, {}}, {.withoutTax = true, .rate = c.rate});
    EXPECT_EQ(shown(built), c.expected) << c.what;
    EXPECT_EQ(built.accessoriesWithoutTax, c.sum) << c.what;
  }
}

// 30 + 10 lines plus two subtotals make 42 lines with no blanks. The accessory subtotal sits at
// 31, past the sheet, and leftOff is 42 - 26 = 16.
TEST(PrintLines, LinesBeyondTheSheetAreCountedNotLost) {
  // 30 accessories and 10 special equipment: no blank lines, the sheet
  // prints 26 and the rest is counted as left off.
  const PrintLines built = buildPrintLines({lines("a", 30), lines("s", 10)}, {});
  EXPECT_EQ(built.lines.size(), 42u);
  EXPECT_EQ(built.line(26).text, "a26");
  EXPECT_EQ(built.line(31).text, QString::fromUtf16(kAccessorySubtotal));
  EXPECT_EQ(built.leftOff(), 16);
  EXPECT_TRUE(built.line(43).isBlank());
}

// Rows are added out of id order, and the read returns them by id: id 2 comes before id 5. A null
// kin reads as amount 0.
TEST(PrintLines, ReadsBothListsInIdOrder) {
  auto db = schema::fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", schema::DatabaseKind::Main);
  schema::fixtures::addRow(db, "tyu_t_op1", {{"id", 5}, {"na", "後"}, {"kin", 200}});
  schema::fixtures::addRow(db, "tyu_t_op1", {{"id", 2}, {"na", "先"}, {"kin", QVariant()}});
  schema::fixtures::addRow(db, "tyu_t_op2", {{"id", 1}, {"na", "特"}, {"kin", 300}});
  const OptionLists lists = readOptionLists(db, kSaleOptionTables);
  ASSERT_EQ(lists.accessories.size(), 2u);
  EXPECT_EQ(lists.accessories[0].name, "先");
  EXPECT_EQ(lists.accessories[0].amount, 0);
  EXPECT_EQ(lists.accessories[1].amount, 200);
  ASSERT_EQ(lists.specials.size(), 1u);
  EXPECT_EQ(lists.specials[0].name, "特");
}

// The sheet prints the row and the lines of one save: another program's
// save that lands between the reads goes in only after them.
TEST(PrintLines, SlipRowAndLinesOfOneSave) {
  const QString path = testsupport::testFolder() + "/dolka5.mdb";
  auto db = schema::fixtures::makeDatabase(path, schema::DatabaseKind::Main);
  schema::fixtures::addRow(db, "tyu_tmp", {{"den_no", "1"}, {"t3_9", "前"}});
  schema::fixtures::addRow(db, "tyu_t_op1", {{"id", 1}, {"na", "前"}, {"kin", 100}});
  schema::fixtures::addRow(db, "tyu_t_op2", {{"id", 1}, {"na", "前"}, {"kin", 200}});
  const auto names = [](const SlipPrintSource& read) {
    return QStringList{read.slip.value(0, "t3_9").toString(), read.options.accessories.at(0).name,
                       read.options.specials.at(0).name};
  };
  {
    // Another handle on the same file rewrites all three tables. started() shows the rewrite began
    // during readSlipPrint, and finish() returning 0 is checked only after the read.
    testsupport::SaveBetweenReads other(path, "tyu_t_op1", [](platform::Database& o) {
      o.execute("UPDATE tyu_tmp SET t3_9 = '後'");
      o.execute("UPDATE tyu_t_op1 SET na = '後'");
      o.execute("UPDATE tyu_t_op2 SET na = '後'");
    });
    const SlipPrintSource read = readSlipPrint(db, saleFamily().work);
    ASSERT_TRUE(other.started());
    // All three names are still the old ones, so the row and both lists come from the same save.
    EXPECT_EQ(names(read), (QStringList{"前", "前", "前"}));
    EXPECT_EQ(other.finish(), 0);
  }
  // Once the other save has finished, a new read sees all three new names together.
  EXPECT_EQ(names(readSlipPrint(db, saleFamily().work)), (QStringList{"後", "後", "後"}));
}
