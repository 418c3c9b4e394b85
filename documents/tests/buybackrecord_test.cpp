/*
 * Tests BuyBackRecord on its own, without a window, against a fresh main database and a clock
 * fixed at 2025-11-06. New contracts take their number from the ini row Kaitori_ADenNo. A save
 * stores the row and moves the counter on, and a load or remove works on stored rows by that
 * number. Message boxes are recorded by msgBoxes(), and their answers are queued ahead of the call
 * that shows them. The focus callback given to the record notes which box it sends the focus to.
 */
#include <gtest/gtest.h>

#include "common/dbconn.h"
#include "documents/buybackrecord.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "schema/fixtures.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/testsupport.h"
#include "testsupport/writesduringboxes.h"

using documents::BuyBackRecord;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

class BuyBackRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = schema::fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", schema::DatabaseKind::Main);
    platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 0)));
  }
  void TearDown() override { platform::setFixedNow(QDateTime()); }

  void setCounter(const char* value) {
    // A null value adds no counter row, so a case can check how a new contract is numbered when
    // ini lacks it.
    if (value) schema::fixtures::addRow(db, "ini", {{"ini_co", "Kaitori_ADenNo"}, {"ini_na", value}});
  }
  QString counter() { return db.scalar("SELECT ini_na FROM ini WHERE ini_co = 'Kaitori_ADenNo'").toString(); }
  void store(const QString& number) {
    // A bare row with only its number and the car name 既存, which later loads show in Text1(1).
    schema::fixtures::addRow(db, "kaitori", {{"aden_no", number}, {"t1_1", "既存"}});
  }
  QStringList numbers() {
    QStringList out;
    // Ordering by rowid gives insert order, so a second save, or a row under a duplicate number,
    // appears where it was added.
    db.readRows("SELECT aden_no FROM kaitori ORDER BY rowid", {},
                [&](const platform::RowView& r) { out << r.value(0).toString(); });
    return out;
  }
  // A contract with the two required boxes filled.
  void fillRequired(BuyBackRecord& r) {
    r.setText("Text1(1)", "カローラ");
    r.setText("Text1(4)", "ZRE212-1000001");
  }

  platform::Database db;
  QStringList focused;
};

// In the second case, for example, 800001 is already stored: the record shows 800001, the save is
// refused with the message, and number and counter both move to 800002. The second save then
// stores 800002 and leaves the counter at 800003.
TEST_F(BuyBackRecordTest, NumbersFromTheCounterAndPastNumbersStored) {
  const struct {
    const char* counter;  // nullptr: no row
    QStringList stored;
    QString shown, savedAs, shownAfterFirst, counterAfterFirst;
    bool collided;
  } cases[] = {
      {"800001", {}, "800001", "800001", "800002", "800002", false},
      {"800001", {"800001"}, "800001", "", "800002", "800002", true},
      {"800001", {"800001", "800002"}, "800001", "", "800003", "800003", true},
      {nullptr, {}, "800001", "800001", "800002", "800002", false},
      {"abc", {}, "800001", "800001", "800002", "800002", false},
      {"999999", {}, "999999", "999999", "1000000", "1000000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter ? c.counter : "no counter");
    // Both tables are emptied so each case starts only from its own counter and stored rows.
    db.execute("DELETE FROM kaitori");
    db.execute("DELETE FROM ini");
    setCounter(c.counter);
    for (const QString& n : c.stored) store(n);
    msgBoxes().reset();
    BuyBackRecord r(db);
    r.Kaitori_New_p();
    EXPECT_EQ(r.number(), c.shown);
    EXPECT_EQ(r.date(), QDate(2025, 11, 6));
    fillRequired(r);
    // The save fails exactly when the number shown is already stored.
    EXPECT_EQ(r.save(), !c.collided);
    EXPECT_EQ(r.number(), c.shownAfterFirst);
    EXPECT_EQ(counter(), c.counterAfterFirst);
    if (c.collided) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{"この伝票番号はすでに使用されています。伝票番号を修正します。"});
      EXPECT_EQ(numbers(), c.stored);
      // A refused save keeps everything typed, so the second press stores the same input under the
      // new number.
      EXPECT_EQ(r.text("Text1(1)"), "カローラ");  // the input stays for the second save
      EXPECT_TRUE(r.save());
      EXPECT_EQ(numbers().last(), c.shownAfterFirst);
      EXPECT_EQ(counter(), QString::number(c.shownAfterFirst.toInt() + 1));
    } else {
      EXPECT_TRUE(msgBoxes().texts().isEmpty());
      EXPECT_EQ(numbers(), QStringList{c.savedAs});
      // After a stored save the record has moved on to a fresh contract, so the boxes are empty.
      EXPECT_EQ(r.text("Text1(1)"), "");  // a new contract
    }
  }
}

