// The new-car screen driven as a clerk drives it: its window, its keys, a
// record saved, loaded, copied as new, and the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "common/ini.h"
#include "newcar/newcarform.h"
#include "newcar/newcarscreen.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/shell.h"
#include "slips/slipactions.h"
#include "slips/sliptaxframe.h"
#include "newcar/tests/newcarrecordwindow.h"
#include "slips/tests/estimatefixture.h"

namespace {

using testsupport::msgBoxes;

using NewCarScreenTest = newcartest::NewCarWindowTest;

TEST_F(NewCarScreenTest, WindowOfTheNewCarDesign) {
  start();
  EXPECT_EQ(screen->form().windowTitle(), "新車登録処理");
  EXPECT_EQ(text("Label1"), "新車登録処理");
  EXPECT_EQ(text("Label999"), "900001");
  // The link is off: no customer code, the kana box is labelled at 1450.
  EXPECT_FALSE(box("Text1")->isVisible());
  EXPECT_EQ(text("Label2"), "カ ナ");
  EXPECT_EQ(box("Label2")->x(), platform::forms::pixels(1450));
  // The copy button in use, no print button.
  EXPECT_TRUE(box("CopyB")->isVisible());
  EXPECT_FALSE(box("PrintB")->isVisible());
  EXPECT_EQ(screen->form().control("Label73"), nullptr);
  // Customer, used car and trade-in show what the record holds, take no input.
  for (const char* frame : {"Frame13", "Frame9", "Frame7"}) {
    SCOPED_TRACE(frame);
    auto* group = screen->form().control<QGroupBox>(QString::fromLatin1(frame));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isEnabled());
  }
  EXPECT_EQ(screen->form().control<QGroupBox>("Frame13")->title(), "得意先");
  EXPECT_EQ(screen->form().control<QGroupBox>("Frame8")->title(), "車両情報");
  EXPECT_EQ(screen->form().control<QGroupBox>("Frame7")->title(), "下取明細");
  EXPECT_EQ(screen->form().control<QGroupBox>("Frame5")->title(), "担当者");
  EXPECT_TRUE(box("Frame8")->isEnabled());
  // The designed weight-tax amounts, then the ledger's in code order; the
  // fee names in all eight lists.
  auto* weight = screen->form().control<QComboBox>("Combo3");
  ASSERT_EQ(weight->count(), 10);
  EXPECT_EQ(weight->itemText(0), "8,800");
  EXPECT_EQ(weight->itemText(7), "5,000");
  EXPECT_EQ(weight->itemText(9), "24,600");
  for (int i = 1; i <= 8; ++i) {
    auto* fees = screen->form().control<QComboBox>(QStringLiteral("Combo7(%1)").arg(i));
    ASSERT_EQ(fees->count(), 4) << i;
    EXPECT_EQ(fees->itemText(3), "陸送費") << i;
  }
  // The working labels show only in developer mode.
  for (const QString& name : slips::newCarWorkingLabels()) EXPECT_FALSE(box(name)->isVisible()) << name.toStdString();
}

TEST_F(NewCarScreenTest, ClicksOnTheVehicleAndTradeInFramesDoNothing) {
  int windows = 0;
  start();
  screen->pickWindows().slipList = [&windows] { ++windows; };
  screen->pickWindows().masterLookup = [&windows] { ++windows; };
  for (const char* frame : {"Frame8", "Frame7", "Frame13"}) {
    QTest::mouseClick(box(QString::fromLatin1(frame)), Qt::LeftButton, {}, QPoint(20, 5));
    QApplication::processEvents();
  }
  EXPECT_EQ(windows, 0);
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(NewCarScreenTest, SaveLoadCopyAndTheModeDisplay) {
  start();
  EXPECT_EQ(taxFrameColour(), platform::buttonFaceColour());
  EXPECT_FALSE(box("DelB")->isVisible());

  // F4 does nothing; F9 on a new record does nothing.
  key(Qt::Key_F4);
  key(Qt::Key_F9);
  EXPECT_TRUE(msgBoxes().calls().empty());

  type("Text3(9)", "プリウス");
  type("Text5(1)", "2500000");
  key(Qt::Key_F12);
  ASSERT_EQ(count("sinsya"), 1);
  auto& db = common::MainDb();
  EXPECT_EQ(db.scalar("SELECT sden_no FROM sinsya WHERE den_no = ?", {"900001"}).toString(), "900001");
  EXPECT_EQ(db.scalar("SELECT t5_1 FROM sinsya WHERE den_no = ?", {"900001"}).toLongLong(), 2500000);
  EXPECT_EQ(count("mitumori"), 0);
  EXPECT_EQ(text("Label999"), "900002");

  // Loaded (no tax row): delete button, Master_Color title, light-yellow tax frame.
  picked = QStringLiteral("900001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(listedFor, "newcarentry");
  EXPECT_EQ(text("Label999"), "900001");
  EXPECT_EQ(screen->form().control<QLineEdit>("Text3(9)")->text(), "プリウス");
  EXPECT_TRUE(box("DelB")->isVisible());
  EXPECT_EQ(taxFrameColour(), platform::colourFromBgr(slips::kTaxRowLinkedColour));
  EXPECT_EQ(testsupport::shownBackColour(box("Label1")), platform::colourFromBgr(13027837));

  // F2 copies it as a new record: mode 1, the next number.
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F2);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "900002");
  EXPECT_FALSE(box("DelB")->isVisible());
  EXPECT_EQ(testsupport::shownBackColour(box("Label1")), box("Label1")->palette().color(QPalette::ToolTipBase));
}

