// The stock list on a database of 100,000 stock cars (made here on the first
// run and kept in the bench folder): the default list, a text search and a
// price search, each beside the same query run straight in SQLite on one
// warm connection, in the same run:
//
//   DOLKA_BENCH_DIR=/some/folder bench_stocklist
#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <functional>
#include <string>

#include "bench/benchsupport.h"
#include "common/dbconn.h"
#include "lists/stocklist.h"
#include "pickers/pickcontext.h"
#include "pickers/slip_list.h"
#include "purchase/purchaselookup.h"
#include "slips/slipfamily.h"
#include "slips/sliptakeoverwindows.h"
#include "platform/dbpattern.h"
#include "schema/fixtures.h"

namespace {

constexpr int kCars = 100000;
constexpr int kRuns = 15;
// A first page takes a tenth of a millisecond: more runs for a steady median.
constexpr int kFirstPageRuns = 101;

const std::string kColumns =
    "SELECT idate, t1_1, t1_2, t1_3, t1_4, syonen, date42, gasu, hanbai, den_no, pic_print";
const std::string kKeys = ", idate, iden_no, rowid FROM zaiko ";
const std::string kOrder = " ORDER BY idate, iden_no, rowid";

}  // namespace

TEST(BenchStockList, ListAndSearches) {
  const QString path = bench::stockDatabase(kCars);
  bench::useMainDatabase(path);
  bench::Sqlite reference(path);
  platform::registerPatternMatch(reference.handle());
  lists::StockList list;
  int read = 0;

  const std::string firstPage = kColumns + kKeys + "WHERE delfr = 0" + kOrder + " LIMIT 100";
  bench::compare("stock list: first page of the default list", [&] { list.Zaiko_List_p(); },
                 [&] { read = reference.readAll(firstPage.c_str()); }, kRuns);
  EXPECT_EQ(int(list.list().rows.size()), read);

  const std::string whole = kColumns + kKeys + "WHERE delfr = 0" + kOrder;
  bench::compare("  the whole list, page after page",
                 [&] {
                   list.Zaiko_List_p();
                   while (list.screen().hasMoreRows()) list.screen().readMoreRows();
                 },
                 [&] { read = reference.readAll(whole.c_str()); }, kRuns);
  EXPECT_EQ(int(list.list().rows.size()), read);

  // A text search scans: a name found in a twelfth of the cars.
  list.Text1 = QStringLiteral("ロー");
  const std::string searchPage =
      kColumns + kKeys + "WHERE delfr = 0 AND matches_pattern(t1_1, ?)" + kOrder + " LIMIT 100";
  bench::compare("stock list: text search, first page", [&] { list.textSearch(); },
                 [&] { read = reference.readAll(searchPage.c_str(), {"*ロー*"}); }, kRuns);
  EXPECT_EQ(int(list.list().rows.size()), read);
  const std::string searchAll = kColumns + kKeys + "WHERE delfr = 0 AND matches_pattern(t1_1, ?)" + kOrder;
  const std::string likeAll = kColumns + kKeys + "WHERE delfr = 0 AND t1_1 LIKE ?" + kOrder;
  const auto searchWhole = [&] {
    list.textSearch();
    while (list.screen().hasMoreRows()) list.screen().readMoreRows();
  };
  bench::compare("  every match, page after page", searchWhole,
                 [&] { read = reference.readAll(searchAll.c_str(), {"*ロー*"}); }, kRuns);
  EXPECT_EQ(int(list.list().rows.size()), read);
  bench::compare("  every match, beside the engine's LIKE scan", searchWhole,
                 [&] { read = reference.readAll(likeAll.c_str(), {"%ロー%"}); }, kRuns);
  EXPECT_EQ(int(list.list().rows.size()), read);

  // A price search in table order.
  list.chooseSearch(lists::StockSearch::Price);
  const std::string pricePage =
      kColumns + ", rowid FROM zaiko WHERE +delfr = 0 AND hanbai BETWEEN ? AND ? ORDER BY rowid LIMIT 100";
  bench::compare("stock list: price search, first page",
                 [&] {
                   list.Text2 = "1,000,000";
                   list.Text3 = "1,200,000";
                   list.priceSearch();
                 },
                 [&] { read = reference.readAll(pricePage.c_str(), {"1000000", "1200000"}); }, kRuns);
  EXPECT_EQ(int(list.list().rows.size()), read);
  common::resetDbModule();
}

// The purchase screen's F3 list of unsold cars and the sale's vehicle list
// (窓 on the stock cars): the first page as the window opens, then every
// row page after page as the grid is scrolled, beside the same pages read
// through the stock table's list index straight in SQLite.
TEST(BenchStockList, PurchaseAndSaleVehicleLists) {
  const QString path = bench::stockDatabase(kCars);
  bench::useMainDatabase(path);
  bench::Sqlite reference(path);
  // A list's first page as its window opens, then every row page after page.
  const auto firstPageAndAll = [&](const QString& name, const std::function<void()>& open,
                                   const std::function<common::ListScreen&()> screen, const std::string& columns) {
    int read = 0;
    const std::string page = columns + "FROM zaiko WHERE delfr = 0" + kOrder + " LIMIT 100";
    bench::compare(name + ": first page", open, [&] { read = reference.readAll(page.c_str()); }, kFirstPageRuns);
    EXPECT_EQ(int(screen().list().rows.size()), read);
    const std::string all = columns + "FROM zaiko WHERE delfr = 0" + kOrder;
    bench::compare("  every car, page after page",
                   [&] {
                     open();
                     while (screen().hasMoreRows()) screen().readMoreRows();
                   },
                   [&] { read = reference.readAll(all.c_str()); }, kRuns);
    EXPECT_EQ(int(screen().list().rows.size()), read);
  };

  purchase::PurchaseLookup lookup(pickers::pickContext());
  firstPageAndAll(
      "purchase F3 stock list",
      [&] {
        pickers::pickContext().Win_Mode = QStringLiteral("zaiko");
        lookup.load();
      },
      [&]() -> common::ListScreen& { return lookup.stockList(); },
      "SELECT substr(idate, 1, 10), t1_1, t1_2, iden_no, idate, iden_no, rowid ");

  pickers::SlipList vehicles(slips::pickHostOf(slips::saleFamily()), pickers::pickContext());
  firstPageAndAll(
      "sale vehicle list",
      [&] {
        pickers::pickContext().Win_Mode = QStringLiteral("car");
        vehicles.open();
      },
      [&]() -> common::ListScreen& { return vehicles.screen(); },
      "SELECT idate, t1_1, t1_2, t1_3, t1_4, syonen, date42, gasu, taipu, hanbai, iden_no, idate, iden_no, rowid ");
  common::resetDbModule();
}
