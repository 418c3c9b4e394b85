// Save, load and delete of an estimate, and the slip list, on databases of
// saved estimates (made by bench_fill), each beside SQLite doing the same data
// movement through its C API on one warm connection, in the same run:
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=10000,100000 bench_slips
//
// The system works on one copy of the database, the reference on another, so
// that their work rows do not meet; the runs alternate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTableView>

#include <cstdio>
#include <string>

#include "bench/benchsupport.h"
#include "common/dbconn.h"
#include "pickers/host.h"
#include "pickers/pickcontext.h"
#include "pickers/slip_list_view.h"
#include "slips/slipcolumns.h"
#include "slips/sliplifecycle.h"
#include "slips/sliptakeoverwindows.h"
#include "testsupport/testsupport.h"

using bench::Sample;

namespace {

constexpr int kRuns = 200;

QString numberText(int n) { return QString("%1").arg(n, 6, 10, QChar('0')); }

// The work row's columns the writers fill, for the reference's one update.
std::vector<QString> writtenColumns() {
  std::vector<QString> out;
  for (const slips::SlipColumn& c : slips::slipColumns())
    if (c.usedOn(slips::SlipKind::Estimate) && c.section != slips::Section::None &&
        std::find(out.begin(), out.end(), c.column) == out.end())
      out.push_back(c.column);
  return out;
}

// The reference side: the same statements the estimate's life runs, each
// prepared once, in the same transactions.
class Reference {
 public:
  explicit Reference(const QString& path) : db_(path) {
    const std::vector<QString> columns = writtenColumns();
    std::string sets, reads;
    for (const QString& c : columns) {
      sets += (sets.empty() ? "" : ", ") + ("\"" + c.toStdString() + "\" = ?");
      reads += (reads.empty() ? "" : ", ") + ("\"" + c.toStdString() + "\"");
    }
    writeRow_ = "UPDATE mit_tmp SET " + sets + " WHERE rowid = (SELECT max(rowid) FROM mit_tmp)";
    readWritten_ = "SELECT " + reads + " FROM mit_tmp";
    std::string names = "den_no, mdate, tax, t12_6, t10_2, dtax, yobi2", marks = "?, ?, ?, ?, ?, 0, 1";
    for (int i = 1; i <= 8; ++i) names += ", co7_" + std::to_string(i), marks += ", ?";
    for (int i = 1; i <= 13; ++i) names += ", t7_" + std::to_string(i), marks += ", ?";
    for (int i = 1; i <= 8; ++i) names += ", t8_" + std::to_string(i), marks += ", ?";
    newRow_ = "INSERT INTO mit_tmp (" + names + ") VALUES (" + marks + ")";
    newSlip();
  }

