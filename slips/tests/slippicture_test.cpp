#include "slips/slippicture.h"

#include <algorithm>
#include <optional>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/picturemove.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "schema/fixtures.h"
#include "slips/slippicturefiles.h"
#include "slips/slippicturename.h"
#include "slips/slippictureview.h"
#include "slips/slipfamily.h"
#include "slips/slipscreenstart.h"
#include "testsupport/awkwardnames.h"
#include "testsupport/smalldisk.h"
#include "testsupport/testsupport.h"

using namespace slips;
using testsupport::msgBoxes;

namespace {

const QString kPicked = QStringLiteral("000123_240315143005.jpg");

// The slip's side of the picture: its number and its picture column.
struct FakeSlip {
  QString number = QStringLiteral("000123");
  QString picPrint;
  bool noWorkRow = false;
  bool held = false;  // another program holds the database

  SlipPictureRecord record() {
    return {[this] { return number; }, [this] { return picPrint; },
            [this](const QString& value) {
              if (noWorkRow)
                throw platform::DbError(platform::dberr::NoCurrentRecord,
                                        "カレント レコードがありません。");
              if (held)
                throw platform::DbError(platform::dberr::Locked,
                                        "データベースが他で使用中のため、更新できませんでした。");
              picPrint = value;
            }};
  }
};

class SlipPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::testFolder();
    for (const char* sub : {"pictures", "staging", "appdata", "programs", "source"})
      QDir(root).mkpath(sub);
    common::resetDbModule();
    common::MainDb() =
        schema::fixtures::makeDatabase(root + "/appdata/dolka5.mdb", schema::DatabaseKind::Main);
    common::dbModule().PicPath = pictures() + '/';
    common::regSave(common::RegKey::BackupTmpPath, scratch());
    common::regSave(common::RegKey::AppDatPath, root + "/appdata");
    platform::setProgramFolder(root + "/programs");
    platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
  }
  void TearDown() override {
    platform::setProgramFolder(QString());
    common::resetDbModule();
  }

  QString pictures() const { return root + "/pictures"; }
  QString scratch() const { return root + "/staging"; }
  // The estimate's own staging folder in the scratch folder, where the
  // pictures of model() wait.
  QString staging() const { return scratch() + "/estimate"; }

  // A small picture file; the colour tells pictures apart.
  static QString writePicture(const QString& path, Qt::GlobalColor colour = Qt::red) {
    return testsupport::writePicture(path, colour);
  }

  std::unique_ptr<SlipPicture> model(const SlipPictureVariant& variant = picturevariant::Estimate) {
    return std::make_unique<SlipPicture>(
        slip.record(),
        [this](const PictureDialogRequest& request) {
          lastRequest = request;
          return nextChoice;
        },
        variant);
  }

  // Chooses `path` and returns the model.
  std::unique_ptr<SlipPicture> picked(const QString& path) {
    auto m = model();
    nextChoice = path;
    m->F_Getp();
    return m;
  }

  QStringList stagedFiles() const { return QDir(staging()).entryList(QDir::Files); }
  // Each case starts from empty folders: a pick never takes a name a
  // picture before it left there.
  void emptyPictureFolders() const {
    for (const QString& folder : {pictures(), scratch()}) QDir(folder).removeRecursively();
    for (const char* sub : {"pictures", "staging"}) QDir(root).mkpath(sub);
  }

  QString root;
  FakeSlip slip;
  std::optional<QString> nextChoice;
  PictureDialogRequest lastRequest;
};

TEST_F(SlipPictureTest, ChoosingStagesShowsAndRecordsThePicture) {
  const QString source = writePicture(root + "/source/car.jpg");
  auto m = picked(source);

  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  EXPECT_EQ(m->pictureName(), kPicked);
  EXPECT_EQ(slip.picPrint, kPicked);
  EXPECT_EQ(m->chosenPath(), source);
  EXPECT_EQ(m->shownFile(), staging() + '/' + kPicked);
  EXPECT_TRUE(sameContent(source, staging() + '/' + kPicked));
  const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
  EXPECT_FALSE(QFileInfo(staging()).permissions() & others) << "the staging folder the system makes is its owner's";
  EXPECT_FALSE(m->picture().isNull());
  EXPECT_TRUE(QFile::exists(source));
  EXPECT_TRUE(QDir(pictures()).isEmpty()) << "the picture folder changes only with the save";
}

