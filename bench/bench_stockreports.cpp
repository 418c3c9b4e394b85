// The stock list's three reports to PDF for 1,000 and 10,000 unsold cars
// (the picture list with a picture per car), each from its database rows to
// the finished file, beside the same pages drawn straight onto a QPdfWriter
// (the rows read with SQLite's C API, each text, tint and picture painted
// at its place), with the memory the run holds beside the page model's own:
//
//   DOLKA_BENCH_CARS=1000,10000 bench_stockreports
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "bench/benchsupport.h"
#include "lists/stockreports.h"
#include "platform/db.h"
#include "platform/report/fonts.h"
#include "platform/report/output.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

using lists::StockReport;

namespace {

QList<int> carCounts() {
  QList<int> out;
  for (const QString& n : qEnvironmentVariable("DOLKA_BENCH_CARS", "1000,10000").split(','))
    if (n.toInt() > 0) out << n.toInt();
  return out;
}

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

QString stockDatabase(int cars) {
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

// What the straight drawing of a report paints: its columns, where each
// prints in its band, the band's height and how many bands a page holds.
struct Straight {
  const char* sql;
  std::vector<QPointF> places;
  double bandHeight;
  int perPage;
  bool landscape;
  int pictureColumn = -1;  // the column naming the picture file
};

Straight straightOf(StockReport report) {
  switch (report) {
    case StockReport::List:
      return {"SELECT idate, t1_1, t1_2, t1_3, km, t1_4, syonen, gasu, date42, t2, hanbai FROM zaiko "
              "WHERE delfr = 0 ORDER BY idate, iden_no, rowid",
              {{0, 220}, {1205, 220}, {2764, 220}, {5102, 220}, {6165, 220}, {7157, 220}, {8787, 220},
               {9567, 220}, {10630, 220}, {11835, 220}, {14244, 220}},
              315, 28, true};
    case StockReport::Costs:
      return {"SELECT idate, t1_1, t1_2, t3_1, t3_2 + t3_3 + t3_4 + t3_5, t3_6 + t3_7, t3_8, t3_9 + t3_10 + t3_11, "
              "t3_12, l27 FROM zaiko WHERE delfr = 0 ORDER BY idate, iden_no, rowid",
              {{0, 220}, {1417, 220}, {2976, 220}, {5598, 220}, {7157, 220}, {8504, 220}, {9921, 220},
               {11268, 220}, {12614, 220}, {14031, 220}},
              315, 28, true};
    case StockReport::Pictures:
      return {"SELECT t1_1, t1_2, t1_4, syonen, gasu, date42, km, t1_3, hanbai, pic_print FROM zaiko "
              "WHERE delfr = 0 ORDER BY idate, iden_no, rowid",
              {{3969, 291}, {3969, 716}, {3969, 1141}, {3969, 1566}, {5882, 1566}, {8858, 291}, {8929, 645},
               {8858, 1000}, {9000, 1560}},
              2055, 7, false, 9};
  }
  return {};
}

void drawStraight(const QString& pdf, bench::Sqlite& sqlite, const Straight& s, const QString& folder, int cars) {
  QPdfWriter writer(pdf);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  writer.setResolution(1440);
  QPainter painter(&writer);
  painter.setFont(QFont(platform::report::fontFamilyFor(QStringLiteral("ＭＳ Ｐ明朝")), 11));
  const int pages = (cars + s.perPage - 1) / s.perPage;
  const double width = s.landscape ? 15520 : 10701;
  const auto header = [&](int page) {
    painter.fillRect(QRectF(1440, 0, 3960, 540), QColor(192, 192, 255));
    painter.drawText(QPointF(1500, 400), "在庫一覧");
    painter.drawText(QPointF(6480, 400), "2025年6月30日作成");
    painter.drawText(QPointF(1800, 900), "株式会社　サンプル自動車");
    painter.drawText(QPointF(11790, 900), QString("%1／%2ページ").arg(page).arg(pages));
    painter.drawLine(QPointF(0, 1346), QPointF(width, 1346));
  };
  sqlite3_stmt* st = sqlite.statement(s.sql);
  sqlite3_reset(st);
  int row = 0;
  header(1);
  const QSize box = (QSizeF(2835, 2055) * 150.0 / 1440.0).toSize();
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (row > 0 && row % s.perPage == 0) {
      writer.newPage();
      header(row / s.perPage + 1);
    }
    const double top = 1700 + (row % s.perPage) * s.bandHeight;
    if (row % 2 == 0) painter.fillRect(QRectF(0, top, width, s.bandHeight), QColor(251, 248, 210));
    for (size_t c = 0; c < s.places.size(); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, int(c)));
      painter.drawText(s.places[c] + QPointF(0, top), QString::fromUtf8(text ? text : ""));
    }
    if (s.pictureColumn >= 0) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, s.pictureColumn));
      QImageReader reader(folder + "/" + QString::fromUtf8(name ? name : ""));
      reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio));
      const QImage picture = reader.read();
      painter.drawImage(QRectF(0, top, 2835, 2835.0 * picture.height() / std::max(1, picture.width())), picture);
      painter.drawRect(QRectF(0, top, 2835, 2055));
    }
    ++row;
  }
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
  const platform::report::SettingsReader setting = [](const QString& key) {
    return key == QLatin1String("MyCompany_MyName") ? QStringLiteral("株式会社　サンプル自動車") : QString();
  };
  const QString pdf = testsupport::testFolder() + "/stock.pdf";
  const struct {
    StockReport report;
    const char* name;
  } reports[] = {{StockReport::List, "在庫一覧"}, {StockReport::Costs, "金額一覧"}, {StockReport::Pictures, "写真一覧"}};
  for (int cars : carCounts()) {
    const QString folder = pictureFolder(cars);
    const QString path = stockDatabase(cars);
    platform::Database db = platform::Database::open(path);
    bench::Sqlite sqlite(path);
    for (const auto& r : reports) {
      std::vector<bench::Sample> system, reference;
      double held = 0, model = 0;
      double steps[3] = {};  // rows read, laid out, written
      int pages = 0;
      for (int i = 0; i < 3; ++i) {
        malloc_trim(0);
        const double before = bench::residentMegabytes();
        system.push_back(bench::measure([&] {
          lists::StockReports stock;
          platform::report::ReportRows rows;
          platform::report::SheetRun run;
          steps[0] += bench::measure([&] { rows = lists::stockReportRows(db, {}); }).wall;
          steps[1] += bench::measure([&] { run = stock.run(r.report, rows, setting, folder); }).wall;
          steps[2] += bench::measure([&] { platform::report::writePdf(run.model, pdf); }).wall;
          held = std::max(held, bench::residentMegabytes() - before);
          model = modelMegabytes(run.model);
          pages = run.model.pageCount();
        }));
        reference.push_back(bench::measure([&] { drawStraight(pdf, sqlite, straightOf(r.report), folder, cars); }));
      }
      bench::report(QString("%1 of %2 cars (%3 pages) to PDF").arg(r.name).arg(cars).arg(pages), system, reference);
      std::printf("  of the system's time: rows read %.1f ms, laid out %.1f ms, PDF written %.1f ms\n", steps[0] / 3,
                  steps[1] / 3, steps[2] / 3);
      std::printf("  memory held after the PDF %.1f MB, the page model's own %.1f MB\n", held, model);
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory of the whole run %.1f MB\n", usage.ru_maxrss / 1024.0);
}
