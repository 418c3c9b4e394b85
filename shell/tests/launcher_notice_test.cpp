/*
 * Drives the first-start notice window with key presses and button clicks. Creating a
 * LauncherNotice clears the stored Fast_Msg answer, and only Y and N answer it: Y stores ON and N
 * stores OFF, and either one unloads the form. The window's exec() returns once either button has
 * answered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/frame_registry.h"
#include "shell/launcher_notice.h"
#include "testsupport/testsupport.h"

using namespace shell;

namespace {

// Shows the window, makes it active and waits until it is active, so that key clicks reach the
// focused button; a failed ASSERT returns only from this helper.
void activate(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(LauncherNoticeTest, OpeningForgetsTheLastAnswerAndOnlyYOrNAnswer) {
  const struct {
    Qt::Key key;
    QString fastMsg;  // empty: not answered, the notice stays
  } cases[] = {{Qt::Key_Y, "ON"}, {Qt::Key_N, "OFF"}, {Qt::Key_Space, ""}, {Qt::Key_Return, ""},
               {Qt::Key_Escape, ""}};
  // Each case starts from a stored ON, so an empty result can only come from the clearing done
  // when the notice opens.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    common::regSave(common::RegKey::Fast_Msg, "ON");
    LauncherNotice notice;
    EXPECT_EQ(common::regGet(common::RegKey::Fast_Msg), "");
    activate(notice.form());
    auto* yes = notice.form().control<QPushButton>("Command1");
    ASSERT_EQ(QApplication::focusWidget(), yes);
    int clicks = 0;
    QObject::connect(yes, &QPushButton::pressed, [&] { ++clicks; });
    QTest::keyClick(yes, c.key);
    EXPECT_EQ(common::regGet(common::RegKey::Fast_Msg), c.fastMsg);
    EXPECT_EQ(notice.form().isUnloaded(), !c.fastMsg.isEmpty());
    // The other keys are taken before the focused button sees them; the connected counter proves
    // that no press reached the button.
    if (c.fastMsg.isEmpty()) { EXPECT_EQ(clicks, 0) << "the focused button never sees the key"; }
  }
}

TEST(LauncherNoticeTest, ExecReturnsWhenAButtonAnswers) {
  const struct {
    const char* button;
    QString fastMsg;
  } cases[] = {{"Command1", "ON"}, {"Command2", "OFF"}};
  for (const auto& c : cases) {
    LauncherNotice notice;
    // The click waits on a zero timer so it runs inside exec()'s event loop; the test then checks
    // that exec() comes back once the button answers.
    QTimer::singleShot(0, [&] { notice.form().control<QPushButton>(c.button)->click(); });
    notice.exec();
    EXPECT_TRUE(notice.form().isUnloaded()) << c.button;
    EXPECT_EQ(common::regGet(common::RegKey::Fast_Msg), c.fastMsg) << c.button;
  }
}
