/*
 * Exercises PictureWindow, which lists the pictures of the car whose number the host gives, shows
 * one, copies chosen files into the picture folder, deletes them and hands the estimate picture's
 * name and the file count back through the host. The fixture builds the folders under root, saves
 * the picture and app-data paths to the registry and wires each host callback to a plain field, so
 * every test reads its outcome from label37, label38, screenPictureCleared and closed. open()
 * builds the window with a chooser that records the request and answers chosen, then runs
 * Form_Load before Form_Activate. Copies are named after the stock number and the clock, which
 * starts at 240315143005 in these tests.
 */
#include "purchase/picturewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/frame_registry.h"
#include "common/picturefile.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "purchase/carpictures.h"
#include "purchase/picturewindowview.h"
#include "purchase/tests/regfixture.h"
#include "testsupport/awkwardnames.h"
#include "testsupport/killedinchild.h"
#include "testsupport/testsupport.h"

using namespace purchase;
using namespace purchasetest;
using testsupport::msgBoxes;

namespace {

// Fixture that stands in for the purchase screen: label29 is the car's number, label37 the picture
// named for estimates and label38 the count handed back.
class PictureWindowTest : public PurchaseTest {
 protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    // "a.b" gives a source folder with a dot in its name, and "appdata" is a source that the
    // delete setting must never touch.
    for (const char* sub : {"pictures", "source", "a.b", "appdata"}) QDir(root).mkpath(sub);
    common::regSave(common::RegKey::PicturePath, pictures());
    common::regSave(common::RegKey::AppDatPath, root + "/appdata");
    // System_bg "1" keeps the estimate picture's name visible; the bg test sets "0" to hide it.
    setting("System_bg", "1");
    // The callbacks read the fields when called, so a test that changes label29 or label37 before
    // open() changes what the window sees.
    host.stockNumber = [this] { return label29; };
    host.pictureName = [this] { return label37; };
    // label38 starts as "?", so a handed-back count of "0" or "1" shows that a hand-back really
    // ran.
    host.handBack = [this](const QString& name, const QString& count) {
      label37 = name;
      label38 = count;
    };
    host.clearScreenPicture = [this] { screenPictureCleared = true; };
    host.close = [this] { ++closed; };
  }

  QString pictures() const { return root + "/pictures"; }
  static QString writePicture(const QString& path, Qt::GlobalColor colour = Qt::red) {
    return testsupport::writePicture(path, colour);
  }
  // The chooser answers whatever chosen holds at the moment of each AddB_Click; std::nullopt plays
  // a cancelled dialog.
  std::unique_ptr<PictureWindow> open() {
    auto w = std::make_unique<PictureWindow>(host, [this](const common::OpenFileRequest& request) {
      lastRequest = request;
      return chosen;
    });
    w->Form_Load();
    w->Form_Activate();
    return w;
  }
  // Files only, sorted by name, so a test can compare the folder with an exact list.
  QStringList folder() const { return QDir(pictures()).entryList(QDir::Files, QDir::Name); }

  PictureWindowHost host;
  QString label29 = "500001", label37, label38 = "?";
  bool screenPictureCleared = false;
  int closed = 0;
  std::optional<QString> chosen;
  common::OpenFileRequest lastRequest;
};

}  // namespace

// A file starting "5000010_" belongs to another car, so the listing must match the number followed
// by its underscore. With nothing listed, the hand-back count is "0", label37 keeps its name, the
// screen's picture is cleared and close runs once.
TEST_F(PictureWindowTest, ACarWithoutPicturesListsNothingAndHandsBackZero) {
  writePicture(pictures() + "/5000010_240101000000.jpg");  // another car's
  writePicture(pictures() + "/500002_240101000000.jpg");
  label37 = "keep.jpg";
  auto w = open();
  EXPECT_TRUE(w->files().isEmpty());
  EXPECT_TRUE(w->picture().isNull());
  w->ReturnB_Click();
  EXPECT_EQ(label38, "0");
  EXPECT_EQ(label37, "keep.jpg");
  EXPECT_TRUE(screenPictureCleared);
  EXPECT_EQ(closed, 1);
}

