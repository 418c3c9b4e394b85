// The start of each slip screen (estimate, sale, new-car record), from the
// start of its process to its first painted frame, beside a bare Qt program
// that builds the same widgets (kind, place and size from the screen's
// control table) in the same executable, in the same run; and how often the
// start waits for the disk (fdatasync).
//
//   DOLKA_BENCH_KINDS=estimate,salesorder,newcarentry bench_start
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <sys/prctl.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "bench/benchsupport.h"
#include "bench/slipscreens.h"
#include "common/tests/frame_fixture.h"
#include "slips/slipfamily.h"
#include "slips/tests/estimatefixture.h"

namespace {

namespace forms = platform::forms;

const char* const kEnv[] = {"DOLKA_SETTINGS_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DOLKA_RUNTIME_DIR"};

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A step of the child's start reached: "at <step> <monotonic ms>".
void reached(const char* step) { std::printf("at %s %.3f\n", step, monotonicMs()); }

// Out at the first paint of `window`.
struct FirstPaint : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      reached("painted");
      QTimer::singleShot(0, [] {
        std::puts("painted");
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return false;
  }
  bool painted_ = false;
};

// The widget of a control's kind: a combo box that takes typing has its edit
// box (and the list made when it becomes editable), a multi-line text box is
// a plain-text editor.
QWidget* bareWidget(const forms::Control& c, QWidget* parent) {
  switch (c.kind) {
    case forms::Kind::Label: return new QLabel(parent);
    case forms::Kind::TextBox:
      if (c.multiLine) return new QPlainTextEdit(parent);
      return new QLineEdit(parent);
    case forms::Kind::CommandButton: return new QPushButton(parent);
    case forms::Kind::CheckBox: return new QCheckBox(parent);
    case forms::Kind::OptionButton: return new QRadioButton(parent);
    case forms::Kind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      return combo;
    }
    case forms::Kind::ComboList: return new QComboBox(parent);
    case forms::Kind::Frame: return new QGroupBox(parent);
    case forms::Kind::Grid: return new QTableWidget(parent);
    case forms::Kind::DateBox: return new QDateEdit(parent);
    case forms::Kind::StatusBar: return new QStatusBar(parent);
    case forms::Kind::TabStrip: return new QTabBar(parent);
    case forms::Kind::Picture: return new QLabel(parent);
  }
  return new QWidget(parent);
}

// The bare program's window: the control table's widgets, each of its kind,
// place, size, font and caption, nothing more.
QWidget* bareWindow(const forms::FormSpec& spec) {
  auto* window = new QWidget;
  window->resize(spec.width / 15, spec.height / 15);
  QFont formFont(forms::fontFamily(spec.font));
  formFont.setPointSizeF(spec.fontSize);
  window->setFont(formFont);
  QHash<QString, QWidget*> byName;
  for (const forms::Control& c : spec.controls) {
    QWidget* parent = byName.value(c.parent, window);
    QWidget* w = bareWidget(c, parent);
    w->setGeometry(c.left / 15, c.top / 15, c.width / 15, c.height / 15);
    QFont font(forms::fontFamily(c.font.isEmpty() ? spec.font : c.font));
    font.setPointSizeF(c.fontSize > 0 ? c.fontSize : spec.fontSize);
    font.setBold(c.bold);
    w->setFont(font);
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(c.caption);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(c.caption);
    if (auto* frame = qobject_cast<QGroupBox*>(w)) frame->setTitle(c.caption);
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->addItems(c.items);
    if (auto* grid = qobject_cast<QTableWidget*>(w)) {
      grid->setRowCount(c.rows);
      grid->setColumnCount(int(c.items.size()));
      grid->setHorizontalHeaderLabels(c.items);
    }
    byName.insert(c.name, w);
  }
  return window;
}

// DOLKA_BENCH_CHILD: "<program key>" starts that screen, "bare <program key>"
// the bare program with its widgets.
void runChild() {
  for (const char* name : kEnv) qputenv(name, qgetenv(QByteArray("DOLKA_BENCH_") + name));
  reached("entered");
  FirstPaint firstPaint;
  const QStringList child = qEnvironmentVariable("DOLKA_BENCH_CHILD").split(' ');
  const bench::SlipScreenKind& kind = bench::slipScreen(child.last());
  // Named apart for a profile of both kinds of child.
  prctl(PR_SET_NAME, child.first() == "bare" ? "bare-widgets" : "slip-screen");
  if (child.first() == "bare") {
    QWidget* window = bareWindow(kind.form());
    reached("built");
    reached("started");
    window->installEventFilter(&firstPaint);
    window->show();
    QApplication::exec();
  }
  common::resetDbModule();
  const std::unique_ptr<slips::SlipWindow> screen = kind.window();
  reached("built");
  if (!screen->start()) std::_Exit(2);
  reached("started");
  screen->form().installEventFilter(&firstPaint);
  screen->form().show();
  QApplication::exec();
}

QProcessEnvironment childEnvironment(const QString& child) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DOLKA_BENCH_CHILD", child);
  for (const char* name : kEnv) env.insert(QString("DOLKA_BENCH_") + name, qEnvironmentVariable(name));
  return env;
}

// The steps of a start, each from the one before: the process up to the
// test's code (loader, libraries, the application object), the window built,
// the screen's start (databases, settings, the new slip), the first paint.
const char* const kSteps[] = {"entered", "built", "started", "painted"};

// One start: its milliseconds to the child's end (-1 when it failed), and
// from the process's start to each step.
struct Start {
  double ms = -1;
  std::map<QString, double> steps;
};

