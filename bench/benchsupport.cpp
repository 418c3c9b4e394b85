/*
 * Shared helpers for the benchmarks: the folder and file names they use, the slip kinds, sizes and
 * counts read from the environment, the seeded databases they run on, and the timing and printing
 * of a side-by-side result. Slip databases are filled through the slip lifecycle and MainDb(),
 * while the stock, register and customer databases are filled row by row through the Sqlite
 * wrapper inside keptDatabase, which builds once and reuses the file on later runs. A measurement
 * goes measure → median → report, and compare alternates the two sides for a given number of runs.
 * Sqlite prepares each statement once and keeps it until the wrapper is destroyed.
 */
#include "bench/benchsupport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include <unistd.h>

#include "common/dbconn.h"
#include "schema/fixtures.h"
#include "slips/slipfamily.h"
#include "slips/sliplifecycle.h"
#include "testsupport/testsupport.h"

namespace bench {

// DOLKA_BENCH_DIR, created with its parents when missing, so kept databases and PDFs survive
// between runs; otherwise the test folder.
QString benchFolder() {
  const QString dir = qEnvironmentVariable("DOLKA_BENCH_DIR");
  if (dir.isEmpty()) return testsupport::testFolder();
  QDir().mkpath(dir);
  return dir;
}

// The programKey and slip count name the file, e.g. a key "estimate" with 10000 slips gives
// "<folder>/estimate-10000.mdb".
QString slipsPath(const slips::SlipFamily& kind, int slips) {
  return benchFolder() + QString("/%1-%2.mdb").arg(kind.programKey).arg(slips);
}

QString estimatesPath(int slips) { return slipsPath(slips::estimateFamily(), slips); }

// An empty DOLKA_BENCH_KINDS gives all three kinds. Otherwise only exact programKey matches are
// kept, unknown names are ignored, and the order stays estimate, sale, new car whatever order the
// variable lists them in.
std::vector<const slips::SlipFamily*> benchKinds() {
  const QString named = qEnvironmentVariable("DOLKA_BENCH_KINDS");
  std::vector<const slips::SlipFamily*> out;
  for (const slips::SlipFamily* kind : {&slips::estimateFamily(), &slips::saleFamily(), &slips::newCarFamily()})
    if (named.isEmpty() || named.split(',').contains(kind->programKey)) out.push_back(kind);
  return out;
}

QList<int> benchSizes() { return envCounts("DOLKA_BENCH_SLIPS", "10000"); }

// An unset, non-numeric, zero or negative value all give the fallback.
int envCount(const char* name, int fallback) {
  const int n = qEnvironmentVariableIntValue(name);
  return n > 0 ? n : fallback;
}

// Only positive entries are kept, so "1000,x,0,500" gives {1000, 500}. The fallback list is used
// only when none is left, and it is parsed without that check.
QList<int> envCounts(const char* name, const char* fallback) {
  QList<int> out;
  for (const QString& c : qEnvironmentVariable(name).split(','))
    if (c.toInt() > 0) out << c.toInt();
  if (out.isEmpty())
    for (const QString& c : QString::fromLatin1(fallback).split(',')) out << c.toInt();
  return out;
}

// Writes these ini rows (System_DenNo set to nextNumber) into the file's ini table through its own
// connection, before the file is made the main database.
void addSlipSettings(const QString& dbPath, int nextNumber) {
  platform::Database db = platform::Database::open(dbPath);
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, QString>>{
           {"System_DenNo", QString::number(nextNumber)}, {"Sinsya_SDenNo", "900001"},
           {"Syokiti_Kappu", "True"}, {"Syokiti_Tantousya", "山田"}, {"Syokiti_Riritu", "6"},
           {"Syokiti_Na6_1", "自動車税種別割"}, {"Syokiti_Na6_2", "軽自動車税種別割"},
           {"Syokiti_Na5_1", "希望番号"}, {"Syokiti_Suu7_1", "30000"}, {"Syokiti_Suu7_4", "15,000"},
           {"Syokiti_Suu8_2", "2750"}, {"System_Picture_Del", "False"}})
    schema::fixtures::addRow(db, "ini", {{"ini_co", key}, {"ini_na", value}});
}