// The first file by name is shown, even though label37 names the second; the tick only appears
// once the shown entry is the one label37 names.
TEST_F(PictureWindowTest, TheCarsFilesAreListedInNameOrderAndTheFirstShown) {
  writePicture(pictures() + "/500001_240102000000.jpg", Qt::blue);
  writePicture(pictures() + "/500001_240101000000.jpg", Qt::green);
  writePicture(pictures() + "/5000010_240101000000.jpg");
  label37 = "500001_240102000000.jpg";
  auto w = open();
  EXPECT_EQ(w->files(), QStringList({"500001_240101000000.jpg", "500001_240102000000.jpg"}));
  EXPECT_EQ(w->selected(), 0);
  EXPECT_EQ(w->picture().pixelColor(0, 0), QColor(Qt::green));
  EXPECT_FALSE(w->ticked());
  w->File1_Click(1);
  EXPECT_TRUE(w->ticked());
  EXPECT_EQ(w->picture().pixelColor(0, 0), QColor(Qt::blue));
  // Clicking the ticked box clears it and still names the entry.
  w->Check1_MouseUp(false);
  EXPECT_FALSE(w->ticked());
  EXPECT_EQ(w->estimatePicture(), "500001_240102000000.jpg");
  // The tick was cleared before the return, so the screen's picture is cleared even though two
  // files remain.
  w->ReturnB_Click();
  EXPECT_EQ(label38, "2");
  EXPECT_TRUE(screenPictureCleared);
}

// Before any add no dialog has run, so the request pattern is still empty; AddB_Click asks for
// "*.jp*".
TEST_F(PictureWindowTest, AddingPictures) {
  auto w = open();
  EXPECT_EQ(lastRequest.pattern, "");  // no dialog yet
  chosen = writePicture(root + "/a.b/car.jpg", Qt::green);
  w->AddB_Click();
  EXPECT_EQ(lastRequest.pattern, "*.jp*");
  // A folder with a dot: the file's own suffix names the copy.
  EXPECT_EQ(folder(), QStringList({"500001_240315143005.jpg"}));
  EXPECT_TRUE(w->ticked());
  EXPECT_EQ(w->estimatePicture(), "500001_240315143005.jpg");
  EXPECT_EQ(w->picture().pixelColor(0, 0), QColor(Qt::green));

  platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(14, 31, 0)));
  // Moving the clock to 14:31:00 gives the second copy the time part 240315143100; its name keeps
  // everything after the file name's first dot (".photo.jpg"), while the folder's dot in "a.b"
  // played no part in the first copy's name.
  chosen = writePicture(root + "/source/second.photo.jpg", Qt::blue);
  w->AddB_Click();
  EXPECT_EQ(folder(), QStringList({"500001_240315143005.jpg", "500001_240315143100.photo.jpg"}));
  // A second add neither moves the estimate picture nor the selection off the first file.
  EXPECT_EQ(w->estimatePicture(), "500001_240315143005.jpg");
  EXPECT_EQ(w->selected(), 0);
  EXPECT_EQ(w->picture().pixelColor(0, 0), QColor(Qt::green));
  EXPECT_TRUE(QFile::exists(*chosen));  // System_Picture_Del is not "True"
  EXPECT_TRUE(boxes().isEmpty());
  w->ReturnB_Click();
  EXPECT_EQ(label37, "500001_240315143005.jpg");
  EXPECT_EQ(label38, "2");
  EXPECT_FALSE(screenPictureCleared);
}

// The program killed while a large picture is copied in: the car has the
// whole picture or none, never one cut short that its list would show and
// an estimate print, and the folder keeps no part of the copy under any
// other name (every backup of the pictures would carry it).
TEST_F(PictureWindowTest, AKilledCopyLeavesTheWholePictureOrNone) {
  // A 48 MiB source (48 blocks of 1 MiB, each filled with one letter) so that a copy takes long
  // enough to be cut short.
  const QString source = root + "/source/large.jpg";
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 48; ++i) ASSERT_EQ(f.write(QByteArray(1 << 20, char('a' + i % 26))), 1 << 20);
  }
  QFile whole(source);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  chosen = source;
  // A delay of -1 runs the add undisturbed in the child; that run's return value is used as the
  // copy's duration, and a kill is timed in µs from it.
  const auto addInChild = [this](qint64 delay) {
    return testsupport::killedInChild([this] { open()->AddB_Click(); }, delay);
  };
  const qint64 duration = addInChild(-1);
  ASSERT_EQ(carPictureFiles(pictures(), label29).size(), 1) << "an undisturbed copy completes";
  int wholeSeen = 0;
  const auto killedAfter = [&](qint64 delay) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " µs");
    QDir(pictures()).removeRecursively();
    QDir(root).mkpath("pictures");
    addInChild(delay);
    const QStringList listed = carPictureFiles(pictures(), label29);
    ASSERT_LE(listed.size(), 1);
    // Every entry in the folder, hidden and system ones included, must be the listed picture, so
    // no half-written copy survives under a temporary name.
    EXPECT_EQ(QDir(pictures()).entryList(QDir::Files | QDir::Hidden | QDir::System), listed);
    if (listed.isEmpty()) return;
    QFile copy(pictures() + '/' + listed.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == bytes) << copy.size() << " bytes listed";
    ++wholeSeen;
  };
  // Twenty-five kills spread evenly from 0 to the undisturbed duration: with a duration of 2400 µs
  // they come at 0, 100, 200 … 2400.
  for (int step = 0; step <= 24; ++step) killedAfter(duration * step / 24);
  // On a loaded machine the copies can all outlast the undisturbed one: a
  // kill that comes once a copy is whole is still to be seen.
  for (qint64 late = duration * 2; wholeSeen == 0 && late <= duration * 32; late *= 2) killedAfter(late);
  // At least one killed run must have left the whole picture, otherwise the test only saw kills
  // that came too early to prove anything.
  EXPECT_GT(wholeSeen, 0);
}

