/*
 * Builds the yearly 古物台帳 sheet from the kobutu table. design() extends the list sheet design with
 * period rows, page headings, a three-line detail band and its dividers. registerRows reads the
 * year's rows with every column the fields show plus those the fill reads. RegisterFill writes the
 * title and period at start, and for each row the two dates, the intake kind, the disposal party,
 * the tint and the deletion cross. show() reads the rows and runs the sheet inside
 * runSheetForPrint, then warns about bad settings and sends the result to the preview.
 */
#include "lists/registerreport.h"

#include <QDate>

#include "common/dbconn.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "common/sheetpreview.h"
#include "common/values.h"
#include "platform/dberror.h"
#include "platform/report/displayformat.h"

namespace lists {

using namespace platform::report;

namespace {

// The format handed to formatForDisplay for kdate and kodate in the band. The query uses Qt's own
// "yyyy/MM/dd" instead.
const QString kDate = QStringLiteral("yyyy/mm/dd");

// Fields built with a null column get no column of their own; the fill sets their text for each
// row.
SheetRow text(const char* name, double left, double top, double width, double height, const char* column,
              HAlign align = HAlign::Left) {
  return {.kind = ItemKind::Field, .name = name, .rect = {left, top, width, height}, .column = column, .align = align};
}
SheetRow heading(const char* name, double left, double width, const char* caption) {
  // Every heading sits in the page header at top 1134, 212 high, centred in 11-point ＭＳ 明朝.
  return {.band = BandKind::PageHeader, .name = name, .rect = {left, 1134, width, 212}, .text = caption,
          .font = "ＭＳ 明朝", .points = 11, .align = HAlign::Centre};
}
SheetRow dotted(const char* name, double x) {
  // A vertical dotted divider that runs from 0 to 870, the full depth of the band's three lines.
  return {.kind = ItemKind::Line, .name = name, .rect = QRectF(QPointF(x, 0), QPointF(x, 870)),
          .outline = LineStyle::Dot};
}
SheetRow solid(const char* name, QPointF from, QPointF to, double weight = 1, bool hidden = false) {
  return {.kind = ItemKind::Line, .name = name, .rect = QRectF(from, to), .lineWeight = weight, .hidden = hidden};
}

SheetDesign design() {
  SheetDesign d = listSheetDesign({.group = QStringLiteral("Kobutu")}, 15520, 870, 1695);
  d.pageFooterHeight = 240;
  const std::vector<SheetRow> period = periodRows({5811, 425, 1984, 284, 2126, 284});
  d.rows.insert(d.rows.end(), period.begin(), period.end());
  // Line3 and Line4 form a double, weight-2 rule at 11480 and 11551 that splits intake from
  // disposal. Line11 and Line12 start hidden, and fill() shows them per row.
  const std::vector<SheetRow> own = {
      heading("Label101", 0, 1134, "受入管理"),
      heading("Label100", 1276, 2338, "品 目　　特 徴"),
      heading("Label104", 4181, 709, "代価"),
      heading("Label107", 5386, 1771, "住 所　氏 名"),
      heading("Label105", 7654, 1913, "特徴 確認の方法"),
      heading("Label110", 9992, 1347, "年齢　職業"),
      heading("Label108", 11622, 1134, "払出管理"),
      heading("Label112", 13110, 1772, "住 所　氏 名"),
      {.kind = ItemKind::Line, .band = BandKind::PageHeader, .name = "Line2",
       .rect = QRectF(QPointF(0, 1417), QPointF(15520, 1417))},
      // The band: three lines of fields at tops 0, 283 and 567.
      text("txtden_no", 0, 0, 1205, 283, "kden_no"),
      text("Field4", 0, 283, 1205, 284, nullptr),
      text("Label113", 0, 567, 1205, 283, nullptr),
      text("txtt1_1", 1276, 0, 3685, 283, "t1_1"),
      text("txtt4_11", 1276, 283, 3685, 284, "t4_11"),
      {.kind = ItemKind::Field, .name = "txtt2", .rect = {3827, 567, 1134, 283}, .column = "t2", .format = "#,##0",
       .align = HAlign::Right},
      text("txtt4_1", 5031, 0, 2410, 283, "t4_1"),
      text("txtt4_2", 5031, 283, 2410, 283, "t4_2"),
      text("txtt4_6", 7512, 0, 2338, 283, "t4_6"),
      text("txtt4_5", 7512, 283, 2338, 283, "t4_5"),
      text("txtt4_3", 9921, 0, 1488, 283, "t4_3"),
      text("txtt4_4", 9921, 283, 1488, 284, "t4_4"),
      text("Field5", 11622, 0, 1205, 283, nullptr, HAlign::Centre),
      text("txtt4_10", 11622, 283, 1205, 284, "t4_10", HAlign::Centre),
      text("txtt4_8", 12898, 0, 2551, 283, nullptr),
      text("txtt4_9", 12898, 283, 2551, 284, nullptr),
      solid("Line5", {0, 850}, {15520, 850}),
      dotted("Line6", 1235), dotted("Line9", 4975), dotted("Line7", 7465), dotted("Line8", 9865),
      dotted("Line10", 12860),
      solid("Line3", {11480, 0}, {11480, 870}, 2), solid("Line4", {11551, 0}, {11551, 870}, 2),
      // The cross of a deleted row.
      solid("Line11", {1276, 71}, {11409, 780}, 1, true), solid("Line12", {1276, 780}, {11339, 71}, 1, true),
  };
  d.rows.insert(d.rows.end(), own.begin(), own.end());
  return d;
}

// Formats with no format string, and is used where emptiness decides which column is shown.
QString asText(const QVariant& value) { return formatForDisplay(value, {}); }

class RegisterFill : public SheetFill {
 public:
  // Keeps references only, so setting and tint must outlive the fill. The tint is RegisterReport's
  // own member.
  RegisterFill(int year, const SettingsReader& setting, RowTint& tint) : year_(year), setting_(setting), tint_(tint) {}

