// A kind of slip needs its descriptor, its control table and its own
// sections only: the sale kind's window from its descriptor and a minimal
// control table starts, takes an amount, saves into the sale's table on F12
// and loads the slip again on F3, driven by real key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/amountbox.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/values.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "slips/slipactions.h"
#include "slips/slipcounter.h"
#include "slips/slipwindow.h"
#include "slips/tests/estimatefixture.h"
#include "testsupport/fulldisk.h"
#include "testsupport/testsupport.h"

namespace {

using platform::forms::Control;
using platform::forms::Kind;
using testsupport::msgBoxes;

// The few controls a slip window needs to take a vehicle and a price, and
// `moreBoxes` after its buttons.
slips::SlipWindowForm minimalForm(const slips::SlipFamily& family, const QStringList& moreBoxes = {}) {
  using platform::forms::control;
  platform::forms::FormSpec f;
  f.name = family.programKey;
  f.caption = family.title;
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
  int top = 2600;
  for (const QString& box : moreBoxes) {
    add(box, Kind::TextBox, 120, top, 2000);
    top += 400;
  }
  f.height = std::max(f.height, top + 400);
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
  // Types into the box over all it shows, leaving it with Tab (the minimal
  // table has no next box for Enter).
  void type(const QString& name, const QString& typed) {
    testsupport::typeOver(window->form().control(name), typed, Qt::Key_Tab);
  }
  QWidget* typeWithoutLeaving(const QString& name, const QString& typed) {
    QWidget* w = window->form().control(name);
    testsupport::typeOver(w, typed);
    return w;
  }
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window->form(), k);
    QApplication::processEvents();
  }

  // The sale window with slip 000001 ("カローラ") saved, its slip list
  // picking that slip.
  void startWithOneSavedSale() {
    window = std::make_unique<slips::SlipWindow>(slips::saleFamily(), minimalForm(slips::saleFamily()));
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
  }

  // F3 with the slip list picking 000001, answered Yes.
  void loadSavedSale() {
    msgBoxes().queueAnswers({platform::mb::Yes});
    key(Qt::Key_F3);
    ASSERT_EQ(window->form().control<QLabel>("Label999")->text(), "000001");
  }
  // Slip 000001 as older data may hold it: a price beyond the amount range.
  void givePriceBeyondTheRange() {
    common::MainDb().execute("UPDATE tyumon SET t5_1 = 10000000000 WHERE den_no = '000001'");
  }
  qint64 savedPrice() {
    return common::MainDb().scalar("SELECT t5_1 FROM tyumon WHERE den_no = '000001'").toLongLong();
  }

  estimatetest::EstimateFixture fixture;
  frametest::EndRecorder ends;
  std::unique_ptr<slips::SlipWindow> window;
  std::unique_ptr<slips::SlipActions> actions;
};

