// Every list sheet prints its widest rows whole and readable: amounts at the
// edge of the range, either sign, and their totals over many rows; names and
// other texts as long as their column or the box they are typed into holds.
#include <gtest/gtest.h>

#include <functional>

#include "lists/orderlistreport.h"
#include "lists/registerreport.h"
#include "lists/stockreports.h"
#include "listsfixture.h"
#include "testsupport/printedtexts.h"

using namespace lists;
using namespace liststest;

namespace {

QString full(int characters) { return testsupport::widestText(characters); }

class ListSheetsWidestTest : public ListsTest {
 protected:
  // A sale of the order list: every text of the slip as long as its column.
  void addOrder(int n, qint64 amount) {
    const Values base = {{"den_no", QString::number(100000 + n)}, {"date", "2025/06/10"}, {"t12_3", "2025/06/30"},
                         {"com4", full(10)}};
    schema::fixtures::addRow(db, "tyumon", schema::fixtures::widestValues("tyumon", base, amount, {"t12_3"}));
  }
  // A register row: the stock's car name (20 characters), the entry's boxes
  // (20 bytes, 10 for the third), the buyer's name and address of a sale.
  void addRegisterRow(int n, qint64 amount) {
    Values values = {{"den_no", QString::number(n)}, {"kden_no", QString::number(900000 + n)},
                     {"kdate", "2025/03/01"}, {"kodate", "2025/04/01"}, {"t1_1", full(20)},
                     {"t2", amount}, {"op1", "買受"}, {"a_del", 0}, {"t4_7", full(10)}, {"t4_10", full(10)},
                     {"t4_11", full(20)}, {"t4_8", full(30)}, {"t4_9", full(30)}};
    for (int i = 1; i <= 6; ++i) values.emplace_back(QString("t4_%1").arg(i), full(i == 3 ? 5 : 10));
    schema::fixtures::addRow(db, "kobutu", values);
  }
  // A stock car: the purchase screen's boxes full (20 characters), every
  // cost at `amount` and their sum as its total.
  void addCar(int n, qint64 amount) {
    Values values = {{"den_no", QString::number(n)}, {"iden_no", QString::number(n)}, {"idate", "2025/03/01"},
                     {"t2", full(20)}, {"syonen", full(7)}, {"gasu", "ガソリン"}, {"km", amount},
                     {"hanbai", amount}, {"l27", 12 * amount}, {"date42", "2027/03/01"}, {"delfr", 0},
                     {"jiko", 1}, {"ps", 1}, {"pw", 1}, {"aw", 1}, {"sr", 1}, {"st", 1}, {"kawa", 1}, {"ab", 1},
                     {"tv", 1}, {"nabi", 1}, {"rsupo", 1}};
    for (int i = 1; i <= 5; ++i) values.emplace_back(QString("t1_%1").arg(i), full(20));
    for (int i = 1; i <= 12; ++i) values.emplace_back(QString("t3_%1").arg(i), amount);
    schema::fixtures::addRow(db, "zaiko", values);
  }
};

TEST_F(ListSheetsWidestTest, TheWidestRowsAndTheirTotalsPrintWholeAndReadable) {
  const int rows = 40;  // over several pages, so the totals add up many amounts
  const QDate first(2025, 1, 1), last(2025, 12, 31);
  const struct {
    const char* sheet;
    std::function<void(int, qint64)> add;
    std::function<platform::report::SheetRun()> run;
    QStringList wholeOnly = {};  // boxes too narrow for their full length to be read; they print whole
  } sheets[] = {
      {"order list", [this](int n, qint64 a) { addOrder(n, a); },
       [&] {
         return OrderListReport().run(first, last, orderListRows(db, first, last), settings());
       }},
      {"register", [this](int n, qint64 a) { addRegisterRow(n, a); },
       [this] { return RegisterReport().run(2025, registerRows(db, 2025, true), settings()); }},
      {"stock list", [this](int n, qint64 a) { addCar(n, a); },
       [this] {
         return StockReports().run(StockReport::List, stockReportRows(db, StockReport::List, {}), settings(),
                                   testsupport::testFolder());
       },
       {"txtt1_3"}},  // the transmission: 20 characters in 1,063 twips print at 5 points
      {"stock costs", [this](int n, qint64 a) { addCar(n, a); },
       [this] {
         return StockReports().run(StockReport::Costs, stockReportRows(db, StockReport::Costs, {}), settings(),
                                   testsupport::testFolder());
       }},
      {"stock pictures", [this](int n, qint64 a) { addCar(n, a); },
       [this] {
         return StockReports().run(StockReport::Pictures, stockReportRows(db, StockReport::Pictures, {}),
                                   settings(), testsupport::testFolder());
       }},
  };
  setIni("MyCompany_MyName", full(30));
  for (const auto& sheet : sheets) {
    for (const qint64 amount : {999999999LL, -999999999LL}) {
      SCOPED_TRACE(std::string(sheet.sheet) + " " + std::to_string(amount));
      for (const char* table : {"tyumon", "kobutu", "zaiko"}) db.execute(QString("DELETE FROM ") + table);
      for (int n = 1; n <= rows; ++n) sheet.add(n, amount);
      const platform::report::SheetRun run = sheet.run();
      ASSERT_GT(run.model.pageCount(), 1);
      testsupport::expectWholeAndReadable(
          run.model, QString(sheet.sheet).replace(' ', '-') + "_" + QString::number(amount), sheet.wholeOnly);
    }
  }
}

// A right-aligned value (an amount) ends at its box's right edge; a value
// in the next box that begins at that edge runs straight on from its last
// digit: the mileage 123,456 beside the colour 2トーン printed 123,4562トーン.
// Every such pair of boxes on one line keeps a little room between them.
// A caption after an amount (Ｋｍ) is its unit and may follow it closely; an
// amount after an amount keeps its own room at its left.
TEST(ListSheetLayout, NoAmountRunsIntoTheValueBesideIt) {
  constexpr double kRoomTwips = 45;  // the room the painter keeps inside a box beside its neighbour
  const struct {
    const char* sheet;
    const platform::report::SheetDesign& design;
  } sheets[] = {{"order list", orderListSheet()},
                {"register", registerSheet()},
                {"stock list", stockReportSheet(StockReport::List)},
                {"stock costs", stockReportSheet(StockReport::Costs)},
                {"stock pictures", stockReportSheet(StockReport::Pictures)}};
  using platform::report::ItemKind;
  for (const auto& [sheet, design] : sheets) {
    for (const auto& amount : design.rows) {
      if (amount.kind != ItemKind::Field || amount.align != platform::report::HAlign::Right || amount.hidden)
        continue;
      for (const auto& next : design.rows) {
        const bool sameLine = next.band == amount.band && next.rect.top() < amount.rect.bottom() &&
                              amount.rect.top() < next.rect.bottom();
        if (&next == &amount || next.kind != ItemKind::Field || next.align != platform::report::HAlign::Left ||
            next.hidden || !sameLine)
          continue;
        const double room = next.rect.left() - amount.rect.right();
        EXPECT_FALSE(room > -1 && room < kRoomTwips)
            << sheet << ": " << amount.name.toStdString() << " ends " << room << " twips before "
            << next.name.toStdString() << " begins";
      }
    }
  }
}

}  // namespace

