// The save of the stock record into zaiko, car, zai_op and kobutu.
#include "common/amountbox.h"
#include "purchase/tests/fixture.h"
#include "testsupport/heldwritelock.h"

namespace purchasetest {
namespace {

using purchase::costBox;
using purchase::SaveResult;

// Save needs nothing beyond the purchase database fixture.
class Save : public PurchaseDbTest {};

TEST_F(Save, RefusalsWriteNothing) {
  writeLine("板金", "1000");
  // Taken after one line is written, so the comparison also covers zai_t_op.
  const QString before = allTables();
  const struct {
    const char* name;
    const char* chassis;
    SaveResult result;
    const char* message;
  } cases[] = {{"", "", SaveResult::NoCarName, "車名を入力してください。"},
               {"", "ABC", SaveResult::NoCarName, "車名を入力してください。"},
               {"カローラ", "", SaveResult::NoChassisNumber, "車台番号を入力してください。"}};
  for (const auto& c : cases) {
    testsupport::msgBoxes().reset();
    fillCar(c.name, c.chassis);
    EXPECT_EQ(record.Bpre_Click(), c.result);
    EXPECT_EQ(boxes(), QStringList{c.message});
    EXPECT_EQ(allTables(), before);
  }
  testsupport::msgBoxes().reset();
  fillCar();
  model.setText("DTPicker1", "");  // the date emptied with Delete
  EXPECT_EQ(record.Bpre_Click(), SaveResult::NoPurchaseDate);
  EXPECT_EQ(boxes(), QStringList{"車両仕入日を入力してください。"});
  EXPECT_EQ(allTables(), before);
  model.setText("DTPicker1", "2025/06/29");
  fillCar("　", " ");  // blanks count as filled
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
}

TEST_F(Save, NewRecordTakesTheCounterAndTheNextShowsOnScreen) {
  // The counter in ini gives the first new record 500001. The save then moves the counter to
  // 500002 and shows that number in Label29, with no message.
  const QString number = saveCar();
  EXPECT_EQ(number, "500001");
  EXPECT_EQ(value("zaiko", "iden_no", "500001").toString(), "500001");
  EXPECT_EQ(value("zaiko", "delfr", "500001").toInt(), 0);
  EXPECT_EQ(ini("Siire_IDenNo"), "500002");
  EXPECT_EQ(model.text("Label29"), "500002");
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(Save, NumberInUseMovesTheCounterOnAndSavesNothing) {
  // A stored zaiko row with the screen's number blocks the save whether it is marked deleted (1)
  // or not (0). Each refusal advances the counter by one, the screen follows it, and the typed car
  // stays.
  for (const int deleted : {0, 1}) {
    const QString number = model.text("Label29");
    schema::fixtures::addRow(db, "zaiko", {{"den_no", number}, {"iden_no", number}, {"delfr", deleted}});
    const QString counter = ini("Siire_IDenNo");
    const QString before = dump({"zaiko", "car", "zai_op", "kobutu"});
    fillCar();
    testsupport::msgBoxes().reset();
    EXPECT_EQ(record.Bpre_Click(), SaveResult::NumberInUse);
    EXPECT_EQ(boxes(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
    EXPECT_EQ(ini("Siire_IDenNo").toInt(), counter.toInt() + 1);
    EXPECT_EQ(model.text("Label29"), QString::number(counter.toInt() + 1));
    EXPECT_EQ(dump({"zaiko", "car", "zai_op", "kobutu"}), before);
    EXPECT_EQ(model.text("Text1(1)"), "カローラ");
  }
  // Both stored rows are now passed, so the number on screen is free and the save goes through.
  const QString next = model.text("Label29");
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
  EXPECT_EQ(value("zaiko", "t1_1", next).toString(), "カローラ");
}

// A counter left behind the stored cars (999998 with 999998 to 1000000
// stored): one message, and the screen moves on to the first free number,
// never to another stored car's.
TEST_F(Save, NumberInUseMovesOnPastEveryStoredCar) {
  for (const char* n : {"999998", "999999", "1000000"})
    schema::fixtures::addRow(db, "zaiko", {{"den_no", n}, {"iden_no", n}, {"delfr", 0}});
  // The counter in ini and Label29 are set to the same number, as after a load of the screen.
  db.execute("UPDATE ini SET ini_na = '999998' WHERE ini_co = 'Siire_IDenNo'");
  model.setText("Label29", "999998");
  const QString before = dump({"zaiko", "car", "zai_op", "kobutu"});
  fillCar();
  testsupport::msgBoxes().reset();
  EXPECT_EQ(record.Bpre_Click(), SaveResult::NumberInUse);
  EXPECT_EQ(boxes(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
  EXPECT_EQ(model.text("Label29"), "1000001");
  EXPECT_EQ(ini("Siire_IDenNo"), "1000001");
  EXPECT_EQ(dump({"zaiko", "car", "zai_op", "kobutu"}), before);
  testsupport::msgBoxes().reset();
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(value("zaiko", "t1_1", "1000001").toString(), "カローラ");
  // The counter moves on again only through this successful save.
  EXPECT_EQ(ini("Siire_IDenNo"), "1000002");
}

// The stored car is loaded and saved again. The counter stays at 500002 and no second zaiko row
// appears.
TEST_F(Save, EditingKeepsTheCounterReplacesLinesAndNeverTouchesTheRegister) {
  model.setVisible("Frame5", true);
  model.setText("Text4(1)", "売主");
  writeLine("板金", "10000");
  writeLine("塗装", "20000");
  const QString number = saveCar();
  const QString registerRow = dump({"kobutu"});
  load(number);
  ASSERT_EQ(record.lines().size(), 2u);
  record.MSFlexGrid1_Click(0);
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  record.Command2_Click();
  writeLine("タイヤ", "30000");
  model.setVisible("Frame5", true);
  model.setText("Text4(1)", "別の売主");
  model.setText("Text1(1)", "カローラＧ");
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
  EXPECT_EQ(ini("Siire_IDenNo"), "500002");
  EXPECT_EQ(count("zaiko"), 1);
  EXPECT_EQ(value("zaiko", "t1_1", number).toString(), "カローラＧ");
  // The register row keeps its first seller, although Text4(1) was changed and Frame5 is shown.
  EXPECT_EQ(dump({"kobutu"}), registerRow);
  QStringList names;
  for (platform::Recordset rs = db.snapshot("SELECT na FROM zai_op WHERE no1 = ? ORDER BY id", {number}); !rs.eof(); rs.moveNext())
    names << rs.text("na");
  // The saved lines replace the stored ones in id order. The deleted 板金 line is gone, and 塗装 is
  // kept with タイヤ added after it.
  EXPECT_EQ(names, (QStringList{"塗装", "タイヤ"}));
  // All lines deleted: none kept.
  load(number);
  // Each pass selects row 0 and answers Yes, until no line is left.
  while (!record.lines().empty()) {
    record.MSFlexGrid1_Click(0);
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    record.Command2_Click();
  }
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
  EXPECT_EQ(count("zai_op", "no1 = ?", {number}), 0);
}

TEST_F(Save, LinesOfDifferentCarsMayShareAnId) {
  writeLine("板金", "10000");
  const QString first = saveCar();
  load(first);
  const qint64 id = record.lines().front().id;
  record.Siire_New_p();
  writeLine("塗装", "5000");
  // Forces the new car's working line to the first car's id. zai_op then keeps two rows with that
  // id, told apart by no1.
  db.execute("UPDATE zai_t_op SET id = ?", {id});
  const QString second = saveCar("ノート");
  EXPECT_EQ(count("zai_op", "id = ?", {id}), 2);
  EXPECT_EQ(value("zai_op", "na", second, "no1").toString(), "塗装");
}

TEST_F(Save, AmountsDatesAndNumbersAsStored) {
  // With every cost box and the total empty, the amounts are stored as 0, not null, while empty
  // dates are stored as null.
  for (int i = 1; i <= 12; ++i) model.setText(costBox(i), "");
  model.setText("Label27", "");
  model.setText("Text51", "200,000");
  model.setText("Text33", "123");
  model.setText("Text34", "7");
  const QString number = saveCar();
  EXPECT_EQ(value("zaiko", "t3_5", number).toLongLong(), 0);
  EXPECT_FALSE(value("zaiko", "t3_5", number).isNull());
  EXPECT_EQ(value("zaiko", "l27", number).toLongLong(), 0);
  // hanbai is the total plus Text51: 0 + 200,000 = 200,000.
  EXPECT_EQ(value("zaiko", "hanbai", number).toLongLong(), 200000);
  EXPECT_TRUE(value("zaiko", "date42", number).isNull());
  EXPECT_TRUE(value("car", "date42", number).isNull());
  EXPECT_TRUE(value("car", "touroku1", number).isNull());
  EXPECT_EQ(value("zaiko", "idate", number).toString(), "2025/06/30");
  // katano is padded to five digits (123 becomes "00123") and ruino to three (7 becomes "007").
  // ruikata joins them into "00123007".
  EXPECT_EQ(value("car", "katano", number).toString(), "00123");
  EXPECT_EQ(value("car", "ruino", number).toString(), "007");
  EXPECT_EQ(value("car", "ruikata", number).toString(), "00123007");
  // A second car with both boxes empty stores empty strings in all three columns.
  const QString empty = saveCar("ノート");
  for (const char* column : {"katano", "ruino", "ruikata"}) EXPECT_EQ(value("car", column, empty).toString(), "");
  // A leading zero the certificate gave is kept.
  model.setText("Text33", "20345");
  model.setText("Text34", "0012");
  const QString zero = saveCar("アクア");
  EXPECT_EQ(value("car", "ruino", zero).toString(), "0012");
  // 20345 followed by 0012 gives 203450012. A ruino longer than three digits is kept as typed.
  EXPECT_EQ(value("car", "ruikata", zero).toString(), "203450012");
}

TEST_F(Save, LargeAmountsAreExactToTheYen) {
  for (int i = 1; i <= 12; ++i) model.setText(costBox(i), "");
  model.setText(costBox(1), "17,000,001");
  model.setText("Text51", "1");
  // Cost_Sum_p rebuilds the total from the cost boxes, so l27 is 17,000,001 and hanbai is
  // 17,000,001 + 1 = 17,000,002, exact to the yen.
  model.Cost_Sum_p();
  // DTPicker3 fills zaiko.date42, which stays null when the picker is empty.
  model.setText("DTPicker3", "2026/01/31");
  const QString number = saveCar();
  EXPECT_EQ(value("zaiko", "l27", number).toLongLong(), 17000001);
  EXPECT_EQ(value("zaiko", "hanbai", number).toLongLong(), 17000002);
  EXPECT_EQ(value("zaiko", "date42", number).toString(), "2026/01/31");
}

// Every amount the save writes lies in the system's range: the largest is
// stored exact as a whole number; a cost, a profit or a total beyond it is
// refused with the range message, nothing written, and the box named.
TEST_F(Save, AmountsBeyondTheRangeAreRefusedAndTheLargestStoredExact) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  const QString before = allTables();
  const struct {
    const char* what;
    const char* box;
    const char* text;
    const char* focus;
  } refused[] = {
      {"transport of twenty digits", "Text3(3)", "12345678901234567890", "Text3(3)"},
      {"one digit more", "Text3(1)", "1,000,000,000", "Text3(1)"},
      {"full-width", "Text3(5)", "－１，０００，０００，０００", "Text3(5)"},
      {"profit", "Text51", "1000000000円", "Text51"},
      {"the total of two in range", "Text3(2)", "999,999,999", "Text3(1)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    // Every case clears all cost boxes and the profit, so only its own amounts count.
    for (int i = 1; i <= 12; ++i) model.setText(costBox(i), "");
    model.setText("Text51", "");
    if (QString(c.what) == "the total of two in range") model.setText(costBox(1), "1");
    model.setText(c.box, c.text);
    testsupport::msgBoxes().reset();
    fillCar();
    EXPECT_EQ(record.Bpre_Click(), SaveResult::AmountBeyondRange);
    EXPECT_EQ(boxes(), QStringList{range});
    // amountBeyondRange returns the box that the refusal names.
    EXPECT_EQ(model.amountBeyondRange(), c.focus);
    EXPECT_EQ(allTables(), before);
  }
  for (int i = 1; i <= 12; ++i) model.setText(costBox(i), "");
  // 999,999,999 alone, with the profit empty, makes the cost, the total and hanbai all that value.
  // Each is stored as a LongLong.
  model.setText(costBox(3), "999,999,999");
  model.setText("Text51", "");
  model.Cost_Sum_p();
  const QString number = saveCar();
  for (const char* column : {"t3_3", "l27", "hanbai"}) {
    const QVariant v = value("zaiko", column, number);
    EXPECT_EQ(v.typeId(), QMetaType::LongLong) << column;
    EXPECT_EQ(v.toLongLong(), 999999999) << column;
  }
}

TEST_F(Save, RegisterRowForSupplierZeroZero) {
  standIn.answer("個人", "00");
  record.Label14_Click();
  ASSERT_TRUE(model.visible("Frame5"));
  model.setText("Text1(2)", "1.5X");
  const char* seller[] = {"見本　花子", "京都市中京区", "45", "会社員", "眼鏡", "運転免許書"};
  for (int i = 1; i <= 6; ++i) model.setText(QString("Text4(%1)").arg(i), seller[i - 1]);
  model.setChecked("Option3", false);
  model.setChecked("Option1", true);
  model.Cost_Sum_p();
  const QString number = saveCar();
  platform::Recordset rs = db.snapshot("SELECT * FROM kobutu WHERE kden_no = ?", {number});
  ASSERT_FALSE(rs.eof());
  EXPECT_EQ(rs.text("den_no"), number);
  EXPECT_EQ(rs.text("iden_no"), number);
  EXPECT_EQ(rs.text("idate"), "2025/06/30");
  EXPECT_EQ(rs.text("kdate"), "2025/06/30");
  EXPECT_EQ(rs.text("t1_1"), "カローラ");
  EXPECT_EQ(rs.integer("t2"), 25500);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(rs.text(QString("t4_%1").arg(i)), seller[i - 1]);
  EXPECT_EQ(rs.text("t4_11"), "1.5X");
  // The stored op1 follows Option1 being checked and Option3 cleared.
  EXPECT_EQ(rs.text("op1"), "買受");
  EXPECT_EQ(value("zaiko", "t2", number).toString(), "個人");
}

TEST_F(Save, ExistingRegisterRowIsKeptAndTheRestSaved) {
  const QString number = model.text("Label29");
  // A register row already stored under the screen's number is kept unchanged, while the stock row
  // is still written.
  schema::fixtures::addRow(db, "kobutu", {{"den_no", number}, {"kden_no", number}, {"t4_1", "前からの行"}});
  const QString registerRow = dump({"kobutu"});
  model.setVisible("Frame5", true);
  model.setText("Text4(1)", "新しい売主");
  saveCar();
  EXPECT_EQ(dump({"kobutu"}), registerRow);
  EXPECT_EQ(count("zaiko", "den_no = ?", {number}), 1);
  const auto& last = testsupport::msgBoxes().calls().back();
  EXPECT_EQ(last.text, "この、管理番号は、登録済みです。\r\n\r\n古物データは保存されません。");
  EXPECT_EQ(last.title, "古物台帳登録処理");
  EXPECT_EQ(last.icon, platform::mb::Critical);
  // After the save the screen is a new record again, with the counter's next number 500002.
  EXPECT_EQ(model.mode(), purchase::kNewRecord);
  EXPECT_EQ(model.text("Label29"), "500002");
}

TEST_F(Save, TooLongCarNameNamesItsStep) {
  writeLine("板金", "1000");
  const QString before = allTables();
  // A 300-character car name exceeds the column. The save fails at its step, writes nothing and
  // uses no number, so Label29 stays 500001.
  fillCar(QString(300, 'A'));
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Failed);
  EXPECT_EQ(boxes(), QStringList{"仕入車名 文字数が越えています"});
  EXPECT_EQ(allTables(), before);
  EXPECT_EQ(model.text("Text1(1)"), QString(300, 'A'));  // every entry stays
  EXPECT_EQ(model.text("Label29"), "500001");
}

// A failure at each step leaves the database as it was.
TEST_F(Save, FailureAtEveryStepRollsBackEverything) {
  struct Step {
    const char* trigger;  // the statement the database refuses
    bool edit;            // on a loaded car
    const char* label;
  };
  // Each trigger aborts one statement. The new-record steps come first, then the steps of a loaded
  // car. The ini update carries the same label as the zai_op insert.
  const Step steps[] = {
      {"BEFORE UPDATE ON zai_t_op", false, "伝票番号書込"},
      {"BEFORE INSERT ON zai_op", false, "オプション書込新規"},
      {"BEFORE UPDATE ON ini", false, "オプション書込新規"},
      {"BEFORE INSERT ON zaiko", false, "システムNo"},
      {"BEFORE INSERT ON car", false, "車両"},
      {"BEFORE INSERT ON kobutu", false, "古物データ"},
      {"BEFORE DELETE ON zai_op", true, "オプション書込修正"},
      {"BEFORE UPDATE ON zaiko", true, "システムNo"},
      {"BEFORE UPDATE ON car", true, "車両"},
  };
  writeLine("板金", "1000");
  // The car stored here gets one more line from each edit step that later saves.
  const QString stored = saveCar();
  for (const Step& s : steps) {
    if (s.edit) load(stored);
    else record.Siire_New_p();
    writeLine("塗装", "2000");
    model.setVisible("Frame5", true);
    fillCar();
    db.execute(QString("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(s.trigger));
    const QString before = allTables();
    testsupport::msgBoxes().reset();
    EXPECT_EQ(record.Bpre_Click(), SaveResult::Failed) << s.trigger;
    EXPECT_EQ(allTables(), before) << s.trigger;
    // Two messages show: the step label first, then a second box whose title names the save
    // procedure.
    ASSERT_EQ(boxes().size(), 2) << s.trigger;
    EXPECT_EQ(boxes()[0], s.label) << s.trigger;
    EXPECT_EQ(testsupport::msgBoxes().calls()[1].title, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    // With the trigger dropped, the same entries save, so the next step starts from a stored
    // state.
    db.execute("DROP TRIGGER refuse");
    EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved) << s.trigger;  // the next save goes through
  }
  // One line from the first save plus one from each of the three edit steps: 1 + 3 = 4.
  EXPECT_EQ(count("zai_op", "no1 = ?", {stored}), 4);  // one line more for each edit saved
}

TEST_F(Save, EditedCarWhoseStockRowWentMeanwhileSavesNothing) {
  writeLine("板金", "1000");
  const QString number = saveCar();
  load(number);
  // The stock row is removed behind the loaded screen. The save fails at the step that replaces
  // the lines, and the screen stays in stored-record mode.
  db.execute("DELETE FROM zaiko");
  const QString before = allTables();
  testsupport::msgBoxes().reset();
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Failed);
  EXPECT_EQ(boxes().first(), "オプション書込修正");
  EXPECT_EQ(allTables(), before);
  EXPECT_EQ(model.mode(), purchase::kStoredRecord);
}

// The car is sold by the sale program while it is loaded here: a save of
// changed costs, and a delete, keep it out of stock and leave the disposal
// the sale wrote into its register row.
TEST_F(Save, CarSoldWhileLoadedStaysSoldWithItsDisposal) {
  // Does what the sale writes: zaiko.delfr set to 1, and the disposal date, buyer and disposal
  // text written into the kobutu row.
  const auto sell = [this](const QString& number) {
    db.execute("UPDATE zaiko SET delfr = 1 WHERE den_no = ?", {number});
    db.execute("UPDATE kobutu SET kodate = '2026/04/02', t6 = '買主', t7 = '買主の住所', t4_10 = '売却' "
               "WHERE kden_no = ?",
               {number});
  };
  model.setVisible("Frame5", true);
  model.setText("Text4(1)", "売主");
  const QString edited = saveCar();
  model.setVisible("Frame5", true);
  model.setText("Text4(1)", "売主");
  const QString deleted = saveCar("マーチ", "K13-0000001");

  load(edited);
  sell(edited);
  const QString sold = dump({"kobutu"});
  model.setText(costBox(1), "1,100,000");
  // Costs change on the sold car, yet delfr stays 1 and the register row keeps the sale's columns.
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
  EXPECT_EQ(value("zaiko", "delfr", edited).toInt(), 1);
  EXPECT_EQ(value("zaiko", "t3_1", edited).toLongLong(), 1100000);
  EXPECT_EQ(dump({"kobutu"}), sold);

  load(deleted);
  sell(deleted);
  const QString bothSold = dump({"zaiko", "kobutu"});
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  // The delete reports success after Yes but leaves both the sold stock row and the register row
  // as they were.
  EXPECT_TRUE(record.BDel_Click());
  EXPECT_EQ(dump({"zaiko", "kobutu"}), bothSold);
}

// Another program holds the write lock past the wait: the save says where
// it stopped and why in the system's words, stores nothing and keeps what
// was typed; pressed again once the lock is gone, it stores.
TEST_F(Save, ASaveWhileAnotherProgramWritesIsToldAndWorksWhenPressedAgain) {
  // Runs once for a new record and once for a loaded car, with the same lock and the same checks.
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edit" : "new");
    if (edit) load(saveCar());
    fillCar("プリウス");
    const QString before = allTables();
    // The lock is held on the database file while one save tries. It is released before the
    // checks, so the retry below can write.
    testsupport::HeldWriteLock holding(testsupport::testFolder() + "/dolka5.mdb");
    testsupport::msgBoxes().reset();
    EXPECT_EQ(record.Bpre_Click(), SaveResult::Failed);
    holding.release();
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0], "伝票番号書込");
    // The first message is the step label. The second holds the database's error code and text,
    // separated by a carriage return.
    EXPECT_EQ(boxes()[1], "3260\rデータベースが他で使用中のため、更新できませんでした。");
    EXPECT_EQ(allTables(), before);
    EXPECT_EQ(model.text("Text1(1)"), "プリウス");

    // A failed save keeps Label29, so the retry stores under the same number.
    const QString number = model.text("Label29");
    testsupport::msgBoxes().reset();
    EXPECT_EQ(record.Bpre_Click(), SaveResult::Saved);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(value("zaiko", "t1_1", number).toString(), "プリウス");
  }
}

TEST_F(Save, CounterThatIsNoNumberFailsWithItsStep) {
  // A counter that is not a number fails at the step labelled like the zai_op insert, and nothing
  // is written.
  setIni("Siire_IDenNo", "abc");
  const QString before = allTables();
  fillCar();
  EXPECT_EQ(record.Bpre_Click(), SaveResult::Failed);
  EXPECT_EQ(boxes().first(), "オプション書込新規");
  EXPECT_EQ(allTables(), before);
}

// The stock record's tables are the one mapping of columns to boxes: a
// column moved to another box is saved from it and loaded into it.
TEST_F(Save, AColumnMovedToAnotherBoxIsSavedAndLoadedThere) {
  // Copies the vehicle table's rows and points the memo column at Text60. The stock table is kept,
  // and a second StockRecord runs on the same model and windows.
  std::vector<common::RecordColumn> vehicle = purchase::stockTables().vehicle.rows();
  for (common::RecordColumn& c : vehicle)
    if (c.column == "memo") c.control = "Text60";
  const purchase::StockTables moved{purchase::stockTables().stock, common::RecordTable(vehicle)};
  purchase::StockRecord movedRecord(model, windows, moved);
  model.setText("Text59", "元の欄");
  model.setText("Text60", "移した欄");
  fillCar();
  const QString number = model.text("Label29");
  ASSERT_EQ(movedRecord.Bpre_Click(), SaveResult::Saved);
  EXPECT_EQ(value("car", "memo", number).toString(), "移した欄");

  model.setText("Text60", "");
  standIn.answer(number);
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  movedRecord.BMed_Click();
  EXPECT_EQ(model.text("Text60"), "移した欄");
  EXPECT_EQ(model.text("Text59"), "");
}

}  // namespace
}  // namespace purchasetest
