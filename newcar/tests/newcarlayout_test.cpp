// The new-car window around the record: the vehicle picture through its
// button, the layouts of the link and picture settings, the window's size
// rules, the lists filled at the start, a start on empty masters, and the
// widest figures drawn whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

#include "common/format.h"
#include "common/geometry.h"
#include "common/ini.h"
#include "common/values.h"
#include "newcar/newcarform.h"
#include "newcar/newcarscreen.h"
#include "pickers/pickcontext.h"
#include "pickers/slip_list.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/forms_fit.h"
#include "platform/settings.h"
#include "slips/slipactions.h"
#include "slips/slipscreen.h"
#include "slips/slipscreenstart.h"
#include "slips/tests/estimatefixture.h"
#include "slips/tests/slipwindowrun.h"
#include "testsupport/forlook.h"
#include "testsupport/testsupport.h"
#include "testsupport/wholedates.h"

namespace {

using platform::forms::pixels;
using testsupport::msgBoxes;

class NewCarLayoutTest : public ::testing::Test,
                         protected slips::testing::SlipWindowRun<slips::NewCarScreen, slips::SlipActions> {
 protected:
  NewCarLayoutTest() {
    frametest::startedByMenu(slips::newCarFamily().programKey);
    fixture.ini("Sinsya_SDenNo", "900001");
    fixture.ini("System_Picture_Del", "False");
    staging = fixture.data + "/tmp/newcarentry";
    pictures = fixture.data + "/pic";
    QDir().mkpath(pictures);
  }
  ~NewCarLayoutTest() override { platform::setFixedScreenSize(QSize()); }

  void setIni(const QString& key, const QString& value) {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    if (db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {value, key}) == 0)
      estimatetest::addIni(db, key, value);
  }
  void start() {
    startWith(slips::SlipDesktop{.showSlipList =
                                     [this](const pickers::HostProfile& host) {
                                       pickers::SlipList list(host, pickers::pickContext());
                                       list.open();
                                       listKind = list.kind();
                                       listHeading = list.heading();
                                       pickers::pickContext().Win_Ret = picked;
                                     },
                                 .chooseFile = [this](const slips::PictureDialogRequest& request) {
                                   dialog = request;
                                   return chosen;
                                 }});
  }
  QString label(const QString& name) { return screen->form().control<QLabel>(name)->text(); }
  QString text(const QString& name) { return screen->form().control<QLineEdit>(name)->text(); }
  void type(const QString& name, const QString& typed) { testsupport::typeOver(box(name), typed, Qt::Key_Return); }
  void choosePicture(const std::optional<QString>& path) {
    chosen = path;
    QWidget* button = box("Command1");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
  }
  bool pictureShown() {
    const auto* image = screen->form().control<QLabel>("Image1");
    return !image->pixmap().isNull();
  }
  QString workPicPrint() {
    return common::MainDb().scalar("SELECT pic_print FROM sin_tmp").toString();
  }
  static QString writePicture(const QString& path) {
    return testsupport::writePicture(path, Qt::blue, "JPG", QSize(16, 12));
  }

  QString staging, pictures, picked;
  std::optional<QString> chosen;
  pickers::SlipList::Kind listKind = pickers::SlipList::Kind::None;
  QString listHeading;
  slips::PictureDialogRequest dialog;
};

const QString kFrontName = QStringLiteral("900001_250630100000.jpg");

// The picture button: the chosen file staged under the record's name and
// shown; the folder's dot does not count; GIF files refused in every case;
// cancelling takes the picture off.
// The date boxes show the widest date whole at design size.
TEST_F(NewCarLayoutTest, DateBoxesShowADateWhole) {
  start();
  EXPECT_EQ(testsupport::dateBoxesCuttingADate(screen->form()), QStringList());
}

