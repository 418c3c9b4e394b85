// What the estimate window shows is what it saves: a check box switched by
// the keyboard is written at once, and a box still being edited when a
// function key comes is left first, as a click on the key's button leaves it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>

#include <functional>
#include <utility>

#include "common/amountbox.h"
#include "estimate/tests/estimatewindow.h"
#include "platform/msgbox.h"

namespace estimatetest {
namespace {

using testsupport::msgBoxes;

class EstimateFunctionKeyTest : public EstimateWindowTest<::testing::Test> {
 protected:
  // Types over what the box held and stays in it.
  void typeInto(const QString& name, const QString& typed) { testsupport::typeOver(box(name), typed); }
  QVariant stored(const QString& table, const QString& column) {
    return common::MainDb().scalar("SELECT " + column + " FROM " + table);
  }
};

TEST_F(EstimateFunctionKeyTest, SpaceOnACheckBoxAndAFeeNameBeingTypedAreSavedByF12) {
  start();
  type("Text3(9)", "プリウス");
  auto* check = screen->form().control<QCheckBox>("Check1(7)");
  check->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  key(Qt::Key_Space);
  ASSERT_TRUE(check->isChecked());
  EXPECT_EQ(stored("mit_tmp", "chk7").toInt(), 1) << "written when it changed";

  typeInto("Combo7(2)", "希望番号　");
  key(Qt::Key_F12);
  ASSERT_EQ(stored("mitumori", "COUNT(*)").toInt(), 1);
  EXPECT_EQ(stored("mitumori", "chk7").toInt(), 1);
  EXPECT_EQ(stored("mitumori", "co7_2").toString(), "希望番号");
  EXPECT_EQ(text("Label999"), "000002");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// F3 after an insurance kind was typed: its leave runs first (and writes it
// into the slip on the screen) before the list is asked.
TEST_F(EstimateFunctionKeyTest, AnyActingKeyLeavesTheBoxFirst) {
  start();
  typeInto("Combo2", "9、x");
  msgBoxes().queueAnswers({platform::mb::Ok});
  pickInSlipList(QStringLiteral("999999"));  // closes the list: no such slip
  key(Qt::Key_F3);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"リストから選択してください。"});
  EXPECT_EQ(text("Combo2"), "");
  EXPECT_EQ(stored("mit_tmp", "com2").toString(), "");

  // F9 on a new slip does nothing: nothing is left either.
  msgBoxes().reset();
  typeInto("Combo2", "9、x");
  key(Qt::Key_F9);
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(text("Combo2"), "9、x");
}

// F12 on a new slip while the price box holds an amount it refuses: the
// message, the box as it was entered with the focus in it, no slip saved and
// the screen not cleared for the next one. The next F12 saves what the box
// shows; F4 likewise prints nothing while the box refuses, and prints at the
// next press. The save button (clicked) and the print button (its mouse
// release) wait as their keys do: their press leaves the box first.
TEST_F(EstimateFunctionKeyTest, SaveAndPrintWaitWhileTheBoxBeingTypedRefusesItsAmount) {
  start();
  type("Text3(9)", "プリウス");
  type("Text5(1)", "2,000,000");
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  const std::pair<const char*, std::function<void()>> presses[] = {
      {"F12", [this] { key(Qt::Key_F12); }},
      {"F4", [this] { key(Qt::Key_F4); }},
      {"WriB", [this] { QTest::mouseClick(box("WriB"), Qt::LeftButton); }},
      {"PrintB", [this] { QTest::mouseClick(box("PrintB"), Qt::LeftButton); }},
  };
  for (const auto& [name, press] : presses) {
    SCOPED_TRACE(name);
    msgBoxes().reset();
    typeInto("Text5(1)", "1000000000");
    press();
    EXPECT_EQ(msgBoxes().texts(), QStringList{range});
    EXPECT_EQ(text("Text5(1)"), "2000000") << "as entered, plain digits for typing";
    EXPECT_EQ(QApplication::focusWidget(), box("Text5(1)"));
    EXPECT_EQ(stored("mitumori", "COUNT(*)").toInt(), 0);
    EXPECT_EQ(text("Label999"), "000001");
    EXPECT_EQ(text("Text3(9)"), "プリウス");
    EXPECT_TRUE(output.copies.empty());
  }
  msgBoxes().reset();
  key(Qt::Key_F4);
  EXPECT_EQ(output.copies.size(), 1u);
  QTest::mouseClick(box("PrintB"), Qt::LeftButton);
  EXPECT_EQ(output.copies.size(), 2u);
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  ASSERT_EQ(stored("mitumori", "COUNT(*)").toInt(), 1);
  EXPECT_EQ(stored("mitumori", "t5_1").toLongLong(), 2000000);
  EXPECT_EQ(text("Label999"), "000002");
}

// A button pressed out of a box whose leave shows a mere message (a discount
// above the price): the clerk lets the mouse go over the message, where the
// button never sees the release. The button acts once all the same, and a
// release that does reach it makes no second act.
TEST_F(EstimateFunctionKeyTest, AButtonPressedOutOfABoxThatShowsAMessageActsOnce) {
  using Mouse = testsupport::RealMsgBoxes::Mouse;
  struct Press {
    const char* name;
    Mouse mouse;
    std::function<void(QWidget*)> press;
    int slips;  // stored by the end
  };
  const Press presses[] = {
      {"release over the message", Mouse::ReleasedOver, [](QWidget* b) { QTest::mousePress(b, Qt::LeftButton); }, 1},
      {"release on the button", Mouse::Untouched, [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }, 2},
  };
  start();
  for (const auto& [name, mouse, press, slips] : presses) {
    SCOPED_TRACE(name);
    type("Text3(9)", "プリウス");
    type("Text5(1)", "1000");
    typeInto("Text5(2)", "2000");
    const int printed = int(output.copies.size());
    {
      testsupport::RealMsgBoxes boxes(mouse);
      press(box("PrintB"));
      QApplication::processEvents();
      EXPECT_EQ(boxes.texts(), QStringList{"値引き過剰です。"});
    }
    EXPECT_EQ(int(output.copies.size()), printed + 1);
    typeInto("Text5(2)", "3000");
    {
      testsupport::RealMsgBoxes boxes(mouse);
      press(box("WriB"));
      QApplication::processEvents();
      EXPECT_EQ(boxes.texts(), QStringList{"値引き過剰です。"});
    }
    EXPECT_FALSE(static_cast<QAbstractButton*>(box("WriB"))->isDown());
    EXPECT_EQ(stored("mitumori", "COUNT(*)").toInt(), slips);
    EXPECT_EQ(common::MainDb().scalar("SELECT MAX(t5_2) FROM mitumori").toInt(), 3000);
  }
}

}  // namespace
}  // namespace estimatetest
