// The stock record's life on the purchase screen: new record, load (F3),
// display, delete (F9) and the picture.
#include <QImage>

#include <functional>

#include "common/dbconn.h"
#include "purchase/tests/fixture.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/savebetweenreads.h"

namespace purchasetest {
namespace {

using purchase::costBox;
namespace mb = platform::mb;

class Lifecycle : public PurchaseDbTest {};

TEST_F(Lifecycle, NewRecordShowsSetupDefaults) {
  saveCar();
  EXPECT_EQ(model.text("Label29"), "500002");
  EXPECT_EQ(model.text("DTPicker1"), "2025/06/30");
  const char* expected[] = {"0", "6,000", "15,000", "0", "0", "0", "0", "0", "0", "4,500", "0", "0"};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(model.text(costBox(i)), expected[i - 1]) << i;
  EXPECT_EQ(model.text("Text51"), "200,000");
  EXPECT_EQ(model.text("Text4(6)"), "運転免許書");
  EXPECT_EQ(model.text("Label9"), "その他");
  EXPECT_TRUE(model.checked("Option3"));
  EXPECT_FALSE(model.visible("Frame5"));
  EXPECT_EQ(model.text("Text7"), "0");
  EXPECT_EQ(model.text("DTPicker3"), "");
  EXPECT_EQ(model.mode(), purchase::kNewRecord);
  EXPECT_FALSE(model.visible("BDel"));
}

TEST_F(Lifecycle, ASettingThatIsNoNumberShowsAsItStandsAndCountsZero) {
  setIni("Siire_Kin03", "abc");
  record.Siire_New_p();
  EXPECT_EQ(model.text(costBox(3)), "abc");
  EXPECT_EQ(model.text("Label27"), "10,500");  // 6,000 + 4,500
}

TEST_F(Lifecycle, LoadAnsweredNoLeavesRecordAndMode) {
  const QString number = saveCar();
  model.setText("Text1(1)", "入力中");
  standIn.answer(number);
  testsupport::msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(record.BMed_Click());
  EXPECT_EQ(model.text("Text1(1)"), "入力中");
  EXPECT_EQ(model.mode(), purchase::kNewRecord);
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "データ修正");
  EXPECT_EQ(standIn.modes, QStringList{"zaiko"});
}

TEST_F(Lifecycle, LoadedCarShowsItsNamesItemsAndTheCurrentRate) {
  setIni("Siire_INa01", "板金");
  record.Siire_New_p();
  model.setText(costBox(9), "30,000");
  model.setChecked("Check3", true);
  model.setText("Text24", "所有　一郎");
  const QString number = saveCar();
  setIni("Siire_INa01", "塗装");
  setIni("Siire_ITax", "0.1");
  setIni("Siire_ITax06", "True");
  db.execute("UPDATE zaiko SET l27 = 1 WHERE den_no = ?", {number});
  load(number);
  EXPECT_EQ(model.mode(), purchase::kStoredRecord);
  EXPECT_TRUE(model.visible("BDel"));
  EXPECT_EQ(model.titleColour(), 13027837);
  EXPECT_EQ(model.text("Label4"), "板金");
  EXPECT_EQ(model.text(costBox(9)), "30,000");
  EXPECT_EQ(model.text("Label34"), "0.1");
  EXPECT_EQ(model.text("Label35"), "30000");
  EXPECT_EQ(model.text("Label27"), "55,500");  // recomputed, not the stored 1
  EXPECT_TRUE(model.checked("Check3"));
  EXPECT_EQ(model.text("Text24"), "所有　一郎");
}

TEST_F(Lifecycle, LoadKeepsTheIntakeFrameAndShowsNullDatesEmpty) {
  const QString number = saveCar();
  db.execute("UPDATE car SET date42 = NULL WHERE den_no = ?", {number});
  model.setVisible("Frame5", true);
  load(number);
  EXPECT_TRUE(model.visible("Frame5"));
  EXPECT_EQ(model.text("DTPicker3"), "");
}

TEST_F(Lifecycle, MasterColourThatIsNoNumberGivesTheDesignColour) {
  const QString number = saveCar();
  setIni("Master_Color", "pink");
  load(number);
  EXPECT_EQ(model.titleColour(), purchase::PurchaseModel::kDesignTitleColour);
}

TEST_F(Lifecycle, CarWithoutStockRowStartsANewRecord) {
  model.setText("Text1(1)", "入力中");
  load("123456");
  EXPECT_EQ(boxes().last(), "123456 在庫データが有りません。");
  EXPECT_EQ(model.text("Text1(1)"), "");
  EXPECT_EQ(model.text("Label29"), "500001");
}

TEST_F(Lifecycle, MissingVehicleRowEmptiesTheCertificateAndASaveAddsIt) {
  model.setText("Text35", "トヨタ");
  model.setText("Text59", "前の車のメモ");
  const QString number = saveCar();
  db.execute("DELETE FROM car WHERE den_no = ?", {number});
  model.setText("Text59", "画面に残ったメモ");
  load(number);
  EXPECT_EQ(boxes().last(), number + " 車両データが有りません。");
  EXPECT_EQ(model.text("Text59"), "");
  EXPECT_EQ(model.text("Text14"), "");
  model.setText("Text14", "NEW-1");
  EXPECT_EQ(record.Bpre_Click(), purchase::SaveResult::Saved);
  EXPECT_TRUE(boxes().contains("新しい車両レコードを追加しました。"));
  EXPECT_EQ(value("car", "syano", number).toString(), "NEW-1");
}

TEST_F(Lifecycle, PictureOfTheNextCarReplacesThePrevious) {
  const QString folder = testsupport::testFolder() + "/車両 写真 'pic' \"x\"/";
  QDir().mkpath(folder);
  common::dbModule().PicPath = folder;
  QImage(8, 8, QImage::Format_RGB32).save(folder + "500001_1.png");
  model.setText("Label37", "500001_1.png");
  const QString withPicture = saveCar();
  const QString without = saveCar("ノート");
  load(withPicture);
  EXPECT_EQ(record.picturePath(), folder + "500001_1.png");
  load(without);
  EXPECT_EQ(record.picturePath(), "");
  // A picture that cannot be read leaves nothing of the previous one.
  load(withPicture);
  QFile(folder + "500001_1.png").resize(3);
  record.Pic_Mend_p();
  EXPECT_EQ(record.picturePath(), "");
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "Pic_Mend_p ﾌﾟﾛｼｰｼﾞｬｰ");
  // One too large to read says so, with its size, and shows nothing.
  testsupport::writeBitmap(folder + "500001_2.bmp", QSize(7000, 4800));
  model.setText("Label37", "500001_2.bmp");
  record.Pic_Mend_p();
  EXPECT_EQ(record.picturePath(), "");
  EXPECT_EQ(testsupport::msgBoxes().calls().back().text,
            "7\r画像が大きすぎて読み込めません（7000 × 4800 ピクセル）。");
}

