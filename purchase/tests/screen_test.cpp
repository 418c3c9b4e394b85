// The purchase screen as a window: its start, link, picture switch, type
// list, geometry, keys, focus chain, caption clicks and end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <tuple>

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/frame_registry.h"
#include "common/geometry.h"
#include "common/ini.h"
#include "common/tests/frame_fixture.h"
#include "platform/settings.h"
#include "purchase/purchaseform.h"
#include "purchase/purchaselookup_view.h"
#include "purchase/purchasescreen.h"
#include "purchase/tests/fixture.h"
#include "purchase/tests/screenfixture.h"
#include "testsupport/commitcounter.h"
#include "testsupport/fulldisk.h"
#include "testsupport/wholedates.h"
#include "testsupport/menustandin.h"
#include "testsupport/screeninput.h"

namespace purchasetest {
namespace {

using platform::forms::Form;
using platform::forms::pixels;
using purchase::PurchaseScreen;
using testsupport::msgBoxes;

QStringList items(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

class ScreenTest : public PurchaseScreenTest {
 protected:
  PurchaseScreen& start() {
    screen = std::make_unique<PurchaseScreen>();
    screen->windows().lookup = [this] { standIn(); };
    started = screen->start();
    return *screen;
  }
  Form& form() { return screen->form(); }
  QWidget* w(const QString& name) { return form().control(name); }
  bool shown(const QString& name) { return w(name)->isVisibleTo(&form()); }
  void key(int k, QWidget* target = nullptr) {
    QTest::keyClick(target ? target : QApplication::focusWidget(), Qt::Key(k));
  }

  // start() with the window shown and active, as a clerk meets it.
  void startShown() {
    start();
    form().show();
    frametest::activate(form());
  }
  // A repair line typed into its boxes and written by Enter on 書込.
  void typeRepairLine(const QString& job, const QString& amount) {
    screen->view().focus("Text52");
    typeText(QApplication::focusWidget(), job);
    key(Qt::Key_Return);
    typeText(QApplication::focusWidget(), amount);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
  }
  // A stock car's name and chassis number typed into their boxes.
  void typeCar(const QString& name = QStringLiteral("カローラ"), const QString& chassis = QStringLiteral("ZZE122-1")) {
    screen->view().focus("Text1(1)");
    typeText(QApplication::focusWidget(), name);
    screen->view().focus("Text14");
    typeText(QApplication::focusWidget(), chassis);
  }

  bool started = false;
};

TEST_F(ScreenTest, StartsWithoutVersionCheckAndWithTheDesignTypeList) {
  common::regSave(common::RegKey::Ver, "5.2");
  start();
  ASSERT_TRUE(started);
  EXPECT_EQ(ends.ends(), 0);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(form().windowTitle(), "車両仕入");
  EXPECT_EQ(items(form().control<QComboBox>("Combo2")), purchase::bodyTypeDesignList());
  EXPECT_EQ(items(form().control<QComboBox>("Combo2")).size(), 24);
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500001");
  EXPECT_EQ(form().control<QLineEdit>("Text3(12)")->text(), "");  // the empty repair lines
  EXPECT_EQ(form().control<QLineEdit>("Text3(2)")->text(), "6,000");
  EXPECT_FALSE(shown("BDel"));
  EXPECT_FALSE(shown("Frame5"));
  EXPECT_FALSE(shown("BPrin"));  // pictures off
  EXPECT_FALSE(shown("Image1"));
  EXPECT_EQ(w("Text59")->height(), pixels(purchase::kMemoTallHeight));
  EXPECT_FALSE(screen->repairGrid()->isVisibleTo(&form()));
}

TEST_F(ScreenTest, DevelopersStartItAloneAndTheTypeMasterReplacesTheList) {
  common::regSave(common::RegKey::Deve, "True");
  common::regSave(common::RegKey::Start, "estimate");
  {
    auto db = platform::Database::open(data + "/dolka5.mdb");
    schema::fixtures::addRow(db, "taipu", {{"co", "1"}, {"na", "普通車"}});
    schema::fixtures::addRow(db, "taipu", {{"co", "2"}, {"na", "軽自動車"}});
  }
  ini("System_Picture", "True");
  start();
  ASSERT_TRUE(started);
  EXPECT_EQ(items(form().control<QComboBox>("Combo2")), (QStringList{"普通車", "軽自動車"}));
  EXPECT_TRUE(shown("BPrin"));
  EXPECT_TRUE(shown("Image1"));
}

TEST_F(ScreenTest, UnknownSisterVersionSwitchesTheLinkOff) {
  common::regSave(common::RegKey::Seibi, "");
  common::regSave(common::RegKey::SeibiVer, "7.1");
  start();
  ASSERT_TRUE(started);
  EXPECT_EQ(msgBoxes().texts(),
            (QStringList{"メカリオンのバージョンを指定して下さい。", "ファイルエラー！　メカリオンを切り離します。"}));
  EXPECT_EQ(common::regGet(common::RegKey::Seibi), "False");
  auto db = platform::Database::open(data + "/dolka5.mdb");
  EXPECT_EQ(db.scalar("SELECT ini_na FROM ini WHERE ini_co = 'System_Seibi'").toString(), "False");
  EXPECT_FALSE(common::dbModule().SeibiOn);
  const QLabel* maker = form().control<QLabel>("Label80");
  EXPECT_EQ(maker->palette().color(QPalette::Window), maker->palette().color(QPalette::Dark));
}

TEST_F(ScreenTest, GeometryStaysBetweenDesignAndOnePointFourTimes) {
  start();
  form().show();
  const QSize design(pixels(purchase::kPurchaseWidth), pixels(purchase::kPurchaseHeight));
  EXPECT_EQ(form().size(), design);
  EXPECT_FALSE(platform::getSetting(common::kRegApp, common::Geometry::section(), "purchaseW").isEmpty());
  form().resize(design.width() / 2, design.height() / 2);
  EXPECT_EQ(form().size(), design);
  form().resize(design.width() * 2, design.height() * 2);
  EXPECT_EQ(form().width(), int(design.width() * common::kMaxRatio));
  // The repair grid's columns follow the width ratio.
  auto* grid = screen->repairGrid();
  EXPECT_EQ(grid->columnWidth(1), pixels(900 * common::kMaxRatio));
  EXPECT_GT(grid->columnWidth(0), pixels(1800));
}

TEST_F(ScreenTest, FocusChainFollowsRealKeys) {
  startShown();
  struct Step {
    const char* from;
    int key;
    const char* to;
  };
  const Step steps[] = {
      {"DTPicker1", Qt::Key_Return, "Text1(1)"}, {"Text1(1)", Qt::Key_Up, "Text1(1)"},
      {"Text1(1)", Qt::Key_Return, "Text1(2)"},  {"Text1(2)", Qt::Key_Down, "Text1(3)"},
      {"Text1(5)", Qt::Key_Return, "Text2"},     {"Combo1", Qt::Key_Return, "Combo2"},
      {"Combo2", Qt::Key_Return, "Text36"},      {"Text36", Qt::Key_Up, "Combo2"},
      {"Text36", Qt::Key_Down, "Text2"},         {"Text2", Qt::Key_Up, "Text1(5)"},
      {"Text2", Qt::Key_Return, "Text3(1)"},     {"Text3(11)", Qt::Key_Down, "Text3(12)"},
      {"Text3(12)", Qt::Key_Return, "Text51"},   {"Text51", Qt::Key_Return, "Text52"},
      {"Text52", Qt::Key_Up, "Text51"},          {"Text52", Qt::Key_Return, "Text53"},
      {"Text53", Qt::Key_Return, "Command1"},    {"Text53", Qt::Key_Up, "Text52"},
      {"Text4(1)", Qt::Key_Up, "Text36"},        {"Text4(1)", Qt::Key_Return, "Text4(2)"},
      {"Text4(4)", Qt::Key_Down, "Text4(5)"},    {"Text4(3)", Qt::Key_Up, "Text4(2)"},
      {"Text4(6)", Qt::Key_Return, "Text2"},     {"Text4(6)", Qt::Key_Up, "Text4(5)"},
  };
  screen->model().setVisible("Frame5", true);
  screen->view().refresh();
  for (const Step& s : steps) {
    screen->view().focus(s.from);
    ASSERT_EQ(QApplication::focusWidget(), screen->view().widgetOf(s.from)) << s.from;
    key(s.key);
    QWidget* now = QApplication::focusWidget();
    EXPECT_EQ(now, screen->view().widgetOf(s.to)) << s.from << " → " << s.to;
  }
}

TEST_F(ScreenTest, TypingACostUpdatesTheTotalAndTheIntakeChainWorks) {
  startShown();
  screen->view().focus("Text3(1)");
  typeText(QApplication::focusWidget(), "１５０００００");
  key(Qt::Key_Return);
  EXPECT_EQ(form().control<QLineEdit>("Text3(1)")->text(), "1,500,000");
  EXPECT_EQ(form().control<QLabel>("Label27")->text(), "1,525,500");
  EXPECT_EQ(form().control<QLineEdit>("Text3(2)")->text(), "6000");  // plain on entry

  standIn.answer("個人", "00");
  screen->Label14_Click();
  ASSERT_TRUE(shown("Frame5"));
  EXPECT_EQ(QApplication::focusWidget(), w("Text2"));
  screen->view().focus("Text4(1)");
  typeText(QApplication::focusWidget(), "見本　花子");
  key(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w("Text4(2)"));
  EXPECT_EQ(form().control<QLineEdit>("Text24")->text(), "見本　花子");
  screen->view().focus("Text4(6)");
  key(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w("Text2"));
}

// A cost typed and not left, then a caption clicked that opens the real
// lookup window: when the window closes the screen is active again, so the
// cost box's leave rule runs (the total follows) before the picked value's
// box is entered; the save stores the total of the costs.
TEST_F(ScreenTest, ALookupOpenedFromACostBoxGivesTheScreenBackAndTheTotalFollows) {
  auto db = platform::Database::open(data + "/dolka5.mdb");
  schema::fixtures::addRow(db, "siire", {{"co", "00"}, {"na", "個人"}});
  schema::fixtures::addRow(db, "mt", {{"co", "01"}, {"na", "５速"}});
  schema::fixtures::addRow(db, "syuuri", {{"co", "01"}, {"na", "板金"}});
  const struct {
    const char* caption;
    const char* entered;
    const char* picked;
  } cases[] = {{"Label14", "Text2", "個人"}, {"Label6", "Text1(3)", "５速"}, {"Label28", "Text52", "板金"}};
  start();
  screen->windows().lookup = [] { purchase::showPurchaseLookup(); };
  form().show();
  frametest::activate(form());
  int typed = 30000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    auto* cost = form().control<QLineEdit>("Text3(5)");
    QTest::mouseClick(cost, Qt::LeftButton, {}, QPoint(3, cost->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), cost);
    typeText(cost, QString::number(typed));
    // The lookup is picked from with the mouse as soon as it is up.
    QTimer::singleShot(50, [] {
      auto* lookup = qobject_cast<platform::forms::Form*>(QApplication::activeModalWidget());
      if (!lookup) return;
      auto* grid = lookup->findChild<QTableView*>("MSFlexGrid1");
      testsupport::clickCell(grid, 0, 1);
    });
    QTest::mouseClick(w(c.caption), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form().control<QLineEdit>(c.entered)->text(), c.picked);
    EXPECT_EQ(QApplication::focusWidget(), w(c.entered));
    EXPECT_EQ(cost->text(), common::formatNumber(common::Number(typed), common::fmt::Yen));
    EXPECT_EQ(form().control<QLabel>("Label27")->text(),
              common::formatNumber(screen->model().costTotal(), common::fmt::Yen));
    typed += 1000;
  }
  typeCar();
  screen->view().focus("Text3(5)");
  typeText(QApplication::focusWidget(), "40000");  // still in the box at F12
  key(Qt::Key_F12);
  QStringList costs;
  for (int i = 1; i <= 12; ++i) costs << QStringLiteral("t3_%1").arg(i);
  const qint64 sum = db.scalar("SELECT " + costs.join('+') + " FROM zaiko").toLongLong();
  EXPECT_EQ(db.scalar("SELECT t3_5 FROM zaiko").toLongLong(), 40000);
  EXPECT_EQ(db.scalar("SELECT l27 FROM zaiko").toLongLong(), sum);
  EXPECT_EQ(db.scalar("SELECT hanbai - t51 FROM zaiko").toLongLong(), sum);
  EXPECT_EQ(db.scalar("SELECT t2 FROM kobutu").toLongLong(), sum);
}

// The window has a close box and a sizeable border, no minimise or
// maximise button; its date boxes show the widest date whole.
TEST_F(ScreenTest, NoMinimiseOrMaximiseButtonAndDatesShowWhole) {
  start();
  const Qt::WindowFlags flags = form().windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  form().show();
  EXPECT_EQ(testsupport::dateBoxesCuttingADate(form()), QStringList());
}

TEST_F(ScreenTest, OverlongPlacedTextIsCutWithTheMessageAndKeepsTheFocus) {
  startShown();
  // Picked from a ledger: cut as it lands, with the message.
  standIn.answer(QString(25, QChar(u'長')));
  screen->Label6_Click();
  EXPECT_EQ(msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});
  EXPECT_EQ(form().control<QLineEdit>("Text1(3)")->text(), QString(20, QChar(u'長')));
  // Shown as a stored car of an older version holds it: cut when the box is left.
  screen->model().setText("Text1(3)", QString(25, QChar(u'長')));
  screen->view().refresh();
  screen->view().focus("Text1(3)");
  EXPECT_EQ(form().control<QLineEdit>("Text1(3)")->text(), QString(25, QChar(u'長')));
  msgBoxes().reset();
  key(Qt::Key_Return);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});
  EXPECT_EQ(form().control<QLineEdit>("Text1(3)")->text(), QString(20, QChar(u'長')));
  EXPECT_EQ(QApplication::focusWidget(), w("Text1(3)"));

  // A paste longer than the box takes is refused whole, with a message.
  QGuiApplication::clipboard()->setText(QString(30, QChar(u'貼')));
  screen->view().focus("Text1(4)");
  msgBoxes().reset();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(form().control<QLineEdit>("Text1(4)")->text(), "");
  EXPECT_EQ(msgBoxes().calls().size(), 1u);
}

