#pragma once
// A table of one connection's own over a single tree of a database file, so
// that the engine's checks can take that tree alone: a part of a table's
// tree (a page below its root and everything under it), or an index read as
// a table of its entries. Made only in the connection's copy of the schema
// and gone with the connection: the file is never written, and other
// connections never see it.
#include <QString>

#include "platform/db.h"

namespace platform {

// Names `name` the tree whose top page is `page` on `db`, a read-only
// connection, as a table with the columns `columns` (as CREATE TABLE lists
// them). With row numbers, the tree's entries are rows under their row
// numbers (a table's tree or a part of it); without them, each entry is one
// row keyed by all its columns (an index). A name already made on `db` is
// kept as it is. Throws DbError when the engine cannot make the table.
void nameTree(Database& db, const QString& name, qint64 page, const QString& columns, bool rowNumbers);

}  // namespace platform
