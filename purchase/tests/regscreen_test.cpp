// The registration-certificate frame on the purchase screen: real keys
// through the lookup and the chain, upper case as typed, the maker label,
// the certificate button and the picture window from the picture button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/forms_datebox.h"
#include "platform/settings.h"
#include "purchase/purchasescreen.h"
#include "purchase/regframe.h"
#include "purchase/tests/certificates.h"
#include "purchase/tests/fixture.h"
#include "purchase/tests/screenfixture.h"
#include "testsupport/menustandin.h"

namespace purchasetest {
namespace {

using purchase::PurchaseScreen;
using testsupport::msgBoxes;

// Drives the real purchase screen with key and mouse clicks on its widgets, so focus moves, typing
// and message boxes go through Qt as they would for a clerk.
class RegScreenTest : public PurchaseScreenTest {
 protected:
  void SetUp() override {
    PurchaseScreenTest::SetUp();
    sister = testsupport::testFolder() + "/meka";
    // The picture button test saves into data/pic, and withLink puts the sister databases into the
    // sister folder; both folders must exist first.
    QDir().mkpath(data + "/pic");
    QDir().mkpath(sister);
  }
  void withLink() {
    // The registry settings and the sister product's data path are saved before start(), so the
    // screen finds meka7dat.mdb and opens the link as it starts, which the first test asserts.
    common::regSave(common::RegKey::Seibi, "True");
    common::regSave(common::RegKey::SeibiVer, "7.4");
    platform::saveSetting(common::kRegApp, "Meka74Maint", "AppDatPath", sister);
    auto db = schema::fixtures::makeDatabase(sister + "/meka7dat.mdb", schema::DatabaseKind::Maintenance);
    schema::fixtures::makeDatabase(sister + "/yuubin7.mdb", schema::DatabaseKind::Postal);
    const auto M = schema::DatabaseKind::Maintenance;
    // The ruikata row matches type 12345 and class 5. Two syamei2 rows share the maker トヨタ自動車, so
    // that pick lists two car names, and 日産's row is left out.
    schema::fixtures::addRow(db, "ruikata",
                             {{"ruikata", "12345005"}, {"syubetu", "普通"}, {"meika", "トヨタ"}, {"syamei", "ノア"},
                              {"katasiki", "dba-zrr70w"}, {"gyu3", "1580"}, {"gyu6", 880}, {"gyu9", 700}},
                             M);
    schema::fixtures::addRow(db, "syamei2", {{"na", "トヨタ自動車"}, {"sco", "ノア"}}, M);
    schema::fixtures::addRow(db, "syamei2", {{"na", "トヨタ自動車"}, {"sco", "ヴォクシー"}}, M);
    schema::fixtures::addRow(db, "syamei2", {{"na", "日産"}, {"sco", "セレナ"}}, M);
    ini("System_Seibi", "True");
  }
  PurchaseScreen& start() {
    screen = std::make_unique<PurchaseScreen>();
    // The lookup window is replaced by standIn, which records the modes asked for and returns the
    // answer a test queued.
    screen->windows().lookup = [this] { standIn(); };
    EXPECT_TRUE(screen->start());
    screen->form().show();
    frametest::activate(screen->form());
    return *screen;
  }
  QWidget* w(const QString& name) { return screen->form().control(name); }
  QString text(const QString& name) { return screen->form().control<QLineEdit>(name)->text(); }
  QString comboText(const QString& name) { return screen->form().control<QComboBox>(name)->currentText(); }
  void focus(const QString& name) {
    screen->view().focus(name);
    // Fails at once if the view's focus request did not land on that widget, since later keys go
    // to whatever has focus.
    ASSERT_EQ(QApplication::focusWidget(), screen->view().widgetOf(name)) << name.toStdString();
  }
  // Sends the key to the widget focused now, so the result depends on where the last key left
  // focus.
  void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
  QWidget* focused() { return QApplication::focusWidget(); }

  QString sister;
};

TEST_F(RegScreenTest, TheLookupByKeysFillsTheFrameAndShortensTheChain) {
  withLink();
  start();
  ASSERT_TRUE(common::dbModule().SeibiOn);
  focus("Text33");
  typeText(focused(), "12345");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("Text34"));
  typeText(focused(), "5");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("DTPicker2"));
  EXPECT_EQ(comboText("Combo3"), "普通");
  EXPECT_EQ(text("Text35"), "トヨタ");
  EXPECT_EQ(text("Text6"), "DBA-ZRR70W");
  EXPECT_EQ(text("Text11"), "1580");
  // gyu9 is 700 here, so rear-rear shows without a group separator.
  EXPECT_EQ(text("Text23"), "700");
  EXPECT_EQ(screen->model().text("Label40"), "12345005");
  focus("Text5");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("Text14"));
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("Text24"));
  // The remembered weights are the lookup's: front-front changed spreads
  // nothing while rear-rear is remembered.
  focus("Text20");
  // The box is emptied first so typing gives "800" rather than adding digits to the shown weight.
  focused()->setProperty("text", QString());
  typeText(focused(), "800");
  key(Qt::Key_Return);
  EXPECT_EQ(text("Text20"), "800");
  EXPECT_EQ(text("Text23"), "700");
  // Combo6 leads to the car-name combo while the link is open.
  focus("Combo6");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("DBCombo4"));
}

