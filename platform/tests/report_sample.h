/*
 * Builds one landscape layout with page header, detail, report footer and page footer bands. It
 * also builds rows whose column names the detail fields and the footer total bind to, and hooks
 * that change item texts at the start and item visibility per detail row. The hooks find items by
 * the names sampleLayout gives them, so an item renamed in one place must be renamed in the other.
 */
#pragma once
// A sample sheet for the report tests: a ruled register-like list that uses
// every kind of item, and rows for it.
#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>

#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/report/rows.h"

namespace reportsample {

using namespace platform::report;

inline const QColor kTitleBlue(192, 192, 255);
inline const QColor kBandYellow(251, 248, 210);

inline ReportLayout sampleLayout(const QString& picturePath = QString()) {
  ReportLayout l;
  l.pageSetup.orientation = orientation::Landscape;
  l.pageSetup.topTwips = l.pageSetup.leftTwips = l.pageSetup.rightTwips =
      l.pageSetup.bottomTwips = 500;

  Band& head = l.pageHeader();
  head.height = 1695;
  head.add(label("Label1", {1440, 0, 3960, 540}, "タイトル"))
      .withFont("ＭＳ 明朝", 22)
      .aligned(HAlign::Centre, VAlign::Middle)
      .filled(kTitleBlue);
  head.add(label("Label99", {1800, 700, 3330, 225}, "会社名")).withFont("ＭＳ 明朝", 11);
  head.add(field("Field3", {10913, 283, 2481, 284})).withFont("ＭＳ 明朝", 12).aligned(HAlign::Right);
  head.add(label("Label11", {13394, 283, 708, 284}, "作成")).withFont("ＭＳ 明朝", 12);
  // Page number, slash and page count sit edge to edge: 11790 + 540 = 12330, where the slash
  // starts, and 12330 + 270 = 12600, where the count starts.
  head.add(summaryField("Field1", {11790, 720, 540, 270}, Summary::PageNumber))
      .withFont("ＭＳ 明朝", 12)
      .aligned(HAlign::Right);
  head.add(label("Label9", {12330, 720, 270, 270}, "／"))
      .withFont("ＭＳ Ｐゴシック", 12)
      .aligned(HAlign::Centre);
  head.add(summaryField("Field2", {12600, 720, 450, 270}, Summary::PageCount)).withFont("ＭＳ 明朝", 12);
  head.add(label("Label10", {13140, 720, 810, 270}, "ページ")).withFont("ＭＳ 明朝", 12);
  head.add(label("Label101", {0, 1134, 1134, 212}, "受入管理"))
      .withFont("ＭＳ 明朝", 11)
      .aligned(HAlign::Centre);
  head.add(line("Line2", {0, 1417}, {15520, 1417}));

  Band& detail = l.detail();
  detail.height = 870;
  detail.backColour = kBandYellow;
  detail.add(field("txtden_no", {0, 0, 1205, 283}, "kden_no")).withFont("ＭＳ Ｐ明朝", 11);
  detail.add(field("Field4", {0, 283, 1205, 284}, "kdate")).withFont("ＭＳ Ｐ明朝", 11).withFormat("yyyy/mm/dd");
  detail.add(field("txtt1_1", {1276, 0, 3685, 283}, "t1_1")).withFont("ＭＳ Ｐゴシック", 11);
  detail.add(field("txtt2", {3827, 567, 1134, 283}, "t2"))
      .withFont("ＭＳ Ｐ明朝", 11)
      .aligned(HAlign::Right)
      .withFormat("#,##0");
  // Hidden in the layout; the detail hook shows it on every third row.
  detail.add(roundedRectangle("Shape1", {5100, 40, 1440, 375}, 150)).outlined(LineStyle::Solid, 2).hidden();
  detail.add(ellipse("Shape10", {6700, 40, 360, 300}));
  detail.add(rectangle("Shape9", {7200, 40, 900, 300})).filled(QColor(192, 255, 255));
  detail.add(checkBox("CheckBox1", {8300, 40, 660, 210}, "ＰＳ")).font.pointSize = 9;
  detail.add(checkBox("CheckBox2", {8300, 300, 660, 210}, "ナビ")).font.pointSize = 9;
  ReportItem& picture = detail.add(image("Image1", {9100, 0, 1200, 820}));
  picture.outlined(LineStyle::Solid);
  // Without a path the image item stays an empty outlined frame.
  if (!picturePath.isEmpty()) picture.loadImage(picturePath);
  detail.add(verticalText("Label169", {10500, 0, 270, 850}, "車両状況")).withFont("ＭＳ Ｐ明朝", 9);
  detail.add(line("Line6", {1235, 0}, {1235, 870})).outlined(LineStyle::Dot);
  detail.add(line("Line5", {0, 850}, {15520, 850}));
  // Together with Line12 this draws an X across the first columns, from (1276, 71) to (4900, 780)
  // and back; the detail hook shows both lines on deleted rows.
  detail.add(line("Line11", {1276, 71}, {4900, 780})).hidden();
  detail.add(line("Line12", {1276, 780}, {4900, 71})).hidden();
  detail.add(field("a_del", {10346, 567, 500, 200}, "a_del")).hidden();
  detail.add(field("txtkdate", {0, 992, 1000, 200}, "kdate"));  // below the band: not printed

  Band& footer = l.reportFooter();
  footer.height = 600;
  footer.add(label("Label110", {709, 142, 3543, 283}, "合　　　　　　計"))
      .withFont("ＭＳ Ｐ明朝", 11)
      .aligned(HAlign::Centre);
  // Totals column t2; for sampleRows(3) it sums 1000 + 2000 + 3000 = 6000.
  footer.add(summaryField("Field8", {3827, 142, 1134, 283}, Summary::GrandTotal, "t2"))
      .withFont("ＭＳ 明朝", 11)
      .aligned(HAlign::Right)
      .withFormat("#,##0");
  l.pageFooter().height = 240;
  return l;
}

// Row i (counting from 0) gets the number K followed by i + 1 padded to five digits (i = 0 gives
// K00001), a day that steps by one and wraps after 365 rows, the amount 1000 × (i + 1), and a_del
// -1 when i % 7 == 3 (i = 3, 10, 17…), otherwise 0.
inline ReportRows sampleRows(int count) {
  ReportRows rows({"kden_no", "kdate", "t1_1", "t2", "a_del"});
  for (int i = 0; i < count; ++i) {
    rows.addRow({QStringLiteral("K%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                 QDate(2024, 1, 1).addDays(i % 365).toString("yyyy/MM/dd"),
                 QStringLiteral("プリウス Ｓツーリング %1").arg(i + 1), 1000 * (i + 1), i % 7 == 3 ? -1 : 0});
  }
  return rows;
}

// The sample's hooks: title and header texts at the start; per row the
// alternating band colour, the cross-out of deleted rows and the marks.
inline void addSampleHooks(Report& report) {
  report.onReportStart([](ReportRun& run) {
    run.item("Label1").text = "古 物 台 帳";
    run.item("Label99").text = "ドルカ自動車株式会社";
    run.item("Field3").text = "2024年5月1日";
  });
  report.onFormat(BandKind::Detail, [](ReportRun& run) {
    // Only rows with an even index are opaque, so the yellow band colour shows on every other row.
    run.band(BandKind::Detail).opaque = run.rowIndex() % 2 == 0;
    // Read from the row's data rather than from the hidden a_del item.
    const bool deleted = run.value("a_del").toInt() != 0;
    run.item("Line11").visible = deleted;
    run.item("Line12").visible = deleted;
    run.item("Shape1").visible = run.rowIndex() % 3 == 0;
    run.item("CheckBox1").checked = true;
  });
}

}  // namespace reportsample
