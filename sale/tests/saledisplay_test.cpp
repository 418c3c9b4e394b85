// What the sale screen shows of a slip put on it: one table of slips taken
// over or loaded one after another, each with the boxes it must show.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <utility>
#include <vector>

#include "platform/forms_datebox.h"
#include "sale/tests/salewindow.h"
#include "schema/fixtures.h"
#include "slips/slipscreenlimits.h"

namespace saletest {
namespace {

using schema::fixtures::Values;

const QString kTooLong = QString::fromUtf16(slips::kTooLongMessage);

class SaleDisplayTest : public SaleWindowTest {
 protected:
  platform::Database seed() { return platform::Database::open(fixture.data + "/dolka5.mdb"); }
  // What a control shows: a date picker its date ("" none), an option or
  // check box "1" / "0", any other control its text.
  QString shown(const QString& name) {
    QWidget* w = box(name);
    if (auto* date = qobject_cast<platform::forms::DateBox*>(w)) return date->valueText();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->isChecked() ? "1" : "0";
    return text(name);
  }
  // The slip as the question's Yes brought it: from the list of F3 or of
  // "見積呼出".
  void bring(bool estimate, const QString& number) {
    picked = number;
    msgBoxes().reset();
    msgBoxes().queueAnswers({platform::mb::Yes});
    if (estimate) QTest::mouseClick(box("Command2"), Qt::LeftButton);
    else key(Qt::Key_F3);
    QApplication::processEvents();
  }
  // The boxes shown besides the load's question.
  QStringList otherBoxes() {
    QStringList texts = msgBoxes().texts();
    texts.removeAll("伝票を読み込みますか？");
    return texts;
  }
};

TEST_F(SaleDisplayTest, ShowsEachColumnByItsForm) {
  struct Case {
    const char* what;
    bool estimate;  // taken over by 見積呼出 (else loaded by F3)
    Values row;
    std::vector<std::pair<QString, QString>> shows;
    QStringList boxes;
  } cases[] = {
      {"an estimate whose contract columns were never written",
       true,
       {{"den_no", "000100"}, {"mdate", "2025/06/10"}, {"t3_9", "ノート"}},
       {{"Label999", "000100"}, {"Combo4", ""}, {"Text11(1)", ""}, {"Text11(2)", ""}, {"Text11(3)", ""},
        {"Text11(4)", ""}, {"Text11(5)", ""}, {"DTPicker6", ""}, {"DTPicker7", ""}, {"Option3", "0"},
        {"Option4", "0"}, {"Option5", "0"}, {"Text12(1)", ""}, {"Text12(4)", ""}, {"Text12(7)", ""},
        {"DTPicker1", "2025/06/30"}},
       {}},
      {"a sale with its contract",
       false,
       {{"den_no", "000101"}, {"date", "2025/05/01"}, {"tco", "C001"}, {"com4", "1、現金"}, {"t11_1", 500000},
        {"t11_3", "東京都港区"}, {"dtp6", "2025/01/15"}, {"dtp7", "2025/02/15"}, {"fr11", 2}, {"op1_2", 1},
        {"t12_1", "名義 太郎"}, {"yobo3", 300}, {"yobi2", 1}, {"t10_2", 3.9}},
       {{"Label999", "000101"}, {"DTPicker1", "2025/05/01"}, {"Text1", "C001"}, {"Combo4", "1、現金"},
        {"Text11(1)", "500,000"}, {"Text11(3)", "東京都港区"}, {"DTPicker6", "2025/01/15"},
        {"DTPicker7", "2025/02/15"}, {"Option3", "0"}, {"Option4", "1"}, {"Option5", "0"}, {"Option1", "1"},
        {"Option2", "0"}, {"Text12(1)", "名義 太郎"}, {"Text12(7)", "300"}, {"Label17", "自動車税種別割"},
        {"Text10(2)", "3.9"}},
       {}},
      {"Null dates, codes 0, zero amounts",
       false,
       {{"den_no", "000102"}, {"date", QVariant()}, {"op1_2", 0}, {"fr11", 0}, {"t10_2", 0}, {"t5_1", 0},
        {"l71_kin", 0}, {"yobi2", 1}},
       {{"Label999", "000102"}, {"DTPicker1", "2025/05/01"}, {"DTPicker6", ""}, {"DTPicker7", ""},
        {"Option1", "0"}, {"Option2", "0"}, {"Option3", "0"}, {"Option4", "0"}, {"Option5", "0"},
        {"Text10(2)", "0.0"}, {"Text5(1)", ""}, {"Label71", "0"}, {"Label17", "自動車税種別割"},
        {"Combo4", ""}, {"Text1", ""}},
       {}},
      {"Null number columns, an issuer code beyond the options, the light-vehicle caption",
       false,
       {{"den_no", "000103"}, {"date", "2025/06/02"}, {"fr11", 4}, {"yobi2", 2}},
       {{"Option3", "0"}, {"Option4", "0"}, {"Option5", "0"}, {"Text11(1)", ""}, {"Text12(7)", ""},
        {"Label71", "0"}, {"Label17", "軽自動車税種別割"}, {"Text10(2)", "0.0"}, {"Text5(1)", ""}},
       {}},
      {"a customer code longer than 20 bytes (11 double-byte characters)",
       false,
       {{"den_no", "000104"}, {"date", "2025/06/03"}, {"tco", "ＡＢＣＤＥＦＧＨＩＪＫ"}},
       {{"Text1", "ＡＢＣＤＥＦＧＨＩＪＫ"}},
       {kTooLong}},
  };
  fixture.ini("Syokiti_KyokuGaku", "300");
  for (const Case& c : cases) {
    auto db = seed();
    Values row = c.row;
    if (!c.estimate) row.push_back({"t3_9", "保存車"});
    schema::fixtures::addRow(db, c.estimate ? "mitumori" : "tyumon", row);
  }
  start();
  // The new slip's contract section holds values the take-over must clear.
  ASSERT_EQ(text("Text12(7)"), "300");
  type("Combo4", "2、ローン");
  type("Text11(3)", "大阪府");
  type("Text12(1)", "前の名義");
  QTest::mouseClick(box("Option5"), Qt::LeftButton);
  ASSERT_EQ(shown("Option5"), "1");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bring(c.estimate, c.row.front().second.toString());
    ASSERT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
    for (const auto& [control, expected] : c.shows) EXPECT_EQ(shown(control), expected) << control.toStdString();
    EXPECT_EQ(otherBoxes(), c.boxes);
  }
}

// A column the work table lacks ends the display with the procedure box:
// the pickers of its pair have lost their date, the boxes after it keep
// what they showed, and the load goes on.
TEST_F(SaleDisplayTest, AnErrorEndsTheDisplayAndTheLoadGoesOn) {
  auto db = seed();
  schema::fixtures::addRow(db, "tyumon", {{"den_no", "000201"}, {"date", "2025/06/01"}, {"dtp6", "2025/01/15"},
                                          {"dtp7", "2025/02/15"}, {"t12_1", "名義 一"}, {"t3_9", "一台目"}});
  start();
  bring(false, "000201");
  ASSERT_EQ(shown("DTPicker7"), "2025/02/15");
  for (const char* table : {"tyumon", "tyu_tmp"}) db.execute(QString("ALTER TABLE %1 DROP COLUMN dtp7").arg(table));
  schema::fixtures::addRow(db, "tyumon", {{"den_no", "000202"}, {"date", "2025/06/02"}, {"dtp6", "2025/03/01"},
                                          {"t12_1", "名義 二"}, {"t3_9", "二台目"}});
  bring(false, "000202");
  ASSERT_FALSE(msgBoxes().calls().size() < 2u);
  EXPECT_EQ(msgBoxes().calls()[1].title, "DisP ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_EQ(shown("Label999"), "000202");
  EXPECT_EQ(shown("Text3(9)"), "二台目");
  EXPECT_EQ(shown("DTPicker6"), "2025/03/01");
  EXPECT_EQ(shown("DTPicker7"), "");
  EXPECT_EQ(shown("Text12(1)"), "名義 一");
}

}  // namespace
}  // namespace saletest
