#pragma once
// A printed sheet in one form: its layout as a table of item rows (data)
// and its fill routine (code), run over the rows of its data. The page
// set-up is read from the sheet's settings group before the fill starts;
// setup's values stand in for settings that do not read.
//
//   const SheetDesign& orderListSheet() {
//     static const SheetDesign design = {
//         .page = setupValues, .pageKeys = {.group = "Zyutyu"},
//         .width = 15870, .height = 300,
//         .rows = {
//             {.name = "lblDate", .rect = {100, 0, 900, 225}, .text = "日付"},
//             {.kind = ItemKind::Field, .name = "date", .rect = {1000, 0, 1000, 225},
//              .column = "date", .format = "yyyy/mm/dd"},
//             {.kind = ItemKind::Field, .name = "Amount%1", .rect = {2000, 0, 900, 225},
//              .align = HAlign::Right, .repeat = 3, .pitch = 250},  // Amount1..Amount3, each 250 lower
//         }};
//     return design;
//   }
//   class OrderListFill : public SheetFill {
//     void fill(ReportRun& run) override { run.item("Amount1").text = ...; }
//   };
//   OrderListFill fill;
//   SheetRun run = runSheet(orderListSheet(), fill, rows, setting);
//   warnAboutBadSettings(run);
//   output.preview(run.model);
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagesetup.h"
#include "platform/report/report.h"
#include "platform/report/rows.h"

namespace platform::report {

// One row of a sheet's layout table: an item of one band (the detail band
// unless it says otherwise).
struct SheetRow {
  ItemKind kind = ItemKind::Label;
  BandKind band = BandKind::Detail;
  QString name;
  QRectF rect;  // twips in the band; a line runs from its top left to its bottom right
  QString text = {};    // caption of a label, check box or vertical text
  QString column = {};  // a field's data column; none: the fill sets the field
  QString format = {};  // display format of the column's value
  Summary summary = Summary::None;  // a field showing the page number, the page count or a total
  QString font = {};    // empty: the sheet's font
  double points = 0;    // 0: the sheet's size
  bool bold = false;
  HAlign align = HAlign::Left;
  std::optional<VAlign> vAlign = {};  // none: the sheet's (vertical text and check boxes: middle)
  bool wrap = false;                  // labels and fields print on one line unless set
  QColor fill = {};                   // a valid colour paints the item's background
  std::optional<LineStyle> outline = {};  // none: shapes and lines solid, texts and images none
  QColor lineColour = Qt::black;
  double lineWeight = 1;
  double cornerRadius = 0;  // rounded rectangles
  bool hidden = false;      // the fill shows it
  // Repeated rows: `repeat` items, each `pitch` twips below the one before;
  // "%1" in the name and the column takes first, first + 1, ...
  int repeat = 1;
  double pitch = 0;
  int first = 1;
};

struct SheetDesign {
  PageSetup page;            // setup's values: the layout's and the fallback of every unreadable key
  PageSetupRequest pageKeys;  // where the settings table keeps the page set-up
  double width = 0;           // of the bands, twips
  double height = 0;          // of the detail band
  double pageHeaderHeight = 0;  // list sheets: the heading of every page
  double pageFooterHeight = 0;
  double reportHeaderHeight = 0;
  double reportFooterHeight = 0;
  QString font = QStringLiteral("ＭＳ Ｐゴシック");
  double points = 10;
  VAlign vAlign = VAlign::Top;
  QColor detailColour = {};  // the detail band's colour, painted on the rows the fill makes opaque
  std::vector<SheetRow> rows;
};

// The layout of a design: its rows as items of their bands.
ReportLayout sheetLayout(const SheetDesign& design);
// The items of one row (one per repeat), to add to a layout.
std::vector<ReportItem> sheetItems(const SheetDesign& design, const SheetRow& row);
// The data columns the design's fields show, each once, in table order.
QStringList sheetColumns(const SheetDesign& design);

// What a sheet does at run time; its steps change the items by name.
class SheetFill {
 public:
  virtual ~SheetFill() = default;
  // Once, after the page set-up was read.
  virtual void start(ReportRun& run) { (void)run; }
  // For each row of the data (once when the sheet runs without data).
  virtual void fill(ReportRun& run) { (void)run; }
  // As each other band is formatted (the page header once per page).
  virtual void formatBand(BandKind band, ReportRun& run) { (void)band, (void)run; }
  // Settings the steps could not read and replaced by setup's values.
  const QStringList& badSettings() const { return bad_; }

 protected:
  void addBadSetting(const QString& key) { bad_ << key; }

 private:
  QStringList bad_;
};

struct SheetRun {
  PageModel model;
  QStringList badSettings;  // settings that did not read and were replaced by setup's values
};

// Runs the sheet over the rows (nullptr: once, without data).
SheetRun runSheet(const SheetDesign& design, SheetFill& fill, const ReportRows* rows, const SettingsReader& setting);
// Shows the one warning about settings that did not read; nothing when none.
void warnAboutBadSettings(const SheetRun& run);

}  // namespace platform::report
