// The list reports to PDF: a year's register and a period's order list,
// each from its database rows to the finished file, beside the same pages
// drawn straight onto a QPdfWriter (the rows read with SQLite's C API, each
// header text, heading, field, rule and tint of the layout painted at its
// place in its font and pen; bench/straightsheet.h):
//
//   DOLKA_BENCH_REGISTER=5000 DOLKA_BENCH_ORDERS=50000 [DOLKA_BENCH_RUNS=3] bench_reports
#include <gtest/gtest.h>

#include <cstdio>

#include "bench/benchsupport.h"
#include "bench/straightsheet.h"
#include "lists/orderlistreport.h"
#include "lists/registerreport.h"
#include "platform/db.h"
#include "platform/report/output.h"
#include "schema/fixtures.h"

namespace {

// Builds the bench database at a path named by both counts, with registerRows kobutu rows and then
// orders tyumon rows. Numbers are zero-padded to six digits, so i = 42 gives "000042". Dates cycle
// through 2024 as 2024/01/01 plus i % 366 days, so i = 365 gives 2024/12/31 and i = 366 wraps back
// to 2024/01/01. Every row therefore falls inside the year both reports ask for.
QString fillDatabase(int registerRows, int orders) {
  const QString path = bench::benchFolder() + QString("/reports-%1-%2.mdb").arg(registerRows).arg(orders);
  platform::Database db = schema::fixtures::makeDatabase(path, schema::DatabaseKind::Main);
  // All rows of both tables are added under one transaction, which is committed only once both
  // loops are done.
  platform::Transaction tx(db);
  for (int i = 0; i < registerRows; ++i)
    schema::fixtures::addRow(db, "kobutu",
                             {{"den_no", QString("%1").arg(i, 6, 10, QChar('0'))}, {"kden_no", QString::number(i)},
                              {"kdate", QDate(2024, 1, 1).addDays(i % 366).toString("yyyy/MM/dd")},
                              {"t1_1", "カローラ"}, {"t4_11", "白　セダン"}, {"t2", 1250000 + i}, {"op1", "買受"},
                              {"t4_1", "山田　太郎"}, {"t4_2", "東京都港区芝公園１－２－３"}, {"t4_6", "運転免許書"},
                              {"t4_3", "45"}, {"t4_4", "会社員"}, {"a_del", 0}});
  for (int i = 0; i < orders; ++i)
    schema::fixtures::addRow(db, "tyumon",
                             {{"den_no", QString("%1").arg(i, 6, 10, QChar('0'))},
                              {"date", QDate(2024, 1, 1).addDays(i % 366).toString("yyyy/MM/dd")},
                              {"t3_2", "山田　太郎"}, {"t12_1", "山田　花子"}, {"t3_9", "カローラ"}, {"t3_10", "1.5G"},
                              {"t12_3", "2024/02/01"}, {"com4", "1、現金"}, {"t5_7", 1000000 + i}, {"t12_6", "佐藤"}});
  // Without this commit the transaction is still open when it leaves scope, and the rows would not
  // be there when the test opens the file.
  tx.commit();
  return path;
}

}  // namespace

