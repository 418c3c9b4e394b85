// Measures how long a framed screen takes from the start of its process to
// its first painted frame: start checks, the database opened through the
// frame's hook, a screen of 232 controls built from its table, the geometry
// snapshot and the first paint.
//
//   frame_bench [runs]     prints min / median / max in milliseconds
//
// Runs headless (offscreen) unless QT_QPA_PLATFORM says otherwise, in a
// settings root and data folder of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/frame.h"
#include "common/frame_checks.h"
#include "platform/forms.h"

namespace {

using namespace platform::forms;

// The estimate's size: 232 controls in frames of boxes and labels.
FormSpec benchScreen() {
  FormSpec f;
  f.name = "Form1";
  f.caption = "見積書作成";
  f.width = 15360;
  f.height = 10800;
  for (int frame = 0; frame < 8; ++frame) {
    Control fr;
    fr.name = QString("Frame%1").arg(frame + 1);
    fr.kind = Kind::Frame;
    fr.caption = "得意先";
    fr.left = 120 + (frame % 4) * 3780;
    fr.top = 600 + (frame / 4) * 4800;
    fr.width = 3660;
    fr.height = 4680;
    f.controls.push_back(fr);
    for (int i = 0; i < 28; ++i) {
      Control c;
      c.name = QString("%1(%2)").arg(i % 2 ? "Text1" : "Label1").arg(frame * 14 + i / 2);
      c.kind = i % 2 ? Kind::TextBox : Kind::Label;
      c.caption = i % 2 ? QString() : QStringLiteral("車両本体価格");
      c.parent = fr.name;
      c.left = i % 2 ? 1500 : 120;
      c.top = 300 + (i / 2) * 315;
      c.width = i % 2 ? 2040 : 1320;
      c.height = 285;
      c.tabIndex = i % 2 ? frame * 14 + i / 2 : -1;
      f.controls.push_back(c);
    }
  }
  Control end;
  end.name = "EndB";
  end.kind = Kind::CommandButton;
  end.caption = "終了ESC";
  end.left = 13800;
  end.top = 10200;
  end.width = 1200;
  end.height = 450;
  f.controls.push_back(end);
  return f;
}

bool openBenchDatabase(const QString& path) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS ini(k TEXT PRIMARY KEY, v TEXT);"
                                   "SELECT count(*) FROM ini;",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
  // Kept open for the life of the screen, as a screen keeps its database.
  return ok;
}

int runScreen(int argc, char** argv) {
  QApplication app(argc, argv);
  Form form(benchScreen());
  common::FrameVariant variant = common::menuScreenVariant();
  const QString dbPath = qEnvironmentVariable("DOLKA_BENCH_DB");
  variant.openDatabases = [dbPath] { return openBenchDatabase(dbPath); };
  common::Frame frame(form, "estimate", variant);
  if (!frame.start()) return 1;
  frame.finishLoad();

  struct FirstPaint : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) QTimer::singleShot(0, [] {
          std::puts("painted");
          std::fflush(stdout);
          QCoreApplication::exit(0);
        });
      return false;
    }
  } firstPaint;
  form.installEventFilter(&firstPaint);
  form.show();
  return app.exec();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int runBench(int runs) {
  QTemporaryDir dir;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("DOLKA_SETTINGS_ROOT", dir.path() + "/settings");
  env.insert("DOLKA_RUNTIME_DIR", dir.path() + "/runtime");
  env.insert("DOLKA_BENCH_DB", dir.path() + "/dolka5.mdb");
  qputenv("DOLKA_SETTINGS_ROOT", (dir.path() + "/settings").toLocal8Bit());
  common::regSave(common::RegKey::Start, "estimate");
  common::regSave(common::RegKey::Deve, "False");
  common::regSave(common::RegKey::Ver, "5.3");
  common::regSave(common::RegKey::WebHelpKey, "112");

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QProcess screen;
    screen.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    screen.start(QCoreApplication::applicationFilePath(), {"--screen"});
    if (!screen.waitForReadyRead(30000) || !screen.readAll().startsWith("painted")) {
      std::fprintf(stderr, "run %d: the screen did not paint\n%s\n", i,
                   screen.readAllStandardError().constData());
      return 1;
    }
    times.push_back(timer.nsecsElapsed() / 1e6);
    screen.waitForFinished(10000);
  }
  std::printf("process start to first paint, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n",
              runs, *std::min_element(times.begin(), times.end()), median(times),
              *std::max_element(times.begin(), times.end()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--screen") return runScreen(argc, argv);
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
  return runBench(runs);
}
