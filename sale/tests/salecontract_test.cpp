// The sale's contract and registered-owner sections driven through the
// window: the amounts and texts typed, the pickers, the contract form, the
// issuer options and the key chain.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "platform/forms_datebox.h"
#include "sale/tests/salewindow.h"
#include "slips/slipscreenlimits.h"

namespace saletest {
namespace {

// Fixture for the contract tests: SetUp opens the sale window before each test, click presses a
// named control and lets its handlers run, and picker fetches a named date picker from the form.
class SaleContractTest : public SaleWindowTest {
 protected:
  void SetUp() override { start(); }
  void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(box(name), button, {}, QPoint(4, 4));
    // Events are processed here so the click's handlers have run before the test checks any box or
    // work column.
    QApplication::processEvents();
  }
  platform::forms::DateBox* picker(const QString& name) {
    return screen->form().control<platform::forms::DateBox>(name);
  }
};

// A deferred amount shows separators once focus leaves, but the work row keeps the plain number.
// Coming back shows the plain digits, all selected, so typing replaces them. Letters leave the box
// empty and store 0. The name box drops outer spaces and keeps the inner one.
TEST_F(SaleContractTest, DeferredAmountsShowSeparatorsAndStorePlainNumbers) {
  type("Text11(1)", "1234567", Qt::Key_Tab);
  EXPECT_EQ(text("Text11(1)"), "1,234,567");
  EXPECT_EQ(work("t11_1").toLongLong(), 1234567);
  focusOn("Text11(1)");
  auto* edit = qobject_cast<QLineEdit*>(box("Text11(1)"));
  EXPECT_EQ(edit->text(), "1234567");
  EXPECT_EQ(edit->selectedText(), "1234567");

  type("Text11(2)", "abc", Qt::Key_Tab);
  EXPECT_EQ(text("Text11(2)"), "");
  EXPECT_EQ(work("t11_2").toLongLong(), 0);

  type("Text11(4)", "  山田 太郎  ", Qt::Key_Tab);
  EXPECT_EQ(work("t11_4").toString(), "山田 太郎");
}

TEST_F(SaleContractTest, PickersFormAndIssuerReachTheWorkRow) {
  // A deferred-payment picker without a date stores Null, with one its text.
  picker("DTPicker6")->setValue(QDate(2025, 8, 31));
  picker("DTPicker7")->setNull();
  // The contract form has no handler of its own: Writ_p writes it.
  screen->form().control<QComboBox>("Combo4")->setEditText("6、手形");
  qobject_cast<QRadioButton*>(box("Option4"))->click();
  // The controls are set directly rather than typed, so the test pulls the view into the model and
  // then calls Writ_p before reading the work row.
  screen->view().pullAll();
  screen->model().Writ_p();
  EXPECT_EQ(work("com4").toString(), "6、手形");
  EXPECT_EQ(work("dtp6").toString(), "2025/08/31");
  EXPECT_TRUE(work("dtp7").isNull());
  // Issuer options are stored as a code: Option3 gives 1, Option4 gives 2, Option5 gives 3 (see
  // the inspection-date test), and none gives 0.
  EXPECT_EQ(work("fr11").toInt(), 2);

  // A right click on an issuer option changes nothing.
  click("Option4", Qt::RightButton);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(box("Option4"))->isChecked());
  // 手形振出人 turns the three off; the next write stores none.
  click("Label116");
  for (const char* o : {"Option3", "Option4", "Option5"})
    EXPECT_FALSE(qobject_cast<QRadioButton*>(box(o))->isChecked()) << o;
  // Clicking the label clears the options but does not write. fr11 stays 2 until the next Writ_p
  // stores 0.
  EXPECT_EQ(work("fr11").toInt(), 2);
  screen->model().Writ_p();
  EXPECT_EQ(work("fr11").toInt(), 0);
}

// The warranty option differs from the issuer options: a right click turns it off.
TEST_F(SaleContractTest, WarrantyOptionGoesOffOnARightClick) {
  type("Text4(1)", "ABC-123", Qt::Key_Tab);
  click("Option1");
  ASSERT_TRUE(qobject_cast<QRadioButton*>(box("Option1"))->isChecked());
  click("Option1", Qt::RightButton);
  EXPECT_FALSE(qobject_cast<QRadioButton*>(box("Option1"))->isChecked());
}

TEST_F(SaleContractTest, LeavingTheTradeInInspectionDateWritesTheWholeContract) {
  screen->form().control<QComboBox>("Combo4")->setEditText("1、現金");
  qobject_cast<QLineEdit*>(box("Text11(3)"))->setText("東京都");
  const QDate dates[] = {{2025, 1, 2}, {2025, 1, 3}, {2025, 1, 4}, {2025, 1, 5}, {2025, 1, 6}, {2025, 1, 7}};
  // Index i maps to DTPicker(i+2), so the six dates fill DTPicker2 through DTPicker7 and end up in
  // dtp2 through dtp7.
  for (int i = 0; i < 6; ++i) picker(QStringLiteral("DTPicker%1").arg(i + 2))->setValue(dates[i]);
  qobject_cast<QRadioButton*>(box("Option5"))->click();
  screen->view().pullAll();
  // Focus enters DTPicker4 and then moves to Text9(1). Leaving the picker is what writes the whole
  // contract, so the pickers, combo, text and fr11 are all checked afterwards.
  focusOn("DTPicker4");
  focusOn("Text9(1)");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(work(QStringLiteral("dtp%1").arg(i + 2)).toString(), dates[i].toString("yyyy/MM/dd")) << i;
  EXPECT_EQ(work("com4").toString(), "1、現金");
  EXPECT_EQ(work("t11_3").toString(), "東京都");
  EXPECT_EQ(work("fr11").toInt(), 3);
}

// The chain of the upper sections and of the contract section with its
// neighbours, with real keys.
TEST_F(SaleContractTest, KeyChainOfTheUpperAndContractSections) {
  // A hidden widget cannot take focus, so Text1 is shown directly for the cases that start from
  // it.
  box("Text1")->setVisible(true);  // the link's box, without opening a link
  struct Case {
    const char* from;
    Qt::Key key;
    const char* to;
  } cases[] = {
      {"Combo4", Qt::Key_Up, "Text9(12)"},      {"Combo4", Qt::Key_Down, "Text11(2)"},
      {"Combo4", Qt::Key_Return, "Text11(2)"},  {"Text11(5)", Qt::Key_Return, "Text12(1)"},
      {"Text11(5)", Qt::Key_Down, "Text12(1)"}, {"Text11(1)", Qt::Key_Up, "Text9(12)"},
      {"Text11(1)", Qt::Key_Return, "Text11(2)"}, {"Text11(3)", Qt::Key_Up, "Text11(2)"},
      {"Text9(12)", Qt::Key_Return, "Text11(1)"}, {"Text12(1)", Qt::Key_Up, "Text11(5)"},
      {"Text12(7)", Qt::Key_Return, "Text5(8)"},  {"Text3(1)", Qt::Key_Up, "Text3(1)"},
      {"Text6(0)", Qt::Key_Up, "Text6(0)"},       {"Text4(7)", Qt::Key_Return, "Combo1"},
      {"Text5(2)", Qt::Key_Return, "Text6(1)"},   {"Text6(4)", Qt::Key_Return, "Combo3"},
      // The upper sections.
      {"Text1", Qt::Key_Up, "Text1"},             {"Text1", Qt::Key_Down, "Text3(1)"},
      {"Text1", Qt::Key_Return, "Text3(1)"},      {"Text3(1)", Qt::Key_Return, "Text3(2)"},
      {"Text3(5)", Qt::Key_Down, "Text3(6)"},     {"Text3(6)", Qt::Key_Up, "Text3(5)"},
      {"Text3(12)", Qt::Key_Down, "Text4(1)"},    {"Text3(12)", Qt::Key_Return, "Text4(1)"},
      {"Text4(1)", Qt::Key_Up, "Text3(12)"},      {"Text4(3)", Qt::Key_Return, "Text4(4)"},
      {"Text4(7)", Qt::Key_Down, "Combo1"},       {"Combo1", Qt::Key_Return, "Text5(1)"},
      {"Text5(0)", Qt::Key_Return, "Text5(5)"},   {"Text5(0)", Qt::Key_Down, "Text5(0)"},
      {"Text5(0)", Qt::Key_Up, "Text5(0)"},       {"Text5(1)", Qt::Key_Up, "Combo1"},
      {"Text5(1)", Qt::Key_Return, "Text5(2)"},   {"Text5(2)", Qt::Key_Down, "Text5(3)"},
      {"Text5(6)", Qt::Key_Down, "Text5(8)"},     {"Text5(6)", Qt::Key_Return, "Text5(8)"},
      {"Text5(8)", Qt::Key_Up, "Text5(6)"},       {"Text5(10)", Qt::Key_Down, "Text10(1)"},
      {"Text5(10)", Qt::Key_Return, "Text10(1)"}, {"Text5(11)", Qt::Key_Down, "Text5(1)"},
      {"Text5(11)", Qt::Key_Return, "Text5(1)"},  {"Text6(1)", Qt::Key_Up, "Text5(2)"},
      {"Text6(2)", Qt::Key_Up, "Text6(1)"},       {"Text6(4)", Qt::Key_Down, "Text6(5)"},
      {"Combo3", Qt::Key_Return, "Text6(5)"},     {"Text6(8)", Qt::Key_Down, "Text7(1)"},
      {"Text6(8)", Qt::Key_Return, "Text7(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " → " + c.to);
    focusOn(c.from);
    // Focus must first reach the starting box, so a failed focusOn is not reported as a wrong key
    // move. Cases whose target equals the start show keys that keep focus in place.
    ASSERT_EQ(focused(), c.from);
    key(c.key);
    EXPECT_EQ(focused(), c.to);
  }
}

TEST_F(SaleContractTest, UpperSectionsCutToTheLongestBeginningThatFits) {
  // 18 double-byte characters in the chassis number: 14 kept, the message.
  type("Text4(1)", QString(18, QChar(u'車')), Qt::Key_Tab);
  EXPECT_EQ(work("t4_1").toString(), QString(14, QChar(u'車')));
  EXPECT_EQ(msgBoxes().texts().size(), 1);
  EXPECT_EQ(focused(), "Text4(1)");
  // The recorder is cleared so the order-number check sees only its own message.
  msgBoxes().reset();
  // 12 half-width characters in the order number: 10 kept, the message.
  type("Text4(7)", "ABCDEFGHIJKL", Qt::Key_Tab);
  // 12 half-width characters are cut to 10, keeping the longest beginning that fits.
  EXPECT_EQ(work("t4_7").toString(), "ABCDEFGHIJ");
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(slips::kTooLongMessage)});
}

