// The new-car record kept on the screen as a clerk keeps it: F12 with and
// without a vehicle name, F3 through the record list, F9, F2 with the
// record's taxes and option lines, its picture, insurer and salesperson.
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include "common/dbconn.h"
#include "newcar/tests/newcarrecordwindow.h"
#include "platform/colours.h"
#include "schema/fixtures.h"
#include "slips/sliptaxframe.h"
#include "testsupport/testsupport.h"

namespace {

using newcartest::NewCarWindowTest;
using testsupport::msgBoxes;
namespace mb = platform::mb;

class NewCarRecordScreenTest : public NewCarWindowTest {
 protected:
  // Every column of a stored record but its numbers and its tax row's key.
  QString contents(const QString& number) {
    platform::Recordset rs = db().snapshot("SELECT * FROM sinsya WHERE den_no = ?", {number});
    QStringList cells;
    for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i) {
      const QString name = rs.fieldNames()[i];
      if (name == "den_no" || name == "sden_no" || name == "l70") continue;
      cells << name + "=" + rs.value(i).toString();
    }
    return cells.join('|');
  }
  QString lines(const QString& table, const QString& number) {
    QStringList out;
    for (platform::Recordset rs =
             db().snapshot("SELECT na, kin FROM " + table + " WHERE den_no = ? ORDER BY id", {number});
         !rs.eof(); rs.moveNext())
      out << rs.text("na") + "=" + rs.text("kin");
    return out.join(',');
  }
  static QString writePicture(const QString& path) {
    return testsupport::writePicture(path);
  }
  QString source(const QString& name) { return testsupport::testFolder() + "/選んだ 写真/" + name; }
};

TEST_F(NewCarRecordScreenTest, EmptyVehicleNameKeepsTheCaretThereAndWritesNothing) {
  start();
  type("Text5(1)", "2500000");
  key(Qt::Key_F12);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"車名を入力してください。"});
  EXPECT_EQ(focused(), "Text3(9)");
  EXPECT_EQ(count("sinsya"), 0);
  EXPECT_EQ(counter(), "900001");
  EXPECT_EQ(text("Label999"), "900001");
}

// F3: 窓 lists the new-car records newest first under its own heading; the
// answer of an earlier pick never counts; No keeps the record on screen.
TEST_F(NewCarRecordScreenTest, RecordListLoadsOnlyWhatWasPickedAndConfirmed) {
  start();
  for (const char* name : {"ノート", "セレナ", "リーフ"}) saveAs(QString::fromUtf8(name));
  ASSERT_EQ(count("sinsya"), 3);
  type("Text3(9)", "入力中");
  msgBoxes().reset();

  // Closed by its window box after an earlier pick elsewhere.
  pickers::pickContext().Win_Ret = "900001";
  listClosedByTheWindowBox = true;
  key(Qt::Key_F3);
  EXPECT_EQ(retOnOpening, "");
  EXPECT_EQ(listMode, "mit");
  listClosedByTheWindowBox = false;
  // Closed with 戻る.
  picked.clear();
  key(Qt::Key_F3);
  EXPECT_EQ(listHeading, "登録 内容 修正");
  EXPECT_EQ(listed, (QStringList{"900003", "900002", "900001"}));
  EXPECT_TRUE(msgBoxes().calls().empty());
  // Picked, then No.
  picked = "900002";
  msgBoxes().queueAnswers({mb::No});
  key(Qt::Key_F3);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "伝票を読み込みますか？");
  EXPECT_EQ(msgBoxes().calls()[0].title, "データ修正");
  EXPECT_EQ(msgBoxes().calls()[0].icon, mb::Question);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "900004");
  EXPECT_EQ(text("Text3(9)"), "入力中");

  loadRecord("900002");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_EQ(text("Label999"), "900002");
  EXPECT_EQ(text("Text3(9)"), "セレナ");
  EXPECT_EQ(focused(), "Text3(9)");
  EXPECT_TRUE(box("DelB")->isVisible());
}

