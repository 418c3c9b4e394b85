/*
 * Turns a sheet design's table of rows into report items, expanding each repeated row into
 * numbered copies, then runs the resulting report with the sheet's fill as its hooks. sheetLayout
 * builds the bands from the design. runSheet reads the page set-up in the start hook before
 * calling fill.start, sends the detail band to fill.fill and the other four bands to formatBand,
 * and then gathers the unreadable page keys ahead of the fill's own.
 */
#include "platform/report/sheet.h"

namespace platform::report {
namespace {

// Only a text containing "%1" is numbered, so "lblDate" keeps its name while "Amount%1" at index 2
// becomes "Amount2".
QString numbered(const QString& text, int index) {
  return text.contains(QLatin1String("%1")) ? text.arg(index) : text;
}

ReportItem itemOf(const SheetRow& row, const QString& name, const QRectF& rect, const QString& column) {
  switch (row.kind) {
    case ItemKind::Field: {
      ReportItem item = field(name, rect, column);
      item.summary = row.summary;
      // A field without a data column prints the row's text until the fill sets it, since binding
      // leaves such a field's text alone.
      if (column.isEmpty()) item.text = row.text;
      return item;
    }
    case ItemKind::Line:
      return line(name, rect.topLeft(), rect.bottomRight());
    case ItemKind::Rectangle:
      return rectangle(name, rect);
    case ItemKind::RoundedRectangle:
      return roundedRectangle(name, rect, row.cornerRadius);
    case ItemKind::Ellipse:
      return ellipse(name, rect);
    case ItemKind::CheckBox:
      return checkBox(name, rect, row.text);
    case ItemKind::Image:
      return image(name, rect);
    case ItemKind::VerticalText:
      return verticalText(name, rect, row.text);
    case ItemKind::Label:
    // Labels, and a band background asked for in a row, become plain labels.
    case ItemKind::BandBackground:
      break;
  }
  return label(name, rect, row.text);
}

}  // namespace

std::vector<ReportItem> sheetItems(const SheetDesign& design, const SheetRow& row) {
  std::vector<ReportItem> items;
  for (int i = 0; i < row.repeat; ++i) {
    const int index = row.first + i;
    // The copy at step i is numbered first + i and lies i × pitch twips below the row's rect; a
    // repeat of 0 or less gives no items.
    ReportItem item = itemOf(row, numbered(row.name, index), row.rect.translated(0, i * row.pitch),
                             numbered(row.column, index));
    // Labels and fields take both alignments and the one-line rule; other text items take only a
    // vertical alignment that the row sets, and keep their own otherwise.
    const bool isText = item.kind == ItemKind::Label || item.kind == ItemKind::Field;
    if (item.isText()) {
      item.font = {row.font.isEmpty() ? design.font : row.font, row.points > 0 ? row.points : design.points,
                   row.bold};
      if (isText) {
        item.aligned(row.align, row.vAlign.value_or(design.vAlign));
      } else if (row.vAlign) {
        item.vAlign = *row.vAlign;
      }
      if (isText && !row.wrap) item.singleLine();
      item.withFormat(row.format);
    }
    if (row.fill.isValid()) item.filled(row.fill);
    if (row.outline) item.lineStyle = *row.outline;
    item.lineColour = row.lineColour;
    item.lineWeight = row.lineWeight;
    if (row.hidden) item.hidden();
    items.push_back(std::move(item));
  }
  return items;
}

QStringList sheetColumns(const SheetDesign& design) {
  QStringList columns;
  for (const SheetRow& row : design.rows) {
    if (row.kind != ItemKind::Field || row.column.isEmpty()) continue;
    for (int i = 0; i < row.repeat; ++i) {
      const QString column = numbered(row.column, row.first + i);
      // Compared without case, as ReportRows matches names, so "Date" and "date" count once.
      if (!columns.contains(column, Qt::CaseInsensitive)) columns << column;
    }
  }
  return columns;
}

ReportLayout sheetLayout(const SheetDesign& design) {
  ReportLayout layout;
  layout.pageSetup = design.page;
  layout.printWidth = design.width;
  layout.detail().height = design.height;
  if (design.detailColour.isValid()) layout.detail().backColour = design.detailColour;
  layout.pageHeader().height = design.pageHeaderHeight;
  layout.pageFooter().height = design.pageFooterHeight;
  layout.reportHeader().height = design.reportHeaderHeight;
  layout.reportFooter().height = design.reportFooterHeight;
  for (const SheetRow& row : design.rows)
    for (ReportItem& item : sheetItems(design, row)) layout.band(row.band).add(std::move(item));
  return layout;
}

SheetRun runSheet(const SheetDesign& design, SheetFill& fill, const ReportRows* rows, const SettingsReader& setting) {
  Report report(sheetLayout(design));
  QStringList pageKeys;
  report.onReportStart([&](ReportRun& run) {
    // Read inside the start hook so that the set-up replaces the run's copy before fill.start sees
    // it and before the paginator takes the page size from it.
    const PageSetupReading reading = readPageSetup(setting, design.pageKeys, design.page);
    run.pageSetup() = reading.setup;
    pageKeys = reading.badKeys;
    fill.start(run);
  });
  report.onFormat(BandKind::Detail, [&fill](ReportRun& run) { fill.fill(run); });
  for (BandKind band : {BandKind::ReportHeader, BandKind::PageHeader, BandKind::PageFooter, BandKind::ReportFooter})
    report.onFormat(band, [&fill, band](ReportRun& run) { fill.formatBand(band, run); });
  SheetRun out;
  out.model = rows ? report.run(*rows) : report.run();
  out.badSettings = pageKeys + fill.badSettings();
  return out;
}

void warnAboutBadSettings(const SheetRun& run) {
  PageSetupReading reading;
  reading.badKeys = run.badSettings;
  warnAboutBadPageSetup(reading);
}

}  // namespace platform::report
