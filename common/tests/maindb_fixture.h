#pragma once
// A test on a main database: the database in the test's own folder as the
// program's main connection, today fixed at 10:00 of the fixture's day, and
// the ini values read and written. Both are undone after the test.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "common/dbconn.h"
#include "platform/clock.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace maindbtest {

class MainDbTest : public ::testing::Test {
 protected:
  explicit MainDbTest(const QDate& today) : today_(today) {}

  void SetUp() override {
    common::resetDbModule();
    platform::setFixedNow(QDateTime(today_, QTime(10, 0)));
    db = schema::fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", schema::DatabaseKind::Main);
    common::MainDb() = db;
  }
  void TearDown() override {
    common::resetDbModule();
    platform::setFixedNow(QDateTime());
  }

  void setIni(const QString& key, const QString& value) { schema::fixtures::setIni(db, key, value); }
  QString ini(const QString& key) { return db.scalar("SELECT ini_na FROM ini WHERE ini_co = ?", {key}).toString(); }

  platform::Database db;

 private:
  QDate today_;
};

}  // namespace maindbtest