  // What the clerk typed: outside the timing, as for the system.
  void type(int i) {
    const QString number = number_;
    db_.run("INSERT INTO mit_t_op1 (den_no, na, kin) VALUES (?, 'フロアマット', 25000)", {number});
    db_.run("INSERT INTO mit_t_op1 (den_no, na, kin) VALUES (?, 'ドアバイザー', 25000)", {number});
    db_.run("INSERT INTO mit_t_op1 (den_no, na, kin) VALUES (?, 'ナビゲーション', 25000)", {number});
    db_.run("INSERT INTO mit_t_op2 (den_no, na, kin) VALUES (?, '寒冷地仕様', 50000)", {number});
    db_.run("INSERT INTO mit_t_op2 (den_no, na, kin) VALUES (?, 'サンルーフ', 50000)", {number});
    db_.run("INSERT INTO tax_op2 (den_no, co, na, car1) VALUES (?, '01', '普通車', 39500)", {number});
    db_.run("UPDATE mit_tmp SET t3_2 = ?, t3_9 = 'カローラ', t5_1 = 1800000, l70 = ?",
            {QString("顧客　%1").arg(i), number});
    written_.clear();
    sqlite3_stmt* st = db_.statement(readWritten_.c_str());
    sqlite3_reset(st);
    if (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        written_.push_back(sqlite3_column_type(st, c) == SQLITE_NULL
                               ? QString()
                               : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
    sqlite3_reset(st);
  }

  // F12: the whole row written, then stored under its number, then a new slip.
  void save() {
    db_.run("BEGIN IMMEDIATE");
    db_.run(writeRow_.c_str(), written_);
    db_.run("COMMIT");
    db_.run("BEGIN IMMEDIATE");
    db_.readAll("SELECT COUNT(*) FROM mitumori WHERE den_no = ?", {number_});
    const int counter = readCounter();
    db_.run("UPDATE ini SET ini_na = ? WHERE ini_co = 'System_DenNo'", {QString::number(counter + 1)});
    db_.run("INSERT INTO mitumori SELECT * FROM mit_tmp");
    db_.run("UPDATE mit_t_op1 SET den_no = ?", {number_});
    db_.run("INSERT INTO mit_op1 SELECT * FROM mit_t_op1");
    db_.run("UPDATE mit_t_op2 SET den_no = ?", {number_});
    db_.run("INSERT INTO mit_op2 SELECT * FROM mit_t_op2");
    db_.run("COMMIT");
    newSlip();
  }

  // Picking a saved slip: its rows into the work tables, then the row read.
  void load(const QString& number) {
    db_.run("BEGIN IMMEDIATE");
    db_.run("DELETE FROM mit_tmp");
    db_.run("INSERT INTO mit_tmp SELECT * FROM mitumori WHERE den_no = ?", {number});
    db_.run("DELETE FROM mit_t_op1");
    db_.run("DELETE FROM mit_t_op2");
    db_.run("INSERT INTO mit_t_op1 SELECT * FROM mit_op1 WHERE den_no = ?", {number});
    db_.run("INSERT INTO mit_t_op2 SELECT * FROM mit_op2 WHERE den_no = ?", {number});
    db_.run("COMMIT");
    db_.readAll("SELECT rowid, * FROM mit_tmp");
    db_.readAll("SELECT COUNT(*) FROM tax_op2 WHERE den_no = ?", {number});
    number_ = number;
  }

  // Deleting the loaded slip, then a new slip.
  void remove() {
    db_.run("BEGIN IMMEDIATE");
    db_.run("DELETE FROM mitumori WHERE den_no = ?", {number_});
    db_.run("DELETE FROM mit_op1 WHERE den_no = ?", {number_});
    db_.run("DELETE FROM mit_op2 WHERE den_no = ?", {number_});
    db_.run("COMMIT");
    newSlip();
  }

 private:
  int readCounter() {
    sqlite3_stmt* st = db_.statement("SELECT ini_na FROM ini WHERE ini_co = 'System_DenNo'");
    sqlite3_reset(st);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 1;
    sqlite3_reset(st);
    return n;
  }

  void newSlip() {
    db_.run("BEGIN IMMEDIATE");
    db_.run("DELETE FROM mit_t_op1");
    db_.run("DELETE FROM mit_t_op2");
    db_.run("DELETE FROM mit_tmp");
    number_ = numberText(readCounter());
    std::vector<QString> values = {number_, "2025/06/30", "0.1", "山田", "6"};
    for (int i = 0; i < 8 + 13 + 8; ++i) values.push_back(i == 0 ? "希望番号" : QString());
    db_.run(newRow_.c_str(), values);
    db_.run("DELETE FROM tax_op2 WHERE den_no = ?1 AND NOT EXISTS (SELECT 1 FROM mitumori WHERE den_no = ?1)",
            {number_});
    db_.run("COMMIT");
    db_.readAll("SELECT rowid, * FROM mit_tmp");
  }

  bench::Sqlite db_;
  std::string writeRow_, readWritten_, newRow_;
  std::vector<QString> written_;
  QString number_;
};

QString copyOf(const QString& source, const QString& name) {
  const QString path = testsupport::testFolder() + "/" + name;
  QFile::remove(path);
  if (!QFile::copy(source, path)) ADD_FAILURE() << "cannot copy " << source.toStdString();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

int countOf(const QString& path) {
  bench::Sqlite db(path);
  sqlite3_stmt* st = db.statement("SELECT COUNT(*) FROM mitumori");
  return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
}

void lifecycle(int slipsHeld) {
  const QString source = bench::estimatesPath(slipsHeld);
  ASSERT_TRUE(QFile::exists(source)) << source.toStdString() << ": run bench_fill first";
  const int held = countOf(source);
  const QString systemPath = copyOf(source, "system.mdb");
  Reference reference(copyOf(source, "reference.mdb"));
  bench::useMainDatabase(systemPath);
  slips::SlipLifecycle slip(slips::estimateFamily());
  slip.New_p();

  std::vector<Sample> sys, ref;
  for (int i = 0; i < kRuns; ++i) {
    bench::typeSlip(slip, i);
    reference.type(i);
    sys.push_back(bench::measure([&] { ASSERT_EQ(slip.save(), slips::SaveResult::Saved); }));
    ref.push_back(bench::measure([&] { reference.save(); }));
  }
  bench::report(QString("save a new estimate (%1 held)").arg(held), sys, ref);

  sys.clear(), ref.clear();
  std::vector<Sample> sysDelete, refDelete;
  for (int i = 0; i < kRuns; ++i) {
    const QString number = numberText(1 + int((qint64(i) * 7919) % held));
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    sys.push_back(bench::measure([&] { ASSERT_TRUE(slip.load(number)); }));
    ref.push_back(bench::measure([&] { reference.load(number); }));
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    sysDelete.push_back(bench::measure([&] { ASSERT_TRUE(slip.deleteSlip()); }));
    refDelete.push_back(bench::measure([&] { reference.remove(); }));
  }
  bench::report(QString("load a saved estimate (%1 held)").arg(held), sys, ref);
  bench::report(QString("delete the loaded estimate (%1 held)").arg(held), sysDelete, refDelete);
  common::resetDbModule();
}

void slipList(int slipsHeld) {
  const QString source = bench::estimatesPath(slipsHeld);
  ASSERT_TRUE(QFile::exists(source)) << source.toStdString() << ": run bench_fill first";
  const QString path = copyOf(source, "list.mdb");
  bench::useMainDatabase(path);
  bench::Sqlite reference(path);
  const char* query =
      "SELECT co, den_no, mdate, t3_9, t3_10, t3_2 FROM mitumori ORDER BY CAST(den_no AS INTEGER) COLLATE BINARY "
      "DESC, den_no DESC";
  std::vector<Sample> sys, ref;
  double memory = 0;
  int shown = 0, read = 0;
  for (int i = 0; i < 15; ++i) {
    pickers::PickContext pick;
    pick.Win_Mode = "mit";
    const double before = bench::residentMegabytes();
    {
      pickers::SlipListView view(slips::pickHostOf(slips::estimateFamily()), pick);
      sys.push_back(bench::measure([&] {
        view.open();  // shows the window, builds the list, fills the grid
        QApplication::processEvents();  // the first paint
      }));
      memory = std::max(memory, bench::residentMegabytes() - before);
      shown = int(view.model().list().rows.size());
      view.form().hide();
    }
    ref.push_back(bench::measure([&] { read = reference.readAll(query); }));
  }
  EXPECT_EQ(shown, read);
  bench::report(QString("slip list F3, %1 slips shown").arg(shown), sys, ref);
  std::printf("%-44s memory after opening: %.1f MB above the start\n", "slip list F3", memory);
  common::resetDbModule();
}

QList<int> sizes() {
  QString counts = qEnvironmentVariable("DOLKA_BENCH_SLIPS");
  if (counts.isEmpty()) counts = "10000";
  QList<int> out;
  for (const QString& c : counts.split(',')) out << c.toInt();
  return out;
}

}  // namespace

TEST(BenchSlips, SaveLoadDelete) {
  for (int n : sizes()) lifecycle(n);
}

TEST(BenchSlips, SlipList) {
  for (int n : sizes()) slipList(n);
}