// The contract and registered-owner boxes count Shift-JIS bytes, as every
// limit does: a text over the limit is cut to what fits, with the message.
TEST_F(SaleContractTest, ContractAndOwnerBoxesCountBytes) {
  const struct {
    const char* box;
    const char* column;
    QString typed, kept;
  } cases[] = {
      {"Text11(3)", "t11_3", QString(9, QChar(u'東')), QString(9, QChar(u'東'))},
      {"Text11(3)", "t11_3", QString(12, QChar(u'東')), QString(9, QChar(u'東'))},
      {"Text11(4)", "t11_4", QString(18, QChar(u'名')), QString(9, QChar(u'名'))},
      {"Text11(5)", "t11_5", "０３１２３４５６７", "０３１２３４"},
      {"Text11(5)", "t11_5", "03-1234-5678", "03-1234-5678"},
      {"Text12(3)", "t12_3", "令和七年七月上旬頃予定", "令和七年七"},
      {"Text12(3)", "t12_3", "7月上旬", "7月上旬"},
      {"Text12(4)", "t12_4", "当社本店駐車", "当社本"},
      {"Text12(4)", "t12_4", "本店", "本店"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
    // The recorder is cleared for each case, so the expected list holds only that case's message.
    msgBoxes().reset();
    type(c.box, c.typed, Qt::Key_Tab);
    EXPECT_EQ(work(c.column).toString(), c.kept);
    EXPECT_EQ(text(c.box), c.kept);
    // The message is expected exactly when the kept text differs from what was typed.
    EXPECT_EQ(msgBoxes().texts(), c.kept != c.typed ? QStringList{QString::fromUtf16(slips::kTooLongMessage)} : QStringList());
  }
}

}  // namespace
}  // namespace saletest
