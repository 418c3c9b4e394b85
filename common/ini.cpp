#include "common/ini.h"

#include <algorithm>
#include <stdexcept>

#include "common/dbconn.h"
#include "common/procerror.h"
#include "common/text.h"
#include "platform/colours.h"

namespace common {
namespace {

bool writeIni(const QString& routine, IniKey key, const QString& value, IniRows rows) {
  try {
    requireOpen(MainDb());
    return writeIniValue(MainDb(), key, value, rows) > 0;
  } catch (const platform::DbError& e) {
    showProcedureError(routine, keyName(key), e);
    return false;
  }
}

// The rows a write of `key` meets, and how many of them hold another value.
struct IniRowsMet {
  int present = 0;
  int differing = 0;
};

QString rowsWhere(IniRows rows) {
  return rows == IniRows::FirstOrAdd ? QStringLiteral("rowid = (SELECT rowid FROM ini WHERE ini_co = ? LIMIT 1)")
                                     : QStringLiteral("ini_co = ?");
}

// Rows that hold the value already (to the letter) are left alone: writing
// what is there takes no write lock and waits for no disk.
const QString kDiffers = QStringLiteral("ini_na IS NOT ? COLLATE BINARY");

IniRowsMet rowsMet(platform::Database& db, const QString& name, const QString& value, IniRows rows) {
  IniRowsMet met;
  db.readRows("SELECT COUNT(*), COALESCE(SUM(" + kDiffers + "), 0) FROM ini WHERE " + rowsWhere(rows),
              {value, name}, [&](const platform::RowView& row) {
                met.present = int(row.integer(0));
                met.differing = int(row.integer(1));
              });
  return met;
}

// When a write would change nothing, how many rows hold the value already.
std::optional<int> heldAlready(const IniRowsMet& met, IniRows rows) {
  if (met.differing == 0 && (met.present > 0 || rows == IniRows::Every)) return met.present;
  return std::nullopt;
}

// Whether a write of the value would change nothing.
bool holdsAlready(platform::Database& db, IniKey key, const QString& value, IniRows rows) {
  if (rows == IniRows::Append) return false;
  return heldAlready(rowsMet(db, keyName(key), value, rows), rows).has_value();
}

// What a read that fails for the whole database does once its box is shown.
enum class AfterDatabaseFailure {
  ReadEmpty,  // reads "", as every failed read does
  EndTheKey,  // inside a key, throws the failure on: the key's work ends there
};

// DBGetF's read: "" when there is no row or the value is Null; a failure
// shows DBGetF's box.
QString readIni(IniKey key, AfterDatabaseFailure after) {
  const QString name = keyName(key);
  try {
    requireOpen(MainDb());
    return MainDb().scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {name}).toString();
  } catch (const platform::DbError& e) {
    showProcedureError("DBGetF", name, e);
    if (after == AfterDatabaseFailure::EndTheKey && ToldFailures::afterDatabaseFailure()) throw;
    return QString();
  }
}

}  // namespace

int writeIniValue(platform::Database& db, IniKey key, const QString& value, IniRows rows) {
  const QString name = keyName(key);
  const QString insert = QStringLiteral("INSERT INTO ini (ini_co, ini_na) VALUES (?, ?)");
  if (rows == IniRows::Append) return db.execute(insert, {name, value});
  const QString where = rowsWhere(rows);
  const IniRowsMet met = rowsMet(db, name, value, rows);
  if (const std::optional<int> held = heldAlready(met, rows)) return *held;
  if (met.differing > 0) {
    const int written =
        db.execute("UPDATE ini SET ini_na = ? WHERE (" + where + ") AND " + kDiffers, {value, name, value});
    // None written: the rows went meanwhile (another program), as if there were none.
    if (written > 0 || rows == IniRows::Every) return met.present - met.differing + written;
  }
  return db.execute(insert, {name, value});
}

void writeIniValues(platform::Database& db, const std::vector<IniValue>& values, IniRows rows) {
  const bool held = std::all_of(values.begin(), values.end(),
                                [&](const IniValue& v) { return holdsAlready(db, v.key, v.value, rows); });
  if (held) return;
  platform::Transaction together(db);
  for (const IniValue& v : values) writeIniValue(db, v.key, v.value, rows);
  together.commit();
}

bool writeIniValuesReported(const std::vector<IniValue>& values, IniRows rows, const QString& procedure) {
  try {
    requireOpen(MainDb());
    writeIniValues(MainDb(), values, rows);
    return true;
  } catch (const platform::DbError& e) {
    showProcedureError(procedure, e);
    return false;
  }
}

void appendIniFamilyRow(platform::Database& db, IniFamily family, const QString& member, const QString& value,
                        const QString& previous) {
  db.execute(QStringLiteral("INSERT INTO ini (ini_co, ini_na, ini_mna) VALUES (?, ?, ?)"),
             {familyKey(family, member), value, previous});
}

QString DBGetF(IniKey key) { return readIni(key, AfterDatabaseFailure::ReadEmpty); }

bool DBWritF(IniKey key, const QString& value) { return writeIni("DBWritF", key, value, IniRows::Every); }

bool DBAddF(IniKey key, const QString& value) { return writeIni("DBAddF", key, value, IniRows::FirstOrAdd); }

QString settingNumber(const QString& stored) { return halfWidthForms(stored); }

QColor colourSetting(const QString& stored) { return platform::colourFromBgrText(settingNumber(stored)); }

platform::report::SettingsReader iniReaderByName() {
  return [](const QString& name) {
    const std::optional<IniKey> key = iniKeyNamed(name);
    if (!key) throw std::logic_error(("settings key not in the catalogue: " + name).toStdString());
    // A sheet reads one setting after another: once the database as a whole
    // has failed inside the print, the rest would wait for it and fail the
    // same, so the sheet's run ends at the first.
    const QString stored = readIni(*key, AfterDatabaseFailure::EndTheKey);
    return holdsNumber(setting(*key).kind) ? settingNumber(stored) : stored;
  };
}

std::optional<qint64> masterColour() {
  const QColor colour = colourSetting(DBGetF(IniKey::Master_Color));
  if (!colour.isValid()) return std::nullopt;
  return platform::bgrFromColour(colour);
}

}  // namespace common
