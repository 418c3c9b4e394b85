// The stock list's three reports to PDF for 1,000 and 10,000 unsold cars
// (the picture list with a picture per car), each from its database rows to
// the finished file, beside the same pages drawn straight onto a QPdfWriter
// (the rows read with SQLite's C API, each text, rule, tint and picture of
// the layout painted at its place in its font and pen; bench/straightsheet.h),
// with the memory the run holds beside the page model's own:
//
//   DOLKA_BENCH_CARS=1000,10000 [DOLKA_BENCH_REPORTS=在庫一覧,金額一覧] [DOLKA_BENCH_RUNS=3] bench_stockreports
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "bench/benchsupport.h"
#include "bench/straightsheet.h"
#include "lists/stockreports.h"
#include "platform/db.h"
#include "platform/report/output.h"
#include "schema/fixtures.h"

using lists::StockReport;

namespace {

// The picture folder: one camera-sized picture and a name of its own for
// each car (hard links, so each car's picture is read from its own file).
QString pictureFolder(int cars) {
  const QString folder = bench::benchFolder() + "/stock-pictures";
  QDir().mkpath(folder);
  const QString first = folder + "/car000001.jpg";
  if (!QFile::exists(first)) {
    QImage photo(1280, 960, QImage::Format_RGB32);
    QPainter p(&photo);
    for (int y = 0; y < 960; y += 40)
      p.fillRect(0, y, 1280, 40, QColor::fromHsv((y / 40) * 15 % 360, 120, 220));
    p.setPen(Qt::black);
    p.setFont(QFont("IPAPGothic", 120));
    p.drawText(photo.rect(), Qt::AlignCenter, "在庫車");
    p.end();
    photo.save(first, "JPG", 85);
  }
  for (int i = 2; i <= cars; ++i) {
    const QString name = folder + QString("/car%1.jpg").arg(i, 6, 10, QChar('0'));
    if (!QFile::exists(name)) ::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData());
  }
  return folder;
}

QString stockReportsDatabase(int cars) {
  return bench::keptMainDatabase(QString("stockreports-%1.mdb").arg(cars), [cars](bench::Sqlite& db) {
    for (int i = 0; i < cars; ++i) {
      const QString no = QString("%1").arg(i + 1, 6, 10, QChar('0'));
      db.run("INSERT INTO zaiko (den_no, iden_no, idate, t1_1, t1_2, t1_3, t1_4, km, syonen, gasu, date42, t2, "
             "hanbai, t3_1, t3_2, t3_3, t3_4, t3_5, t3_6, t3_7, t3_8, t3_9, t3_10, t3_11, t3_12, l27, ps, aw, "
             "nabi, delfr, pic_print) VALUES (?, ?, ?, 'クラウン', '2.5 ロイヤルサルーン', 'AT', 'パールホワイト', "
             "?, '2019', 'ガソリン', '2026/05/31', 'オートオークション', ?, ?, 15000, 20000, 3000, 5000, 39500, "
             "24600, 12300, 1000, 2000, 3000, 55000, ?, 1, 1, 1, 0, ?)",
             {no, no, QDate(2015, 1, 1).addDays(i % 3650).toString("yyyy/MM/dd"), QString::number(10000 + i),
              QString::number(1500000 + i), QString::number(1200000 + i), QString::number(1380400 + i),
              QString("car%1.jpg").arg(i + 1, 6, 10, QChar('0'))});
    }
  });
}

// The straight drawing of a report: its layout's items, the texts the
// report's start and fill write, and its statement.
struct Straight {
  bench::StraightSheet sheet;
  QByteArray sql;
};

Straight straightOf(StockReport report, const QString& folder) {
  const QString today = QDate::currentDate().toString("yyyy年M月d日");
  const platform::report::SheetDesign& design = lists::stockReportSheet(report);
  Straight s{.sheet = {.design = &design,
                       .sources = {{.item = "Label99", .text = bench::kCompanyName},
                                   {.item = "Field3", .text = today}},
                       .pictureFolder = folder},
              .sql = {}};
  QStringList columns = platform::report::sheetColumns(design);
  std::vector<bench::StraightSource>& sources = s.sheet.sources;
  switch (report) {
    case StockReport::List:
      sources.push_back({.item = "Label1", .text = "在庫車両一覧印刷"});
      sources.push_back({.item = "Field4", .column = "idate"});
      sources.push_back({.item = "Field5", .column = "date42"});
      columns << "idate" << "date42";
      break;
    case StockReport::Costs:
      sources.push_back({.item = "Label1", .text = "在庫金額一覧印刷"});
      sources.push_back({.item = "Field4", .column = "idate"});
      columns << "idate" << "t3_2 + t3_3 + t3_4 + t3_5 AS g1" << "t3_6 + t3_7 AS g2" << "t3_9 + t3_10 + t3_11 AS g3";
      for (const auto& [item, column] : {std::pair{"Field5", "g1"}, {"Field6", "g2"}, {"Field7", "g3"}})
        sources.push_back({.item = item, .column = column, .format = "#,##0"});
      for (const auto& [item, column] : {std::pair{"Field8", "t3_1"}, {"Field18", "g1"}, {"Field19", "g2"},
                                         {"Field20", "g3"}, {"Field22", "t3_12"}, {"Field21", "l27"}})
        sources.push_back({.item = item, .column = column, .format = "#,##0", .total = true});
      sources.push_back({.item = "Field15", .column = "t3_8", .total = true});
      break;
    case StockReport::Pictures:
      sources.push_back({.item = "Label1", .text = "在庫画像一覧印刷"});
      sources.push_back({.item = "Field5", .column = "date42"});
      sources.push_back({.item = "Field6", .column = "equipment"});
      sources.push_back({.item = "Image1", .column = "pic_print"});
      columns << "date42" << "pic_print"
              << "(CASE WHEN jiko <> 0 THEN '事故車' ELSE '' END || CASE WHEN ps <> 0 THEN ' ＰＳ' ELSE '' END || "
                 "CASE WHEN pw <> 0 THEN ' ＰＷ' ELSE '' END || CASE WHEN aw <> 0 THEN ' ＡＷ' ELSE '' END || "
                 "CASE WHEN sr <> 0 THEN ' ＳＲ' ELSE '' END || CASE WHEN st <> 0 THEN ' ＳＴ' ELSE '' END || "
                 "CASE WHEN kawa <> 0 THEN ' カワ' ELSE '' END || CASE WHEN ab <> 0 THEN ' ＡＢ' ELSE '' END || "
                 "CASE WHEN tv <> 0 THEN ' ＴＶ' ELSE '' END || CASE WHEN nabi <> 0 THEN ' ナビ' ELSE '' END || "
                 "CASE WHEN rsupo <> 0 THEN ' Ｒスポ' ELSE '' END) AS equipment";
      break;
  }
  s.sql = ("SELECT " + columns.join(", ") + " FROM zaiko WHERE delfr = 0 ORDER BY idate, iden_no, rowid").toUtf8();
  return s;
}

