// How long the estimate screen takes from the start of its process to its
// first painted frame, on a database made from the template. Run by hand:
//
//   estimate_tests --gtest_also_run_disabled_tests --gtest_filter='EstimateBench.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "slips/tests/estimatefixture.h"
#include "estimate/estimatescreen.h"

namespace {

// The child: the whole start, then out at the first paint.
TEST(EstimateBench, DISABLED_Child) {
  if (qEnvironmentVariableIsEmpty("DOLKA_BENCH_CHILD")) GTEST_SKIP();
  // The parent's settings and data, not the fresh folder of this test.
  for (const char* name : {"DOLKA_SETTINGS_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DOLKA_RUNTIME_DIR"})
    qputenv(name, qgetenv(QByteArray("DOLKA_BENCH_") + name));
  common::resetDbModule();
  slips::EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  struct FirstPaint : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) QTimer::singleShot(0, [] {
          std::puts("painted");
          std::fflush(stdout);
          std::_Exit(0);
        });
      return false;
    }
  } firstPaint;
  screen.form().installEventFilter(&firstPaint);
  screen.form().show();
  QApplication::exec();
}

TEST(EstimateBench, DISABLED_ProcessStartToFirstPaint) {
  estimatetest::EstimateFixture fixture;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DOLKA_BENCH_CHILD", "1");
  for (const char* name : {"DOLKA_SETTINGS_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DOLKA_RUNTIME_DIR"})
    env.insert(QString("DOLKA_BENCH_") + name, qEnvironmentVariable(name));
  std::vector<double> ms;
  for (int run = 0; run < 15; ++run) {
    common::regSave(common::RegKey::Start, "estimate");
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=EstimateBench.DISABLED_Child"});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray out = child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("painted")) << out.toStdString() << child.readAllStandardError().toStdString();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("estimate: process start to first paint, %zu runs: min %.1f ms, median %.1f ms, max %.1f ms\n",
              ms.size(), ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace
