/*
 * Times saving new estimate slips into a database that already holds a large history, then loading
 * and saving back old slips. The fixture first fills the slip table and both line tables with
 * set-based inserts in one transaction, then sets the number counter past that history. One
 * SlipLifecycle is then driven through a thousand saves, each after work lines are staged for the
 * current number. Only the save and load-and-save calls are timed, and the row counts and counter
 * checked at the end show that each save added one slip.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <iostream>

#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;

namespace {

class SlipSaveBenchmark : public SlipDbTest {
 protected:
  // Ten years of estimates: `slips` stored slips with `lines` lines of each kind.
  void storeHistory(int slips, int lines) {
    platform::Transaction tx(db);
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO mitumori (den_no, t3_2, t3_9, mdate, tax, t5_1, t5_3, t5_7, l40) "
        "SELECT printf('%06d', i), '顧客' || i, 'カローラ', '2025/01/01', 0.1, 1500000, 1500000, 1700000, 1700000 "
        "FROM n",
        {slips});
    for (const char* table : {"mit_op1", "mit_op2"})
      db.execute(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO %1 (den_no, id, na, kin) "
                         "SELECT printf('%06d', (i - 1) / ? + 1), (i - 1) % ? + 1, '品名' || i, 10000 FROM n")
                     .arg(table),
                 {slips * lines, lines, lines});
    tx.commit();
  }

  void addWorkLines(const QString& number, int lines) {
    platform::Transaction tx(db);
    for (int i = 1; i <= lines; ++i)
      db.execute("INSERT INTO mit_t_op1 (den_no, na, kin) VALUES (?, ?, ?)", {number, "マット", 20000});
    for (int i = 1; i <= lines; ++i)
      db.execute("INSERT INTO mit_t_op2 (den_no, na, kin) VALUES (?, ?, ?)", {number, "寒冷地仕様", 30000});
    tx.commit();
  }
};

TEST_F(SlipSaveBenchmark, ThousandSavesIntoTenYearsOfSlips) {
  constexpr int kHistory = 50'000, kSaves = 1'000, kLines = 10;  // 10 + 10 = 20 lines a slip
  storeHistory(kHistory, kLines);
  // The counter starts just after the stored 000001 to 050000, so new slips are numbered above
  // them.
  setIni("System_DenNo", QString::number(kHistory + 1));

  SlipLifecycle slip(estimateFamily());
  slip.New_p();
  QElapsedTimer timer;
  qint64 saving = 0;
  for (int i = 0; i < kSaves; ++i) {
    slip.record().setField("t3_9", "カローラ");
    slip.record().setField("t5_1", "1,800,000");
    // The work lines are staged before the timer starts, so their inserts are left out of the
    // measured time.
    addWorkLines(slip.record().slipNumber(), kLines);
    timer.start();
    ASSERT_EQ(slip.save(), SaveResult::Saved);
    saving += timer.nsecsElapsed();
  }
  const double perSave = double(saving) / 1e6 / kSaves;

  // Loading and saving back an old slip, with its lines.
  qint64 editing = 0;
  constexpr int kEdits = 100;
  for (int i = 0; i < kEdits; ++i) {
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    timer.start();
    // Numbers 1 + i × 397 spread the loads over the history; i = 99 gives 039304, still inside the
    // 50,000 stored slips.
    ASSERT_TRUE(slip.load(QString("%1").arg(1 + i * 397, 6, 10, QChar('0'))));
    ASSERT_EQ(slip.save(), SaveResult::Saved);
    editing += timer.nsecsElapsed();
  }
  const double perEdit = double(editing) / 1e6 / kEdits;

  std::cout << "[ benchmark ] new slip with 20 lines saved into " << kHistory << " slips: " << perSave
            << " ms per save; load and save back: " << perEdit << " ms\n";
  RecordProperty("ms_per_save", std::to_string(perSave));
  RecordProperty("ms_per_load_and_save", std::to_string(perEdit));
  // 50,000 stored plus 1,000 saved gives 51,000 slips, 510,000 rows in mit_op1 and a counter of
  // 51,001.
  EXPECT_EQ(count("mitumori"), kHistory + kSaves);
  EXPECT_EQ(count("mit_op1"), qint64(kHistory + kSaves) * kLines);
  EXPECT_EQ(ini("System_DenNo"), QString::number(kHistory + kSaves + 1));
}

}  // namespace
