/*
 * Designs, reads and fills the stock reports: the car list, the cost list and the picture list.
 * stockReportSheet builds each SheetDesign once, and stockReportRows selects the unsold cars from
 * zaiko with exactly the columns the sheet and its fill read, narrowed the way the screen's search
 * is. StockReports::run runs a sheet with a StockFill that sets the computed fields of each row
 * and, for the cost list, the footer's totals. show reads and runs inside the preview, and each
 * report keeps its own RowTint in tints_.
 */
#include "lists/stockreports.h"


#include "common/dbconn.h"
#include "common/format.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/picturefile.h"
#include "common/sheetpreview.h"
#include "common/values.h"
#include "platform/report/displayformat.h"

namespace lists {

using namespace platform::report;

namespace {

// Short names for the design tables below: detail field, page header, report footer, and two
// alignments.
constexpr auto Field = ItemKind::Field;
constexpr auto H = BandKind::PageHeader;
constexpr auto F = BandKind::ReportFooter;
constexpr HAlign C = HAlign::Centre, R = HAlign::Right;
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kDate = QStringLiteral("yyyy/mm/dd");
constexpr char kYen[] = "#,##0";

// The header of the two landscape lists and of the portrait picture list.
const HeaderPlaces kWideHeader = {.title = {1440, 0, 3960, 540},
                                  .date = {6480, 180, 2430, 284},
                                  .made = {8910, 180, 720, 284},
                                  .company = {1800, 700, 3330, 225},
                                  .page = {11790, 720, 540, 270},
                                  .slash = {12330, 720, 270, 270},
                                  .count = {12600, 720, 450, 270},
                                  .pages = {13140, 720, 810, 270}};
// The portrait header: its page count ends at 9780 + 850 = 10630, inside the picture sheet's width
// of 10860.
const HeaderPlaces kPictureHeader = {.title = {850, 0, 3969, 567},
                                     .date = {6165, 213, 2481, 284},
                                     .made = {8646, 213, 708, 284},
                                     .company = {1205, 709, 3330, 225},
                                     .page = {8433, 638, 567, 270},
                                     .slash = {9000, 638, 283, 270},
                                     .count = {9283, 638, 426, 270},
                                     .pages = {9780, 638, 850, 270}};

// A page-header caption at top 1063, 213 high. Its name is "head" plus the caption, so
// heading("仕入日", 71, 1100) is "head仕入日"; names stay distinct only while the captions do.
SheetRow heading(const char* caption, double left, double width) {
  return {.band = H, .name = QStringLiteral("head") + QString::fromUtf8(caption), .rect = {left, 1063, width, 213},
          .text = caption, .font = kMincho, .points = 11};
}
// A detail field: of a column, or (no column) set by the fill.
SheetRow field(const char* name, const char* column, double left, double width, const char* format = "",
               HAlign align = HAlign::Left) {
  // A detail field at top 0, 283 high; an empty format prints the value as it stands.
  return {.kind = Field, .name = name, .rect = {left, 0, width, 283}, .column = column, .format = format,
          .align = align};
}
// Moves the row down and keeps its height, for the picture list's fields stacked at 71, 496, 921
// and 1346.
SheetRow at(SheetRow row, double top) {
  row.rect.moveTop(top);
  return row;
}
SheetRow rule(const char* name, double top, double width, BandKind band) {
  // A horizontal line is a rectangle of zero height from (0, top) to (width, top).
  return {.kind = ItemKind::Line, .band = band, .name = name, .rect = QRectF(QPointF(0, top), QPointF(width, top))};
}

SheetDesign base(const HeaderPlaces& header, double width, double height, double headerHeight) {
  // Every stock report uses the settings group "Zaiko" and prints in monochrome.
  return listSheetDesign({.group = QStringLiteral("Zaiko"), .colourMode = colourmode::Monochrome}, width, height,
                         headerHeight, header);
}

// Appends in the given order, after the rows the base design already holds.
void add(SheetDesign& d, std::initializer_list<SheetRow> rows) { d.rows.insert(d.rows.end(), rows); }

// The mileage is right-aligned against the colour column, which begins where
// its box ends: its last digit ran straight into the colour (123,456 beside
// 2トーン printed 123,4562トーン). Its box ends this much short of the colour.
constexpr double kMileageRoom = 60;

SheetDesign listDesign() {
  // Landscape, 15555 wide, with a detail band of 315 and a page header of 1695.
  SheetDesign d = base(kWideHeader, 15555, 315, 1695);
  d.pageFooterHeight = 240;
  // Field4 and Field5 have no column; the fill gives them the purchase date and the inspection
  // date. The mileage box ends at 6165 + 992 - 60 = 7097, 60 short of the colour column at 7157.
  add(d, {heading("仕入日", 71, 1100), heading("車　名", 1276, 1500), heading("仕　　様", 2906, 2000),
          heading("ﾐｯｼｮﾝ", 5031, 950), heading("走行距離", 6024, 1100), heading("車　体　色", 7157, 1700),
          heading("初年度", 8929, 800), heading("燃 料", 9780, 1000), heading("車検日", 10843, 1200),
          heading("仕　　入　　先", 12118, 2000), heading("販売予定額", 14244, 1205),
          rule("Line2", 1346, 15520, H),
          field("Field4", "", 0, 1205), field("txtt1_1", "t1_1", 1205, 1559), field("txtt1_2", "t1_2", 2764, 2338),
          field("txtt1_3", "t1_3", 5102, 1063), field("txtkm", "km", 6165, 992 - kMileageRoom, kYen, R),
          field("txtt1_4", "t1_4", 7157, 1630), field("txtsyonen", "syonen", 8787, 780),
          field("txtgasu", "gasu", 9567, 1063), field("Field5", "", 10630, 1205, "", C),
          field("txtt2", "t2", 11835, 2409), field("txthanbai", "hanbai", 14244, 1205, kYen, R)});
  return d;
}

// A field of the report footer's totals line; the fill sets its text.
SheetRow total(const char* name, double left, double width, bool hidden = false) {
  // A footer total at top 142, right-aligned. A hidden total is never printed and only carries its
  // text to the group sums.
  return {.kind = Field, .band = F, .name = name, .rect = {left, 142, width, 283}, .font = kMincho, .align = R,
          .hidden = hidden};
}

// The report footer's totals: a shown one per column, and the single items
// that only feed the sums (not shown).
// Insurance (t3_8) prints without separators, in its line and its total.
struct CostTotal {
  const char* field;
  const char* column;
  // False prints the total as plain digits; true formats it with the "#,##0" yen format.
  bool separators = false;
};
// Totals printed straight under their columns; only insurance (t3_8) omits separators.
constexpr CostTotal kShownTotals[] = {
    {"Field8", "t3_1", true}, {"Field15", "t3_8"}, {"Field22", "t3_12", true}, {"Field21", "l27", true}};
// The single cost columns inside the groups. Their totals are hidden and printed without
// separators, so N_chk reads their texts back as numbers in formatBand.
constexpr CostTotal kFeedingTotals[] = {{"Field9", "t3_2"},  {"Field10", "t3_3"}, {"Field11", "t3_4"},
                                        {"Field12", "t3_5"}, {"Field13", "t3_6"}, {"Field14", "t3_7"},
                                        {"Field16", "t3_9"}, {"Field17", "t3_10"}, {"Field23", "t3_11"}};
template <class Step>
void forEachTotal(Step step) {
  // Shown totals come first, then feeding totals; both formatBand and addToTotals go through this
  // one order.
  for (const CostTotal& t : kShownTotals) step(t);
  for (const CostTotal& t : kFeedingTotals) step(t);
}
// The grouped columns: a detail field and a total, each the sum of the
// columns (detail) or of the feeding totals (footer).
struct CostGroup {
  const char* detail;
  const char* total;
  std::vector<const char*> columns;
  std::vector<const char*> feeding;
};
const std::vector<CostGroup>& costGroups() {
  // For each row, Field5 = t3_2 + t3_3 + t3_4 + t3_5. In the footer, Field18 = Field9 + Field10 +
  // Field11 + Field12, the totals of those same columns, so each group total equals its column of
  // detail sums.
  static const std::vector<CostGroup> groups = {
      {"Field5", "Field18", {"t3_2", "t3_3", "t3_4", "t3_5"}, {"Field9", "Field10", "Field11", "Field12"}},
      {"Field6", "Field19", {"t3_6", "t3_7"}, {"Field13", "Field14"}},
      {"Field7", "Field20", {"t3_9", "t3_10", "t3_11"}, {"Field16", "Field17", "Field23"}}};
  return groups;
}

SheetDesign costsDesign() {
  SheetDesign d = base(kWideHeader, 15555, 315, 1695);
  // The report footer, 900 high, holds the totals line under Line3.
  d.reportFooterHeight = 900;
  // Field5, Field6 and Field7 have no column; the fill puts the groups' sums in them. txtt3_8 has
  // no format, which is how insurance prints without separators.
  add(d, {heading("仕入日", 283, 1100), heading("車　名", 1701, 1500), heading("仕　様", 3543, 1500),
          heading("車両原価", 6094, 1100), heading("落札陸送等", 7299, 1300), heading("税金 等", 8787, 1100),
          heading("保険 等", 10205, 1100), heading("その他", 11622, 1100), heading("修理合計", 12827, 1100),
          heading("原価合計", 14315, 1100),
          rule("Line2", 1346, 15520, H),
          field("Field4", "", 0, 1417), field("txtt1_1", "t1_1", 1417, 1559), field("txtt1_2", "t1_2", 2976, 2622),
          field("txtt3_1", "t3_1", 5598, 1559, kYen, R), field("Field5", "", 7157, 1347, "", R),
          field("Field6", "", 8504, 1346, "", R), field("txtt3_8", "t3_8", 9921, 1347, "", R),
          field("Field7", "", 11268, 1346, "", R), field("txtt3_12", "t3_12", 12614, 1347, kYen, R),
          field("txtl27", "l27", 14031, 1418, kYen, R),
          rule("Line3", 71, 15520, F),
          {.band = F, .name = "Label110", .rect = {709, 142, 3543, 283}, .text = "合　　　　　　計", .align = C},
          total("Field8", 5598, 1559), total("Field18", 7157, 1347), total("Field19", 8504, 1346),
          total("Field15", 9921, 1347), total("Field20", 11268, 1346), total("Field22", 12614, 1347),
          total("Field21", 14031, 1418)});
  // The hidden feeding totals all sit at left 0 and overlap, which matters nothing because they
  // never print.
  for (const CostTotal& feeding : kFeedingTotals) d.rows.push_back(total(feeding.field, 0, 1000, true));
  return d;
}

SheetRow caption(const char* text, double left, double top, double width = 1000) {
  // Named "lbl" plus the text, centred in mincho, 283 high and 1000 wide unless given.
  return {.name = QStringLiteral("lbl") + QString::fromUtf8(text), .rect = {left, top, width, 283}, .text = text,
          .font = kMincho, .align = C};
}

SheetDesign picturesDesign() {
  // Each detail band is 2055 high, the height of the car's picture box.
  SheetDesign d = base(kPictureHeader, 10860, 2055, 1170);
  d.page.orientation = orientation::Portrait;
  // The portrait orientation is fixed, so the page settings cannot turn this sheet to landscape.
  d.pageKeys.fixedOrientation = orientation::Portrait;
  d.pageFooterHeight = 45;
  // The sale price stands out: 16 point, bold, 354 high, at top 1276.
  SheetRow price = at(field("txthanbai", "hanbai", 9000, 1701, kYen, R), 1276);
  price.rect.setHeight(354);
  price.points = 16;
  price.bold = true;
  // The picture fills the left of each band with a solid outline, and the car's details sit to its
  // right. Field6 receives the equipment words.
  add(d, {rule("Line2", 1063, 10701, H),
          {.kind = ItemKind::Image, .name = "Image1", .rect = {0, 0, 2835, 2055}, .outline = LineStyle::Solid},
          caption("車　名", 2906, 71), at(field("txtt1_1", "t1_1", 3969, 3118), 71),
          caption("仕　様", 2906, 496), at(field("txtt1_2", "t1_2", 3969, 3118), 496),
          caption("車 体 色", 2906, 921), at(field("txtt1_4", "t1_4", 3969, 3118), 921),
          caption("初 年 度", 2906, 1346), at(field("txtsyonen", "syonen", 3969, 921), 1346),
          caption("燃 料", 5102, 1346, 750), at(field("txtgasu", "gasu", 5882, 1134), 1346),
          caption("車 検 日", 7654, 71, 1150), at(field("Field5", "", 8858, 1701, "", C), 71),
          caption("走行距離", 7654, 425, 1150), at(field("txtkm", "km", 8929, 1205, kYen, R), 425),
          {.name = "lblKm", .rect = {10134, 496, 500, 283}, .text = "Ｋｍ", .font = kMincho},
          caption("ミッション", 7654, 780, 1150), at(field("txtt1_3", "t1_3", 8858, 1701, "", C), 780),
          caption("販売予定額", 7654, 1276, 1300), price,
          caption("そ の 他", 2906, 1701), at(field("Field6", "", 3898, 6094), 1701)});
  return d;
}

// Formats a date value as "yyyy/mm/dd" for display.
QString shownDate(const QVariant& value) { return formatForDisplay(value, kDate); }
QString yen(const common::Number& n) { return common::formatNumber(n, common::fmt::YenZero); }

// The equipment flags in print order, each with its word.
constexpr std::pair<const char*, const char16_t*> kEquipment[] = {
    {"jiko", u"事故車"}, {"ps", u" ＰＳ"}, {"pw", u" ＰＷ"}, {"aw", u" ＡＷ"}, {"sr", u" ＳＲ"}, {"st", u" ＳＴ"},
    {"kawa", u" カワ"}, {"ab", u" ＡＢ"}, {"tv", u" ＴＶ"}, {"nabi", u" ナビ"}, {"rsupo", u" Ｒスポ"}};

QString equipmentText(ReportRun& run) {
  QString out;
  // A flag counts when N_chk reads it as non-zero. Each word after the first carries its own
  // leading space, so jiko 1, ps 0 and nabi 2 give "事故車 ナビ", while ps and aw alone give " ＰＳ ＡＷ".
  for (const auto& [column, word] : kEquipment)
    if (!common::N_chk(run.value(QString::fromLatin1(column))).isZero()) out += QString::fromUtf16(word);
  return out;
}

class StockFill : public SheetFill {
 public:
  StockFill(StockReport report, const SettingsReader& setting, RowTint& tint, const QString& pictureFolder)
      : report_(report), setting_(setting), tint_(tint), pictureFolder_(pictureFolder) {}