TEST_F(SaleKindWindowTest, SavesIntoTheSaleTableOnF12AndLoadsItAgainOnF3) {
  QString listedFor;
  window = std::make_unique<slips::SlipWindow>(slips::saleFamily(), minimalForm(slips::saleFamily()));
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

// A slip kept from older data may hold an amount beyond the range. Its box
// lets the clerk go on with the amount it held (refusing it would put the same
// amount back and keep the clerk in the box) and the save stores it as it
// was; another amount beyond the range typed over it is refused on leaving
// and by F12, which then stores nothing.
TEST_F(SaleKindWindowTest, AnAmountBeyondTheRangeFromOlderDataIsLeftAndSavedAsItWas) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  struct Case {
    const char* typed;  // nullptr: the box is entered and left as it is
    bool refused;
  };
  const Case cases[] = {{nullptr, false}, {"10000000000", false}, {"10000000001", true}, {"1000000000", true}};
  startWithOneSavedSale();
  givePriceBeyondTheRange();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "as it is");
    window->form().control("Text3(1)")->setFocus(Qt::TabFocusReason);  // F3 in a box that is no amount's
    QApplication::processEvents();
    loadSavedSale();
    EXPECT_EQ(edit("Text5(1)")->text(), "10,000,000,000");
    msgBoxes().reset();
    if (c.typed) {
      type("Text5(1)", c.typed);
    } else {
      edit("Text5(1)")->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      key(Qt::Key_Tab);
    }
    EXPECT_EQ(msgBoxes().texts(), c.refused ? QStringList{range} : QStringList{});
    EXPECT_EQ(edit("Text5(1)")->hasFocus(), c.refused);
    EXPECT_EQ(edit("Text5(1)")->text(), c.refused ? "10000000000" : "10,000,000,000");

    // F12 with the refused amount typed again: nothing is stored; with the
    // amount the slip held, it is stored as it was and a new slip follows.
    if (c.refused) {
      msgBoxes().reset();
      typeWithoutLeaving("Text5(1)", c.typed);
      key(Qt::Key_F12);
      EXPECT_EQ(msgBoxes().texts(), QStringList{range});
      EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000001");
      EXPECT_EQ(savedPrice(), 10000000000);
      window->form().control("Text3(1)")->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
    }
    msgBoxes().reset();
    key(Qt::Key_F12);
    EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join(" / ").toStdString();
    EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000002");
    EXPECT_EQ(savedPrice(), 10000000000);
  }
}

