#pragma once
// Reading a test database back: how many rows match, and every row of some
// tables as text for "nothing changed" checks.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db.h"

namespace testsupport {

// The rows of `table` that `where` selects (with `params` bound).
qint64 rowCount(platform::Database& db, const QString& table, const QString& where = QStringLiteral("1"),
                const QVariantList& params = {});

// Every row of the tables, in stored order: a "[table]" line, then a line
// of cells joined by "|" a row ("<null>" for a null).
QString tableDump(platform::Database& db, const QStringList& tables);

}  // namespace testsupport
