// GoogleTest main for every test executable of the system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include "platform/clock.h"
#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir>& currentFolder() {
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}

constexpr const char* kSubfolders[] = {"settings", "data", "config", "runtime", "home"};

// Points the settings, data, config and runtime roots at the folders under root.
void pointRootsAt(const QString& root) {
  for (const char* sub : kSubfolders) QDir(root).mkpath(sub);
  qputenv("DOLKA_SETTINGS_ROOT", QFile::encodeName(root + "/settings"));
  qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
  qputenv("DOLKA_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
}

// Gives each test folders of its own. Between tests, and while the application
// ends (Qt writes its own settings then), the roots point at a folder of the
// whole run, removed after the application, so no run leaves folders behind.
class IsolationListener : public ::testing::EmptyTestEventListener {
 public:
  explicit IsolationListener(QString runFolder) : runFolder_(std::move(runFolder)) {}

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    currentFolder() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/dolka-test-XXXXXX");
    pointRootsAt(currentFolder()->path());
    MsgBoxRecorder::instance().reset();
    platform::setMsgBoxResponder(
        [](const platform::MsgBoxCall& call) { return MsgBoxRecorder::instance().answer(call); });
    platform::setFixedNow(QDateTime());
    platform::setShortDateFormat(QString());
    platform::setFixedScreenSize(QSize());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    pointRootsAt(runFolder_);
    currentFolder().reset();
  }

  QString runFolder_;
};

}  // namespace

QString testFolder() { return currentFolder() ? currentFolder()->path() : QString(); }

}  // namespace testsupport

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir runFolder(QDir::tempPath() + "/dolka-run-XXXXXX");  // outlives the application
  testsupport::pointRootsAt(runFolder.path());
  // Qt keeps its own settings (the file dialog's) under the first config folder it
  // sees and writes them as the application ends: keep them in the run's folder.
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, runFolder.path() + "/config");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new testsupport::IsolationListener(runFolder.path()));
  return RUN_ALL_TESTS();
}