// F3 while the box being typed refuses its amount: the box gets back what it
// held, and the slip loaded shows its own amount there, also one beyond the
// range from older data, which it then stores as it was. The box is not left
// once more with the entry of the slip shown before.
TEST_F(SaleKindWindowTest, F3WhileTheBoxRefusesShowsTheLoadedSlipsOwnAmount) {
  startWithOneSavedSale();
  givePriceBeyondTheRange();
  type("Text5(1)", "500");
  typeWithoutLeaving("Text5(1)", "1000000000");
  msgBoxes().reset();
  loadSavedSale();
  QStringList told;
  for (const platform::MsgBoxCall& call : msgBoxes().calls())
    if (call.text != "伝票を読み込みますか？") told << call.text;
  EXPECT_EQ(told, QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  EXPECT_EQ(edit("Text5(1)")->text(), "10,000,000,000");
  EXPECT_EQ(window->slip().record().field("t5_1"), "10,000,000,000");
  EXPECT_EQ(common::MainDb().scalar("SELECT t5_1 FROM tyu_tmp").toLongLong(), 10000000000);

  msgBoxes().reset();
  window->form().control("Text3(1)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join(" / ").toStdString();
  EXPECT_EQ(savedPrice(), 10000000000);
}

// A slip older than a year loads read-only, its date box greyed: with the
// focus in that box, the box leaves only after it shows the loaded slip, so
// the work row keeps the slip's own date, not the one the box showed before.
TEST_F(SaleKindWindowTest, AnOldSlipLoadedWithTheFocusInTheDateBoxKeepsItsDate) {
  startWithOneSavedSale();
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

// A new slip counts the fees it starts with (the Syokiti_ settings) in its
// totals from the start, after a save as at the screen's start, and saving it
// without touching a fee box stores those totals. The section totals are the
// sums of their rows, as the save makes them, whatever total the settings
// hold; the fund-management fee is the recycling section's, as the save
// makes it, not a default the save would drop.
TEST_F(SaleKindWindowTest, ANewSlipsTotalsCountTheFeesItStartsWith) {
  const QStringList fees = {"Text7(1)", "Text7(4)", "Text7(6)", "Text7(13)", "Text8(2)",
                            "Text8(8)", "Text5(6)", "Text5(7)"};
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Sinsya_SDenNo", "900001"}, {"Syokiti_Suu7_1", "30000"}, {"Syokiti_Suu7_4", "15,000"},
             {"Syokiti_Suu7_6", "380"}, {"Syokiti_Suu7_13", "0"}, {"Syokiti_Suu8_2", "2750"}})
      estimatetest::addIni(db, key, value);
  }
  for (const slips::SlipFamily* family : {&slips::estimateFamily(), &slips::saleFamily(), &slips::newCarFamily()}) {
    SCOPED_TRACE(family->programKey.toStdString());
    frametest::startedByMenu(family->programKey);
    window = std::make_unique<slips::SlipWindow>(*family, minimalForm(*family, fees));
    ASSERT_TRUE(window->start());
    window->form().show();
    frametest::activate(window->form());
    platform::Database& db = common::MainDb();
    const auto expectTotals = [&](const char* when, const QString& cash) {
      SCOPED_TRACE(when);
      EXPECT_EQ(edit("Text7(1)")->text(), "30,000");
      EXPECT_EQ(edit("Text7(4)")->text(), "15,000");
      EXPECT_EQ(edit("Text7(6)")->text(), "");
      EXPECT_EQ(edit("Text7(13)")->text(), "45,000");
      EXPECT_EQ(edit("Text8(2)")->text(), "2,750");
      EXPECT_EQ(edit("Text8(8)")->text(), "2,750");
      EXPECT_EQ(edit("Text5(6)")->text(), "47,750");
      EXPECT_EQ(edit("Text5(7)")->text(), cash);
      EXPECT_EQ(window->form().control<QLabel>("Label40")->text(), cash);
    };
    const auto workRow = [&](const QString& column) {
      return db.scalar("SELECT " + column + " FROM " + family->work.slip).toLongLong();
    };
    expectTotals("start", "47,750");
    EXPECT_EQ(workRow("t5_6"), 47750);
    EXPECT_EQ(workRow("t7_13"), 45000);

    type("Text3(9)", "カローラ");
    type("Text5(1)", "1000000");
    const QString number = window->slip().record().slipNumber();
    key(Qt::Key_F12);
    const auto saved = [&](const QString& column) {
      return db.scalar("SELECT " + column + " FROM " + family->saved.slip + " WHERE den_no = ?", {number})
          .toLongLong();
    };
    EXPECT_EQ(saved("t7_6"), 0);
    EXPECT_EQ(saved("t7_13"), saved("t7_1") + saved("t7_4"));
    EXPECT_EQ(saved("t8_8"), 2750);
    EXPECT_EQ(saved("t5_6"), 47750);
    EXPECT_EQ(saved("t5_7"), 1047750);
    EXPECT_EQ(saved("l40"), 1047750);

    ASSERT_NE(window->slip().record().slipNumber(), number);
    expectTotals("the new slip after a save", "47,750");
    EXPECT_EQ(workRow("t5_7"), 47750);
    EXPECT_EQ(workRow("l40"), 47750);
    window.reset();
  }
}

