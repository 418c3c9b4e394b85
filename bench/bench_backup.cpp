// The backup's archive: a folder holding the database of saved estimates
// written as a stored zip with AES-256 by the system, beside
// `7z a -tzip -mx0 -mem=AES256` of the same folder, in the same run; then the
// system's archive restored here and tested by 7z with the password.
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=100000 bench_backup
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

#include "bench/benchsupport.h"
#include "care/careerror.h"
#include "care/datasnapshot.h"
#include "care/zipp7.h"
#include "common/frame_registry.h"
#include "platform/archive.h"
#include "testsupport/testsupport.h"

namespace {

// 7z takes only ASCII passwords for zip archives.
const QString kPassword = QStringLiteral("bench pass \"word\" 86,3");

QByteArray digest(const QString& path) {
  QFile f(path);
  QCryptographicHash h(QCryptographicHash::Sha256);
  if (f.open(QIODevice::ReadOnly)) h.addData(&f);
  return h.result();
}

// A data folder to archive: the saved estimates of the benchmark's size
// (DOLKA_BENCH_SLIPS, its last figure) and $DOLKA_BENCH_PICTURES pictures
// of 300 KB (one when not set; a dealer's folder holds thousands).
void makeDataFolder(const QString& folder) {
  const QString source = bench::estimatesPath(bench::benchSizes().last());
  ASSERT_TRUE(QFile::exists(source)) << source.toStdString() << ": run bench_fill first";
  QDir().mkpath(folder + "/pic");
  ASSERT_TRUE(QFile::copy(source, folder + "/dolka5.mdb"));
  const int pictures = bench::envCount("DOLKA_BENCH_PICTURES", 1);
  for (int i = 1; i <= pictures; ++i) {
    QFile picture(folder + QString("/pic/%1.jpg").arg(i, 6, 10, QChar('0')));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray(300 * 1024, char('a' + i % 26)));
  }
  std::printf("data folder: the database and %d pictures of 300 KB\n", pictures);
}

// Every bit of page `page` of a database file turned (counted from 1; 0:
// the middle one).
void turnPage(const QString& path, qint64 page) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(16);
  const QByteArray size = f.read(2);
  const int written = (uchar(size[0]) << 8) | uchar(size[1]);
  const int pageSize = written == 1 ? 65536 : written;
  if (page == 0) page = f.size() / pageSize / 2 + 1;
  f.seek((page - 1) * pageSize);
  QByteArray bytes = f.read(pageSize);
  for (char& c : bytes) c = char(~c);
  f.seek((page - 1) * pageSize);
  f.write(bytes);
}

