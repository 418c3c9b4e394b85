#include "common/listreport.h"

namespace common {

platform::report::ReportRows reportRows(const ListDescription& list, platform::Database& db) {
  QStringList select, headings, orderBy;
  for (const ListColumn& c : list.columns) {
    select << c.value;
    headings << c.heading;
  }
  for (const ListKey& k : list.order) orderBy << k.term + (k.descending ? " DESC" : "");
  if (list.from.isEmpty() || select.isEmpty()) return platform::report::ReportRows(headings);
  QString sql = "SELECT " + select.join(", ") + " FROM " + list.from;
  if (!list.where.isEmpty()) sql += " WHERE " + list.where;
  if (!orderBy.isEmpty()) sql += " ORDER BY " + orderBy.join(", ");
  return platform::report::readReportRows(db, sql, list.params, headings);
}

}  // namespace common
