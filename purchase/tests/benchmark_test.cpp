// Saving new stock cars into ten years of stock: the time per save.
#include <QElapsedTimer>

#include "purchase/tests/fixture.h"

namespace purchasetest {
namespace {

// The fixture supplies what the test uses: db, record, fillCar and count.
class Benchmark : public PurchaseDbTest {};

TEST_F(Benchmark, ThousandSavesWithTenLinesIntoTwentyThousandCars) {
  {
    // This seeds 20,000 cars in one transaction: numbers 100000..119999, six per day from
    // 2015/01/01. Each car gets a car row and ten zai_op lines, so zai_op starts at 200,000 rows.
    platform::Transaction tx(db);
    for (int n = 0; n < 20000; ++n) {
      const QString number = QString::number(100000 + n);
      const QString date = QDate(2015, 1, 1).addDays(n / 6).toString("yyyy/MM/dd");
      db.execute("INSERT INTO zaiko (den_no, iden_no, idate, t1_1, syano, l27, delfr) VALUES (?, ?, ?, ?, ?, ?, 0)",
                 {number, number, date, "カローラ", "ZZE-" + number, 1000000});
      db.execute("INSERT INTO car (den_no, syano) VALUES (?, ?)", {number, "ZZE-" + number});
      for (int id = 1; id <= 10; ++id)
        db.execute("INSERT INTO zai_op (na, kin, no1, id) VALUES (?, ?, ?, ?)", {"板金", 1000 * id, number, id});
    }
    tx.commit();
  }
  record.Siire_New_p();
  qint64 saving = 0;
  QElapsedTimer timer;
  // Each pass puts ten fresh lines in the work table and fills a new car; only Bpre_Click runs
  // inside the timer.
  for (int n = 0; n < 1000; ++n) {
    for (int id = 1; id <= 10; ++id)
      db.execute("INSERT INTO zai_t_op (na, kin, no1) VALUES (?, ?, ?)", {"塗装", 500 * id, ""});
    fillCar("ノート", QString("E12-%1").arg(n));
    timer.start();
    ASSERT_EQ(record.Bpre_Click(), purchase::SaveResult::Saved);
    saving += timer.nsecsElapsed();
  }
  // 20,000 seeded plus 1,000 saved gives 21,000 cars, and 200,000 seeded lines plus 10,000 copied
  // gives 210,000.
  EXPECT_EQ(count("zaiko"), 21000);
  EXPECT_EQ(count("zai_op"), 210000);
  // saving sums nanoseconds, so dividing by 1,000 saves and then by 1e6 gives milliseconds per
  // save.
  const double perSave = saving / 1000.0 / 1e6;
  std::printf("purchase save: %.2f ms per save (1,000 saves, 10 lines each, 20,000 cars stored)\n", perSave);
  EXPECT_LT(perSave, 100.0);
}

}  // namespace
}  // namespace purchasetest