// F9 on a loaded record: No keeps it; Yes removes it and its lines and a
// new record with the counter's number takes the screen, caret on the name.
TEST_F(NewCarRecordScreenTest, DeleteAsksThenShowsANewRecord) {
  start();
  saveAs("ノート");
  common::MainDb().execute("INSERT INTO sin_op1 (den_no, id, na, kin) VALUES ('900001', 1, 'マット', 20000)");
  loadRecord("900001");
  ASSERT_EQ(screen->slip().mode(), slips::SlipMode::Edit);

  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::No});
  key(Qt::Key_F9);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"選択データを削除しますか？"});
  EXPECT_EQ(count("sinsya"), 1);
  EXPECT_EQ(text("Label999"), "900001");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);

  box("Text5(1)")->setFocus();
  msgBoxes().queueAnswers({mb::Yes});
  QTest::mouseClick(box("DelB"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(count("sinsya"), 0);
  EXPECT_EQ(count("sin_op1"), 0);
  EXPECT_EQ(text("Label999"), "900002");
  EXPECT_EQ(text("Text3(9)"), "");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_FALSE(box("DelB")->isVisible());
  EXPECT_EQ(focused(), "Text3(9)");
  EXPECT_EQ(counter(), "900002");
}

// A record with its taxes and option lines copied with F2: the copy shows
// the counter's number, its taxes are its own, and F12 stores it as a second
// record with the same contents and lines; the source stays as it was.
TEST_F(NewCarRecordScreenTest, CopyIsStoredAsASecondRecordWithItsOwnTaxes) {
  start();
  screen->pickWindows().taxInsurance = [](pickers::HostLabels& labels) {
    auto& db = common::MainDb();
    if (labels.Label70.isEmpty()) {
      schema::fixtures::addRow(db, "tax_op2",
                               {{"den_no", labels.Label999}, {"co", "01"}, {"na", "普通車"}, {"car6", 30500},
                                {"jyu", 24600}, {"jibco", 4}, {"jib", 25070}});
      labels.Label70 = labels.Label999;
    } else {
      db.execute("UPDATE tax_op2 SET car6 = 1000, jib = 1 WHERE den_no = ?", {labels.Label70});
    }
  };
  screen->pickWindows().optionLines = [](pickers::HostLabels& labels) {
    for (int amount : {10000, 20000, 30000})
      common::MainDb().execute("INSERT INTO sin_t_op1 (den_no, id, na, kin) VALUES (?, ?, ?, ?)",
                               {labels.Label999, amount / 10000, QStringLiteral("付属品%1").arg(amount / 10000), amount});
  };
  type("Text3(9)", "ノート");
  type("Text5(1)", "2500000");
  click("Frame1");
  EXPECT_EQ(taxFrameColour(), platform::colourFromBgr(slips::kTaxRowLinkedColour));
  EXPECT_EQ(text("Text6(1)"), "6");
  EXPECT_EQ(text("Text6(2)"), "30,500");
  EXPECT_EQ(text("Text6(5)"), "25");
  click("Frame4");
  EXPECT_EQ(text("Label75"), "3");
  EXPECT_EQ(text("Label71"), "60000");
  EXPECT_EQ(text("Label76"), "0");
  EXPECT_EQ(text("Text5(4)"), "60,000");
  key(Qt::Key_F12);
  ASSERT_EQ(count("sinsya"), 1);
  const QString sourceRecord = contents("900001");
  const QString sourceTaxes = db().scalar("SELECT car6 || '/' || jib FROM tax_op2 WHERE den_no = '900001'").toString();
  EXPECT_EQ(sourceTaxes, "30500/25070");

  loadRecord("900001");
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Ok, mb::No});
  key(Qt::Key_F2);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);  // No: the loaded record stays
  EXPECT_EQ(text("Label999"), "900001");

  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Ok, mb::Yes});
  key(Qt::Key_F2);
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"税金保険の詳細情報は複写されません。", "内容を 複写 しますか？"}));
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_EQ(text("Label999"), "900002");
  EXPECT_EQ(counter(), "900002");
  key(Qt::Key_F12);

  EXPECT_EQ(count("sinsya"), 2);
  EXPECT_EQ(counter(), "900003");
  EXPECT_EQ(text("Label999"), "900003");
  EXPECT_EQ(db().scalar("SELECT sden_no || '/' || l70 FROM sinsya WHERE den_no = '900002'").toString(),
            "900002/900002");
  EXPECT_EQ(contents("900002"), sourceRecord);
  EXPECT_EQ(lines("sin_op1", "900002"), "付属品1=10000,付属品2=20000,付属品3=30000");
  EXPECT_EQ(lines("sin_op1", "900001"), lines("sin_op1", "900002"));
  // The tax details are not copied, as the clerk was told: an empty row.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM tax_op2 WHERE den_no = '900002' AND car6 IS NULL AND jib IS NULL").toInt(), 1);

  // The copy's taxes changed: the source's row and record stay as they were.
  loadRecord("900002");
  click("Frame1");
  EXPECT_EQ(text("Text6(6)"), "1");
  key(Qt::Key_F12);
  EXPECT_EQ(db().scalar("SELECT car6 || '/' || jib FROM tax_op2 WHERE den_no = '900002'").toString(), "1000/1");
  EXPECT_EQ(db().scalar("SELECT car6 || '/' || jib FROM tax_op2 WHERE den_no = '900001'").toString(), sourceTaxes);
  EXPECT_EQ(contents("900001"), sourceRecord);
}

