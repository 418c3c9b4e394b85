#include <gtest/gtest.h>

#include "common/counter.h"
#include "common/recordwriter.h"
#include "platform/dberror.h"
#include "testsupport/testsupport.h"

using namespace common;
using testsupport::msgBoxes;

namespace {

class RecordWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    msgBoxes().reset();
    db = platform::Database::open(testsupport::testFolder() + "/w.db", {.create = true});
    db.execute("CREATE TABLE car (den_no TEXT PRIMARY KEY, na TEXT CONSTRAINT len_na CHECK (length(na) <= 4),"
               " km INTEGER NOT NULL)");
    db.execute("CREATE TABLE ini (ini_co TEXT, ini_na TEXT, ini_mna TEXT)");
  }
  BoundValues row(const QString& number, const QVariant& na, const QVariant& km) {
    return {{"den_no", number, "番号"}, {"na", na, "車名"}, {"km", km, "走行距離"}};
  }
  // The step a failing write is reported under and its error number.
  std::pair<QString, int> failure(const std::function<void()>& write) {
    try {
      write();
    } catch (const StepError& e) {
      return {e.step, e.number};
    }
    return {QString(), 0};
  }

  platform::Database db;
};

// A failure names the step of the column the database complains about, or
// of the row when it names none.
TEST_F(RecordWriterTest, FailuresCarryTheStepOfTheirColumn) {
  RecordWriter w(db);
  w.insert("car", row("000001", "ミラ", 10));
  EXPECT_EQ(db.scalar("SELECT km FROM car WHERE den_no = '000001'").toInt(), 10);
  EXPECT_EQ(failure([&] { w.insert("car", row("000002", "ミラジーノ", 10)); }).first, "車名");
  EXPECT_EQ(failure([&] { w.insert("car", row("000002", "ミラ", QVariant())); }).first, "走行距離");
  const auto duplicate = failure([&] { w.insert("car", row("000001", "ミラ", 10)); });
  EXPECT_EQ(duplicate.first, "番号");
  EXPECT_EQ(duplicate.second, platform::dberr::DuplicateKey);
  w.step("削除");
  EXPECT_EQ(failure([&] { w.execute("DELETE FROM nowhere"); }).first, "削除");

  EXPECT_TRUE(w.update("car", {{"km", 20, "走行距離"}}, "den_no", "000001"));
  EXPECT_FALSE(w.update("car", {{"km", 20, "走行距離"}}, "den_no", "000009"));
  EXPECT_EQ(db.scalar("SELECT km FROM car WHERE den_no = '000001'").toInt(), 20);
}

// A counter moves on by one from a number in any form it is stored in; a
// text that is no number stops the write with error 13 and leaves it alone.
TEST_F(RecordWriterTest, CounterMovesOnOnlyFromANumber) {
  const struct {
    const char* stored;  // nullptr: no row
    int number;
    const char* after;
  } cases[] = {{"500001", 0, "500002"}, {"042", 0, "43"}, {"abc", 13, "abc"}, {"", 13, ""}, {nullptr, 13, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    db.execute("DELETE FROM ini");
    if (c.stored) db.execute("INSERT INTO ini (ini_co, ini_na) VALUES ('Siire_IDenNo', ?)", {c.stored});
    RecordWriter w(db);
    w.step("伝票番号チェック");
    const auto [step, number] = failure([&] { w.advanceCounter(common::IniKey::Siire_IDenNo); });
    EXPECT_EQ(number, c.number);
    if (number) { EXPECT_EQ(step, "伝票番号チェック"); }
    const QVariant now = db.scalar("SELECT ini_na FROM ini WHERE ini_co = 'Siire_IDenNo'");
    EXPECT_EQ(now.isValid(), c.after != nullptr);
    if (c.after) { EXPECT_EQ(now.toString(), c.after); }
  }
}

TEST_F(RecordWriterTest, StepErrorBoxes) {
  showStepError(StepError("車両", platform::dberr::DuplicateKey, "x"));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"車両 登録済みデータです"});
  msgBoxes().reset();
  showStepError(StepError("車両", 13, "型が一致しません。"));
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "車両");
  EXPECT_EQ(msgBoxes().calls()[1].text, "13\r型が一致しません。");
  EXPECT_EQ(msgBoxes().calls()[1].title, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ");
}

}  // namespace
