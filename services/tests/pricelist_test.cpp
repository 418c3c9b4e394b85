#include <gtest/gtest.h>

#include <QFile>

#include <sys/resource.h>

#include "common/format.h"
#include "services/pricelist.h"
#include "testsupport/testsupport.h"

using namespace services;
using common::Number;

TEST(PriceList, TableNameIsASixCharacterLastLine) {
  const struct {
    QByteArray list;
    QString name;
  } cases[] = {
      {"2025/11 price\r\nPR2511\r\n", "PR2511"},
      {"PR2511", "PR2511"},
      {"a\nPR_5-1\n", "PR_5-1"},
      {"PR25110\r\n", ""},            // seven characters
      {"PR2511\r\n\r\n", ""},         // followed by an empty line
      {"PR2511\r\nnext\r\n", ""},
      {"PR2511\n\r", ""},            // LF, then a CR that ends an empty line
      {"PR2511\r\r", ""},
      {"PR2511\r", "PR2511"},
      {"\r\n", ""},
      {"../abc\r\n", ""},
      {"PR 511\r\n", ""},
      {"\x89\xbf\x8a\x69\x95\x5c\r\n", ""},  // 価格表 in Shift-JIS: not a file name
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(priceTableName(c.list), c.name) << c.list.toStdString();
}

// A price list of tens of megabytes of line breaks (a broken or hostile
// answer within the fetch's limit) is read for its last line in about the
// memory of the list itself, not split into millions of lines first (about
// 1.7 GB and ten seconds before the order screen showed).
TEST(PriceList, LongListIsReadInLittleMemory) {
  const QByteArray said = testsupport::inChildProcess([] {
    const QByteArray list = QByteArray(40 << 20, '\n') + "PR2511\r\n";
    // 300 MB more address space than the child has now.
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    qint64 kilobytes = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmSize:")) kilobytes = line.mid(7).trimmed().split(' ').first().toLongLong();
    const rlimit limit{rlim_t((kilobytes << 10) + (300 << 20)), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    return priceTableName(list).toUtf8();
  });
  EXPECT_EQ(said, "PR2511");
}

TEST(PriceList, NumberOfBooks) {
  EXPECT_EQ(Suu_GetP("１冊"), 1);
  EXPECT_EQ(Suu_GetP("９冊"), 9);
  EXPECT_EQ(Suu_GetP("１０冊"), 10);
  for (const char* other : {"3冊", "", "３", "１１冊", " ３冊"}) EXPECT_EQ(Suu_GetP(other), 0) << other;
}

TEST(PriceList, Bands) {
  PriceRow row;
  row.qty = 800;
  row.branch1 = 3;
  row.branch3 = 6;
  row.delivery[0] = 900;
  row.delivery[1] = 1200;
  row.delivery[2] = 1500;
  row.cashOnDelivery[0] = 330;
  row.cashOnDelivery[1] = 440;
  row.cashOnDelivery[2] = 550;
  const int bandOf[] = {0, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3};
  for (int books = 1; books <= 10; ++books) {
    const Price p = priceOf(row, books);
    const int band = bandOf[books] - 1;
    EXPECT_EQ(p.shipping, row.delivery[band]) << books;
    EXPECT_EQ(p.cashOnDelivery, row.cashOnDelivery[band]) << books;
    EXPECT_EQ(p.total, p.amount + p.shipping + p.cashOnDelivery) << books;
  }
  const Price three = priceOf(row, 3);
  EXPECT_EQ(common::formatNumber(three.amount, u"#,##0"), "2,400");
  EXPECT_EQ(common::formatNumber(three.total, u"#,##0"), "3,630");
}

// The total is what the three shown figures add up to: a table price with a
// fraction of a yen is shown rounded, and the total adds the shown figures.
TEST(PriceList, TotalAddsTheFiguresAsShown) {
  const struct {
    const char *qty, *delivery, *fee;
    int books;
    const char *amount, *total;
  } cases[] = {
      {"800", "900", "330", 3, "2,400", "3,630"},
      {"100.5", "900.5", "330", 1, "101", "1,332"},   // 101 + 901 + 330, not 1,331
      {"333.3", "0", "0", 3, "1,000", "1,000"},       // 999.9 shows 1,000
      {"0", "0", "0", 1, "0", "0"},
  };
  for (const auto& c : cases) {
    PriceRow row;
    row.qty = common::N_chk(c.qty);
    row.branch1 = 10;
    row.branch3 = 11;
    row.delivery[0] = common::N_chk(c.delivery);
    row.cashOnDelivery[0] = common::N_chk(c.fee);
    const Price p = priceOf(row, c.books);
    EXPECT_EQ(common::formatNumber(p.amount, u"#,##0"), c.amount) << c.qty;
    EXPECT_EQ(common::formatNumber(p.total, u"#,##0"), c.total) << c.qty;
  }
}