TEST_F(ScreenTest, KeysSaveLoadAndDelete) {
  startShown();
  key(Qt::Key_F9);  // mode 1: nothing
  EXPECT_TRUE(msgBoxes().calls().empty());
  typeCar();
  auto* memo = qobject_cast<QPlainTextEdit*>(w("Text59"));
  ASSERT_NE(memo, nullptr);
  memo->setPlainText("下回り錆あり\n次回タイヤ交換");
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500002");
  EXPECT_EQ(form().control<QLineEdit>("Text1(1)")->text(), "");

  standIn.answer("500001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(form().control<QLineEdit>("Text1(1)")->text(), "カローラ");
  EXPECT_EQ(memo->toPlainText(), "下回り錆あり\n次回タイヤ交換");
  EXPECT_TRUE(shown("BDel"));
  EXPECT_EQ(QApplication::focusWidget(), w("Text1(1)"));
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F9);
  EXPECT_FALSE(shown("BDel"));
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500002");
}

TEST_F(ScreenTest, RepairLinesThroughTheGrid) {
  startShown();
  // The focused button writes the line on Space and on Enter alike.
  const struct {
    Qt::Key press;
    const char* total;
  } writes[] = {{Qt::Key_Space, "12,000"}, {Qt::Key_Return, "24,000"}, {Qt::Key_Enter, "36,000"}};
  for (const auto& write : writes) {
    SCOPED_TRACE(write.press);
    screen->view().focus("Text52");
    typeText(QApplication::focusWidget(), "板金");
    key(Qt::Key_Return);
    typeText(QApplication::focusWidget(), "12,000");
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w("Command1"));
    key(write.press);
    EXPECT_TRUE(screen->repairGrid()->isVisibleTo(&form()));
    EXPECT_EQ(form().control<QLineEdit>("Text3(12)")->text(), write.total);
    EXPECT_EQ(QApplication::focusWidget(), w("Text52"));
  }
  auto* grid = screen->repairGrid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "12000");
  testsupport::clickCell(grid, 0);
  EXPECT_TRUE(shown("Command2"));
  EXPECT_EQ(form().control<QLineEdit>("Text52")->text(), "板金");
}

