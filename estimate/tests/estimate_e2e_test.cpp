// The estimate program's window driven as the user drives it: typing into
// the boxes, the function keys, the slip list window, the print button's
// mouse buttons and the picture button, on a database as setup makes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <optional>

#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/picturemove.h"
#include "common/values.h"
#include "estimatewindow.h"
#include "slips/tests/estimatefixture.h"
#include "estimateprint_fixture.h"
#include "platform/forms_datebox.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "testsupport/refusedsync.h"
#include "slips/slipamounts.h"
#include "estimate/estimateactions.h"
#include "estimate/estimatescreen.h"

using namespace slips;
using estimatetest::EstimateFixture;
using estimatetest::members;
using slips::testing::RecordingOutput;
using testsupport::msgBoxes;

namespace {

QString allText(const platform::report::PageModel& model) {
  QStringList texts;
  for (const auto& page : model.pages) texts << page.texts();
  return texts.join('\n');
}

class EstimateEndToEndTest : public estimatetest::EstimateWindowTest<::testing::Test> {
 protected:
  EstimateEndToEndTest() {
    {
      auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
      estimatetest::addIni(db, "System_Picture_Del", "False");
    }
    staging = fixture.data + "/tmp/estimate";
    pictures = fixture.data + "/pic";
    QDir().mkpath(pictures);
  }

  EstimateDesktop desktop() override {
    return {.showSlipList = {},
            .chooseFile = [this](const PictureDialogRequest&) -> std::optional<QString> { return chosenFile; },
            .output = &output,
            .openPrintCopies = [this](const EstimatePrintJob&) { ++printCopiesOpened; }};
  }

  void releaseOnPrintButton(Qt::MouseButton button) {
    QWidget* print = box("PrintB");
    const QPointF at = QPointF(print->rect().center());
    QMouseEvent release(QEvent::MouseButtonRelease, at, print->mapToGlobal(at), button, Qt::NoButton, {});
    QApplication::sendEvent(print, &release);
  }
  void clickPictureButton() {
    QWidget* button = box("Command1");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
  }
  int storedEstimates() { return common::MainDb().scalar("SELECT COUNT(*) FROM mitumori").toInt(); }