  void start(ReportRun& run) override {
    // Indexed by int(report_) in the same order as the designs in stockReportSheet.
    static const QString titles[] = {QStringLiteral("在庫車両一覧印刷"), QStringLiteral("在庫金額一覧印刷"),
                                     QStringLiteral("在庫画像一覧印刷")};
    fillListHeader(run, titles[int(report_)], setting_, QStringLiteral("yyyy年M月d日"));
  }

  void fill(ReportRun& run) override {
    switch (report_) {
      case StockReport::List:
        // The list's two computed dates: the purchase date in Field4 and the inspection date in
        // Field5.
        run.item(QStringLiteral("Field4")).text = shownDate(run.value("idate"));
        run.item(QStringLiteral("Field5")).text = shownDate(run.value("date42"));
        break;
      case StockReport::Costs:
        run.item(QStringLiteral("Field4")).text = shownDate(run.value("idate"));
        // Sums each group's columns for this car, for example t3_6 = 12000 and t3_7 = 3000 put
        // "15,000" in Field6.
        for (const CostGroup& group : costGroups()) {
          common::Number sum;
          for (const char* column : group.columns) sum += common::N_chk(run.value(QString::fromLatin1(column)));
          run.item(QString::fromLatin1(group.detail)).text = yen(sum);
        }
        // Totals build up row by row in totals_. The fill is made anew for each run, so they start
        // from zero each time.
        addToTotals(run);
        break;
      case StockReport::Pictures:
        run.item(QStringLiteral("Field5")).text = shownDate(run.value("date42"));
        // Field5 receives the inspection date, Image1 the car's picture and Field6 the equipment
        // words.
        fillPicture(run.item(QStringLiteral("Image1")), run.value("pic_print"));
        run.item(QStringLiteral("Field6")).text = equipmentText(run);
        break;
    }
    // The tint is applied last, after the row's fields are set.
    tint_.apply(run);
  }