TEST_F(BuyBackRecordTest, CarNameThenChassisNumberAreRequired) {
  setCounter("800001");
  const struct {
    const char* name;
    const char* chassis;
    const char* message;  // nullptr: saved
    const char* focus;
  } cases[] = {
      {"", "", "車名を入力してください。", "Text1(1)"},
      {"カローラ", "", "車台番号を入力してください。", "Text1(4)"},
      {"  ", "　", nullptr, nullptr},  // blanks count as filled
  };
  for (const auto& c : cases) {
    msgBoxes().reset();
    QStringList focus;
    // The callback receives the box the record moves the focus to when it refuses a save.
    BuyBackRecord r(db, [&](const QString& box) { focus << box; });
    r.Kaitori_New_p();
    r.setText("Text1(1)", c.name);
    r.setText("Text1(4)", c.chassis);
    EXPECT_EQ(r.save(), c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{c.message});
      EXPECT_EQ(focus, QStringList{c.focus});
      EXPECT_TRUE(numbers().isEmpty());
      // A refused save does not advance the counter, so the contract stored later still takes
      // 800001.
      EXPECT_EQ(counter(), "800001");
    }
  }
  EXPECT_EQ(numbers(), QStringList{"800001"});
}

TEST_F(BuyBackRecordTest, ValuesStoredExactlyAndShownBack) {
  setCounter("800001");
  BuyBackRecord r(db);
  r.Kaitori_New_p();
  fillRequired(r);
  r.setDate(QDate(2024, 2, 29));
  // The mileage keeps its commas as text, while the amount boxes 8 to 12 are stored as integers:
  // "1,000,000" becomes 1000000, and an empty Text1(11) becomes 0.
  r.setText("Text1(7)", "45,000");
  r.setText("Text1(8)", "1,000,000");
  r.setText("Text1(9)", "300,000");
  r.setText("Text1(10)", "20,000,001");
  r.setText("Text1(11)", "");
  r.setText("Text1(12)", "-5,000");
  r.setText("Text2", "  備考 '一行目'\n二行目  ");
  r.setText("Text3(2)", " 山田 太郎 ");
  r.setText("Text4", "  所有者  ");
  r.setChecked("Check2", true);
  r.setChecked("Check25", true);
  ASSERT_TRUE(r.save());
  const auto row = [&](const char* column) {
    return db.scalar(QString("SELECT %1 FROM kaitori WHERE aden_no = '800001'").arg(column));
  };
  EXPECT_EQ(row("den_no"), "800001");
  EXPECT_EQ(row("adate"), "2024/02/29");
  EXPECT_EQ(row("t1_7"), "45,000");
  EXPECT_EQ(row("t1_8"), 1000000LL);
  EXPECT_EQ(row("t1_9"), 300000LL);
  EXPECT_EQ(row("t1_10"), 20000001LL);
  EXPECT_EQ(row("t1_11"), 0LL);
  EXPECT_EQ(row("t1_12"), -5000LL);
  // The remark is trimmed at both ends but keeps its inner line break and quotes, while Text3(2)
  // below keeps its spaces.
  EXPECT_EQ(row("memo"), "備考 '一行目'\n二行目");
  EXPECT_EQ(row("t3_2"), " 山田 太郎 ");  // texts as typed
  EXPECT_EQ(row("syona"), "所有者");
  EXPECT_EQ(row("ps"), 1LL);
  EXPECT_EQ(row("pw"), 0LL);
  EXPECT_EQ(row("ch5_5"), 1LL);
  // Setting the column to NULL shows that a load reads NULL as unchecked.
  db.execute("UPDATE kaitori SET pw = NULL");

  msgBoxes().reset();
  ASSERT_TRUE(r.load("800001"));
  EXPECT_EQ(r.mode(), BuyBackRecord::SavedContract);
  EXPECT_EQ(r.date(), QDate(2024, 2, 29));
  const QStringList boxes = {"Text1(7)", "Text1(8)", "Text1(9)", "Text1(10)", "Text1(11)", "Text1(12)", "Text3(2)"};
  QStringList shown;
  for (const QString& b : boxes) shown << r.text(b);
  // The stored 0 of Text1(11) loads back as an empty box, and the other amounts load back with
  // their grouping commas.
  EXPECT_EQ(shown, (QStringList{"45,000", "1,000,000", "300,000", "20,000,001", "", "-5,000", " 山田 太郎 "}));
  EXPECT_TRUE(r.checked("Check2"));
  EXPECT_FALSE(r.checked("Check3"));  // Null loads unchecked
  EXPECT_TRUE(r.checked("Check25"));

  // Saving the loaded contract rewrites its row and leaves the counter.
  r.setText("Text1(8)", "1,200,000");
  // A save of a loaded contract rewrites its row and does not advance the counter, which stays at
  // 800002 from the first save; the record then moves to a new contract numbered 800002.
  ASSERT_TRUE(r.save());
  EXPECT_EQ(row("t1_8"), 1200000LL);
  EXPECT_EQ(numbers(), QStringList{"800001"});
  EXPECT_EQ(counter(), "800002");
  EXPECT_EQ(r.mode(), BuyBackRecord::NewContract);
  EXPECT_EQ(r.number(), "800002");
}

