/*
 * Tests how a slip's work record shows a stored row as field texts and writes those texts back
 * into the work table, for the estimate, sale and new-car families. One fixture helper fills every
 * column of a saved slip with a value of its own, and another copies that saved row into the work
 * table and reopens the record. The tests then compare table dumps or read the written row back.
 * They cover value conversion on write, the warranty option's tie to the chassis number, the box
 * shown for an empty work table, display formatting, and section writes that rewrite other
 * sections.
 */
#include <gtest/gtest.h>

#include "slips/slipcolumns.h"
#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;

namespace {

// A test that loops over these runs its checks once per family, and SCOPED_TRACE labels each
// failure with the family's program key.
const SlipFamily* const kFamilies[] = {&estimateFamily(), &saleFamily(), &newCarFamily()};

class SlipWorkRecordTest : public SlipDbTest {
 protected:
  // A stored slip with every column filled with a value of its own.
  void storeFullSlip(const SlipFamily& f, const QString& number) {
    Values values;
    // Columns are counted from 1 so each gets a different number and date: a Number in third place
    // gets 1000 + 7*3 = 1021, and a Date there gets 2024/01/04.
    int i = 0;
    const schema::Table* table = schema::findTable(schema::DatabaseKind::Main, f.saved.slip);
    for (const schema::Column& c : table->columns) {
      ++i;
      QVariant v;
      switch (c.kind) {
        case schema::Kind::Text:
        // Text and memo columns hold their own name cut to the column width, or to 20 characters
        // when the width is zero.
        case schema::Kind::Memo: v = c.name.left(c.width ? c.width : 20); break;
        case schema::Kind::Number: v = qlonglong(1000 + 7 * i); break;
        case schema::Kind::Integer: v = 1; break;
        case schema::Kind::YesNo: v = 1; break;
        case schema::Kind::Date: v = QDate(2024, 1, 1).addDays(i).toString("yyyy/MM/dd"); break;
        // Counter columns are pushed with a null QVariant.
        case schema::Kind::Counter: break;
      }
      values.push_back({c.name, v});
    }
    // Replaces the value of every entry named `name`; a name not in the table changes nothing.
    auto set = [&](const QString& name, const QVariant& v) {
      for (auto& [column, value] : values)
        if (column == name) value = v;
    };
    set("den_no", number);
    set("tax", 0.1);
    set("t10_2", 3.9);
    set("idelfr", 9);
    set("op1_2", 2);
    set("fr11", 3);
    set("yobi2", 2);
    set("t14_7", "軽自動車税種別割");
    // The sale writes its slip date into tdate too.
    for (const auto& [column, value] : values)
      if (column == "date") set("tdate", value);
    // The row goes into the saved table, and toWorkRow copies it into the work table.
    schema::fixtures::addRow(db, f.saved.slip, values);
  }

  // The saved slip straight into the work row, as a load does.
  void toWorkRow(const SlipFamily& f, SlipWorkRecord& rec, const QString& number) {
    // Emptying the work table first leaves the copied slip as its only row.
    db.execute("DELETE FROM " + f.work.slip);
    // SELECT * needs the work and saved tables to have the same columns in the same order.
    db.execute("INSERT INTO " + f.work.slip + " SELECT * FROM " + f.saved.slip + " WHERE den_no = ?", {number});
    // The row was put in by SQL rather than through the record, so the record is reopened before
    // anything reads it.
    rec.reopen();
  }

