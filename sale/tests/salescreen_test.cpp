// The sale screen as a clerk meets it: its window at the design places, the
// start, the keys and the end.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTableWidget>

#include <map>

#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/forms_datebox.h"

#include "sale/tests/salewindow.h"

namespace saletest {
namespace {

// Adds nothing to SaleWindowTest; it only groups the start-up checks under their own name, sharing
// start(), text() and box() with the other sale tests.
class SaleScreenTest : public SaleWindowTest {};

TEST_F(SaleScreenTest, StartsOnANewSlipOfTheSaleDesign) {
  start();
  EXPECT_EQ(screen->form().windowTitle(), "車両販売処理");
  EXPECT_EQ(text("Label1"), "車両販売処理");
  // The first number on a fresh database, shown six digits wide with leading zeros.
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  // The link is off: no customer code, the kana box is labelled at 1450.
  EXPECT_FALSE(box("Text1")->isVisible());
  EXPECT_EQ(text("Label2"), "カ ナ");
  // pixels() converts the design coordinate the same way for the expectation as for the placed
  // label, so the check compares like with like.
  EXPECT_EQ(box("Label2")->x(), platform::forms::pixels(1450));
  // The designed weight-tax list only, although jyuu has rows.
  auto* weight = screen->form().control<QComboBox>("Combo3");
  ASSERT_EQ(weight->count(), 7);
  EXPECT_EQ(weight->itemText(0), "8,800");
  EXPECT_EQ(weight->itemText(6), "56,700");
  // Combo7(1) through Combo7(8) must each carry the same four designed entries; streaming i into
  // each failure names the box that differs.
  for (int i = 1; i <= 8; ++i) {
    auto* fees = screen->form().control<QComboBox>(QStringLiteral("Combo7(%1)").arg(i));
    ASSERT_EQ(fees->count(), 4) << i;
    EXPECT_EQ(fees->itemText(0), "希望番号") << i;
    EXPECT_EQ(fees->itemText(3), "陸送費") << i;
  }
  // Every working label starts hidden; the size check after it keeps the loop from passing while
  // checking fewer than 21 names.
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
  common::regSave(common::RegKey::WebHelpKey, "114");
  common::regSave(common::RegKey::WebHelpUrl, "https://help.example.jp/");
  // The sale 000005 is written straight into the data file before start(), so the slip list F3
  // opens can return it.
  platform::Database::open(fixture.data + "/dolka5.mdb")
      .execute("INSERT INTO tyumon (den_no, date, t3_9) VALUES (?, ?, ?)", {"000005", "2025/06/01", "アクア"});
  start();
  // The recorder notes what the shell is asked to open; its empty list below means F3 launched no
  // help page.
  platform::ShellRecorder shell;
  // picked is the number the slip list hands back, and the queued Yes answers the question the
  // load asks before it replaces the new slip.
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

  // After close() and the pending events, the form is neither unloaded nor hidden: the close
  // request is refused.
  screen->form().close();
  QApplication::processEvents();
  EXPECT_FALSE(screen->form().isUnloaded());
  EXPECT_TRUE(screen->form().isVisible());
}

TEST_F(SaleKeysTest, EscEmptiesTheWorkTablesAndGoesBackToTheMenu) {
  start();
  type("Text3(9)", "アクア");
  // Lines go under 000001, the new slip's number, so Escape has rows in all three work tables to
  // empty.
  common::MainDb().execute("INSERT INTO tyu_t_op1 (den_no, na, kin) VALUES (?, ?, ?)", {"000001", "マット", 10000});
  common::MainDb().execute("INSERT INTO tyu_t_op2 (den_no, na, kin) VALUES (?, ?, ?)", {"000001", "ナビ", 20000});
  ASSERT_GT(count("tyu_tmp"), 0);
  key(Qt::Key_Escape);
  EXPECT_TRUE(screen->form().isUnloaded());
  for (const char* table : {"tyu_tmp", "tyu_t_op1", "tyu_t_op2"}) EXPECT_EQ(count(table), 0) << table;
  // Besides emptying the tables, Escape writes -99 as the system number, Menu as the return
  // target, and the three salesorder size keys.
  EXPECT_EQ(common::DBGetF(common::IniKey::System_System_no), "-99");
  EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "Menu");
  for (const char* k : {"salesorderW", "salesorderH", "salesorderT"})
    EXPECT_FALSE(platform::getSetting(common::kRegApp, "Dolka53ReSizu", k).isEmpty()) << k;
}

TEST_F(SaleKeysTest, NoPictureWidensThePaymentRows) {
  {
    // The block closes this direct handle before start() opens the screen on the same file.
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {"False", "System_Picture"});
  }
  start();
  auto& f = screen->form();
  EXPECT_FALSE(f.control("Command1")->isVisibleTo(&f));
  EXPECT_FALSE(f.control("Image1")->isVisibleTo(&f));
  // With the picture hidden, each payment box moves to 2040 and widens to 2400 design units.
  for (const QString& name : slips::kPaymentBoxes) {
    EXPECT_EQ(f.control(name)->x(), platform::forms::pixels(2040)) << name.toStdString();
    EXPECT_EQ(f.control(name)->width(), platform::forms::pixels(2400)) << name.toStdString();
  }
}