// Another clerk's window (or this one, a moment before) put a picture of the
// car into the folder within the same second: the new picture takes the
// next free second and the one already there keeps its bytes.
TEST_F(PictureWindowTest, APictureNeverTakesTheNameOfOneAlreadyThere) {
  const struct {
    const char* what;
    // Each case builds the folder from scratch, so the name chosen depends only on the entries
    // listed here.
    QStringList there;  // entries already in the folder; "->" makes a link leading nowhere
    QString added;
    QStringList boxes = {};
  } cases[] = {
      {"nothing there", {}, "500001_240315143005.jpg"},
      {"the same second", {"500001_240315143005.jpg"}, "500001_240315143006.jpg"},
      {"two seconds on", {"500001_240315143005.jpg", "500001_240315143006.jpg"}, "500001_240315143007.jpg"},
      // Listed first, it is shown when the window opens and after the add,
      // and cannot be.
      {"a link leading nowhere",
       {"->500001_240315143005.jpg"},
       "500001_240315143006.jpg",
       QStringList(2, "53\rファイルが見つかりません。\r" + pictures() + "/500001_240315143005.jpg")},
      {"another suffix only", {"500001_240315143005.png"}, "500001_240315143005.jpg"},
      {"another car's", {"5000010_240315143005.jpg"}, "500001_240315143005.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    msgBoxes().reset();
    QDir(pictures()).removeRecursively();
    QDir(root).mkpath("pictures");
    for (const QString& entry : c.there) {
      // A link to root/nowhere.jpg that is never created makes an entry which exists by name yet
      // cannot be read.
      if (entry.startsWith("->"))
        ASSERT_TRUE(QFile::link(root + "/nowhere.jpg", pictures() + '/' + entry.mid(2)));
      else
        writePicture(pictures() + '/' + entry, Qt::blue);
    }
    chosen = writePicture(root + "/source/car.jpg", Qt::green);
    auto w = open();
    w->AddB_Click();
    EXPECT_EQ(boxes(), c.boxes);
    // The new copy lands under the expected name with its own colour (green), while everything
    // already there was written in blue.
    EXPECT_EQ(QImage(pictures() + '/' + c.added).pixelColor(0, 0), QColor(Qt::green));
    for (const QString& entry : c.there) {
      // The dangling link's target must still not exist, so the copy was never written through the
      // link.
      if (entry.startsWith("->"))
        EXPECT_FALSE(QFile::exists(root + "/nowhere.jpg"));
      else
        EXPECT_EQ(QImage(pictures() + '/' + entry).pixelColor(0, 0), QColor(Qt::blue)) << entry.toStdString();
    }
  }
}

// A cancelled dialog does nothing; a name too short to be a picture is refused with a box, and
// neither closes the window nor copies anything.
TEST_F(PictureWindowTest, RefusedAndCancelledChoices) {
  auto w = open();
  chosen = std::nullopt;
  w->AddB_Click();
  chosen = QString("/a.j");
  w->AddB_Click();
  EXPECT_EQ(boxes(), QStringList({common::kPictureTooShort}));
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(folder().isEmpty());

  // A GIF in any case is refused; the window hands back what the folder
  // holds before it closes.
  chosen = writePicture(root + "/source/car.jpg");
  w->AddB_Click();
  // Each GIF is refused whatever the case of its suffix. The refusal hands back the folder's one
  // file, keeps label37 on the jpg added just before, and closes the window once, so closed
  // reaches 3 after the three GIFs.
  for (const char* gif : {"photo.Gif", "photo.GIF", "photo.gif"}) {
    SCOPED_TRACE(gif);
    msgBoxes().reset();
    label38 = "?";
    chosen = writePicture(root + "/source/" + gif);
    w->AddB_Click();
    EXPECT_EQ(boxes(), QStringList({common::kPictureGifRefused}));
    EXPECT_EQ(folder().size(), 1);
    EXPECT_EQ(label38, "1");
    EXPECT_EQ(label37, "500001_240315143005.jpg");
  }
  EXPECT_EQ(closed, 3);
}

// A chosen file that does not exist makes the copy fail with error 53 in a box titled F_Getp;
// nothing is listed.
TEST_F(PictureWindowTest, ACopyThatFailsShowsItsBox) {
  auto w = open();
  chosen = root + "/source/gone.jpg";
  w->AddB_Click();
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "F_Getp ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("53\r"));
  EXPECT_TRUE(w->files().isEmpty());
}

// With System_Picture_Del "True", the source is deleted after its copy, but never a file that
// comes from the registry's app-data folder; the clock moves to 15:00:00 so the second copy gets a
// name of its own.
TEST_F(PictureWindowTest, TheSourceIsDeletedOnlyAfterAVerifiedCopyAndNeverFromTheSystemsFolders) {
  setting("System_Picture_Del", "True");
  auto w = open();
  chosen = writePicture(root + "/source/car.jpg");
  w->AddB_Click();
  EXPECT_FALSE(QFile::exists(*chosen));
  EXPECT_EQ(folder().size(), 1);
  platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(15, 0, 0)));
  chosen = writePicture(root + "/appdata/mine.jpg");
  w->AddB_Click();
  EXPECT_TRUE(QFile::exists(*chosen));
  EXPECT_EQ(folder().size(), 2);
  EXPECT_TRUE(boxes().isEmpty());
}