  std::optional<QString> chosenFile;
  int printCopiesOpened = 0;
  QString staging, pictures;
  // This window picks a blue picture for 000001, staged as `shown`; another
  // clerk then saves slip 000001 with a red picture of the same name, and
  // this window's car name is typed.
  void pickWhileAnotherClerkSavesTheNumber(const QString& shown) {
    const QString source =
        testsupport::writePicture(testsupport::testFolder() + "/desktop/car.jpg", Qt::blue, "PNG", QSize(16, 12));
    start();
    chosenFile = source;
    clickPictureButton();
    ASSERT_EQ(text("Label78"), shown);
    testsupport::writePicture(pictures + "/" + shown, Qt::red, "PNG", QSize(16, 12));
    common::MainDb().execute("INSERT INTO mitumori (den_no, pic_print) VALUES ('000001', ?)", {shown});
    type("Text3(9)", "カローラ");
  }
};

// New estimate → vehicle name and price → F12 → a new slip → F3 picks the
// saved number in the list window → the fields are back, as stored.
TEST_F(EstimateEndToEndTest, SavedEstimateLoadsBackThroughTheSlipList) {
  start();
  ASSERT_EQ(text("Label999"), "000001");
  type("Text3(2)", "見本　太郎");
  type("Text3(9)", "カローラ");
  type("Text3(10)", "１．５Ｇ");
  type("Text5(1)", "1500000");
  EXPECT_EQ(text("Text5(1)"), "1,500,000");

  key(Qt::Key_F12);
  EXPECT_EQ(storedEstimates(), 1);
  EXPECT_EQ(common::DBGetF(common::IniKey::System_DenNo), "2");
  EXPECT_EQ(text("Label999"), "000002");
  EXPECT_EQ(text("Text3(9)"), "");
  EXPECT_EQ(text("Text5(1)"), "");
  EXPECT_FALSE(box("DelB")->isVisible());

  // A second estimate, so the list holds more than the one picked.
  type("Text3(9)", "フィット");
  key(Qt::Key_F12);
  ASSERT_EQ(storedEstimates(), 2);
  ASSERT_EQ(text("Label999"), "000003");

  QStringList listed;
  estimatetest::pickInSlipList("000001", &listed);
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(listed, (QStringList{"000002", "000001"}));  // newest first
  EXPECT_TRUE(msgBoxes().texts().contains("伝票を読み込みますか？"));
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(text("Text3(2)"), "見本　太郎");
  EXPECT_EQ(text("Text3(9)"), "カローラ");
  EXPECT_EQ(text("Text3(10)"), "１．５Ｇ");
  EXPECT_EQ(text("Text5(1)"), "1,500,000");
  EXPECT_TRUE(box("DelB")->isVisible());  // mode 5
  EXPECT_EQ(screen->form().focusWidget(), box("Text3(1)"));

  // Saved again as loaded: same number, one row, the counter unchanged.
  type("Text5(1)", "1400000");
  key(Qt::Key_F12);
  EXPECT_EQ(storedEstimates(), 2);
  EXPECT_EQ(common::DBGetF(common::IniKey::System_DenNo), "3");
  EXPECT_EQ(common::MainDb().scalar("SELECT t5_1 FROM mitumori WHERE den_no = ?", {"000001"}).toInt(), 1400000);
}

// A delete that fails deletes nothing and leaves the loaded slip on the
// window and in the work tables: a later save stores it under its number.
TEST_F(EstimateEndToEndTest, AFailedDeleteKeepsTheLoadedSlip) {
  start();
  type("Text3(9)", "カローラ");
  key(Qt::Key_F12);
  ASSERT_EQ(storedEstimates(), 1);
  estimatetest::pickInSlipList("000001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  ASSERT_EQ(text("Label999"), "000001");

  common::MainDb().execute("CREATE TRIGGER fail BEFORE DELETE ON mitumori BEGIN SELECT RAISE(ABORT, 'injected'); END");
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F9);
  common::MainDb().execute("DROP TRIGGER fail");
  EXPECT_TRUE(msgBoxes().texts().contains("販売台帳削除エラー"));
  EXPECT_EQ(storedEstimates(), 1);
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(text("Text3(9)"), "カローラ");
  EXPECT_TRUE(box("DelB")->isVisible());  // still mode 5
  EXPECT_EQ(common::MainDb().scalar("SELECT den_no FROM mit_tmp").toString(), "000001");

  type("Text3(9)", "プリウス");
  key(Qt::Key_F12);
  EXPECT_EQ(storedEstimates(), 1);
  EXPECT_EQ(common::MainDb().scalar("SELECT t3_9 FROM mitumori WHERE den_no = '000001'").toString(), "プリウス");
  EXPECT_EQ(common::DBGetF(common::IniKey::System_DenNo), "2");
}

// A slip older than a year loads read-only, its date box closed. Loaded with
// the focus in the date box, the box is left as it closes: the slip keeps its
// own date, on the screen and in the work row.
TEST_F(EstimateEndToEndTest, AnOldSlipLoadedFromTheDateBoxKeepsItsDate) {
  start();
  type("Text3(9)", "カローラ");
  key(Qt::Key_F12);
  platform::setFixedNow(QDateTime(QDate(2026, 8, 3), QTime(10, 0, 0)));
  type("Text3(9)", "フィット");
  key(Qt::Key_F12);
  ASSERT_EQ(storedEstimates(), 2);

  auto* date = qobject_cast<platform::forms::DateBox*>(box("DTPicker1"));
  ASSERT_TRUE(date);
  date->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(date->valueText(), "2026/08/03");
  estimatetest::pickInSlipList("000001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  ASSERT_EQ(text("Label999"), "000001");
  EXPECT_FALSE(date->isEnabled());
  EXPECT_EQ(date->valueText(), "2025/06/30");
  EXPECT_EQ(common::MainDb().scalar("SELECT mdate FROM mit_tmp").toString(), "2025/06/30");
}

// An amount box shows "0" when it is entered; what is typed replaces it,
// whether the box was reached by Enter or by a click.
TEST_F(EstimateEndToEndTest, PriceTypedIntoTheBoxReplacesItsEntryText) {
  start();
  QWidget* price = box("Text5(1)");
  for (bool byClick : {false, true}) {
    box("Text3(9)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (byClick) {
      QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(4, price->height() / 2));
    } else {
      price->setFocus(Qt::TabFocusReason);
    }
    QApplication::processEvents();
    EXPECT_EQ(text("Text5(1)"), "0");
    estimatetest::keyText(price, "1500000");
    QTest::keyClick(price, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(text("Text5(1)"), "1,500,000") << (byClick ? "click" : "enter");
    // Entering again shows the plain number, replaced as a whole.
    if (byClick) QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(4, price->height() / 2));
    else price->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    estimatetest::keyText(price, "1200000");
    QTest::keyClick(price, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(text("Text5(1)"), "1,200,000") << (byClick ? "click" : "enter");
    price->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(price, Qt::Key_Delete);
    QTest::keyClick(price, Qt::Key_Return);
    QApplication::processEvents();
  }
}

// An amount beyond the limit is refused in every amount box, and the box
// gets back the text it showed when it was entered, never another box's.
TEST_F(EstimateEndToEndTest, ARefusedAmountGetsItsOwnEntryTextBack) {
  start();
  const QStringList boxes = members("Text4", 3, 5) + members("Text5", 1, 11) + members("Text6", 1, 8) +
                            members("Text7", 1, 13) + members("Text8", 1, 8) + members("Text9", 7, 12) +
                            members("Text10", 1, 9) + members("Text13", 1, 5) + QStringList{"Text15"};
  QStringList refused;
  for (const QString& name : boxes) {
    SCOPED_TRACE(name.toStdString());
    auto* edit = qobject_cast<QLineEdit*>(box(name));
    if (!edit || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()) continue;
    // Another amount box entered and left at "1,234" first.
    const QString other = name == "Text5(1)" ? "Text5(5)" : "Text5(1)";
    type(other, "1234");
    type(other, "1234");
    const QString before = text(name);
    msgBoxes().reset();
    type(name, "99999999999");
    // Refused, the box keeps the focus; it is left once more as it stands.
    box("Text3(9)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (!msgBoxes().texts().contains(QString::fromUtf16(kAmountTooLargeMessage))) continue;  // a shorter box
    refused << name;
    EXPECT_EQ(common::N_chk(text(name)), common::N_chk(before)) << text(name).toStdString();
  }
  EXPECT_TRUE(refused.contains("Text15"));
  EXPECT_GE(refused.size(), 40) << refused.join(' ').toStdString();
}

// Nothing picked (the list closed) or the question answered No: the slip on
// the screen stays as it is.
TEST_F(EstimateEndToEndTest, LoadWithoutAPickOrAnsweredNoKeepsTheScreen) {
  start();
  type("Text3(9)", "カローラ");
  key(Qt::Key_F12);
  type("Text3(9)", "書きかけ");
  struct Case {
    const char* what;
    QString pick;
    int answer;
  };
  for (const Case& c : {Case{"list closed", "999999", platform::mb::Yes},
                        Case{"answered No", "000001", platform::mb::No}}) {
    msgBoxes().reset();
    msgBoxes().queueAnswers({c.answer});
    estimatetest::pickInSlipList(c.pick);
    key(Qt::Key_F3);
    EXPECT_EQ(text("Label999"), "000002") << c.what;
    EXPECT_EQ(text("Text3(9)"), "書きかけ") << c.what;
    EXPECT_FALSE(box("DelB")->isVisible()) << c.what;
  }
}

// F4 and the print button's mouse buttons: the sheet of the button, showing
// what was typed even though the box was never left.
TEST_F(EstimateEndToEndTest, PrintPreviewsTheSheetOfTheMouseButton) {
  start();
  type("Text3(9)", "カローラ");
  type("Text5(1)", "1500000");
  QWidget* name = box("Text3(9)");
  name->setFocus();
  estimatetest::keyText(name, "Ｘ");  // still in the box

  key(Qt::Key_F4);
  ASSERT_EQ(output.copies.size(), 1u);
  EXPECT_TRUE(output.copies[0].previewed);
  EXPECT_FALSE(output.copies[0].taxSeparate);
  EXPECT_TRUE(allText(output.models[0]).contains("カローラＸ")) << allText(output.models[0]).toStdString();
  EXPECT_TRUE(allText(output.models[0]).contains("1,500,000"));

  releaseOnPrintButton(Qt::RightButton);
  ASSERT_EQ(output.copies.size(), 2u);
  EXPECT_TRUE(output.copies[1].taxSeparate);

  releaseOnPrintButton(Qt::MiddleButton);
  EXPECT_EQ(output.copies.size(), 2u);

  common::DBWritF(common::IniKey::Mitumori_MPrint, "True");
  releaseOnPrintButton(Qt::LeftButton);
  EXPECT_EQ(output.copies.size(), 2u);
  EXPECT_EQ(printCopiesOpened, 1);
  EXPECT_EQ(storedEstimates(), 0);  // printing stores nothing
}

// The picture button stages the chosen file and shows it; the save copies it
// into the picture folder; the next slip shows none; loading the saved slip
// shows it from the picture folder.
TEST_F(EstimateEndToEndTest, PictureIsStagedSavedAndShownAgainOnLoad) {
  const QString leftOver = staging + "/000009_250101000000.jpg";
  QDir().mkpath(staging);
  ASSERT_TRUE(QFile(leftOver).open(QIODevice::WriteOnly));
  // Chosen from outside the system's folders: only such a file may be deleted.
  const QString source =
      testsupport::writePicture(testsupport::testFolder() + "/desktop/car.jpg", Qt::blue, "JPG", QSize(16, 12));

  start();
  common::DBWritF(common::IniKey::System_Picture_Del, "True");
  EXPECT_FALSE(QFile::exists(leftOver));  // the start empties the staging folder
  auto* pictureBox = qobject_cast<QLabel*>(box("Image1"));
  ASSERT_TRUE(pictureBox);
  EXPECT_TRUE(box("Command1")->isVisible());

  chosenFile = source;
  clickPictureButton();
  const QString name = "000001_250630100000.jpg";
  EXPECT_EQ(text("Label78"), name);
  EXPECT_EQ(text("Label68"), source);
  EXPECT_TRUE(QFile::exists(staging + "/" + name));
  EXPECT_FALSE(pictureBox->pixmap().isNull());
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mit_tmp").toString(), name);

  // Cancelling the dialog takes the picture off the slip; choosing again
  // brings it back.
  chosenFile.reset();
  clickPictureButton();
  EXPECT_EQ(text("Label78"), "");
  EXPECT_TRUE(pictureBox->pixmap().isNull());
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mit_tmp").toString(), "");
  // Chosen again within the same second: the first pick's staged file keeps
  // its name, so this one takes the next second.
  const QString again = "000001_250630100001.jpg";
  chosenFile = source;
  clickPictureButton();
  EXPECT_EQ(text("Label78"), again);
  // The sheet of the slip not yet saved prints the staged picture.
  key(Qt::Key_F4);
  ASSERT_EQ(output.models.size(), 1u);
  const auto* printed = output.models[0].pages.front().find(sheetitem::Picture);
  ASSERT_NE(printed, nullptr);
  EXPECT_EQ(printed->picture().size(), QSize(16, 12));

  type("Text3(9)", "カローラ");
  key(Qt::Key_F12);
  EXPECT_TRUE(QFile::exists(pictures + "/" + again));
  EXPECT_FALSE(QFile::exists(source));  // System_Picture_Del, after the verified copy
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mitumori").toString(), again);
  EXPECT_EQ(text("Label78"), "");
  EXPECT_EQ(text("Label68"), "");
  EXPECT_TRUE(pictureBox->pixmap().isNull());

  QFile::remove(staging + "/" + again);  // only the picture folder holds it now
  estimatetest::pickInSlipList("000001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_EQ(text("Label78"), again);
  EXPECT_FALSE(pictureBox->pixmap().isNull());
  EXPECT_EQ(actions->picture().shownFile(), pictures + "/" + again);

  // Gone from both folders: the message, and the slip agains no picture.
  QFile::remove(pictures + "/" + again);
  msgBoxes().reset();
  estimatetest::pickInSlipList("000001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  EXPECT_TRUE(msgBoxes().texts().contains(again + " 画像ファイルが削除されています。"))
      << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(text("Label78"), "");
  EXPECT_TRUE(pictureBox->pixmap().isNull());
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mit_tmp").toString(), "");
}

// The slip's picture went from both folders before the save (the purchase
// screen deleted the stock car's picture the slip took over, or another
// program emptied the staging folder): the save says so and stores nothing,
// the frame is emptied and the slip names no picture, so the next save
// stores the slip without it.
TEST_F(EstimateEndToEndTest, ASaveFindingThePictureGoneLeavesAnEmptyFrame) {
  const QString source =
      testsupport::writePicture(testsupport::testFolder() + "/desktop/car.jpg", Qt::blue, "JPG", QSize(16, 12));
  start();
  auto* pictureBox = qobject_cast<QLabel*>(box("Image1"));
  ASSERT_TRUE(pictureBox);
  chosenFile = source;
  clickPictureButton();
  const QString name = text("Label78");
  ASSERT_FALSE(name.isEmpty());
  ASSERT_TRUE(QFile::remove(staging + "/" + name));

  type("Text3(9)", "カローラ");
  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_EQ(storedEstimates(), 0);
  EXPECT_TRUE(msgBoxes().texts().join("|").contains(name + " 画像ファイルが削除されています。"))
      << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(text("Label78"), "");
  EXPECT_TRUE(pictureBox->pixmap().isNull());
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mit_tmp").toString(), "");

  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  ASSERT_EQ(storedEstimates(), 1);
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mitumori").toString(), "");
  EXPECT_TRUE(QFile::exists(source));
}

// Another clerk saved slip 000001, with a picture picked in the same second,
// while this window showed 000001 with its own picture: the save moves on to
// 000002 and the picture goes with it. Neither slip's picture replaces the
// other's.
TEST_F(EstimateEndToEndTest, APictureGoesWithTheSlipWhenItsNumberWasTaken) {
  const QString shown = "000001_250630100000.jpg";
  ASSERT_NO_FATAL_FAILURE(pickWhileAnotherClerkSavesTheNumber(shown));
  key(Qt::Key_F12);
  ASSERT_EQ(text("Label999"), "000002");
  const QString moved = "000002_250630100000.jpg";
  EXPECT_EQ(text("Label78"), moved);
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mit_tmp").toString(), moved);

  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mitumori WHERE den_no = '000002'").toString(), moved);
  EXPECT_EQ(QImage(pictures + "/" + moved).pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(QImage(pictures + "/" + shown).pixelColor(0, 0), QColor(Qt::red));
}

// As above, but the disk refuses the key's commit once the slip has moved
// on: nothing the key wrote goes in, and the picture must still be the one
// the slip names, so that the next save stores this window's picture and
// never the other slip's.
TEST_F(EstimateEndToEndTest, APictureStaysNamedByTheSlipWhenTheRenumberCannotBeCommitted) {
  const QString shown = "000001_250630100000.jpg";
  ASSERT_NO_FATAL_FAILURE(pickWhileAnotherClerkSavesTheNumber(shown));
  std::optional<testsupport::RefusedSync> refused;
  {
    const testsupport::BeforeEachBox refusing([&refused](const platform::MsgBoxCall& call) {
      if (call.text.startsWith("この伝票番号はすでに使用されています")) refused.emplace();
      else refused.reset();
    });
    key(Qt::Key_F12);
    refused.reset();
  }
  ASSERT_EQ(common::MainDb().scalar("SELECT den_no FROM mit_tmp").toString(), "000001") << "the commit went in";

  key(Qt::Key_F12);  // moves on to 000002
  key(Qt::Key_F12);  // stores it
  const QString named = common::MainDb().scalar("SELECT pic_print FROM mitumori WHERE den_no = '000002'").toString();
  EXPECT_NE(named, shown) << "the slip names the other slip's picture";
  EXPECT_EQ(QImage(pictures + "/" + named).pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(QImage(pictures + "/" + shown).pixelColor(0, 0), QColor(Qt::red));
}

// The folder refused the picture's move at the renumber, and the box said
// so: the next save takes it along, so the stored slip never names a file
// under the other slip's number, and the other slip's picture keeps its bytes.
TEST_F(EstimateEndToEndTest, APictureTheRenumberCouldNotMoveGoesWithTheNextSave) {
  const QString shown = "000001_250630100000.jpg";
  ASSERT_NO_FATAL_FAILURE(pickWhileAnotherClerkSavesTheNumber(shown));
  msgBoxes().reset();
  {
    common::RefusedPictureRenames refused;
    key(Qt::Key_F12);
  }
  ASSERT_EQ(text("Label999"), "000002");
  EXPECT_EQ(text("Label78"), shown);
  ASSERT_EQ(msgBoxes().texts().size(), 2) << msgBoxes().texts().join("|").toStdString();
  EXPECT_TRUE(msgBoxes().texts()[1].startsWith(
      "画像ファイルを伝票番号 000002 に移せませんでした。\r\n画像は伝票番号 000001 のまま残っています。"));

  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  const QString moved = "000002_250630100000.jpg";
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM mitumori WHERE den_no = '000002'").toString(), moved);
  EXPECT_EQ(QImage(pictures + "/" + moved).pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(QImage(pictures + "/" + shown).pixelColor(0, 0), QColor(Qt::red));
}

// Not a check: the window after a load, written to $DOLKA_GRAB_E2E when set.
TEST_F(EstimateEndToEndTest, Grab) {
  const QString path = qEnvironmentVariable("DOLKA_GRAB_E2E");
  if (path.isEmpty()) GTEST_SKIP();
  const QString source = fixture.data + "/car.jpg";
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(QColor(40, 90, 160));
  ASSERT_TRUE(image.save(source, "JPG"));
  start();
  chosenFile = source;
  clickPictureButton();
  type("Text3(2)", "見本　太郎");
  type("Text3(9)", "カローラ");
  type("Text5(1)", "1500000");
  key(Qt::Key_F12);
  estimatetest::pickInSlipList("000001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  QApplication::processEvents();
  ASSERT_TRUE(screen->form().grab().save(path));
}

}  // namespace
