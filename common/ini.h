#pragma once
// The settings table `ini` of the main database: key (ini_co, compared
// without regard to case) → value (ini_na). Keys come from the settings
// catalogue (common/settingcatalogue.h); values are always bound, so a value
// holding an apostrophe is stored as typed. A failure shows the routine's
// box and the caller goes on.
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

#include "common/settingcatalogue.h"
#include "platform/db.h"
#include "platform/report/pagesetup.h"

namespace common {

// The value of `key`; "" when there is no row, the value is Null or the read failed.
QString DBGetF(IniKey key);
// Overwrites the value of every row of `key`. False when there was no such
// row (nothing is written) or the write failed.
bool DBWritF(IniKey key, const QString& value);
// Writes the value into the first row of `key`, adding the row when there is
// none. False when the write failed.
bool DBAddF(IniKey key, const QString& value);

// How a write meets the rows of its key.
enum class IniRows {
  Every,       // every row of the key; a key without a row stays without one
  FirstOrAdd,  // the first row of the key, added when there is none
  EveryOrAdd,  // every row of the key, added when there is none (the settings screens' save)
  Append,      // a new row, whatever rows the key has (setup's default rows)
};
// The one routine that writes an `ini` value, into `db` (the main database,
// or the one setup is making). Rows that hold the value already are not
// written again. Throws platform::DbError; the number of rows of the key that
// now hold the value through this write (0: none, for Every without a row).
int writeIniValue(platform::Database& db, IniKey key, const QString& value, IniRows rows);

// Several values that belong together written as one, all or nothing: those
// not held yet are written in one transaction (inside a running one, a
// savepoint of it), which waits once for another program's write lock. When
// every value is held already nothing is written and no lock is taken.
// Throws platform::DbError; none of the values has been stored then.
struct IniValue {
  IniKey key;
  QString value;
};
void writeIniValues(platform::Database& db, const std::vector<IniValue>& values, IniRows rows);
// The same into the main database, a failed write shown in the procedure box
// of `procedure`. False when it failed (nothing of it stored).
bool writeIniValuesReported(const std::vector<IniValue>& values, IniRows rows, const QString& procedure);

// Adds one row of a family (a new row, whatever rows share its key), the
// previous value in ini_mna; values bound. Throws platform::DbError.
void appendIniFamilyRow(platform::Database& db, IniFamily family, const QString& member, const QString& value,
                        const QString& previous);

// Reads the settings table by a key name that arrives as data (a report's
// print-layout group builds "<group>_Top" …): the name must be one of the
// catalogue's, else std::logic_error. A number or colour key reads as
// settingNumber reads it; other keys read as stored. A read fails as DBGetF
// does, except that inside a key (common::ToldFailures) a failure of the
// whole database is thrown on (platform::DbError) once its box is shown.
platform::report::SettingsReader iniReaderByName();

// What a number or colour setting reads as: its full-width forms as their
// half-width ones ("５００" reads "500", as a value typed with the input
// method on may be stored), every other character as stored.
QString settingNumber(const QString& stored);
// A colour setting's stored text as its colour (decimal BGR, read as
// settingNumber reads it); an invalid colour when it holds none.
QColor colourSetting(const QString& stored);

// The colour of a title while a stored record is shown: `Master_Color` as a
// decimal BGR number; nothing when it holds no colour.
std::optional<qint64> masterColour();

}  // namespace common
