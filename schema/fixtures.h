#pragma once
// Test fixtures: small databases of any kind built from the schema, e.g. the
// sister product's customer/vehicle database with a few customers.
//
//   auto db = schema::fixtures::makeDatabase(folder + "/meka7dat.mdb", DatabaseKind::Maintenance);
//   schema::fixtures::addRow(db, "tokui", {{"co", "0001"}, {"na", "山田"}});
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

#include "platform/db.h"
#include "schema/schema.h"

namespace schema::fixtures {

using Values = std::vector<std::pair<QString, QVariant>>;

// Makes the file (replacing one that is there) and opens it.
platform::Database makeDatabase(const QString& path, DatabaseKind database);

// Adds one row; the names must be columns of the table in the schema of the
// database's kind (3265 otherwise).
void addRow(platform::Database& db, const QString& table, const Values& values,
            DatabaseKind database = DatabaseKind::Main);

// A settings value of a main database: every row of the key rewritten, or
// the row added when the key has none.
void setIni(platform::Database& db, const QString& key, const QString& value);

// The widest values a table's row holds, over `base`: every text column of a
// set width full of full-width characters, every number column `amount`.
// Columns named in `kept` (and texts without a set width, dates, codes and
// yes/no) keep the value `base` gives them.
Values widestValues(const QString& table, const Values& base, const QVariant& amount,
                    const QStringList& kept = {}, DatabaseKind database = DatabaseKind::Main);

}  // namespace schema::fixtures