// The type and class numbers typed with the input method on are the digits
// they are: the lookup finds the same car as with half-width digits.
TEST_F(RegScreenTest, FullWidthTypeAndClassNumbersLookUpTheirCar) {
  withLink();
  start();
  focus("Text33");
  // Full-width digits are turned to half-width as they are typed, so the box holds "12345" and the
  // key built is the same 12345005.
  typeText(focused(), "１２３４５");
  EXPECT_EQ(text("Text33"), "12345");
  key(Qt::Key_Return);
  typeText(focused(), "５");
  EXPECT_EQ(text("Text34"), "5");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("DTPicker2"));
  EXPECT_EQ(text("Text35"), "トヨタ");
  EXPECT_EQ(screen->model().text("Label40"), "12345005");
}

TEST_F(RegScreenTest, WithTheLinkClosedTheChainSkipsTheCarNameAndTheMakerLabelSaysWhy) {
  start();
  focus("Combo6");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("Text6"));
  focus("Text34");
  key(Qt::Key_Return);
  EXPECT_EQ(focused(), w("Text35"));
  screen->model().setText("Text35", "日産");
  screen->regFrame().Label80_Click();
  EXPECT_EQ(msgBoxes().texts(), QStringList({"メカリオンとの連動が必要です。"}));
  EXPECT_EQ(text("Text35"), "日産");
  // No recorded modes means the lookup window was never asked for while the link was closed.
  EXPECT_TRUE(standIn.modes.isEmpty());
}

TEST_F(RegScreenTest, TheMakerPickFillsTheCarNameList) {
  withLink();
  start();
  // The answer carries trailing spaces; the maker box and Label11 show it trimmed.
  standIn.answer("トヨタ ", "TOYOTA ");
  QTest::mouseClick(w("Label80"), Qt::LeftButton);
  EXPECT_EQ(standIn.modes, QStringList({"syamei1"}));
  EXPECT_EQ(text("Text35"), "トヨタ");
  EXPECT_EQ(screen->model().text("Label11"), "TOYOTA");
  auto* names = screen->form().control<QComboBox>("DBCombo4");
  ASSERT_EQ(names->count(), 2);
  EXPECT_EQ(names->itemText(0), "ノア");
}

TEST_F(RegScreenTest, IdentifiersTurnToUpperCaseAsTypedWithTheCaretKept) {
  start();
  focus("Text14");
  typeText(focused(), "zrr-1");
  auto* edit = screen->form().control<QLineEdit>("Text14");
  EXPECT_EQ(edit->text(), "ZRR-1");
  // The caret is put after "ZRR", so the full-width "ａ" goes in at position 3, is upper-cased in
  // place and leaves the caret just after it, at 4.
  edit->setCursorPosition(3);
  typeText(edit, "ａ");
  EXPECT_EQ(edit->text(), "ZRRＡ-1");
  EXPECT_EQ(edit->cursorPosition(), 4);
  EXPECT_EQ(screen->model().text("Text14"), "ZRRＡ-1");
}

TEST_F(RegScreenTest, TheCertificateButtonFillsTheScreenOnceAndRefusesASecondImport) {
  start();
  const QString file = testsupport::testFolder() + "/証明書 'a'.csv";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(csvOf(registeredCar(), "\r\n", true));
  }
  int dialogs = 0;
  // Each call of the file chooser is counted; the count must stay at 1, because the second click
  // is refused before any dialog opens.
  screen->regFrame().setFileChooser([&](const common::OpenFileRequest&) {
    ++dialogs;
    return std::optional<QString>(file);
  });
  screen->model().setText("Text20", "0");
  QTest::mouseClick(screen->form().control<QAbstractButton>("QR"), Qt::LeftButton);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(text("Text32"), "品川３３０ね1234");
  EXPECT_EQ(text("Text14"), "ZRR70-0123456");
  EXPECT_EQ(text("Text5"), "H05/04");
  EXPECT_EQ(screen->form().control<platform::forms::DateBox>("DTPicker2")->valueText(), "2019/04/30");
  EXPECT_EQ(text("Text25"), "東京都港区芝公園４－２－８");
  EXPECT_EQ(screen->model().JikuJyu()[3], common::Number(670));
  QTest::mouseClick(screen->form().control<QAbstractButton>("QR"), Qt::LeftButton);
  // The second import is refused with the editing message and focus goes back to the
  // registration-number box Text32.
  EXPECT_EQ(msgBoxes().texts(), QStringList({"編集中のデータです。"}));
  EXPECT_EQ(focused(), w("Text32"));
  EXPECT_EQ(dialogs, 1);
}

TEST_F(RegScreenTest, ThePictureButtonOpensThePictureWindowAndTakesItsAnswer) {
  ini("System_Picture", "True");
  start();
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(data + "/pic/500001_250101000000.jpg", "JPG"));
  // The second name starts with the same digits as the first but has a different number before the
  // underscore, and the count of "1" in Label38 shows only the first is taken.
  ASSERT_TRUE(image.save(data + "/pic/5000010_250101000000.jpg", "JPG"));
  // Closes the picture window with Esc once it shows.
  QString seenTitle;
  // Polls every 10 ms for the visible picture window, named "画像処理", and sends it Esc, so the F2
  // click below can return.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &screen->form() || !top->isVisible() || top->windowTitle() != "画像処理") continue;
      closer.stop();
      seenTitle = top->windowTitle();
      QWidget* target = QApplication::focusWidget();
      // Esc goes to the window's own focused child when there is one, or else to the window
      // itself.
      QTest::keyClick(target && top->isAncestorOf(target) ? target : top, Qt::Key_Escape);
      return;
    }
  });
  closer.start(10);
  QTest::keyClick(focused(), Qt::Key_F2);
  EXPECT_EQ(seenTitle, "画像処理");
  EXPECT_EQ(screen->model().text("Label38"), "1");
}

}  // namespace
}  // namespace purchasetest