  // Drops the dump's first line, so dumps of two different tables can be compared by their rows
  // alone.
  QString row(const QString& table) { return dump({table}).section('\n', 1); }
};

// Shown and written back section by section, every column keeps its value,
// for each of the three screens; a full Writ_p, after its calculations, is
// then a fixed point.
TEST_F(SlipWorkRecordTest, ShowAndWriteBackKeepEveryColumn) {
  for (const SlipFamily* f : kFamilies) {
    SCOPED_TRACE(f->programKey.toStdString());
    storeFullSlip(*f, "000123");
    SlipWorkRecord rec(*f);
    toWorkRow(*f, rec, "000123");
    ASSERT_TRUE(rec.DisP());
    // Walks Head to Totals through their int values, which needs those enum values to be
    // consecutive.
    for (int s = int(Section::Head); s <= int(Section::Totals); ++s) rec.writeSection(Section(s));
    // Every column the family's screen uses is also written singly; the work row must still equal
    // the saved row, so no write may alter a value it showed.
    for (const SlipColumn& c : slipColumns())
      if (c.usedOn(f->kind)) rec.writeField(c.column);
    EXPECT_EQ(row(f->work.slip), row(f->saved.slip));

    // Writ_p may recalculate, so its result becomes the reference; showing it and writing it again
    // must leave it unchanged.
    ASSERT_TRUE(rec.Writ_p());
    const QString written = row(f->work.slip);
    ASSERT_TRUE(rec.DisP());
    ASSERT_TRUE(rec.Writ_p());
    EXPECT_EQ(row(f->work.slip), written);
    // Any message box during the round trips fails the test, and the box texts are printed joined
    // by " / ".
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
  }
}

TEST_F(SlipWorkRecordTest, ValueKindsAsWritten) {
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  SlipWorkRecord& rec = slip.record();
  // Writ4_p stores an old date in dtp2, so the empty dtp2 case below checks that an unticked date
  // overwrites it with Null.
  rec.setField("dtp2", "2024/02/03");
  rec.Writ4_p();
  ASSERT_EQ(rec.row().text("dtp2"), "2024/02/03");

  // Each stored value is compared by null-ness and by string form, so 1234 and "1234" count as
  // equal.
  struct Case {
    const char* column;
    const char* text;
    QVariant stored;
  } cases[] = {
      {"t3_1", "", QString("")},                       // text never Null
      {"t3_9", "  カローラ  ", QString("  カローラ  ")},  // text as typed
      {"t9_1", "  トヨタ  ", QString("トヨタ")},         // trimmed text
      {"t12_5", "", QString("")},
      {"t5_1", "1,234", 1234},                          // thousands separators
      {"t5_8", "abc", 0},                               // not a number
      {"t4_3", "ab", 0},
      {"t9_9", "", 0},
      {"t6_1", "-5", -5},
      {"dtp2", "", QVariant()},                         // unticked date over an old one
      {"dtp5", "2025/01/31", QString("2025/01/31")},
  };
  // All the fields are set first, then written by a single Writ_p.
  for (const Case& c : cases) rec.setField(c.column, QString::fromUtf8(c.text));
  ASSERT_TRUE(rec.Writ_p());
  for (const Case& c : cases) {
    const QVariant v = rec.row().value(c.column);
    EXPECT_EQ(v.isNull(), c.stored.isNull()) << c.column;
    EXPECT_EQ(v.toString(), c.stored.toString()) << c.column;
  }
}

// With option 1, an empty chassis stores and shows 0, but a single blank keeps 1, so the chassis
// test does not trim blanks.
TEST_F(SlipWorkRecordTest, WarrantyOptionNeedsChassisNumber) {
  struct Case {
    const char* chassis;
    const char* option;
    int stored;
    const char* shown;
  } cases[] = {{"", "1", 0, "0"}, {"ABC123", "0", 0, "0"}, {"ABC123", "2", 2, "2"}, {" ", "1", 1, "1"}};
  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  // The cases run in order on one record, each writing over the one before.
  for (const Case& c : cases) {
    slip.record().setField("t4_1", c.chassis);
    slip.record().setField("op1_2", c.option);
    ASSERT_TRUE(slip.record().Writ_p());
    EXPECT_EQ(slip.record().row().integer("op1_2"), c.stored) << c.chassis << "/" << c.option;
    // After Writ_p the field shows the stored value, so a refused option also clears on the
    // screen.
    EXPECT_EQ(slip.record().field("op1_2"), c.shown);
  }
}

TEST_F(SlipWorkRecordTest, WritPOnEmptyWorkTableShowsItsBox) {
  SlipWorkRecord rec(estimateFamily());
  // Without New_p the work table has no row, so the write below has nothing to update.
  rec.reopen();
  rec.setField("t5_1", "100");
  EXPECT_FALSE(rec.Writ_p());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "Writ_p ﾌﾟﾛｼｰｼﾞｬｰ");
  // The box text starts with the code 3021 and a carriage return.
  EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("3021\r"));
  EXPECT_EQ(count("mit_tmp"), 0);
}

