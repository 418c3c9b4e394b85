#pragma once
// A program folder holding what the build installs beside the programs
// (the two templates, the read-me text, the release file), an empty settings
// root and data folder, and a setup context of fixed machine facts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "care/setupcontext.h"
#include "care/setupregistry.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "testsupport/testsupport.h"

namespace setup_fixture {

inline QString builtFile(const QString& name) {
  return QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/programs/" + name;
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testsupport::writeFile;

inline QString reg(const QString& key) { return platform::getSetting("KTW", "Dolka53", key); }
inline void setReg(const QString& key, const QString& value) { platform::saveSetting("KTW", "Dolka53", key, value); }
inline void setReg(const QString& section, const QString& key, const QString& value) {
  platform::saveSetting("KTW", section, key, value);
}

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = testsupport::testFolder() + "/prg";
    QDir().mkpath(program);
    for (const char* name : {"motdolka5.ktw", "mot5yot.ktw", "Readme.txt", "inst_35.txt"})
      ASSERT_TRUE(QFile::copy(builtFile(name), program + "/" + name)) << name;
    platform::setProgramFolder(program);
    platform::setFixedNow(QDateTime(QDate(2025, 11, 20), QTime(9, 30, 5)));
    context = care::SetupContext::compute();
    context.machine.workAreaWidth = "1920";
    context.machine.workAreaHeight = "1040";
  }
  void TearDown() override { platform::setProgramFolder(QString()); }

  QString data() const { return context.folders.data; }
  QString backup() const { return context.folders.backup; }

  QString program;
  care::SetupContext context;
};

}  // namespace setup_fixture