TEST_F(NewCarLayoutTest, PictureChosenStagedAndShown) {
  start();
  const QString front = writePicture(fixture.data + "/src/front.jpg");
  choosePicture(front);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  EXPECT_EQ(label("Label78"), kFrontName);
  EXPECT_EQ(workPicPrint(), kFrontName);
  EXPECT_TRUE(QFile::exists(staging + "/" + kFrontName));
  EXPECT_TRUE(pictureShown());
  EXPECT_TRUE(QDir(pictures).isEmpty()) << "the picture folder changes with the save only";
  // The dialog: JPEG, TIFF or every file, on the desktop, every file listed.
  ASSERT_EQ(dialog.filters.size(), 3u);
  EXPECT_EQ(dialog.filters[0].second, "*.jp*");
  EXPECT_EQ(dialog.filters[1].second, "*.tif");
  EXPECT_EQ(dialog.selectedFilter, 0);
  EXPECT_EQ(dialog.folder, platform::desktopFolder());
  EXPECT_EQ(dialog.pattern, "*.*");

  const QString dotted = writePicture(fixture.data + "/my.pics/front.jpg");
  platform::setFixedNow(QDateTime(QDate(2025, 6, 30), QTime(10, 0, 1)));
  choosePicture(dotted);
  EXPECT_EQ(label("Label78"), "900001_250630100001.jpg");
  EXPECT_TRUE(QFile::exists(staging + "/900001_250630100001.jpg"));

  for (const char* gif : {"photo.GIF", "photo.gif", "photo.Gif"}) {
    SCOPED_TRACE(gif);
    msgBoxes().reset();
    choosePicture(writePicture(fixture.data + "/src/" + gif));
    EXPECT_EQ(msgBoxes().texts(), QStringList{"GIF画像は対応していません。"});
    EXPECT_EQ(label("Label78"), "900001_250630100001.jpg");
    EXPECT_EQ(workPicPrint(), "900001_250630100001.jpg");
    EXPECT_TRUE(pictureShown());
  }
  msgBoxes().reset();
  choosePicture(QStringLiteral("/a.j"));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"ファイル名が４文字以内です。"});
  EXPECT_EQ(workPicPrint(), "900001_250630100001.jpg");
  // Cancelling the dialog takes the picture off the record; choosing again
  // brings it back.
  msgBoxes().reset();
  choosePicture(std::nullopt);
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(label("Label78"), "");
  EXPECT_EQ(workPicPrint(), "");
  EXPECT_FALSE(pictureShown());
  // Within the same second: the file the first choice staged keeps its name.
  choosePicture(dotted);
  EXPECT_EQ(workPicPrint(), "900001_250630100002.jpg");
  EXPECT_TRUE(pictureShown());

  // Saved: the staged file reaches the picture folder under its name.
  type("Text3(9)", "プリウス");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_TRUE(QFile::exists(pictures + "/900001_250630100002.jpg"));
  EXPECT_EQ(common::MainDb().scalar("SELECT pic_print FROM sinsya WHERE den_no = '900001'").toString(),
            "900001_250630100002.jpg");
  EXPECT_FALSE(pictureShown()) << "the next record has no picture";
}

// The picture that cannot reach the picture folder fails the save: nothing is
// stored naming a missing file, the record stays on the screen.
TEST_F(NewCarLayoutTest, APictureCopyThatFailsFailsTheSave) {
  start();
  choosePicture(writePicture(fixture.data + "/src/front.jpg"));
  ASSERT_EQ(workPicPrint(), kFrontName);
  ASSERT_TRUE(QDir(pictures).removeRecursively());
  type("Text3(9)", "プリウス");
  msgBoxes().reset();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(common::MainDb().scalar("SELECT count(*) FROM sinsya").toInt(), 0);
  EXPECT_EQ(label("Label78"), kFrontName);
  EXPECT_EQ(text("Text3(9)"), "プリウス");
}