// The boxes the save works out again from other boxes (the fund-management
// fee from the recycling section's, the section totals from their rows, the
// fee total from the sections) take no typing: a figure typed there was
// counted in the totals on the screen while the save stored and printed
// others. What the screen shows is what is stored, on every kind.
TEST_F(SaleKindWindowTest, BoxesTheSaveWorksOutTakeNoTyping) {
  // Each box with its column, and the cash sale amount that counts them.
  const std::vector<std::pair<QString, QString>> columns = {
      {"Text7(6)", "t7_6"}, {"Text7(13)", "t7_13"}, {"Text8(4)", "t8_4"},
      {"Text8(8)", "t8_8"}, {"Text5(6)", "t5_6"},   {"Text5(7)", "t5_7"}};
  QStringList boxes;
  for (const auto& [box, column] : columns) boxes << box;
  fixture.ini("Sinsya_SDenNo", "900001");
  for (const slips::SlipFamily* family : {&slips::estimateFamily(), &slips::saleFamily(), &slips::newCarFamily()}) {
    for (const auto& [typedBox, unused] : columns) {
      if (typedBox == "Text5(7)") continue;  // worked out again as it is left
      SCOPED_TRACE(family->programKey.toStdString() + " " + typedBox.toStdString());
      frametest::startedByMenu(family->programKey);
      window = std::make_unique<slips::SlipWindow>(
          *family, minimalForm(*family, boxes + QStringList{"Text7(1)", "Text13(1)", "Text13(5)"}));
      ASSERT_TRUE(window->start());
      window->form().show();
      frametest::activate(window->form());
      type("Text3(9)", "カローラ");
      type("Text5(1)", "1000000");
      type("Text7(1)", "1000");
      type("Text13(1)", "2000");
      type("Text13(5)", "380");
      type(typedBox, "999999999");
      window->form().control("Text3(1)")->setFocus(Qt::TabFocusReason);  // no amount box in entry
      QApplication::processEvents();
      EXPECT_EQ(edit("Text7(6)")->text().toStdString(), "380");
      EXPECT_EQ(edit("Text5(7)")->text().toStdString(), "1,003,380");
      QMap<QString, QString> onScreen;
      for (const QString& box : boxes) onScreen[box] = edit(box)->text();
      const QString number = window->slip().record().slipNumber();
      key(Qt::Key_F12);
      ASSERT_NE(window->slip().record().slipNumber(), number);
      for (const auto& [box, column] : columns) {
        const QString stored = common::MainDb()
                                   .scalar("SELECT " + column + " FROM " + family->saved.slip + " WHERE den_no = ?",
                                           {number})
                                   .toString();
        EXPECT_EQ(common::formatNumber(common::N_chk(stored), common::fmt::Yen).toStdString(),
                  onScreen[box].toStdString())
            << box.toStdString();
      }
      window.reset();
    }
  }
}

// F12 with an amount typed and not yet left: the box is left, the slip
// saved and a new one shown in one key, and the amount box is written once,
// with what the new slip shows in it, not first with the amount left, then
// emptied, then given the new slip's entry text.
TEST_F(SaleKindWindowTest, F12WritesTheBoxBeingEditedOnce) {
  startWithOneSavedSale();
  type("Text3(9)", "ヴィッツ");
  QWidget* amount = typeWithoutLeaving("Text5(1)", "1500000");
  ASSERT_TRUE(amount->hasFocus());
  int writes = 0;
  QObject::connect(edit("Text5(1)"), &QLineEdit::textChanged, amount, [&writes] { ++writes; });
  key(Qt::Key_F12);
  EXPECT_EQ(common::MainDb().scalar("SELECT t5_1 FROM tyumon WHERE den_no = '000002'").toLongLong(), 1500000);
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000003");
  EXPECT_EQ(writes, 1) << edit("Text5(1)")->text().toStdString();
}

