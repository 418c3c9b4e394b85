// Cost items, cost total, taxable base, profit, the byte limit and the
// seller-to-owner copy of the purchase screen's model.
#include "common/amountbox.h"
#include "purchase/tests/fixture.h"

namespace purchasetest {
namespace {

using purchase::Caret;
using purchase::costBox;

// Adds clearing of the twelve cost boxes and a typing helper on top of the database fixture.
class Costs : public PurchaseDbTest {
 protected:
  void clearCosts() {
    for (int i = 1; i <= 12; ++i) model.setText(costBox(i), QString());
  }
  // A box typed into: entered, typed over, left.
  void type(const QString& box, const QString& text) {
    // Entering first matters: on leaving, a refused amount is replaced by what the box held on
    // entry.
    model.gotFocus(box);
    model.setText(box, text);
    model.lostFocus(box);
  }
};

// Boxes 1 to 12 hold 1,000 to 12,000, so the total is 78,000. Only the exact spelling "True"
// counts, so "true" and "TRUE" leave the base at 0. With all nine keys True the base is 78,000 −
// 6,000 − 7,000 − 8,000 = 57,000, so items 10 to 12 count in that state while 6 to 8 never do.
TEST_F(Costs, TaxableBaseCountsOnlyExactTrueKeysAndNeverItemsSixToEight) {
  clearCosts();
  for (int i = 1; i <= 12; ++i) model.setText(costBox(i), QString::number(i * 1000));
  model.Cost_Sum_p();
  EXPECT_EQ(model.text("Label35"), "0");  // setup: all nine keys "False"
  EXPECT_EQ(model.text("Label27"), "78,000");
  EXPECT_EQ(model.text("Label34"), "0.05");
  EXPECT_EQ(model.text("Label36"), "0");
  setIni("Siire_ITax01", "true");
  setIni("Siire_ITax02", "TRUE");
  model.Cost_Sum_p();
  EXPECT_EQ(model.text("Label35"), "0");
  for (int k = 1; k <= 9; ++k) setIni(QString("Siire_ITax0%1").arg(k), "True");
  model.Cost_Sum_p();
  EXPECT_EQ(model.text("Label35"), QString::number(78000 - 6000 - 7000 - 8000));
}

// Typing recalculates on leaving. The total is 1,000,000 + 6,000 + 15,000 = 1,021,000, and with
// keys 1 and 3 set the base is 1,000,000 + 15,000 = 1015000, shown without grouping.
TEST_F(Costs, TotalAndBaseOfTheWorkedExample) {
  clearCosts();
  setIni("Siire_ITax01", "True");
  setIni("Siire_ITax03", "True");
  type(costBox(1), "1,000,000");
  type(costBox(2), "6000");
  type(costBox(3), "15000");
  EXPECT_EQ(model.text("Label27"), "1,021,000");
  EXPECT_EQ(model.text("Label35"), "1015000");
}

TEST_F(Costs, CostBoxOnEntryAndLeaving) {
  struct Case {
    const char* typed;
    const char* left;     // after leaving
    const char* entered;  // on entering again
  };
  // Text or zero leaves the box empty and shows "0" on entry. Full-width digits and a trailing 円
  // are accepted. Amounts are grouped on leaving and plain on entering.
  const Case cases[] = {
      {"abc", "", "0"},
      {"0", "", "0"},
      {"1,234,000", "1,234,000", "1234000"},
      {"12345678", "12,345,678", "12345678"},
      {"１，５００，０００", "1,500,000", "1500000"},  // full-width digits
      {"1,500,000円", "1,500,000", "1500000"},
      {"-999999999", "-999,999,999", "-999999999"},  // the largest amount shown whole
  };
  for (const Case& c : cases) {
    clearCosts();
    type(costBox(1), QString::fromUtf8(c.typed));
    EXPECT_EQ(model.text(costBox(1)), QString::fromUtf8(c.left)) << c.typed;
    // Entering strips the grouping and reports that the whole text is selected.
    EXPECT_EQ(model.gotFocus(costBox(1)), Caret::SelectAll);
    EXPECT_EQ(model.text(costBox(1)), QString::fromUtf8(c.entered)) << c.typed;
  }
  clearCosts();
  model.Cost_Sum_p();
  // With every box empty the total is empty, not "0".
  EXPECT_EQ(model.text("Label27"), "");  // all boxes empty
  setIni("Siire_ITax01", "True");
  type(costBox(1), "12,345,678");
  EXPECT_EQ(model.text("Label35"), "12345678");
  EXPECT_EQ(model.text("Label27"), "12,345,678");
}

// An amount box left beyond the system's range: the range message, the box
// gets back what it held on entry, and the total stays as it was.
TEST_F(Costs, AmountBoxesRefuseAnAmountBeyondTheRange) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  for (const char* box : {"Text3(3)", "Text51", "Text53"}) {
    SCOPED_TRACE(box);
    clearCosts();
    model.setText(box, "5,000");
    model.Cost_Sum_p();
    const QString total = model.text("Label27");
    // Twenty digits, one billion and minus one billion in full-width characters each lie outside
    // the range, which the last check shows ends at 999,999,999.
    for (const char* typed : {"12345678901234567890", "1000000000", "－１，０００，０００，０００"}) {
      // Reset before each try, so the check sees only the messages of this typing.
      testsupport::msgBoxes().reset();
      type(box, typed);
      EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{range}) << typed;
      EXPECT_EQ(model.text(box), "5,000") << typed;
      EXPECT_EQ(model.text("Label27"), total);
    }
    testsupport::msgBoxes().reset();
    type(box, "９９９，９９９，９９９");
    EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
    EXPECT_EQ(common::N_chk(model.text(box)), common::Number(999999999));
  }
}

