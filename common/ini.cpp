#include "common/ini.h"

#include "common/dbconn.h"
#include "common/procerror.h"

namespace common {
namespace {

void showIniError(const QString& routine, const QString& key, const platform::DbError& e) {
  showProcedureError(routine, key, e);
}

platform::DbError notOpen() {
  return platform::DbError(3420, QStringLiteral("データベースが開かれていません。"));
}

}  // namespace

QString DBGetF(const QString& key) {
  try {
    if (!MainDb().isOpen()) throw notOpen();
    return MainDb().scalar("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1", {key}).toString();
  } catch (const platform::DbError& e) {
    showIniError("DBGetF", key, e);
    return QString();
  }
}

bool DBWritF(const QString& key, const QString& value) {
  try {
    if (!MainDb().isOpen()) throw notOpen();
    return MainDb().execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {value, key}) > 0;
  } catch (const platform::DbError& e) {
    showIniError("DBWritF", key, e);
    return false;
  }
}

bool DBAddF(const QString& key, const QString& value) {
  try {
    if (!MainDb().isOpen()) throw notOpen();
    platform::Recordset rs = MainDb().dynaset("ini", "ini_co = ?", {key});
    if (rs.isEmpty()) {
      rs.addNew();
      rs.setValue("ini_co", key);
    } else {
      rs.edit();
    }
    rs.setValue("ini_na", value);
    rs.update();
    return true;
  } catch (const platform::DbError& e) {
    showIniError("DBAddF", key, e);
    return false;
  }
}

std::optional<qint64> masterColour() {
  bool ok = false;
  const qint64 colour = DBGetF(QStringLiteral("Master_Color")).trimmed().toLongLong(&ok);
  if (!ok || colour < 0 || colour > 0xFFFFFF) return std::nullopt;
  return colour;
}

}  // namespace common
