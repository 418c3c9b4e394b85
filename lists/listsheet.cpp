/*
 * Builds the shared page-header parts of the list reports and fills them at print time.
 * periodHeaderPlaces gives the default header rectangles, and listHeaderRows turns them into the
 * page-header rows. listSheetDesign wraps those rows in a page set-up that callers then add their
 * own rows to. At print time, fillListHeader and fillPeriod set texts by item name, so the names
 * used here must match the rows built here. RowTint keeps a row count across prints to alternate
 * the detail band's opacity.
 */
#include "lists/listsheet.h"

#include "platform/clock.h"
#include "platform/colours.h"

namespace lists {

using namespace platform::report;

namespace {
// The header font for every header row except the "／" label, which uses ＭＳ Ｐゴシック.
const QString kMincho = QStringLiteral("ＭＳ 明朝");
}  // namespace

const HeaderPlaces& periodHeaderPlaces() {
  // Built once, on the first call. Each rect is {left, top, width, height} in twips. The pieces
  // sit edge to edge: the date ends at 10913 + 2481 = 13394, where "作成" begins, and "／" starts at
  // 11790 + 540 = 12330, right after the page number.
  static const HeaderPlaces places = {.title = {1440, 0, 3960, 540},
                                      .date = {10913, 283, 2481, 284},
                                      .made = {13394, 283, 708, 284},
                                      .company = {1800, 700, 3330, 225},
                                      .page = {11790, 720, 540, 270},
                                      .slash = {12330, 720, 270, 270},
                                      .count = {12600, 720, 450, 270},
                                      .pages = {13140, 720, 810, 270}};
  return places;
}

std::vector<SheetRow> listHeaderRows(const HeaderPlaces& p) {
  constexpr BandKind H = BandKind::PageHeader;
  constexpr auto Field = ItemKind::Field;
  constexpr HAlign C = HAlign::Centre, R = HAlign::Right;
  // Label1, Label99 and Field3 get their text later from fillListHeader. Field1 and Field2 take
  // their values from the PageNumber and PageCount summaries instead.
  return {
      {.band = H, .name = "Label1", .rect = p.title, .font = kMincho, .points = 22, .align = C,
       .fill = platform::colourFromBgr(0xFFC0C0)},
      {.band = H, .name = "Label99", .rect = p.company, .font = kMincho, .points = 11},
      {.kind = Field, .band = H, .name = "Field3", .rect = p.date, .font = kMincho, .points = 12, .align = R},
      {.band = H, .name = "Label11", .rect = p.made, .text = "作成", .font = kMincho, .points = 12},
      {.kind = Field, .band = H, .name = "Field1", .rect = p.page, .summary = Summary::PageNumber, .font = kMincho,
       .points = 12, .align = R},
      {.band = H, .name = "Label9", .rect = p.slash, .text = "／", .font = "ＭＳ Ｐゴシック", .points = 12, .align = C},
      {.kind = Field, .band = H, .name = "Field2", .rect = p.count, .summary = Summary::PageCount, .font = kMincho,
       .points = 12},
      {.band = H, .name = "Label10", .rect = p.pages, .text = "ページ", .font = kMincho, .points = 12, .align = C},
  };
}

SheetDesign listSheetDesign(const ListPage& page, double width, double height, double headerHeight,
                            const HeaderPlaces& places) {
  SheetDesign d;
  d.page.paperCode = paper::A4;
  // The one margin goes on all four sides; a caller may overwrite single sides afterwards, as the
  // order list does.
  d.page.topTwips = d.page.leftTwips = d.page.rightTwips = d.page.bottomTwips = page.margin;
  d.page.colourMode = page.colourMode;
  d.page.orientation = page.orientation;
  d.pageKeys = {.group = page.group, .printerKey = QStringLiteral("System_Print")};
  d.width = width;
  d.height = height;
  d.pageHeaderHeight = headerHeight;
  d.font = QStringLiteral("ＭＳ Ｐ明朝");
  d.points = 11;
  // The detail band's colour comes from rowTint, so the tint shows wherever the detail band is
  // made opaque.
  d.detailColour = rowTint();
  // The design starts with only the header rows; each report appends its own rows after them.
  d.rows = listHeaderRows(places);
  return d;
}

std::vector<SheetRow> periodRows(const PeriodPlaces& at) {
  const QString mincho = QStringLiteral("ＭＳ 明朝");
  // The three items sit side by side from at.left. With the order list's {6165, 567, 1985, 283,
  // 2126, 283}, "～" starts at 6165 + 1985 = 8150 and Field25 at 8150 + 283 = 8433.
  const double mark = at.left + at.fromWidth, to = mark + at.markWidth;
  return {
      {.kind = ItemKind::Field, .band = BandKind::PageHeader, .name = "Field24",
       .rect = {at.left, at.top, at.fromWidth, at.height}, .font = mincho, .points = 11, .align = HAlign::Right},
      {.band = BandKind::PageHeader, .name = "Label25", .rect = {mark, at.top, at.markWidth, at.height}, .text = "～",
       .font = mincho, .points = 11, .align = HAlign::Centre},
      {.kind = ItemKind::Field, .band = BandKind::PageHeader, .name = "Field25",
       .rect = {to, at.top, at.toWidth, at.height}, .font = mincho, .points = 11},
  };
}

// Writes into the items that periodRows names, so the design must include those rows.
void fillPeriod(ReportRun& run, const QString& first, const QString& last) {
  run.item(QStringLiteral("Field24")).text = first;
  run.item(QStringLiteral("Field25")).text = last;
}

void fillListHeader(ReportRun& run, const QString& title, const SettingsReader& setting, const QString& todayFormat) {
  run.item(QStringLiteral("Label1")).text = title;
  run.item(QStringLiteral("Label99")).text = setting(QStringLiteral("MyCompany_MyName"));
  // The date is the day of the run, not a date taken from the report's data.
  run.item(QStringLiteral("Field3")).text = platform::today().toString(todayFormat);
}

QColor rowTint() { return platform::colourFromBgr(0xD2F8FB); }

void RowTint::apply(ReportRun& run) {
  // Opaque on even counts: the first row (count 0) is tinted, the second is not, and so on. The
  // count only grows, so a later print continues the alternation.
  run.band(BandKind::Detail).opaque = rows_ % 2 == 0;
  ++rows_;
}

}  // namespace lists