TEST_F(SaleKeysTest, WelfareVehiclesPayNoConsumptionTaxAndTheDateSetsTheRate) {
  start();
  auto* type = screen->form().control<QComboBox>("Combo5");
  // The text is set while Combo5 has the focus and the focus then moves on, so leaving the box is
  // what recomputes Label65: 0 for a welfare vehicle, 0.1 for an ordinary car.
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
  // A date of 2019/09/30 gives 0.08 on leaving the box, and the leave also stores the date in the
  // work row as yyyy/MM/dd.
  date->setValue(QDate(2019, 9, 30));
  focusOn("Text3(1)");
  EXPECT_EQ(text("Label65"), "0.08");
  EXPECT_EQ(work("date").toString(), "2019/09/30");
}

}  // namespace
}  // namespace saletest

namespace saletest {
namespace {

using platform::forms::Kind;

TEST(SaleFormTest, LayoutListOfTheSaleDesign) {
  const auto spec = slips::saleForm();
  ASSERT_GE(int(spec.controls.size()), slips::kSaleLayoutControls);
  // Slots count from 1 as in the design list, so at(n) reads controls[n - 1].
  auto at = [&](int slot) { return spec.controls[slot - 1].name; };
  EXPECT_EQ(at(1), "ヘルプ");
  EXPECT_EQ(at(250), "MSFlexGrid1(0)");
  EXPECT_EQ(at(251), "Image1");
  EXPECT_EQ(at(252), "MSFlexGrid1(1)");
  // After the list: the 21 working labels and the status bar only.
  ASSERT_EQ(int(spec.controls.size()), slips::kSaleLayoutControls + 22);
  // Runs from index kSaleLayoutControls up to size - 2, covering the 21 working labels and leaving
  // out the last entry, the status bar.
  for (int i = slips::kSaleLayoutControls; i < int(spec.controls.size()) - 1; ++i)
    EXPECT_TRUE(slips::saleWorkingLabels().contains(spec.controls[i].name)) << spec.controls[i].name.toStdString();
  // The frames at the design's places; their contents inside them.
  const std::tuple<const char*, const char*, QRect> frames[] = {
      {"Frame13", "得意先", {150, 450, 4605, 1995}},
      {"Frame8", "車両情報", {150, 2520, 4605, 1335}},
      {"Frame9", "中古車両情報　（中古車の場合のみ記入）", {150, 3930, 4605, 2145}},
      {"Frame10", "金額明細", {150, 6140, 4605, 3975}},
      {"Frame1", "税金・保険・等", {4815, 870, 3705, 2415}},
      {"Frame2", "販売諸費用（課税分）", {4815, 3375, 3660, 4005}},
      {"Frame3", "販売諸費用（非課税分）", {4815, 7425, 3660, 2655}},
      {"Frame4", "付属品・特別仕様", {8580, 840, 6495, 2745}},
      {"Frame14", "リサイクル法関連費用明細", {8580, 3660, 5175, 795}},
      {"Frame15", "資金管理料金", {13800, 3660, 1275, 795}},
      {"Frame7", "下取明細", {8580, 4560, 6495, 1635}},
      {"Frame16", "契約形態", {8580, 6270, 6495, 1305}},
      {"Frame12", "登録名義人　", {8580, 7650, 4575, 1155}},
      {"Frame6", "お支払いプラン", {8580, 8880, 4575, 1215}},
      {"Frame11", "任意保険", {13230, 7650, 1845, 1755}},
      {"Frame5", "担当者", {13230, 9480, 1845, 615}},
  };
  // Frames are keyed by name with their design rectangle; comparing the count with the table
  // catches a frame added or lost.
  std::map<QString, QRect> placed;
  for (const auto& c : spec.controls)
    if (c.kind == Kind::Frame) placed[c.name] = QRect(c.left, c.top, c.width, c.height);
  EXPECT_EQ(placed.size(), std::size(frames));
  for (const auto& [name, caption, rect] : frames) {
    EXPECT_EQ(placed[name], rect) << name;
    for (const auto& c : spec.controls)
      if (c.name == name) { EXPECT_EQ(c.caption, QString::fromUtf8(caption)) << name; }
  }
  for (const auto& c : spec.controls) {
    // The upright 手形振出人 keeps its designed height; the frame cuts it.
    if (c.parent.isEmpty() || c.name == "Label116") continue;
    // A child's left and top are relative to its frame, so its right and bottom edges must fit in
    // the frame's width and height; a parent that is no frame reads as an empty rectangle and
    // fails.
    const QRect r = placed[c.parent];
    EXPECT_LE(c.left + c.width, r.width()) << c.name.toStdString();
    EXPECT_LE(c.top + c.height, r.height()) << c.name.toStdString();
  }
  // Neither of these two names may appear anywhere in the list.
  for (const char* gone : {"Check1(1)", "Check1(9)"})
    for (const auto& c : spec.controls) EXPECT_NE(c.name, gone);
}

TEST_F(SaleKeysTest, WindowStaysBetweenTheDesignSizeAndOnePointFourTimes) {
  start();
  auto& f = screen->form();
  // Taken right after start, before any resize, as the lower bound.
  const QSize design = f.size();
  // Halving is refused back to the design size; doubling stops at 1.4 times, so a 1000-pixel-wide
  // design ends near 1400, within 2 pixels for rounding.
  f.resize(design.width() / 2, design.height() / 2);
  QApplication::processEvents();
  EXPECT_EQ(f.size(), design);
  f.resize(design.width() * 2, design.height() * 2);
  QApplication::processEvents();
  EXPECT_NEAR(f.width(), design.width() * 1.4, 2);
  EXPECT_NEAR(f.height(), design.height() * 1.4, 2);
  // The last control of the list and the grid columns follow.
  EXPECT_NEAR(f.control("MSFlexGrid1(1)")->width(), platform::forms::pixels(3075) * 1.4, 3);
  auto* grid = f.control<QTableWidget>("MSFlexGrid1(0)");
  EXPECT_NEAR(grid->columnWidth(2), platform::forms::pixels(1800) * 1.4, 2);
  // Only when SALE_SCREENSHOT names a file is the window set back to the design size and grabbed
  // there.
  if (qEnvironmentVariableIsSet("SALE_SCREENSHOT")) {
    f.resize(design);
    QApplication::processEvents();
    f.grab().save(qEnvironmentVariable("SALE_SCREENSHOT"));
  }
}

}  // namespace
}  // namespace saletest