TEST_F(SlipPictureTest, TheNameTakesTheSuffixOfTheFileNameOnly) {
  const struct {
    const char* chosen;
    const char* name;
  } cases[] = {
      {"source/a.b/car.jpg", "000123_240315143005.jpg"},
      {"source/car.photo.jpg", "000123_240315143005.photo.jpg"},
      {"source/x.y.z/car", "000123_240315143005"},
      {"source/car.jpeg", "000123_240315143005.jpeg"},
  };
  for (const auto& c : cases) {
    auto m = picked(writePicture(root + '/' + c.chosen));
    EXPECT_EQ(m->pictureName().toStdString(), c.name) << c.chosen;
    EXPECT_TRUE(QFile::exists(staging() + '/' + c.name)) << c.chosen;
  }
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

// The screen's start leaves nothing of its own staged behind, whatever the
// suffix. The estimate, the sale and the new-car record may run at once:
// the start of one never takes what another has staged and not yet saved,
// nor anything else in the scratch folder.
TEST_F(SlipPictureTest, AScreensStartClearsItsOwnStagedPicturesOnly) {
  int second = 0;
  for (const char* chosen : {"source/car.jpg", "source/x.y.z/car", "source/car.photo.jpg"}) {
    platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(14, 30, second++)));
    picked(writePicture(root + '/' + chosen));
  }
  ASSERT_EQ(stagedFiles().size(), 3) << stagedFiles().join('|').toStdString();
  writePicture(staging() + "/notes.png");
  const QString inScratch = writePicture(scratch() + "/000555_240101000000.jpg");
  FakeSlip sale;
  sale.number = QStringLiteral("000124");
  SlipPicture saleModel(sale.record(), [&](const PictureDialogRequest&) { return root + "/source/car.jpg"; },
                        picturevariant::Sale);
  saleModel.F_Getp();
  ASSERT_FALSE(saleModel.pictureName().isEmpty());

  EXPECT_EQ(readSlipStart(saleFamily()).stagedPicturesDeleted, 1);
  EXPECT_EQ(readSlipStart(newCarFamily()).stagedPicturesDeleted, 0);
  EXPECT_EQ(stagedFiles().size(), 4) << "the estimate's pictures stay through the others' starts";
  EXPECT_EQ(readSlipStart(estimateFamily()).stagedPicturesDeleted, 3);
  EXPECT_EQ(stagedFiles(), QStringList{"notes.png"});
  EXPECT_TRUE(QFile::exists(inScratch));
}

