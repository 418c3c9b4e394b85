// The conversion of a previous-version data folder whose main database holds
// N saved estimates (each with three accessory lines, two equipment lines and
// a tax row), beside sqlite3's own `.import` of the same rows as CSV into the
// same empty tables, in the same run; then the table reader on the real Jet
// files of the tests.
//
//   DOLKA_BENCH_SLIPS=100000 bench_convert
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

#include "bench/benchsupport.h"
#include "care/conversion.h"
#include "care/tests/conversion_fixture.h"
#include "common/dbconn.h"
#include "platform/tablereader.h"

namespace {

using namespace conversion_fixture;
using care_fixture::dataFolder;

// Adds `count` rows of `table` with the values the tests use, row numbers from `first`.
void addRows(bench::Sqlite& db, const QString& table, int first, int count) {
  // The columns come from the main database's schema in their declared order, so the statement
  // gets one quoted name and one "?" per column, and each row binds its values in that same order.
  const schema::Table* t = schema::findTable(schema::DatabaseKind::Main, table);
  QStringList names, marks;
  for (const auto& c : t->columns) names << platform::quoteName(c.name), marks << "?";
  const QByteArray sql = ("INSERT INTO " + table + " (" + names.join(",") + ") VALUES (" + marks.join(",") + ")").toUtf8();
  sqlite3_stmt* st = db.statement(sql.constData());
  // Parameter numbers restart at 1 for each row because SQLite counts bound parameters from 1.
  for (int n = first; n < first + count; ++n) {
    int i = 1;
    for (const auto& c : t->columns) {
      const QVariant v = sample(c, n);
      if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        // The UTF-8 bytes are bound with their exact length, and SQLITE_TRANSIENT makes SQLite
        // take its own copy before `text` goes out of scope.
        sqlite3_bind_text(st, i++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, i++, v.toDouble());
      } else {
        // Anything that is neither text nor a double is bound as a 64-bit integer, so a null
        // variant becomes 0.
        sqlite3_bind_int64(st, i++, v.toLongLong());
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.handle()));
    // The reset lets the one prepared statement run again for the next row; every column is bound
    // again, so no old values carry over.
    sqlite3_reset(st);
  }
}

// Every listed table of a database as CSV files for sqlite3 (outside the timing).
qint64 exportCsv(const QString& dbPath, const QStringList& tables, const QString& folder) {
  // The total counts rows across all listed tables, and the caller divides it by time for rows per
  // second.
  qint64 rows = 0;
  auto reader = platform::TableReader::open(dbPath);
  for (const QString& t : tables) {
    QFile out(folder + "/" + t + ".csv");
    out.open(QIODevice::WriteOnly);
    reader->readRows(reader->findTable(t), [&](const QVariantList& row) {
      QStringList cells;
      for (const QVariant& v : row) {
        QString s = v.toString();
        // A cell is quoted only when it holds a quote, comma, CR or LF, and inner quotes are
        // doubled: a"b is written as "a""b".
        const bool quote = s.contains('"') || s.contains(',') || s.contains('\r') || s.contains('\n');
        cells << (quote ? "\"" + s.replace("\"", "\"\"") + "\"" : s);
      }
      out.write((cells.join(",") + "\n").toUtf8());
      ++rows;
    });
  }
  return rows;
}

}  // namespace

