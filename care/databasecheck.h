#pragma once
// The check of a database before it is archived, split into parts that run
// side by side, each on a read-only connection of its own. Together the
// parts prove what the engine's integrity check of the whole file proves on
// such a connection:
//  - every tree (each table with its indexes) is sound page by page, its
//    rows in order, without NULL where the column forbids it and each value
//    stored as its column's kind stores it (the engine's quick check of that
//    table);
//  - every page of the file belongs to exactly one tree or to the free list;
//  - every index holds exactly the table's rows. An index of plain columns
//    is read whole in its own order and checked entry by entry for that
//    order (and, when UNIQUE, for a key held twice), and its digest of
//    (key, row number) must equal the digest of the same from the table's
//    rows (care/indexdigest.h). An index with expressions is searched for
//    each row under the key the row gives, in slices of rows at once, and
//    holds as many entries as the table has rows.
// A large table's quick check runs in parts too: each of its trees alone,
// and the checks of its rows over groups of its tree, each group checked as
// the table's own rows are (the engine's steps for them compared first).
// A table whose indexes cannot be checked that way (a partial index, a table
// without row numbers, a collation the check does not know) is checked by
// the engine's integrity check of that table instead. The engine does not
// load CHECK rules on a read-only connection, so neither proves them.
#include <QString>

#include <functional>
#include <vector>

#include "schema/schema.h"

namespace platform {
class Database;
}

namespace care {

struct CheckPart {
  double cost = 0;  // a rough measure of its work, to start the longest first
  // The fault the part finds in the database it is given; empty when none.
  std::function<QString(platform::Database&)> run;
};

// The parts that check `db` (opened read-only on this thread). Throws
// platform::DbError when the database cannot be read at all.
std::vector<CheckPart> databaseCheckParts(platform::Database& db, schema::DatabaseKind kind);

// For tests: the work of one group of a large table's row checks, in the
// parts' measure (a negative number restores the usual), so that small
// tables are split as large ones are.
void setRowCheckGroupWork(double work);

}  // namespace care
