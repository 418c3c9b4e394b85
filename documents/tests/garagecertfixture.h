#pragma once
// The parking-space certificate's world: a main database with setup's
// settings of the certificate, the sister product's maintenance database,
// registry values of a start from the menu, today fixed on 3 May 2024, and
// a sheet output that records what would be shown or printed.
#include <gtest/gtest.h>

#include <QDir>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "documents/lookup.h"
#include "documents/tests/recording_output.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace garagecerttest {

using schema::fixtures::Values;

inline const QDate kToday(2024, 5, 3);

using documentstest::RecordingOutput;

class GarageCertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    pickers::resetPickContext();
    documents::resetLookupSession();
    platform::setFixedNow(QDateTime(kToday, QTime(10, 0)));
    data = testsupport::testFolder() + "/data";
    QDir().mkpath(data);
    db = schema::fixtures::makeDatabase(data + "/dolka5.mdb", schema::DatabaseKind::Main);
    common::MainDb() = db;
    const std::pair<const char*, const char*> setup[] = {
        {"Kensa_Print", "?"},  {"Satei_Top", "500"},   {"Satei_Left", "500"},    {"Satei_Righ", "500"},
        {"Satei_Bottom", "500"}, {"Satei_Copies", "1"}, {"Satei_Zoom", "-1"},     {"Satei_Color", "2"},
        {"Satei_Orientation", "2"}, {"Satei_Layout", "0"}, {"Satei_Police", "新宿"}, {"Satei_PSuu", ""},
        {"Satei_P2Suu", ""},   {"Satei_Contact1", ""}, {"Satei_Contact2", ""},   {"Satei_Contact3", ""},
        {"Satei_Contact4", ""}, {"Satei_Wareki", "False"}};
    for (const auto& [key, value] : setup) setIni(key, QString::fromUtf8(value));
    sister = schema::fixtures::makeDatabase(data + "/meka7dat.mdb", schema::DatabaseKind::Maintenance);
    testsupport::msgBoxes().reset();
  }
  void TearDown() override {
    common::resetDbModule();
    platform::setFixedNow(QDateTime());
  }

  void setIni(const QString& key, const QString& value) { schema::fixtures::setIni(db, key, value); }
  void addVehicle(Values values) { schema::fixtures::addRow(sister, "syaryo", values, schema::DatabaseKind::Maintenance); }

  QString data;
  platform::Database db, sister;
};

}  // namespace garagecerttest
