// The list reports to PDF: a year's register and a period's order list,
// each from its database rows to the finished file, beside the same pages
// drawn straight onto a QPdfWriter (the rows read with SQLite's C API, each
// text and rule painted at its place):
//
//   DOLKA_BENCH_REGISTER=5000 DOLKA_BENCH_ORDERS=50000 bench_reports
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

#include "bench/benchsupport.h"
#include "lists/orderlistreport.h"
#include "lists/registerreport.h"
#include "platform/db.h"
#include "platform/report/fonts.h"
#include "platform/report/output.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace {

int envCount(const char* name, int fallback) {
  const int n = qEnvironmentVariableIntValue(name);
  return n > 0 ? n : fallback;
}

QString fillDatabase(int registerRows, int orders) {
  const QString path = bench::benchFolder() + QString("/reports-%1-%2.mdb").arg(registerRows).arg(orders);
  platform::Database db = schema::fixtures::makeDatabase(path, schema::DatabaseKind::Main);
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
  tx.commit();
  return path;
}

// The reference: the rows' texts painted at their places, `perPage` bands
// a page, with the band's rule under each.
void drawStraight(const QString& pdf, bench::Sqlite& sqlite, const char* sql, const std::vector<QString>& values,
                  const std::vector<QPointF>& places, double bandHeight, int perPage,
                  const std::vector<double>& verticals) {
  QPdfWriter writer(pdf);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setResolution(1440);
  QPainter painter(&writer);
  painter.setFont(QFont(platform::report::fontFamilyFor(QStringLiteral("ＭＳ Ｐ明朝")), 10));
  sqlite3_stmt* st = sqlite.statement(sql);
  sqlite3_reset(st);
  for (size_t i = 0; i < values.size(); ++i) {
    const QByteArray v = values[i].toUtf8();
    sqlite3_bind_text(st, int(i + 1), v.constData(), v.size(), SQLITE_TRANSIENT);
  }
  int row = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (row > 0 && row % perPage == 0) writer.newPage();
    const double top = 1700 + (row % perPage) * bandHeight;
    if (row % 2 == 0) painter.fillRect(QRectF(0, top, 15520, bandHeight), QColor(251, 248, 210));
    for (double x : verticals) painter.drawLine(QPointF(x, top), QPointF(x, top + bandHeight));
    for (size_t c = 0; c < places.size() && int(c) < sqlite3_column_count(st); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, int(c)));
      painter.drawText(places[c] + QPointF(0, top), QString::fromUtf8(text ? text : ""));
    }
    painter.drawLine(QPointF(0, top + bandHeight - 20), QPointF(15520, top + bandHeight - 20));
    ++row;
  }
}

std::vector<QPointF> placesOf(const std::vector<double>& lefts, double line) {
  std::vector<QPointF> out;
  for (double left : lefts) out.emplace_back(left, line);
  return out;
}

}  // namespace

TEST(BenchReports, ListReportsToPdf) {
  const int registerRows = envCount("DOLKA_BENCH_REGISTER", 5000);
  const int orders = envCount("DOLKA_BENCH_ORDERS", 50000);
  const QString path = fillDatabase(registerRows, orders);
  platform::Database db = platform::Database::open(path);
  bench::Sqlite sqlite(path);
  const platform::report::SettingsReader setting = [](const QString&) { return QString(); };
  const QString pdf = testsupport::testFolder() + "/report.pdf";

  std::vector<bench::Sample> system, reference;
  for (int i = 0; i < 3; ++i) {
    system.push_back(bench::measure([&] {
      lists::RegisterReport report;
      const auto run = report.run(2024, lists::registerRows(db, 2024, false), setting);
      platform::report::writePdf(run.model, pdf);
    }));
    reference.push_back(bench::measure([&] {
      drawStraight(pdf, sqlite,
                   "SELECT kden_no, t1_1, t4_1, t4_6, t4_3, t4_11, t4_2, t4_5, t4_4, op1, t2 FROM kobutu "
                   "WHERE kdate BETWEEN ? AND ? AND (a_del = 0 OR a_del IS NULL) ORDER BY kdate, den_no",
                   {"2024/01/01", "2024/12/31"},
                   placesOf({0, 1276, 5031, 7512, 9921, 1276, 5031, 7512, 9921, 0, 3827}, 200), 870, 11,
                   {1235, 4975, 7465, 9865, 12860, 11480, 11551});
    }));
  }
  bench::report(QString("register of %1 rows to PDF").arg(registerRows), system, reference);

  system.clear();
  reference.clear();
  for (int i = 0; i < 3; ++i) {
    system.push_back(bench::measure([&] {
      lists::OrderListReport report;
      const QDate first(2024, 1, 1), last(2024, 12, 31);
      const auto run = report.run(first, last, lists::orderListRows(db, first, last), setting);
      platform::report::writePdf(run.model, pdf);
    }));
    reference.push_back(bench::measure([&] {
      drawStraight(pdf, sqlite,
                   "SELECT den_no, date, t3_2, t12_1, t3_9, t3_10, t12_3, com4, t5_7, t12_6 FROM tyumon "
                   "WHERE date BETWEEN ? AND ? ORDER BY date, den_no",
                   {"2024/01/01", "2024/12/31"},
                   placesOf({0, 709, 1843, 4039, 6094, 8362, 10488, 11693, 13039, 14315}, 300), 420, 23, {});
    }));
  }
  bench::report(QString("order list of %1 orders to PDF").arg(orders), system, reference);
  std::printf("peak resident memory %.1f MB\n", bench::residentMegabytes());
}
