// The field rules of the sale's upper sections typed through the window:
// the customer code and the postal code looked up with their values bound,
// the amount rules, and the switchable tax name.
#include <gtest/gtest.h>

#include "sale/tests/salewindow.h"
#include "schema/fixtures.h"
#include "slips/slipscreen.h"
#include "slips/tests/refusedamount.h"
#include "testsupport/testsupport.h"

namespace saletest {
namespace {

using schema::DatabaseKind;
using schema::fixtures::addRow;

class SaleFieldsTest : public SaleWindowTest {
 protected:
  void SetUp() override { start(); }
  void setIni(const QString& key, const QString& value) { schema::fixtures::setIni(common::MainDb(), key, value); }
  // Empties a box through the keyboard and types `typed`, then Tab.
  void retype(const QString& name, const QString& typed) {
    focusOn(name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    type(name, typed, Qt::Key_Tab);
  }
  // Leaves `name` for Text3(1), which runs no amount rule.
  void leave(const QString& name) {
    focusOn(name);
    focusOn("Text3(1)");
  }
  QStringList messages() { return msgBoxes().texts(); }
};

// Typing stops at each box's own number of characters.
TEST_F(SaleFieldsTest, TypingStopsAtTheBoxesLimits) {
  box("Text1")->setVisible(true);
  const std::pair<const char*, int> limits[] = {
      {"Text1", 14},     {"Text3(1)", 20},  {"Text3(2)", 30},  {"Text3(3)", 8},   {"Text3(7)", 20},
      {"Text3(11)", 20}, {"Text4(1)", 18},  {"Text4(2)", 18},  {"Text4(3)", 2},   {"Text4(4)", 7},
      {"Text4(6)", 6},   {"Text4(7)", 14},  {"Text5(0)", 14},  {"Text5(1)", 10},  {"Text5(11)", 10},
      {"Text6(0)", 14},  {"Text6(1)", 2},   {"Text6(4)", 2},   {"Text6(5)", 2},   {"Text6(8)", 10},
  };
  for (const auto& [name, limit] : limits) {
    focusOn(name);
    QTest::keyClicks(QApplication::focusWidget(), QString(limit + 3, '1'));
    EXPECT_EQ(qobject_cast<QLineEdit*>(box(name))->text().size(), limit) << name;
    // Emptied again, so that leaving it cuts nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  }
  EXPECT_EQ(messages(), QStringList{});
}

// Leaving the postal code: the address of an eight-character code with its
// hyphen, the message for seven, nothing while the address line holds text
// or the link setting is off; a quote is a value like any other (the box
// takes eight characters).
TEST_F(SaleFieldsTest, PostalCodeFillsAnEmptyAddressLine) {
  const QString path = testsupport::testFolder() + "/yuubin7.mdb";
  {
    auto postal = schema::fixtures::makeDatabase(path, DatabaseKind::Postal);
    addRow(postal, "yuubin", {{"co", "1000001"}, {"ken", "東京都 "}, {"si", " 千代田区"}, {"mati", "千代田"}},
           DatabaseKind::Postal);
    addRow(postal, "yuubin", {{"co", "'1'0001"}, {"ken", "X"}, {"si", "Y"}, {"mati", "Z"}}, DatabaseKind::Postal);
  }
  common::dbModule().YubDb = platform::Database::open(path);
  setIni("System_Seibi", "True");
  const QString eightMessage = QString::fromUtf16(slips::kPostalCodeMessage);
  const struct {
    const char* seibi;
    const char* address;  // the first address line before
    const char* code;
    const char* filled;   // the first address line after
    bool message;
  } cases[] = {
      {"True", "", "100-0001", "東京都千代田区千代田", false},
      {"True", "", "1000001", "", true},
      {"True", "大阪府", "100-0001", "大阪府", false},
      {"False", "", "100-0001", "", false},
      {"True", "", "' O-R '1", "", false},
      {"True", "", "'1'-0001", "XYZ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " / " + c.address + " / " + c.seibi);
    setIni("System_Seibi", c.seibi);
    retype("Text3(4)", QString::fromUtf8(c.address));
    msgBoxes().reset();
    retype("Text3(3)", QString::fromUtf8(c.code));
    EXPECT_EQ(text("Text3(4)"), QString::fromUtf8(c.filled));
    EXPECT_EQ(work("t3_4").toString(), QString::fromUtf8(c.filled));
    EXPECT_EQ(messages(), c.message ? QStringList{eightMessage} : QStringList{});
  }
}

// A typed customer code is looked up as a value: a code holding quotes
// finds its own customer and no other.
TEST_F(SaleFieldsTest, CustomerCodeTypedIsLookedUpAsAValue) {
  auto sister = schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb", DatabaseKind::Maintenance);
  addRow(sister, "tokui", {{"co", "0001"}, {"na", "山田 太郎"}}, DatabaseKind::Maintenance);
  addRow(sister, "tokui", {{"co", "' OR ''='"}, {"na", "引用符 商会"}}, DatabaseKind::Maintenance);
  common::dbModule().SeibiDb = sister;
  common::dbModule().SeibiOn = true;
  setIni("System_Seibi", "True");
  box("Text1")->setVisible(true);
  type("Text1", "' OR 'x'='x", Qt::Key_Tab);
  EXPECT_EQ(text("Text3(2)"), "");
  EXPECT_EQ(work("tco").toString(), "' OR 'x'='x");
  retype("Text1", "' OR ''='");
  EXPECT_EQ(text("Text3(2)"), "引用符 商会");
  EXPECT_EQ(work("tco").toString(), "' OR ''='");
}

// The amount rules on the sale: the discount from the delivered price,
// the over-discount warning, the trade-in price from the allowance, and a
// box left unchanged writing nothing.
TEST_F(SaleFieldsTest, AmountRulesOfTheUpperSections) {
  const QString tooMuch = QString::fromUtf16(slips::kDiscountTooLargeMessage);
  type("Text5(1)", "2000000", Qt::Key_Tab);
  type("Text5(3)", "1800000", Qt::Key_Tab);
  leave("Text3(1)");
  EXPECT_EQ(text("Text5(2)"), "200,000");
  EXPECT_EQ(work("t5_2").toLongLong(), 200000);

  // No price: the discount stays.
  retype("Text5(1)", "");
  retype("Text5(3)", "1700000");
  leave("Text3(1)");
  EXPECT_EQ(text("Text5(2)"), "200,000");

  // A discount above the price: the warning on leaving the price, the
  // discount and the free line's name; both amounts stay.
  retype("Text5(1)", "1000000");
  msgBoxes().reset();
  retype("Text5(2)", "1200000");
  EXPECT_EQ(messages(), QStringList{tooMuch});
  for (const char* name : {"Text5(1)", "Text5(0)"}) {
    msgBoxes().reset();
    leave(name);
    EXPECT_EQ(messages(), QStringList{tooMuch}) << name;
  }
  EXPECT_EQ(text("Text5(1)"), "1,000,000");
  EXPECT_EQ(text("Text5(2)"), "1,200,000");
  EXPECT_EQ(work("t5_2").toLongLong(), 1200000);

  // The trade-in price from the allowance, the deposit and the loan.
  type("Text9(12)", "10000", Qt::Key_Tab);
  type("Text9(11)", "100000", Qt::Key_Tab);
  type("Text5(10)", "500000", Qt::Key_Tab);
  leave("Text3(1)");
  EXPECT_EQ(text("Text9(10)"), "590,000");
  EXPECT_EQ(text("Label38"), "500,000");
  EXPECT_EQ(work("t9_10").toLongLong(), 590000);

  // Another box left unchanged: nothing is written.
  common::MainDb().execute("UPDATE tyu_tmp SET t5_5 = 777");
  for (const char* name : {"Text5(6)", "Text5(3)", "Text5(5)"}) {
    leave(name);
    EXPECT_EQ(work("t5_5").toLongLong(), 777) << name;
  }
}

// A refused amount with the real box closed: the box keeps the focus, and
// the next leave by Tab shows and writes the amount in its format.
TEST_F(SaleFieldsTest, AmountRefusedByTheRealBoxIsFormattedOnTheNextLeave) {
  slips::testing::expectRefusedAmountRetyped(
      box("Text5(1)"), [&] { type("Text5(1)", "5000", Qt::Key_Tab); },
      [&](const testsupport::RefusedThenRetyped& seen) {
        EXPECT_TRUE(seen.leftAfterRetyping);
        EXPECT_EQ(work("t5_1").toLongLong(), 999999999);
      });
}

// The used-car boxes: the servicing state only from its list, the warranty
// figures shown plain while edited and "#,###" after.
TEST_F(SaleFieldsTest, ServicingStateAndWarrantyFigures) {
  const struct {
    const char* typed;
    const char* kept;
    bool message;
  } cases[] = {{"6、その他", "", true}, {"1、済", "1、済", false}, {"", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    msgBoxes().reset();
    auto* combo = screen->form().control<QComboBox>("Combo1");
    focusOn("Combo1");
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    testsupport::enterText(combo->lineEdit(), testsupport::Entry::Keys, QString::fromUtf8(c.typed));
    focusOn("Text3(1)");
    EXPECT_EQ(text("Combo1"), QString::fromUtf8(c.kept));
    EXPECT_EQ(work("com1").toString(), QString::fromUtf8(c.kept));
    EXPECT_EQ(messages(), c.message ? QStringList{QString::fromUtf16(slips::kPickFromListMessage)} : QStringList{});
  }
  focusOn("Text4(4)");
  EXPECT_EQ(qobject_cast<QLineEdit*>(box("Text4(4)"))->selectedText(), "0");
  type("Text4(4)", "50000", Qt::Key_Tab);
  EXPECT_EQ(text("Text4(4)"), "50,000");
  EXPECT_EQ(work("t4_4").toLongLong(), 50000);
}

// The automobile tax's name switches on each double click; two bring the
// first back.
TEST_F(SaleFieldsTest, TaxNameSwitchesOnDoubleClick) {
  const QString first = text("Label17");
  const int firstCode = work("yobi2").toInt();
  QTest::mouseDClick(box("Label17"), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_NE(text("Label17"), first);
  EXPECT_NE(work("yobi2").toInt(), firstCode);
  QTest::mouseDClick(box("Label17"), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(text("Label17"), first);
  EXPECT_EQ(work("yobi2").toInt(), firstCode == 2 ? 2 : 1);
}

}  // namespace
}  // namespace saletest
