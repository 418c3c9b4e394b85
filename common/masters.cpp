/*
 * Reads each `na` of the taipu table through a snapshot into a list; any exception returns an
 * empty list, never a partial one.
 */
#include "common/masters.h"

#include <exception>

#include "common/dbconn.h"

namespace common {

QStringList Taipu_Getp() {
  QStringList out;
  try {
    platform::Recordset rows = MainDb().snapshot(QStringLiteral("SELECT * FROM taipu"));
    for (; !rows.eof(); rows.moveNext()) out << rows.text("na");
  } catch (const std::exception&) {
    return {};
  }
  return out;
}

}  // namespace common
