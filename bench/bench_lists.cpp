// The list and pick windows besides the slip and stock-car lists, on a
// dealer's ten years: 50,000 customers with 75,000 vehicles in the sister
// product's database, 100,000 rows of the second-hand goods register and
// 33,333 buy-back contracts in the main database, full masters (made here on
// the first run and kept in the bench folder). Each list is opened as the
// clerk opens it, to its first rows and then scrolled to its end, beside the
// same rows read straight in SQLite on one warm connection, in the same run:
//
//   DOLKA_BENCH_DIR=/some/folder bench_lists
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <memory>
#include <functional>
#include <string>

#include "bench/benchsupport.h"
#include "common/dbconn.h"
#include "common/listscreen.h"
#include "documents/buybackrecord.h"
#include "documents/lookup.h"
#include "documents/lookup_view.h"
#include "ledgers/ledger.h"
#include "ledgers/ledgerkind.h"
#include "lists/registerentry.h"
#include "lists/usedgoods.h"
#include "pickers/master_lookup.h"
#include "pickers/master_lookup_view.h"
#include "pickers/pickcontext.h"
#include "pickers/tax_insurance.h"
#include "platform/dbpattern.h"
#include "slips/slipfamily.h"
#include "slips/sliptakeoverwindows.h"

namespace {

constexpr int kRegisterRows = 100000;
constexpr int kCustomers = 50000;
constexpr int kRuns = 11;
constexpr int kFirstPageRuns = 51;

// A list as a window shows it: opened to its first rows, then read to its
// end as the grid is scrolled.
struct Window {
  QString name;
  std::function<void()> open;
  common::ListScreen& screen;  // the list the window holds
};

void readToEnd(common::ListScreen& screen) {
  while (screen.hasMoreRows()) screen.readMoreRows();
}

// The window's first rows beside the reference's first page, then every row
// beside the reference's whole statement.
void firstRowsAndAll(bench::Sqlite& reference, const Window& w, const std::string& select,
                     const std::string& order, const std::vector<QString>& values = {}) {
  int read = 0;
  const std::string page = select + order + " LIMIT 100";
  bench::compare(w.name + ": first rows", w.open, [&] { read = reference.readAll(page.c_str(), values); },
                 kFirstPageRuns);
  EXPECT_GE(int(w.screen.list().rows.size()), read);
  const std::string all = select + order;
  bench::compare("  every row, scrolled to the end",
                 [&] {
                   w.open();
                   readToEnd(w.screen);
                 },
                 [&] { read = reference.readAll(all.c_str(), values); }, kRuns);
  EXPECT_EQ(int(w.screen.list().rows.size()), read);
}

// A pick window as the clerk sees it: opened and painted with its first
// rows, then its grid scrolled to the bottom until no more rows come; beside
// the reference's first page and whole statement.
void windowFirstRowsAndAll(bench::Sqlite& reference, const QString& name,
                           const std::function<std::unique_ptr<platform::forms::PickWindow>()>& opened,
                           const std::string& select, const std::string& order) {
  std::vector<std::unique_ptr<platform::forms::PickWindow>> shown;  // closed after the timing
  const auto open = [&] {
    shown.push_back(opened());
    shown.back()->open();
    QApplication::processEvents();
  };
  const auto scrolled = [&] {
    open();
    QTableView* grid = shown.back()->grid("MSFlexGrid1");
    for (int rows = -1; rows != grid->model()->rowCount();) {
      rows = grid->model()->rowCount();
      grid->scrollToBottom();
      QApplication::processEvents();
    }
  };
  const auto rows = [&] { return shown.back()->grid("MSFlexGrid1")->model()->rowCount(); };
  int read = 0;
  const std::string page = select + order + " LIMIT 100";
  bench::compare(name + " window: first rows painted", open, [&] { read = reference.readAll(page.c_str()); }, kRuns);
  EXPECT_GE(rows(), read);
  shown.clear();
  const std::string all = select + order;
  bench::compare("  scrolled to the end", scrolled, [&] { read = reference.readAll(all.c_str()); }, kRuns);
  EXPECT_EQ(rows(), read);
  shown.clear();
}

void useCustomerDatabase(const QString& path) { common::SeibiDb() = platform::Database::open(path); }

// Every run on the register's main database; the database module reset after.
class BenchLists : public ::testing::Test {
 protected:
  void SetUp() override { bench::useMainDatabase(main); }
  void TearDown() override { common::resetDbModule(); }
  const QString main = bench::registerDatabase(kRegisterRows);
};

}  // namespace