// The line clicked is the one shown chosen in the grid, and stays in sight,
// among more lines than the grid shows: the highlight never rests on another
// line than the one 削除 deletes.
TEST_F(ScreenTest, TheClickedRepairLineShowsChosen) {
  startShown();
  for (int i = 1; i <= 30; ++i) typeRepairLine(QString("作業%1").arg(i), QString::number(i * 100));
  auto* grid = screen->repairGrid();
  ASSERT_EQ(grid->model()->rowCount(), 30);
  for (const int row : {1, 29}) {
    SCOPED_TRACE(row);
    const QModelIndex cell = grid->model()->index(row, 0);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QApplication::processEvents();
    EXPECT_EQ(form().control<QLineEdit>("Text52")->text(), QString("作業%1").arg(row + 1));
    const QModelIndexList chosen = grid->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].row(), row);
    EXPECT_EQ(grid->currentIndex().row(), row);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(cell)));
  }
}

// The keys move the grid's highlight from line to line: the line they stop
// at is the one chosen, shown in the boxes, and the one 削除 deletes, as the
// line clicked is.
TEST_F(ScreenTest, TheRepairLineReachedByKeysIsTheOneChosen) {
  startShown();
  const QStringList jobs = {"板金", "塗装", "タイヤ"};
  for (const QString& job : jobs) typeRepairLine(job, "1000");
  auto* grid = screen->repairGrid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  testsupport::clickCell(grid, 0);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  const struct {
    Qt::Key press;
    int row;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    key(step.press, grid);
    QApplication::processEvents();
    EXPECT_EQ(form().control<QLineEdit>("Text52")->text(), jobs[step.row]);
    const QModelIndexList chosen = grid->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].row(), step.row);
  }
  msgBoxes().queueAnswers({platform::mb::Yes});
  w("Command2")->setFocus();
  key(Qt::Key_Space);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"データを削除しますか？"});
  ASSERT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "板金");
  EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "タイヤ");
}