// A saved record whose picture is in neither folder: the name and the
// message, and the record loses its picture name.
TEST_F(NewCarLayoutTest, MissingPictureIsReportedAndForgotten) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    schema::fixtures::addRow(db, "sinsya",
                             {{"den_no", "900005"}, {"sden_no", "900005"}, {"sdate", "2025/05/01"}, {"tax", 0.1},
                              {"t3_9", "アクア"}, {"pic_print", "900005_250501090000.jpg"}});
  }
  start();
  picked = QStringLiteral("900005");
  msgBoxes().queueAnswers({platform::mb::Yes});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
  QApplication::processEvents();
  EXPECT_EQ(listKind, pickers::SlipList::Kind::NewCarRecords) << "F3 lists the new-car records";
  EXPECT_EQ(listHeading, "登録 内容 修正");
  EXPECT_EQ(label("Label999"), "900005");
  EXPECT_TRUE(msgBoxes().texts().contains("900005_250501090000.jpg 画像ファイルが削除されています。"))
      << msgBoxes().texts().join('|').toStdString();
  EXPECT_EQ(label("Label78"), "");
  EXPECT_EQ(workPicPrint(), "");
  EXPECT_FALSE(pictureShown());
}

// The link off and the picture option off, as the start lays them out.
TEST_F(NewCarLayoutTest, LinkOffAndPictureOffLayouts) {
  setIni("System_Picture", "False");
  start();
  EXPECT_FALSE(common::dbModule().SeibiOn);
  EXPECT_FALSE(common::dbModule().SeibiDb.isOpen()) << "no linked database opened";
  EXPECT_FALSE(box("Text1")->isVisible());
  EXPECT_EQ(label("Label2"), "カ ナ");
  EXPECT_EQ(box("Label2")->x(), pixels(slips::kKanaCaptionLeft));
  EXPECT_FALSE(box("Command1")->isVisible());
  EXPECT_FALSE(box("Image1")->isVisible());
  for (const QString& name : slips::kPaymentCaptions)
    EXPECT_EQ(box(name)->width(), pixels(1755)) << name.toStdString();
  for (const QString& name : slips::kPaymentBoxes) {
    EXPECT_EQ(box(name)->x(), pixels(2040)) << name.toStdString();
    EXPECT_EQ(box(name)->width(), pixels(2400)) << name.toStdString();
  }
  // The wider places scale with the window.
  QWidget& form = screen->form();
  const QSize design = form.size();
  form.resize(int(design.width() * 1.2), design.height());
  QApplication::processEvents();
  EXPECT_NEAR(box("Text5(8)")->x(), pixels(2040) * 1.2, 2);
  EXPECT_NEAR(box("Text5(8)")->width(), pixels(2400) * 1.2, 2);
}

// A link that cannot be opened is switched off at the start, with its
// message, and the screen runs as with the link off.
TEST_F(NewCarLayoutTest, UnopenableLinkIsSwitchedOff) {
  common::regSave(common::RegKey::Seibi, "True");
  common::regSave(common::RegKey::SeibiVer, "");
  start();
  EXPECT_EQ(msgBoxes().texts(),
            (QStringList{"メカリオンのバージョンを指定して下さい。", "ファイルエラー！　メカリオンを切り離します。"}));
  EXPECT_EQ(common::regGet(common::RegKey::Seibi), "False");
  EXPECT_FALSE(box("Text1")->isVisible());
  EXPECT_EQ(label("Label2"), "カ ナ");
}

