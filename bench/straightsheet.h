#pragma once
// The reference side of the report benchmarks: the pages a sheet's layout
// table describes, drawn straight onto a QPdfWriter by a plain loop over a
// SQLite statement, as a program without the report layer would draw them:
// the page header on every page (title plate, texts, page number and count,
// rules), the detail bands with their texts in the layout's fonts, places
// and alignment, their lines in the layout's pens, the tint, the pictures,
// and the report footer's totals. No page model, no item copies.
#include <QString>

#include <sqlite3.h>

#include <vector>

#include "platform/report/pagesetup.h"
#include "platform/report/sheet.h"

namespace bench {

// Where the straight drawing takes an item's text from, when not from the
// item's own caption or its data column (matched by name among the
// statement's result columns).
struct StraightSource {
  QString item;
  QString column = {};   // a result column shown (after `format`)
  QString text = {};     // a fixed text (what the report's start writes once)
  QString format = {};   // "#,##0" or none (the stored text)
  bool total = false;    // the report footer: the sum of `column` over all rows
};

struct StraightSheet {
  const platform::report::SheetDesign* design = nullptr;
  std::vector<StraightSource> sources;
  bool everyRowTinted = false;  // else every other row, starting with the first
  QString pictureFolder = {};   // image items: the file their column names, read at 150 dpi
};

// Draws the sheet over the statement's rows (`rows` of them, for the page
// count) into `pdf`.
void drawStraightSheet(const QString& pdf, const StraightSheet& sheet, sqlite3_stmt* statement, int rows);

// The company name in the settings of both sides.
inline constexpr const char* kCompanyName = "株式会社　サンプル自動車";

// A settings reader answering the design's page set-up keys with the
// design's own values (a database whose settings setup wrote), and
// `MyCompany_MyName` with kCompanyName.
platform::report::SettingsReader setupSettings(const platform::report::SheetDesign& design);

}  // namespace bench