// An amount beyond the range that a box already held on entry (a stock row
// kept from older data) is left as it is: refusing it would put back the same
// amount and keep the clerk in the box. The save still finds it and refuses.
TEST_F(Costs, AnAmountBeyondTheRangeHeldOnEntryIsNotRefusedOnLeavingButOnSaving) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  for (const char* box : {"Text3(3)", "Text51", "Text53"}) {
    SCOPED_TRACE(box);
    clearCosts();
    model.setText(box, "10,000,000,000");
    testsupport::msgBoxes().reset();
    model.gotFocus(box);
    EXPECT_FALSE(model.lostFocus(box));
    EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
    EXPECT_EQ(model.text(box), "10,000,000,000");
    // Only the first two boxes are checked for being reported as holding an out-of-range amount.
    if (QString(box) != "Text53") { EXPECT_EQ(model.amountBeyondRange(), box); }
    type(box, "10000000001");  // another amount beyond the range is still refused
    EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{range});
    EXPECT_EQ(model.text(box), "10,000,000,000");
    // Empties the box so the large amount does not carry into the next box's totals.
    model.setText(box, QString());
  }
}

TEST_F(Costs, ProfitIsFormattedOnlyWhenItIsANumberAndRecalculatesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"}, {"", ""}, {"abc", "abc"}, {"250000", "250,000"}, {"1,234", "1,234"}, {"３０万", "３０万"}};
  for (const auto& [typed, shown] : cases) {
    // The marker shows that leaving the profit box does not recompute the total.
    model.setText("Label27", "marker");
    model.setText("Text51", QString::fromUtf8(typed));
    model.lostFocus("Text51");
    EXPECT_EQ(model.text("Text51"), QString::fromUtf8(shown)) << typed;
    EXPECT_EQ(model.text("Label27"), "marker");
  }
  model.setText("Text51", "200,000");
  EXPECT_EQ(model.gotFocus("Text51"), Caret::SelectAll);
  EXPECT_EQ(model.text("Text51"), "200000");
}

TEST_F(Costs, MileageShowsGroupedAndZeroAsEmpty) {
  type("Text36", "45678");
  EXPECT_EQ(model.text("Text36"), "45,678");
  // Zero mileage is shown as an empty box.
  type("Text36", "0");
  EXPECT_EQ(model.text("Text36"), "");
  EXPECT_EQ(model.gotFocus("Text36"), Caret::SelectAll);
}

TEST_F(Costs, TextsOverFortyBytesKeepTwentyCharactersWithTheMessage) {
  struct Case {
    QString text;
    bool cut;
  };
  // The limit is 40 bytes, with full-width characters counting two: 25 あ is 50 bytes and is cut,
  // 20 あ is exactly 40 and is not. A cut keeps the first 20 characters whatever their width, so 45
  // 'a' become 20.
  const Case cases[] = {{QString(45, 'a'), true},
                        {QString(25, QChar(u'あ')), true},
                        {QString(40, 'a'), false},
                        {QString(20, QChar(u'あ')), false},
                        {QString(30, QChar(u'ｱ')), false}};  // half-width katakana count one byte
  for (const QString& box : {QString("Text1(1)"), QString("Text1(5)"), QString("Text4(3)"), QString("Text4(6)")}) {
    for (const Case& c : cases) {
      testsupport::msgBoxes().reset();
      model.setText(box, c.text);
      // lostFocus reports whether the text was cut.
      EXPECT_EQ(model.lostFocus(box), c.cut) << box.toStdString();
      EXPECT_EQ(model.text(box), c.cut ? c.text.left(20) : c.text);
      EXPECT_EQ(boxes(), c.cut ? QStringList{"最大文字数を超えました｡ "} : QStringList{});
    }
  }
}

