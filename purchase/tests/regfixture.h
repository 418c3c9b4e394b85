/*
 * Gives each test fresh main and schedule databases in its own test folder, clears the shared
 * database module first and pins the clock to a fixed moment. TearDown clears the module and the
 * fixed time again. useSister opens the maintenance database and marks the link open, so it must
 * come before addSister. boxes returns the message-box texts shown so far.
 */
#pragma once
// Fresh databases for each registration-data, certificate and picture test: the main database (settings), the
// schedule database (the stored certificate) and, where a test needs the
// link, the sister product's maintenance database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/dbconn.h"
#include "common/ini.h"
#include "platform/clock.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace purchasetest {

using schema::DatabaseKind;
using schema::fixtures::Values;

class PurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::testFolder();
    // Reset first, so flags such as SeibiOn from an earlier test cannot leak into this one.
    common::resetDbModule();
    common::MainDb() = schema::fixtures::makeDatabase(root + "/dolka5.mdb", DatabaseKind::Main);
    common::YotDb() = schema::fixtures::makeDatabase(root + "/dolka5yot.mdb", DatabaseKind::Schedule);
    platform::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
  }
  void TearDown() override {
    common::resetDbModule();
    // A null QDateTime clears the fixed time set in SetUp.
    platform::setFixedNow(QDateTime());
  }

  void useSister() {
    common::SeibiDb() =
        schema::fixtures::makeDatabase(root + "/meka7dat.mdb", DatabaseKind::Maintenance);
    common::dbModule().SeibiOn = true;
  }
  void addSister(const QString& table, const Values& values) {
    schema::fixtures::addRow(common::SeibiDb(), table, values, DatabaseKind::Maintenance);
  }
  void setting(const QString& key, const QString& value) {
    const std::optional<common::IniKey> known = common::iniKeyNamed(key);
    // A failed ASSERT returns only from this helper; the calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(known) << key.toStdString();
    common::DBAddF(*known, value);
  }

  QString writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = root + '/' + name;
    testsupport::writeFile(path, bytes);
    return path;
  }

  static QStringList boxes() { return testsupport::msgBoxes().texts(); }

  QString root;
};

}  // namespace purchasetest