// A picture chosen in the estimate is saved with it although the sale was
// started in between.
TEST_F(SlipPictureTest, AnotherScreensStartDoesNotLoseAPictureBeforeItsSave) {
  auto m = picked(writePicture(root + "/source/car.jpg"));
  readSlipStart(saleFamily());
  readSlipStart(newCarFamily());
  EXPECT_TRUE(m->copyPicture());
  EXPECT_TRUE(sameContent(root + "/source/car.jpg", pictures() + '/' + kPicked));
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

// A save whose picture lies in neither folder says so and fails: the slip
// is not stored naming a file that is not there, and nothing is deleted.
TEST_F(SlipPictureTest, ASaveWhosePictureIsGoneSaysSo) {
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  const QString source = writePicture(root + "/source/car.jpg");
  auto m = picked(source);
  QFile::remove(staging() + '/' + kPicked);
  try {
    m->savePicture();
    FAIL() << "no error";
  } catch (const SlipPictureError& e) {
    EXPECT_EQ(e.number, 53);
    EXPECT_EQ(e.description, kPicked + " 画像ファイルが削除されています。");
  }
  EXPECT_FALSE(QFile::exists(pictures() + '/' + kPicked));
  EXPECT_TRUE(QFile::exists(source));
  EXPECT_EQ(slip.picPrint, kPicked) << "the slip on the screen still names it: the clerk chooses again";

  // A picture the picture folder holds needs nothing staged.
  writePicture(pictures() + '/' + kPicked);
  EXPECT_FALSE(m->savePicture());
}

// A phone's photo of 48 megapixels is taken and shown, read at the size of
// a page; the staged copy is the photo as it was.
TEST_F(SlipPictureTest, APhonesLargePhotoIsTakenAndShown) {
  const QString source = testsupport::writeLargePhoto(root + "/source/car.jpg");
  auto m = picked(source);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  EXPECT_EQ(m->pictureName(), kPicked);
  EXPECT_EQ(slip.picPrint, kPicked);
  EXPECT_EQ(m->picture().size(), QSize(3508, 2631));
  EXPECT_TRUE(sameContent(source, staging() + '/' + kPicked));
}

// A phone's photo taken upright shows upright in the picture box; the
// staged copy is the photo as it was, its note to turn it kept.
TEST_F(SlipPictureTest, APhonesUprightPhotoShowsUpright) {
  QImage upright(QSize(30, 40), QImage::Format_RGB32);
  upright.fill(Qt::blue);
  QPainter(&upright).fillRect(0, 20, 30, 20, Qt::red);
  const QString source = testsupport::writePhonePhoto(root + "/source/phone.jpg", upright);
  auto m = picked(source);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  ASSERT_EQ(m->picture().size(), QSize(30, 40));
  EXPECT_GT(m->picture().pixelColor(15, 5).blue(), 200) << "the top is not at the top";
  EXPECT_GT(m->picture().pixelColor(15, 35).red(), 200) << "the bottom is not at the bottom";
  EXPECT_TRUE(sameContent(source, staging() + '/' + kPicked));
}

TEST_F(SlipPictureTest, RefusedChoicesChangeNothing) {
  const QString earlier = writePicture(root + "/source/earlier.jpg");
  auto m = picked(earlier);
  ASSERT_EQ(m->pictureName(), kPicked);
  msgBoxes().reset();
  platform::setFixedNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0, 0)));

  const struct {
    std::optional<QString> chosen;
    QString message;  // empty: no box
  } cases[] = {
      {root + "/source/CAR.GIF", kPictureGifRefused},
      {root + "/source/car.gif", kPictureGifRefused},
      {root + "/source/car.Gif", kPictureGifRefused},
      {root + "/source/car.gif ", kPictureGifRefused},
      {QStringLiteral("/a.j"), kPictureTooShort},
  };
  for (const auto& c : cases) {
    if (c.chosen && c.chosen->size() > 4) writePicture(*c.chosen);
    msgBoxes().reset();
    nextChoice = c.chosen;
    m->F_Getp();
    const std::string what = c.chosen ? c.chosen->toStdString() : "cancel";
    EXPECT_EQ(msgBoxes().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
        << what;
    EXPECT_EQ(m->pictureName(), kPicked) << what;
    EXPECT_EQ(slip.picPrint, kPicked) << what;
    EXPECT_EQ(m->chosenPath(), earlier) << what;
    EXPECT_FALSE(m->picture().isNull()) << what;
    EXPECT_EQ(stagedFiles(), QStringList{kPicked}) << what;
  }
}

// Cancelling the dialog (or choosing nothing) takes the picture off the
// slip without a message: the way to remove a wrong picture.
TEST_F(SlipPictureTest, CancelledChoiceTakesThePictureOff) {
  const std::optional<QString> cancels[] = {std::nullopt, QString()};
  for (const auto& cancel : cancels) {
    emptyPictureFolders();
    const QString earlier = writePicture(root + "/source/earlier.jpg");
    auto m = picked(earlier);
    ASSERT_EQ(m->pictureName(), kPicked);
    msgBoxes().reset();
    nextChoice = cancel;
    m->F_Getp();
    EXPECT_TRUE(msgBoxes().texts().isEmpty());
    EXPECT_EQ(m->pictureName(), "");
    EXPECT_EQ(slip.picPrint, "");
    EXPECT_TRUE(m->picture().isNull());
  }
}

// A cancel while another program holds the database is told, and the slip
// keeps the picture its row still names: the screen shows what a save stores.
TEST_F(SlipPictureTest, ACancelThatCannotWriteTheRowKeepsThePicture) {
  auto m = picked(writePicture(root + "/source/earlier.jpg"));
  ASSERT_EQ(m->pictureName(), kPicked);
  slip.held = true;
  msgBoxes().reset();
  nextChoice = std::nullopt;
  m->F_Getp();

  ASSERT_EQ(msgBoxes().calls().size(), 1u) << msgBoxes().texts().join('|').toStdString();
  EXPECT_EQ(msgBoxes().calls()[0].title, QStringLiteral("F_Getp ﾌﾟﾛｼｰｼﾞｬｰ"));
  EXPECT_EQ(slip.picPrint, kPicked);
  EXPECT_EQ(m->pictureName(), kPicked);
  EXPECT_FALSE(m->picture().isNull());

  // Once the database is free, cancelling takes it off.
  slip.held = false;
  m->F_Getp();
  EXPECT_EQ(slip.picPrint, "");
  EXPECT_TRUE(m->picture().isNull());
}

