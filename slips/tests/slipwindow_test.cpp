// A kind of slip needs its descriptor, its control table and its own
// sections only: the sale kind's window from its descriptor and a minimal
// control table starts, takes an amount, saves into the sale's table on F12
// and loads the slip again on F3, driven by real key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/ini.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "slips/slipactions.h"
#include "slips/slipwindow.h"
#include "slips/tests/estimatefixture.h"

namespace {

using platform::forms::Control;
using platform::forms::Kind;
using testsupport::msgBoxes;

// The few controls a slip window needs to take a vehicle and a price.
slips::SlipWindowForm minimalSaleForm() {
  using platform::forms::control;
  platform::forms::FormSpec f;
  f.name = QStringLiteral("salesorder");
  f.caption = slips::saleFamily().title;
  f.width = 9000;
  f.height = 4000;
  f.font = QStringLiteral("ＭＳ Ｐゴシック");
  f.fontSize = 9;
  int tab = 0;
  const auto add = [&f, &tab](const QString& name, Kind kind, int left, int top, int width,
                              const QString& caption = {}) {
    f.controls.push_back(control(name, kind, left, top, width, 300, caption));
    f.controls.back().tabIndex = tab++;
  };
  add("Label1", Kind::Label, 120, 60, 2000, f.caption);
  add("Label999", Kind::Label, 2300, 60, 1200, "000001");
  add("DTPicker1", Kind::DateBox, 3600, 60, 2700);
  add("Text3(1)", Kind::TextBox, 120, 600, 3000);
  add("Text3(9)", Kind::TextBox, 120, 1000, 3000);
  add("Text5(1)", Kind::TextBox, 120, 1400, 2000);
  add("Label40", Kind::Label, 120, 1800, 2000);
  add("MedB", Kind::CommandButton, 4000, 600, 1000, "修正 F3");
  add("DelB", Kind::CommandButton, 4000, 1000, 1000, "削除 F9");
  add("WriB", Kind::CommandButton, 4000, 1400, 1000, "保存 F12");
  add("Endb", Kind::CommandButton, 4000, 1800, 1000, "終了ESC");
  add("ヘルプ", Kind::CommandButton, 4000, 2200, 1000, "ヘルプ F1");
  const int count = int(f.controls.size());
  return {.spec = f, .layoutControls = count, .layoutWithFont = count, .workingLabels = {}, .alwaysShown = {}};
}

class SaleKindWindowTest : public ::testing::Test {
 protected:
  SaleKindWindowTest() {
    frametest::startedByMenu(slips::saleFamily().programKey);
    QDir().mkpath(fixture.data + "/tmp");
    common::regSave(common::RegKey::BackupTmpPath, fixture.data + "/tmp");
    platform::setFixedNow(QDateTime(QDate(2025, 6, 30), QTime(10, 0, 0)));
  }
  ~SaleKindWindowTest() override { platform::setFixedNow(QDateTime()); }

  QLineEdit* edit(const QString& name) { return window->form().control<QLineEdit>(name); }
  void type(const QString& name, const QString& typed) {
    QWidget* w = window->form().control(name);
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
    QTest::keyClick(w, Qt::Key_Tab);  // the minimal table has no next box for Enter
    QApplication::processEvents();
  }
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window->form(), k);
    QApplication::processEvents();
  }

  estimatetest::EstimateFixture fixture;
  frametest::EndRecorder ends;
  std::unique_ptr<slips::SlipWindow> window;
  std::unique_ptr<slips::SlipActions> actions;
};

TEST_F(SaleKindWindowTest, SavesIntoTheSaleTableOnF12AndLoadsItAgainOnF3) {
  QString listedFor;
  window = std::make_unique<slips::SlipWindow>(slips::saleFamily(), minimalSaleForm());
  actions = std::make_unique<slips::SlipActions>(
      *window, slips::SlipDesktop{.showSlipList =
                                      [&listedFor](const pickers::HostProfile& host) {
                                        listedFor = host.programKey;
                                        pickers::pickContext().Win_Ret = QStringLiteral("000001");
                                      },
                                  .chooseFile = {}});
  ASSERT_TRUE(window->start());
  window->form().show();
  frametest::activate(window->form());
  EXPECT_EQ(window->form().windowTitle(), "車両販売処理");
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000001");

  type("Text3(9)", "カローラ");
  type("Text5(1)", "1500000");
  EXPECT_EQ(edit("Text5(1)")->text(), "1,500,000");
  key(Qt::Key_F12);
  platform::Database& db = common::MainDb();
  ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM tyumon").toInt(), 1);
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM mitumori").toInt(), 0);
  EXPECT_EQ(db.scalar("SELECT t5_1 FROM tyumon WHERE den_no = ?", {"000001"}).toLongLong(), 1500000);
  EXPECT_EQ(db.scalar("SELECT date FROM tyumon WHERE den_no = ?", {"000001"}).toString(), "2025/06/30");
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000002");  // a new slip follows
  EXPECT_EQ(edit("Text5(1)")->text(), "");

  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(listedFor, "salesorder");
  EXPECT_EQ(pickers::pickContext().Win_Mode, slips::saleFamily().slipListMode);
  EXPECT_TRUE(msgBoxes().texts().contains("伝票を読み込みますか？"));
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000001");
  EXPECT_EQ(edit("Text3(9)")->text(), "カローラ");
  EXPECT_EQ(edit("Text5(1)")->text(), "1,500,000");
  EXPECT_TRUE(window->form().control("DelB")->isVisible());  // a loaded slip: mode 5
  EXPECT_EQ(window->model().slipMode(), slips::slipmode::Loaded);

  // The mode lives in the slip's life only: a take-over that starts a new
  // slip through the screen's model changes it there, and the window follows.
  window->model().setSlipMode(slips::slipmode::New);
  EXPECT_EQ(window->slip().mode(), slips::SlipMode::New);
  EXPECT_FALSE(window->form().control("DelB")->isVisible());
}

// A slip older than a year loads read-only, its date box greyed: with the
// focus in that box, the box leaves only after it shows the loaded slip, so
// the work row keeps the slip's own date, not the one the box showed before.
TEST_F(SaleKindWindowTest, AnOldSlipLoadedWithTheFocusInTheDateBoxKeepsItsDate) {
  window = std::make_unique<slips::SlipWindow>(slips::saleFamily(), minimalSaleForm());
  actions = std::make_unique<slips::SlipActions>(
      *window, slips::SlipDesktop{.showSlipList =
                                      [](const pickers::HostProfile&) {
                                        pickers::pickContext().Win_Ret = QStringLiteral("000001");
                                      },
                                  .chooseFile = {}});
  ASSERT_TRUE(window->start());
  window->form().show();
  frametest::activate(window->form());
  type("Text3(9)", "カローラ");
  key(Qt::Key_F12);
  platform::Database& db = common::MainDb();
  db.execute("UPDATE tyumon SET date = '2024/01/05' WHERE den_no = '000001'");

  QWidget* date = window->form().control("DTPicker1");
  date->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(date->isAncestorOf(QApplication::focusWidget()) || date->hasFocus());
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000001");
  EXPECT_FALSE(date->isEnabled());
  EXPECT_EQ(db.scalar("SELECT date FROM tyu_tmp").toString(), "2024/01/05");
  EXPECT_EQ(window->model().text("DTPicker1"), "2024/01/05");
}

}  // namespace
