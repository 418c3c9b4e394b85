#pragma once
// The yearly report of the second-hand goods register (古物一覧, title
// "古 物 台 帳"): the rows taken in during one calendar year, by date taken
// in and slip number, deleted rows (crossed out) only while the register
// list shows all rows.
//
//   lists::RegisterReport report;           // one object for the program's life
//   report.show(2024, allRows, output);     // the preview; boxes on failure
#include <QString>

#include "platform/db.h"
#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"
#include "lists/listsheet.h"

namespace lists {

const platform::report::SheetDesign& registerSheet();

// The rows of a year: kdate from 1 January to 31 December, both included,
// bound as values. Throws platform::DbError.
platform::report::ReportRows registerRows(platform::Database& db, int year, bool withDeleted);

class RegisterReport {
 public:
  // Runs the sheet over the rows of the year.
  platform::report::SheetRun run(int year, const platform::report::ReportRows& rows,
                                 const platform::report::SettingsReader& setting);
  // Reads the rows of the main database and shows the sheet in the
  // preview. A failure to read shows the "ActiveReport_ReportStart" box and
  // the sheet is shown without rows; settings that do not read take setup's
  // values with the one warning. A failure of the whole database (another
  // program holding it) is the print's one box, and nothing is shown.
  void show(int year, bool withDeleted, platform::report::SheetOutput& output);

 private:
  RowTint tint_;
};

}  // namespace lists
