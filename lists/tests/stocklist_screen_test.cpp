#include "lists/stocklist_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/tests/frame_fixture.h"
#include "lists/printchoice.h"
#include "lists/tests/listsfixture.h"
#include "lists/tests/stocklist_fixture.h"
#include "testsupport/forlook.h"
#include "testsupport/testsupport.h"

using namespace lists;
using namespace liststest;

namespace {

class StockListScreenTest : public StockTest {
 protected:
  void TearDown() override {
    screen.reset();
    StockTest::TearDown();
  }
  StockListScreen& start() {
    frametest::startedByMenu(kStockListProgram);
    screen = std::make_unique<StockListScreen>();
    EXPECT_TRUE(screen->start());
    frametest::activate(screen->form());
    return *screen;
  }
  template <class T = QWidget>
  T* control(const char* name) {
    return screen->form().control<T>(QString::fromUtf8(name));
  }
  void typeInto(QWidget* w, const QString& text) {
    testsupport::enterText(w, testsupport::Entry::Keys, text);
  }
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &screen->form(), k);
    QApplication::processEvents();
  }
  void grab(const QString& name) { testsupport::grabForALook(screen->form(), "lists-grabs", name); }
  std::unique_ptr<StockListScreen> screen;
};

TEST_F(StockListScreenTest, SearchesFromTheKeyboard) {
  addStock();
  start();
  EXPECT_TRUE(screen->grid()->isVisible());
  EXPECT_FALSE(control("Frame3")->isVisible());
  QTest::mouseClick(control<QAbstractButton>("BFind"), Qt::LeftButton);
  EXPECT_TRUE(control("Frame3")->isVisible());
  EXPECT_EQ(screen->grid()->model()->rowCount(), 4);  // the list stays

  auto* text = control<QLineEdit>("Text1");
  text->setFocus();
  typeInto(text, "ク");
  EXPECT_EQ(column(screen->model().list(), "den_no"), (QStringList{"Z003", "Z004"}));
  typeInto(text, "ゼ");
  EXPECT_FALSE(screen->grid()->isVisible());
  QTest::keyClick(text, Qt::Key_Backspace);
  EXPECT_TRUE(screen->grid()->isVisible());
  grab("stocklist_search");

  QTest::mouseClick(control<QRadioButton>("Option5"), Qt::LeftButton);
  EXPECT_EQ(text->text(), "");
  EXPECT_FALSE(text->isVisible());
  auto* lower = control<QLineEdit>("Text2");
  auto* upper = control<QLineEdit>("Text3");
  ASSERT_TRUE(lower->hasFocus());
  typeInto(lower, "１，５００，０００");
  QTest::keyClick(lower, Qt::Key_Return);
  EXPECT_EQ(lower->text(), "1,500,000");
  ASSERT_TRUE(upper->hasFocus());
  typeInto(upper, "12345678");
  QTest::keyClick(upper, Qt::Key_Return);
  EXPECT_EQ(upper->text(), "12,345,678");
  EXPECT_EQ(column(screen->model().list(), "den_no"), (QStringList{"Z004", "Z001"}));
  // A click into a price box selects it whole: what is typed replaces it.
  QTest::mouseClick(lower, Qt::LeftButton, {}, QPoint(3, lower->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(lower->selectedText(), "1,500,000");
  grab("stocklist_price");
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// The upper price typed first stays when the lower one is typed and left:
// leaving the lower box emptied the upper one, and F4 then printed the cars
// priced between the lower bound and 0.
TEST_F(StockListScreenTest, LeavingTheLowerPriceKeepsTheUpperOneAsTyped) {
  addStock();
  start();
  QTest::mouseClick(control<QAbstractButton>("BFind"), Qt::LeftButton);
  QTest::mouseClick(control<QRadioButton>("Option5"), Qt::LeftButton);
  auto* lower = control<QLineEdit>("Text2");
  auto* upper = control<QLineEdit>("Text3");
  for (const Qt::Key leaving : {Qt::Key_Return, Qt::Key_Tab}) {
    SCOPED_TRACE(leaving == Qt::Key_Return ? "Enter" : "Tab");
    upper->setFocus();
    upper->selectAll();
    typeInto(upper, "12345678");
    lower->setFocus();
    lower->selectAll();
    typeInto(lower, "1500000");
    QTest::keyClick(lower, leaving);
    QApplication::processEvents();
    EXPECT_EQ(lower->text(), "1,500,000");
    EXPECT_EQ(upper->text(), "12345678");
  }
}

// A paste longer than any searched column holds is refused as too long, the
// list unchanged.
TEST_F(StockListScreenTest, AnOverlongSearchPasteIsRefused) {
  addStock();
  start();
  QTest::mouseClick(control<QAbstractButton>("BFind"), Qt::LeftButton);
  auto* text = control<QLineEdit>("Text1");
  text->setFocus();
  QApplication::clipboard()->setText(QString(100000, QChar(u'ク')));
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(text->text(), "");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_TRUE(testsupport::msgBoxes().texts()[0].startsWith("入力できるのは 40 文字まで"));
  EXPECT_EQ(screen->grid()->model()->rowCount(), 4);
}

TEST_F(StockListScreenTest, ARowPickShowsTheCar) {
  addStock();
  start();
  QTableView* grid = screen->grid();
  const QRect row = grid->visualRect(grid->model()->index(1, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(control<QLabel>("Label7")->text(), "2022/03/03");
  EXPECT_EQ(control<QLabel>("Label8")->text(), "マーク'X　DX");
  EXPECT_EQ(control<QLabel>("Label10")->text(), "Z003");
  EXPECT_FALSE(control("Image1")->isVisible());
  grab("stocklist_picked");
}

// At design size the fuel column (8000 twips wide, as the list has always
// been laid out) puts the planned sale price beyond the grid, whose columns
// have no headings to narrow them by: a scroll bar shows there is more and
// brings the widest price into view whole.
TEST_F(StockListScreenTest, ThePriceBeyondTheGridIsReachedByItsScrollBar) {
  addStock();
  db.execute("UPDATE zaiko SET hanbai = ?", {-999999999});
  start();
  QApplication::processEvents();
  QTableView* grid = screen->grid();
  int price = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->index(0, c).data().toString() == "-999,999,999") price = c;
  ASSERT_GE(price, 0);
  const QRect viewport = grid->viewport()->rect();
  EXPECT_FALSE(viewport.intersects(grid->visualRect(grid->model()->index(0, price))));
  QScrollBar* sideways = grid->horizontalScrollBar();
  ASSERT_TRUE(sideways->isVisible());
  sideways->setValue(sideways->maximum());
  QApplication::processEvents();
  EXPECT_TRUE(viewport.contains(grid->visualRect(grid->model()->index(0, price))));
  grab("stocklist_price");
}

TEST_F(StockListScreenTest, F11AndF12DoNothingAndEscReturnsToTheMenu) {
  addStock();
  start();
  screen->grid()->setFocus();
  key(Qt::Key_F11);
  key(Qt::Key_F12);
  EXPECT_EQ(common::DBGetF(common::IniKey::System_System_no), "");
  EXPECT_EQ(common::regGet(common::RegKey::System_Start), "");
  EXPECT_EQ(common::regGet(common::RegKey::System_SubPrg), "");
  EXPECT_TRUE(screen->form().isVisible());

  QCloseEvent close;
  QApplication::sendEvent(&screen->form(), &close);
  EXPECT_FALSE(close.isAccepted());  // the close box is refused

  key(Qt::Key_Escape);
  EXPECT_TRUE(screen->form().isUnloaded());
  EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "Menu");
}

TEST_F(StockListScreenTest, AnEmptyStockShowsNoGridAndLabel10FollowsTheSetting) {
  schema::fixtures::addRow(db, "ini", {{"ini_co", "System_bg"}, {"ini_na", "0"}});
  start();
  EXPECT_FALSE(screen->grid()->isVisible());
  EXPECT_FALSE(control("Label10")->isVisible());
  grab("stocklist_empty");
}

// F4 opens the print choice over the search as it stands, also while the
// grid is hidden; the choice has no keys of its own and its close box
// prints nothing.
TEST_F(StockListScreenTest, F4PrintsTheSearchAsItStands) {
  RecordingOutput output;
  addStock();
  start();
  StockReports reports;
  attachPrintChoice(*screen, reports, output);
  QTest::mouseClick(control<QAbstractButton>("BFind"), Qt::LeftButton);
  auto* text = control<QLineEdit>("Text1");
  text->setFocus();
  typeInto(text, "ク");
  // What the choice window does once it is up.
  const auto inChoice = [](std::function<void(QWidget& op)> act) {
    QTimer::singleShot(0, [act] {
      QWidget* op = QApplication::activeModalWidget();
      ASSERT_NE(op, nullptr);
      EXPECT_EQ(op->windowTitle(), "印刷選択");
      act(*op);
    });
  };
  inChoice([](QWidget& op) {
    auto* print = op.findChild<QAbstractButton*>("BPrint");
    QTest::keyClick(print, Qt::Key_F4);
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Space);
  });
  key(Qt::Key_F4);
  ASSERT_EQ(output.shown.size(), 1u);
  QStringList printed;
  for (const auto* car : output.shown[0].pages[0].findAll("txtt1_1")) printed << car->text;
  EXPECT_EQ(printed, (QStringList{"マーク'X", "クラウン"}));

  typeInto(text, "ゼ");
  ASSERT_FALSE(screen->grid()->isVisible());
  inChoice([](QWidget& op) { op.close(); });
  key(Qt::Key_F4);
  EXPECT_EQ(output.shown.size(), 1u);
  EXPECT_TRUE(screen->form().isVisible());
}

}  // namespace
