/*
 * Both helpers paste table names and the where clause into the SQL as given; only rowCount's
 * params are bound.
 */
#include "testsupport/tablerows.h"

namespace testsupport {

qint64 rowCount(platform::Database& db, const QString& table, const QString& where, const QVariantList& params) {
  return db.scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, params).toLongLong();
}

QString tableDump(platform::Database& db, const QStringList& tables) {
  QString out;
  for (const QString& t : tables) {
    // Ordering by rowid keeps the dump in one order, so two dumps compare equal when nothing
    // changed.
    platform::Recordset rs = db.snapshot("SELECT * FROM " + t + " ORDER BY rowid");
    out += "[" + t + "]\n";
    for (; !rs.eof(); rs.moveNext()) {
      QStringList cells;
      for (int i = 0; i < rs.fieldCount(); ++i)
        cells << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
      out += cells.join('|') + "\n";
    }
  }
  return out;
}

}  // namespace testsupport
