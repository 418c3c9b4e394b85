#pragma once
// A main database with a few stock cars, installed as the running program's,
// and the registry of a screen the menu has just started.
#include <gtest/gtest.h>

#include <QDir>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace liststest {

using schema::DatabaseKind;
using schema::fixtures::Values;

class StockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    data = testsupport::testFolder() + "/データ 'フォルダ'";
    db = frametest::makeMainDatabaseAt(data + "/dolka5.mdb");
    common::dbModule().MainDb = db;
  }
  void TearDown() override {
    common::resetDbModule();
    db.close();
  }

  struct Car {
    const char* no;
    const char* bought;
    const char* name;
    QVariant fuel;
    qint64 price;
    int sold = 0;
    const char* picture = "";
  };
  void addCar(const Car& c) {
    schema::fixtures::addRow(db, "zaiko",
                             {{"den_no", c.no}, {"iden_no", c.no}, {"idate", c.bought}, {"t1_1", c.name},
                              {"t1_2", "DX"}, {"syonen", "H30"}, {"gasu", c.fuel}, {"hanbai", c.price},
                              {"delfr", c.sold}, {"pic_print", c.picture}});
  }
  // The dealer's stock: two cars bought the same day, a sold one, one
  // without a fuel, prices at and beside a bound that single precision
  // cannot hold.
  void addStock() {
    addCar({"Z004", "2023/05/01", "クラウン", "ガソリン", 12345678, 0, "z004.png"});
    addCar({"Z001", "2021/01/10", "カローラ", "ガソリン", 1500000});
    addCar({"Z003", "2022/03/03", "マーク'X", QVariant(), 12345680});
    addCar({"Z002", "2021/01/10", "プリウス", "ハイブリッド", 800000, 1});
    addCar({"Z005", "2022/03/03", "ﾀﾝｸ[1]", "軽油", 0});
  }

  QString data;
  platform::Database db;
};

// One column of a list, top to bottom.
inline QStringList column(const platform::forms::GridData& data, const QString& heading) {
  QStringList out;
  for (int r = 0; r < int(data.rows.size()); ++r) out << data.text(r, heading);
  return out;
}

}  // namespace liststest
