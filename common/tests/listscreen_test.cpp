/*
 * Tests that ListScreen reads a table page by page in the order of its keys, shows each column in
 * its display form, and handles a failed read. The fixture opens a fresh database, sets it as the
 * module's main connection, and fills table t with 2500 rows whose keys hold Nulls and long runs
 * of equal values. Each test calls show() with a list description, then reads further pages with
 * readMoreRows() while hasMoreRows() holds. It compares the rows and column texts against plain
 * SQL or fixed strings, and checks the message boxes the test support recorded.
 */
#include "common/listscreen.h"

#include <gtest/gtest.h>

#include "common/dbconn.h"
#include "testsupport/testsupport.h"

using common::ListDescription;
using common::ListForm;
using common::ListKey;
using common::ListScreen;

namespace {

// Each test gets its own database file, and the module state is reset both before the test's
// connection is set as MainDb and again in TearDown.
class ListScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    db = platform::Database::open(testsupport::testFolder() + "/dolka5.mdb", {.create = true});
    common::dbModule().MainDb = db;
    // Keys with Nulls and many ties, added out of order: every page boundary
    // falls somewhere inside a run of equal keys.
    db.execute("CREATE TABLE t (id INTEGER, k TEXT COLLATE NOCASE, d TEXT, kin NUMERIC)");
    platform::Transaction tx(db);
    // k has only the eleven values k0 to k10, and every seventh row is Null, 358 rows in all, so
    // each key value covers over two hundred rows. For example, i = 10 gives (370 % 11) = 7, so k
    // is "k7"; d is Null because 10 % 5 == 0; and kin is 10000.
    for (int i = 0; i < 2500; ++i)
      db.execute("INSERT INTO t VALUES (?, ?, ?, ?)",
                 {i, i % 7 == 0 ? QVariant() : QVariant(QString("k%1").arg((i * 37) % 11)),
                  i % 5 == 0 ? QVariant() : QVariant(QString::number(i % 3)), qint64(i) * 1000});
    // The 2500 inserts go in as one transaction started above; nothing is visible to the list
    // until this commit.
    tx.commit();
  }
  void TearDown() override {
    common::resetDbModule();
    db.close();
  }
  // Gives the expected id order as text, straight from SQL, so it compares string for string with
  // what the list shows.
  QStringList ids(const QString& sql) {
    QStringList out;
    db.readRows(sql, {}, [&](const platform::RowView& row) { out << QString::number(row.integer(0)); });
    return out;
  }
  // Collects the "id" cell of each listed row in display order.
  static QStringList listed(const ListScreen& list) {
    QStringList out;
    for (size_t r = 0; r < list.list().rows.size(); ++r) out << list.list().text(int(r), "id");
    return out;
  }
  platform::Database db;
};

