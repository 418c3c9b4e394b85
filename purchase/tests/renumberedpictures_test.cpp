// A new car's pictures when its save finds the number taken by another
// program and gives the car the next one: the files this window added go
// with the car, nothing else is touched.
#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include "common/frame_registry.h"
#include "common/picturefile.h"
#include "common/picturemove.h"
#include "purchase/picturewindow.h"
#include "purchase/tests/fixture.h"

namespace purchasetest {
namespace {

using purchase::SaveResult;
using purchase::StockRecord;

const QString kNumberInUse = "この伝票番号はすでに使用されています。伝票番号を修正します。";

class RenumberedPictures : public PurchaseDbTest {
 protected:
  void SetUp() override {
    PurchaseDbTest::SetUp();
    pictures = testsupport::testFolder() + "/pic";
    QDir().mkpath(pictures);
    common::regSave(common::RegKey::PicturePath, pictures);
    common::dbModule().PicPath = pictures + '/';
    other.Siire_New_p();
    testsupport::msgBoxes().reset();
  }

  // Adds a picture through the record's picture window at `time` of today;
  // ticked, it becomes the estimate picture. Returns the file's name.
  QString add(StockRecord& r, const QTime& time, Qt::GlobalColor colour, bool tick = false) {
    platform::setFixedNow(QDateTime(kToday, time));
    std::optional<QString> chosen = testsupport::writePicture(testsupport::testFolder() + "/source/car.jpg", colour);
    purchase::PictureWindow window(r.pictureHost(), [&chosen](const common::OpenFileRequest&) { return chosen; });
    window.Form_Load();
    window.Form_Activate();
    const qsizetype before = window.files().size();
    window.AddB_Click();
    EXPECT_EQ(window.files().size(), before + 1);
    const QString name = common::pictureFileName(window.stockNumber(), platform::now(), *chosen);
    if (tick) {
      window.File1_Click(int(window.files().indexOf(name)));
      window.Check1_MouseUp(true);
    }
    window.ReturnB_Click();
    return name;
  }
  // Deletes a picture through the record's picture window.
  void remove(StockRecord& r, const QString& name) {
    purchase::PictureWindow window(r.pictureHost(), {});
    window.Form_Load();
    window.Form_Activate();
    window.File1_Click(int(window.files().indexOf(name)));
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    window.Command2_Click();
  }
  QStringList folder() const { return QDir(pictures).entryList(QDir::Files, QDir::Name); }
  QColor colourOf(const QString& name) const { return QImage(pictures + '/' + name).pixelColor(0, 0); }
  // Another program's car under the number shown.
  void takenMeanwhile(const QString& number) {
    schema::fixtures::addRow(db, "zaiko", {{"den_no", number}, {"iden_no", number}, {"delfr", 0}});
  }

  // Each case starts a new car 500001 on an empty stock and picture folder.
  void startAfresh() {
    QDir(pictures).removeRecursively();
    QDir().mkpath(pictures);
    db.execute("DELETE FROM zaiko");
    db.execute("DELETE FROM car");
    setIni("Siire_IDenNo", "500001");
    record.Siire_New_p();
  }