// Converts a data folder of the largest benchmark size three times, each time timed against
// sqlite3 importing the same rows as CSV into fresh empty tables, then times the table reader on
// two Jet files.
TEST(BenchConvert, AgainstSqliteImport) {
  const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
  if (sqlite3.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
  // This is the last listed size; with DOLKA_BENCH_SLIPS=10000,100000 it is 100000.
  const int slips = bench::benchSizes().last();
  care_fixture::install();
  QDir().mkpath(dataFolder() + "/tmp");
  installOld();
  {
    bench::Sqlite old(oldFolder() + "/dolka5.mdb");
    old.run("BEGIN");
    // For 100000 slips this adds 100000 + 300000 + 200000 + 100000 = 700000 rows, numbered from
    // 10, in one transaction.
    addRows(old, "mitumori", 10, slips);
    addRows(old, "mit_op1", 10, 3 * slips);
    addRows(old, "mit_op2", 10, 2 * slips);
    addRows(old, "tax_op2", 10, slips);
    old.run("COMMIT");
  }
  const QString csv = testsupport::testFolder() + "/csv";
  QDir().mkpath(csv + "/main");
  QDir().mkpath(csv + "/schedule");
  const qint64 rows = exportCsv(oldFolder() + "/dolka5.mdb", care::Conversion::mainTables(), csv + "/main") +
                      exportCsv(oldFolder() + "/dolka5yot.mdb", care::Conversion::scheduleTables(), csv + "/schedule");
  // The empty databases are read once, so every run's reference starts from the same empty tables.
  const QByteArray emptyMain = care_fixture::mainDatabase(), emptySchedule = care_fixture::scheduleDatabase();
  std::printf("%d slips: %lld rows, old main database %.1f MB\n", slips, rows,
              double(QFile(oldFolder() + "/dolka5.mdb").size()) / 1e6);

  std::vector<bench::Sample> sys, ref;
  for (int run = 0; run < 3; ++run) {
    // A Yes is queued for the message box answered during the run.
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    care::Conversion c;
    sys.push_back(bench::measure([&] { c.run(); }));
    ASSERT_EQ(c.state(), care::Conversion::Completed) << testsupport::msgBoxes().texts().join("\n").toStdString();
    common::resetDbModule();

    // sqlite3 imports the same rows into the same empty tables.
    for (auto [name, bytes] : {std::pair{"main", emptyMain}, std::pair{"schedule", emptySchedule}}) {
      // The reference files are rewritten from the empty bytes before the timing starts.
      const QString target = testsupport::testFolder() + "/ref-" + name + ".db";
      QFile::remove(target);
      QFile f(target);
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
      f.close();
    }
    QProcess p;
    bench::Sample s = bench::measure([&] {
      for (auto [name, tables] : {std::pair{"main", care::Conversion::mainTables()},
                                  std::pair{"schedule", care::Conversion::scheduleTables()}}) {
        QString script = ".mode csv\nBEGIN;\n";
        // %3 is used twice, once for the file name and once for the target table; every import for
        // one database runs inside one BEGIN/COMMIT.
        for (const QString& t : tables) script += QString(".import '%1/%2/%3.csv' %3\n").arg(csv, name, t);
        script += "COMMIT;\n";
        p.start(sqlite3, {testsupport::testFolder() + "/ref-" + name + ".db"});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        // One QProcess serves both databases in turn, so each run has to finish before the next
        // start.
        ASSERT_TRUE(p.waitForFinished(600000));
      }
    });
    // The child's processor time is not this process's, so only wall time is compared on both
    // sides.
    s.cpu = 0;
    sys.back().cpu = 0;
    ref.push_back(s);
  }
  bench::report("conversion (wall only)", sys, ref);
  std::vector<double> sw, rw;
  for (const auto& s : sys) sw.push_back(s.wall);
  for (const auto& s : ref) rw.push_back(s.wall);
  // Medians are in milliseconds: 700000 rows in 3500 ms comes to 200000 rows per second.
  std::printf("rows per second: conversion %.0f, sqlite3 .import %.0f\n", rows / (bench::median(sw) / 1000),
              rows / (bench::median(rw) / 1000));

  // The reader on the real Jet files.
  const QString fixtures = qEnvironmentVariable("DOLKA_SOURCE_DIR", QString(DOLKA_SOURCE) ) + "/platform/tests/fixtures/jet/";
  for (const char* file : {"nwind.mdb", "DateTestDatabase.mdb"}) {
    qint64 jetRows = 0;
    const bench::Sample read = bench::measure([&] {
      auto r = platform::TableReader::open(fixtures + file);
      // The timing covers opening the file as well as reading every table's rows.
      for (const QString& t : r->tables()) r->readRows(t, [&](const QVariantList&) { ++jetRows; });
    });
    std::printf("Jet %s: %lld rows in %.1f ms, %.0f rows per second\n", file, jetRows, read.wall,
                jetRows / (read.wall / 1000));
  }
}