// A line pressed while the repair amount being typed is refused, the mouse
// let go over the message: the press does nothing, and the highlight stays
// on the line chosen, the one the boxes show and 削除 deletes.
TEST_F(ScreenTest, ALinePressedOutOfARefusedAmountIsNotHighlighted) {
  using Mouse = testsupport::RealMsgBoxes::Mouse;
  startShown();
  for (const char* job : {"板金", "塗装"}) typeRepairLine(job, "1000");
  auto* grid = screen->repairGrid();
  testsupport::clickCell(grid, 0);
  screen->view().focus("Text53");
  typeText(QApplication::focusWidget(), "1000000000");
  {
    testsupport::RealMsgBoxes boxes(Mouse::ReleasedOver);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, testsupport::cellCentre(grid, 1, 0));
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  }
  EXPECT_EQ(QApplication::focusWidget(), w("Text53"));
  EXPECT_EQ(form().control<QLineEdit>("Text52")->text(), "板金");
  const QModelIndexList chosen = grid->selectionModel()->selectedRows();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0].row(), 0);
}

// A click into the repair line's amount box, left of its right-aligned
// figure, leaves the caret after the figure as its entry puts it: what is
// typed follows the figure, as when the box is reached by Enter, instead of
// standing before it ("0" and 5000 typed read 50,000).
TEST_F(ScreenTest, AClickIntoTheRepairAmountTypesAfterItsFigure) {
  startShown();
  auto* amount = form().control<QLineEdit>("Text53");
  for (const char* shown : {"", "0", "1,200"}) {
    SCOPED_TRACE(shown);
    screen->model().setText("Text53", shown);
    screen->view().refresh();
    screen->view().focus("Text52");
    QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(3, amount->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), amount);
    EXPECT_EQ(amount->cursorPosition(), amount->text().size());
    typeText(amount, "5000");
    key(Qt::Key_Return);
    EXPECT_EQ(amount->text(), QString(shown) == "1,200" ? "12,005,000" : "5,000");
  }
}