// The leaf page in the middle of the rows of the database's largest table.
qint64 largestTableLeaf(const QString& path) {
  bench::Sqlite db(path);
  const auto first = [&](const char* sql, const std::vector<QString>& values = {}) {
    sqlite3_stmt* st = db.statement(sql);
    sqlite3_reset(st);
    for (size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_text(st, int(i + 1), values[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
    const QString value = sqlite3_step(st) == SQLITE_ROW ? QString::fromUtf8(sqlite3_column_text(st, 0)) : QString();
    sqlite3_reset(st);
    return value;
  };
  const QString table = first(
      "SELECT name FROM dbstat WHERE name IN (SELECT name FROM sqlite_master WHERE type = 'table') "
      "GROUP BY name ORDER BY count(*) DESC LIMIT 1");
  return first("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path "
               "LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name = ?1 AND pagetype = 'leaf')",
               {table})
      .toLongLong();
}

}  // namespace

TEST(BenchBackup, AgainstSevenZip) {
  const QString sevenZip = QStandardPaths::findExecutable("7z");
  if (sevenZip.isEmpty()) GTEST_SKIP() << "7z is not installed";
  const QString root = testsupport::testFolder();
  const QString folder = root + "/データ";
  ASSERT_NO_FATAL_FAILURE(makeDataFolder(folder));
  const QList<platform::ArchiveInput> inputs = platform::folderInputs(folder, "データ/");

  std::vector<bench::Sample> sys, ref;
  for (int run = 0; run < 7; ++run) {
    const QString ours = root + "/ours.zip", theirs = root + "/theirs.zip";
    QFile::remove(ours);
    QFile::remove(theirs);
    sys.push_back(bench::measure([&] {
      const platform::ArchiveResult r = platform::zipAdd(ours, inputs, {kPassword, 0});
      ASSERT_TRUE(r.ok) << r.message.toStdString();
    }));
    // The child's own processor time is not this process's: wall time only.
    QProcess p;
    p.setWorkingDirectory(root);
    p.setProcessChannelMode(QProcess::MergedChannels);
    bench::Sample s = bench::measure([&] {
      p.start(sevenZip, {"a", "-tzip", "-mx0", "-mem=AES256", "-p" + kPassword, "-bd", "-bso0", theirs, "データ"});
      ASSERT_TRUE(p.waitForFinished(120000));
    });
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    s.cpu = 0;
    sys.back().cpu = 0;
    ref.push_back(s);
  }
  std::printf("archive of %.1f MB\n", double(QFile(folder + "/dolka5.mdb").size()) / 1e6);
  bench::report("backup archive, stored, AES-256 (wall only)", sys, ref);

  // The system's archive: restored here, and 7z reads it with the password.
  const QString restored = root + "/restored";
  const platform::ArchiveResult r = platform::zipExtract(root + "/ours.zip", restored, kPassword);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(digest(restored + "/データ/dolka5.mdb"), digest(folder + "/dolka5.mdb"));
  EXPECT_EQ(digest(restored + "/データ/pic/000001.jpg"), digest(folder + "/pic/000001.jpg"));
  QProcess test;
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(sevenZip, {"t", "-p" + kPassword, root + "/ours.zip"});
  ASSERT_TRUE(test.waitForFinished(120000));
  EXPECT_EQ(test.exitCode(), 0) << test.readAll().toStdString();
  std::printf("%-44s restored here: %s; 7z t with the password: exit %d\n", "backup archive",
              r.ok ? "yes" : "no", test.exitCode());
}

// The backup button's whole path (the consistent copy of each database, its
// check, the archive written under a temporary name and renamed) beside 7z
// archiving the same data folder; then the same path on copies with one
// page turned, which it must refuse:
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=100000 bench_backup --gtest_filter='*Whole*'
TEST(BenchBackup, WholeButtonPathAgainstSevenZip) {
  const QString sevenZip = QStandardPaths::findExecutable("7z");
  if (sevenZip.isEmpty()) GTEST_SKIP() << "7z is not installed";
  const QString root = testsupport::testFolder();
  const QString folder = root + "/data";
  ASSERT_NO_FATAL_FAILURE(makeDataFolder(folder));
  common::regSave(common::RegKey::ZipPassword, kPassword);

  std::vector<bench::Sample> sys, ref;
  for (int run = 0; run < 5; ++run) {
    const QString ours = root + "/ours.bks", theirs = root + "/theirs.zip";
    QFile::remove(ours);
    QFile::remove(theirs);
    bench::Sample s = bench::measure([&] { ASSERT_TRUE(care::archiveDataFolder(folder, ours)); });
    QProcess p;
    p.setWorkingDirectory(root);
    p.setProcessChannelMode(QProcess::MergedChannels);
    bench::Sample r = bench::measure([&] {
      p.start(sevenZip, {"a", "-tzip", "-mx0", "-mem=AES256", "-p" + kPassword, "-bd", "-bso0", theirs, "data"});
      ASSERT_TRUE(p.waitForFinished(300000));
    });
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    s.cpu = r.cpu = 0;  // the check's threads and 7z's are not this thread's
    sys.push_back(s);
    ref.push_back(r);
  }
  std::printf("data folder with a database of %.1f MB\n", double(QFile(folder + "/dolka5.mdb").size()) / 1e6);
  bench::report("backup button, whole path (wall only)", sys, ref);

  // Where the path's time goes: each phase alone, one after the other. The
  // snapshot starts the check; "check" is what is left of it after the
  // archive. Processor time is that of all the process's threads.
  std::vector<double> copy, zip, check, cpu;
  for (int run = 0; run < 5; ++run) {
    const QString ours = root + "/phases.bks";
    QFile::remove(ours);
    std::unique_ptr<care::DataSnapshot> snapshot;
    const bench::Sample copied = bench::measure([&] { snapshot = std::make_unique<care::DataSnapshot>(folder, root); });
    const bench::Sample zipped = bench::measure([&] {
      ASSERT_TRUE(care::ZipMakeP(snapshot->path() + "/", ours, kPassword, snapshot->databaseInputs()));
    });
    const bench::Sample checked = bench::measure([&] { snapshot->check(); });
    copy.push_back(copied.wall);
    zip.push_back(zipped.wall);
    check.push_back(checked.wall);
    cpu.push_back(copied.cpu + zipped.cpu + checked.cpu);
  }
  std::printf("%-44s snapshot %.0f ms, archive %.0f ms, rest of the check %.0f ms (processor %.0f ms) (medians)\n",
              "backup button, phases", bench::median(copy), bench::median(zip), bench::median(check),
              bench::median(cpu));

  // The same path still refuses a database of this size with one page
  // turned: the middle page of the file, and a leaf among the rows of its
  // largest table (whose row checks run in groups side by side once the
  // table is large enough).
  const QString damaged = root + "/damaged";
  const std::pair<const char*, qint64> pages[] = {{"the middle page", 0},
                                                  {"a leaf of the largest table", largestTableLeaf(folder + "/dolka5.mdb")}};
  for (const auto& [what, page] : pages) {
    QDir(damaged).removeRecursively();
    QDir().mkpath(damaged);
    ASSERT_TRUE(QFile::copy(folder + "/dolka5.mdb", damaged + "/dolka5.mdb"));
    turnPage(damaged + "/dolka5.mdb", page);
    int refused = 0;
    try {
      care::archiveDataFolder(damaged, root + "/damaged.bks");
    } catch (const care::CareError& e) {
      refused = e.number;
    }
    EXPECT_EQ(refused, 3049) << what;
    EXPECT_FALSE(QFile::exists(root + "/damaged.bks")) << what;
    std::printf("%-44s %s turned: %s\n", "backup button, damaged copy", what,
                refused == 3049 ? "refused (3049)" : "NOT refused");
  }
}
