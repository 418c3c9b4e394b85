#pragma once
// The order list 受注一覧印刷: the saved sale orders (tyumon) dated within a
// period, both days included, by date then slip number; every band tinted.
// Its page set-up reads every value of the group Yoko as a number that
// counts 0 when it is none.
//
//   lists::OrderListReport report;   // one object for the program's life
//   report.show(first, last, output);
#include <QDate>

#include "common/listscreen.h"
#include "platform/db.h"
#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"

namespace lists {

const platform::report::SheetDesign& orderListSheet();

// The orders of the period as a list: the columns the sheet shows, dates
// bound, by date then slip number.
common::ListDescription orderList(const QDate& first, const QDate& last);
// The orders of the period, through bound dates. Throws platform::DbError.
platform::report::ReportRows orderListRows(platform::Database& db, const QDate& first, const QDate& last);

class OrderListReport {
 public:
  platform::report::SheetRun run(const QDate& first, const QDate& last, const platform::report::ReportRows& rows,
                                 const platform::report::SettingsReader& setting);
  // Reads the orders of the main database and shows the sheet in the
  // preview. A printer the machine lacks shows "プリンター設定不良 " and
  // no sheet; a failure to read shows the "ActiveReport_ReportStart" box
  // and no sheet.
  void show(const QDate& first, const QDate& last, platform::report::SheetOutput& output);
};

}  // namespace lists
