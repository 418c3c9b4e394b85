/*
 * Builds a fresh main database file in the test folder's data directory for each estimate test and
 * fills it through the shared schema fixtures. It then points the frame registry at that folder.
 * The database module is reset on both construction and destruction, so no connection outlives a
 * test.
 */
#pragma once
// A main database and registry for the estimate screen's tests: the settings
// rows setup makes, four fee names, three weight-tax amounts, vehicle types,
// and the screen started from the menu without the link.
#include <QApplication>
#include <QDir>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace estimatetest {

using schema::DatabaseKind;

inline void addIni(platform::Database& db, const QString& key, const QString& value) {
  schema::fixtures::addRow(db, "ini", {{"ini_co", key}, {"ini_na", value}});
}

struct EstimateFixture {
  QString data;

  EstimateFixture() {
    common::resetDbModule();
    data = testsupport::testFolder() + "/data";
    QDir().mkpath(data);
    auto db = schema::fixtures::makeDatabase(data + "/dolka5.mdb", DatabaseKind::Main);
    // Each pair becomes an ini row, with ini_co as the key and ini_na as the value.
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"System_DenNo", "1"},
             {"System_System_no", "0"},
             {"System_Nebiki_Na", "            値引き　▲"},
             {"System_Picture", "True"},
             {"Master_Color", "13027837"},
             {"Syokiti_Na6_1", "自動車税種別割"},
             {"Syokiti_Na6_2", "軽自動車税種別割"},
             {"Syokiti_Kappu", "True"}})
      addIni(db, k, v);
    // Codes count from 1 again for each table, so the syohi, jyuu and taipu rows all start at code
    // 1.
    int co = 1;
    for (const char* fee : {"希望番号", "下取車査定", "抹消手続", "陸送費"})
      schema::fixtures::addRow(db, "syohi", {{"co", QString::number(co++)}, {"na", QString::fromUtf8(fee)}});
    co = 1;
    // jyuu's na column gets the amount as a number, not as text.
    for (int amount : {5000, 12300, 24600})
      schema::fixtures::addRow(db, "jyuu", {{"co", QString::number(co++)}, {"na", amount}});
    co = 1;
    for (const char* type : {"普通車", "軽自動車", "福祉車両"})
      schema::fixtures::addRow(db, "taipu", {{"co", QString::number(co++)}, {"na", QString::fromUtf8(type)}});
    frametest::dataFolderAt(data);
    frametest::startedByMenu("estimate");
  }
  ~EstimateFixture() { common::resetDbModule(); }

  platform::Database& db() { return common::MainDb(); }
  // Opens its own connection to the file instead of using MainDb, so a test can add a setting at
  // any point.
  void ini(const QString& key, const QString& value) {
    auto db = platform::Database::open(data + "/dolka5.mdb");
    addIni(db, key, value);
  }
};

}  // namespace estimatetest
