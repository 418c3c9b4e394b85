// What the new-car screen shows is what it saves: a check box changed by the
// keyboard, a fee name, an insurance kind, a vehicle type or an amount still
// being edited when F12 is pressed; and the rate that follows the vehicle
// type of the record on the screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>

#include "newcar/tests/newcarrecordwindow.h"
#include "platform/forms_datebox.h"
#include "platform/msgbox.h"

namespace {

using testsupport::msgBoxes;

class NewCarShownIsSavedTest : public newcartest::NewCarWindowTest {
 protected:
  QVariant saved(const QString& column, const QString& number = QStringLiteral("900001")) {
    return common::MainDb().scalar("SELECT " + column + " FROM sinsya WHERE den_no = ?", {number});
  }
  QVariant work(const QString& column) { return common::MainDb().scalar("SELECT " + column + " FROM sin_tmp"); }
  void setDate(const QDate& day) {
    auto* date = screen->form().control<platform::forms::DateBox>("DTPicker1");
    date->setFocus(Qt::TabFocusReason);
    date->setValue(day);
    QApplication::processEvents();
  }
  void chooseType(const QString& type) {
    typeInto("Combo5", type);
    box("Text3(9)")->setFocus(Qt::TabFocusReason);  // leaves the type box
    QApplication::processEvents();
  }
  void load(const QString& number) {
    picked = number;
    msgBoxes().queueAnswers({platform::mb::Yes});
    key(Qt::Key_F3);
  }
};

TEST_F(NewCarShownIsSavedTest, CheckBoxByKeyboardIsWrittenAtOnce) {
  start();
  auto* check = screen->form().control<QCheckBox>("Check1(4)");
  check->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  key(Qt::Key_Space);
  ASSERT_TRUE(check->isChecked());
  EXPECT_EQ(work("chk4").toInt(), 1);
  key(Qt::Key_Space);
  EXPECT_EQ(work("chk4").toInt(), 0);
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_EQ(work("chk4").toInt(), 1);
}

// Each box is being edited when F12 comes: the leave runs first, as a click
// on the save button would make it run.
TEST_F(NewCarShownIsSavedTest, F12CompletesTheBoxBeingEdited) {
  const struct {
    const char* box;
    const char* typed;
    const char* column;
    QVariant stored;
    QStringList messages;
  } cases[] = {
      {"Combo7(2)", "陸送費　", "co7_2", QStringLiteral("陸送費"), {}},  // trimmed, as its leave stores it
      {"Combo7(8)", "預り金", "co7_8", QStringLiteral("預り金"), {}},
      {"Combo2", "1、当社新規", "com2", QStringLiteral("1、当社新規"), {}},
      // Not on the list: its message, and emptied.
      {"Combo2", "4、x", "com2", QString(), {"リストから選択してください。"}},
      {"Combo5", "福祉車両", "tax", 0, {}},  // the type's rate before the save
      {"Text5(1)", "2500000", "l40", 2500000, {}},
      {"Text12(6)", "山田", "t12_6", QStringLiteral("山田"), {}},
  };
  int number = 900001;
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    msgBoxes().reset();
    msgBoxes().queueAnswers({platform::mb::Ok});
    type("Text3(9)", "プリウス");
    auto* check = screen->form().control<QCheckBox>("Check1(2)");
    check->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    typeInto(QString::fromLatin1(c.box), QString::fromUtf8(c.typed));
    key(Qt::Key_F12);
    const QString den = QString::number(number++);
    ASSERT_EQ(saved("COUNT(*)", den).toInt(), 1);
    EXPECT_EQ(saved(c.column, den), c.stored);
    EXPECT_EQ(saved("chk2", den).toInt(), 1);
    EXPECT_EQ(text("Label999"), QString::number(number));
    EXPECT_EQ(msgBoxes().texts(), c.messages);
    // The box keeps the focus and shows the new record.
    QWidget* focus = QApplication::focusWidget();
    QWidget* edited = box(QString::fromLatin1(c.box));
    EXPECT_TRUE(focus == edited || edited->isAncestorOf(focus));
  }
}

TEST_F(NewCarShownIsSavedTest, RateOfTheRecordDateAndItsOwnType) {
  const struct {
    QDate day;
    const char* ordinary;
  } dates[] = {{QDate(2014, 3, 31), "0.05"},
               {QDate(2014, 4, 1), "0.08"},
               {QDate(2019, 9, 30), "0.08"},
               {QDate(2019, 10, 1), "0.1"}};
  start();
  for (const char* type : {"普通車", "福祉車両", ""}) {
    chooseType(QString::fromUtf8(type));
    for (const auto& d : dates) {
      SCOPED_TRACE(type);
      SCOPED_TRACE(d.day.toString(Qt::ISODate).toStdString());
      setDate(d.day);
      box("Text3(9)")->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      const std::string expected = QString::fromUtf8(type) == "福祉車両" ? "0" : d.ordinary;
      EXPECT_EQ(text("Label65").toStdString(), expected);
      EXPECT_EQ(work("tax").toString().toStdString(), expected);
    }
  }
}

// After a welfare vehicle the next record, and an ordinary record loaded,
// take the rate of their own type, not that of the type last left.
TEST_F(NewCarShownIsSavedTest, NextAndLoadedRecordsTakeTheirOwnTypesRate) {
  start();
  type("Text3(9)", "カローラ");
  chooseType("普通車");
  key(Qt::Key_F12);  // 900001, ordinary
  ASSERT_EQ(saved("tax").toDouble(), 0.1);

  type("Text3(9)", "福祉カー");
  chooseType("福祉車両");
  EXPECT_EQ(text("Label65"), "0");
  key(Qt::Key_F12);  // 900002, welfare
  ASSERT_EQ(saved("tax", "900002").toDouble(), 0.0);

  // The new record: no type, the ordinary rate of today.
  EXPECT_EQ(text("Label999"), "900003");
  EXPECT_EQ(text("Label65"), "0.1");
  EXPECT_EQ(work("tax").toDouble(), 0.1);
  type("Text5(1)", "1100000");
  EXPECT_EQ(text("Label62"), "100,000");

  // The welfare record loaded, then the ordinary one: each its own rate, also
  // when its date is set again.
  load("900002");
  setDate(QDate(2025, 6, 1));
  box("Text3(9)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(text("Label65"), "0");
  load("900001");
  EXPECT_EQ(text("Label65"), "0.1");
  setDate(QDate(2019, 9, 30));
  box("Text3(9)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(text("Label65"), "0.08");
  EXPECT_EQ(work("tax").toDouble(), 0.08);
}

}  // namespace
