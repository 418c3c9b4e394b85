#pragma once
// The purchase screen as the menu starts it: the data folder with the main
// and schedule databases and setup's settings, the registry keys the start
// reads, a fixed today, the lookup window's stand-in and the ends recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <memory>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "purchase/purchasescreen.h"
#include "purchase/tests/fixture.h"
#include "testsupport/menustandin.h"
#include "testsupport/testsupport.h"

namespace purchasetest {

// Typed characters, Japanese included, as key presses with their text.
inline void typeText(QWidget* w, const QString& typed) {
  testsupport::enterText(w, testsupport::Entry::Keys, typed);
}

class PurchaseScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    pickers::resetPickContext();
    platform::setFixedNow(QDateTime(kToday, QTime(10, 0)));
    data = testsupport::testFolder() + "/data";
    QDir().mkpath(data);
    auto db = schema::fixtures::makeDatabase(data + "/dolka5.mdb", schema::DatabaseKind::Main);
    addSetupIni(db);
    schema::fixtures::makeDatabase(data + "/dolka5yot.mdb", schema::DatabaseKind::Schedule);
    frametest::dataFolderAt(data);
    frametest::startedByMenu("purchase");
    testsupport::msgBoxes().reset();
  }
  void TearDown() override {
    screen.reset();
    common::resetDbModule();
    platform::setFixedNow(QDateTime());
  }
  // An ini value of the main database, replaced or added.
  void ini(const QString& key, const QString& value) {
    auto db = platform::Database::open(data + "/dolka5.mdb");
    schema::fixtures::setIni(db, key, value);
  }

  QString data;
  std::unique_ptr<purchase::PurchaseScreen> screen;
  LookupStandIn standIn;
  frametest::EndRecorder ends;
};

}  // namespace purchasetest