// F12 on a disk that fills up, for each kind and for a room that fits
// nothing, some of the save or nearly all of it: one box for the key, telling
// the full disk (not a general failure of the commit after it), nothing
// stored and the counter where it was, the typed slip on the screen. With
// room again, the next F12 stores it once.
TEST_F(SaleKindWindowTest, AFullDiskIsToldOnceAndTheSlipIsSavedWhenThereIsRoomAgain) {
  fixture.ini("Sinsya_SDenNo", "900001");
  for (const slips::SlipFamily* family : {&slips::estimateFamily(), &slips::saleFamily(), &slips::newCarFamily()}) {
    int refused = 0;
    for (const qint64 room : {0, 2048, 8192, 16384, 24576}) {
      SCOPED_TRACE(family->programKey.toStdString() + " room " + std::to_string(room));
      frametest::startedByMenu(family->programKey);
      window = std::make_unique<slips::SlipWindow>(*family, minimalForm(*family));
      ASSERT_TRUE(window->start());
      window->form().show();
      frametest::activate(window->form());
      platform::Database& db = common::MainDb();
      const auto savedCount = [&] { return db.scalar("SELECT COUNT(*) FROM " + family->saved.slip).toInt(); };
      const int before = savedCount();
      const QString counter = common::DBGetF(family->counterKey);
      const QString number = window->form().control<QLabel>("Label999")->text();
      type("Text3(9)", "満杯テスト");
      type("Text5(1)", "1234567");

      msgBoxes().reset();
      {
        testsupport::FullDisk disk(room);
        key(Qt::Key_F12);
      }
      if (savedCount() == before + 1) {  // it fitted
        EXPECT_TRUE(msgBoxes().calls().empty());
        window.reset();
        continue;
      }
      ++refused;
      ASSERT_EQ(msgBoxes().calls().size(), 1u) << msgBoxes().texts().join(" / ").toStdString();
      EXPECT_EQ(msgBoxes().calls()[0].text, "3026\rディスクの空き容量が不足しています。");
      EXPECT_EQ(savedCount(), before);
      EXPECT_EQ(common::DBGetF(family->counterKey), counter);
      EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
      EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), number);
      EXPECT_EQ(edit("Text3(9)")->text(), "満杯テスト");
      EXPECT_EQ(edit("Text5(1)")->text(), "1,234,567");

      msgBoxes().reset();
      key(Qt::Key_F12);
      EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
      EXPECT_EQ(savedCount(), before + 1);
      EXPECT_EQ(db.scalar("SELECT t5_1 FROM " + family->saved.slip + " WHERE den_no = ?", {number}).toLongLong(),
                1234567);
      EXPECT_NE(window->form().control<QLabel>("Label999")->text(), number);
      window.reset();
    }
    EXPECT_GE(refused, 3) << family->programKey.toStdString();
  }
}

// F3 on a full disk with a box being edited: the box's write and the load
// fail alike, and the key tells it once; the screen keeps the typed box and
// the new slip, and with room again F3 loads the slip.
TEST_F(SaleKindWindowTest, AFullDiskOnALoadIsToldOnce) {
  startWithOneSavedSale();
  ASSERT_EQ(window->form().control<QLabel>("Label999")->text(), "000002");

  QWidget* name = window->form().control("Text3(9)");
  name->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  testsupport::enterText(name, testsupport::Entry::Keys, QStringLiteral("ノア"));
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  {
    testsupport::FullDisk disk(0);
    key(Qt::Key_F3);
  }
  QStringList told;
  for (const platform::MsgBoxCall& call : msgBoxes().calls())
    if (call.text != "伝票を読み込みますか？") told << call.text;
  EXPECT_EQ(told.join(" / ").toStdString(), "3026\rディスクの空き容量が不足しています。");
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000002");
  EXPECT_EQ(edit("Text3(9)")->text(), "ノア");

  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), "000001");
  EXPECT_EQ(edit("Text3(9)")->text(), "カローラ");
}

// A start on a full disk: the new slip cannot be written, and the start
// tells it once (not again for the start's commit).
TEST_F(SaleKindWindowTest, AStartOnAFullDiskIsToldOnce) {
  fixture.ini("Sinsya_SDenNo", "900001");
  for (const slips::SlipFamily* family : {&slips::estimateFamily(), &slips::saleFamily(), &slips::newCarFamily()}) {
    SCOPED_TRACE(family->programKey.toStdString());
    frametest::startedByMenu(family->programKey);
    window = std::make_unique<slips::SlipWindow>(*family, minimalForm(*family));
    msgBoxes().reset();
    {
      testsupport::FullDisk disk(0);
      window->start();
    }
    EXPECT_EQ(msgBoxes().texts().join(" / ").toStdString(), "3026\rディスクの空き容量が不足しています。");
    window.reset();
  }
}

