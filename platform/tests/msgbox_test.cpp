#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

using namespace platform;

TEST(MsgBox, RecorderSeesStyleAndAnswersDefault) {
  setApplicationTitle("ドルカリオ");
  EXPECT_EQ(msgBox("削除しますか？", mb::YesNo | mb::Question | mb::DefaultButton2), mb::No);
  const auto& call = testsupport::msgBoxes().calls().back();
  EXPECT_EQ(call.text, "削除しますか？");
  EXPECT_EQ(call.title, "ドルカリオ");
  EXPECT_EQ(call.buttons, mb::YesNo);
  EXPECT_EQ(call.icon, mb::Question);
  EXPECT_EQ(call.defaultButton, 2);

  testsupport::msgBoxes().queueAnswers({mb::Yes});
  EXPECT_EQ(msgBox("x", mb::YesNo, "起動中"), mb::Yes);
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "起動中");
  EXPECT_EQ(msgBox("y", mb::YesNoCancel | mb::DefaultButton3), mb::Cancel);
}

// A real box is at least as wide as its title needs, however short its text.
TEST(MsgBox, ARealBoxShowsItsWholeTitle) {
  const QString title = "値引き過剰です。見積書の値引き額をご確認ください（ドルカ５３ 車両見積処理）";
  setMsgBoxResponder({});
  int width = 0;
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    width = box->width();
    shownTitle = box->windowTitle();
    box->close();
  });
  msgBox("OK?", mb::OkOnly, title);
  testsupport::answerByRecorder();
  EXPECT_EQ(shownTitle, title);
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(title) + 100);
  EXPECT_EQ(msgBoxTitleWidth(title) > msgBoxTitleWidth("短い"), true);
}
