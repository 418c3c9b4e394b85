#pragma once
// A main database for slip tests: the settings a new slip reads, a fixed
// today, and helpers to store slips, lines and tax rows and to read rows back.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/dbconn.h"
#include "common/tests/maindb_fixture.h"
#include "platform/clock.h"
#include "schema/fixtures.h"
#include "schema/schema.h"
#include "testsupport/tablerows.h"
#include "testsupport/testsupport.h"

namespace slips::testing {

using schema::fixtures::Values;

inline const QDate kToday(2025, 6, 30);

class SlipDbTest : public maindbtest::MainDbTest {
 protected:
  SlipDbTest() : MainDbTest(kToday) {}

  void SetUp() override {
    MainDbTest::SetUp();
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"System_DenNo", "10"}, {"Sinsya_SDenNo", "900001"}, {"Syokiti_Kappu", "True"},
             {"Syokiti_Tantousya", "山田"}, {"Syokiti_Riritu", "6"}, {"Syokiti_Na6_1", "自動車税種別割"},
             {"Syokiti_Na6_2", "軽自動車税種別割"}, {"Syokiti_Na5_1", "希望番号"}, {"Syokiti_Suu7_1", "30000"},
             {"Syokiti_Suu7_4", "15,000"}, {"Syokiti_Suu8_2", "2750"}, {"System_Picture_Del", "False"}})
      setIni(key, value);
  }

  // A stored slip with a vehicle name and a date, and its option lines.
  void storeSlip(const QString& table, const QString& number, const QString& date = "2025/06/01",
                 Values more = {}) {
    const QString dateColumn = table == "tyumon" ? "date" : (table == "sinsya" ? "sdate" : "mdate");
    Values values = {{"den_no", number}, {"t3_9", "カローラ"}, {dateColumn, date.isEmpty() ? QVariant() : QVariant(date)}, {"tax", 0.1}};
    values.insert(values.end(), more.begin(), more.end());
    schema::fixtures::addRow(db, table, values);
  }
  void addLine(const QString& table, const QString& number, int id, const QString& name, qint64 amount) {
    schema::fixtures::addRow(db, table, {{"den_no", number}, {"id", id}, {"na", name}, {"kin", amount}});
  }
  void addTaxRow(const QString& number, const QString& name = "普通車") {
    schema::fixtures::addRow(db, "tax_op2", {{"den_no", number}, {"co", "01"}, {"na", name}, {"car1", 39500}});
  }

  qint64 count(const QString& table, const QString& where = "1", const QVariantList& params = {}) {
    return testsupport::rowCount(db, table, where, params);
  }
  QVariant value(const QString& table, const QString& column, const QString& number) {
    return db.scalar("SELECT " + platform::quoteName(column) + " FROM " + table + " WHERE den_no = ?", {number});
  }
  // Every row of the tables as text, for "nothing changed" checks.
  QString dump(const QStringList& tables) { return testsupport::tableDump(db, tables); }
};

}  // namespace slips::testing