  QString pictures;
  // The second clerk's purchase window on the same database.
  purchase::PurchaseModel otherModel;
  purchase::PurchaseWindows otherWindows;
  StockRecord other{otherModel, otherWindows};
};

// Both clerks start car 500001 and add pictures; the first saves. The
// second's save is renumbered: the files its window added (and kept) go with
// it, the first clerk's car keeps its own, and a picture left by a clerk who
// went without saving stays where it was.
TEST_F(RenumberedPictures, TheFilesAWindowAddedGoWithItsRenumberedCar) {
  testsupport::writePicture(pictures + "/500001_250630090000.jpg", Qt::gray);
  const QString kept = add(other, QTime(10, 0, 2), Qt::blue, true);
  const QString second = add(other, QTime(10, 0, 3), Qt::green);
  const QString dropped = add(other, QTime(10, 0, 4), Qt::yellow);
  remove(other, dropped);
  // The first clerk's picture takes the name the second clerk's window dropped.
  const QString firsts = add(record, QTime(10, 0, 4), Qt::red, true);
  ASSERT_EQ(firsts, dropped);
  const QString first = saveCar();
  ASSERT_EQ(first, "500001");

  otherModel.setText("Text1(1)", "ノート");
  otherModel.setText("Text14", "E12-0005678");
  testsupport::msgBoxes().reset();
  ASSERT_EQ(other.Bpre_Click(), SaveResult::NumberInUse);
  EXPECT_EQ(boxes(), QStringList{kNumberInUse});
  const QString renumbered = otherModel.text("Label29");
  ASSERT_EQ(renumbered, "500003");
  const QString movedKept = "500003" + kept.mid(6), movedSecond = "500003" + second.mid(6);
  EXPECT_EQ(folder(), QStringList({"500001_250630090000.jpg", firsts, movedKept, movedSecond}));
  EXPECT_EQ(colourOf(firsts), QColor(Qt::red));
  EXPECT_EQ(colourOf(movedKept), QColor(Qt::blue));
  EXPECT_EQ(colourOf(movedSecond), QColor(Qt::green));
  EXPECT_EQ(otherModel.text("Label37"), movedKept);
  EXPECT_EQ(otherModel.text("Label38"), "2");
  EXPECT_EQ(other.picturePath(), pictures + '/' + movedKept);

  ASSERT_EQ(other.Bpre_Click(), SaveResult::Saved);
  EXPECT_EQ(value("zaiko", "pic_print", renumbered).toString(), movedKept);
  EXPECT_EQ(value("zaiko", "pic_suu", renumbered).toInt(), 2);
  EXPECT_EQ(value("zaiko", "pic_print", first).toString(), firsts);
  EXPECT_EQ(boxes(), QStringList{kNumberInUse});
}

// Once the window has gone on from a car, the files it added for that car
// are no longer followed: those of a saved car are its own, and those of a
// car left for a stored one stay where they are, even when the next new car
// shows the same number again and is renumbered.
TEST_F(RenumberedPictures, FilesOfACarTheWindowWentOnFromStay) {
  const struct {
    const char* what;
    std::function<void()> goOn;
  } cases[] = {
      {"saved", [this] { ASSERT_EQ(saveCar(), "500001"); }},
      {"left for a stored car",
       [this] {
         takenMeanwhile("400000");
         schema::fixtures::addRow(db, "car", {{"den_no", "400000"}});
         load("400000");
         fillCar();
         model.setText("DTPicker1", "2025/06/29");
         ASSERT_EQ(record.Bpre_Click(), SaveResult::Saved);
         ASSERT_EQ(model.text("Label29"), "500001");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    const QString left = add(record, QTime(10, 0, 1), Qt::red, true);
    c.goOn();
    takenMeanwhile(model.text("Label29"));
    fillCar("ノート");
    testsupport::msgBoxes().reset();
    ASSERT_EQ(record.Bpre_Click(), SaveResult::NumberInUse);
    EXPECT_EQ(folder(), QStringList{left});
    EXPECT_EQ(model.text("Label37"), "");
    EXPECT_EQ(boxes(), QStringList{kNumberInUse});
  }
}

// A new name taken steps on to the next free second, as a new picture's
// does; a file the folder refuses leaves every file where it was and says
// so; a file gone meanwhile is passed over.
TEST_F(RenumberedPictures, AFileThatCannotMoveLeavesThemAllAndIsTold) {
  const QString refusedFile = "500001_250630100002.jpg";
  const struct {
    const char* what;
    const char* meanwhile;  // the file made or removed after the adds
    bool removed;
    bool refused;  // the folder refuses the rename of `refusedFile`
    QStringList folder;
    QString label37;
    QString box;  // the box's text, none when empty
  } cases[] = {
      {"the new name taken", "500002_250630100002.jpg", false, false,
       {"500002_250630100001.jpg", "500002_250630100002.jpg", "500002_250630100003.jpg"},
       "500002_250630100001.jpg", ""},
      {"the folder refuses a file", nullptr, false, true,
       {"500001_250630100001.jpg", "500001_250630100002.jpg"},
       "500001_250630100001.jpg",
       "画像ファイルを伝票番号 500002 に移せませんでした。\r\n画像は伝票番号 500001 のまま残っています。\r\n\r\n" +
           pictures + '/' + refusedFile + "\r\n75 パス名が無効です。"},
      {"one file gone", "500001_250630100001.jpg", true, false, {"500002_250630100002.jpg"},
       "500001_250630100001.jpg", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    add(record, QTime(10, 0, 1), Qt::red, true);
    add(record, QTime(10, 0, 2), Qt::blue);
    const QString meanwhile = c.meanwhile ? pictures + '/' + c.meanwhile : QString();
    if (c.removed)
      QFile::remove(meanwhile);
    else if (c.meanwhile)
      testsupport::writePicture(meanwhile, Qt::gray);
    takenMeanwhile(model.text("Label29"));
    fillCar();
    testsupport::msgBoxes().reset();
    {
      common::RefusedPictureRenames refused(
          [&](const QString& from, const QString&) { return c.refused && from.endsWith(refusedFile); });
      ASSERT_EQ(record.Bpre_Click(), SaveResult::NumberInUse);
    }
    EXPECT_EQ(model.text("Label29"), "500002");
    EXPECT_EQ(folder(), c.folder);
    EXPECT_EQ(model.text("Label37"), c.label37);
    if (c.meanwhile && !c.removed) {
      EXPECT_EQ(colourOf(c.meanwhile), QColor(Qt::gray));
    }
    EXPECT_EQ(boxes(), c.box.isEmpty() ? QStringList{kNumberInUse} : QStringList({kNumberInUse, c.box}));
  }
}

// The folder turned read-only part way through the move: the file already
// moved cannot come back. The box says which file lies under which number,
// and the car names its estimate picture where it lies.
TEST_F(RenumberedPictures, AFileThatCannotComeBackIsNamedWhereItLies) {
  const QString ticked = add(record, QTime(10, 0, 1), Qt::red, true);
  const QString second = add(record, QTime(10, 0, 2), Qt::blue);
  takenMeanwhile(model.text("Label29"));
  fillCar();
  testsupport::msgBoxes().reset();
  {
    int renames = 0;
    common::RefusedPictureRenames readOnlyFromTheSecond([&](const QString&, const QString&) { return ++renames > 1; });
    ASSERT_EQ(record.Bpre_Click(), SaveResult::NumberInUse);
  }
  const QString stranded = "500002" + ticked.mid(6);
  EXPECT_EQ(folder(), QStringList({second, stranded}));
  EXPECT_EQ(model.text("Label37"), stranded);
  EXPECT_EQ(record.picturePath(), pictures + '/' + stranded);
  EXPECT_EQ(boxes(), QStringList({kNumberInUse,
                                  "画像ファイルを伝票番号 500002 に移せませんでした。\r\n"
                                  "次の画像は伝票番号 500002 に移ったまま戻せませんでした。\r\n" +
                                      pictures + '/' + stranded +
                                      "\r\nほかの画像は伝票番号 500001 のまま残っています。\r\n\r\n" + pictures +
                                      '/' + second + "\r\n75 パス名が無効です。"}));
}

// Pictures a renumber could not take along are tried again by the next
// save, so the car never names a file under another car's number; while the
// folder still refuses, the save names them where they lie and says so.
TEST_F(RenumberedPictures, TheNextSaveTakesAlongWhatTheRenumberCouldNot) {
  const struct {
    const char* what;
    bool stillRefused;
    QString named;  // the stored car's estimate picture, after the date
    QStringList boxes;
  } cases[] = {
      {"the folder takes them now", false, "500002_250630100001.jpg", {}},
      {"the folder still refuses", true, "500001_250630100001.jpg",
       {"画像ファイルを伝票番号 500002 に移せませんでした。\r\n画像は伝票番号 500001 のまま残っています。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    add(record, QTime(10, 0, 1), Qt::red, true);
    takenMeanwhile(model.text("Label29"));
    fillCar();
    std::optional<common::RefusedPictureRenames> refused(std::in_place);
    ASSERT_EQ(record.Bpre_Click(), SaveResult::NumberInUse);
    ASSERT_EQ(model.text("Label37"), "500001_250630100001.jpg");
    if (!c.stillRefused) refused.reset();
    testsupport::msgBoxes().reset();
    ASSERT_EQ(record.Bpre_Click(), SaveResult::Saved);
    refused.reset();
    QStringList shown;
    for (const QString& text : boxes()) shown << text.section("\r\n\r\n", 0, 0);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(value("zaiko", "pic_print", "500002").toString(), c.named);
    EXPECT_EQ(folder(), QStringList{c.named});
    EXPECT_EQ(colourOf(c.named), QColor(Qt::red));
  }
}

}  // namespace
}  // namespace purchasetest
