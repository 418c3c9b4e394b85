#include <gtest/gtest.h>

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