TEST_F(BuyBackRecordTest, LoadAndDeleteWhatIsGone) {
  setCounter("800005");
  store("800001");
  BuyBackRecord r(db);
  r.Kaitori_New_p();
  // A missing number gives its message and leaves the record on the new contract it showed,
  // numbered 800005.
  EXPECT_FALSE(r.load("800003"));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"800003 買取データが有りません。"});
  EXPECT_EQ(r.number(), "800005");
  EXPECT_EQ(r.mode(), BuyBackRecord::NewContract);

  ASSERT_TRUE(r.load("800001"));
  msgBoxes().reset();
  // Answering No to the confirmation keeps the row, and Yes below deletes it and returns to a new
  // contract from the counter.
  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(r.remove());
  EXPECT_EQ(numbers(), QStringList{"800001"});
  EXPECT_EQ(msgBoxes().calls()[0].title, "削除確認");
  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_TRUE(r.remove());
  EXPECT_TRUE(numbers().isEmpty());
  EXPECT_EQ(r.number(), "800005");

  ASSERT_FALSE(r.load("800001"));
  store("800001");
  ASSERT_TRUE(r.load("800001"));
  // The row vanishes after the load, so a confirmed remove finds nothing and says so.
  db.execute("DELETE FROM kaitori");
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_FALSE(r.remove());
  EXPECT_EQ(msgBoxes().texts().last(), "削除するデータが有りません。");
}

// Two contracts under one number (brought over from elsewhere): the load
// shows the first stored, and its save and its delete act on that one only;
// the other stays as it was.
TEST_F(BuyBackRecordTest, ASavedOrDeletedContractLeavesAnotherUnderTheSameNumber) {
  setCounter("800005");
  store("800001");
  // A second row under 800001, added after the first, so a load by number must choose between the
  // two.
  schema::fixtures::addRow(db, "kaitori", {{"aden_no", "800001"}, {"t1_1", "別の車"}, {"t3_2", "別の売主"}});
  const auto carNames = [this] {
    QStringList out;
    // coalesce makes a NULL seller read as empty rather than turning the whole joined text into
    // NULL.
    db.readRows("SELECT t1_1 || '/' || coalesce(t3_2, '') FROM kaitori ORDER BY rowid", {},
                [&](const platform::RowView& r) { out << r.value(0).toString(); });
    return out;
  };
  BuyBackRecord r(db);
  r.Kaitori_New_p();
  ASSERT_TRUE(r.load("800001"));
  EXPECT_EQ(r.text("Text1(1)"), "既存");
  r.setText("Text1(4)", "ZRE212-1000001");
  r.setText("Text3(2)", "山田");
  ASSERT_TRUE(r.save());
  // Only the first row, the one the load showed, took the new seller; the other row is untouched.
  EXPECT_EQ(carNames(), (QStringList{"既存/山田", "別の車/別の売主"}));

  ASSERT_TRUE(r.load("800001"));
  msgBoxes().queueAnswers({mb::Yes});
  ASSERT_TRUE(r.remove());
  EXPECT_EQ(carNames(), QStringList{"別の車/別の売主"});
}