// The file the dialog gives is the one copied and deleted, whatever its name
// holds. Beside each lies the file its path would name with the outer
// blanks dropped, in another colour: that one stays as it is.
TEST_F(PictureWindowTest, TheChosenFileIsTakenByItsExactName) {
  // awkwardFileNames gives names with outer blanks and other hard characters; trimmed() gives the
  // neighbouring path that must stay untouched and blue.
  setting("System_Picture_Del", "True");
  for (const QString& name : testsupport::awkwardFileNames()) {
    SCOPED_TRACE(name.toStdString());
    QDir(pictures()).removeRecursively();
    QDir(root + "/source").removeRecursively();
    QDir(root).mkpath("pictures");
    const QString source = writePicture(root + "/source/" + name, Qt::green);
    const QString other = source.trimmed();
    if (other != source) writePicture(other, Qt::blue);
    chosen = source;
    auto w = open();
    w->AddB_Click();
    ASSERT_EQ(folder().size(), 1);
    EXPECT_EQ(QImage(pictures() + '/' + folder()[0]).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(w->picture().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(QFile::exists(source));
    if (other != source) {
      EXPECT_EQ(QImage(other).pixelColor(0, 0), QColor(Qt::blue));
    }
  }
  EXPECT_TRUE(boxes().isEmpty()) << boxes().join('|').toStdString();
}

// Answering No to the critical box keeps both files. Yes deletes the selected first file, which
// label37 named, so the estimate name empties and the selection returns to 0.
TEST_F(PictureWindowTest, DeletingPictures) {
  writePicture(pictures() + "/500001_240101000000.jpg");
  writePicture(pictures() + "/500001_240102000000.jpg");
  label37 = "500001_240101000000.jpg";
  auto w = open();
  msgBoxes().queueAnswers({platform::mb::No});
  w->Command2_Click();
  EXPECT_EQ(msgBoxes().calls()[0].text, kPictureDeleteAsk);
  EXPECT_EQ(msgBoxes().calls()[0].title, "画像ファイル削除");
  EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Critical);
  EXPECT_EQ(folder().size(), 2);

  msgBoxes().queueAnswers({platform::mb::Yes});
  w->Command2_Click();
  EXPECT_EQ(folder(), QStringList({"500001_240102000000.jpg"}));
  EXPECT_EQ(w->estimatePicture(), "");
  EXPECT_EQ(w->selected(), 0);
  msgBoxes().queueAnswers({platform::mb::Yes});
  w->Command2_Click();
  EXPECT_TRUE(folder().isEmpty());
  msgBoxes().reset();
  // With the folder empty, delete asks which file to delete, and ticking asks for a file to be
  // picked first; the final hand-back is an empty name and a count of "0".
  w->Command2_Click();
  EXPECT_EQ(boxes(), QStringList({kPictureDeleteWhich}));
  w->Check1_MouseUp(true);
  EXPECT_FALSE(w->ticked());
  EXPECT_EQ(boxes().last(), kPictureSelectFirst);
  w->ReturnB_Click();
  EXPECT_EQ(label37, "");
  EXPECT_EQ(label38, "0");
}

// An empty picture path in the registry gives the registry box on opening and on adding; nothing
// is listed, nothing is copied, and the source is kept.
TEST_F(PictureWindowTest, WithoutAPictureFolderNothingIsListedWrittenOrDeleted) {
  writePicture(pictures() + "/500001_240101000000.jpg");
  common::regSave(common::RegKey::PicturePath, "");
  auto w = open();
  EXPECT_EQ(boxes(), QStringList({kPictureRegistryError}));
  EXPECT_TRUE(w->files().isEmpty());
  chosen = writePicture(root + "/source/car.jpg");
  w->AddB_Click();
  EXPECT_EQ(boxes().last(), kPictureRegistryError);
  EXPECT_EQ(folder().size(), 1);
  EXPECT_TRUE(QFile::exists(*chosen));
}

// A listed file that cannot be shown stays listed and picked, and the box
// says why: on opening the window that of Form_Load, on a pick that of
// File1_Click. The bg setting only hides the name of the picture for
// estimates.
TEST_F(PictureWindowTest, AFileThatCannotBeShownIsToldAndTheBgSettingHidesTheName) {
  // One file is text under a .tif name, the other a bitmap of 7000 × 4800 pixels; each box text is
  // the error number, the message and the file's path, joined by "\r".
  writeFile("pictures/500001_240101000000.tif", "not a picture");
  testsupport::writeBitmap(pictures() + "/500001_240101000001.bmp", QSize(7000, 4800));
  setting("System_bg", "0");
  label37 = "500001_240101000000.tif";
  auto w = open();
  // System_bg "0" hides the estimate picture's name, while the tick for the entry label37 names
  // still shows.
  EXPECT_FALSE(w->estimatePictureVisible());
  EXPECT_EQ(w->files().size(), 2);
  EXPECT_EQ(w->selected(), 0);
  EXPECT_TRUE(w->picture().isNull());
  EXPECT_TRUE(w->ticked());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, QStringLiteral("Form_Load ﾌﾟﾛｼｰｼﾞｬｰ"));
  EXPECT_EQ(msgBoxes().calls()[0].text,
            "481\rピクチャが不正です。\r" + pictures() + "/500001_240101000000.tif");
  w->File1_Click(1);
  EXPECT_EQ(w->selected(), 1);
  EXPECT_TRUE(w->picture().isNull());
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[1].title, QStringLiteral("File1_Click ﾌﾟﾛｼｰｼﾞｬｰ"));
  EXPECT_EQ(msgBoxes().calls()[1].text, "7\r画像が大きすぎて読み込めません（7000 × 4800 ピクセル）。\r" + pictures() +
                                            "/500001_240101000001.bmp");
}

