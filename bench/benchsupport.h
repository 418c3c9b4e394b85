#pragma once
// What the benchmarks share: the databases of N saved slips of each kind,
// timing, and SQLite's own connection for the reference figures.
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include "schema/schema.h"

#include <functional>
#include <vector>

namespace slips {
class SlipLifecycle;
struct SlipFamily;
}

namespace bench {

// The folder the benchmark databases live in: $DOLKA_BENCH_DIR, else the
// test's own folder.
QString benchFolder();
// "<folder>/<program key>-<n>.mdb": estimate-…, salesorder-…, newcarentry-….
QString slipsPath(const slips::SlipFamily& kind, int slips);
QString estimatesPath(int slips);
// The kinds named in $DOLKA_BENCH_KINDS (program keys, comma-separated),
// else all three.
std::vector<const slips::SlipFamily*> benchKinds();
// The counts in $DOLKA_BENCH_SLIPS (comma-separated), else 10000.
QList<int> benchSizes();
// The positive whole number in the environment variable `name`, else `fallback`
// (e.g. $DOLKA_BENCH_RUNS, the runs of each side).
int envCount(const char* name, int fallback);
// The positive counts in the environment variable `name` (comma-separated);
// those in `fallback` when it names none.
QList<int> envCounts(const char* name, const char* fallback);

// The settings a new estimate reads, written into a fresh main database.
void addSlipSettings(const QString& dbPath, int nextNumber);
// Makes the main database at `path` with `slips` slips of `kind` saved
// through the kind's own save path, each with three accessory lines, two
// special-equipment lines and a tax row. Prints progress.
void fillSlips(const slips::SlipFamily& kind, const QString& path, int slips);
// What the clerk types into slip `i` before F12, with its lines and tax row
// as the pick-up windows write them.
void typeSlip(slips::SlipLifecycle& slip, int i);

// The settings and screen state a slip lifecycle needs with `path` as the
// main database (opened into common::MainDb()).
void useMainDatabase(const QString& path);

// Wall and processor time of one run, in milliseconds.
struct Sample {
  double wall = 0;
  double cpu = 0;
};
Sample measure(const std::function<void()>& run);
double median(std::vector<double> values);
// The median wall time and the median processor time of the runs.
Sample median(const std::vector<Sample>& runs);

// One line: operation, system's time, reference time, ratio (wall and CPU).
void report(const QString& operation, const std::vector<Sample>& system, const std::vector<Sample>& reference);
// Runs the system's side and the reference `runs` times each, in turn, and
// reports them.
void compare(const QString& operation, const std::function<void()>& system, const std::function<void()>& reference,
             int runs);

// SQLite's C API directly: the reference side.
class Sqlite {
 public:
  explicit Sqlite(const QString& path);
  ~Sqlite();
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // A statement prepared once and kept.
  sqlite3_stmt* statement(const char* sql);
  // Runs a kept statement with text/integer/null values to the end.
  void run(const char* sql, const std::vector<QString>& values = {});
  // Steps a kept statement to the end, touching every column of every row
  // as a reader would; answers the row count.
  int readAll(const char* sql, const std::vector<QString>& values = {});
  sqlite3* handle() const { return db_; }

 private:
  sqlite3_stmt* bound(const char* sql, const std::vector<QString>& values);
  sqlite3* db_ = nullptr;
  std::vector<std::pair<std::string, sqlite3_stmt*>> kept_;
};

// "<bench folder>/<name>": a main database made on the first run and kept,
// filled by `fill` inside one transaction through SQLite's own connection
// (made under a temporary name, so a run stopped halfway leaves none).
QString keptMainDatabase(const QString& name, const std::function<void(Sqlite&)>& fill);
// The same for a database of any kind the schema knows.
QString keptDatabase(const QString& name, schema::DatabaseKind kind, const std::function<void(Sqlite&)>& fill);

// "<bench folder>/stock-<cars>.mdb": a main database of `cars` stock cars in
// purchase order over ten years, a tenth of them sold (made on the first
// run and kept).
QString stockDatabase(int cars);

// "<bench folder>/register-<rows>.mdb": a main database of `rows` rows of the
// second-hand goods register over ten years (one in twenty deleted), a third
// as many buy-back contracts, and full masters: 99 accessories and special
// equipment lines each, 9,999 fee names, 40 tax and insurance presets (made
// on the first run and kept).
QString registerDatabase(int rows);
// "<bench folder>/customers-<n>.mdb": the sister product's database of `n`
// customers, one and a half vehicles each, 30 insurers and 50 staff (made
// on the first run and kept).
QString customerDatabase(int customers);

// Resident memory of this process in megabytes.
double residentMegabytes();

}  // namespace bench
