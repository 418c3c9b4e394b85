// The sale screen as a clerk meets it: its window at the design places, the
// start, the keys and the end.
#include <gtest/gtest.h>

#include <QGroupBox>

#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/forms_datebox.h"

#include "sale/tests/salewindow.h"

namespace saletest {
namespace {

class SaleScreenTest : public SaleWindowTest {};

TEST_F(SaleScreenTest, StartsOnANewSlipOfTheSaleDesign) {
  start();
  EXPECT_EQ(screen->form().windowTitle(), "車両販売処理");
  EXPECT_EQ(text("Label1"), "車両販売処理");
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  // The link is off: no customer code, the kana box is labelled at 1450.
  EXPECT_FALSE(box("Text1")->isVisible());
  EXPECT_EQ(text("Label2"), "カ ナ");
  EXPECT_EQ(box("Label2")->x(), platform::forms::pixels(1450));
  // The designed weight-tax list only, although jyuu has rows.
  auto* weight = screen->form().control<QComboBox>("Combo3");
  ASSERT_EQ(weight->count(), 7);
  EXPECT_EQ(weight->itemText(0), "8,800");
  EXPECT_EQ(weight->itemText(6), "56,700");
  for (int i = 1; i <= 8; ++i) {
    auto* fees = screen->form().control<QComboBox>(QStringLiteral("Combo7(%1)").arg(i));
    ASSERT_EQ(fees->count(), 4) << i;
    EXPECT_EQ(fees->itemText(0), "希望番号") << i;
    EXPECT_EQ(fees->itemText(3), "陸送費") << i;
  }
  for (const QString& name : slips::saleWorkingLabels()) EXPECT_FALSE(box(name)->isVisible()) << name.toStdString();
  EXPECT_EQ(slips::saleWorkingLabels().size(), 21);
  EXPECT_TRUE(box("Command2")->isVisible());
  EXPECT_TRUE(box("PrintB")->isVisible());
}

}  // namespace
}  // namespace saletest

namespace saletest {
namespace {

class SaleKeysTest : public SaleWindowTest {};

// The help key set to F3 opens no help: F3 still loads, and the close box
// does nothing.
TEST_F(SaleKeysTest, FunctionKeysComeBeforeTheHelpKeyAndTheCloseBoxIsRefused) {
  common::regSave("WebHelpKey", "114");
  common::regSave("WebHelpUrl", "https://help.example.jp/");
  platform::Database::open(fixture.data + "/dolka5.mdb")
      .execute("INSERT INTO tyumon (den_no, date, t3_9) VALUES (?, ?, ?)", {"000005", "2025/06/01", "アクア"});
  start();
  platform::ShellRecorder shell;
  picked = "000005";
  msgBoxes().queueAnswers({platform::mb::Yes});
  focusOn("Text3(2)");
  key(Qt::Key_F3);
  EXPECT_TRUE(shell.opened().empty());
  EXPECT_EQ(listMode, slips::saleFamily().slipListMode);
  EXPECT_EQ(text("Label999"), "000005");
  EXPECT_EQ(text("Text3(9)"), "アクア");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_TRUE(box("DelB")->isVisible());

  screen->form().close();
  QApplication::processEvents();
  EXPECT_FALSE(screen->form().isUnloaded());
  EXPECT_TRUE(screen->form().isVisible());
}

TEST_F(SaleKeysTest, EscEmptiesTheWorkTablesAndGoesBackToTheMenu) {
  start();
  type("Text3(9)", "アクア");
  common::MainDb().execute("INSERT INTO tyu_t_op1 (den_no, na, kin) VALUES (?, ?, ?)", {"000001", "マット", 10000});
  common::MainDb().execute("INSERT INTO tyu_t_op2 (den_no, na, kin) VALUES (?, ?, ?)", {"000001", "ナビ", 20000});
  ASSERT_GT(count("tyu_tmp"), 0);
  key(Qt::Key_Escape);
  EXPECT_TRUE(screen->form().isUnloaded());
  for (const char* table : {"tyu_tmp", "tyu_t_op1", "tyu_t_op2"}) EXPECT_EQ(count(table), 0) << table;
  EXPECT_EQ(common::DBGetF("System_System_no"), "-99");
  EXPECT_EQ(common::regGet("Rreturn"), "Menu");
  for (const char* k : {"salesorderW", "salesorderH", "salesorderT"})
    EXPECT_FALSE(platform::getSetting(common::kRegApp, "Dolka53ReSizu", k).isEmpty()) << k;
}

TEST_F(SaleKeysTest, NoPictureWidensThePaymentRows) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {"False", "System_Picture"});
  }
  start();
  auto& f = screen->form();
  EXPECT_FALSE(f.control("Command1")->isVisibleTo(&f));
  EXPECT_FALSE(f.control("Image1")->isVisibleTo(&f));
  for (const QString& name : slips::kPaymentBoxes) {
    EXPECT_EQ(f.control(name)->x(), platform::forms::pixels(2040)) << name.toStdString();
    EXPECT_EQ(f.control(name)->width(), platform::forms::pixels(2400)) << name.toStdString();
  }
}

TEST_F(SaleKeysTest, WelfareVehiclesPayNoConsumptionTaxAndTheDateSetsTheRate) {
  start();
  auto* type = screen->form().control<QComboBox>("Combo5");
  type->setFocus();
  type->setEditText("福祉車両");
  focusOn("Text3(1)");
  EXPECT_EQ(text("Label65"), "0");
  type->setFocus();
  type->setEditText("普通車");
  focusOn("Text3(1)");
  EXPECT_EQ(text("Label65"), "0.1");
  auto* date = screen->form().control<platform::forms::DateBox>("DTPicker1");
  date->setFocus();
  date->setValue(QDate(2019, 9, 30));
  focusOn("Text3(1)");
  EXPECT_EQ(text("Label65"), "0.08");
  EXPECT_EQ(work("date").toString(), "2019/09/30");
}

}  // namespace
}  // namespace saletest