TEST_F(SlipPictureTest, AFailedPickShowsTheStagingPathAndKeepsThePicture) {
  const QString earlier = writePicture(root + "/source/earlier.jpg");
  const QString notAPicture = root + "/source/notes.jpg";
  QFile f(notAPicture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  // A bitmap can only be read whole, and whole this one takes more memory
  // than one picture may: refused, with the reason and its size.
  const QString hugeBitmap = testsupport::writeBitmap(root + "/source/scan.bmp", QSize(7000, 4800));

  const struct {
    const char* what;
    QString chosen;
    bool removeScratch;
    QString text;
    bool held = false;
  } cases[] = {
      {"scratch folder missing", root + "/source/car.jpg", true,
       "76\rパスが見つかりません。\r" + staging() + "/000123_240316090000.jpg"},
      {"no picture", notAPicture, false,
       "481\rピクチャが不正です。\r" + staging() + "/000123_240316090000.jpg"},
      {"a picture too large to read", hugeBitmap, false,
       "7\r画像が大きすぎて読み込めません（7000 × 4800 ピクセル）。\r" + staging() + "/000123_240316090000.bmp"},
      {"chosen file gone", root + "/source/gone.jpg", false,
       "53\rファイルが見つかりません。\r" + staging() + "/000123_240316090000.jpg"},
      {"database held", root + "/source/car.jpg", false,
       "3260\rデータベースが他で使用中のため、更新できませんでした。\r" + staging() +
           "/000123_240316090000.jpg",
       true},
  };
  for (const auto& c : cases) {
    platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
    emptyPictureFolders();
    auto m = picked(earlier);
    ASSERT_EQ(m->pictureName(), kPicked);
    if (c.removeScratch) QDir(scratch()).removeRecursively();
    if (c.chosen.endsWith("car.jpg")) writePicture(c.chosen);
    platform::setFixedNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0, 0)));
    msgBoxes().reset();
    nextChoice = c.chosen;
    slip.held = c.held;
    m->F_Getp();
    slip.held = false;

    ASSERT_EQ(msgBoxes().calls().size(), 1u) << c.what;
    EXPECT_EQ(msgBoxes().calls()[0].title, QStringLiteral("F_Getp ﾌﾟﾛｼｰｼﾞｬｰ")) << c.what;
    EXPECT_EQ(msgBoxes().calls()[0].text, c.text) << c.what;
    EXPECT_EQ(m->pictureName(), kPicked) << c.what;
    EXPECT_EQ(slip.picPrint, kPicked) << c.what;
    EXPECT_EQ(m->chosenPath(), earlier) << c.what;
    EXPECT_FALSE(m->picture().isNull()) << c.what;
    // Nothing of the failed pick stays staged beside the slip's picture.
    EXPECT_EQ(stagedFiles(), c.removeScratch ? QStringList() : QStringList{kPicked}) << c.what;
  }
}

TEST_F(SlipPictureTest, WithoutAWorkRowThePickLeavesNoPicture) {
  slip.noWorkRow = true;
  auto m = picked(writePicture(root + "/source/car.jpg"));
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  EXPECT_TRUE(m->pictureName().isEmpty());
  EXPECT_TRUE(m->picture().isNull());
  EXPECT_TRUE(stagedFiles().isEmpty()) << stagedFiles().join('|').toStdString();
}

TEST_F(SlipPictureTest, TheDialogOpensOnTheDesktopWithTheScreensPattern) {
  const struct {
    SlipPictureVariant variant;
    const char* pattern;
  } cases[] = {{picturevariant::Estimate, "*.jp*"},
               {picturevariant::Sale, "*.jp*"},
               {picturevariant::NewCar, "*.*"}};
  for (const auto& c : cases) {
    nextChoice = std::nullopt;
    model(c.variant)->F_Getp();
    EXPECT_EQ(lastRequest.folder, platform::desktopFolder());
    EXPECT_EQ(lastRequest.pattern.toStdString(), c.pattern);
    ASSERT_EQ(lastRequest.filters.size(), 3u);
    EXPECT_EQ(lastRequest.filters[0].first, QStringLiteral("JPG(*.jpg)"));
    EXPECT_EQ(lastRequest.selectedFilter, 0);
  }
}

