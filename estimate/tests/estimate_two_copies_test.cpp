// Two users on one data folder: the estimate program runs once per data
// folder, since its copies would share the database's one-row work tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "slips/tests/estimatefixture.h"

namespace {

// Whether the process has the file open (its descriptors under /proc).
bool hasOpen(qint64 pid, const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  const QDir fds(QString("/proc/%1/fd").arg(pid));
  for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
    if (fd.symLinkTarget() == canonical) return true;
  return false;
}

// Waits up to `ms` for the process to open the file.
bool opensWithin(QProcess& p, const QString& path, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    if (p.state() != QProcess::Running) return false;
    if (hasOpen(p.processId(), path)) return true;
    QThread::msleep(50);
  }
  return false;
}

// The estimate program as one user starts it: own runtime folder (where the
// per-user lock lives), the shared settings and data.
void startEstimate(QProcess& p, const QString& user) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("DOLKA_RUNTIME_DIR", testsupport::testFolder() + "/run-" + user);
  p.setProcessEnvironment(env);
  p.start(testsupport::builtProgram("estimate"), {});
  ASSERT_TRUE(p.waitForStarted(10000));
}

}  // namespace

TEST(EstimateTwoCopies, SecondCopyOnTheSameDataFolderIsRefused) {
  estimatetest::EstimateFixture fixture;
  const QString database = fixture.data + "/dolka5.mdb";

  QProcess first, second;
  startEstimate(first, "a");
  QElapsedTimer started;
  started.start();
  ASSERT_TRUE(opensWithin(first, database, 30000)) << "the first copy did not open the database";
  const int firstOpenMs = int(started.elapsed());

  startEstimate(second, "b");
  // The second copy stops at its "起動中" box before it opens any database.
  EXPECT_FALSE(opensWithin(second, database, std::max(5000, 3 * firstOpenMs)))
      << "a second copy works on the same data folder";
  EXPECT_EQ(second.state(), QProcess::Running) << "the second copy ended instead of showing its box";

  for (QProcess* p : {&second, &first}) {
    p->kill();
    p->waitForFinished(10000);
  }

  // Once the first has gone (killed, even), a copy starts again.
  QProcess third;
  startEstimate(third, "b");
  EXPECT_TRUE(opensWithin(third, database, 30000));
  third.kill();
  third.waitForFinished(10000);
}