// A box left while the slip could not be made runs none of its rules, so an
// amount beyond the range typed then reaches the slip made later unrefused:
// the save refuses it (nothing stored, the focus in its box), and stores the
// slip once the amount is corrected.
TEST_F(SaleKindWindowTest, AnAmountBeyondTheRangeThatNoLeaveRefusedIsRefusedByTheSave) {
  window = std::make_unique<slips::SlipWindow>(slips::saleFamily(), minimalForm(slips::saleFamily()));
  {
    testsupport::FullDisk disk(0);
    window->start();
    window->form().show();
    frametest::activate(window->form());
    type("Text5(1)", "1000000000");
  }
  platform::Database& db = common::MainDb();
  const auto saved = [&db] { return db.scalar("SELECT COUNT(*) FROM tyumon").toInt(); };
  msgBoxes().reset();
  typeWithoutLeaving("Text3(9)", "カローラ");
  key(Qt::Key_F12);  // the name box left makes the slip, with the price typed on it
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  EXPECT_EQ(saved(), 0);
  EXPECT_TRUE(edit("Text5(1)")->hasFocus());

  msgBoxes().reset();
  type("Text5(1)", "999999999");
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join(" / ").toStdString();
  ASSERT_EQ(saved(), 1);
  EXPECT_EQ(db.scalar("SELECT t5_1 FROM tyumon").toLongLong(), 999999999);
}

// A start on a full disk leaves the screen without a slip of its own; once
// there is room, the first box left makes the new slip (number, date and
// defaults) with what was typed on it, and F12 stores it once under the
// counter's number. The work table is empty at the start, or holds a row an
// earlier run could not empty at its end.
TEST_F(SaleKindWindowTest, ASlipWhoseStartFoundNoRoomIsMadeAtTheFirstLeaveAfterRoomIsMade) {
  fixture.ini("Sinsya_SDenNo", "900001");
  for (const slips::SlipFamily* family : {&slips::estimateFamily(), &slips::saleFamily(), &slips::newCarFamily()}) {
    for (const bool rowLeft : {false, true}) {
      SCOPED_TRACE(family->programKey.toStdString() + (rowLeft ? " row left" : " empty"));
      frametest::startedByMenu(family->programKey);
      if (rowLeft) {
        ASSERT_TRUE(slips::SlipWindow(*family, minimalForm(*family)).start());
        frametest::startedByMenu(family->programKey);
      }
      window = std::make_unique<slips::SlipWindow>(*family, minimalForm(*family));
      {
        testsupport::FullDisk disk(0);
        window->start();
        window->form().show();
        frametest::activate(window->form());
        msgBoxes().reset();
        type("Text3(9)", "満杯テスト");
        // Each box left tells that the slip still cannot be made.
        ASSERT_FALSE(msgBoxes().calls().empty());
        for (const platform::MsgBoxCall& call : msgBoxes().calls())
          EXPECT_EQ(call.text, "3026\rディスクの空き容量が不足しています。");
      }
      platform::Database& db = common::MainDb();
      const auto savedCount = [&] { return db.scalar("SELECT COUNT(*) FROM " + family->saved.slip).toInt(); };
      const int before = savedCount();
      const QString counter = common::DBGetF(family->counterKey);
      msgBoxes().reset();
      type("Text5(1)", "1234567");
      const QString number = slips::slipNumberText(common::N_chk(counter));
      EXPECT_EQ(window->form().control<QLabel>("Label999")->text(), number);
      EXPECT_EQ(edit("Text3(9)")->text(), "満杯テスト");
      key(Qt::Key_F12);
      EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
      ASSERT_EQ(savedCount(), before + 1);
      const auto saved = [&](const QString& column) {
        return db.scalar("SELECT " + column + " FROM " + family->saved.slip + " WHERE den_no = ?", {number});
      };
      EXPECT_EQ(saved("t3_9").toString(), "満杯テスト");
      EXPECT_EQ(saved("t5_1").toLongLong(), 1234567);
      EXPECT_EQ(saved(family->dateColumn).toString(), "2025/06/30");
      EXPECT_EQ(saved("tax").toString(), "0.1");
      EXPECT_EQ(common::N_chk(common::DBGetF(family->counterKey)), common::N_chk(counter) + common::Number(1));
      window.reset();
    }
  }
}

}  // namespace