TEST_F(SlipPictureTest, AStagedPictureShowsFromStagingAndOnceSavedFromThePictureFolder) {
  auto m = picked(writePicture(root + "/source/car.jpg"));
  ASSERT_EQ(m->shownFile(), staging() + '/' + kPicked);

  EXPECT_TRUE(m->savePicture());
  EXPECT_TRUE(sameContent(staging() + '/' + kPicked, pictures() + '/' + kPicked));
  EXPECT_TRUE(QFile::exists(staging() + '/' + kPicked))
      << "the staged copy stays until the next start";

  FakeSlip reloaded;
  SlipPicture shown(reloaded.record(), nullptr, picturevariant::Sale);
  reloaded.picPrint = kPicked;
  shown.showRecordPicture();
  EXPECT_EQ(shown.shownFile(), pictures() + '/' + kPicked);
  EXPECT_EQ(reloaded.picPrint, kPicked);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

TEST_F(SlipPictureTest, APictureInNeitherFolderOrWithABadNameIsReportedAndDropped) {
  // Files a bad name would reach if it were joined to a folder.
  writePicture(root + "/outside.jpg");
  writePicture(pictures() + "/sub/inner.jpg");
  const QString names[] = {"000123_240101000000.jpg", "../outside.jpg", "sub/inner.jpg",
                           "sub\\inner.jpg", ".."};
  for (const QString& name : names) {
    slip.picPrint = name;
    msgBoxes().reset();
    SlipPicture m(slip.record(), nullptr, picturevariant::Estimate);
    m.showRecordPicture();
    EXPECT_EQ(msgBoxes().texts(), QStringList{name + " 画像ファイルが削除されています。"})
        << name.toStdString();
    EXPECT_EQ(slip.picPrint, QString()) << name.toStdString();
    EXPECT_TRUE(m.pictureName().isEmpty()) << name.toStdString();
    EXPECT_TRUE(m.picture().isNull()) << name.toStdString();
  }
}

TEST_F(SlipPictureTest,
       TheChosenFileGoesOnlyWithTheSettingAndAVerifiedCopyOutsideTheSystemFolders) {
  const struct {
    const char* what;
    const char* setting;
    QString source;
    bool changeAfterPick;
    bool deleted;
  } cases[] = {
      {"setting on", "True", root + "/source/car.jpg", false, true},
      {"setting off", "False", root + "/source/car.jpg", false, false},
      {"setting in another case", "true", root + "/source/car.jpg", false, false},
      {"source changed after the pick", "True", root + "/source/car.jpg", true, false},
      {"in the data folder", "True", root + "/appdata/car.jpg", false, false},
      {"in the picture folder", "True", pictures() + "/500001_240101000000.jpg", false, false},
      {"in the program folder", "True", root + "/programs/car.jpg", false, false},
  };
  for (const auto& c : cases) {
    emptyPictureFolders();
    ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, c.setting));
    writePicture(c.source);
    auto m = picked(c.source);
    ASSERT_EQ(m->pictureName(), kPicked) << c.what;
    if (c.changeAfterPick) writePicture(c.source, Qt::blue);

    EXPECT_TRUE(m->savePicture()) << c.what;
    EXPECT_TRUE(QFile::exists(pictures() + '/' + kPicked)) << c.what;
    EXPECT_EQ(!QFile::exists(c.source), c.deleted) << c.what;
  }
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

