#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/forms.h"
#include "platform/forms_focus.h"
#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

using namespace platform::forms;

namespace {

FormSpec threeBoxes() {
  FormSpec f;
  f.name = "Form1";
  f.width = 6000;
  f.height = 3000;
  for (int i = 0; i < 3; ++i) {
    Control c;
    c.name = QString("Text1(%1)").arg(i);
    c.kind = Kind::TextBox;
    c.left = 300;
    c.top = 300 + i * 600;
    c.width = 3000;
    c.height = 330;
    c.tabIndex = i;
    f.controls.push_back(c);
  }
  return f;
}

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  QLineEdit* box(int i) { return form.control<QLineEdit>(QString("Text1(%1)").arg(i)); }

  Form form{threeBoxes()};
};

}  // namespace

TEST_F(FocusTest, ChainMovesOnEnterAndArrowsAndSwallowsEnter) {
  auto steps = FocusChain::inOrder({"Text1(0)", "Text1(1)", "Text1(2)"});
  steps[1].arrows = false;
  FocusChain chain(form, steps);
  box(0)->setFocus();
  const struct {
    Qt::Key key;
    int from, to;
  } moves[] = {
      {Qt::Key_Return, 0, 1}, {Qt::Key_Down, 1, 1},  // arrows stay with a list box
      {Qt::Key_Enter, 1, 2},  {Qt::Key_Return, 2, 2},  // the end of the chain
      {Qt::Key_Up, 2, 1},
  };
  for (const auto& m : moves) {
    ASSERT_EQ(QApplication::focusWidget(), box(m.from));
    QTest::keyClick(box(m.from), m.key);
    EXPECT_EQ(QApplication::focusWidget(), box(m.to)) << "key " << m.key << " from " << m.from;
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box(i)->text(), "");
}

// A leave rule that shows a box and sends the focus back: neither the box
// nor the focus coming back, nor the next field losing it again, fires a rule.
TEST_F(FocusTest, LeaveRulesRunOncePerLeave) {
  LeaveRules rules;
  int first = 0, second = 0;
  rules.onLeave(box(0), [&] {
    ++first;
    platform::msgBox("入力が違います");
    box(0)->setFocus(Qt::OtherFocusReason);  // back to the field, leaving the second
  });
  rules.onLeave(box(1), [&] { ++second; });
  // The box takes the focus away from whatever has it, as a real one would.
  platform::setMsgBoxResponder([&](const platform::MsgBoxCall& call) {
    box(2)->setFocus(Qt::OtherFocusReason);
    return testsupport::msgBoxes().answer(call);
  });

  box(0)->setFocus();
  box(1)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(QApplication::focusWidget(), box(0));
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"入力が違います"});

  box(1)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(first, 2) << "a new leave runs the rule again";
}

TEST_F(FocusTest, LosingTheWindowIsNoLeave) {
  LeaveRules rules;
  int left = 0;
  rules.onLeave(box(0), [&] { ++left; });
  box(0)->setFocus();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(left, 0);
}

TEST(ReentryGuard, RefusesWhileRunning) {
  ReentryGuard guard;
  int runs = 0;
  bool inner = true;
  EXPECT_TRUE(guard.run([&] {
    ++runs;
    inner = guard.run([&] { ++runs; });
  }));
  EXPECT_FALSE(inner);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(guard.busy());
}
