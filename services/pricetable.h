#pragma once
// The maker's price table: a database file read through the read-only table
// reader (the Jet file the maker publishes, or an SQLite file) and never
// written.
#include <QString>

#include <optional>

#include "services/pricelist.h"

namespace services {

// The first row of table `price` whose `ken` equals `prefecture` (compared
// as a value, exactly); nothing when no row matches. Throws std::exception
// when the file, the table or a column cannot be read or a value is Null.
std::optional<PriceRow> findPriceRow(const QString& tableFile, const QString& prefecture);

// True when `tableFile` opens as a database whose table `price` has every
// column the price needs and rows that can all be read: what a downloaded
// file must be before it takes the place of the price table.
bool isPriceTable(const QString& tableFile);

}  // namespace services