// The db module is reset before MainDb() is replaced, so later MainDb() calls in the fill and the
// benches reach this file.
void useMainDatabase(const QString& path) {
  common::resetDbModule();
  common::MainDb() = platform::Database::open(path);
}

namespace {

// What the option-line windows and the tax frame write for a slip.
void addLinesAndTaxRow(slips::SlipLifecycle& slip) {
  // Per slip: three op1 lines at 25000 each, two op2 lines at 50000 each and one tax_op2 row, all
  // under the slip's number, which is also written to field l70.
  platform::Database& db = common::MainDb();
  const slips::SlipTables& work = slip.family().work;
  const QString number = slip.record().slipNumber();
  for (const char* name : {"フロアマット", "ドアバイザー", "ナビゲーション"})
    db.execute("INSERT INTO " + work.op1 + " (den_no, na, kin) VALUES (?, ?, ?)",
               {number, QString::fromUtf8(name), 25000});
  for (const char* name : {"寒冷地仕様", "サンルーフ"})
    db.execute("INSERT INTO " + work.op2 + " (den_no, na, kin) VALUES (?, ?, ?)",
               {number, QString::fromUtf8(name), 50000});
  db.execute("INSERT INTO tax_op2 (den_no, co, na, car1) VALUES (?, '01', '普通車', 39500)", {number});
  slip.record().setField("l70", number);
}

}  // namespace

// Only the customer name varies with i; the car, price and line rows are the same for every slip.
void typeSlip(slips::SlipLifecycle& slip, int i) {
  slip.record().setField("t3_2", QString("顧客　%1").arg(i));
  slip.record().setField("t3_9", "カローラ");
  slip.record().setField("t3_10", "1.5G ハイブリッド");
  slip.record().setField("t5_1", "1,800,000");
  addLinesAndTaxRow(slip);
}

// The file is always deleted and rebuilt, unlike the kept databases. One lifecycle is started with
// New_p once and saved repeatedly, and the first failed save throws. Progress is printed every
// 5000 saves.
void fillSlips(const slips::SlipFamily& kind, const QString& path, int slips) {
  QFile::remove(path);
  schema::fixtures::makeDatabase(path, schema::DatabaseKind::Main);
  addSlipSettings(path, 1);
  useMainDatabase(path);
  // The generator only: its own figures do not count, so it need not wait for the disk.
  common::MainDb().execute("PRAGMA synchronous = OFF");
  slips::SlipLifecycle slip(kind);
  slip.New_p();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < slips; ++i) {
    typeSlip(slip, i);
    if (slip.save() != slips::SaveResult::Saved) throw std::runtime_error("save failed");
    if ((i + 1) % 5000 == 0)
      std::printf("  %d slips saved, %.2f ms a save\n", i + 1, double(timer.elapsed()) / (i + 1)), std::fflush(stdout);
  }
  common::resetDbModule();
}

// CPU is the whole process's CPU time, so work on other threads counts too; both results are in
// milliseconds.
Sample measure(const std::function<void()>& run) {
  timespec cpu0{}, cpu1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  QElapsedTimer wall;
  wall.start();
  run();
  const double w = double(wall.nsecsElapsed()) / 1e6;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  return {w, double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6};
}

// Takes the upper middle of an even count, so {1, 2, 3, 4} gives 3. An empty list gives 0, which
// also covers a step missing from every run.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall and CPU medians are taken separately, so they may come from different runs.
Sample median(const std::vector<Sample>& runs) {
  std::vector<double> wall, cpu;
  for (const Sample& s : runs) wall.push_back(s.wall), cpu.push_back(s.cpu);
  return {median(wall), median(cpu)};
}

// Each ratio is system over reference, printed as 0 when the reference median is 0; n counts the
// system samples.
void report(const QString& operation, const std::vector<Sample>& system, const std::vector<Sample>& reference) {
  const Sample sys = median(system), ref = median(reference);
  const double a = sys.wall, b = ref.wall, c = sys.cpu, d = ref.cpu;
  std::printf("%-44s system %9.3f ms  reference %9.3f ms  ratio %5.2f   (cpu %8.3f / %8.3f ms = %5.2f)  n=%zu\n",
              operation.toUtf8().constData(), a, b, b > 0 ? a / b : 0.0, c, d, d > 0 ? c / d : 0.0,
              system.size());
  std::fflush(stdout);
}

