#include <gtest/gtest.h>

#include <QFile>

#include "platform/db.h"
#include "platform/dbtreeview.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

QString dbPath() { return testsupport::testFolder() + "/treeview.mdb"; }

QByteArray fileBytes() {
  QFile f(dbPath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList rowsOf(Database& db, const QString& sql) {
  QStringList rows;
  db.readRows(sql, {}, [&](const RowView& row) {
    rows << row.value(0).toString() + "/" + row.value(1).toString();
  });
  return rows;
}

}  // namespace

// An index named as a table of its own reads as its entries in the index's
// order, a part of a table's tree as the rows below that page; the file is
// never written and no other connection sees the names.
TEST(DbTreeView, NamesOneTreeForThisConnectionOnly) {
  {
    Database db = Database::open(dbPath(), {.create = true});
    db.execute("CREATE TABLE t (a TEXT, b INTEGER)");
    db.execute("CREATE INDEX t_a ON t (a)");
    db.execute("INSERT INTO t VALUES ('c', 1), ('a', 2), ('b', 3)");
    db.execute("CREATE TABLE big (x TEXT)");
    db.execute("INSERT INTO big SELECT printf('%0100d', i) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
               "SELECT i + 1 FROM n WHERE i < 400) SELECT i FROM n)");
  }
  const QByteArray before = fileBytes();
  Database db = Database::open(dbPath(), {.readOnly = true});
  const qint64 index = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 't_a'").toLongLong();
  nameTree(db, "~index", index, "k, r, PRIMARY KEY (k, r)", false);
  EXPECT_EQ(rowsOf(db, "SELECT k, r FROM \"~index\""), QStringList({"a/2", "b/3", "c/1"}));
  // A second naming keeps the first.
  nameTree(db, "~index", index, "k, r, PRIMARY KEY (k, r)", false);
  EXPECT_EQ(db.scalar("PRAGMA quick_check(\"~index\")").toString(), "ok");

  const qint64 leaf = db.scalar("SELECT pageno FROM dbstat WHERE name = 'big' AND path = '/001/'").toLongLong();
  ASSERT_GT(leaf, 0);
  nameTree(db, "~leaf", leaf, "x TEXT", true);
  const qint64 below = db.scalar("SELECT count(*) FROM \"~leaf\"").toLongLong();
  EXPECT_GT(below, 0);
  EXPECT_LT(below, 400);

  Database other = Database::open(dbPath(), {.readOnly = true});
  EXPECT_THROW(other.scalar("SELECT count(*) FROM \"~index\""), DbError);
  db.close();
  other.close();
  EXPECT_EQ(fileBytes(), before);
}

// A connection that may write never gets a name: an engine that cannot name
// trees would make a real table in the file instead.
TEST(DbTreeView, RefusedOnAConnectionThatMayWrite) {
  {
    Database db = Database::open(dbPath(), {.create = true});
    db.execute("CREATE TABLE t (a TEXT)");
  }
  Database db = Database::open(dbPath());
  const qint64 table = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 't'").toLongLong();
  EXPECT_THROW(nameTree(db, "~t", table, "a TEXT", true), DbError);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master").toInt(), 1);
}