// The pick window tokui of the slip screens: customers, their vehicles,
// insurers, staff, the accessory master.
TEST_F(BenchLists, MasterLookup) {
  const QString customers = bench::customerDatabase(kCustomers);
  useCustomerDatabase(customers);
  bench::Sqlite reference(customers);
  pickers::PickContext& pick = pickers::pickContext();
  pickers::MasterLookup lookup(pick);
  const auto request = [&](const char* mode, const QString& text = {}) {
    return [&, mode, text] {
      pick.Win_Mode = QString::fromLatin1(mode);
      pick.Win_Ret = text;
      lookup.load();
      lookup.activate();
    };
  };
  const std::string customerColumns = "SELECT mail, co, na, addres01, co, rowid FROM tokui WHERE na LIKE ? ESCAPE '\\'";
  firstRowsAndAll(reference, {"master lookup: customers", request("tok"), lookup.screen()}, customerColumns,
                  " ORDER BY co, rowid", {"%%"});
  // Typed into the open window's search box.
  request("tok")();
  const auto searchCustomers = [&] { lookup.search(QStringLiteral("山田")); };
  firstRowsAndAll(reference, {"  customers named 山田", searchCustomers, lookup.screen()}, customerColumns,
                  " ORDER BY co, rowid", {"%山田%"});
  firstRowsAndAll(reference, {"master lookup: vehicles", request("car"), lookup.screen()},
                  "SELECT co, na, siyouna, syamei, tokco1, siyouna, co, rowid FROM syaryo WHERE siyouna LIKE ? "
                  "ESCAPE '\\'",
                  " ORDER BY siyouna, co, rowid", {"%%"});
  firstRowsAndAll(reference, {"master lookup: insurers", request("hok"), lookup.screen()}, "SELECT co, na FROM hoken",
                  "");
  firstRowsAndAll(reference, {"master lookup: staff", request("tan"), lookup.screen()}, "SELECT co, na FROM tantou", "");
  windowFirstRowsAndAll(reference, "master lookup: customers",
                        [&] {
                          pick.Win_Mode = QStringLiteral("tok");
                          return std::make_unique<pickers::MasterLookupView>(pick);
                        },
                        "SELECT mail, co, na, addres01, co, rowid FROM tokui", " ORDER BY co, rowid");
  bench::Sqlite mainReference(main);
  firstRowsAndAll(mainReference, {"master lookup: accessories", request("op71"), lookup.screen()},
                  "SELECT co, na, kin, co, rowid FROM fuzoku", " ORDER BY co, rowid");
}

// The document programs' lookup window: customers, vehicles in their three
// orders and by a name, buy-back contracts.
TEST_F(BenchLists, DocumentLookup) {
  const QString customers = bench::customerDatabase(kCustomers);
  useCustomerDatabase(customers);
  bench::Sqlite reference(customers);
  platform::registerPatternMatch(reference.handle());
  bench::Sqlite mainReference(main);
  pickers::PickContext& pick = pickers::pickContext();
  documents::DocumentLookup lookup(documents::buyBackLookup(), pick, documents::lookupSession());
  const auto opened = [&](const char* mode) {
    return [&, mode] {
      pick.Win_Mode = QString::fromLatin1(mode);
      pick.Win_Ret.clear();
      lookup.open();
    };
  };
  const std::string vehicleColumns = "SELECT co, na, siyouna, syamei, tokco1";
  firstRowsAndAll(reference, {"document lookup: customers", opened("tokui22"), lookup.screen()},
                  "SELECT co, na, addres01, co, rowid FROM tokui", " ORDER BY co, rowid");
  firstRowsAndAll(reference, {"document lookup: vehicles", opened("syaryo"), lookup.screen()},
                  vehicleColumns + ", siyouna, rowid FROM syaryo", " ORDER BY siyouna, rowid");
  // The sort button and the name box of the open vehicle list.
  opened("syaryo")();
  const auto sorted = [&](bool byUser) {
    return [&, byUser] {
      documents::lookupSession().orderByUser = byUser;
      lookup.sort();
    };
  };
  firstRowsAndAll(reference, {"  sorted by vehicle code", sorted(false), lookup.screen()},
                  vehicleColumns + ", co, rowid FROM syaryo", " ORDER BY co, rowid");
  firstRowsAndAll(reference, {"  sorted by customer code", sorted(true), lookup.screen()},
                  vehicleColumns + ", tokco1, rowid FROM syaryo", " ORDER BY tokco1, rowid");
  const auto named = [&] { lookup.nameChanged(QStringLiteral("山田")); };
  firstRowsAndAll(reference, {"  by a user's name", named, lookup.screen()},
                  "SELECT co, na, siyouna, syamei, co, rowid FROM syaryo WHERE matches_pattern(siyouna, ?)",
                  " ORDER BY co, rowid", {"*山田*"});
  firstRowsAndAll(mainReference, {"document lookup: buy-back contracts", opened("kaitori"), lookup.screen()},
                  "SELECT aden_no, adate, t3_2, t1_1, t1_2, adate, rowid FROM kaitori", " ORDER BY adate, rowid");

  windowFirstRowsAndAll(reference, "document lookup: vehicles",
                        [&] {
                          pick.Win_Mode = QStringLiteral("syaryo");
                          pick.Win_Ret.clear();
                          return std::make_unique<documents::LookupWindow>(documents::buyBackLookup(), pick,
                                                                           documents::lookupSession());
                        },
                        vehicleColumns + ", siyouna, rowid FROM syaryo", " ORDER BY siyouna, rowid");

  // The picked contract opened in the buy-back screen.
  documents::BuyBackRecord contract(common::MainDb());
  const QString picked = QString::number(800001 + kRegisterRows / 3 - 7);
  bench::compare("buy-back contract opened by its number", [&] { EXPECT_TRUE(contract.load(picked)); },
                 [&] { mainReference.readAll("SELECT * FROM kaitori WHERE aden_no = ? LIMIT 1", {picked}); },
                 kFirstPageRuns);
}

