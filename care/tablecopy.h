#pragma once
// Carries one table of the previous version's data into the new database:
// the new table ends up holding exactly the old table's rows. Columns are
// matched by name (letter case ignored); a column the old table lacks takes
// the new column's default; an old column the new table lacks fails the
// table, so that no value is dropped in silence. Values are stored by the
// new column's kind. A table the schema keeps only for the previous data
// (carried) is made anew with the old table's columns and kinds.
//
// The caller holds the transaction; a failure throws platform::DbError with
// the system's number and a Japanese description.
#include <QString>
#include <QVariant>

#include "platform/db.h"
#include "platform/tablereader.h"
#include "schema/schema.h"

namespace care {

void copyOldTable(const platform::TableReader& old, platform::Database& db, schema::DatabaseKind database,
                  const QString& table);

// A value read from the old data in the form the new column's kind stores:
// text as text, numbers exact, dates "yyyy/mm/dd" (Null kept), yes/no 0 or 1.
QVariant storedValue(const QVariant& old, schema::Kind kind);

}  // namespace care