// The view opens at 580 × 379 with the tick and name taken from label37. Its close box is refused,
// while Esc returns like ReturnB, handing back a count of "1" and closing once.
TEST_F(PictureWindowTest, TheWindowRefusesItsCloseBoxAndEscReturns) {
  writePicture(pictures() + "/500001_240101000000.jpg");
  label37 = "500001_240101000000.jpg";
  PictureWindowView view(host, [](const common::OpenFileRequest&) { return std::optional<QString>(); });
  view.open();
  EXPECT_EQ(view.form().windowTitle(), "画像処理");
  EXPECT_EQ(view.form().size(), QSize(580, 379));
  EXPECT_TRUE(view.form().control<QCheckBox>("Check1")->isChecked());
  EXPECT_EQ(view.form().control<QLabel>("Label2")->text(), "500001_240101000000.jpg");
  view.form().close();
  EXPECT_FALSE(view.unloaded());
  QWidget* focus = QApplication::focusWidget();
  // Esc goes to the focused widget when it lies inside the form, and otherwise to the form itself,
  // so the key reaches the window even when focus is elsewhere.
  QTest::keyClick(focus && view.form().isAncestorOf(focus) ? focus : &view.form(), Qt::Key_Escape);
  EXPECT_TRUE(view.unloaded());
  EXPECT_EQ(label38, "1");
  EXPECT_EQ(closed, 1);
}
