// What a clerk waits for on the slip screens: F12 on a new and on a loaded
// slip, F3 (the key to the picked slip shown), F9 and the new-car record's F2,
// pressed in the real window (offscreen) on databases of saved slips made by
// bench_fill. Beside each key, the statements that key ran, recorded with
// their bound values, replayed through SQLite's C API in one transaction on
// a second copy of the database that follows the first statement by
// statement; the disk waits (fdatasync) of both; and how much of the
// system's time was the window's repaint after the key.
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=10000,100000
//   DOLKA_BENCH_KINDS=estimate,salesorder,newcarentry [DOLKA_BENCH_RUNS=25]
//   [DOLKA_BENCH_REFERENCE_JOURNAL=persist] bench_keys
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/benchsupport.h"
#include "bench/slipscreens.h"
#include "common/dbconn.h"
#include "common/tests/frame_fixture.h"
#include "pickers/pickcontext.h"
#include "pickers/slip_list.h"
#include "platform/dbconnection.h"
#include "platform/msgbox.h"
#include "purchase/purchasescreen.h"
#include "purchase/tests/screenfixture.h"
#include "slips/slipactions.h"
#include "slips/tests/estimatefixture.h"
#include "estimate/tests/estimateprint_fixture.h"
#include "estimate/tests/estimatewindow.h"
#include "testsupport/testsupport.h"

// Every wait for the disk the engine makes, of both sides, goes through here.
namespace {
std::atomic<int> diskWaits{0};
template <class F>
F realCall(const char* name) {
  static F real = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return real;
}
}  // namespace

extern "C" int fdatasync(int fd) {
  ++diskWaits;
  return realCall<int (*)(int)>("fdatasync")(fd);
}

extern "C" int fsync(int fd) {
  ++diskWaits;
  return realCall<int (*)(int)>("fsync")(fd);
}