// The picture at the save: copied from staging; the chosen file deleted
// only with System_Picture_Del "True" and only after its copy is in the
// picture folder. A staged file that is gone fails the save with its box:
// the record is not stored naming a picture that is not there.
TEST_F(NewCarRecordScreenTest, PictureAtTheSave) {
  const struct {
    const char* setting;
    bool stagedMissing;
    bool copied;  // and the record stored
    bool sourceDeleted;
  } cases[] = {{"True", false, true, true},
               {"False", false, true, false},
               {"true", false, true, false},
               {"", false, true, false},
               {"True", true, false, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    SCOPED_TRACE(c.stagedMissing);
    start();
    ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, c.setting));
    chosen = writePicture(source(QStringLiteral("車 %1.jpg").arg(++n)));
    QTest::mouseClick(box("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(text("Label68"), *chosen);
    const QString name = db().scalar("SELECT pic_print FROM sin_tmp").toString();
    ASSERT_FALSE(name.isEmpty());
    if (c.stagedMissing) {
      ASSERT_TRUE(QFile::remove(fixture.data + "/tmp/newcarentry/" + name));
    }
    const QString number = text("Label999");
    msgBoxes().reset();
    saveAs("ノート");
    EXPECT_EQ(count("sinsya", "den_no = '" + number + "'"), c.copied ? 1 : 0);
    EXPECT_EQ(QFile::exists(fixture.data + "/pic/" + name), c.copied);
    EXPECT_EQ(!QFile::exists(*chosen), c.sourceDeleted);
    if (c.copied) {
      EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
      EXPECT_EQ(text("Label68"), "");
    } else {
      ASSERT_EQ(msgBoxes().calls().size(), 1u) << msgBoxes().texts().join('|').toStdString();
      EXPECT_EQ(msgBoxes().calls()[0].title, QStringLiteral("保存_Click ﾌﾟﾛｼｰｼﾞｬｰ"));
      EXPECT_EQ(msgBoxes().calls()[0].text, "53\r" + name + " 画像ファイルが削除されています。");
      EXPECT_EQ(text("Label999"), number) << "the record stays on the screen";
    }
    actions.reset();
    screen.reset();
  }
}

// A file chosen for one record is not the record's that F3 loads next: that
// record's save deletes nothing, even with System_Picture_Del "True".
TEST_F(NewCarRecordScreenTest, AFileChosenBeforeALoadStaysThroughThatRecordsSave) {
  start();
  chosen = writePicture(source("先の車.jpg"));
  QTest::mouseClick(box("Command1"), Qt::LeftButton);
  saveAs("ノート");  // 900001 with its picture; the file stays (setting off)
  ASSERT_TRUE(QFile::exists(*chosen));
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_Picture_Del, "True"));

  chosen = writePicture(source("次の車.jpg"));
  QTest::mouseClick(box("Command1"), Qt::LeftButton);
  ASSERT_EQ(text("Label68"), *chosen);
  loadRecord("900001");
  EXPECT_EQ(text("Label68"), "");
  EXPECT_EQ(text("Label78"), db().scalar("SELECT pic_print FROM sinsya WHERE den_no = '900001'").toString());
  key(Qt::Key_F12);
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  EXPECT_TRUE(QFile::exists(*chosen));
  EXPECT_TRUE(QFile::exists(source("先の車.jpg")));
}

// Insurer and salesperson with the link closed: the link message while
// link messages are on, titled with the program; nothing otherwise.
TEST_F(NewCarRecordScreenTest, InsurerAndSalespersonWithTheLinkClosed) {
  for (bool messages : {false, true}) {
    SCOPED_TRACE(messages);
    common::regSave(common::RegKey::SeibiErrMsg, messages ? "True" : "False");
    int windows = 0;
    start();
    screen->pickWindows().masterLookup = [&windows] { ++windows; };
    msgBoxes().reset();
    click("Label87");
    QTest::mousePress(box("Frame5"), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseRelease(box("Frame5"), Qt::LeftButton, {}, QPoint(20, 5));
    QApplication::processEvents();
    EXPECT_EQ(windows, 0);
    ASSERT_EQ(msgBoxes().calls().size(), messages ? 2u : 0u);
    for (const auto& call : msgBoxes().calls()) {
      EXPECT_EQ(call.text, "メカリオンとの連動設定が必要です。\r\n\r\nこの、メッセージは、初期設定で停止できます。");
      EXPECT_EQ(call.icon, mb::Critical);
      EXPECT_EQ(call.title, QCoreApplication::applicationName());
    }
    EXPECT_EQ(text("Text12(5)"), "");
    actions.reset();
    screen.reset();
  }
}

}  // namespace