// The two sides are interleaved run by run, so slow drift in caches or machine load falls on both
// sides rather than on one.
void compare(const QString& operation, const std::function<void()>& system, const std::function<void()>& reference,
             int runs) {
  std::vector<Sample> sys, ref;
  for (int i = 0; i < runs; ++i) {
    sys.push_back(measure(system));
    ref.push_back(measure(reference));
  }
  report(operation, sys, ref);
}

// Opened as the system opens its own: one thread, no locking per call.
Sqlite::Sqlite(const QString& path) {
  // NOMUTEX drops SQLite's per-connection locking, which holds only while one thread uses the
  // wrapper; a failed open throws with the path.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + path.toStdString());
  // Waits up to three seconds on a locked file before a call fails with busy.
  sqlite3_busy_timeout(db_, 3000);
}

Sqlite::~Sqlite() {
  for (auto& [sql, st] : kept_) sqlite3_finalize(st);
  sqlite3_close(db_);
}

// Looks the sql up in kept_ first, so repeated calls reuse one prepared statement. A new one is
// prepared with the persistent hint and finalized only in the destructor; a prepare error throws
// with the message and the SQL.
sqlite3_stmt* Sqlite::statement(const char* sql) {
  for (auto& [text, st] : kept_)
    if (text == sql) return st;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
  kept_.emplace_back(sql, st);
  return st;
}

// Reset first, so a statement left mid-step by an earlier call starts over. A null QString binds
// SQL NULL; SQLITE_TRANSIENT makes SQLite copy the text, since utf8 dies at the end of each pass.
sqlite3_stmt* Sqlite::bound(const char* sql, const std::vector<QString>& values) {
  sqlite3_stmt* st = statement(sql);
  sqlite3_reset(st);
  for (size_t i = 0; i < values.size(); ++i) {
    const QByteArray utf8 = values[i].toUtf8();
    if (values[i].isNull()) sqlite3_bind_null(st, int(i + 1));
    else sqlite3_bind_text(st, int(i + 1), utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  }
  return st;
}

// Steps to the end, discarding any rows; an error throws. The statement is reset on success so the
// next bound() starts clean.
void Sqlite::run(const char* sql, const std::vector<QString>& values) {
  sqlite3_stmt* st = bound(sql, values);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
  sqlite3_reset(st);
}

// Every column of every row is read, text as text with its byte count and anything else as int64,
// so the reference side pays for fetching values, not just for stepping. Returns the row count,
// which the benches compare with the system's row count.
int Sqlite::readAll(const char* sql, const std::vector<QString>& values) {
  sqlite3_stmt* st = bound(sql, values);
  int rows = 0;
  size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (sqlite3_column_type(st, i) == SQLITE_TEXT) {
        sqlite3_column_text(st, i);
        bytes += size_t(sqlite3_column_bytes(st, i));
      } else {
        bytes += size_t(sqlite3_column_int64(st, i) & 1);
      }
    }
  }
  sqlite3_reset(st);
  // Storing the sum in a volatile keeps the compiler from dropping the column reads as unused.
  [[maybe_unused]] static volatile size_t sink;
  sink = bytes;
  return rows;
}

QString keptMainDatabase(const QString& name, const std::function<void(Sqlite&)>& fill) {
  return keptDatabase(name, schema::DatabaseKind::Main, fill);
}

// An existing file is returned as is, so later runs skip the fill. Otherwise it is built under
// ".part" and renamed only after COMMIT, so a fill that throws leaves no file at the final path,
// and the next run removes the part and starts over.
QString keptDatabase(const QString& name, schema::DatabaseKind kind, const std::function<void(Sqlite&)>& fill) {
  const QString path = benchFolder() + "/" + name;
  if (QFile::exists(path)) return path;
  const QString part = path + ".part";
  QFile::remove(part);
  // The schema is made and its handle closed before the Sqlite wrapper opens the same file.
  schema::fixtures::makeDatabase(part, kind).close();
  {
    Sqlite db(part);
    // One transaction for the whole fill, so rows are not committed one by one.
    db.run("BEGIN");
    fill(db);
    db.run("COMMIT");
  }
  QFile::rename(part, path);
  return path;
}

