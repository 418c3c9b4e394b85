// What a clerk types into the real estimate window, with real key events:
// numbers as the Japanese input method gives them, pastes longer than the
// box, dates in the date boxes, and the instalment plan's bounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "common/values.h"
#include "estimatewindow.h"
#include "platform/forms_textbox.h"
#include "platform/forms_datebox.h"
#include "platform/msgbox.h"
#include "slips/slipamounts.h"
#include "slips/tests/refusedamount.h"

using testsupport::msgBoxes;

namespace {

class EstimateTypedTest : public estimatetest::EstimateWindowTest<::testing::Test> {
 protected:
  QString notANumber() const { return QString::fromUtf16(slips::kNotANumberMessage); }
};

}  // namespace

// A refused amount with the real box closed: the box keeps the focus, and
// the next leave by Tab shows the amount in its format.
TEST_F(EstimateTypedTest, AmountRefusedByTheRealBoxIsFormattedOnTheNextLeave) {
  start();
  slips::testing::expectRefusedAmountRetyped(
      box("Text5(1)"), [&] { type("Text5(1)", "5000"); },
      [&](const testsupport::RefusedThenRetyped& seen) {
        EXPECT_TRUE(seen.leftAfterRetyping);
        EXPECT_EQ(text("Text5(3)").toStdString(), "999,999,999");
      });
}

// Full-width digits, signs, separators and the yen sign read as the number
// the clerk meant, and the totals follow; a text that is no number is
// refused with a message and the box gets its text back.
TEST_F(EstimateTypedTest, TypedNumbersReadAsMeantOrAreRefused) {
  start();
  const struct {
    const char* typed;
    const char* shown;      // Text5(1) after leaving it
    const char* atShop;     // Text5(3), the price at the shop (not looked at for a negative price)
    bool refused;
  } cases[] = {
      {"１５０００００", "1,500,000", "1,500,000", false},
      {"１，２００，０００", "1,200,000", "1,200,000", false},
      {"1,500,000円", "1,500,000", "1,500,000", false},
      {"￥１，０００，０００", "1,000,000", "1,000,000", false},
      {"¥2,000,000", "2,000,000", "2,000,000", false},
      {"−5", "-5", nullptr, false},
      {"－１０", "-10", nullptr, false},
      {"1 500 000", "-10", nullptr, true},
      {"百万円", "-10", nullptr, true},
      {"1,500,000ドル", "-10", nullptr, true},
      {"1500000", "1,500,000", "1,500,000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    msgBoxes().reset();
    type("Text5(1)", QString::fromUtf8(c.typed));
    EXPECT_EQ(text("Text5(1)").toStdString(), c.shown);
    if (c.atShop) { EXPECT_EQ(text("Text5(3)").toStdString(), c.atShop); }
    EXPECT_EQ(msgBoxes().texts().contains(notANumber()), c.refused) << msgBoxes().texts().join("|").toStdString();
  }
}

// A paste longer than the box is refused whole with a message; a paste that
// fits goes in as it is.
TEST_F(EstimateTypedTest, APasteLongerThanTheBoxIsRefused) {
  start();
  type("Text5(1)", "1000");
  QLineEdit* price = qobject_cast<QLineEdit*>(box("Text5(1)"));
  ASSERT_TRUE(price);
  ASSERT_EQ(qobject_cast<platform::forms::TextBox*>(price)->typingLimit(), 10);
  const struct {
    const char* pasted;
    const char* inBox;  // after the paste, before leaving
    bool refused;
  } cases[] = {
      {"12,345,678,900", "1000", true},
      {"１２３４５６７８９０１", "1000", true},
      {"9,876,543", "9,876,543", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    msgBoxes().reset();
    price->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(price, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(price->text(), c.inBox);
    EXPECT_EQ(!msgBoxes().calls().empty(), c.refused);
    QTest::keyClick(price, Qt::Key_Return);
    QApplication::processEvents();
    if (!c.refused) EXPECT_EQ(text("Text5(1)"), "9,876,543");
    else EXPECT_EQ(text("Text5(1)"), "1,000");
  }
}

// A date typed into a date box of the window lands as typed and reaches the
// slip when the box is left; an impossible one is refused and the box keeps
// its date.
TEST_F(EstimateTypedTest, DatesTypedIntoTheWindowLandAsTyped) {
  start();
  auto* date = qobject_cast<platform::forms::DateBox*>(box("DTPicker2"));
  ASSERT_TRUE(date);
  const struct {
    const char* typed;
    const char* held;
    bool refused;
  } cases[] = {
      {"2019/02/28", "2019/02/28", false},
      {"20181130", "2018/11/30", false},
      {"2019/2/3", "2019/02/03", false},  // landed when the box is left
      {"2019/02/30", "2019/02/03", true},
      {"20190229", "2019/02/03", true},
      {"２０２０／０２／２９", "2020/02/29", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    msgBoxes().reset();
    date->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    estimatetest::keyText(date, QString::fromUtf8(c.typed));
    QTest::keyClick(date, Qt::Key_Return);
    box("Text3(9)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(date->valueText(), c.held);
    EXPECT_EQ(screen->model().text("DTPicker2"), c.held);
    EXPECT_EQ(!msgBoxes().calls().empty(), c.refused);
  }
}

// The instalment plan takes a whole count from 1, a rate of 0 or more and
// bonuses of 0 or more, a whole bonus count; otherwise a message, and the
// plan shown stays as it was.
TEST_F(EstimateTypedTest, InstalmentPlanBounds) {
  start();
  type("Text10(1)", "1000000");
  type("Text10(2)", "5");
  type("Text10(3)", "12");
  const QStringList plan{"Text5(11)", "Text10(6)", "Text10(8)", "Text10(9)"};
  std::map<QString, QString> before;
  for (const QString& b : plan) before[b] = text(b);
  ASSERT_FALSE(before["Text5(11)"].isEmpty());
  ASSERT_EQ(before["Text10(9)"], "11");

  const struct {
    const char* box;
    const char* typed;
    const char16_t* message;  // nullptr: taken
    const char* good;         // typed again after a refusal
  } cases[] = {
      {"Text10(3)", "-12", slips::kPlanCountMessage, "12"},
      {"Text10(3)", "0.5", slips::kPlanCountMessage, "12"},
      {"Text10(3)", "1.5", slips::kPlanCountMessage, "12"},
      {"Text10(2)", "-1", slips::kPlanRateMessage, "5"},
      {"Text10(4)", "600000", nullptr, nullptr},  // no bonus count yet
      {"Text10(5)", "-1", slips::kPlanBonusMessage, ""},
      {"Text10(5)", "1.5", slips::kPlanBonusMessage, ""},
      {"Text10(4)", "-1", slips::kPlanBonusMessage, "600000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    msgBoxes().reset();
    type(c.box, c.typed);
    if (!c.message) {
      EXPECT_TRUE(msgBoxes().calls().empty());
      continue;
    }
    EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(c.message)});
    EXPECT_NE(text(c.box), c.typed);
    for (const QString& b : plan) EXPECT_EQ(text(b), before[b]) << b.toStdString();
    msgBoxes().reset();
    type(c.box, c.good);
    EXPECT_TRUE(msgBoxes().calls().empty());
    // (the box after it has the focus and shows its plain digits)
    for (const QString& b : plan) EXPECT_EQ(common::N_chk(text(b)), common::N_chk(before[b])) << b.toStdString();
  }
  // Bonuses above the principal are planned as computed, without a word.
  msgBoxes().reset();
  type("Text10(5)", "2");
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(text("Text10(5)"), "2");
}