// The size: stored geometry as large as the screen is ignored; dragging
// clamps at 1 and 1.4 times the design; fonts follow the height ratio.
TEST_F(NewCarLayoutTest, StoredSizeAndResizeClamps) {
  platform::setFixedScreenSize(QSize(1280, 1024));
  const QString s = common::Geometry::section();
  platform::saveSetting("KTW", s, "newcarentryW", QString::number(1280 * 15));
  platform::saveSetting("KTW", s, "newcarentryH", QString::number(900 * 15));
  start();
  QWidget& form = screen->form();
  const QSize design(pixels(15225), pixels(10590));
  EXPECT_EQ(form.size(), design);
  const int designFont = box("Text5(1)")->font().pointSize();

  form.resize(design.width() / 2, design.height() / 2);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), design);
  form.resize(design.width() * 2, design.height() * 2);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(int(design.width() * 1.4), int(design.height() * 1.4)));
  EXPECT_NEAR(platform::forms::nominalFont(box("Text5(1)")).pointSizeF(), designFont * 1.4, 0.1);
  form.resize(design.width(), int(design.height() * 1.2));
  QApplication::processEvents();
  EXPECT_NEAR(platform::forms::nominalFont(box("Text5(1)")).pointSizeF(), designFont * 1.2, 0.1);

  // The end keeps the size and the top in twips.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(platform::getSetting("KTW", s, "newcarentryW"), QString::number(form.width() * 15));
  EXPECT_EQ(platform::getSetting("KTW", s, "newcarentryH"), QString::number(form.height() * 15));
  EXPECT_EQ(platform::getSetting("KTW", s, "newcarentryT"), QString::number(form.y() * 15));
}

// Combo3: the designed amounts, then the ledger's in code order, "#,##0".
// The weight-tax ledger out of code order in the table, and zero.
TEST_F(NewCarLayoutTest, WeightTaxListInCodeOrder) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("DELETE FROM jyuu");
    for (const auto& [co, amount] : std::initializer_list<std::pair<const char*, int>>{
             {"3", 1234567}, {"1", 0}, {"2", 4100}})
      schema::fixtures::addRow(db, "jyuu", {{"co", co}, {"na", amount}});
  }
  start();
  auto* weight = screen->form().control<QComboBox>("Combo3");
  QStringList items;
  for (int i = 0; i < weight->count(); ++i) items << weight->itemText(i);
  EXPECT_EQ(items, slips::kWeightTaxDesignList + QStringList({"0", "4,100", "1,234,567"}));
}

// No fee names and nothing staged: the screen starts normally, the fee
// lists empty.
TEST_F(NewCarLayoutTest, StartsOnEmptyFeeNamesAndAnEmptyStagingFolder) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("DELETE FROM syohi");
  }
  const QString scratch = fixture.data + "/tmp";
  ASSERT_TRUE(QDir(scratch).isEmpty());
  start();
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(screen->form().control<QComboBox>(QStringLiteral("Combo7(%1)").arg(i))->count(), 0) << i;
  EXPECT_EQ(label("Label999"), "900001");
  EXPECT_TRUE(QDir(scratch).exists());
  // The contained tax shows beside its caption, zero as "0".
  EXPECT_TRUE(box("Label62")->isVisible());
  EXPECT_EQ(label("Label62"), "0");
}

// The widest figures the boxes take, typed as a clerk types them, show
// whole in the font they are drawn in at the design size. The picture is
// left in the build folder for a look.
TEST_F(NewCarLayoutTest, LargestAmountsShowWholeAtDesignSize) {
  start();
  type("Text3(9)", "プリウス");
  type("Text5(1)", "999999999");
  type("Text5(2)", "1");
  type("Text15", "999999999");
  type("Text6(2)", "999999");
  type("Text7(1)", "9999999");
  type("Text8(1)", "9999999");
  QApplication::processEvents();
  EXPECT_EQ(text("Text5(1)"), "999,999,999");
  EXPECT_EQ(label("Label62"), "91,818,182");
  const QImage shot = screen->form().grab().toImage();
  EXPECT_TRUE(shot.save(testsupport::lookFolder("screenshots") + "/newcarentry-999999999.png"));
  int checked = 0;
  for (const auto& row : slips::newCarForm().controls) {
    if (!slips::isAmountBox(row.name) && !slips::amountFieldOf(row.name)) continue;
    QWidget* w = box(row.name);
    if (!w || !w->isVisibleTo(&screen->form())) continue;
    QString shown;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->displayText();
    else if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
    ++checked;
    EXPECT_LE(QFontMetricsF(w->font()).horizontalAdvance(shown), platform::forms::textRoom(w))
        << row.name.toStdString() << " " << shown.toStdString();
  }
  EXPECT_GE(checked, 50);
}

}  // namespace