TEST_F(Lifecycle, DeleteMarksOnlyTheStockRow) {
  testsupport::msgBoxes().queueAnswers({mb::Yes});
  EXPECT_FALSE(record.BDel_Click());  // mode 1: nothing
  EXPECT_TRUE(boxes().isEmpty());
  testsupport::msgBoxes().reset();
  model.setVisible("Frame5", true);
  model.setText("Text4(1)", "売主");
  writeLine("板金", "12000");
  const QString number = saveCar();
  load(number);
  testsupport::msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(record.BDel_Click());
  EXPECT_EQ(value("zaiko", "delfr", number).toInt(), 0);
  testsupport::msgBoxes().queueAnswers({mb::Yes});
  EXPECT_TRUE(record.BDel_Click());
  EXPECT_EQ(value("zaiko", "delfr", number).toInt(), 1);
  EXPECT_EQ(count("car", "den_no = ?", {number}), 1);
  EXPECT_EQ(count("zai_op", "no1 = ?", {number}), 1);
  EXPECT_EQ(count("kobutu", "den_no = ?", {number}), 1);
  EXPECT_EQ(model.mode(), purchase::kNewRecord);
  EXPECT_EQ(model.text("Label29"), "500002");  // the number is not given again
}

TEST_F(Lifecycle, DeleteOfARowGoneMeanwhileSaysSo) {
  const QString number = saveCar();
  load(number);
  db.execute("DELETE FROM zaiko");
  testsupport::msgBoxes().queueAnswers({mb::Yes});
  EXPECT_FALSE(record.BDel_Click());
  EXPECT_EQ(boxes().last(), "削除するデータが有りません。");
  EXPECT_EQ(model.mode(), purchase::kStoredRecord);
}