namespace {
const char* const kNames[] = {"クラウン", "カローラ", "プリウス", "マークX", "フィット", "ノート", "セレナ",
                              "ハイエース", "アクア", "タント", "ワゴンR", "ステップワゴン"};
const char* const kFuels[] = {"ガソリン", "軽油", "ハイブリッド", "電気"};
}  // namespace

// Car i gets date day (i * 37) % 3650 from 2015/01/01 and price 500000 + (i * 7919) % 5000000; car
// 1 gets day 37 and 507919. The names cycle through twelve, so each is a twelfth of the cars.
// Every tenth car has delfr = 1, so 90,000 of 100,000 pass the lists' delfr = 0 filter.
QString stockDatabase(int cars) {
  return keptMainDatabase(QString("stock-%1.mdb").arg(cars), [cars](Sqlite& db) {
    for (int i = 0; i < cars; ++i) {
      const int day = (i * 37) % 3650;
      const QString date = QDate(2015, 1, 1).addDays(day).toString("yyyy/MM/dd");
      const QString no = QString("%1").arg(i + 1, 6, 10, QChar('0'));
      db.run("INSERT INTO zaiko (den_no, iden_no, idate, t1_1, t1_2, t1_3, t1_4, syonen, date42, gasu, hanbai, "
             "delfr, pic_print) VALUES (?, ?, ?, ?, 'G ツーリング', 'AT', 'パールホワイト', 'H30', '2026/05/31', ?, ?, ?, ?)",
             {no, no, date, QString::fromUtf8(kNames[i % 12]), QString::fromUtf8(kFuels[i % 4]),
              QString::number(500000 + (i * 7919) % 5000000), QString::number(i % 10 == 0 ? 1 : 0),
              no + "_240101120000.jpg"});
    }
  });
}

namespace {
const char* const kFamilyNames[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村", "小林", "加藤",
                                    "吉田", "山本", "松本", "井上", "木村", "林"};
const char* const kGivenNames[] = {"太郎", "花子", "一郎", "美咲", "健太", "陽子", "翔", "由美"};
const char* const kTowns[] = {"東京都千代田区", "大阪府大阪市北区", "愛知県名古屋市中区", "福岡県福岡市博多区",
                              "北海道札幌市中央区", "宮城県仙台市青葉区"};

// A person's name, the same for the same i.
QString personName(int i) {
  // 16 family names × 8 given names give 128 distinct names; i = 17 gives the second family and
  // second given name.
  return QString::fromUtf8(kFamilyNames[i % 16]) + "　" + QString::fromUtf8(kGivenNames[(i / 16) % 8]);
}

QString dayOf(int i, int rows) {
  // Spreads row i evenly over ten years: with 1000 rows, i = 500 falls on day 1825. The qint64
  // keeps i × 3650 from overflowing, and max(rows, 1) avoids dividing by zero.
  return QDate(2015, 1, 1).addDays(int(qint64(i) * 3650 / std::max(rows, 1))).toString("yyyy/MM/dd");
}

// Zero-padded to width, e.g. code(7, 3) gives "007".
QString code(int n, int width) { return QString("%1").arg(n, width, 10, QChar('0')); }
}  // namespace