TEST_F(ScreenTest, OwnerCaptionCopiesOnlyWithTheIntakeFrame) {
  start();
  form().show();
  screen->model().setText("Text24", "所有　一郎");
  screen->view().refresh();
  QTest::mouseClick(w("Label52"), Qt::LeftButton);
  EXPECT_EQ(form().control<QLineEdit>("Text4(1)")->text(), "");
  screen->model().setVisible("Frame5", true);
  QTest::mouseClick(w("Label52"), Qt::LeftButton);
  EXPECT_EQ(form().control<QLineEdit>("Text4(1)")->text(), "所有　一郎");
}

TEST_F(ScreenTest, CloseBoxIsRefusedAndTheEndReturnsToTheMenu) {
  testsupport::MenuStandIn menu;
  startShown();
  form().close();
  EXPECT_TRUE(form().isVisible());
  screen->view().focus("Text1(1)");
  key(Qt::Key_Escape);
  EXPECT_TRUE(form().isUnloaded());
  EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "Menu");
  EXPECT_FALSE(platform::getSetting(common::kRegApp, common::Geometry::section(), "purchaseT").isEmpty());
}

TEST_F(ScreenTest, LargestAmountsShowWhole) {
  startShown();
  for (int i = 1; i <= 12; ++i) screen->model().setText(QString("Text3(%1)").arg(i), "");
  screen->view().focus("Text3(1)");
  typeText(QApplication::focusWidget(), "-999,999,999");
  key(Qt::Key_Return);
  screen->view().focus("Text51");
  typeText(QApplication::focusWidget(), "－９９９９９９９９９");
  key(Qt::Key_Return);
  for (const char* name : {"Text3(1)", "Label27", "Text51"}) {
    QWidget* box = w(name);
    const QString text = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box)->text()
                                                       : qobject_cast<QLabel*>(box)->text();
    EXPECT_EQ(text, "-999,999,999") << name;
    EXPECT_LT(QFontMetrics(box->font()).horizontalAdvance(text) + 8, box->width()) << name;
  }
}

