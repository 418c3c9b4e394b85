#pragma once
// A list description read whole for a printed list: every row of the list,
// in its order, as the rows a sheet runs over. The sheet's fields name the
// list's columns by their headings.
//
//   const ReportRows rows = common::reportRows(orderList(first, last), db);
#include "common/listscreen.h"
#include "platform/report/rows.h"

namespace common {

// Throws platform::DbError.
platform::report::ReportRows reportRows(const ListDescription& list, platform::Database& db);

}  // namespace common