// The page model's own memory: its items, their texts and their pictures
// (a picture shared by several items counted once).
double modelMegabytes(const platform::report::PageModel& model) {
  double bytes = 0;
  std::set<qint64> pictures;
  for (const auto& page : model.pages) {
    bytes += sizeof(page) + page.items.capacity() * sizeof(platform::report::ReportItem);
    for (const auto& item : page.items) {
      bytes += (item.text.capacity() + item.name.capacity() + item.dataField.capacity() + item.format.capacity() +
                item.font.family.capacity() + item.imageFile.capacity()) * 2.0;
      if (!item.image.isNull() && pictures.insert(item.image.cacheKey()).second) bytes += item.image.sizeInBytes();
    }
  }
  return bytes / (1024.0 * 1024.0);
}

}  // namespace

TEST(BenchStockReports, ThreeReportsToPdf) {
  // Kept in $DOLKA_BENCH_DIR when set, to compare the two sides' pages.
  const struct {
    StockReport report;
    const char* name;
  } reports[] = {{StockReport::List, "在庫一覧"}, {StockReport::Costs, "金額一覧"}, {StockReport::Pictures, "写真一覧"}};
  // $DOLKA_BENCH_REPORTS: the reports to run (names, comma-separated), else all three.
  // $DOLKA_BENCH_RUNS: the runs of each side, alternating (else 3); the median is reported.
  const int runs = bench::envCount("DOLKA_BENCH_RUNS", 3);
  const QStringList only = qEnvironmentVariable("DOLKA_BENCH_REPORTS").split(',', Qt::SkipEmptyParts);
  for (int cars : bench::envCounts("DOLKA_BENCH_CARS", "1000,10000")) {
    const QString folder = pictureFolder(cars);
    const QString path = stockReportsDatabase(cars);
    platform::Database db = platform::Database::open(path);
    bench::Sqlite sqlite(path);
    for (const auto& r : reports) {
      if (!only.isEmpty() && !only.contains(QString::fromUtf8(r.name))) continue;
      const platform::report::SettingsReader setting = bench::setupSettings(lists::stockReportSheet(r.report));
      const Straight straightPages = straightOf(r.report, folder);
      const QString pdf = bench::benchFolder() + QString("/system-%1.pdf").arg(r.name);
      const QString straight = bench::benchFolder() + QString("/reference-%1.pdf").arg(r.name);
      std::vector<bench::Sample> system, reference;
      double held = 0, model = 0;
      double steps[3] = {};  // rows read, laid out, written
      int pages = 0;
      for (int i = 0; i < runs; ++i) {
        malloc_trim(0);
        const double before = bench::residentMegabytes();
        system.push_back(bench::measure([&] {
          lists::StockReports stock;
          platform::report::ReportRows rows;
          platform::report::SheetRun run;
          steps[0] += bench::measure([&] { rows = lists::stockReportRows(db, r.report, {}); }).wall;
          steps[1] += bench::measure([&] { run = stock.run(r.report, rows, setting, folder); }).wall;
          steps[2] += bench::measure([&] { platform::report::writePdf(run.model, pdf); }).wall;
          held = std::max(held, bench::residentMegabytes() - before);
          model = modelMegabytes(run.model);
          pages = run.model.pageCount();
        }));
        reference.push_back(bench::measure([&] {
          bench::drawStraightSheet(straight, straightPages.sheet, sqlite.statement(straightPages.sql.constData()), cars);
        }));
      }
      bench::report(QString("%1 of %2 cars (%3 pages) to PDF").arg(r.name).arg(cars).arg(pages), system, reference);
      std::printf("  of the system's time: rows read %.1f ms, laid out %.1f ms, PDF written %.1f ms\n", steps[0] / runs,
                  steps[1] / runs, steps[2] / runs);
      std::printf("  memory held after the PDF %.1f MB, the page model's own %.1f MB\n", held, model);
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory of the whole run %.1f MB\n", usage.ru_maxrss / 1024.0);
}