// The car's picture shown again (the car loaded anew, the picture window
// left) is read again when another file has been put under its name: the
// clerk who replaced a wrong photo in the picture folder sees the right one,
// as the picture window and the printed sheets do. An unchanged file is not
// read again.
TEST_F(ScreenTest, APictureFileReplacedUnderItsNameIsShownAnew) {
  ini("System_Picture", "True");
  startShown();
  const QString folder = testsupport::testFolder() + "/画像 'x'/";
  QDir().mkpath(folder);
  common::dbModule().PicPath = folder;
  const QString name = "500001_270101093000.png";
  const auto put = [&](Qt::GlobalColor colour) {
    QImage photo(16, 16, QImage::Format_RGB32);
    photo.fill(colour);
    const QString written = folder + ".new.png";
    ASSERT_TRUE(photo.save(written));
    ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(folder + name).constData()), 0);
  };
  const auto shownColour = [&] {
    const QPixmap shown = form().control<QLabel>("Image1")->pixmap();
    return shown.isNull() ? QString() : shown.toImage().pixelColor(0, 0).name();
  };
  const auto showCar = [&] {
    screen->model().setText("Label37", name);
    screen->record().Pic_Mend_p();
    screen->view().refresh();
  };
  put(Qt::red);  // another car's photo, saved by mistake
  showCar();
  EXPECT_EQ(shownColour(), "#ff0000");
  put(Qt::blue);  // the right one, put in its place from outside
  screen->view().refresh();
  EXPECT_EQ(shownColour(), "#ff0000") << "a key does not look at the disk";
  showCar();
  EXPECT_EQ(shownColour(), "#0000ff");
  showCar();
  EXPECT_EQ(shownColour(), "#0000ff");
}

// The screen at design size, for a look: every frame readable, nothing overlapping.
TEST_F(ScreenTest, ScreenshotAtDesignSize) {
  ini("System_Picture", "True");
  startShown();
  screen->model().setText("Text1(1)", "カローラフィールダー");
  screen->model().setText("Text3(1)", "1,500,000");
  screen->model().setVisible("Frame5", true);
  for (const auto& [name, amount] : {std::pair{"板金・塗装", "85000"}, std::pair{"タイヤ交換", "48,000"}}) {
    screen->model().setText("Text52", name);
    screen->model().setText("Text53", amount);
    screen->Command1_Click();
  }
  screen->model().Cost_Sum_p();
  screen->model().setText("DTPicker2", "2026/12/31");  // the widest date
  screen->view().refresh();
  const QString out = qEnvironmentVariable("DOLKA_SCREENSHOT_DIR");
  const QPixmap shot = form().grab();
  EXPECT_EQ(shot.size(), form().size());
  if (!out.isEmpty()) shot.save(out + "/purchase.png");
  // No two controls of one parent overlap.
  const auto& rows = form().spec().controls;
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j) {
      QWidget* a = w(rows[i].name);
      QWidget* b = w(rows[j].name);
      if (!a || !b || a->parentWidget() != b->parentWidget() || !a->isVisibleTo(&form()) || !b->isVisibleTo(&form()))
        continue;
      // The cost and repair frames share their border line as designed.
      const QRect both = a->geometry().intersected(b->geometry());
      EXPECT_TRUE(both.width() <= 1 || both.height() <= 1) << rows[i].name.toStdString() << " / " << rows[j].name.toStdString();
    }
}

// F12 while the cost box being typed in holds an amount it refuses: the
// message, the box as it was entered with the focus in it, no stock car
// stored and the screen not cleared for the next one; the next F12 stores
// what the box shows. The save button clicked with the mouse waits as F12
// does (its press leaves the box first), and so does the repair line's
// button while the line's amount box refuses.
TEST_F(ScreenTest, SaveWaitsWhileTheBoxBeingTypedRefusesItsAmount) {
  startShown();
  platform::Database& db = common::MainDb();
  typeCar();
  screen->view().focus("Text3(5)");
  typeText(QApplication::focusWidget(), "40000");
  key(Qt::Key_Return);
  screen->view().focus("Text52");
  typeText(QApplication::focusWidget(), "板金");
  const std::tuple<const char*, const char*, std::function<void()>> presses[] = {
      {"F12", "Text3(5)", [this] { key(Qt::Key_F12); }},
      {"Bpre", "Text3(5)", [this] { QTest::mouseClick(w("Bpre"), Qt::LeftButton); }},
      {"Command1", "Text53", [this] { QTest::mouseClick(w("Command1"), Qt::LeftButton); }},
  };
  for (const auto& [name, amountBox, press] : presses) {
    SCOPED_TRACE(name);
    const QString entered = form().control<QLineEdit>(amountBox)->text();
    screen->view().focus(amountBox);
    typeText(QApplication::focusWidget(), "1000000000");
    msgBoxes().reset();
    press();
    EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
    EXPECT_EQ(form().control<QLineEdit>(amountBox)->text(), common::amountOnEntry(entered))
        << "as entered, plain digits for typing";
    EXPECT_EQ(QApplication::focusWidget(), w(amountBox));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zai_t_op").toInt(), 0);
    EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500001");
    EXPECT_EQ(form().control<QLineEdit>("Text1(1)")->text(), "カローラ");
  }

  screen->view().focus("Text3(5)");
  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(db.scalar("SELECT t3_5 FROM zaiko").toLongLong(), 40000);
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500002");
}