namespace {

using bench::Sample;
namespace mb = platform::mb;

// Keys of each kind pressed; DOLKA_BENCH_RUNS for a longer run under a profiler.
int keyRuns() { return bench::envCount("DOLKA_BENCH_RUNS", 25); }

struct Recorded {
  QString sql;
  platform::Params params;
};

bool controlsTheTransaction(const QString& sql) {
  for (const char* word : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"})
    if (sql.startsWith(QLatin1String(word))) return true;
  return false;
}

// The reference: a second copy of the database, on which the recorded
// statements run again, each prepared once, in one transaction per key.
class Replay {
 public:
  explicit Replay(const QString& path) : db_(path) {
    // DOLKA_BENCH_REFERENCE_JOURNAL=persist: the reference keeps its journal
    // between commits too, the engine's own way (which still waits on the
    // folder at each commit).
    if (qgetenv("DOLKA_BENCH_REFERENCE_JOURNAL") == "persist") exec("PRAGMA journal_mode=PERSIST");
  }
  ~Replay() {
    for (sqlite3_stmt* st : kept_) sqlite3_finalize(st);
  }

  void run(const std::vector<Recorded>& statements) {
    exec("BEGIN IMMEDIATE");
    for (const Recorded& r : statements) {
      if (controlsTheTransaction(r.sql)) continue;
      sqlite3_stmt* st = statement(r.sql);
      if (!st) continue;
      for (int i = 0; i < r.params.size(); ++i) platform::bindValue(db_.handle(), st, i + 1, r.params[i]);
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    exec("COMMIT");
  }
  int skipped() const { return skipped_; }

 private:
  void exec(const char* sql) { sqlite3_exec(db_.handle(), sql, nullptr, nullptr, nullptr); }
  sqlite3_stmt* statement(const QString& sql) {
    auto it = byText_.find(sql);
    if (it != byText_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(db_.handle(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
      ++skipped_;  // a statement of another database (none expected)
      return nullptr;
    }
    kept_.push_back(st);
    byText_.emplace(sql, st);
    return st;
  }
  bench::Sqlite db_;  // closed after the statements above are finalized
  std::map<QString, sqlite3_stmt*> byText_;
  std::vector<sqlite3_stmt*> kept_;
  int skipped_ = 0;
};

// A key's time and disk waits on both sides, by the key's name, with the
// reference's copy of the database following the system's.
class KeyFigures {
 public:
  explicit KeyFigures(const QString& reference) : replay_(reference) {}

  // A statement the system ran, for the reference's copy.
  void record(const QString& sql, const platform::Params& params) { recorded_.push_back({sql, params}); }

  // Presses `k` in the focused box, then replays what it ran; counted when
  // `what` is not empty.
  void press(const QString& what, Qt::Key k, QWidget& window, std::initializer_list<int> answers) {
    testsupport::msgBoxes().queueAnswers(answers);
    const int before = diskWaits;
    Sample painted;
    const Sample s = bench::measure([&] {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : &window, k);
      painted = bench::measure([] { QApplication::processEvents(); });
    });
    const int syncs = diskWaits - before;
    const int replayedBefore = diskWaits;
    const Sample r = bench::measure([&] { replay_.run(recorded_); });
    const int replayed = diskWaits - replayedBefore;
    recorded_.clear();
    if (what.isEmpty()) return;
    if (!system_.count(what)) order_.push_back(what);
    system_[what].push_back(s);
    painted_[what].push_back(painted);
    reference_[what].push_back(r);
    waits_[what].first += syncs;
    waits_[what].second += replayed;
  }
  // What ran between the keys goes to the reference's copy too.
  void follow() {
    replay_.run(recorded_);
    recorded_.clear();
  }
  void report(const QString& name) const {
    for (const QString& what : order_) {
      const auto& s = system_.at(what);
      bench::report(name + what, s, reference_.at(what));
      std::printf("    disk waits a key: system %.1f, reference %.1f\n",
                  double(waits_.at(what).first) / double(s.size()), double(waits_.at(what).second) / double(s.size()));
      const Sample painted = bench::median(painted_.at(what));
      std::printf("    of the system's time, the window's repaint after the key: %.3f ms (cpu %.3f ms)\n",
                  painted.wall, painted.cpu);
    }
    if (replay_.skipped() > 0) std::printf("    %d statements not replayed\n", replay_.skipped());
  }

 private:
  std::vector<Recorded> recorded_;
  Replay replay_;
  std::map<QString, std::vector<Sample>> system_, reference_, painted_;
  std::map<QString, std::pair<int, int>> waits_;
  std::vector<QString> order_;
};

// One kind's window on its copy of a database of `slips` saved slips.
class KeyBench {
 public:
  KeyBench(const slips::SlipFamily& kind, int slips) : kind_(kind), slips_(slips) {}

  void run() {
    const QString source = bench::slipsPath(kind_, slips_);
    if (!QFile::exists(source)) {
      std::printf("%s: run bench_fill first\n", source.toUtf8().constData());
      return;
    }
    estimatetest::EstimateFixture fixture;
    const QString sys = fixture.data + "/keys-system.mdb", ref = fixture.data + "/keys-reference.mdb";
    QFile::remove(sys);
    QFile::remove(ref);
    QFile::copy(source, sys);
    addScreenSettings(sys, fixture.data + "/dolka5.mdb");
    QFile::copy(sys, ref);
    common::regSave(common::RegKey::HanPathName, sys);
    frametest::startedByMenu(kind_.programKey);
    QDir().mkpath(fixture.data + "/tmp");
    common::regSave(common::RegKey::BackupTmpPath, fixture.data + "/tmp");
    testsupport::msgBoxes().reset();

    figures_ = std::make_unique<KeyFigures>(ref);
    platform::observeStatements([this](const QString& sql, const platform::Params& params) {
      figures_->record(sql, params);
    });
    window_ = bench::slipScreen(kind_.programKey).window();
    actions_ = std::make_unique<slips::SlipActions>(
        *window_, slips::SlipDesktop{.showSlipList = [this](const pickers::HostProfile& host) { pick(host); },
                                     .chooseFile = {}});
    if (!window_->start()) {
      std::printf("%s: the screen did not start\n", kind_.programKey.toUtf8().constData());
      return;
    }
    window_->form().show();
    frametest::activate(window_->form());
    figures_->follow();

    const auto key = [&](const QString& what, Qt::Key k, std::initializer_list<int> answers) {
      figures_->press(what, k, window_->form(), answers);
    };
    for (int run = 0, runs = keyRuns(); run < runs; ++run) {
      typeSlip(run);
      const QString number = shownNumber();
      key(QStringLiteral("F12 on a new slip"), Qt::Key_F12, {});
      picked_ = number;
      key(QStringLiteral("F3, the key to the picked slip shown"), Qt::Key_F3, {mb::Yes});
      type("Text3(10)", QStringLiteral("修正 %1").arg(run));
      key(QStringLiteral("F12 on a loaded slip"), Qt::Key_F12, {});
      if (kind_.copyKey) {
        key(QString(), Qt::Key_F3, {mb::Yes});
        key(QStringLiteral("F2"), Qt::Key_F2, {mb::Ok, mb::Yes});
        key(QString(), Qt::Key_F12, {});
      }
      key(QString(), Qt::Key_F3, {mb::Yes});
      key(QStringLiteral("F9"), Qt::Key_F9, {mb::Yes});
    }
    platform::observeStatements({});
    figures_->report(QStringLiteral("%1 %2k: ").arg(kind_.programKey).arg(slips_ / 1000));
    actions_.reset();
    window_.reset();
    figures_.reset();
    common::resetDbModule();
  }

 private:
  // The screen's fixed lists and setup's settings, from the fixture's
  // database, where the benchmark database lacks them.
  static void addScreenSettings(const QString& path, const QString& fixture) {
    platform::Database db = platform::Database::open(path);
    for (const auto& [k, v] : slips::testing::setupSettings())
      if (db.scalar("SELECT COUNT(*) FROM ini WHERE ini_co = ?", {k}).toInt() == 0)
        estimatetest::addIni(db, k, v.toString());
    db.execute("ATTACH DATABASE ? AS fixture", {fixture});
    db.execute("INSERT INTO ini SELECT * FROM fixture.ini WHERE ini_co NOT IN (SELECT ini_co FROM ini)");
    for (const char* table : {"syohi", "jyuu", "taipu"})
      if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM fixture.%1").arg(QLatin1String(table)));
    db.execute("DETACH DATABASE fixture");
  }

  void type(const QString& box, const QString& typed) {
    testsupport::typeOver(window_->form().control(box), typed, Qt::Key_Return);
    figures_->follow();
  }
  void typeSlip(int run) {
    type("Text3(2)", QStringLiteral("顧客　%1").arg(run));
    type("Text3(9)", QStringLiteral("カローラ"));
    type("Text3(10)", QStringLiteral("1.5G ハイブリッド"));
    type("Text5(1)", QStringLiteral("1800000"));
  }
  QString shownNumber() { return window_->slip().record().slipNumber(); }

  // The list window's first page read as it opens, the slip picked.
  void pick(const pickers::HostProfile& host) {
    pickers::SlipList list(host, pickers::pickContext());
    list.open();
    for (int r = 0; list.list().hasRow(r); ++r)
      if (list.list().text(r, QStringLiteral("伝票番号")) == picked_) {
        list.pick(r);
        return;
      }
    list.cancel();
  }

  const slips::SlipFamily& kind_;
  const int slips_;
  std::unique_ptr<KeyFigures> figures_;
  std::unique_ptr<slips::SlipWindow> window_;
  std::unique_ptr<slips::SlipActions> actions_;
  QString picked_;
};

}  // namespace

TEST(BenchKeys, SlipScreens) {
  for (int slips : bench::benchSizes())
    for (const slips::SlipFamily* kind : bench::benchKinds()) KeyBench(*kind, slips).run();
}

// F12 on the purchase screen: a new stock car, and a stock car loaded through
// F3, on a copy of a database of stock cars made by bench_stocklist's
// generator, each car with its vehicle row and two repair lines.
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=10000,100000
//   bench_keys --gtest_filter='*Purchase*'
namespace {

// What a stock database lacks for the purchase screen: setup's settings, a
// vehicle row with its chassis number and two repair lines for every car,
// no pictures.
void addPurchaseRows(const QString& path) {
  platform::Database db = platform::Database::open(path);
  platform::Transaction tx(db);
  for (const auto& [key, value] : purchasetest::kSetupIni)
    if (db.scalar("SELECT COUNT(*) FROM ini WHERE ini_co = ?", {QString::fromUtf8(key)}).toInt() == 0)
      schema::fixtures::setIni(db, QString::fromUtf8(key), QString::fromUtf8(value));
  if (db.scalar("SELECT COUNT(*) FROM car").toInt() == 0) {
    db.execute("UPDATE zaiko SET syano = 'ZZE122-' || den_no, pic_print = NULL");
    db.execute("INSERT INTO car (den_no, katano, ruino, ruikata, na, syonen, syano, syamei, gasu, date42) "
               "SELECT den_no, '12345', '0001', '123450001', t1_1, syonen, syano, t1_1, gasu, date42 FROM zaiko");
    db.execute("INSERT INTO zai_op (na, kin, no1, id) SELECT 'タイヤ交換', 40000, den_no, 1 FROM zaiko");
    db.execute("INSERT INTO zai_op (na, kin, no1, id) SELECT '板金塗装', 65000, den_no, 2 FROM zaiko");
  }
  tx.commit();
}

class BenchPurchaseKeys : public purchasetest::PurchaseScreenTest {
 protected:
  void run(int cars) {
    const QString source = bench::stockDatabase(cars);
    const QString sys = data + "/keys-purchase-system.mdb", ref = data + "/keys-purchase-reference.mdb";
    QFile::remove(sys);
    QFile::remove(ref);
    QFile::copy(source, sys);
    addPurchaseRows(sys);
    QFile::copy(sys, ref);
    common::regSave(common::RegKey::HanPathName, sys);

    KeyFigures figures(ref);
    platform::observeStatements(
        [&](const QString& sql, const platform::Params& params) { figures.record(sql, params); });
    QString picked;
    screen = std::make_unique<purchase::PurchaseScreen>();
    screen->windows().lookup = [&] { pickers::pickContext().Win_Ret = picked; };
    ASSERT_TRUE(screen->start());
    QWidget& window = screen->form();
    frametest::activate(window);
    figures.follow();

    const auto type = [&](const QString& box, const QString& typed) {
      screen->view().focus(box);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      purchasetest::typeText(QApplication::focusWidget(), typed);
      QApplication::processEvents();
      figures.follow();
    };
    for (int run = 0, runs = keyRuns(); run < runs; ++run) {
      type("Text1(1)", QStringLiteral("カローラ"));
      type("Text14", QStringLiteral("ZZE122-9%1").arg(run, 5, 10, QChar('0')));
      type("Text3(1)", QStringLiteral("850000"));
      figures.press(QStringLiteral("F12 on a new stock car"), Qt::Key_F12, window, {});
      // An unsold car from anywhere in the stock.
      const int car = (run * 7919 + 12345) % cars;
      picked = QStringLiteral("%1").arg(car % 10 == 0 ? car + 2 : car + 1, 6, 10, QChar('0'));
      figures.press(QString(), Qt::Key_F3, window, {platform::mb::Yes});
      if (screen->model().text("Label29") != picked) {
        std::printf("purchase: car %s not loaded\n", picked.toUtf8().constData());
        break;
      }
      type("Text14", QStringLiteral("ZZE122-8%1").arg(run, 5, 10, QChar('0')));
      figures.press(QStringLiteral("F12 on a loaded stock car"), Qt::Key_F12, window, {});
    }
    platform::observeStatements({});
    figures.report(QStringLiteral("purchase %1k: ").arg(cars / 1000));
    const QStringList boxes = testsupport::msgBoxes().texts();
    EXPECT_EQ(boxes.count(), boxes.count(QStringLiteral("車両を読み込みますか？"))) << boxes.join("|").toStdString();
    screen.reset();
    common::resetDbModule();
    // The reference followed the system statement by statement.
    const QString contents = "SELECT (SELECT COUNT(*) || '/' || TOTAL(hanbai) FROM zaiko) || ' ' || "
                             "(SELECT group_concat(syano) FROM car) || ' ' || (SELECT COUNT(*) FROM zai_op)";
    EXPECT_EQ(platform::Database::open(sys).scalar(contents), platform::Database::open(ref).scalar(contents));
  }
};

TEST_F(BenchPurchaseKeys, F12OnNewAndLoadedStockCars) {
  for (int cars : bench::benchSizes()) run(cars);
}

}  // namespace
