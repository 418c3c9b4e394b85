// The new-car record between its work row and the texts the screen shows: a
// new record with its defaults, what a full write stores and a display shows
// again, the warranty rule, the head section without a customer code, the
// columns the screen leaves alone, and the boxes of a failed Makep or DisP.
#include <gtest/gtest.h>

#include "slips/slipcolumns.h"
#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;
using testsupport::msgBoxes;

namespace {

class NewCarFieldsTest : public SlipDbTest {
 protected:
  void SetUp() override {
    SlipDbTest::SetUp();
    // The instalment plan stays out of the way of the figures under test.
    setIni("Syokiti_Kappu", "False");
  }
  // The work row shown again, as a load shows it.
  void showAgain(SlipWorkRecord& rec) {
    rec.reopen();
    ASSERT_TRUE(rec.DisP());
  }
};

TEST_F(NewCarFieldsTest, NewRecordWithTheCounterAt42) {
  setIni("Sinsya_SDenNo", "42");
  for (const char* key : {"Syokiti_Suu7_1", "Syokiti_Suu7_4", "Syokiti_Suu8_2"}) setIni(key, "");
  SlipLifecycle car(newCarFamily());
  car.New_p();
  const SlipWorkRecord& rec = car.record();
  EXPECT_EQ(rec.slipNumber(), "000042");
  EXPECT_EQ(value("sin_tmp", "den_no", "000042").toString(), "000042");
  EXPECT_EQ(value("sin_tmp", "sden_no", "000042").toString(), "000042");
  EXPECT_EQ(value("sin_tmp", "sdate", "000042").toString(), "2025/06/30");
  EXPECT_EQ(rec.slipDate(), "2025/06/30");
  EXPECT_EQ(value("sin_tmp", "tax", "000042").toDouble(), 0.1);
  EXPECT_EQ(rec.field("tax"), "0.1");
  EXPECT_EQ(value("sin_tmp", "t10_2", "000042").toDouble(), 6.0);
  EXPECT_EQ(rec.field("t10_2"), "6.0");
  EXPECT_EQ(value("sin_tmp", "yobi2", "000042").toInt(), 1);
  EXPECT_EQ(value("sin_tmp", "dtax", "000042").toInt(), 0);
  EXPECT_EQ(rec.field("t14_7"), "自動車税種別割");
  EXPECT_EQ(rec.field("t12_6"), "山田");
  EXPECT_EQ(rec.field("co7_1"), "希望番号");
  EXPECT_EQ(ini("Sinsya_SDenNo"), "42") << "the counter moves only with a save";
  // Every other figure, check box and date of the screen is empty.
  for (const SlipColumn& c : slipColumns()) {
    // The tax rate of today and the instalment flag hold their defaults.
    if (!c.usedOn(SlipKind::NewCar) || c.control.isEmpty() || c.column == "tax") continue;
    SCOPED_TRACE(c.column.toStdString());
    switch (c.form) {
      case DisplayForm::Amount: EXPECT_EQ(rec.field(c.column), ""); break;
      case DisplayForm::AmountZero:
      case DisplayForm::Plain:
      case DisplayForm::Check: EXPECT_EQ(rec.field(c.column), "0"); break;
      case DisplayForm::Date: EXPECT_EQ(rec.field(c.column), ""); break;
      case DisplayForm::Options: EXPECT_EQ(rec.field(c.column), "0"); break;
      default: break;
    }
  }
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

// What a box holds when the record is written, what the work row then
// stores, and what the box shows when the record is shown again. A case
// without a typed text puts the stored value into the row and shows it.
TEST_F(NewCarFieldsTest, WrittenAndShownAgain) {
  const struct Case {
    const char* column;
    const char* typed;  // nullptr: the row holds `stored` already
    QVariant stored;
    const char* shown;
  } cases[] = {
      {"t5_1", "1,234", 1234, "1,234"},
      {"t4_3", "abc", 0, ""},
      {"t4_4", "", 0, ""},
      {"t6_2", "-500", -500, "-500"},
      {"t9_9", "1234.6", 1234.6, "1,235"},
      {"t10_2", "3.9", 3.9, "3.9"},
      {"t10_2", "12.34", 12.34, "12.3"},
      {"t10_2", "0", 0, "0.0"},
      {"dtp5", "", QVariant(), ""},
      {"dtp5", "2025/01/31", QString("2025/01/31"), "2025/01/31"},
      {"dtp2", nullptr, QVariant(), ""},
      {"dtp4", nullptr, QString("2026/03/01"), "2026/03/01"},
      {"yobi2", nullptr, 1, "1"},
      {"yobi2", nullptr, 2, "2"},
      {"yobi2", nullptr, QVariant(), ""},
      {"t12_5", "  東京海上  ", QString("東京海上"), "東京海上"},
      {"t3_9", "  プリウス  ", QString("  プリウス  "), "  プリウス  "},
  };
  SlipLifecycle car(newCarFamily());
  car.New_p();
  SlipWorkRecord& rec = car.record();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + (c.typed ? c.typed : "(stored)"));
    if (c.typed) {
      rec.setField(c.column, QString::fromUtf8(c.typed));
      ASSERT_TRUE(rec.Writ_p());
    } else {
      db.execute("UPDATE sin_tmp SET " + QString::fromLatin1(c.column) + " = ?", {c.stored});
    }
    const QVariant stored = db.scalar("SELECT " + QString::fromLatin1(c.column) + " FROM sin_tmp");
    EXPECT_EQ(stored.isNull(), c.stored.isNull());
    if (c.stored.typeId() == QMetaType::Double) EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
    else EXPECT_EQ(stored.toString(), c.stored.toString());
    showAgain(rec);
    EXPECT_EQ(rec.field(c.column).toStdString(), c.shown);
    if (QString::fromLatin1(c.column) == "yobi2") {
      EXPECT_EQ(rec.field("t14_7"), c.stored.toInt() == 1 ? "自動車税種別割" : "軽自動車税種別割");
    }
  }
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
}