// A button or check box pressed out of a cost box that refuses its amount,
// the mouse let go over the message: the press does nothing. The box keeps
// the focus, the button is not left drawn down (nor the check box, grey as
// if half ticked), and the next click on it acts once.
TEST_F(ScreenTest, APressTheCostBoxRefusesLeavesNothingDown) {
  using Mouse = testsupport::RealMsgBoxes::Mouse;
  startShown();
  auto* tick = form().control<QAbstractButton>("Check1");
  const std::tuple<const char*, std::function<bool()>> presses[] = {
      {"BMed", [this] { return standIn.modes == QStringList{"zaiko"}; }},
      {"Check1", [tick] { return tick->isChecked(); }},
  };
  for (const auto& [name, acted] : presses) {
    SCOPED_TRACE(name);
    auto* button = form().control<QAbstractButton>(name);
    screen->view().focus("Text3(1)");
    typeText(QApplication::focusWidget(), "1000000000");
    {
      testsupport::RealMsgBoxes boxes(Mouse::ReleasedOver);
      QTest::mousePress(button, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
    }
    EXPECT_EQ(QApplication::focusWidget(), w("Text3(1)"));
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(acted());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(acted());
  }
}

// A stock car kept from older data with a cost beyond the range: its box,
// entered and left with the mouse as it was, lets the clerk go on; the save
// refuses the amount with the range message and the focus in its box, and
// stores once it is corrected.
TEST_F(ScreenTest, ACostBeyondTheRangeFromOlderDataDoesNotHoldTheMouseButTheSaveRefusesIt) {
  startShown();
  platform::Database& db = common::MainDb();
  typeCar();
  key(Qt::Key_F12);
  db.execute("UPDATE zaiko SET t3_5 = 10000000000");
  standIn.answer("500001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(form().control<QLineEdit>("Text3(5)")->text(), "10,000,000,000");

  msgBoxes().reset();
  QTest::mouseClick(w("Text3(5)"), Qt::LeftButton);
  QTest::mouseClick(w("Text14"), Qt::LeftButton);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(QApplication::focusWidget(), w("Text14"));
  EXPECT_EQ(form().control<QLineEdit>("Text3(5)")->text(), "10,000,000,000");

  QTest::mouseClick(w("Text3(5)"), Qt::LeftButton);
  QTest::mouseClick(w("Bpre"), Qt::LeftButton);
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  EXPECT_EQ(QApplication::focusWidget(), w("Text3(5)"));
  EXPECT_EQ(db.scalar("SELECT t3_5 FROM zaiko").toLongLong(), 10000000000LL);

  msgBoxes().reset();
  typeText(QApplication::focusWidget(), "40000");
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(db.scalar("SELECT t3_5 FROM zaiko").toLongLong(), 40000);
}

// F12 commits once, the new record after the save included; a commit that
// fails leaves no stock row, the counter as it was and the typed record on
// the screen, and the next F12 stores it.
TEST_F(ScreenTest, SaveCommitsOnceAndAFailedCommitKeepsTheRecord) {
  startShown();
  platform::Database& db = common::MainDb();
  testsupport::CommitCounter commits(db);
  typeCar();
  commits.taken();
  key(Qt::Key_F12);
  EXPECT_EQ(commits.taken(), 1);
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko").toInt(), 1);
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500002");

  // A rule the engine checks only at the commit fails it.
  db.execute("PRAGMA foreign_keys = ON");
  db.execute("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)");
  db.execute("CREATE TABLE guard_child (id INTEGER REFERENCES guard_parent (id) DEFERRABLE INITIALLY DEFERRED)");
  db.execute("CREATE TRIGGER guard AFTER INSERT ON zaiko BEGIN INSERT INTO guard_child VALUES (1); END");
  typeCar();
  msgBoxes().reset();
  key(Qt::Key_F12);
  ASSERT_FALSE(msgBoxes().texts().isEmpty());
  EXPECT_EQ(msgBoxes().texts().first(), "伝票番号書込");
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko").toInt(), 1);
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500002");
  EXPECT_EQ(form().control<QLineEdit>("Text1(1)")->text(), "カローラ");
  EXPECT_EQ(form().control<QLineEdit>("Text14")->text(), "ZZE122-1");

  db.execute("DROP TRIGGER guard");
  db.execute("DELETE FROM guard_child");
  key(Qt::Key_F12);
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko WHERE den_no = '500002'").toInt(), 1);
  EXPECT_EQ(form().control<QLabel>("Label29")->text(), "500003");
}

// F12 with the focus in a cost box: the box is left, the car saved and the
// next car shown in one key, and the box is written once, with what the next
// car shows in it, not first with the amount left and then emptied.
TEST_F(ScreenTest, F12WritesTheBoxBeingEditedOnce) {
  startShown();
  typeCar();
  screen->view().focus("Text3(5)");
  typeText(QApplication::focusWidget(), "40000");
  auto* cost = form().control<QLineEdit>("Text3(5)");
  ASSERT_TRUE(cost->hasFocus());
  int writes = 0;
  QObject::connect(cost, &QLineEdit::textChanged, cost, [&writes] { ++writes; });
  key(Qt::Key_F12);
  EXPECT_EQ(common::MainDb().scalar("SELECT t3_5 FROM zaiko").toLongLong(), 40000);
  EXPECT_EQ(writes, 1) << cost->text().toStdString();
}

// A car with a repair line whose save fails at the commit shows its line
// again as it was, in the grid, and the next F12 stores it with the car.
TEST_F(ScreenTest, AFailedCommitShowsTheRepairLinesAgain) {
  startShown();
  platform::Database& db = common::MainDb();
  typeCar();
  screen->view().focus("Text52");
  typeText(QApplication::focusWidget(), "板金");
  key(Qt::Key_Return);
  typeText(QApplication::focusWidget(), "12000");
  key(Qt::Key_Return);
  key(Qt::Key_Space);
  ASSERT_EQ(screen->repairGrid()->model()->rowCount(), 1);

  db.execute("PRAGMA foreign_keys = ON");
  db.execute("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)");
  db.execute("CREATE TABLE guard_child (id INTEGER REFERENCES guard_parent (id) DEFERRABLE INITIALLY DEFERRED)");
  db.execute("CREATE TRIGGER guard AFTER INSERT ON zaiko BEGIN INSERT INTO guard_child VALUES (1); END");
  msgBoxes().reset();
  screen->view().focus("Text14");
  key(Qt::Key_F12);
  ASSERT_FALSE(msgBoxes().texts().isEmpty());
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko").toInt(), 0);
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zai_t_op").toInt(), 1);
  auto* grid = screen->repairGrid();
  EXPECT_TRUE(grid->isVisibleTo(&form()));
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "板金");
  EXPECT_EQ(form().control<QLineEdit>("Text3(12)")->text(), "12,000");

  db.execute("DROP TRIGGER guard");
  db.execute("DELETE FROM guard_child");
  key(Qt::Key_F12);
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zai_op WHERE na = '板金' AND kin = 12000").toInt(), 1);
  EXPECT_FALSE(grid->isVisibleTo(&form()));
}

// F12 on a disk that fills up, for a room that fits nothing, some of the save
// or nearly all of it: the failed step and the full disk are told once (not
// again for the commit that follows), no stock row and the counter as it was,
// the typed record on the screen; with room again the next F12 stores it.
TEST_F(ScreenTest, AFullDiskIsToldOnceAndTheRecordIsSavedWhenThereIsRoomAgain) {
  startShown();
  platform::Database& db = common::MainDb();
  int refused = 0;
  for (const qint64 room : {0, 2048, 8192, 16384, 24576}) {
    SCOPED_TRACE(room);
    const int before = db.scalar("SELECT COUNT(*) FROM zaiko").toInt();
    const QString counter = common::DBGetF(common::IniKey::Siire_IDenNo);
    const QString number = form().control<QLabel>("Label29")->text();
    typeCar("満杯テスト", "FULL-" + QString::number(room));
    msgBoxes().reset();
    {
      testsupport::FullDisk disk(room);
      key(Qt::Key_F12);
    }
    if (db.scalar("SELECT COUNT(*) FROM zaiko").toInt() == before + 1) {  // it fitted
      EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
      continue;
    }
    ++refused;
    // The step's label, then the cause.
    ASSERT_EQ(msgBoxes().calls().size(), 2u) << msgBoxes().texts().join(" / ").toStdString();
    EXPECT_EQ(msgBoxes().calls()[1].text, "3026\rディスクの空き容量が不足しています。");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko").toInt(), before);
    EXPECT_EQ(common::DBGetF(common::IniKey::Siire_IDenNo), counter);
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(form().control<QLabel>("Label29")->text(), number);
    EXPECT_EQ(form().control<QLineEdit>("Text1(1)")->text(), "満杯テスト");
    EXPECT_EQ(form().control<QLineEdit>("Text14")->text(), "FULL-" + QString::number(room));

    msgBoxes().reset();
    key(Qt::Key_F12);
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM zaiko WHERE den_no = ?", {number}).toInt(), 1);
    EXPECT_NE(form().control<QLabel>("Label29")->text(), number);
  }
  EXPECT_GE(refused, 3);
}

}  // namespace
}  // namespace purchasetest
