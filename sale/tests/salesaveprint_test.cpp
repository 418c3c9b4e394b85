// F12 and F4 on the sale window: the save with its write-back to stock and
// the order sheet in the preview.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "platform/report/pagemodel.h"
#include "schema/fixtures.h"
#include "sale/tests/salewindow.h"
#include "testsupport/wholedates.h"

namespace saletest {
namespace {

class RecordingOutput : public platform::report::SheetOutput {
 public:
  bool choosePrinter() override { return false; }
  void preview(const platform::report::PageModel& model) override { previews.push_back(model); }
  platform::report::PrintOutcome print(const platform::report::PageModel&) override {
    return platform::report::PrintOutcome::Failed;
  }
  std::vector<platform::report::PageModel> previews;
};

class SaleSaveAndPrintTest : public SaleWindowTest {
 protected:
  // The screen started, its sheet recorded, the order sheet's page keys as
  // setup writes them.
  void startWithOutput() {
    start();
    screen->saveAndPrint().setOutput(&output);
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Tuumon_Layout", "9"}, {"Tuumon_Top", "500"}, {"Tuumon_Left", "300"}, {"Tuumon_Righ", "600"},
             {"Tuumon_Bottom", "200"}, {"Tuumon_Zoom", "-1"}, {"Tuumon_Color", "1"}, {"Tuumon_Copies", "1"},
             {"Tuumon_Orientation", "2"}, {"System_Rentai", "1"}})
      setIni(key, value);
    msgBoxes().reset();
  }
  static void setIni(const QString& key, const QString& value) {
    schema::fixtures::setIni(common::MainDb(), key, value);
  }
  RecordingOutput output;
};

TEST_F(SaleSaveAndPrintTest, F4PrintsWhatTheScreenShowsOnTheOrderSheet) {
  startWithOutput();
  type("Text3(9)", "プリウス");
  const int tables = count("tyumon");
  key(Qt::Key_F4);
  ASSERT_EQ(output.previews.size(), 1u);
  const platform::report::Page& page = output.previews[0].pages.at(0);
  ASSERT_NE(page.find("t3_9"), nullptr);
  EXPECT_EQ(page.find("t3_9")->text, "プリウス");
  EXPECT_EQ(page.find("myyyy")->text, "2025");
  EXPECT_EQ(count("tyumon"), tables) << "printing stores nothing";
  EXPECT_TRUE(msgBoxes().calls().empty());

  // The guarantor warning comes first, then the sheet.
  setIni("System_Rentai", "0");
  key(Qt::Key_F4);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"連帯保証人は、設定出来ません。"});
  EXPECT_EQ(output.previews.size(), 2u);
}

// The print button prints on its click, as every button of the screen acts:
// a left click, Space or Enter on the button with the focus. A right click
// and a press taken off the button before its release are no click.
TEST_F(SaleSaveAndPrintTest, ThePrintButtonPrintsOnItsClick) {
  startWithOutput();
  type("Text3(9)", "プリウス");
  auto* print = qobject_cast<QPushButton*>(box("PrintB"));
  ASSERT_NE(print, nullptr);
  const QPoint middle = print->rect().center();
  const struct {
    const char* way;
    std::function<void()> press;
    size_t sheets;
  } ways[] = {
      {"left click", [&] { QTest::mouseClick(print, Qt::LeftButton, {}, middle); }, 1},
      {"Space on the button", [&] { focusOn("PrintB"); QTest::keyClick(print, Qt::Key_Space); }, 1},
      {"Enter on the button", [&] { focusOn("PrintB"); QTest::keyClick(print, Qt::Key_Return); }, 1},
      {"right click", [&] { QTest::mouseClick(print, Qt::RightButton, {}, middle); }, 0},
      {"pressed, then released off the button",
       [&] {
         QTest::mousePress(print, Qt::LeftButton, {}, middle);
         QTest::mouseRelease(print, Qt::LeftButton, {}, QPoint(-40, -40));
       },
       0},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    output.previews.clear();
    w.press();
    QApplication::processEvents();
    EXPECT_EQ(output.previews.size(), w.sheets);
  }
}

// The discount row of the sheet carries the caption the screen shows beside
// the discount box.
TEST_F(SaleSaveAndPrintTest, F4PrintsTheDiscountCaptionOfTheScreen) {
  fixture.ini("System_Nebiki_Na", "値引き　▲");
  startWithOutput();
  ASSERT_TRUE(text("Label12").endsWith("値引き　▲"));
  type("Text3(9)", "プリウス");
  type("Text5(2)", "80000");
  key(Qt::Key_F4);
  ASSERT_EQ(output.previews.size(), 1u);
  const platform::report::Page& page = output.previews[0].pages.at(0);
  ASSERT_NE(page.find("L12"), nullptr);
  EXPECT_EQ(page.find("L12")->text.trimmed(), "値引き　▲");
  EXPECT_EQ(page.find("t5_2")->text, "80,000");
}

// The window has a close box and a sizeable border, no minimise or
// maximise button; its date boxes show the widest date whole.
TEST_F(SaleSaveAndPrintTest, NoMinimiseOrMaximiseButtonAndDatesShowWhole) {
  start();
  const Qt::WindowFlags flags = screen->form().windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  screen->form().show();
  EXPECT_EQ(testsupport::dateBoxesCuttingADate(screen->form()), QStringList());
}

TEST_F(SaleSaveAndPrintTest, F12WithAStockCarAsksAndTakesItOutOfStock) {
  startWithOutput();
  platform::Database& db = common::MainDb();
  schema::fixtures::addRow(db, "zaiko", {{"den_no", "Z1"}, {"iden_no", "S100"}, {"delfr", 0}});
  schema::fixtures::addRow(db, "mitumori", {{"den_no", "000900"}, {"iden_no", "S100"}, {"t3_9", "カローラ"}});
  type("Text3(9)", "カローラ");
  slips::SlipWorkRecord& record = screen->slip().record();
  record.setField("iden_no", "S100");
  record.row().edit();
  record.row().setValue("iden_no", "S100");
  record.row().update();
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F12);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"注文車両　を　在庫台帳　から削除しますか？"});
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tyumon WHERE iden_no = 'S100'").toInt(), 1);
  EXPECT_EQ(db.scalar("SELECT delfr FROM zaiko").toInt(), 1);
  EXPECT_EQ(db.scalar("SELECT idelfr FROM mitumori WHERE den_no = '000900'").toInt(), 9);
  EXPECT_EQ(text("Label999"), "000002");
}

}  // namespace
}  // namespace saletest