TEST_F(BuyBackRecordTest, LoadThroughTheLookupAsksFirst) {
  setCounter("800005");
  store("800001");
  BuyBackRecord r(db);
  r.Kaitori_New_p();
  r.setText("Text1(1)", "入力中");
  QString answer;
  const auto lookup = [&] {
    // The record asks the lookup in "kaitori" mode and reads the picked number back from Win_Ret.
    EXPECT_EQ(pickers::pickContext().Win_Mode, "kaitori");
    pickers::pickContext().Win_Ret = answer;
  };
  // An empty Win_Ret means nothing was picked, so no question is shown and nothing loads.
  EXPECT_FALSE(r.loadPicked(lookup));  // nothing picked: no question
  EXPECT_TRUE(msgBoxes().calls().empty());
  answer = "800001";
  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(r.loadPicked(lookup));
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "車両を読み込みますか？");
  EXPECT_EQ(msgBoxes().calls()[0].title, "データ修正");
  EXPECT_EQ(r.number(), "800005");
  // Answering No keeps the typed new contract and its number.
  EXPECT_EQ(r.text("Text1(1)"), "入力中");
  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_TRUE(r.loadPicked(lookup));
  EXPECT_EQ(r.number(), "800001");
  EXPECT_EQ(r.text("Text1(1)"), "既存");
  EXPECT_EQ(r.mode(), BuyBackRecord::SavedContract);
  // A loaded contract shows the delete button, which a new contract keeps hidden.
  EXPECT_TRUE(r.visible("BDel"));
}

