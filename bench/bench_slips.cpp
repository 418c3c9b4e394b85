// Save, load and delete of a slip, and the slip list, on databases of saved
// estimates, sale slips and new-car records (made by bench_fill), each beside
// SQLite doing the same data movement through its C API on one warm
// connection, in the same run:
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=10000,100000
//   DOLKA_BENCH_KINDS=estimate,salesorder,newcarentry bench_slips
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
#include "slips/slipfamily.h"
#include "slips/sliplifecycle.h"
#include "slips/sliptakeoverwindows.h"
#include "testsupport/testsupport.h"

using bench::Sample;

namespace {

// Each of the 200 rounds times one system call and then one reference call, alternating between
// them.
constexpr int kRuns = 200;

std::string q(const QString& name) { return name.toStdString(); }

// The work row's columns the writers fill, for the reference's one update.
std::vector<QString> writtenColumns(slips::SlipKind kind) {
  // Collects every column the slip kind uses that sits in a section, keeping the first occurrence
  // in slipColumns order. Duplicates are skipped so the reference's single UPDATE binds each
  // column once.
  std::vector<QString> out;
  for (const slips::SlipColumn& c : slips::slipColumns())
    if (c.usedOn(kind) && c.section != slips::Section::None &&
        std::find(out.begin(), out.end(), c.column) == out.end())
      out.push_back(c.column);
  return out;
}

// The reference side: the same statements the slip's life runs, each
// prepared once, in the same transactions.
class Reference {
 public:
  // Every statement text is built once here from the family's work and saved table names.
  // bench::Sqlite then prepares each text on this one connection as it is run.
  Reference(const slips::SlipFamily& kind, const QString& path) : kind_(kind), db_(path) {
    const slips::SlipTables &w = kind.work, &s = kind.saved;
    columns_ = writtenColumns(kind.kind);
    std::string sets, reads;
    for (const QString& c : columns_) {
      // For columns t3_2 and t3_9 this builds `"t3_2" = ?, "t3_9" = ?` and `"t3_2", "t3_9"`, both
      // in columns_ order. That lets written_ bind to the sets by position.
      sets += (sets.empty() ? "" : ", ") + ("\"" + c.toStdString() + "\" = ?");
      reads += (reads.empty() ? "" : ", ") + ("\"" + c.toStdString() + "\"");
    }
    const std::string work = q(w.slip), wop1 = q(w.op1), wop2 = q(w.op2);
    const std::string saved = q(s.slip), sop1 = q(s.op1), sop2 = q(s.op2);
    const std::string counter = "ini_co = '" + q(common::keyName(kind.counterKey)) + "'";
    // Only the work row with the highest rowid is updated.
    writeRow_ = "UPDATE " + work + " SET " + sets + " WHERE rowid = (SELECT max(rowid) FROM " + work + ")";
    readWritten_ = "SELECT " + reads + " FROM " + work;
    // ?1 is bound once and reused for den_no, and for sden_no when that flag is set. The bare ?
    // marks take the following indexes, 2 to 5, then the option columns. dtax and yobi2 are
    // literals, so newSlip passes 5 + 29 values.
    std::string names = "den_no, " + q(kind.dateColumn) + ", tax, t12_6, t10_2, dtax, yobi2",
                marks = "?1, ?, ?, ?, ?, 0, 1";
    // The comma operator appends the column name and its mark together, so names and marks stay in
    // step.
    if (kind.newSlipSetsSdenNo) names += ", sden_no", marks += ", ?1";
    if (kind.newSlipSetsCreditLimit) names += ", yobo3", marks += ", NULL";
    for (int i = 1; i <= 8; ++i) names += ", co7_" + std::to_string(i), marks += ", ?";
    for (int i = 1; i <= 13; ++i) names += ", t7_" + std::to_string(i), marks += ", ?";
    for (int i = 1; i <= 8; ++i) names += ", t8_" + std::to_string(i), marks += ", ?";
    sql_ = {
        .newRow = "INSERT INTO " + work + " (" + names + ") VALUES (" + marks + ")",
        .line1 = "INSERT INTO " + wop1 + " (den_no, na, kin) VALUES (?, ?, ?)",
        .line2 = "INSERT INTO " + wop2 + " (den_no, na, kin) VALUES (?, ?, ?)",
        .taken = "SELECT COUNT(*) FROM " + saved + " WHERE den_no = ?",
        .counter = "SELECT ini_na FROM ini WHERE " + counter,
        .setCounter = "UPDATE ini SET ini_na = ? WHERE " + counter,
        .store = "INSERT INTO " + saved + " SELECT * FROM " + work,
        .number1 = "UPDATE " + wop1 + " SET den_no = ?",
        .store1 = "INSERT INTO " + sop1 + " SELECT * FROM " + wop1,
        .number2 = "UPDATE " + wop2 + " SET den_no = ?",
        .store2 = "INSERT INTO " + sop2 + " SELECT * FROM " + wop2,
        .clearWork = "DELETE FROM " + work,
        .clear1 = "DELETE FROM " + wop1,
        .clear2 = "DELETE FROM " + wop2,
        .load = "INSERT INTO " + work + " SELECT * FROM " + saved + " WHERE den_no = ?",
        .load1 = "INSERT INTO " + wop1 + " SELECT * FROM " + sop1 + " WHERE den_no = ?",
        .load2 = "INSERT INTO " + wop2 + " SELECT * FROM " + sop2 + " WHERE den_no = ?",
        .readWork = "SELECT rowid, * FROM " + work,
        .remove = "DELETE FROM " + saved + " WHERE den_no = ?",
        .remove1 = "DELETE FROM " + sop1 + " WHERE den_no = ?",
        .remove2 = "DELETE FROM " + sop2 + " WHERE den_no = ?",
        .strayTax = "DELETE FROM tax_op2 WHERE den_no = ?1 AND NOT EXISTS (SELECT 1 FROM " + saved +
                    " WHERE den_no = ?1)",
    };
    // Creating the first work row here means type() and save() already have a row to read and
    // update in round 0.
    newSlip();
  }