  // 金額一覧's totals, exact: the grand totals of the columns, and the
  // groups' totals as the sums of their single items' totals.
  void formatBand(BandKind band, ReportRun& run) override {
    if (band != F || report_ != StockReport::Costs) return;
    // Sets every total's text first, including the hidden feeding ones, because the group sums
    // below read those texts back.
    forEachTotal([&](const CostTotal& t) {
      const common::Number total = totalOf(t.column);
      // totalOf gives an empty Number for a column that never got a row, so a sheet with no cars
      // still fills every total.
      run.item(QString::fromLatin1(t.field)).text = t.separators ? yen(total) : total.toPlainText();
    });
    for (const CostGroup& group : costGroups()) {
      common::Number sum;
      // Feeding totals of 2000, 0, 300 and 0 give a group total of "2,300".
      for (const char* feeding : group.feeding) sum += common::N_chk(run.item(QString::fromLatin1(feeding)).text);
      run.item(QString::fromLatin1(group.total)).text = yen(sum);
    }
  }

 private:
  void addToTotals(ReportRun& run) {
    forEachTotal([&](const CostTotal& t) { totals_[t.column] += common::N_chk(run.value(QString::fromLatin1(t.column))); });
  }
  common::Number totalOf(const char* column) const {
    const auto it = totals_.find(column);
    return it == totals_.end() ? common::Number() : it->second;
  }

