// F12 on the sale window saves what the screen shows: a fee name and a
// vehicle type still being typed are left first, as a click on the save
// button leaves them.
#include <gtest/gtest.h>

#include "platform/forms_datebox.h"
#include "platform/msgbox.h"
#include "sale/tests/salewindow.h"

namespace saletest {
namespace {

using SaleFunctionKeyTest = SaleWindowTest;

TEST_F(SaleFunctionKeyTest, BoxesBeingTypedAreSavedByF12) {
  start();
  type("Text3(9)", "プリウス");
  type("Combo7(2)", "抹消手続 ", Qt::Key_unknown);
  key(Qt::Key_F12);
  auto& db = common::MainDb();
  ASSERT_EQ(count("tyumon"), 1);
  EXPECT_EQ(db.scalar("SELECT co7_2 FROM tyumon").toString(), "抹消手続");

  // The vehicle type of the next slip sets its rate before it is saved.
  type("Text3(9)", "ウェルキャブ");
  type("Combo5", "福祉車両", Qt::Key_unknown);
  key(Qt::Key_F12);
  ASSERT_EQ(count("tyumon"), 2);
  EXPECT_EQ(db.scalar("SELECT tax FROM tyumon WHERE t3_9 = ?", {"ウェルキャブ"}).toDouble(), 0.0);
  // The slip after it has no type: the ordinary rate.
  EXPECT_EQ(text("Label65"), "0.1");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// A date still being typed that is no date (a two-digit year, a date cut
// short, pasted words) is refused when F12 leaves its box, and the save
// waits: the slip is not stored without the date the clerk was typing. The
// date typed again is saved by the next F12. The refusal is a real message
// box, which takes the focus from the window while it shows.
TEST_F(SaleFunctionKeyTest, RefusedTypedDateHoldsTheSave) {
  start();
  type("Text3(9)", "プリウス");
  auto* date = qobject_cast<platform::forms::DateBox*>(box("DTPicker2"));
  ASSERT_TRUE(date);
  using testsupport::Entry;
  const struct {
    Entry way;
    const char* text;
  } refused[] = {{Entry::Keys, "26/05/06"}, {Entry::Keys, "2026/5"}, {Entry::Commit, "２６／５／６"},
                 {Entry::Paste, "あした"}};
  for (const auto& [way, typed] : refused) {
    SCOPED_TRACE(typed);
    focusOn("DTPicker2");
    testsupport::enterText(date, way, QString::fromUtf8(typed));
    const testsupport::RealMsgBoxes boxes;
    key(Qt::Key_F12);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().startsWith("日付が正しくありません。")) << boxes.texts().front().toStdString();
    EXPECT_EQ(count("tyumon"), 0);
    EXPECT_EQ(date->valueText(), "");
  }
  msgBoxes().reset();
  focusOn("DTPicker2");
  testsupport::enterText(date, testsupport::Entry::Keys, QStringLiteral("2026/5/6"));
  key(Qt::Key_F12);
  ASSERT_EQ(count("tyumon"), 1);
  EXPECT_EQ(common::MainDb().scalar("SELECT dtp2 FROM tyumon").toString(), "2026/05/06");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

}  // namespace
}  // namespace saletest