// A car is shown as one save left it: its costs, its repair lines and its
// vehicle data. Another program's save that lands while the car is read goes
// in after it, and the next load shows that save whole.
TEST_F(Lifecycle, LoadShowsTheCarAsOneSaveLeftIt) {
  writeLine("板金", "12,000");
  model.setText("Text59", "前");
  const QString number = saveCar();
  record.Siire_New_p();
  const auto shown = [this] {
    QStringList out{model.text(costBox(12)), model.text("Text59")};
    for (const auto& line : record.lines()) out << line.na + "=" + line.kin;
    return out;
  };
  testsupport::msgBoxes().reset();
  {
    testsupport::SaveBetweenReads other(db.path(), "FROM zai_op", [&number](platform::Database& o) {
      o.execute("UPDATE zaiko SET t3_12 = 20000 WHERE den_no = ?", {number});
      o.execute("UPDATE zai_op SET na = '塗装', kin = 20000 WHERE no1 = ?", {number});
      o.execute("UPDATE car SET memo = '後' WHERE den_no = ?", {number});
    });
    load(number);
    ASSERT_TRUE(other.started());
    EXPECT_EQ(shown(), (QStringList{"12,000", "前", "板金=12000"}));
    EXPECT_EQ(other.finish(), 0);
  }
  EXPECT_EQ(boxes(), QStringList{"車両を読み込みますか？"});
  load(number);
  EXPECT_EQ(shown(), (QStringList{"20,000", "後", "塗装=20000"}));
}

// A load another program holds up shows the box and nothing of the car: not
// its costs, not its repair lines beside the screen's, and the work lines
// stay the screen's. Once the other program is done, the car loads whole.
TEST_F(Lifecycle, LoadHeldUpByAnotherProgramShowsNothingOfTheCar) {
  const struct {
    const char* what;
    std::function<void(const std::function<void()>&)> whileHeld;
  } cases[] = {
      // Its write lock: the load cannot begin.
      {"another program writing",
       [this](const std::function<void()>& run) {
         testsupport::HeldWriteLock held(db.path());
         run();
       }},
      // A long read, as a backup's: the load cannot commit its copy of the lines.
      {"another program reading",
       [this](const std::function<void()>& run) {
         platform::Database reading = platform::Database::open(db.path());
         reading.execute("BEGIN");
         reading.scalar("SELECT count(*) FROM zaiko");
         run();
         reading.execute("ROLLBACK");
       }},
  };
  writeLine("板金", "12,000");
  model.setText(costBox(9), "30,000");
  const QString number = saveCar();
  const auto shown = [this] {
    QStringList out{model.text("Text1(1)"), model.text(costBox(9))};
    for (const auto& line : record.lines()) out << line.na + "=" + line.kin;
    out << db.scalar("SELECT group_concat(na) FROM zai_t_op").toString();
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record.Siire_New_p();
    model.setText("Text1(1)", "入力中");
    writeLine("塗装", "5,000");
    testsupport::msgBoxes().reset();
    c.whileHeld([&] { load(number); });
    const auto calls = testsupport::msgBoxes().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back().title, "BMed_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(calls.back().text.section('\r', 0, 0), "3260");
    EXPECT_EQ(shown(), (QStringList{"入力中", "0", "塗装=5000", "塗装"}));
    EXPECT_EQ(model.mode(), purchase::kNewRecord);
    load(number);
    EXPECT_EQ(shown(), (QStringList{"カローラ", "30,000", "板金=12000", "板金"}));
    EXPECT_EQ(model.mode(), purchase::kStoredRecord);
  }
}

// A load held up while another car is shown leaves that car on the screen
// under its own number: the save after it rewrites the car shown, and the
// car picked keeps its name and costs.
TEST_F(Lifecycle, LoadHeldUpKeepsTheShownCarUnderItsOwnNumber) {
  model.setText(costBox(9), "30,000");
  const QString picked = saveCar("カローラ");
  model.setText(costBox(9), "40,000");
  const QString shownCar = saveCar("プリウス");
  load(shownCar);
  model.setText("Text1(1)", "プリウス修正");
  {
    testsupport::HeldWriteLock held(db.path());
    load(picked);
  }
  EXPECT_EQ(model.text("Label29"), shownCar);
  EXPECT_EQ(model.mode(), purchase::kStoredRecord);
  EXPECT_EQ(record.Bpre_Click(), purchase::SaveResult::Saved);
  const auto stored = [this](const QString& number) {
    return db.scalar("SELECT t1_1 || '/' || t3_9 FROM zaiko WHERE den_no = ?", {number}).toString();
  };
  EXPECT_EQ(stored(picked), "カローラ/30000");
  EXPECT_EQ(stored(shownCar), "プリウス修正/40000");
}

}  // namespace
}  // namespace purchasetest
