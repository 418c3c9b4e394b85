/*
 * Builds test databases from the schema and writes rows into them, checking every table and column
 * name against the schema of the given database kind before the database is touched. makeDatabase
 * creates the file and then opens it. addRow and setIni write through that open handle, and
 * widestValues only computes a value list for addRow to write.
 */
#include "schema/fixtures.h"

#include "schema/ddl.h"

namespace schema::fixtures {

platform::Database makeDatabase(const QString& path, DatabaseKind database) {
  makeDatabaseFile(path, database);
  return platform::Database::open(path);
}

void addRow(platform::Database& db, const QString& tableName, const Values& values, DatabaseKind database) {
  const Table* table = findTable(database, tableName);
  if (!table) throw platform::DbError(platform::dberr::TableNotFound, "no table " + tableName);
  platform::Recordset rs = db.dynaset(table->name, "0");
  rs.addNew();
  for (const auto& [name, value] : values) {
    // The check runs before setValue, so an unknown column throws ItemNotFound and rs.update() is
    // never reached.
    if (!findColumn(*table, name))
      throw platform::DbError(platform::dberr::ItemNotFound, "no column " + name + " in " + tableName);
    rs.setValue(name, value);
  }
  rs.update();
}

void setIni(platform::Database& db, const QString& key, const QString& value) {
  // execute returns the number of rows changed; zero means no row holds the key, so one is added
  // through addRow with the main schema.
  if (db.execute(QStringLiteral("UPDATE ini SET ini_na = ? WHERE ini_co = ?"), {value, key}) == 0)
    addRow(db, QStringLiteral("ini"), {{QStringLiteral("ini_co"), key}, {QStringLiteral("ini_na"), value}});
}

Values widestValues(const QString& table, const Values& base, const QVariant& amount, const QStringList& kept,
                    DatabaseKind database) {
  Values out = base;
  const Table* t = findTable(database, table);
  if (!t) return out;
  // Replaces the value of a column already in the list, matched without case and left in its
  // place, or appends the column at the end.
  const auto set = [&out](const QString& column, const QVariant& value) {
    for (auto& [name, old] : out)
      if (name.compare(column, Qt::CaseInsensitive) == 0) {
        old = value;
        return;
      }
    out.emplace_back(column, value);
  };
  for (const Column& c : t->columns) {
    if (kept.contains(c.name, Qt::CaseInsensitive)) continue;
    if (c.kind == Kind::Number) set(c.name, amount);
    // Only texts with an explicit width below kDefaultWidth are filled, e.g. width 30 gives 30
    // copies of one full-width character; other kinds keep base.
    if (c.kind == Kind::Text && c.width > 0 && c.width < kDefaultWidth) set(c.name, QString(c.width, QChar(0x9F8D)));
  }
  return out;
}

}  // namespace schema::fixtures