// The file the dialog gives is the one staged, saved and deleted, whatever
// its name holds. Beside each lies the file its path would name with the
// outer blanks dropped, in another colour: that one stays as it is.
TEST_F(SlipPictureTest, TheChosenFileIsTakenByItsExactName) {
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  for (const QString& name : testsupport::awkwardFileNames()) {
    SCOPED_TRACE(name.toStdString());
    QDir(root + "/source").removeRecursively();
    const QString chosen = writePicture(root + "/source/" + name, Qt::green);
    const QString other = chosen.trimmed();
    if (other != chosen) writePicture(other, Qt::blue);

    auto m = picked(chosen);
    EXPECT_EQ(m->chosenPath(), chosen);
    EXPECT_EQ(m->picture().pixelColor(0, 0), QColor(Qt::green));
    ASSERT_TRUE(m->savePicture());
    EXPECT_TRUE(sameContent(staging() + '/' + m->pictureName(), pictures() + '/' + m->pictureName()));
    EXPECT_EQ(QImage(pictures() + '/' + m->pictureName()).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(QFile::exists(chosen));
    if (other != chosen) {
      EXPECT_EQ(QImage(other).pixelColor(0, 0), QColor(Qt::blue));
    }
  }
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

TEST_F(SlipPictureTest, NothingIsDeletedWithoutACopyOfTheChosenFilesPicture) {
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  const QString source = writePicture(root + "/source/car.jpg");

  // A stock car's picture, already in the picture folder.
  {
    auto m = picked(source);
    writePicture(pictures() + "/500001_240101000000.jpg");
    slip.picPrint = "500001_240101000000.jpg";
    m->showRecordPicture();
    EXPECT_FALSE(m->savePicture());
  }
  // The staged file is gone: the save is refused (see below).
  {
    auto m = picked(source);
    QFile::remove(staging() + '/' + m->pictureName());
    EXPECT_THROW(m->savePicture(), SlipPictureError);
  }
  // Another slip is loaded whose picture is staged too: the chosen file was
  // staged for the first slip, not for this one.
  {
    auto m = picked(source);
    const QString other = "000200_240314100000.jpg";
    QFile::copy(source, staging() + '/' + other);
    slip.picPrint = other;
    m->showRecordPicture();
    EXPECT_TRUE(m->savePicture());
    EXPECT_TRUE(QFile::exists(pictures() + '/' + other));
  }
  // A new slip forgot the file chosen for the previous one.
  {
    auto m = picked(source);
    m->forgetChosenFile();
    EXPECT_TRUE(m->savePicture());
  }
  EXPECT_TRUE(QFile::exists(source));
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

TEST_F(SlipPictureTest, AFailedSaveCopyIsThrownAndDeletesNothing) {
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  const QString source = writePicture(root + "/source/car.jpg");
  auto m = picked(source);
  QDir(pictures()).removeRecursively();
  try {
    m->savePicture();
    FAIL() << "no error";
  } catch (const SlipPictureError& e) {
    EXPECT_EQ(e.number, 76);
  }
  EXPECT_TRUE(QFile::exists(source));
}

// A picture folder on a disk without room: the save says the disk is full,
// leaves no part of the picture there and keeps the chosen file. The child
// mounts a small file system of its own over the folder (root, or a user
// namespace where the system allows one).
TEST_F(SlipPictureTest, APictureFolderWithoutRoomSaysTheDiskIsFull) {
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  const struct {
    const char* what;
    int pictureBytes;  // the picture, padded past its end (still shown)
    int freeBytes;     // room left on a 1 MiB file system; -1: filled up
  } cases[] = {
      {"larger than the file system", 2 * 1024 * 1024, 1024 * 1024},
      {"a small picture on a full disk", 4068, -1},
      {"one page more than is free", 69952, 68 * 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString source = writePicture(root + "/source/big car.jpg");
    {
      QFile f(source);
      ASSERT_TRUE(f.open(QIODevice::Append));
      f.write(QByteArray(std::max<qint64>(0, c.pictureBytes - f.size()), 'x'));
    }
    auto m = picked(source);
    const qint64 disk = 1024 * 1024;
    const std::optional<QByteArray> said = testsupport::onSmallDisk(pictures(), disk, [&]() -> QByteArray {
      // Another file takes the room the case leaves.
      if (!testsupport::fillDisk(pictures() + "/filler", disk, c.freeBytes)) return "no filler";
      QString error = "no error";
      try {
        m->savePicture();
      } catch (const SlipPictureError& e) {
        error = QString("%1 %2").arg(e.number).arg(e.description);
      }
      const QStringList left = QDir(pictures()).entryList(QDir::Files | QDir::Hidden);
      return (error + " | left: " + left.join(", ") + " | source kept: " + (QFile::exists(source) ? "yes" : "no"))
          .toUtf8();
    });
    if (!said) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(said->toStdString(), "61 ディスクの空き容量が不足しています。 | left: filler | source kept: yes");
    EXPECT_TRUE(QFile::exists(source));
  }
}

TEST_F(SlipPictureTest, ASourceThatCannotBeDeletedGetsTheBox) {
  if (geteuid() == 0) GTEST_SKIP() << "root may delete any file";
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  const QString source = writePicture(root + "/source/car.jpg");
  auto m = picked(source);
  QFile::setPermissions(root + "/source", QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_TRUE(m->savePicture());
  QFile::setPermissions(root + "/source", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, QStringLiteral("F_delp ﾌﾟﾛｼｰｼﾞｬｰ"));
  EXPECT_TRUE(QFile::exists(source));
}

TEST_F(SlipPictureTest, ThePictureBoxFollowsTheModel) {
  QLabel box;
  auto m = model();
  bindPictureLabel(*m, &box);
  nextChoice = writePicture(root + "/source/car.jpg");
  m->F_Getp();
  EXPECT_FALSE(box.pixmap().isNull());
  EXPECT_TRUE(box.hasScaledContents());
  slip.picPrint.clear();
  m->showRecordPicture();
  EXPECT_TRUE(box.pixmap().isNull());
  EXPECT_EQ(slip.picPrint, QString());
}

}  // namespace

namespace {

// Entries put into a folder before a test step: a picture in blue, or with
// "->" in front a link leading nowhere.
void lay(const QString& folder, const QStringList& entries, const QString& nowhere) {
  for (const QString& entry : entries) {
    if (entry.startsWith("->"))
      QFile::link(nowhere, folder + '/' + entry.mid(2));
    else if (entry.endsWith('/'))
      QDir(folder).mkpath(entry);
    else
      testsupport::writePicture(folder + '/' + entry, Qt::blue);
  }
}

}  // namespace

// Two clerks pick a picture for slip 000123 within one second, or the number
// is given again: the pick takes the next second that neither folder holds,
// and what lies there keeps its bytes.
TEST_F(SlipPictureTest, APickNeverTakesTheNameOfAPictureAlreadyThere) {
  const struct {
    const char* what;
    QDateTime at;
    QStringList inPictures, inStaging;
    QString name;
  } cases[] = {
      {"nothing there", {}, {}, {}, kPicked},
      {"saved in the same second", {}, {kPicked}, {}, "000123_240315143006.jpg"},
      {"staged in the same second", {}, {}, {kPicked}, "000123_240315143006.jpg"},
      {"a second in each folder", {}, {kPicked}, {"000123_240315143006.jpg"}, "000123_240315143007.jpg"},
      {"a link leading nowhere", {}, {"->" + kPicked}, {}, "000123_240315143006.jpg"},
      {"a folder of that name", {}, {}, {kPicked + '/'}, "000123_240315143006.jpg"},
      {"another suffix only", {}, {"000123_240315143005.png"}, {}, kPicked},
      {"another slip's", {}, {"0001234_240315143005.jpg"}, {}, kPicked},
      {"at the turn of the year", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
       {"000123_241231235959.jpg"}, {}, "000123_250101000000.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emptyPictureFolders();
    if (c.at.isValid()) platform::setFixedNow(c.at);
    lay(pictures(), c.inPictures, root + "/nowhere.jpg");
    lay(staging(), c.inStaging, root + "/nowhere.jpg");
    msgBoxes().reset();

    auto m = picked(writePicture(root + "/source/car.jpg", Qt::green));
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
    EXPECT_EQ(m->pictureName(), c.name);
    EXPECT_EQ(slip.picPrint, c.name);
    EXPECT_EQ(QImage(staging() + '/' + c.name).pixelColor(0, 0), QColor(Qt::green));
    ASSERT_TRUE(m->savePicture());
    EXPECT_EQ(QImage(pictures() + '/' + c.name).pixelColor(0, 0), QColor(Qt::green));
    for (const QString& entry : c.inPictures + c.inStaging) {
      if (entry.endsWith(".jpg") && !entry.startsWith("->")) {
        EXPECT_EQ(QImage(locatePictureFile(entry, staging())).pixelColor(0, 0), QColor(Qt::blue)) << entry.toStdString();
      }
    }
    EXPECT_FALSE(QFile::exists(root + "/nowhere.jpg"));
    platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
  }
}

// Between the pick and the save, another machine saved a picture under the
// same name (its own staging folder did not show it here): the save never
// writes over it. The slip's own copy from a save that went no further is
// taken as it is.
TEST_F(SlipPictureTest, TheSaveNeverWritesOverAPictureItDidNotMake) {
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));
  const struct {
    const char* what;
    std::function<void(const QString& target, const QString& staged)> meanwhile;
    bool saved;
    QColor left;  // what the picture folder then shows under the name
  } cases[] = {
      {"another picture", [](const QString& t, const QString&) { testsupport::writePicture(t, Qt::blue); },
       false, Qt::blue},
      {"a link leading nowhere",
       [this](const QString& t, const QString&) { QFile::link(root + "/nowhere.jpg", t); }, false, QColor()},
      {"the slip's own earlier copy", [](const QString& t, const QString& s) { QFile::copy(s, t); }, true,
       Qt::green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emptyPictureFolders();
    const QString source = writePicture(root + "/source/car.jpg", Qt::green);
    auto m = picked(source);
    const QString target = pictures() + '/' + m->pictureName();
    c.meanwhile(target, staging() + '/' + m->pictureName());

    std::optional<int> error;
    try {
      EXPECT_TRUE(m->savePicture());
    } catch (const SlipPictureError& e) {
      error = e.number;
    }
    EXPECT_EQ(error, c.saved ? std::nullopt : std::optional<int>(58));
    EXPECT_EQ(QImage(target).pixelColor(0, 0), c.left);
    EXPECT_FALSE(QFile::exists(root + "/nowhere.jpg"));
    EXPECT_EQ(QFile::exists(source), !c.saved) << "the chosen file goes only with a copy of it";
  }
}

// The save found the slip's number taken and gave it the next one: the
// picture this pick staged goes under the new number, so the slip never
// names a file under the other slip's number (which that slip's own pick in
// the same second would have written over). What the pick did not stage
// stays as it is.
TEST_F(SlipPictureTest, ThePickedPictureFollowsARenumberedSlip) {
  const QString loaded = "000123_240101000000.jpg";
  std::optional<common::RefusedPictureRenames> refused;
  const struct {
    const char* what;
    std::function<void(SlipPicture&)> before;  // after the pick
    QString name;                               // the slip's picture after the renumber
    QStringList boxes;
  } cases[] = {
      {"picked", [](SlipPicture&) {}, "000124_240315143005.jpg", {}},
      {"the new number's name taken",
       [this](SlipPicture&) { writePicture(pictures() + "/000124_240315143005.jpg", Qt::blue); },
       "000124_240315143006.jpg", {}},
      {"a loaded slip's picture",
       [&](SlipPicture& m) {
         writePicture(pictures() + '/' + loaded, Qt::blue);
         slip.picPrint = loaded;
         m.showRecordPicture();
       },
       loaded, {}},
      {"the staged file gone", [this](SlipPicture&) { QFile::remove(staging() + '/' + kPicked); }, kPicked, {}},
      {"no work row to name it", [this](SlipPicture&) { slip.noWorkRow = true; }, kPicked,
       {"画像ファイルを伝票番号 000124 に移せませんでした。\r\n画像は伝票番号 000123 のまま残っています。"}},
      // The folder turns read-only once the file has moved: it cannot come
      // back, and the slip names it where it lies.
      {"no work row, and the file cannot come back",
       [&](SlipPicture&) {
         slip.noWorkRow = true;
         refused.emplace([](const QString&, const QString& to) { return to.contains("/000123_"); });
       },
       "000124_240315143005.jpg",
       {"画像ファイルを伝票番号 000124 に移せませんでした。\r\n次の画像は伝票番号 000124 に移ったまま戻せませんでした。\r\n" +
        staging() + "/000124_240315143005.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emptyPictureFolders();
    slip = FakeSlip();
    auto m = picked(writePicture(root + "/source/car.jpg", Qt::green));
    c.before(*m);
    msgBoxes().reset();
    const QStringList before = QDir(staging()).entryList(QDir::Files);

    m->followNumber("000124");
    refused.reset();
    QStringList boxes;
    for (const QString& text : msgBoxes().texts()) boxes << text.section("\r\n\r\n", 0, 0);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(m->pictureName(), c.name);
    if (!slip.noWorkRow) {
      EXPECT_EQ(slip.picPrint, c.name);
    }
    if (c.name.startsWith("000124_")) {
      EXPECT_EQ(m->shownFile(), staging() + '/' + c.name);
      EXPECT_EQ(QDir(staging()).entryList(QDir::Files), QStringList{c.name});
      ASSERT_TRUE(m->savePicture());
      EXPECT_EQ(QImage(pictures() + '/' + c.name).pixelColor(0, 0), QColor(Qt::green));
    } else {
      EXPECT_EQ(QDir(staging()).entryList(QDir::Files), before);
    }
    if (QFile::exists(pictures() + "/000124_240315143005.jpg") && c.name != "000124_240315143005.jpg") {
      EXPECT_EQ(QImage(pictures() + "/000124_240315143005.jpg").pixelColor(0, 0), QColor(Qt::blue));
    }
  }
}
