// Realistic estimates typed into the estimate window: every total it shows
// against a hand calculation, the same boxes after a save (F12) and a load
// (F3), and the printed amounts equal to the shown ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <map>
#include <vector>

#include "common/frame_registry.h"
#include "common/ini.h"
#include "estimatewindow.h"
#include "slips/tests/estimatefixture.h"
#include "estimateprint_fixture.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "schema/fixtures.h"
#include "estimate/estimateactions.h"
#include "estimate/estimatescreen.h"
#include "estimate/estimateprint_layout.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace slips;
using estimatetest::EstimateFixture;
using estimatetest::members;
using slips::testing::RecordingOutput;
using testsupport::msgBoxes;

namespace {

using Boxes = std::vector<std::pair<QString, QString>>;

// Every box and label of the amounts that a slip keeps.
const QStringList kAmountBoxes = members("Text5", 1, 11) + members("Text6", 1, 8) + members("Text7", 1, 13) +
                                 members("Text8", 1, 8) + members("Text13", 1, 5) + members("Text9", 10, 12) +
                                 members("Text10", 1, 9) +
                                 QStringList{"Combo3", "Text15", "Label109", "Label40", "Label43", "Label62"};

// The sheet's items that print a box of the screen under the box's column name.
const std::vector<std::pair<QString, QString>> kPrintedBoxes = {
    {"t5_1", "Text5(1)"},  {"t5_3", "Text5(3)"},   {"t5_4", "Text5(4)"},     {"t5_5", "Text5(5)"},
    {"t5_6", "Text5(6)"},  {"t5_7", "Text5(7)"},   {"t5_8", "Text5(8)"},     {"t5_10", "Text5(10)"},
    {"l40", "Label40"},    {"l62", "Label62"},     {"l109", "Label109"},     {"t7_13", "Text7(13)"},
    {"t8_8", "Text8(8)"},  {"t10_1", "Text10(1)"}, {"t10_6", "Text10(6)"},   {"t10_8", "Text10(8)"},
    {"com3", "Combo3"},    {"t6_2", "Text6(2)"},   {"t6_6", "Text6(6)"},     {"t8_4", "Text8(4)"},
};

// One estimate typed into a fresh window. The date picks the tax rate, as the 2019/09/30 and
// 2019/10/01 cases show, and the vehicle type can make it zero.
struct Case {
  const char* what;
  QDate date;
  QString vehicleType;
  std::vector<qint64> accessories;  // lines of the option window
  Boxes typed;                      // in the order typed
  Boxes shown;                      // what the screen then shows
  // Failure messages name the case by its description instead of dumping its fields.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

// The rich estimate of rate 0.1: body 2,480,000 less 80,000; accessories
// 55,000 + 33,000; a coating 22,000; taxes 30,500 + 24,600 + 17,650;
// taxable fees 33,000 + 16,500 + 11,000 + the fund-management fee 380;
// non-taxable 4,100 + 2,750 + recycling 13,630; a trade-in of 500,000 with
// 200,000 still owed and a deposit of 10,000; 300,000 down; 60 payments at
// 3.9 % with 10 bonus additions of 50,000.
const Boxes kRichTyped = {
    {"Text5(1)", "2480000"}, {"Text5(2)", "80000"},   {"Text5(0)", "コーティング"}, {"Text5(5)", "22000"},
    {"Text6(2)", "30500"},   {"Combo3", "24,600"},     {"Text6(4)", "36"},         {"Text6(5)", "37"},
    {"Text6(6)", "17650"},   {"Text7(1)", "33000"},   {"Text7(2)", "16500"},      {"Text7(4)", "11000"},
    {"Text8(1)", "4100"},    {"Text8(2)", "2750"},    {"Text13(1)", "10000"},     {"Text13(2)", "2000"},
    {"Text13(3)", "1500"},   {"Text13(4)", "130"},    {"Text13(5)", "380"},       {"Text9(10)", "500000"},
    {"Text9(11)", "200000"}, {"Text9(12)", "10000"},  {"Text5(8)", "300000"},     {"Text5(9)", "100000"},
    {"Text15", "2000000"},   {"Text10(2)", "3.9"},    {"Text10(3)", "60"},        {"Text10(4)", "50000"},
    {"Text10(5)", "10"},
};
// What it shows apart from the included taxes, which depend on the rate.
Boxes richShown(Boxes taxes) {
  // These totals follow from kRichTyped. Label109 72,750 = 30,500 + 24,600 + 17,650. Text7(13)
  // 60,880 sums the taxable fees. Text8(8) 20,480 = 4,100 + 2,750 + 13,630. Text5(6) 154,110 adds
  // those three. Text5(7) 2,664,110 = 2,400,000 + 88,000 + 22,000 + 154,110.
  Boxes shown = {
      {"Text5(3)", "2,400,000"}, {"Text5(4)", "88,000"},     {"Text5(6)", "154,110"},  {"Text5(7)", "2,664,110"},
      {"Text5(10)", "310,000"},  {"Label109", "72,750"},     {"Text7(6)", "380"},      {"Text7(13)", "60,880"},
      {"Text8(4)", "13,630"},    {"Text8(8)", "20,480"},     {"Text10(1)", "2,054,110"}, {"Label40", "2,354,110"},
      {"Label43", "400,000"},    {"Text5(11)", "210,106"},   {"Text10(8)", "29,400"},  {"Text10(9)", "59"},
      {"Text10(6)", "29,616"},   {"Text10(7)", "1"},         {"Text5(9)", "100,000"},
  };
  // The rate-dependent labels are appended after the shared totals.
  shown.insert(shown.end(), taxes.begin(), taxes.end());
  return shown;
}

// Each tax is 1/11 (or 8/108 at rate 0.08) of its tax-included amount, rounded to the yen. For
// example, 2,400,000 / 11 ≈ 218,181.82 gives 218,182, 60,880 / 11 ≈ 5,534.55 gives 5,535, and
// Label62 233,717 = 218,182 + 8,000 + 2,000 + 5,535. In the last case, 25,000,001 less 1 gives
// 25,000,000, and Label62 2,687,990 = 2,272,727 + 303,030 + 112,233.
const Case kCases[] = {
    {"rate 0.1", QDate(2025, 6, 30), "普通車", {55000, 33000}, kRichTyped,
     richShown({{"Label58", "218,182"},  // 2,400,000 / 11
                {"Label59", "8,000"},
                {"Label60", "2,000"},
                {"Label61", "5,535"},   // 60,880 / 11
                {"Label62", "233,717"},
                {"Label63", "27,273"}})},  // 300,000 / 11
    {"welfare vehicle, rate 0", QDate(2025, 6, 30), "福祉車両", {55000, 33000}, kRichTyped,
     richShown({{"Label58", "0"}, {"Label59", "0"}, {"Label60", "0"}, {"Label61", "0"}, {"Label62", "0"},
                {"Label63", ""}})},
    {"dated 2019/09/30, rate 0.08", QDate(2019, 9, 30), "普通車", {},
     {{"Text5(1)", "1080000"}, {"Text7(1)", "10800"}, {"Text8(1)", "4100"}},
     {{"Text5(3)", "1,080,000"}, {"Text5(6)", "14,900"}, {"Text5(7)", "1,094,900"}, {"Label58", "80,000"},
      {"Label61", "800"}, {"Label62", "80,800"}, {"Label63", ""}, {"Label40", "1,094,900"},
      {"Text10(1)", "1,094,900"}}},
    {"dated 2019/10/01, rate 0.1", QDate(2019, 10, 1), "普通車", {},
     {{"Text5(1)", "1100000"}},
     {{"Text5(3)", "1,100,000"}, {"Text5(7)", "1,100,000"}, {"Label58", "100,000"}, {"Label62", "100,000"},
      {"Label61", ""}, {"Label40", "1,100,000"}}},
    {"amounts beyond 16,777,216", QDate(2025, 6, 30), "普通車", {},
     {{"Text5(1)", "25000001"}, {"Text5(2)", "1"}, {"Text5(5)", "3333333"}, {"Text7(1)", "1234567"},
      {"Text15", "20000000"}, {"Text10(2)", "3.9"}, {"Text10(3)", "60"}},
     {{"Text5(3)", "25,000,000"}, {"Text5(6)", "1,234,567"}, {"Text5(7)", "29,567,900"},
      {"Label58", "2,272,727"}, {"Label60", "303,030"}, {"Label61", "112,233"}, {"Label62", "2,687,990"},
      {"Text10(1)", "29,567,900"}, {"Label40", "29,567,900"}, {"Label43", "5,000,000"},
      {"Text5(11)", "3,024,374"}, {"Text10(8)", "543,200"}, {"Text10(6)", "543,474"}, {"Text10(9)", "59"}}},
};

// Runs the end-to-end test once per Case on the estimate window fixture.
class EstimateAmountsEndToEndTest : public estimatetest::EstimateWindowTest<::testing::TestWithParam<Case>> {
 protected:
  // Focus enters the picker before the date changes and leaves it afterwards, with events
  // processed at each step, as a user's edit would.
  void setDate(const QDate& date) {
    auto* picker = screen->form().control<QDateEdit>("DTPicker1");
    picker->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    picker->setDate(date);
    box("Text3(9)")->setFocus(Qt::TabFocusReason);  // leaves the date box
    QApplication::processEvents();
  }
  // Replaces the option window's picking with a callback that writes one 付属品 row per amount into
  // mit_t_op1, under the slip number of Label999, with ids counting from 1. The mouse release on
  // Frame4 then starts the pick.
  void pickAccessories(const std::vector<qint64>& amounts) {
    screen->pickWindows().optionLines = [amounts](pickers::HostLabels& labels) {
      int id = 1;
      for (qint64 kin : amounts)
        schema::fixtures::addRow(common::MainDb(), "mit_t_op1",
                                 {{"den_no", labels.Label999}, {"id", id++}, {"na", "付属品"}, {"kin", kin}});
    };
    QTest::mouseRelease(box("Frame4"), Qt::LeftButton);
    QApplication::processEvents();
  }
  // Labels 58 to 63 are read from the model, so the ones the window hides still get compared.
  std::map<QString, QString> amountBoxes() {
    std::map<QString, QString> out;
    for (const QString& b : kAmountBoxes) out[b] = text(b);
    for (int i = 58; i <= 63; ++i) out["Label" + QString::number(i)] = screen->model().text("Label" + QString::number(i));
    return out;
  }
  // Only Label40, Label43, Label62 and Label109 are compared as the widget shows them.
  QString shown(const QString& name) {
    return name.startsWith("Label") && name != "Label40" && name != "Label43" && name != "Label62" &&
                   name != "Label109"
               ? screen->model().text(name)  // not shown in normal use
               : text(name);
  }

};

// Types the case and checks the shown totals, then prints both sheets through the recording
// output. Finally it saves, loads the first slip back and compares every amount box.
TEST_P(EstimateAmountsEndToEndTest, TotalsMatchTheHandCalculationAndSurviveSaveLoadAndPrint) {
  const Case& c = GetParam();
  start();
  type("Text3(9)", "カローラ");
  setDate(c.date);
  type("Combo5", c.vehicleType);
  if (!c.accessories.empty()) pickAccessories(c.accessories);
  for (const auto& [name, typed] : c.typed) type(name, typed);
  box("Text3(9)")->setFocus(Qt::TabFocusReason);  // no amount box holds the focus (it would show its plain entry text)
  QApplication::processEvents();

  for (const auto& [name, expected] : c.shown) EXPECT_EQ(shown(name), expected) << c.what << ": " << name.toStdString();
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  const auto before = amountBoxes();

  // F4 must send exactly one page model to the output.
  key(Qt::Key_F4);
  ASSERT_EQ(output.models.size(), 1u);
  const auto& page = output.models[0].pages.at(0);
  QStringList notPrinted;
  for (const auto& [item, name] : kPrintedBoxes) {
    const auto* printed = page.find(item);
    if (!printed) {
      // A missing item fails the test unless it is a t10_ row of a slip with no payment count
      // typed in Text10(3).
      if (!(item.startsWith("t10_") && before.at("Text10(3)").isEmpty())) notPrinted << item;  // no plan, no rows
      continue;
    }
    // The welfare vehicle's zero rate makes fill print the tax-free text in l62, so its "0" is not
    // compared.
    if (item == "l62" && before.at("Label62") == "0" && c.vehicleType == "福祉車両") continue;  // printed as tax-free
    EXPECT_EQ(printed->text, before.at(name)) << c.what << ": printed " << item.toStdString();
  }

  EXPECT_TRUE(notPrinted.isEmpty()) << c.what << ": not printed " << notPrinted.join(" ").toStdString();

  // The tax-separate sheet (right button): its tax total is the screen's,
  // and the cash sale amount and the total payment print as shown.
  QWidget* print = box("PrintB");
  // A right-button release at the button's centre, with no button still held, is sent straight to
  // PrintB.
  const QPointF at = QPointF(print->rect().center());
  QMouseEvent release(QEvent::MouseButtonRelease, at, print->mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
  QApplication::sendEvent(print, &release);
  ASSERT_EQ(output.models.size(), 2u);
  const auto& separate = output.models[1].pages.at(0);
  for (const auto& [item, name] : std::vector<std::pair<QString, QString>>{
           {sheetitem::TotalTax, "Label62"}, {"t5_7", "Text5(7)"}, {"l40", "Label40"}}) {
    const auto* printed = separate.find(item);
    ASSERT_TRUE(printed) << item.toStdString();
    const QString expected = before.at(name) == "0" ? QString() : before.at(name);  // printed "#,###"
    EXPECT_EQ(printed->text, expected) << c.what << ": tax-separate " << item.toStdString();
  }

  // F12 saves the slip as 000001 and the window moves on to 000002. Picking 000001 in the slip
  // list and answering Yes to F3's question loads it back.
  key(Qt::Key_F12);
  ASSERT_EQ(text("Label999"), "000002");
  estimatetest::pickInSlipList("000001");
  msgBoxes().queueAnswers({platform::mb::Yes});
  key(Qt::Key_F3);
  ASSERT_EQ(text("Label999"), "000001");
  const auto after = amountBoxes();
  // Every amount box and Labels 58 to 63 must read as they did before the save.
  for (const auto& [name, value] : before) EXPECT_EQ(after.at(name), value) << c.what << ": loaded " << name.toStdString();
  EXPECT_EQ(text("Combo5"), c.vehicleType);
}

// One test instance per entry of kCases.
INSTANTIATE_TEST_SUITE_P(Estimates, EstimateAmountsEndToEndTest, ::testing::ValuesIn(kCases));

}  // namespace
