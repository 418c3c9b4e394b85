#include <gtest/gtest.h>

#include <QObject>

#include <stdexcept>

#include "common/application.h"
#include "platform/dberror.h"
#include "testsupport/testsupport.h"

TEST(Application, AnErrorEscapingAHandlerShowsTheProcedureBoxAndTheProgramGoesOn) {
  QObject box;
  box.setObjectName("Text5_1");
  EXPECT_TRUE(common::deliverTrapped(&box, [] { return true; }));
  EXPECT_FALSE(common::deliverTrapped(&box, []() -> bool { throw platform::DbError(3022, "重複"); }));
  EXPECT_FALSE(common::deliverTrapped(nullptr, []() -> bool { throw std::runtime_error("broken"); }));
  const auto& calls = testsupport::msgBoxes().calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].title, "Text5_1 ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(calls[0].text, "3022\r重複");
  EXPECT_EQ(calls[1].title, "Event ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(calls[1].text, "5\rbroken");
}