  void start(ReportRun& run) override {
    try {
      fillListHeader(run, QStringLiteral("古 物 台 帳"), setting_, QStringLiteral("yyyy年M月d日"));
      const QString format = QStringLiteral("yyyy年M月d日");
      // The period is always the first and last day of year_, whatever rows were read.
      fillPeriod(run, QDate(year_, 1, 1).toString(format), QDate(year_, 12, 31).toString(format));
    } catch (const std::exception& e) {
      common::showProcedureError(QStringLiteral("ActiveReport_ReportStart"), e);
    }
  }

  void fill(ReportRun& run) override {
    try {
      run.item(QStringLiteral("Field4")).text = formatForDisplay(run.value("kdate"), kDate);
      run.item(QStringLiteral("Field5")).text = formatForDisplay(run.value("kodate"), kDate);
      // Applied for each row before the row's own items are set.
      tint_.apply(run);
      // A row is deleted when a_del, passed through N_chk, is not zero. Such a row keeps its
      // fields and is crossed out.
      const bool deleted = !common::N_chk(run.value("a_del")).isZero();
      run.item(QStringLiteral("Line11")).visible = deleted;
      run.item(QStringLiteral("Line12")).visible = deleted;
      const QString kind = asText(run.value("t4_7"));
      // A t4_7 that is not empty wins. Otherwise the purchase's op1 is shown, for example for a
      // row the entry window never saved.
      run.item(QStringLiteral("Label113")).text = kind.isEmpty() ? asText(run.value("op1")) : kind;
      fillDisposal(run);
    } catch (const std::exception& e) {
      common::showProcedureError(QStringLiteral("Detail_Format"), e);
    }
  }

 private:
  // The disposal party: t4_8 and t4_9 when either holds text, else the
  // address and the name the sale and the entry window keep.
  static void fillDisposal(ReportRun& run) {
    QString first = asText(run.value("t4_8")), second = asText(run.value("t4_9"));
    // The fallback happens only when both are empty. When only one of the two holds text, the
    // other is printed empty.
    if (first.isEmpty() && second.isEmpty()) {
      first = asText(run.value("t7"));
      second = asText(run.value("t6"));
    }
    run.item(QStringLiteral("txtt4_8")).text = first;
    run.item(QStringLiteral("txtt4_9")).text = second;
  }

  int year_;
  const SettingsReader& setting_;
  RowTint& tint_;
};

}  // namespace

const SheetDesign& registerSheet() {
  // Built on the first call and shared by every later run.
  static const SheetDesign d = design();
  return d;
}

ReportRows registerRows(platform::Database& db, int year, bool withDeleted) {
  // The range always covers the whole calendar year, and both ends are passed as bound strings.
  const QString first = QDate(year, 1, 1).toString(QStringLiteral("yyyy/MM/dd"));
  const QString last = QDate(year, 12, 31).toString(QStringLiteral("yyyy/MM/dd"));
  // The columns the fields show and those the fill reads.
  QStringList columns = sheetColumns(registerSheet());
  // Adds the columns the fill reads but no field names, such as t4_8, t4_9 and a_del. Columns
  // already present are skipped, so none appears twice in the SELECT.
  for (const char* own : {"kdate", "kodate", "a_del", "t4_7", "op1", "t4_8", "t4_9", "t6", "t7"})
    if (!columns.contains(QLatin1String(own))) columns << QLatin1String(own);
  QString sql = "SELECT " + columns.join(", ") + " FROM kobutu WHERE kdate BETWEEN ? AND ?";
  // A NULL a_del counts as not deleted.
  if (!withDeleted) sql += QStringLiteral(" AND (a_del = 0 OR a_del IS NULL)");
  // Rows come by intake date, and den_no breaks ties.
  sql += QStringLiteral(" ORDER BY kdate, den_no");
  return readReportRows(db, sql, {first, last}, columns);
}

SheetRun RegisterReport::run(int year, const ReportRows& rows, const SettingsReader& setting) {
  // A fresh fill is built for each run, while the tint state is the report's own and outlives it.
  RegisterFill fill(year, setting, tint_);
  return runSheet(registerSheet(), fill, &rows, setting);
}

void RegisterReport::show(int year, bool withDeleted, SheetOutput& output) {
  // An empty result means the sheet was not produced, so nothing is shown.
  const std::optional<SheetRun> sheet = common::runSheetForPrint([&] {
    ReportRows rows;
    try {
      rows = registerRows(common::MainDb(), year, withDeleted);
    } catch (const platform::DbError& e) {
      common::showProcedureError(QStringLiteral("ActiveReport_ReportStart"), e);
      // Without the database nothing of the register is to be had: no
      // register of the year printed as if it had no rows.
      if (platform::databaseWide(e.number())) throw;
    }
    return run(year, rows, common::iniReaderByName());
  });
  if (!sheet) return;
  // Called only for a sheet that was produced, before it reaches the preview.
  warnAboutBadSettings(*sheet);
  output.preview(sheet->model);
}

}  // namespace lists