TEST(BenchReports, ListReportsToPdf) {
  const int registerRows = bench::envCount("DOLKA_BENCH_REGISTER", 5000);
  const int orders = bench::envCount("DOLKA_BENCH_ORDERS", 50000);
  const int runs = bench::envCount("DOLKA_BENCH_RUNS", 3);  // each side, alternating; the median is reported
  // The system reads through platform::Database while the reference uses bench::Sqlite, but both
  // open the same filled file.
  const QString path = fillDatabase(registerRows, orders);
  platform::Database db = platform::Database::open(path);
  bench::Sqlite sqlite(path);
  // Kept in $DOLKA_BENCH_DIR when set, to compare the two sides' pages.
  const auto pdfOf = [](const char* side, const char* report) {
    return bench::benchFolder() + QString("/%1-%2.pdf").arg(side, report);
  };

  // This is the printing date without zero padding, so 3 June 2025 reads "2025年6月3日". The order
  // sheet's Field3 below pads the same date to "2025年06月03日".
  const QString today = QDate::currentDate().toString("yyyy年M月d日");
  // This table gives each layout item its source for the straight drawing: either fixed text or a
  // column of the current row.
  const bench::StraightSheet registerPages{
      .design = &lists::registerSheet(),
      .sources = {{.item = "Label1", .text = "古 物 台 帳"}, {.item = "Label99", .text = bench::kCompanyName},
                  {.item = "Field3", .text = today}, {.item = "Field24", .text = "2024年1月1日"},
                  {.item = "Field25", .text = "2024年12月31日"}, {.item = "Field4", .column = "kdate"},
                  {.item = "Field5", .column = "kodate"}, {.item = "Label113", .column = "op1"},
                  {.item = "txtt4_8", .column = "t7"}, {.item = "txtt4_9", .column = "t6"}}};
  // The query selects the sheet's own columns plus the five that registerPages reads by name.
  // Dates are stored as yyyy/MM/dd text, so the BETWEEN compares them in date order as plain
  // strings. Rows with a_del of 0 or NULL count as not deleted.
  const QByteArray registerSql =
      ("SELECT " + (platform::report::sheetColumns(lists::registerSheet()) << "kdate" << "kodate" << "op1" << "t6" << "t7")
                       .join(", ") +
       " FROM kobutu WHERE kdate BETWEEN '2024/01/01' AND '2024/12/31' AND (a_del = 0 OR a_del IS NULL) "
       "ORDER BY kdate, den_no")
          .toUtf8();
  const platform::report::SettingsReader registerSetting = bench::setupSettings(lists::registerSheet());
  bench::compare(
      QString("register of %1 rows to PDF").arg(registerRows),
      [&] {
        lists::RegisterReport report;
        // The system side builds the report model from the 2024 rows and then writes it out. The
        // reference side below draws the same rows straight from the statement.
        const auto run = report.run(2024, lists::registerRows(db, 2024, false), registerSetting);
        platform::report::writePdf(run.model, pdfOf("system", "register"));
      },
      [&] {
        bench::drawStraightSheet(pdfOf("reference", "register"), registerPages,
                                 sqlite.statement(registerSql.constData()), registerRows);
      },
      runs);

  const bench::StraightSheet orderPages{
      .design = &lists::orderListSheet(),
      .sources = {{.item = "Label1", .text = "受注一覧印刷"}, {.item = "Label99", .text = bench::kCompanyName},
                  {.item = "Field3", .text = QDate::currentDate().toString("yyyy年MM月dd日")},
                  {.item = "Field24", .text = "2024年01月01日"}, {.item = "Field25", .text = "2024年12月31日"}},
      .everyRowTinted = true};
  // Unlike the register, the order query has no deleted-row filter. The range and the date, den_no
  // order match the register's.
  const QByteArray orderSql = ("SELECT " + platform::report::sheetColumns(lists::orderListSheet()).join(", ") +
                               " FROM tyumon WHERE date BETWEEN '2024/01/01' AND '2024/12/31' ORDER BY date, den_no")
                                  .toUtf8();
  const platform::report::SettingsReader orderSetting = bench::setupSettings(lists::orderListSheet());
  bench::compare(
      QString("order list of %1 orders to PDF").arg(orders),
      [&] {
        lists::OrderListReport report;
        const QDate first(2024, 1, 1), last(2024, 12, 31);
        // The period passed to the report is the same 2024/01/01 to 2024/12/31 range that orderSql
        // selects, so both sides draw the same orders.
        const auto run = report.run(first, last, lists::orderListRows(db, first, last), orderSetting);
        platform::report::writePdf(run.model, pdfOf("system", "orders"));
      },
      [&] {
        bench::drawStraightSheet(pdfOf("reference", "orders"), orderPages, sqlite.statement(orderSql.constData()),
                                 orders);
      },
      runs);
  std::printf("peak resident memory %.1f MB\n", bench::residentMegabytes());
}
