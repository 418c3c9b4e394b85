/*
 * Provides a base fixture that gives each buy-back test a fresh main database installed as
 * common::dbModule().MainDb, a clock fixed at 9:00 on 2025-11-06, the contract counter and the
 * contract sheet's page set-up rows in ini. SetUp resets the database module, the pick context and
 * the lookup session before it builds anything, so nothing a previous test left behind is seen.
 * useSister is called only by tests that need the take-overs; it adds a maintenance database and
 * turns the link on. The helpers read back through the same main connection the code under test
 * writes to.
 */
#pragma once
// A main database made fresh for each test and installed as the running
// program's, a sister database for the take-overs, a fixed day, and a
// stand-in for the sheet's preview.
#include <gtest/gtest.h>

#include "common/dbconn.h"
#include "documents/lookup.h"
#include "documents/tests/recording_output.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace buybacktest {

class BuyBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resets come first because the module, pick context and lookup session outlive a single
    // test.
    common::resetDbModule();
    pickers::resetPickContext();
    documents::resetLookupSession();
    // The file is made anew in the test folder each time, so every test starts with empty tables.
    main = schema::fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", schema::DatabaseKind::Main);
    common::dbModule().MainDb = main;
    // The fixed time makes a new contract's date predictable for the tests that check it.
    platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 0)));
    // With this counter the first new contract is numbered 800001, which is also the number
    // stored() reads by default.
    setIni("Kaitori_ADenNo", "800001");
    // Setup's page set-up of the contract sheet.
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"Kaitori_Top", "400"}, {"Kaitori_Left", "500"},
                                     {"Kaitori_Righ", "500"}, {"Kaitori_Bottom", "400"}, {"Kaitori_Copies", "1"},
                                     {"Kaitori_Zoom", "-1"}, {"Kaitori_Color", "2"}, {"Kaitori_Orientation", "2"},
                                     {"System_Print", "?"}})
      setIni(key, value);
  }
  void TearDown() override {
    // The module is cleared before the connections close, so no later code reaches a closed
    // database through it.
    common::resetDbModule();
    platform::setFixedNow(QDateTime());
    main.close();
    sister.close();
  }
  // SeibiOn is set together with SeibiDb; tests that leave it off see the take-overs skip the
  // sister database.
  void useSister() {
    sister = schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb",
                                            schema::DatabaseKind::Maintenance);
    common::dbModule().SeibiDb = sister;
    common::dbModule().SeibiOn = true;
  }
  void setIni(const QString& key, const QString& value) { schema::fixtures::setIni(main, key, value); }
  // The column name is pasted into the SQL and only the number is bound, so callers pass a known
  // column name.
  QVariant stored(const QString& column, const QString& number = "800001") {
    return main.scalar("SELECT " + column + " FROM kaitori WHERE aden_no = ?", {number});
  }
  // Counts every row in kaitori, including rows stored under the same number.
  int contracts() { return main.scalar("SELECT count(*) FROM kaitori").toInt(); }

  platform::Database main, sister;
};

using documentstest::RecordingOutput;

}  // namespace buybacktest
