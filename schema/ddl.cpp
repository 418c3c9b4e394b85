/*
 * Turns the schema's table descriptions into SQLite DDL and builds databases from them. Each
 * column's kind decides its declared type, its collation and its named CHECK constraints.
 * createTables runs CREATE TABLE and the index statements for every table in one transaction.
 * makeDatabaseFile builds the whole database in a side file and then moves it into place.
 */
#include "schema/ddl.h"

#include <QFile>

#include <cstdio>

namespace schema {
namespace {

using platform::quoteName;

// Each name joins the prefix and the column, e.g. len_t3_1, so an error shows which rule and which
// column it broke.
QString constraint(const QString& prefix, const Column& c, const QString& check) {
  return " CONSTRAINT " + quoteName(prefix + c.name) + " CHECK (" + check + ")";
}

// NULL is allowed; any other value must be stored as integer or real, so text that the column's
// numeric affinity could not convert is refused.
QString numberCheck(const QString& q) {
  return q + " IS NULL OR typeof(" + q + ") IN ('integer', 'real')";
}

QString columnDefinition(const Column& c, bool soleIntegerKey) {
  const QString q = quoteName(c.name);
  QString def = q;
  switch (c.kind) {
    case Kind::Text:
      // A width of 0 takes kDefaultWidth, and NOCASE makes comparisons ignore ASCII case.
      def += " TEXT COLLATE NOCASE" +
             constraint("len_", c, "length(" + q + ") <= " + QString::number(c.width ? c.width : kDefaultWidth));
      break;
    case Kind::Memo:
      def += " TEXT COLLATE NOCASE";
      break;
    case Kind::Number:
      def += " NUMERIC" + constraint("kind_", c, numberCheck(q));
      break;
    case Kind::Integer:
      def += " INTEGER" + constraint("kind_", c, numberCheck(q));
      break;
    case Kind::YesNo:
      def += " INTEGER" + constraint("kind_", c, q + " IN (0, 1)");
      break;
    case Kind::Date:
      // Only digit strings shaped yyyy/mm/dd pass, e.g. '2025/06/15'; '2025-06-15' is refused.
      def += " TEXT" + constraint("kind_", c, q + " IS NULL OR " + q + " GLOB '[0-9][0-9][0-9][0-9]/[0-1][0-9]/[0-3][0-9]'");
      break;
    case Kind::Counter:
      // Returns at once, so required, nonEmpty and default are never added to a counter.
      return def + " INTEGER PRIMARY KEY AUTOINCREMENT";
  }
  if (soleIntegerKey) def += " PRIMARY KEY";
  if (c.required) def += " NOT NULL";
  if (c.nonEmpty) def += constraint("nonempty_", c, q + " <> ''");
  if (c.defaultValue.isValid()) def += " DEFAULT " + QString::number(c.defaultValue.toLongLong());
  return def;
}

}  // namespace

QString numberOrderTerms(const QString& column, const QString& direction) {
  const QString q = quoteName(column);
  const QString dir = direction.isEmpty() ? QString() : " " + direction;
  // The value term names its collation: an index on an expression over a
  // NOCASE column serves an ORDER BY only when both say BINARY.
  return "CAST(" + q + " AS INTEGER) COLLATE BINARY" + dir + ", " + q + dir;
}

QString createStatement(const Table& table) {
  QStringList parts;
  for (const Column& c : table.columns) parts << columnDefinition(c, false);
  // A key listed on the table becomes one table-level PRIMARY KEY over all its columns, in the
  // given order.
  if (!table.key.isEmpty()) {
    QStringList keys;
    for (const QString& k : table.key) keys << quoteName(k);
    parts << "PRIMARY KEY (" + keys.join(", ") + ")";
  }
  return "CREATE TABLE " + quoteName(table.name) + " (\n  " + parts.join(",\n  ") + "\n)";
}

void createTables(platform::Database& db, DatabaseKind database) {
  platform::Transaction tx(db);
  for (const Table& t : tables(database)) {
    db.execute(createStatement(t));
    // Index names are table_column, table_column_number, or table_list_ followed by the ordered
    // columns joined with _.
    for (const QString& column : t.lookup)
      db.execute("CREATE INDEX " + quoteName(t.name + "_" + column) + " ON " + quoteName(t.name) +
                 " (" + quoteName(column) + ")");
    for (const QString& column : t.numberOrder)
      db.execute("CREATE INDEX " + quoteName(t.name + "_" + column + "_number") + " ON " + quoteName(t.name) +
                 " (" + numberOrderTerms(column) + ")");
    for (const QStringList& order : t.listOrders) {
      QStringList terms;
      for (const QString& column : order) terms << quoteName(column);
      db.execute("CREATE INDEX " + quoteName(t.name + "_list_" + order.join('_')) + " ON " + quoteName(t.name) +
                 " (" + terms.join(", ") + ")");
    }
  }
  tx.commit();
}

void makeDatabaseFile(const QString& path, DatabaseKind database) {
  const QString part = path + ".part";
  // A side file left over from an earlier failed run is removed before the side file is opened,
  // exclusive and created anew; the inner scope closes it before the rename.
  QFile::remove(part);
  {
    platform::Database db = platform::Database::open(part, {.exclusive = true, .create = true});
    createTables(db, database);
  }
  // The finished file replaces `path` only when the rename succeeds; a failed rename is thrown as
  // a general DbError that names the path.
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
    throw platform::DbError(platform::dberr::General, QString("cannot write '%1'").arg(path));
}

}  // namespace schema
