#pragma once
// A main database with the settings setup writes for the purchase screen, a
// fixed today, the model and the stock record on it, and the lookup window
// replaced by a stand-in that answers from a queue.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include <deque>
#include <utility>

#include "common/dbconn.h"
#include "common/tests/maindb_fixture.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "purchase/purchasemodel.h"
#include "purchase/stockrecord.h"
#include "schema/fixtures.h"
#include "schema/schema.h"
#include "testsupport/tablerows.h"
#include "testsupport/testsupport.h"

namespace purchasetest {

using schema::fixtures::Values;

inline const QDate kToday(2025, 6, 30);

// Setup's values of the keys the purchase screen reads.
inline const std::pair<const char*, const char*> kSetupIni[] = {
    {"Siire_IDenNo", "500001"}, {"Siire_Kin01", "0"},      {"Siire_Kin02", "6000"},   {"Siire_Kin03", "15000"},
    {"Siire_Kin04", "0"},       {"Siire_Kin05", "0"},      {"Siire_Kin06", "0"},      {"Siire_Kin07", "4500"},
    {"Siire_Kin08", "0"},       {"Siire_Kin09", "0"},      {"Siire_Kin10", "200000"}, {"Siire_INa01", ""},
    {"Siire_INa02", ""},        {"Siire_INa03", "その他"}, {"Kobutu_Kakunin", "運転免許書"},
    {"Siire_ITax", "0.05"},     {"Siire_ITax01", "False"}, {"Siire_ITax02", "False"}, {"Siire_ITax03", "False"},
    {"Siire_ITax04", "False"},  {"Siire_ITax05", "False"}, {"Siire_ITax06", "False"}, {"Siire_ITax07", "False"},
    {"Siire_ITax08", "False"},  {"Siire_ITax09", "False"}, {"Master_Color", "13027837"},
    {"System_Picture", "False"}, {"System_Seibi", "False"}};

inline void addSetupIni(platform::Database& db) {
  for (const auto& [key, value] : kSetupIni)
    schema::fixtures::addRow(db, "ini", {{"ini_co", QString::fromUtf8(key)}, {"ini_na", QString::fromUtf8(value)}});
}

// Answers of the lookup window: Win_Ret and, when given, Win_Kin.
class LookupStandIn {
 public:
  void answer(const QString& ret, const QString& kin = QString()) { answers_.push_back({ret, kin}); }
  void operator()() {
    modes.push_back(pickers::pickContext().Win_Mode);
    pickers::pickContext().Win_Ret.clear();
    if (answers_.empty()) return;
    const auto [ret, kin] = answers_.front();
    answers_.pop_front();
    pickers::pickContext().Win_Ret = ret;
    if (!kin.isEmpty()) pickers::pickContext().Win_Kin = kin;
  }
  QStringList modes;

 private:
  std::deque<std::pair<QString, QString>> answers_;
};

class PurchaseDbTest : public maindbtest::MainDbTest {
 protected:
  PurchaseDbTest() : MainDbTest(kToday) {}

  void SetUp() override {
    MainDbTest::SetUp();
    pickers::resetPickContext();
    addSetupIni(db);
    windows.lookup = [this] { lookup(); };
    record.Siire_New_p();
    testsupport::msgBoxes().reset();
  }

  qint64 count(const QString& table, const QString& where = "1", const QVariantList& params = {}) {
    return testsupport::rowCount(db, table, where, params);
  }
  QVariant value(const QString& table, const QString& column, const QString& number,
                 const QString& key = QStringLiteral("den_no")) {
    return db.scalar("SELECT " + platform::quoteName(column) + " FROM " + table + " WHERE " + key + " = ?", {number});
  }
  // Every row of the tables as text, for "nothing changed" checks.
  QString dump(const QStringList& tables) { return testsupport::tableDump(db, tables); }
  QString allTables() { return dump({"zaiko", "car", "zai_op", "zai_t_op", "kobutu", "ini"}); }

  // The boxes a clerk fills before a save.
  void fillCar(const QString& name = "カローラ", const QString& chassis = "ZZE122-0001234") {
    model.setText("Text1(1)", name);
    model.setText("Text14", chassis);
  }
  // A repair line written through the boxes and "書　込".
  void writeLine(const QString& name, const QString& amount) {
    model.setText("Text52", name);
    model.setText("Text53", amount);
    record.Command1_Click();
  }
  // A stock car stored through the screen; its number.
  QString saveCar(const QString& name = "カローラ", const QString& chassis = "ZZE122-0001234") {
    fillCar(name, chassis);
    const QString number = model.text("Label29");
    EXPECT_EQ(record.Bpre_Click(), purchase::SaveResult::Saved);
    return number;
  }
  // Loads a stored car through F3 and Yes.
  void load(const QString& number) {
    standIn.answer(number);
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    record.BMed_Click();
  }
  QStringList boxes() const { return testsupport::msgBoxes().texts(); }

  purchase::PurchaseModel model;
  purchase::PurchaseWindows windows;
  purchase::StockRecord record{model, windows};
  LookupStandIn standIn;

 private:
  void lookup() { standIn(); }
};

}  // namespace purchasetest
