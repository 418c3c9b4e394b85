#pragma once
// The settings table `ini` of the main database: key (ini_co, compared
// without regard to case) → value (ini_na). Values are always bound, so a
// key or value holding an apostrophe is stored as typed and touches no other
// row. A failure shows the routine's box and the caller goes on.
#include <QString>

#include <optional>

namespace common {

// The value of `key`; "" when there is no row, the value is Null or the read failed.
QString DBGetF(const QString& key);
// Overwrites the value of every row of `key`. False when there was no such
// row (nothing is written) or the write failed.
bool DBWritF(const QString& key, const QString& value);
// Writes the value into the first row of `key`, adding the row when there is
// none. False when the write failed.
bool DBAddF(const QString& key, const QString& value);

// The colour of a title while a stored record is shown: `Master_Color` as a
// decimal BGR number; nothing when it holds no colour.
std::optional<qint64> masterColour();

}  // namespace common
