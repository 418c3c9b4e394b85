#pragma once
// An installed system for the launcher tests: a main database, the registry
// of a set-up installation, a program folder of the test's own in which
// small shell programs stand for setup and the menu, and a fixed day.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "common/dbconn.h"
#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace launchertest {

class LauncherFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::msgBoxes().reset();
    common::resetDbModule();
    common::setEndAtOnceHook([this] { ++ends; });
    const QString root = testsupport::testFolder();
    programs = root + "/programs";
    dbPath = root + "/data/dolka5.mdb";
    QDir().mkpath(programs);
    db = frametest::makeMainDatabaseAt(dbPath);
    common::regSave(common::RegKey::AppPrgPath, programs);
    common::regSave(common::RegKey::msi, "False");
    common::regSave(common::RegKey::UserName, "suzuki");
    common::regSave(common::RegKey::Start, "Start");
    common::regSave(common::RegKey::Rreturn, "Menu");
    setIni("Syokiti_Na6_1", "自動車税");
    setIni("Syokiti_Na6_2", "軽自動車税");
    platform::setProgramFolder(programs);
    platform::setFixedNow(QDateTime(QDate(2024, 1, 5), QTime(9, 0)));
    addProgram("setup");
    addProgram("mainmenu");
  }
  void TearDown() override {
    platform::setProgramFolder(QString());
    common::setEndAtOnceHook(nullptr);
    common::resetDbModule();
  }

  void setIni(const QString& key, const QVariant& value) {
    db.execute("DELETE FROM ini WHERE ini_co = ?", {key});
    schema::fixtures::addRow(db, "ini", {{"ini_co", key}, {"ini_na", value}});
  }
  QStringList iniValues(const QString& key) {
    QStringList out;
    for (auto rs = db.snapshot("SELECT ini_na FROM ini WHERE ini_co = ?", {key}); !rs.eof(); rs.moveNext())
      out << (rs.isNull("ini_na") ? QStringLiteral("<Null>") : rs.text("ini_na"));
    return out;
  }

  // A program that leaves <test folder>/<key>.started when it runs.
  void addProgram(const QString& key) {
    QFile file(programs + "/" + key);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("#!/bin/sh\nexec >/dev/null 2>&1\ntouch '%1'\n").arg(markerOf(key)).toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
  }
  void removeProgram(const QString& key) { QFile::remove(programs + "/" + key); }
  QString markerOf(const QString& key) const { return testsupport::testFolder() + "/" + key + ".started"; }
  // Whether the program ran: waits for it up to `ms`.
  bool ran(const QString& key, int ms = 5000) const {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(markerOf(key))) {
      if (t.elapsed() > ms) return false;
      QThread::msleep(20);
    }
    return true;
  }

  QStringList shown() const { return testsupport::msgBoxes().texts(); }

  QString programs, dbPath;
  platform::Database db;
  int ends = 0;
};

}  // namespace launchertest