TEST_F(SlipWorkRecordTest, DisplayForms) {
  // Slip 000050 carries a date and amounts to format; 000051 has no slip date.
  storeSlip("tyumon", "000050", "2025/06/01",
            {{"t10_2", 3.9}, {"t5_1", 1500000}, {"t5_2", 0}, {"yobi2", 1}, {"op1_2", 0}, {"fr11", 4},
             {"t4_4", 12345}, {"l72_kin", 0}, {"l71_suu", 3}});
  storeSlip("tyumon", "000051", QString(), {{"t10_2", 6}, {"dtp6", "2025/02/01"}, {"yobi2", 2}, {"fr11", 2}});
  SlipWorkRecord rec(saleFamily());
  // Copies one saved sale slip into tyu_tmp and shows it, as toWorkRow does for the other
  // families.
  const auto show = [&](const QString& number) {
    db.execute("DELETE FROM tyu_tmp");
    db.execute("INSERT INTO tyu_tmp SELECT * FROM tyumon WHERE den_no = ?", {number});
    rec.reopen();
    ASSERT_TRUE(rec.DisP());
  };
  show("000051");
  // A stored 6 shows with one decimal, as "6.0".
  EXPECT_EQ(rec.field("t10_2"), "6.0");
  EXPECT_EQ(rec.field("dtp6"), "2025/02/01");
  EXPECT_EQ(rec.field("t14_7"), "軽自動車税種別割");
  EXPECT_EQ(rec.field("fr11"), "2");
  // The dateless slip shows an empty slip date; 2025/05/05 is then set by hand.
  EXPECT_EQ(rec.slipDate(), "");
  rec.setSlipDate("2025/05/05");

  // Here 1500000 shows as "1,500,000", t5_2's 0 shows empty but l72_kin's 0 shows "0", and fr11's
  // stored 4 shows "0" where 000051's 2 showed "2".
  show("000050");
  const std::pair<const char*, const char*> shown[] = {
      {"t10_2", "3.9"},   {"t5_1", "1,500,000"}, {"t5_2", ""},       {"t4_4", "12,345"},
      {"t14_7", "自動車税種別割"}, {"op1_2", "0"}, {"fr11", "0"},       {"dtp6", ""},
      {"l72_kin", "0"},   {"l71_kin", "0"},      {"l71_suu", "3"},  {"tax", "0.1"},
      {"date", "2025/06/01"}, {"t3_9", "カローラ"}, {"Kappu", "0"},
  };
  for (const auto& [column, text] : shown) EXPECT_EQ(rec.field(column).toStdString(), text) << column;

  // A slip without a date leaves the picker as it was.
  show("000051");
  // Showing 000050 replaced the hand-set 2025/05/05 with 2025/06/01, and the dateless 000051 keeps
  // that date.
  EXPECT_EQ(rec.slipDate(), "2025/06/01");
}

// The new-car record: a write of the taxes, either fee section or the
// recycling section also rewrites the amounts and the trade-in; columns the
// screen does not use pass through a full write unchanged.
TEST_F(SlipWorkRecordTest, NewCarFollowOnWritersAndUnusedColumns) {
  // Each section is written on a fresh new-car record.
  const Section sections[] = {Section::Taxes, Section::TaxableFees, Section::NonTaxableFees, Section::Recycling};
  for (const Section s : sections) {
    SCOPED_TRACE(int(s));
    SlipLifecycle car(newCarFamily());
    car.New_p();
    SlipWorkRecord& rec = car.record();
    // These values are only set as fields; finding them in the row after writeSection(s) shows
    // that s also wrote their sections.
    rec.setField("t5_1", "777");
    rec.setField("t9_7", "888");
    rec.setField("dtp4", "2024/01/02");
    rec.writeSection(s);
    EXPECT_EQ(rec.row().integer("t5_1"), 777);
    EXPECT_EQ(rec.row().integer("t9_7"), 888);
    EXPECT_EQ(rec.row().text("dtp4"), "2024/01/02");
  }
  SlipLifecycle car(newCarFamily());
  car.New_p();
  // Written straight into sin_tmp, bypassing the record; after DisP and Writ_p the two columns
  // must still hold 5 and 6.
  db.execute("UPDATE sin_tmp SET t11_1 = 5, yobo3 = 6");
  car.record().reopen();
  ASSERT_TRUE(car.record().DisP());
  ASSERT_TRUE(car.record().Writ_p());
  EXPECT_EQ(db.scalar("SELECT t11_1 FROM sin_tmp").toLongLong(), 5);
  EXPECT_EQ(db.scalar("SELECT yobo3 FROM sin_tmp").toLongLong(), 6);
}

}  // namespace
