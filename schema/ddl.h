#pragma once
// Making databases from the schema.
#include <QString>

#include "platform/db.h"
#include "schema/schema.h"

namespace schema {

// CREATE TABLE for one table. Widths, empty texts and value kinds are
// guarded by named constraints that the database layer maps to 3163, 3315
// and 3421.
QString createStatement(const Table& table);

// The ORDER BY terms that read `column` in number order ("ASC"/"DESC" or
// none); the same terms make its index, so a list in that order uses it.
QString numberOrderTerms(const QString& column, const QString& direction = QString());

// Creates every table of `database` in `db`, in one transaction.
void createTables(platform::Database& db, DatabaseKind database);

// Writes a new database file with every table of `database` and no rows; an
// existing file at `path` is replaced only once the new one is complete.
void makeDatabaseFile(const QString& path, DatabaseKind database);

}  // namespace schema