QString registerDatabase(int rows) {
  return keptMainDatabase(QString("register-%1.mdb").arg(rows), [rows](Sqlite& db) {
    // Taken in day by day over ten years, numbered as the stock cars are.
    for (int i = 0; i < rows; ++i) {
      const QString no = code(500001 + i, 6);
      // Every third row (i % 3 == 0) stays unsold, with empty buyer, state, date and person
      // fields. Sold rows take the date of row i + 30, capped at the last row. Every twentieth row
      // has a_del = 1.
      const bool sold = i % 3 != 0;
      db.run("INSERT INTO kobutu (den_no, iden_no, idate, kden_no, kdate, t1_1, t2, t4_1, t4_2, t4_7, t4_9, t4_10, "
             "t4_11, op1, kodate, t6, a_del, pic_print) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {no, no, dayOf(i, rows), no, dayOf(i, rows), QString::fromUtf8(kNames[i % 12]),
              QString::number(300000 + (i * 7919) % 3000000), personName(i), QString::fromUtf8(kTowns[i % 6]),
              QString::fromUtf8(i % 4 ? "買受" : "委託"), sold ? QString::fromUtf8("株式会社オート") : QString(),
              sold ? QString::fromUtf8("売却") : QString(), QString::fromUtf8("特徴なし"),
              QString::fromUtf8("買受"), sold ? dayOf(std::min(i + 30, rows - 1), rows) : QString(),
              sold ? personName(i + 7) : QString(), QString::number(i % 20 == 0 ? 1 : 0), no + "_240101120000.jpg"});
    }
    // Buy-back contracts, numbered from 800001 in date order.
    for (int i = 0; i < rows / 3; ++i) {
      const QString no = code(800001 + i, 6);
      db.run("INSERT INTO kaitori (den_no, aden_no, adate, t1_1, t1_2, t3_2, t3_3) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {no, no, dayOf(i, rows / 3), QString::fromUtf8(kNames[i % 12]), QString::fromUtf8("G ツーリング"),
              personName(i), QString::fromUtf8(kTowns[i % 6])});
    }
    for (const char* table : {"fuzoku", "tokubetu"})
      for (int i = 1; i <= 99; ++i)
        db.run((std::string("INSERT INTO ") + table + " (co, na, kin) VALUES (?, ?, ?)").c_str(),
               {code(i, 2), QString::fromUtf8("品名 %1").arg(i), QString::number(1000 * i)});
    for (int i = 1; i <= 9999; ++i)
      db.run("INSERT INTO syohi (co, na) VALUES (?, ?)", {code(i, 4), QString::fromUtf8("諸費用 %1").arg(i)});
    for (int i = 1; i <= 40; ++i)
      db.run("INSERT INTO tax_op1 (co, na) VALUES (?, ?)", {code(i, 2), QString::fromUtf8("税保険 %1").arg(i)});
  });
}

QString customerDatabase(int customers) {
  return keptDatabase(QString("customers-%1.mdb").arg(customers), schema::DatabaseKind::Maintenance,
                      [customers](Sqlite& db) {
    for (int i = 0; i < customers; ++i)
      db.run("INSERT INTO tokui (co, kn, na, mail, addres01, tel1) VALUES (?, ?, ?, ?, ?, ?)",
             {code(i + 1, 6), QString::fromUtf8("ヤマダ"), personName(i), QString("c%1@example.jp").arg(i + 1),
              QString::fromUtf8(kTowns[i % 6]) + QString::number(i % 500), "03-0000-0000"});
    // A customer's cars, added as they came in: codes in that order.
    const int vehicles = customers + customers / 2;
    for (int i = 0; i < vehicles; ++i) {
      const int owner = int((qint64(i) * 7919) % customers);
      db.run("INSERT INTO syaryo (co, na, siyouna, tokco1, meika, syamei, syano, syonen) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {code(i + 1, 7), personName(owner), personName(owner + i % 3), code(owner + 1, 6),
              QString::fromUtf8("トヨタ"), QString::fromUtf8(kNames[i % 12]), QString("ABC-%1").arg(i),
              "H30"});
    }
    for (int i = 1; i <= 30; ++i)
      db.run("INSERT INTO hoken (co, na) VALUES (?, ?)", {code(i, 3), QString::fromUtf8("保険会社 %1").arg(i)});
    for (int i = 1; i <= 50; ++i)
      db.run("INSERT INTO tantou (co, na) VALUES (?, ?)", {code(i, 3), personName(i)});
  });
}

double residentMegabytes() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  // The second field of /proc/self/statm is resident pages, converted with the system page size;
  // an unreadable or short file gives 0.
  return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

}  // namespace bench