// Without a chassis number the warranty is off whatever was chosen; with
// one, the chosen option is stored. The head section leaves the customer
// code alone.
TEST_F(NewCarFieldsTest, WarrantyNeedsAChassisNumberAndTheHeadWritesNoCustomerCode) {
  SlipLifecycle car(newCarFamily());
  car.New_p();
  SlipWorkRecord& rec = car.record();
  const struct {
    const char* chassis;
    const char* option;
    int stored;
  } cases[] = {{"", "1", 0}, {"", "2", 0}, {"NZE161-1234567", "2", 2}, {"NZE161-1234567", "1", 1}};
  for (const auto& c : cases) {
    rec.setField("t4_1", c.chassis);
    rec.setField("op1_2", c.option);
    ASSERT_TRUE(rec.Writ_p());
    EXPECT_EQ(rec.row().integer("op1_2"), c.stored) << c.chassis << "/" << c.option;
    EXPECT_EQ(rec.field("op1_2"), QString::number(c.stored));
  }
  rec.setField("tco", "C0001");
  rec.setSlipDate("2025/07/01");
  rec.Writ_Head_p();
  ASSERT_TRUE(rec.Writ_p());
  EXPECT_EQ(rec.row().text("tco"), "");
  EXPECT_EQ(rec.row().text("sdate"), "2025/07/01");
}

// The display: Label78 before the picture is shown and the rest after it;
// no sden_no on the screen.
TEST_F(NewCarFieldsTest, ThePictureIsShownRightAfterItsName) {
  storeSlip("sinsya", "900007", "2025/05/01", {{"sden_no", "900007"}, {"pic_print", "900007_250501101010.jpg"},
                                              {"yobi1", "普通車"}, {"t3_10", "G"}});
  SlipLifecycle car(newCarFamily());
  QString nameSeen, typeSeen, dateSeen;
  car.record().setPictureShower([&] {
    nameSeen = car.record().field("pic_print");
    typeSeen = car.record().field("yobi1");
    dateSeen = car.record().slipDate();
  });
  ASSERT_TRUE(car.Mend_p("900007"));
  EXPECT_EQ(nameSeen, "900007_250501101010.jpg");
  EXPECT_EQ(dateSeen, "2025/05/01");
  EXPECT_EQ(typeSeen, "") << "the vehicle type comes after the picture";
  EXPECT_EQ(car.record().field("yobi1"), "普通車");
  EXPECT_EQ(findSlipControl("Label73", SlipKind::NewCar)->column, "sden_no");
}

// Columns the new-car screen neither shows nor writes go through a load and
// a save as they were stored.
TEST_F(NewCarFieldsTest, UnusedColumnsPassThroughLoadAndSave) {
  const Values unused = {{"co", "07"},        {"system_no", "000321"}, {"idelfr", 1},
                         {"mdate", "2024/01/02"}, {"date", "2024/01/03"}, {"tdate", "2024/01/04"},
                         {"yobo3", 6},        {"com4", "リース"},      {"dtp6", "2024/02/01"},
                         {"dtp7", "2024/02/02"}, {"t11_1", 5},          {"t11_2", 7},
                         {"t11_3", "銀行"},   {"t11_4", "支店"},       {"t11_5", "口座"},
                         {"fr11", 2},         {"t12_1", "名義"},       {"t12_2", "住所"},
                         {"t12_3", "電話"},   {"t12_4", "使用者"},     {"pic_suu", 3},
                         {"na", "名前"},      {"mna", "略名"},         {"date42", "2024/03/03"}};
  Values stored = unused;
  stored.push_back({"sden_no", "900009"});
  storeSlip("sinsya", "900009", "2025/05/01", stored);
  SlipLifecycle car(newCarFamily());
  msgBoxes().queueAnswers({platform::mb::Yes});
  ASSERT_TRUE(car.load("900009"));
  car.record().setField("t5_1", "2,000,000");
  ASSERT_EQ(car.save(), SaveResult::Saved);
  EXPECT_EQ(value("sinsya", "t5_1", "900009").toLongLong(), 2000000);
  for (const auto& [column, v] : unused)
    EXPECT_EQ(value("sinsya", column, "900009").toString(), v.toString()) << column.toStdString();
}

// A failed Makep or DisP shows its procedure box; the screen goes on.
TEST_F(NewCarFieldsTest, FailedMakepOrDisPShowsItsBoxAndGoesOn) {
  SlipLifecycle car(newCarFamily());
  car.New_p();
  db.execute("DELETE FROM ini WHERE ini_co = 'Sinsya_SDenNo'");
  db.execute("ALTER TABLE sin_tmp RENAME TO sin_tmp_gone");
  car.New_p();
  ASSERT_FALSE(msgBoxes().calls().empty());
  EXPECT_EQ(msgBoxes().calls()[0].title, "Makep ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(car.mode(), SlipMode::New);

  db.execute("ALTER TABLE sin_tmp_gone RENAME TO sin_tmp");
  msgBoxes().reset();
  setIni("Sinsya_SDenNo", "900001");
  car.New_p();
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join('|').toStdString();
  db.execute("ALTER TABLE sin_tmp DROP COLUMN l40");
  car.record().reopen();
  EXPECT_FALSE(car.record().DisP());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "DisP ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(car.record().slipNumber(), "900001") << "the fields before the failure are shown";
}

}  // namespace