Start runOnce(const QString& child, const QString& program = QString(), const QStringList& prefix = {}) {
  frametest::startedByMenu(child.split(' ').last());
  QProcess p;
  p.setProcessEnvironment(childEnvironment(child));
  const double spawned = monotonicMs();
  p.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
          prefix + QStringList{QCoreApplication::applicationFilePath(), "--gtest_filter=BenchStart.Child"}.mid(
                       program.isEmpty() ? 1 : 0));
  if (!p.waitForFinished(30000)) return {};
  Start start{.ms = monotonicMs() - spawned, .steps = {}};
  const QByteArray out = p.readAllStandardOutput();
  if (!out.contains("painted")) {
    ADD_FAILURE() << child.toStdString() << ": " << out.toStdString() << p.readAllStandardError().toStdString();
    return {};
  }
  for (const QByteArray& line : out.split('\n'))
    if (line.startsWith("at ")) {
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() == 3) start.steps[QString::fromLatin1(parts[1])] = parts[2].toDouble() - spawned;
    }
  return start;
}

// Where the time of each start goes, step by step (medians).
void reportSteps(const std::vector<std::map<QString, double>>& screen,
                 const std::vector<std::map<QString, double>>& widgets) {
  const auto step = [](const std::vector<std::map<QString, double>>& runs, const char* name, const char* before) {
    std::vector<double> ms;
    for (const auto& at : runs)
      if (at.count(name)) ms.push_back(at.at(name) - (before ? at.at(before) : 0.0));
    return bench::median(ms);
  };
  const char* before = nullptr;
  for (const char* name : kSteps) {
    std::printf("    %-10s system %8.2f ms  bare %8.2f ms\n", name, step(screen, name, before), step(widgets, name, before));
    before = name;
  }
}

// How often the start waits for the disk, by file.
void reportDiskWaits(const QString& child) {
  const QString trace = testsupport::testFolder() + "/start.strace";
  runOnce(child, "strace", {"-f", "-qq", "-y", "-k", "-e", "trace=fdatasync,fsync", "-o", trace});
  if (qEnvironmentVariableIsSet("DOLKA_BENCH_TRACE"))
    QFile::copy(trace, qEnvironmentVariable("DOLKA_BENCH_TRACE") + "." + child);
  QFile f(trace);
  QMap<QString, int> byFile;
  int syncs = 0;
  if (f.open(QIODevice::ReadOnly))
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.contains("sync(")) {
        ++syncs;
        const int open = line.indexOf('<'), close = line.indexOf('>');
        ++byFile[QFileInfo(QString::fromUtf8(line.mid(open + 1, close - open - 1))).fileName()];
      }
  std::printf("%-44s %d fdatasync/fsync calls\n", (child + " start").toUtf8().constData(), syncs);
  for (auto it = byFile.cbegin(); it != byFile.cend(); ++it)
    std::printf("    %s: %d\n", it.key().toUtf8().constData(), it.value());
}

}  // namespace

TEST(BenchStart, Child) {
  if (qEnvironmentVariableIsEmpty("DOLKA_BENCH_CHILD")) GTEST_SKIP();
  runChild();
}

TEST(BenchStart, SlipScreensAgainstBareWidgets) {
  if (!qEnvironmentVariableIsEmpty("DOLKA_BENCH_CHILD")) GTEST_SKIP();
  estimatetest::EstimateFixture fixture;
  common::resetDbModule();
  const int runs = bench::envCount("DOLKA_BENCH_RUNS", 21);
  for (const slips::SlipFamily* family : bench::benchKinds()) {
    const QString key = family->programKey, bare = "bare " + key;
    std::printf("%s form: %zu controls\n", key.toUtf8().constData(), bench::slipScreen(key).form().controls.size());
    std::vector<bench::Sample> screen, widgets;
    std::vector<std::map<QString, double>> screenSteps, widgetSteps;
    for (int run = 0; run < 3; ++run) runOnce(key), runOnce(bare);  // warm caches
    for (int run = 0; run < runs; ++run) {
      const Start ours = runOnce(key), theirs = runOnce(bare);
      screen.push_back({ours.ms, 0});
      screenSteps.push_back(ours.steps);
      widgets.push_back({theirs.ms, 0});
      widgetSteps.push_back(theirs.steps);
    }
    bench::report(key + " start to first paint (wall only)", screen, widgets);
    reportSteps(screenSteps, widgetSteps);
    reportDiskWaits(key);
  }
}

// The window's build alone, in this process, without the process start:
// the screen's form from its control table, and the whole screen object,
// beside the bare widgets of the same table (the table made in each).
TEST(BenchStart, FormBuildAgainstBareWidgets) {
  if (!qEnvironmentVariableIsEmpty("DOLKA_BENCH_CHILD")) GTEST_SKIP();
  estimatetest::EstimateFixture fixture;
  for (const slips::SlipFamily* family : bench::benchKinds()) {
    const bench::SlipScreenKind& kind = bench::slipScreen(family->programKey);
    std::vector<bench::Sample> form, screen, bare;
    for (int run = 0; run < 21; ++run) {
      form.push_back(bench::measure([&] { forms::Form built(kind.form()); }));
      screen.push_back(bench::measure([&] { kind.window(); }));
      bare.push_back(bench::measure([&] { delete bareWindow(kind.form()); }));
    }
    bench::report(family->programKey + " form build", form, bare);
    bench::report(family->programKey + " screen object", screen, bare);
  }
}
