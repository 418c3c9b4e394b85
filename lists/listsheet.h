#pragma once
// What the list reports share: the page header (the title on its plate, the
// company, the creation date with "作成", the page number "／" page count
// "ページ"), the tint of every other row, and where a report's rows come from.
#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

#include "platform/report/report.h"
#include "platform/report/sheet.h"

namespace lists {

// Where a report puts the header texts, twips in its page header.
struct HeaderPlaces {
  QRectF title, date, made, company, page, slash, count, pages;
};
// The places of the period reports (register and order list).
const HeaderPlaces& periodHeaderPlaces();

// The header rows every list report prints, in its page header.
std::vector<platform::report::SheetRow> listHeaderRows(const HeaderPlaces& places = periodHeaderPlaces());

// The page of a list report as setup leaves it: A4, the same margin all
// round, its colour mode and orientation, read from its settings group
// with the printer of System_Print.
struct ListPage {
  QString group;
  double margin = 500;
  int colourMode = platform::report::colourmode::Colour;
  int orientation = platform::report::orientation::Landscape;
};
// A list report's design before its own rows: the page, bands `width`
// wide, the detail band `height` high, the sheet's font ＭＳ Ｐ明朝 11, the
// tinted rows and the header rows at their places.
platform::report::SheetDesign listSheetDesign(const ListPage& page, double width, double height,
                                              double headerHeight, const HeaderPlaces& places = periodHeaderPlaces());

// The period a report covers, in its page header: the first date
// right-aligned in Field24, "～", the last date in Field25; ＭＳ 明朝 11,
// each `height` high with its top at `top`.
struct PeriodPlaces {
  double left, top, fromWidth, markWidth, toWidth, height;
};
std::vector<platform::report::SheetRow> periodRows(const PeriodPlaces& at);
void fillPeriod(platform::report::ReportRun& run, const QString& first, const QString& last);

// The header texts: the title, the company (MyCompany_MyName) and today in
// `todayFormat` (a QDate format).
void fillListHeader(platform::report::ReportRun& run, const QString& title,
                    const platform::report::SettingsReader& setting, const QString& todayFormat);

// The pale yellow of the tinted rows.
QColor rowTint();

// Every other detail row tinted, the first one first. The count belongs to
// the report object: a later print of the same object goes on from where
// the last one stopped.
class RowTint {
 public:
  void apply(platform::report::ReportRun& run);

 private:
  quint64 rows_ = 0;
};

}  // namespace lists
