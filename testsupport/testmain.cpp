// GoogleTest main for every test executable of the system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "platform/clock.h"
#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir>& currentFolder() {
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}

class IsolationListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    currentFolder() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/dolka-test-XXXXXX");
    const QString root = currentFolder()->path();
    for (const char* sub : {"settings", "data", "config", "runtime", "home"}) QDir(root).mkpath(sub);
    qputenv("DOLKA_SETTINGS_ROOT", QFile::encodeName(root + "/settings"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("DOLKA_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
    MsgBoxRecorder::instance().reset();
    platform::setMsgBoxResponder(
        [](const platform::MsgBoxCall& call) { return MsgBoxRecorder::instance().answer(call); });
    platform::setFixedNow(QDateTime());
    platform::setShortDateFormat(QString());
    platform::setFixedScreenSize(QSize());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { currentFolder().reset(); }
};

}  // namespace

QString testFolder() { return currentFolder() ? currentFolder()->path() : QString(); }

}  // namespace testsupport

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::IsolationListener);
  return RUN_ALL_TESTS();
}