  // The numbers of the saved slips, oldest first.
  std::vector<QString> savedNumbers() {
    std::vector<QString> out;
    // Rowid order gives the order the slips were stored in. The reset leaves the prepared
    // statement ready for a later step.
    sqlite3_stmt* st = db_.statement(("SELECT den_no FROM " + q(kind_.saved.slip) + " ORDER BY rowid").c_str());
    while (sqlite3_step(st) == SQLITE_ROW)
      out.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_reset(st);
    return out;
  }

  // What the clerk typed: outside the timing, as for the system. The lines
  // and the tax row are written as the pick-up windows write them; the typed
  // boxes are held until the save writes them, as the screen holds them.
  void type(int i) {
    const QString number = number_;
    for (const char* name : {"フロアマット", "ドアバイザー", "ナビゲーション"})
      db_.run(sql_.line1.c_str(), {number, QString::fromUtf8(name), "25000"});
    for (const char* name : {"寒冷地仕様", "サンルーフ"}) db_.run(sql_.line2.c_str(), {number, QString::fromUtf8(name), "50000"});
    db_.run("INSERT INTO tax_op2 (den_no, co, na, car1) VALUES (?, '01', '普通車', 39500)", {number});
    written_.clear();
    sqlite3_stmt* st = db_.statement(readWritten_.c_str());
    sqlite3_reset(st);
    if (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        written_.push_back(sqlite3_column_type(st, c) == SQLITE_NULL
                               ? QString()
                               : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
    sqlite3_reset(st);
    const std::pair<const char*, QString> typed[] = {
        {"t3_2", QString("顧客　%1").arg(i)}, {"t3_9", "カローラ"}, {"t3_10", "1.5G ハイブリッド"},
        {"t5_1", "1800000"}, {"l70", number}};
    for (const auto& [column, value] : typed)
      for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == QLatin1String(column)) written_[c] = value;
  }

  // F12: the whole row written, then stored under its number, then a new slip.
  void save() {
    // The first transaction only writes the held boxes into the work row. The second reserves the
    // number and copies the slip and its two line tables into the saved tables.
    db_.run("BEGIN IMMEDIATE");
    db_.run(writeRow_.c_str(), written_);
    db_.run("COMMIT");
    db_.run("BEGIN IMMEDIATE");
    db_.readAll(sql_.taken.c_str(), {number_});
    const int counter = readCounter();
    // The counter is stored as text one above its read value, so a read of 41 stores "42". newSlip
    // then takes the next number from it.
    db_.run(sql_.setCounter.c_str(), {QString::number(counter + 1)});
    db_.run(sql_.store.c_str());
    // The line rows are renumbered to the slip's number before they are copied, so the saved lines
    // carry the same den_no as the saved slip.
    db_.run(sql_.number1.c_str(), {number_});
    db_.run(sql_.store1.c_str());
    db_.run(sql_.number2.c_str(), {number_});
    db_.run(sql_.store2.c_str());
    db_.run("COMMIT");
    newSlip();
  }

  // Picking a saved slip: its rows into the work tables, then the row read.
  void load(const QString& number) {
    // The work tables are emptied and refilled from the saved rows of that number in one
    // transaction. The row and the tax count are then read outside it.
    db_.run("BEGIN IMMEDIATE");
    db_.run(sql_.clearWork.c_str());
    db_.run(sql_.load.c_str(), {number});
    db_.run(sql_.clear1.c_str());
    db_.run(sql_.clear2.c_str());
    db_.run(sql_.load1.c_str(), {number});
    db_.run(sql_.load2.c_str(), {number});
    db_.run("COMMIT");
    db_.readAll(sql_.readWork.c_str());
    db_.readAll("SELECT COUNT(*) FROM tax_op2 WHERE den_no = ?", {number});
    // Keeping the loaded number is what lets remove() delete this slip.
    number_ = number;
  }

  // Deleting the loaded slip, then a new slip.
  void remove() {
    // The saved slip and both of its line tables are deleted under number_ in one transaction.
    // newSlip then clears the work tables and starts the next number.
    db_.run("BEGIN IMMEDIATE");
    db_.run(sql_.remove.c_str(), {number_});
    db_.run(sql_.remove1.c_str(), {number_});
    db_.run(sql_.remove2.c_str(), {number_});
    db_.run("COMMIT");
    newSlip();
  }

 private:
  // ini_na is read as an integer, so the text "41" gives 41. When the counter row is missing, the
  // result is 1.
  int readCounter() {
    sqlite3_stmt* st = db_.statement(sql_.counter.c_str());
    sqlite3_reset(st);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 1;
    sqlite3_reset(st);
    return n;
  }

  void newSlip() {
    db_.run("BEGIN IMMEDIATE");
    db_.run(sql_.clear1.c_str());
    db_.run(sql_.clear2.c_str());
    db_.run(sql_.clearWork.c_str());
    // The counter pads to six digits, so 42 gives "000042".
    number_ = QString("%1").arg(readCounter(), 6, 10, QChar('0'));
    std::vector<QString> values = {number_, "2025/06/30", "0.1", "山田", "6"};
    // These are the 29 co7_, t7_ and t8_ values. Only the first, co7_1, is filled; the rest are
    // empty strings.
    for (int i = 0; i < 8 + 13 + 8; ++i) values.push_back(i == 0 ? "希望番号" : QString());
    db_.run(sql_.newRow.c_str(), values);
    // Deletes any tax_op2 row under the new number that no saved slip carries, such as one left by
    // type() for a slip that was never saved.
    db_.run(sql_.strayTax.c_str(), {number_});
    db_.run("COMMIT");
    db_.readAll(sql_.readWork.c_str());
  }

  struct Sql {
    std::string newRow, line1, line2, taken, counter, setCounter, store, number1, store1, number2, store2,
        clearWork, clear1, clear2, load, load1, load2, readWork, remove, remove1, remove2, strayTax;
  };
  // The family is held by reference, so it must outlive this Reference.
  const slips::SlipFamily& kind_;
  bench::Sqlite db_;
  Sql sql_;
  std::string writeRow_, readWritten_;
  std::vector<QString> columns_, written_;
  QString number_;
};

// Any earlier copy is removed first because QFile::copy does not overwrite an existing file. The
// copy is then made writable by its owner.
QString copyOf(const QString& source, const QString& name) {
  const QString path = testsupport::testFolder() + "/" + name;
  QFile::remove(path);
  if (!QFile::copy(source, path)) ADD_FAILURE() << "cannot copy " << source.toStdString();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

// The slip list of a kind's saved slips, as its screen's F3 asks for it.
pickers::HostProfile listHost(const slips::SlipFamily& kind, QString* mode) {
  *mode = kind.kind == slips::SlipKind::Sale ? "tyu" : "mit";
  // Sale slips list in mode "tyu" and every other kind in mode "mit". The mode is handed back
  // through the out parameter.
  return slips::pickHostOf(kind);
}

// The system and the reference each work on their own copy of the same source, so their saves and
// deletes never see each other. The saved numbers are taken from the reference copy before any
// save.
void lifecycle(const slips::SlipFamily& kind, int slipsHeld) {
  const QString source = bench::slipsPath(kind, slipsHeld);
  ASSERT_TRUE(QFile::exists(source)) << source.toStdString() << ": run bench_fill first";
  const QString systemPath = copyOf(source, "system.mdb");
  Reference reference(kind, copyOf(source, "reference.mdb"));
  const std::vector<QString> numbers = reference.savedNumbers();
  const int held = int(numbers.size());
  bench::useMainDatabase(systemPath);
  slips::SlipLifecycle slip(kind);
  // The system slip is started as a new slip once before the first typing.
  slip.New_p();

  std::vector<Sample> sys, ref;
  for (int i = 0; i < kRuns; ++i) {
    // Typing happens outside the measured calls on both sides.
    bench::typeSlip(slip, i);
    reference.type(i);
    sys.push_back(bench::measure([&] { ASSERT_EQ(slip.save(), slips::SaveResult::Saved); }));
    ref.push_back(bench::measure([&] { reference.save(); }));
  }
  bench::report(QString("save a new %1 (%2 held)").arg(kind.programKey).arg(held), sys, ref);

  sys.clear(), ref.clear();
  std::vector<Sample> sysDelete, refDelete;
  for (int i = 0; i < kRuns; ++i) {
    // Multiplying by 7919 spreads the picks over the saved slips. With held = 10000 and i = 3,
    // this gives 23757 % 10000 = 3757.
    const QString number = numbers[size_t((qint64(i) * 7919) % held)];
    // A Yes answer is queued before the system's load and again before its delete, so a message
    // box raised by either call is answered without a user.
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    sys.push_back(bench::measure([&] { ASSERT_TRUE(slip.load(number)); }));
    ref.push_back(bench::measure([&] { reference.load(number); }));
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    sysDelete.push_back(bench::measure([&] { ASSERT_TRUE(slip.deleteSlip()); }));
    refDelete.push_back(bench::measure([&] { reference.remove(); }));
  }
  bench::report(QString("load a saved %1 (%2 held)").arg(kind.programKey).arg(held), sys, ref);
  bench::report(QString("delete the loaded %1 (%2 held)").arg(kind.programKey).arg(held), sysDelete, refDelete);
  // The database module is reset so the next kind or size opens its own copy.
  common::resetDbModule();
}

void slipList(const slips::SlipFamily& kind, int slipsHeld) {
  const QString source = bench::slipsPath(kind, slipsHeld);
  ASSERT_TRUE(QFile::exists(source)) << source.toStdString() << ": run bench_fill first";
  // Both sides only read here, so the system and the reference share one copy.
  const QString path = copyOf(source, "list.mdb");
  bench::useMainDatabase(path);
  bench::Sqlite reference(path);
  QString mode;
  const pickers::HostProfile host = listHost(kind, &mode);
  const std::string dateColumn = q(kind.dateColumn);
  // This is the list's order: numbers compared as integers, highest first, with "000120" cast to
  // 120. Ties fall back to the text descending.
  const std::string allRows = "SELECT co, den_no, " + dateColumn + ", t3_9, t3_10, t3_2 FROM " +
                              q(kind.saved.slip) +
                              " ORDER BY CAST(den_no AS INTEGER) COLLATE BINARY DESC, den_no DESC";
  std::vector<Sample> sys, ref, sysRead, refRead, sysAll, refAll;
  double memory = 0;
  int shown = 0, read = 0, listed = 0, all = 0;
  for (int i = 0; i < 15; ++i) {
    pickers::PickContext pick;
    pick.Win_Mode = mode;
    // Memory is measured as the rise in resident size across opening the window. The largest rise
    // over the 15 rounds is kept.
    const double before = bench::residentMegabytes();
    {
      pickers::SlipListView view(host, pick);
      sys.push_back(bench::measure([&] {
        view.open();  // shows the window, builds the list, fills the grid
        QApplication::processEvents();  // the first paint
      }));
      memory = std::max(memory, bench::residentMegabytes() - before);
      // The number of rows the window shows becomes the LIMIT of the reference query, so both
      // sides read the same first rows.
      shown = int(view.model().list().rows.size());
      view.form().hide();
    }
    // SQLite reading the rows the list shows, in the list's order.
    const std::string query = allRows + " LIMIT " + std::to_string(shown);
    ref.push_back(bench::measure([&] { read = reference.readAll(query.c_str()); }));

    // The list's own reading of those rows, without the window.
    pickers::SlipList list(host, pick);
    pick.Win_Mode = mode;
    sysRead.push_back(bench::measure([&] { list.List_p(); }));
    refRead.push_back(bench::measure([&] { reference.readAll(query.c_str()); }));

    // Every slip, page after page, as when scrolled to the oldest.
    sysAll.push_back(bench::measure([&] {
      list.List_p();
      while (list.hasMoreRows()) list.readMoreRows();
    }));
    listed = int(list.list().rows.size());
    refAll.push_back(bench::measure([&] { all = reference.readAll(allRows.c_str()); }));
  }
  // Only the last round's counts are compared.
  EXPECT_EQ(shown, read);
  EXPECT_EQ(listed, all);
  bench::report(QString("slip list F3 of %1, first %2 rows shown").arg(kind.programKey).arg(shown), sys, ref);
  bench::report(QString("  its %1 rows read").arg(shown), sysRead, refRead);
  bench::report(QString("  all %1 rows read page by page").arg(listed), sysAll, refAll);
  std::printf("%-44s memory after opening: %.1f MB above the start\n", "slip list F3", memory);
  common::resetDbModule();
}

}  // namespace

// Runs the save, load and delete bench for every configured kind at every configured size.
TEST(BenchSlips, SaveLoadDelete) {
  for (const slips::SlipFamily* kind : bench::benchKinds())
    for (int n : bench::benchSizes()) lifecycle(*kind, n);
}

TEST(BenchSlips, SlipList) {
  for (const slips::SlipFamily* kind : bench::benchKinds())
    for (int n : bench::benchSizes()) slipList(*kind, n);
}
