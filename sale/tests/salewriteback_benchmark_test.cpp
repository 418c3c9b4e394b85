/*
 * Times the sale's save, with its stock write-back, on a large main database and fails if a save
 * averages 250 ms or more. One transaction fills the history and the stock, and the counter is
 * moved past that history. Then a thousand sales each name a different stock car and answer Yes.
 * Only the save calls are timed, and the counts afterwards check that every car was written back.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <iostream>

#include "sale/salewriteback.h"
#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"

using namespace slips;
using namespace slips::testing;

namespace {

// A thousand sales of stock cars, each answered Yes, into a database with
// ten years of slips and twenty thousand stock cars, each with its register
// row and an estimate.
TEST_F(SlipDbTest, ThousandSalesOfStockCarsIntoALargeDatabase) {
  constexpr int kHistory = 50'000, kStock = 20'000, kSaves = 1'000;
  {
    platform::Transaction tx(db);
    const QString series = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ";
    // Estimates take numbers 000001 to 025000 and point at stock number i % 20000, so i = 20001
    // gives S00001 again.
    db.execute(series + "INSERT INTO mitumori (den_no, iden_no, t3_9, mdate, tax, idelfr) "
                        "SELECT printf('%06d', i), printf('S%05d', i % ?), 'カローラ', '2025/01/01', 0.1, 0 FROM n",
               {kHistory / 2, kStock});
    // Sale slips continue at 025001, so they never share a number with the estimates.
    db.execute(series + "INSERT INTO tyumon (den_no, t3_9, date, tax) "
                        "SELECT printf('%06d', i + ?), 'カローラ', '2025/01/01', 0.1 FROM n",
               {kHistory / 2, kHistory / 2});
    db.execute(series + "INSERT INTO zaiko (den_no, iden_no, delfr) SELECT printf('Z%05d', i), printf('S%05d', i), 0 FROM n",
               {kStock});
    db.execute(series + "INSERT INTO kobutu (kden_no, iden_no) SELECT printf('S%05d', i), printf('S%05d', i) FROM n",
               {kStock});
    tx.commit();
  }
  setIni("System_DenNo", QString::number(kHistory + 1));

  SlipLifecycle sale(saleFamily());
  sale.setAfterSave(saleStockWriteBack);
  sale.New_p();
  QElapsedTimer timer;
  qint64 saving = 0;
  for (int i = 1; i <= kSaves; ++i) {
    sale.record().setField("t3_9", "カローラ");
    sale.record().setField("t3_2", "顧客");
    // i * 7 gives S00007, S00014, ... S07000: a thousand distinct cars, each still in stock when
    // its sale is saved.
    const QString stockNumber = QString("S%1").arg(i * 7, 5, 10, QChar('0'));
    sale.record().setField("iden_no", stockNumber);
    sale.record().row().edit();
    sale.record().row().setValue("iden_no", stockNumber);
    sale.record().row().update();
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    timer.start();
    ASSERT_EQ(sale.save(), SaveResult::Saved);
    saving += timer.nsecsElapsed();
  }
  // Nanoseconds become milliseconds per save: a total of 30e9 ns over 1,000 saves gives 30 ms.
  const double perSave = double(saving) / 1e6 / kSaves;
  std::cout << "[ benchmark ] sale with a stock car saved into " << kHistory << " slips and " << kStock
            << " stock cars: " << perSave << " ms per save\n";
  RecordProperty("ms_per_sale_with_write_back", std::to_string(perSave));
  EXPECT_EQ(count("zaiko", "delfr = 1"), kSaves);
  EXPECT_EQ(count("kobutu", "t4_10 = '売却'"), kSaves);
  EXPECT_LT(perSave, 250.0);
}

}  // namespace