// A load that cannot read the file (another program in the middle of its
// commit) leaves the screen on the contract it shows: the save and the
// delete after it act on that contract, never on the one that was picked.
TEST_F(BuyBackRecordTest, ALoadThatCannotReadLeavesTheShownContractItsNumber) {
  setCounter("800005");
  store("800001");
  schema::fixtures::addRow(db, "kaitori", {{"aden_no", "800002"}, {"t1_1", "二台目"}, {"t1_4", "X-2"}});
  BuyBackRecord r(db);
  ASSERT_TRUE(r.load("800002"));
  r.setText("Text1(1)", "二台目の修正");
  {
    // This lock blocks readers as well, so the load's read fails while it is held.
    testsupport::HeldWriteLock writing(testsupport::testFolder() + "/dolka5.mdb",
                                       testsupport::HeldWriteLock::Blocks::ReadersToo);
    msgBoxes().reset();
    EXPECT_FALSE(r.load("800001"));
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    // The message title names the load's handler, not the save's.
    EXPECT_EQ(msgBoxes().calls()[0].title, "BMed_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  }
  EXPECT_EQ(r.number(), "800002");
  EXPECT_EQ(r.mode(), BuyBackRecord::SavedContract);
  EXPECT_EQ(r.text("Text1(1)"), "二台目の修正");

  // The save goes to 800002, the contract still shown, and never to 800001, the one picked.
  ASSERT_TRUE(r.save());
  EXPECT_EQ(db.scalar("SELECT t1_1 FROM kaitori WHERE aden_no = '800001'").toString(), "既存");
  EXPECT_EQ(db.scalar("SELECT t1_1 FROM kaitori WHERE aden_no = '800002'").toString(), "二台目の修正");
}

// A failed insert leaves counter and table as they were and keeps the input.
TEST_F(BuyBackRecordTest, AFailedInsertChangesNothing) {
  setCounter("800001");
  // The trigger makes every insert into kaitori abort, so the save fails at the point where it
  // stores the row.
  db.execute("CREATE TRIGGER refuse BEFORE INSERT ON kaitori BEGIN SELECT RAISE(ABORT, 'refused'); END");
  BuyBackRecord r(db);
  r.Kaitori_New_p();
  fillRequired(r);
  EXPECT_FALSE(r.save());
  ASSERT_FALSE(msgBoxes().calls().empty());
  EXPECT_EQ(msgBoxes().texts()[0], "伝票番号");  // where the save stopped
  for (const QString& text : msgBoxes().texts()) EXPECT_FALSE(text.contains("refused"));  // the system's words
  // The counter stays unmoved, so the next try reuses 800001.
  EXPECT_EQ(counter(), "800001");
  EXPECT_TRUE(numbers().isEmpty());
  EXPECT_EQ(r.text("Text1(1)"), "カローラ");
  EXPECT_EQ(r.number(), "800001");
}

// Another program on the same file removed the contract shown: the rewrite
// says so, stores nothing, and holds no lock while its box waits, so the
// other program's saves go on meanwhile.
TEST_F(BuyBackRecordTest, ARewriteOfAContractRemovedMeanwhileLocksNothingWhileItSaysSo) {
  setCounter("800005");
  store("800001");
  BuyBackRecord r(db);
  ASSERT_TRUE(r.load("800001"));
  fillRequired(r);
  r.setText("Text1(1)", "書き換え");
  // A second connection to the same file stands for another program.
  platform::Database other = platform::Database::open(testsupport::testFolder() + "/dolka5.mdb");
  other.execute("DELETE FROM kaitori WHERE aden_no = '800001'");
  msgBoxes().reset();
  testsupport::WritesDuringBoxes during(testsupport::testFolder() + "/dolka5.mdb");
  EXPECT_FALSE(r.save());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"800001 買取データが有りません。"});
  // The test expects one recorded entry of 0 while the message box waited, which matches the
  // promise above that the other program's writes go on meanwhile.
  EXPECT_EQ(during.failures(), std::vector<int>{0});
  EXPECT_TRUE(numbers().isEmpty());
  EXPECT_EQ(r.text("Text1(1)"), "書き換え");
}

// Another program holds the write lock past the wait: the save says so in
// the system's words, stores nothing and keeps the input; pressed again
// once the lock is gone, it stores.
TEST_F(BuyBackRecordTest, ASaveWhileAnotherProgramWritesIsToldAndWorksWhenPressedAgain) {
  // The held lock is checked for both a new contract and a rewrite of a loaded one.
  for (const bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite ? "rewrite" : "new");
    db.execute("DELETE FROM kaitori");
    db.execute("DELETE FROM ini");
    setCounter("800005");
    store("800001");
    BuyBackRecord r(db);
    if (rewrite) ASSERT_TRUE(r.load("800001"));
    else r.Kaitori_New_p();
    fillRequired(r);
    // This lock does not block readers, so only the save's write has to wait.
    testsupport::HeldWriteLock holding(testsupport::testFolder() + "/dolka5.mdb");
    msgBoxes().reset();
    EXPECT_FALSE(r.save());
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].title, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(msgBoxes().texts()[0].startsWith("3260"));
    EXPECT_EQ(r.text("Text1(1)"), "カローラ");
    holding.release();
    // While the lock was held nothing changed: 800001 keeps 既存, and the counter stays at 800005.
    EXPECT_EQ(numbers(), QStringList{"800001"});
    EXPECT_EQ(db.scalar("SELECT t1_1 FROM kaitori WHERE aden_no = '800001'").toString(), "既存");
    EXPECT_EQ(counter(), "800005");

    msgBoxes().reset();
    EXPECT_TRUE(r.save());
    EXPECT_TRUE(msgBoxes().calls().empty());
    // A rewrite stores under the loaded 800001, while a new contract takes the counter's 800005.
    const QString saved = rewrite ? "800001" : "800005";
    EXPECT_EQ(db.scalar("SELECT t1_1 FROM kaitori WHERE aden_no = ?", {saved}).toString(), "カローラ");
  }
}

}  // namespace
