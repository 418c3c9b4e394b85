/*
 * Describes the order list sheet, the query that feeds it, and how it is printed. design() is
 * built once into a static: the shared list page and header, the period row, then this report's
 * headings, a rule and the detail fields. orderList derives its selected columns from that sheet,
 * so the query and the sheet's fields stay in step. show reads the rows from the main database and
 * hands a run to the preview. Each run uses an OrderListFill, which sets the header texts and the
 * period when the run starts.
 */
#include "lists/orderlistreport.h"

#include "common/dbconn.h"
#include "common/ini.h"
#include "common/listreport.h"
#include "common/sheetpreview.h"
#include "lists/listsheet.h"
#include "platform/report/output.h"

namespace lists {

using namespace platform::report;

namespace {

// Used both for today's date in the header and for the two period dates.
const QString kPeriodFormat = QStringLiteral("yyyy年MM月dd日");

// Every heading sits on one line at top 1063, 213 high; the rule Line2 at 1346 runs under all of
// them.
SheetRow heading(const char* name, double left, double width, const char* caption, HAlign align = HAlign::Centre) {
  return {.band = BandKind::PageHeader, .name = name, .rect = {left, 1063, width, 213}, .text = caption,
          .font = "ＭＳ 明朝", .points = 11, .align = align};
}
SheetRow column(const char* column, double left, double width, const char* format = "",
                HAlign align = HAlign::Left) {
  // The field name is "txt" plus the column, so column("t5_7", …) is named "txtt5_7", the name the
  // font loop below looks for.
  return {.kind = ItemKind::Field, .name = QStringLiteral("txt") + column, .rect = {left, 71, width, 283},
          .column = column, .format = format, .align = align};
}

SheetDesign design() {
  // Bands 15591 wide, a detail band 420 high, and a page header 1695 high, with page settings read
  // from the group Yoko.
  SheetDesign d = listSheetDesign({.group = QStringLiteral("Yoko")}, 15591, 420, 1695);
  // Its own page: more room above than below, and a bad value counts 0.
  d.page.topTwips = 1000;
  d.page.bottomTwips = 100;
  d.pageKeys.onBadValue = BadValue::CountZero;
  d.points = 10;
  // The period row puts "～" at 6165 + 1985 = 8150 and Field25 at 8433, with a top of 567.
  const std::vector<SheetRow> period = periodRows({6165, 567, 1985, 283, 2126, 283});
  d.rows.insert(d.rows.end(), period.begin(), period.end());
  const std::vector<SheetRow> own = {
      heading("Label12", 0, 992, "管理番号", HAlign::Left),
      heading("Label100", 1063, 638, "日付"),
      heading("Label101", 2055, 1134, "得意先名"),
      heading("Label103", 4252, 1346, "登録名義人"),
      heading("Label104", 6449, 992, "車　　名"),
      heading("Label105", 8787, 922, "仕　　様"),
      heading("Label106", 10488, 1134, "納車予定日"),
      heading("Label110", 11764, 1063, "契約形態"),
      heading("Label107", 13323, 921, "販売価格", HAlign::Right),
      heading("Label109", 14386, 1134, "担当者名", HAlign::Right),
      {.kind = ItemKind::Line, .band = BandKind::PageHeader, .name = "Line2",
       .rect = QRectF(QPointF(0, 1346), QPointF(15591, 1346))},
      column("den_no", 0, 709),
      column("date", 709, 1134, "yyyy/mm/dd"),
      column("t3_2", 1843, 2126),
      column("t12_1", 4039, 2055),
      column("t3_9", 6094, 2268),
      column("t3_10", 8362, 2126),
      column("t12_3", 10488, 1205, "yyyy/mm/dd"),
      column("com4", 11693, 1346),
      column("t5_7", 13039, 1205, "#,##0", HAlign::Right),
      column("t12_6", 14315, 1346, "", HAlign::Centre),
  };
  d.rows.insert(d.rows.end(), own.begin(), own.end());
  // Runs after all rows are appended; only the price field gets ＭＳ Ｐゴシック, while the others keep
  // their set fonts.
  for (SheetRow& row : d.rows)
    if (row.name == QLatin1String("txtt5_7")) row.font = QStringLiteral("ＭＳ Ｐゴシック");
  return d;
}

class OrderListFill : public SheetFill {
 public:
  OrderListFill(const QDate& first, const QDate& last, const SettingsReader& setting)
      : first_(first), last_(last), setting_(setting) {}

  void start(ReportRun& run) override {
    fillListHeader(run, QStringLiteral("受注一覧印刷"), setting_, kPeriodFormat);
    fillPeriod(run, first_.toString(kPeriodFormat), last_.toString(kPeriodFormat));
    // Makes every detail row opaque for the whole run, so this report tints all rows rather than
    // alternating them.
    run.band(BandKind::Detail).opaque = true;
  }

 private:
  QDate first_, last_;
  // Held by reference: the reader must outlive the fill. In run, the fill lives only for the
  // runSheet call.
  const SettingsReader& setting_;
};

}  // namespace

const SheetDesign& orderListSheet() {
  static const SheetDesign d = design();
  return d;
}

common::ListDescription orderList(const QDate& first, const QDate& last) {
  // The two dates are bound to the two placeholders in order, both as yyyy/MM/dd. rowid, which is
  // not nullable, breaks ties between rows with equal date and den_no.
  common::ListDescription list{.from = QStringLiteral("tyumon"),
                               .where = QStringLiteral("date BETWEEN ? AND ?"),
                               .params = {first.toString(QStringLiteral("yyyy/MM/dd")),
                                          last.toString(QStringLiteral("yyyy/MM/dd"))},
                               .order = {{.term = "date"}, {.term = "den_no"}, {.term = "rowid", .nullable = false}},
                               .routine = QStringLiteral("ActiveReport_ReportStart")};
  // Each column name the sheet uses becomes both the heading and the value, so the query selects
  // exactly what the sheet shows.
  for (const QString& column : sheetColumns(orderListSheet()))
    list.columns.push_back({.heading = column, .value = column});
  return list;
}

ReportRows orderListRows(platform::Database& db, const QDate& first, const QDate& last) {
  return common::reportRows(orderList(first, last), db);
}

SheetRun OrderListReport::run(const QDate& first, const QDate& last, const ReportRows& rows,
                              const SettingsReader& setting) {
  OrderListFill fill(first, last, setting);
  // rows is passed by address, so it must stay alive for the whole runSheet call.
  return runSheet(orderListSheet(), fill, &rows, setting);
}

void OrderListReport::show(const QDate& first, const QDate& last, SheetOutput& output) {
  // The reader is local and captured by reference, along with the dates; the lambda reads the rows
  // from the main database each time previewSheet calls it.
  const SettingsReader setting = common::iniReaderByName();
  common::previewSheet([&] { return run(first, last, orderListRows(common::MainDb(), first, last), setting); },
                       output);
}

}  // namespace lists