// The register list 古物一覧処理 in both modes, the entry window it opens,
// and the memory the whole list takes.
TEST_F(BenchLists, RegisterListAndEntry) {
  bench::Sqlite reference(main);
  lists::UsedGoodsList list;
  const std::string columns =
      "SELECT kden_no, kdate, t1_1, t4_11, t4_7, t4_1, kodate, t4_10, CASE WHEN t4_9 <> '' THEN t4_9 ELSE t6 END, "
      "a_del, kdate, kden_no, rowid FROM kobutu";
  // The program started in the mode its setting names; timed, the list
  // read as the window lists it again.
  const auto inMode = [&](bool all) {
    common::MainDb().execute("UPDATE ini SET ini_na = ? WHERE ini_co = 'kobutu_AllDel'", {all ? "True" : "False"});
    list.start();
    EXPECT_EQ(list.allRows(), all);
    return [&] { list.List_Open_p(); };
  };
  common::MainDb().execute("INSERT INTO ini (ini_co, ini_na) SELECT 'kobutu_AllDel', 'False' WHERE NOT EXISTS "
                           "(SELECT 1 FROM ini WHERE ini_co = 'kobutu_AllDel')");
  firstRowsAndAll(reference, {"register list: rows not deleted", inMode(false), list.screen()},
                  columns + " WHERE a_del = 0", " ORDER BY kdate, kden_no, rowid");
  firstRowsAndAll(reference, {"register list: all rows", inMode(true), list.screen()}, columns,
                  " ORDER BY kdate, kden_no, rowid");

  const double before = bench::residentMegabytes();
  {
    lists::UsedGoodsList whole;
    whole.start();
    readToEnd(whole.screen());
    std::printf("register list of %zu rows: %.1f MB resident for the list\n", whole.list().rows.size(),
                bench::residentMegabytes() - before);
  }

  lists::RegisterEntry entry;
  // Rows spread over the register, a different one each run.
  const auto number = [](int n) { return QString::number(500001 + (n * 7919) % kRegisterRows); };
  int n = 0;
  bench::compare("register entry: one row opened by its number", [&] { EXPECT_TRUE(entry.open(number(n++))); },
                 [&] { reference.readAll("SELECT * FROM kobutu WHERE den_no = ?", {number(n)}); }, kFirstPageRuns);
}

// The small masters: the fee ledger at its 9,999 codes and the tax and
// insurance window's presets.
TEST_F(BenchLists, Masters) {
  bench::Sqlite reference(main);
  ledgers::Ledger fees(*ledgers::ledgerKind(QStringLiteral("ledger_fee")));
  int read = 0;
  bench::compare("fee ledger: the whole grid", [&] { fees.Clear_p(); },
                 [&] { read = reference.readAll("SELECT co, na FROM syohi ORDER BY co"); }, kRuns);
  EXPECT_EQ(int(fees.grid().rows.size()), read);

  pickers::HostLabels labels;
  pickers::TaxInsurance tax(slips::pickHostOf(slips::saleFamily()), labels, pickers::pickContext());
  bench::compare("tax and insurance presets", [&] { tax.load(); },
                 [&] {
                   read = reference.readAll("SELECT * FROM tax_op1 ORDER BY co");
                   reference.readAll("SELECT na FROM jyuu ORDER BY co");
                 },
                 kRuns);
  EXPECT_EQ(int(tax.presets().rows.size()), read);
}