  // The car's picture from the picture folder, read when its page is
  // painted, at kPrintedPictureDotsPerInch (a list of many cars holds no
  // pictures, and prints small ones, not the camera's); no name, a name that
  // is no plain file name, a missing file or one that is no picture leaves
  // the box empty.
  void fillPicture(ReportItem& picture, const QVariant& name) {
    const QString path = common::fileInFolder(pictureFolder_, formatForDisplay(name, {}));
    // An empty path from fileInFolder leaves the picture item unset, so its box prints empty.
    if (!path.isEmpty()) picture.withImageFile(path, platform::report::kPrintedPictureDotsPerInch);
  }

  StockReport report_;
  const SettingsReader& setting_;
  RowTint& tint_;
  QString pictureFolder_;
  // Running totals keyed by column name, filled only for the cost list.
  std::map<std::string, common::Number> totals_;
};

}  // namespace

const SheetDesign& stockReportSheet(StockReport report) {
  // Built once on first use; the array order List, Costs, Pictures must match what int(report)
  // gives.
  static const SheetDesign designs[] = {listDesign(), costsDesign(), picturesDesign()};
  return designs[int(report)];
}

namespace {

// The columns a report shows and those its fill reads.
const QStringList& stockReportColumns(StockReport report) {
  // The sheet's own columns plus those read only by the fill. The cost and picture lists drop
  // duplicates, since columns such as t3_1 and t1_1 are already on the sheet.
  static const QStringList columns[] = {
      sheetColumns(stockReportSheet(StockReport::List)) << "idate" << "date42",
      [] {
        QStringList out = sheetColumns(stockReportSheet(StockReport::Costs)) << "idate";
        forEachTotal([&out](const CostTotal& t) { out << QLatin1String(t.column); });
        out.removeDuplicates();
        return out;
      }(),
      [] {
        QStringList out = sheetColumns(stockReportSheet(StockReport::Pictures)) << "date42" << "pic_print";
        for (const auto& [column, word] : kEquipment) out << QLatin1String(column);
        out.removeDuplicates();
        return out;
      }()};
  return columns[int(report)];
}

}  // namespace

ReportRows stockReportRows(platform::Database& db, StockReport report, const StockSelection& selection) {
  const QStringList& columns = stockReportColumns(report);
  // Only rows with delfr = 0 are read, whatever the selection.
  QString sql = "SELECT " + columns.join(", ") + " FROM zaiko WHERE delfr = 0";
  platform::Params params;
  // A price range applies only while the search frame is shown, and it leaves out ORDER BY so rows
  // come in table order, like the screen's price search.
  if (selection.searchShown && selection.search == StockSearch::Price) {
    sql += QStringLiteral(" AND hanbai BETWEEN ? AND ?");
    params = {common::fieldValue(common::N_chk(selection.lower)), common::fieldValue(common::N_chk(selection.upper))};
  } else {
    if (selection.searchShown) {
      sql += " AND matches_pattern(" + searchedColumn(selection.search) + ", ?)";
      params = {platform::patternContaining(selection.text)};
    }
    // With no search shown, or a text search, cars come oldest purchase first, the row id breaking
    // ties between cars bought on one day under one number.
    sql += QStringLiteral(" ORDER BY idate, iden_no, rowid");
  }
  return readReportRows(db, sql, params, columns);
}

SheetRun StockReports::run(StockReport report, const ReportRows& cars, const SettingsReader& setting,
                           const QString& pictureFolder) {
  // The tint comes from tints_ by report, so each report's tint state lasts across its runs.
  StockFill fill(report, setting, tints_[int(report)], pictureFolder);
  return runSheet(stockReportSheet(report), fill, &cars, setting);
}

void StockReports::show(StockReport report, const StockSelection& selection, SheetOutput& output) {
  // Reading the rows happens inside the function the preview calls, so a read failure is handled
  // by previewSheet rather than here.
  common::previewSheet(
      [&] {
        return run(report, stockReportRows(common::MainDb(), report, selection), common::iniReaderByName(),
                   common::regGet(common::RegKey::PicturePath));
      },
      output, common::BadPageSetUp::Warned);
}

}  // namespace lists
