#pragma once
// The stock list's three reports: 在庫一覧 (a line a car), 金額一覧 (a line
// a car with its costs grouped, totals at the end) and 写真一覧 (a block a
// car with its picture and equipment). Each takes its cars from the stock
// list's search as it stands when printing starts.
//
//   lists::StockReports reports;   // one set for the program's life
//   reports.show(lists::StockReport::Costs, selection, output);
#include <QString>

#include <array>

#include "lists/listsheet.h"
#include "lists/stocklist.h"
#include "platform/db.h"
#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"

namespace lists {

enum class StockReport { List, Costs, Pictures };

// The search frame and its boxes when printing starts.
struct StockSelection {
  bool searchShown = false;  // Frame3 visible
  StockSearch search = StockSearch::Name;
  QString text;   // Text1
  QString lower;  // Text2
  QString upper;  // Text3
};

// The unsold cars of the selection: with the search frame shown, the text
// anywhere in the chosen column (by purchase date) or the planned sale
// price from lower to upper, both included (table order); otherwise every
// unsold car by purchase date; each row holds the columns the report prints
// and its fill reads. Throws platform::DbError.
platform::report::ReportRows stockReportRows(platform::Database& db, StockReport report,
                                             const StockSelection& selection);

const platform::report::SheetDesign& stockReportSheet(StockReport report);

class StockReports {
 public:
  // Runs the report over the cars; pictures come from `pictureFolder`.
  platform::report::SheetRun run(StockReport report, const platform::report::ReportRows& cars,
                                 const platform::report::SettingsReader& setting, const QString& pictureFolder);
  // Reads the cars of the main database and shows the report in the
  // preview. Settings that do not read take setup's values with the one
  // warning; a failure to read shows the procedure box and no report; the
  // program goes on.
  void show(StockReport report, const StockSelection& selection, platform::report::SheetOutput& output);

 private:
  std::array<RowTint, 3> tints_;  // one count per report object
};

}  // namespace lists
