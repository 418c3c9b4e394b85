// The estimate screen's start, from the start of its process to its first
// painted frame, beside a bare Qt program that builds the same widgets (kind,
// place and size from the estimate's control table) in the same executable,
// in the same run; and how often the start waits for the disk (fdatasync).
//
//   bench_start
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

#include "bench/benchsupport.h"
#include "slips/estimateform.h"
#include "estimate/estimatescreen.h"
#include "slips/tests/estimatefixture.h"

namespace {

namespace forms = platform::forms;

const char* const kEnv[] = {"DOLKA_SETTINGS_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DOLKA_RUNTIME_DIR"};

// Out at the first paint of `window`.
struct FirstPaint : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) QTimer::singleShot(0, [] {
        std::puts("painted");
        std::fflush(stdout);
        std::_Exit(0);
      });
    return false;
  }
};

QWidget* bareWidget(forms::Kind kind, QWidget* parent) {
  switch (kind) {
    case forms::Kind::Label: return new QLabel(parent);
    case forms::Kind::TextBox: return new QLineEdit(parent);
    case forms::Kind::CommandButton: return new QPushButton(parent);
    case forms::Kind::CheckBox: return new QCheckBox(parent);
    case forms::Kind::OptionButton: return new QRadioButton(parent);
    case forms::Kind::ComboBox:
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

void runChild() {
  for (const char* name : kEnv) qputenv(name, qgetenv(QByteArray("DOLKA_BENCH_") + name));
  FirstPaint firstPaint;
  if (qgetenv("DOLKA_BENCH_CHILD") == "bare") {
    const forms::FormSpec spec = slips::estimateForm();
    auto* window = new QWidget;
    window->resize(spec.width / 15, spec.height / 15);
    QFont formFont(forms::fontFamily(spec.font));
    formFont.setPointSizeF(spec.fontSize);
    window->setFont(formFont);
    QHash<QString, QWidget*> byName;
    for (const forms::Control& c : spec.controls) {
      QWidget* parent = byName.value(c.parent, window);
      QWidget* w = bareWidget(c.kind, parent);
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
    window->installEventFilter(&firstPaint);
    window->show();
    QApplication::exec();
  }
  common::resetDbModule();
  slips::EstimateScreen screen;
  if (!screen.start()) std::_Exit(2);
  screen.form().installEventFilter(&firstPaint);
  screen.form().show();
  QApplication::exec();
}

QProcessEnvironment childEnvironment(const char* child) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DOLKA_BENCH_CHILD", child);
  for (const char* name : kEnv) env.insert(QString("DOLKA_BENCH_") + name, qEnvironmentVariable(name));
  return env;
}

double runOnce(const char* child, const QString& program = QString(), const QStringList& prefix = {}) {
  common::regSave(common::RegKey::Start, "estimate");
  QProcess p;
  p.setProcessEnvironment(childEnvironment(child));
  QElapsedTimer timer;
  timer.start();
  p.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
          prefix + QStringList{QCoreApplication::applicationFilePath(), "--gtest_filter=BenchStart.Child"}.mid(
                       program.isEmpty() ? 1 : 0));
  if (!p.waitForFinished(30000)) return -1;
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  const QByteArray out = p.readAllStandardOutput();
  if (!out.contains("painted")) {
    ADD_FAILURE() << child << ": " << out.toStdString() << p.readAllStandardError().toStdString();
    return -1;
  }
  return ms;
}

}  // namespace

TEST(BenchStart, Child) {
  if (qEnvironmentVariableIsEmpty("DOLKA_BENCH_CHILD")) GTEST_SKIP();
  runChild();
}

TEST(BenchStart, EstimateAgainstBareWidgets) {
  if (!qEnvironmentVariableIsEmpty("DOLKA_BENCH_CHILD")) GTEST_SKIP();
  estimatetest::EstimateFixture fixture;
  common::resetDbModule();
  std::printf("estimate form: %zu controls\n", slips::estimateForm().controls.size());
  std::vector<bench::Sample> estimate, bare;
  for (int run = 0; run < 3; ++run) runOnce("estimate"), runOnce("bare");  // warm caches
  for (int run = 0; run < qEnvironmentVariableIntValue("DOLKA_BENCH_RUNS") + 21 * !qEnvironmentVariableIsSet("DOLKA_BENCH_RUNS"); ++run) {
    estimate.push_back({runOnce("estimate"), 0});
    bare.push_back({runOnce("bare"), 0});
  }
  bench::report("estimate start to first paint (wall only)", estimate, bare);

  // How often the start waits for the disk.
  const QString trace = testsupport::testFolder() + "/start.strace";
  runOnce("estimate", "strace", {"-f", "-qq", "-y", "-k", "-e", "trace=fdatasync,fsync", "-o", trace});
  if (qEnvironmentVariableIsSet("DOLKA_BENCH_TRACE")) QFile::copy(trace, qEnvironmentVariable("DOLKA_BENCH_TRACE"));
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
  std::printf("%-44s %d fdatasync/fsync calls\n", "estimate start", syncs);
  for (auto it = byFile.cbegin(); it != byFile.cend(); ++it)
    std::printf("    %s: %d\n", it.key().toUtf8().constData(), it.value());
}