TEST_F(ListScreenTest, PagesGoOnExactlyAfterTheLastRowRead) {
  // rowid is unique and never Null, so putting it last makes the order total; without it, rows
  // tied on every other key could repeat or go missing at a page boundary.
  const ListKey rowUp{.term = "rowid", .nullable = false};
  const ListKey rowDown{.term = "rowid", .descending = true, .nullable = false};
  struct Case {
    const char* what;
    std::vector<ListKey> order;
    QString where;
    const char* orderBy;
    // Used only when indexed is true, to create t_order; it matches the leading non-rowid keys of
    // order.
    const char* index;  // the terms of the index that serves the order
  } cases[] = {
      {"up, Nulls first", {{.term = "k"}, rowUp}, "", "k, rowid", "k"},
      {"down, Nulls last", {{.term = "k", .descending = true}, rowDown}, "", "k DESC, rowid DESC", "k"},
      {"mixed", {{.term = "k"}, {.term = "d", .descending = true}, rowUp}, "", "k, d DESC, rowid", "k, d DESC"},
      {"filtered", {{.term = "d"}, {.term = "k"}, rowUp}, "id % 2 = 1", "d, k, rowid", "d, k"},
  };
  // Without an index every page would sort the whole table again: the first
  // scroll reads the rest at once. Through an index, page after page.
  for (const bool indexed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (indexed ? ", through an index" : ", sorted"));
      // Made before show() so the list's reads can use it, and dropped at the end of the case so
      // the next case can create t_order again.
      if (indexed) db.execute(QString("CREATE INDEX t_order ON t (%1)").arg(c.index));
      ListScreen list;
      ASSERT_TRUE(list.show({.from = "t", .where = c.where, .columns = {{"id", "id"}}, .order = c.order}));
      // A full first page needs more matching rows than kFirstPage, and the filtered case has only
      // 1250 (the odd ids).
      EXPECT_EQ(int(list.list().rows.size()), ListScreen::kFirstPage);
      const QString where = c.where.isEmpty() ? QString() : " WHERE " + c.where;
      // SQLite's own ORDER BY with the same terms is the reference; it puts Nulls first ascending
      // and last descending, as the case names expect.
      const QStringList all = ids("SELECT id FROM t" + where + " ORDER BY " + c.orderBy);
      list.readMoreRows();
      // Sorted, one more read brings in every remaining row. Through the index it adds just
      // kNextPage rows, capped by the row count; e.g. 1250 filtered rows cap the sum if it is
      // larger.
      EXPECT_EQ(int(list.list().rows.size()),
                indexed ? std::min(int(all.size()), ListScreen::kFirstPage + ListScreen::kNextPage) : int(all.size()));
      while (list.hasMoreRows()) list.readMoreRows();
      EXPECT_EQ(listed(list), all);
      if (indexed) db.execute("DROP INDEX t_order");
    }
  }
  // Checked once after every case of both passes: no read raised a box.
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST_F(ListScreenTest, ColumnsShowTheirDisplayFormAndTheFilterIsBound) {
  // This gives row 3 a negative amount so the grouping of a minus sign is shown.
  db.execute("UPDATE t SET kin = -1234567 WHERE id = 3");
  ListScreen list;
  // The filter's three values are passed as params. The third matches no k, so only ids 3 and 1234
  // are listed; were its quote read as SQL text, OR 1=1 would list every row.
  ASSERT_TRUE(list.show({.from = "t",
                         .where = "id IN (?, ?) OR k = ?",
                         .params = {3, 1234, "x' OR 1=1 --"},
                         .columns = {{"id", "id", 0}, {"金額", "kin", 1000, Qt::AlignRight, ListForm::Amount},
                                     {"d", "d"}, {"数", "kin", 900, Qt::AlignRight, ListForm::Number},
                                     {"なし", "NULL", 0, Qt::AlignRight, ListForm::Number},
                                     {"文字", "'abc'", 0, Qt::AlignRight, ListForm::Amount}},
                         .order = {{.term = "id", .nullable = false}}}));
  ASSERT_EQ(list.list().rows.size(), 2u);
  // Row 3: kin -1234567 shows as "-1,234,567" under Amount and "-1234567" under Number; d is 3 % 3
  // = "0"; a Null and the text 'abc' under a numeric form both show "0".
  EXPECT_EQ(list.list().rows[0], (QStringList{"3", "-1,234,567", "0", "-1234567", "0", "0"}));
  // Row 1234: kin 1234 * 1000 shows as "1,234,000" or "1234000", and d is 1234 % 3 = "1".
  EXPECT_EQ(list.list().rows[1], (QStringList{"1234", "1,234,000", "1", "1234000", "0", "0"}));
  EXPECT_EQ(list.list().columns[1].width, 1000);
  EXPECT_EQ(list.list().columns[1].alignment, Qt::AlignRight);
  // Two rows are fewer than a first page, so the list knows it has read everything.
  EXPECT_FALSE(list.hasMoreRows());
}

TEST_F(ListScreenTest, ACellShownAsStoredGoesByHowItIsStored) {
  ListScreen list;
  ASSERT_TRUE(list.show({.from = "t",
                         .where = "id = 3",
                         .columns = {{"なし", "NULL"}, {"整数", "-42"}, {"小数", "1.5"}, {"文字", "'車名　カローラ'"},
                                     {"数字の文字", "'0012'"}}}));
  ASSERT_EQ(list.list().rows.size(), 1u);
  // Without a form, each cell follows its stored type: Null becomes empty, the integer and real
  // keep their digits, the full-width space is kept, and '0012', stored as text, keeps its leading
  // zeros.
  EXPECT_EQ(list.list().rows[0], (QStringList{"", "-42", "1.5", "車名　カローラ", "0012"}));
}

TEST_F(ListScreenTest, AFailedReadShowsTheBoxAndKeepsTheList) {
  ListScreen list;
  ASSERT_TRUE(list.show({.from = "t", .columns = {{"id", "id"}}, .order = {{.term = "id", .nullable = false}}}));
  ASSERT_TRUE(list.hasMoreRows());
  // The failed show() raises one box, titled with the routine name, and returns false without
  // replacing the list or description shown before.
  EXPECT_FALSE(list.show({.from = "missing", .columns = {{"id", "id"}}, .routine = "List_p"}));
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "List_p ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(int(list.list().rows.size()), ListScreen::kFirstPage);
  EXPECT_EQ(list.description().from, "t");
  // The next page of the kept list still follows it.
  db.execute("ALTER TABLE t RENAME TO gone");
  list.readMoreRows();
  // After that failure the list reports no more rows, so a scroll loop ends, and a second box is
  // raised.
  EXPECT_FALSE(list.hasMoreRows());
  EXPECT_EQ(testsupport::msgBoxes().calls().size(), 2u);
}

}  // namespace
