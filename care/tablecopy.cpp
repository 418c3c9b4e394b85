/*
 * Fills one new table from the old data. It finds the schema table and the old table's name, then
 * builds parallel lists of column names and kinds. For a carried table these come from the remade
 * table's old columns; otherwise each old column is matched to a schema column after the new table
 * is emptied. A single prepared INSERT then runs once per old row, with every value passed through
 * storedValue.
 */
#include "care/tablecopy.h"

#include <QDateTime>

#include "schema/ddl.h"

namespace care {
namespace {

using platform::DbError;
namespace dberr = platform::dberr;

// Every old column kind maps to a schema kind; Memo and Binary leave the switch and take the
// fallback below.
schema::Kind kindFor(platform::ColumnKind old) {
  using platform::ColumnKind;
  switch (old) {
    case ColumnKind::Text: return schema::Kind::Text;
    case ColumnKind::Byte: case ColumnKind::Integer: case ColumnKind::Long: return schema::Kind::Integer;
    case ColumnKind::Single: case ColumnKind::Double: case ColumnKind::Currency: return schema::Kind::Number;
    case ColumnKind::DateTime: return schema::Kind::Date;
    case ColumnKind::YesNo: return schema::Kind::YesNo;
    case ColumnKind::Memo: case ColumnKind::Binary: break;
  }
  return schema::Kind::Memo;  // no limit and no kind check: binary values too
}

// A number from a text holding one ("1234.5", "-3"); nothing otherwise.
QVariant numberFromText(const QString& text) {
  // The whole-number parse comes first so that "1234" stays an exact integer. "1234.5" fails it
  // and is read as a double, while "12abc" fails both and gives an invalid QVariant.
  bool ok = false;
  const qint64 whole = text.toLongLong(&ok);
  if (ok) return whole;
  const double d = text.toDouble(&ok);
  if (ok) return d;
  return QVariant();
}

QString textOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      // A midnight time counts as a bare date, so 2024-03-01 00:00 gives "2024/03/01"; any other
      // time adds " HH:mm:ss".
      return d.time() == QTime(0, 0) ? d.toString("yyyy/MM/dd") : d.toString("yyyy/MM/dd HH:mm:ss");
    }
    case QMetaType::Bool: return v.toBool() ? "True" : "False";
    // Seventeen significant digits let the double be read back exactly; 0.1 becomes
    // "0.10000000000000001".
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: return v.toString();
  }
}

QStringList quoted(const QStringList& names) {
  QStringList out;
  for (const QString& n : names) out << platform::quoteName(n);
  return out;
}

// The new table of a carried one: the old columns and their kinds.
void remakeCarried(platform::Database& db, const QString& table, const std::vector<platform::TableColumn>& cols) {
  schema::Table t;
  t.name = table;
  for (const auto& c : cols) t.columns.push_back(schema::Column{c.name, kindFor(c.kind), 0, false, false, {}});
  // The old table is dropped first, so a carried table from an earlier run is replaced by the old
  // columns rather than kept.
  db.execute("DROP TABLE IF EXISTS " + platform::quoteName(table));
  db.execute(schema::createStatement(t));
}

}  // namespace

QVariant storedValue(const QVariant& old, schema::Kind kind) {
  // A missing value stays Null, except in a yes/no column, which gets 0.
  if (old.isNull() || !old.isValid()) return kind == schema::Kind::YesNo ? QVariant(0) : QVariant();
  const auto type = old.typeId();
  switch (kind) {
    case schema::Kind::Text: case schema::Kind::Memo:
      return type == QMetaType::QByteArray ? old : QVariant(textOf(old));
    case schema::Kind::YesNo:
      // Text is true only when it reads "true" in any letter case. Any non-zero number counts as
      // true, so Jet's -1 becomes 1.
      if (type == QMetaType::QString) return old.toString().compare("True", Qt::CaseInsensitive) == 0 ? 1 : 0;
      return old.toDouble() != 0 ? 1 : 0;  // Jet's true is -1
    case schema::Kind::Date:
      // Only the date part of a date-time is kept, so 2024-03-01 15:20 is stored as "2024/03/01".
      if (type == QMetaType::QDateTime) return old.toDateTime().toString("yyyy/MM/dd");
      return old;
    case schema::Kind::Number: case schema::Kind::Integer: case schema::Kind::Counter: {
      // A bool stored in a number column takes Jet's values, -1 or 0.
      if (type == QMetaType::Bool) return old.toBool() ? -1 : 0;
      if (type != QMetaType::QString) return old;
      // Text is trimmed before parsing, so " 42 " is stored as the integer 42.
      const QVariant n = numberFromText(old.toString().trimmed());
      return n.isValid() ? n : old;  // the column's own check refuses what is no number
    }
  }
  return old;
}

void copyOldTable(const platform::TableReader& old, platform::Database& db, schema::DatabaseKind database,
                  const QString& table) {
  const schema::Table* target = schema::findTable(database, table);
  const QString oldName = old.findTable(table);
  // Both tables are looked up before anything is deleted or dropped.
  if (oldName.isEmpty() || !target)
    throw DbError(dberr::TableNotFound, QString("テーブル '%1' が見つかりません。").arg(table));
  const std::vector<platform::TableColumn> oldCols = old.columns(oldName);

  std::vector<schema::Kind> kinds;
  QStringList names;
  if (target->carried) {
    remakeCarried(db, target->name, oldCols);
    for (const auto& c : oldCols) {
      names << c.name;
      kinds.push_back(kindFor(c.kind));
    }
  } else {
    // The table is emptied so that it ends up holding only the old rows; the caller's transaction
    // covers this delete and every insert.
    db.execute("DELETE FROM " + platform::quoteName(target->name));
    for (const auto& c : oldCols) {
      const schema::Column* column = schema::findColumn(*target, c.name);
      if (!column)
        throw DbError(dberr::UnknownName,
                      QString("列 '%1' が、新しいテーブル '%2' にありません。").arg(c.name, target->name));
      // The name is taken as the schema spells it, not as the old table spells it.
      names << column->name;
      kinds.push_back(column->kind);
    }
  }
  // With no columns there is nothing to insert, and a table that is not carried is left empty.
  if (names.isEmpty()) return;
  QStringList marks;
  for (qsizetype i = 0; i < names.size(); ++i) marks << "?";
  const QString insert = "INSERT INTO " + platform::quoteName(target->name) + " (" + quoted(names).join(", ") +
                         ") VALUES (" + marks.join(", ") + ")";
  platform::RepeatedStatement add(db, insert);
  // One value list is reused across rows, and every slot is overwritten for each row.
  QVariantList values(names.size());
  old.readRows(oldName, [&](const QVariantList& row) {
    // QList::value gives an invalid QVariant for a row shorter than the column list, which
    // storedValue turns into Null, or 0 in a yes/no column.
    for (qsizetype i = 0; i < names.size(); ++i) values[i] = storedValue(row.value(i), kinds[size_t(i)]);
    add.run(values);
  });
}

}  // namespace care