TEST_F(Costs, SellerFillsAnEmptyOwnerUnlessItHadToBeCut) {
  // Leaving the seller name copies it into an empty owner box, and a filled owner is never
  // overwritten.
  model.setText("Text4(1)", "見本　花子");
  model.lostFocus("Text4(1)");
  EXPECT_EQ(model.text("Text24"), "見本　花子");
  model.setText("Text4(1)", "別人");
  model.lostFocus("Text4(1)");
  EXPECT_EQ(model.text("Text24"), "見本　花子");  // filled stays
  // 25 full-width characters are 50 bytes, so the address is cut and not copied; a later short
  // address is copied.
  model.setText("Text4(2)", QString(25, QChar(u'東')));
  model.lostFocus("Text4(2)");
  EXPECT_EQ(model.text("Text25"), "");  // cut: not copied
  model.setText("Text4(2)", "京都市");
  model.lostFocus("Text4(2)");
  EXPECT_EQ(model.text("Text25"), "京都市");
}

TEST_F(Costs, OwnerCaptionsCopyOnlyWhileTheIntakeFrameShows) {
  model.setText("Text24", "所有　一郎");
  model.setText("Text27", "");
  model.setText("Text4(1)", "元の名前");
  model.setText("Text4(2)", "元の住所");
  // While Frame5 is hidden the click changes nothing.
  model.Label52_Click();
  EXPECT_EQ(model.text("Text4(1)"), "元の名前");
  model.setVisible("Frame5", true);
  model.Label52_Click();
  // Together the two clicks copy the owner name and the owner address into the seller boxes.
  model.Label49_Click();
  EXPECT_EQ(model.text("Text4(1)"), "所有　一郎");
  EXPECT_EQ(model.text("Text4(2)"), "");  // an empty user address replaces too
}

TEST_F(Costs, FocusChainOfTheCostAndIntakeBoxes) {
  using purchase::ChainKey;
  struct Case {
    const char* box;
    const char* down;
    const char* up;
  };
  // Down and Enter follow the same chain, and Up walks it back. Both Text36 and the last intake
  // box Text4(6) lead on to Text2, and the last cost box Text53 leads to Command1.
  const Case cases[] = {{"Text1(1)", "Text1(2)", "Text1(1)"}, {"Text1(3)", "Text1(4)", "Text1(2)"},
                        {"Text1(5)", "Text2", "Text1(4)"},    {"Text36", "Text2", "Combo2"},
                        {"Text2", "Text3(1)", "Text1(5)"},    {"Text3(1)", "Text3(2)", "Text2"},
                        {"Text3(7)", "Text3(8)", "Text3(6)"}, {"Text3(12)", "Text51", "Text3(11)"},
                        {"Text51", "Text52", "Text3(12)"},    {"Text4(1)", "Text4(2)", "Text36"},
                        {"Text4(4)", "Text4(5)", "Text4(3)"}, {"Text4(6)", "Text2", "Text4(5)"},
                        {"Text52", "Text53", "Text51"},       {"Text53", "Command1", "Text52"}};
  for (const Case& c : cases) {
    EXPECT_EQ(model.focusTarget(c.box, ChainKey::Down), c.down) << c.box;
    EXPECT_EQ(model.focusTarget(c.box, ChainKey::Enter), c.down) << c.box;
    EXPECT_EQ(model.focusTarget(c.box, ChainKey::Up), c.up) << c.box;
  }
  EXPECT_EQ(model.focusTarget("Combo1", ChainKey::Enter), "Combo2");
  EXPECT_EQ(model.focusTarget("Combo1", ChainKey::Down), "");  // the list keeps its arrows
  EXPECT_EQ(model.focusTarget("Combo2", ChainKey::Enter), "Text36");
  EXPECT_EQ(model.focusTarget("DTPicker1", ChainKey::Enter), "Text1(1)");
}

}  // namespace
}  // namespace purchasetest