TEST_F(NewCarScreenTest, EscEmptiesTheWorkTablesAndMarksTheSystemNumber) {
  start();
  type("Text3(9)", "アクア");
  ASSERT_GT(count("sin_tmp"), 0);
  key(Qt::Key_Escape);
  EXPECT_EQ(count("sin_tmp"), 0);
  EXPECT_EQ(count("sin_t_op1"), 0);
  EXPECT_EQ(count("sin_t_op2"), 0);
  EXPECT_EQ(common::DBGetF(common::IniKey::System_System_no), "-99");
}

}  // namespace

namespace {

// A new record with the counter at 42, as the screen shows it and as its
// work row holds it.
TEST_F(NewCarScreenTest, NewRecordWithItsDefaults) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {"42", "Sinsya_SDenNo"});
    estimatetest::addIni(db, "Syokiti_Riritu", "6");
  }
  start();
  EXPECT_EQ(text("Label999"), "000042");
  auto& db = common::MainDb();
  EXPECT_EQ(db.scalar("SELECT den_no FROM sin_tmp").toString(), "000042");
  EXPECT_EQ(db.scalar("SELECT sden_no FROM sin_tmp").toString(), "000042");
  EXPECT_EQ(db.scalar("SELECT sdate FROM sin_tmp").toString(), "2025/06/30");
  EXPECT_EQ(screen->form().control<QLineEdit>("Text10(2)")->text(), "6.0");
  EXPECT_EQ(text("Label17"), "自動車税種別割");
  EXPECT_EQ(text("Label71"), "0");
  EXPECT_EQ(text("Label72"), "0");
  for (const char* amount : {"Text5(1)", "Text5(2)", "Text6(2)", "Text7(1)", "Text8(1)"})
    EXPECT_EQ(screen->form().control<QLineEdit>(QString::fromLatin1(amount))->text(), "") << amount;
}

}  // namespace

namespace {

// A help key set on one of the screen's function keys runs the key, never
// the help; the help key elsewhere opens the help.
TEST_F(NewCarScreenTest, FunctionKeysComeBeforeTheHelpKey) {
  const struct {
    const char* helpKey;
    Qt::Key pressed;
    QString firstBox;  // empty: no box
    bool listShown;
    bool helpOpened;
  } cases[] = {
      {"113", Qt::Key_F2, "一度保存を行ってください。", false, false},
      {"114", Qt::Key_F3, "", true, false},
      {"120", Qt::Key_F9, "", false, false},
      {"123", Qt::Key_F12, "車名を入力してください。", false, false},
      {"115", Qt::Key_F4, "", false, true},  // F4 is no key of this screen
      {"112", Qt::Key_F4, "", false, false},
      {"112", Qt::Key_F1, "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.helpKey);
    SCOPED_TRACE(QTest::toString(c.pressed));
    common::regSave(common::RegKey::WebHelpKey, c.helpKey);
    common::regSave(common::RegKey::WebHelpUrl, "https://help.example.jp/");
    msgBoxes().reset();
    listedFor.clear();
    start();
    platform::ShellRecorder shell;
    key(c.pressed);
    EXPECT_EQ(msgBoxes().calls().empty() ? QString() : msgBoxes().calls()[0].text, c.firstBox);
    EXPECT_EQ(!listedFor.isEmpty(), c.listShown);
    EXPECT_EQ(!shell.opened().isEmpty(), c.helpOpened);
    EXPECT_EQ(count("sinsya"), 0);
    actions.reset();
    screen.reset();
  }
}

// The tax frame keeps mode 5's light yellow through F2, and the copy is
// saved under the next number with its own sden_no.
TEST_F(NewCarScreenTest, CopyKeepsTheTaxFrameColour) {
  start();
  type("Text3(9)", "ノート");
  key(Qt::Key_F12);
  picked = QStringLiteral("900001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  ASSERT_EQ(taxFrameColour(), platform::colourFromBgr(slips::kTaxRowLinkedColour));
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Ok, platform::mb::Yes});
  QTest::mouseClick(box("CopyB"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"税金保険の詳細情報は複写されません。", "内容を 複写 しますか？"}));
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "900002");
  EXPECT_EQ(taxFrameColour(), platform::colourFromBgr(slips::kTaxRowLinkedColour));
  key(Qt::Key_F12);
  EXPECT_EQ(count("sinsya"), 2);
  EXPECT_EQ(common::MainDb().scalar("SELECT sden_no FROM sinsya WHERE den_no = ?", {"900002"}).toString(), "900002");
  EXPECT_EQ(taxFrameColour(), platform::buttonFaceColour());
  EXPECT_EQ(text("Label999"), "900003");
}

}  // namespace
