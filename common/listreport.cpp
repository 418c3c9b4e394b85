/*
 * Collects the headings from the description's columns, then reads the whole statement, without
 * order terms or page limit; without a table or columns, only headings.
 */
#include "common/listreport.h"

namespace common {

platform::report::ReportRows reportRows(const ListDescription& list, platform::Database& db) {
  QStringList headings;
  for (const ListColumn& c : list.columns) headings << c.heading;
  if (list.from.isEmpty() || headings.isEmpty()) return platform::report::ReportRows(headings);
  return platform::report::readReportRows(db, listStatement(list, false), list.params, headings);
}

}  // namespace common
