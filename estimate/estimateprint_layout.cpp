/*
 * Builds the estimate sheet's layout table in twips. A SheetBuilder appends named SheetRow entries
 * area by area, and design() fixes that order and adds the page setup, band size, base font and
 * vertical alignment. Two designs exist, tax-included and tax-separate, each built once and cached
 * by estimateSheetDesign. The sheet choice changes the frame colour, the tax heading, the extra
 * tax-total row, and whether several amounts are bound to slip columns or left as computed fields
 * under the same name. Row names are looked up afterwards with find, so renames and edits must
 * follow the add that created the row.
 */
#include "estimate/estimateprint_layout.h"

#include <QRectF>

#include <algorithm>

#include <vector>

#include "common/settingcatalogue.h"
#include "platform/colours.h"
#include "slips/printlines.h"

namespace slips {
namespace {

using namespace platform::report;

// Base font of the design; kGothic is set only on the customer fields that ask for it.
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
// The two number formats differ only in their last placeholder: kWhole's ends in 0, kYen's has no
// 0 placeholder.
const QString kYen = QStringLiteral("#,###");
const QString kWhole = QStringLiteral("#,##0");

// Setup's colours: pale cream panels; light grey frames on the tax-separate
// sheet, olive gold on the other.
constexpr qint64 kPanelColour = 14876413;
constexpr qint64 kTaxSeparateFrameColour = 12632256;
constexpr qint64 kTaxIncludedFrameColour = 1749433;

// Adds the rows of the sheet's areas to its layout table.
class SheetBuilder {
 public:
  // Keeps a reference to the design's row vector, which must outlive the builder.
  SheetBuilder(std::vector<SheetRow>& rows, EstimateSheet sheet) : rows_(rows), sheet_(sheet) {}

  bool taxSeparate() const { return sheet_ == EstimateSheet::TaxSeparate; }

  // The returned reference points into the vector and is invalidated by the next push_back, so
  // every caller edits the row (bold, fill, font, name) before adding another.
  SheetRow& add(SheetRow row) {
    rows_.push_back(std::move(row));
    return rows_.back();
  }
  // Returns the first row with that name; the name must already have been added, because the
  // result of find_if is dereferenced unchecked.
  SheetRow& find(const QString& name) {
    return *std::find_if(rows_.begin(), rows_.end(), [&](const SheetRow& r) { return r.name == name; });
  }

  // A fixed text, single line, middle aligned.
  SheetRow& text(const QString& name, const QRectF& rect, const QString& caption, double points = 9,
                 HAlign h = HAlign::Left) {
    // Fields not named in the initializer keep SheetRow's defaults, so a text row has no column
    // and is not a Field.
    return add({.name = name, .rect = rect, .text = caption, .points = points, .align = h});
  }
  // A column of the slip as stored, or in a display format.
  SheetRow& value(const QString& column, const QRectF& rect, const QString& format = QString(), double points = 10,
                  HAlign h = HAlign::Left, const QString& family = QString()) {
    return add({.kind = ItemKind::Field, .name = column, .rect = rect, .column = column, .format = format,
                .font = family, .points = points, .align = h});
  }
  SheetRow& amount(const QString& column, const QRectF& rect, double points = 10, bool bold = false) {
    SheetRow& row = value(column, rect, kYen, points, HAlign::Right);
    row.bold = bold;
    return row;
  }
  // A field the sheet's steps fill.
  SheetRow& computed(const QString& name, const QRectF& rect, double points = 10, HAlign h = HAlign::Right) {
    return add({.kind = ItemKind::Field, .name = name, .rect = rect, .points = points, .align = h});
  }
  // An amount bound on the tax-included sheet and computed on the other.
  SheetRow& sheetAmount(const QString& name, const QRectF& rect, double points = 10, bool bold = false) {
    // On the tax-included sheet the row is bound to the slip column of the same name with kYen,
    // right aligned; on the tax-separate sheet it has that name but no column or format.
    if (!taxSeparate()) return amount(name, rect, points, bold);
    SheetRow& row = computed(name, rect, points);
    row.bold = bold;
    return row;
  }
  void rule(const QString& name, QPointF from, QPointF to, LineStyle style = LineStyle::Solid) {
    // The rect is spanned by the two points, so a horizontal rule has zero height.
    add({.kind = ItemKind::Line, .name = name, .rect = QRectF(from, to), .outline = style, .lineColour = Qt::darkGray});
  }
  SheetRow& upright(const QString& name, const QRectF& rect, const QString& caption, double points) {
    return add({.kind = ItemKind::VerticalText, .name = name, .rect = rect, .text = caption, .points = points});
  }
  SheetRow& check(const QString& column, const QRectF& rect, const QString& caption) {
    return add({.kind = ItemKind::CheckBox, .name = column, .rect = rect, .text = caption, .points = 9});
  }

  // An area: the frame in the frame colour, its heading on the strip above
  // the first panel, and the panels in the panel colour.
  void area(int frameNo, const QString& heading, const QRectF& frameRect, const std::vector<QRectF>& panels) {
    const QColor frameColour = platform::colourFromBgr(
        taxSeparate() ? kTaxSeparateFrameColour : kTaxIncludedFrameColour);
    add({.kind = ItemKind::RoundedRectangle, .name = sheetitem::frame(frameNo), .rect = frameRect,
         .fill = frameColour, .outline = LineStyle::Solid, .lineColour = frameColour, .cornerRadius = 120});
    // panels_ counts across the whole builder, so panel names run on from area to area: area 1
    // makes Panel1, and area 2's four panels become Panel2 to Panel5.
    for (const QRectF& rect : panels)
      add({.kind = ItemKind::RoundedRectangle, .name = sheetitem::panel(++panels_), .rect = rect,
           .fill = platform::colourFromBgr(kPanelColour), .outline = LineStyle::None, .cornerRadius = 90});
    // The heading strip is the gap between the frame top and the first panel top, for example 1620
    // - 1365 = 255 for area 1; the heading then takes 235 of it, 10 below the top. panels must not
    // be empty because front() is read, and each call here passes at least one.
    const double strip = panels.front().top() - frameRect.top();
    text("Head" + QString::number(frameNo), {frameRect.left() + 150, frameRect.top() + 10, 2600, strip - 20},
         heading, 10);
  }

 private:
  std::vector<SheetRow>& rows_;
  EstimateSheet sheet_;
  int panels_ = 0;
};

void addTitleAndCustomer(SheetBuilder& b) {
  // The fill is set on the returned row right away, while the reference is still valid.
  b.text(sheetitem::Title, {465, 135, 2670, 405}, QStringLiteral("ご購入プラン"), 18, HAlign::Centre).fill =
      platform::colourFromBgr(kPanelColour);
  b.text("lblDate", {465, 640, 700, 260}, QStringLiteral("日　付"));
  b.value("mdate", {1165, 640, 1970, 260}, QStringLiteral("yyyy年mm月dd日"), 10);
  b.rule("RuleDate", {465, 905}, {3135, 905});

  b.text("lblName", {3675, 300, 950, 280}, QStringLiteral("お　名　前"));
  b.value("t3_2", {4650, 150, 4300, 420}, QString(), 16, HAlign::Left, kGothic);
  // Added with hidden set; nothing in this file clears the flag.
  b.add({.name = sheetitem::Sama, .rect = {8960, 190, 450, 380}, .text = QStringLiteral("様"), .font = kGothic,
         .points = 14, .wrap = true, .hidden = true});
  b.rule("RuleName", {3675, 590}, {9450, 590});
  b.text("lblTel1", {9600, 300, 600, 280}, QStringLiteral("Ｔ Ｅ Ｌ"));
  b.value("t3_7", {10200, 300, 1365, 280}, QString(), 10, HAlign::Left, kGothic);
  b.rule("RuleTel1", {9600, 590}, {11565, 590});

  b.text("lblAddress", {3675, 680, 950, 260}, QStringLiteral("お と こ ろ"));
  // A computed row whose font is switched to Gothic afterwards, like the bound customer values
  // beside it.
  b.computed(sheetitem::Address, {4650, 680, 6915, 260}, 10, HAlign::Left).font = kGothic;
  b.rule("RuleAddress", {3675, 950}, {11565, 950});

  b.text("lblWork", {3675, 975, 950, 260}, QStringLiteral("おつとめ先"));
  b.value("t3_6", {4650, 975, 4800, 260}, QString(), 10, HAlign::Left, kGothic);
  b.rule("RuleWork", {3675, 1245}, {9450, 1245});
  b.text("lblTel2", {9600, 975, 600, 260}, QStringLiteral("Ｔ Ｅ Ｌ"));
  b.value("t3_8", {10200, 975, 1365, 260}, QString(), 10, HAlign::Left, kGothic);
  b.rule("RuleTel2", {9600, 1245}, {11565, 1245});
}

// The items right of the picture: left edge without a picture, row, width.
struct VehicleItem {
  QString name;
  QString caption;  // a fixed text; empty for a field
  QString column;
  QString format;
  double leftWithoutPicture;
  int row;
  double width;
  HAlign align = HAlign::Left;
};

// Built once; a row with an empty column becomes a fixed text and any other row a bound field.
const std::vector<VehicleItem>& vehicleItems() {
  using namespace sheetitem;
  static const std::vector<VehicleItem> items = {
      {ChassisCaption, QStringLiteral("車台番号"), {}, {}, 1300, 0, 900},
      {"t4_1", {}, "t4_1", {}, 1300, 1, 2660},
      {ColourCaption, QStringLiteral("車　体　色"), {}, {}, 1300, 2, 900},
      {"t3_12", {}, "t3_12", {}, 1300, 3, 2660},
      {ModelCaption, QStringLiteral("型　式"), {}, {}, 1300, 4, 590},
      {"t3_11", {}, "t3_11", {}, 1900, 4, 2060},
      {FirstYearCaption, QStringLiteral("初年度"), {}, {}, 1300, 5, 690},
      {"t4_6", {}, "t4_6", {}, 2000, 5, 1200},
      {MileageCaption, QStringLiteral("走行距離"), {}, {}, 1300, 6, 980},
      {"t4_5", {}, "t4_5", kWhole, 2290, 6, 1000, HAlign::Right},
      {MileageUnit, QStringLiteral("Ｋｍ"), {}, {}, 3295, 6, 300},
      {Warranty, QString(), {}, {}, 1300, 7, 900},
      {"t4_3", {}, "t4_3", kYen, 2205, 7, 340, HAlign::Right},
      {WarrantyMonthsUnit, QStringLiteral("ヶ月"), {}, {}, 2550, 7, 400},
      {"t4_4", {}, "t4_4", kWhole, 3015, 7, 770, HAlign::Right},
      {WarrantyDistanceUnit, QStringLiteral("km"), {}, {}, 3790, 7, 190},
      {"t4_2", {}, "t4_2", {}, 1300, 8, 2660},
  };
  return items;
}

void addVehicle(SheetBuilder& b) {
  b.area(1, QStringLiteral("ご購入予定車種"), {465, 1365, 6600, 2970}, {{585, 1620, 6375, 2625}});
  b.value("t3_9", {700, 1680, 3400, 300}, QString(), 12);
  b.value("t3_10", {4150, 1680, 2700, 300}, QString(), 10);
  b.rule("RuleVehicle", {700, 1995}, {6850, 1995});
  b.add({.kind = ItemKind::Image, .name = sheetitem::Picture, .rect = {675, 2070, 3495, 2100},
         .outline = LineStyle::Solid, .lineColour = Qt::gray});

  for (const VehicleItem& v : vehicleItems()) {
    // Rows are 240 apart from 2070, and the left edge is shifted by kPictureShift. For example the
    // mileage value (row 6) has its top at 2070 + 6 * 240 = 3510 and its left at 2290 +
    // kPictureShift.
    const QRectF rect(v.leftWithoutPicture + kPictureShift, 2070 + v.row * 240, v.width, 225);
    // Warranty has neither caption nor column, so it becomes a text row with an empty caption.
    if (v.column.isEmpty()) {
      b.text(v.name, rect, v.caption, 9, v.align);
    } else {
      b.value(v.column, rect, v.format, 10, v.align);
    }
  }
}

// One row of the amounts area: caption, circled number, amount, tax.
struct AmountRow {
  QString caption;
  QString captionName;
  QString number;
  QString amountName;
  QString taxName;
};

void addAmounts(SheetBuilder& b) {
  b.area(2, QStringLiteral("金額明細"),
         {465, 4455, 6600, 4575},
         {{600, 4725, 6375, 2280}, {600, 6990, 6375, 400}, {600, 7380, 6375, 1140}, {600, 8505, 6375, 400}});
  b.text(sheetitem::TaxHeading, {5300, 4470, 1600, 240},
         b.taxSeparate() ? QStringLiteral("消費税額") : QStringLiteral("内消費税額"), 9, HAlign::Centre);

  std::vector<AmountRow> rows = {
      {QStringLiteral("車両 本体 価格"), "lblBody", {}, "t5_1", {}},
      {QString(), sheetitem::DiscountCaption, {}, "t5_2", {}},
      {QStringLiteral("車両店頭引渡価格"), "lblDelivery", {}, "t5_3", "l58"},
      {QStringLiteral("付属品・特別仕様"), "lblOptions", QStringLiteral("③"), "t5_4", "l59"},
      {QString(), "t5_0", {}, "t5_5", "l60"},
      {QStringLiteral("車両 販売 価格"), "lblSelling", {}, sheetitem::SellingPrice, {}},
      {QStringLiteral("諸 費 用   合 計"), "lblFees", QStringLiteral("④"), "t5_6", "l61"},
  };
  // Only the tax-separate sheet gets the eighth row, whose tax cell is l62.
  if (b.taxSeparate())
    rows.push_back({QStringLiteral("消 費 税   合 計"), "lblTaxTotal", QStringLiteral("⑤"), sheetitem::TotalTax, "l62"});
  // The seven or eight rows share the 2280-high first panel: the pitch is 2280 / 7 ≈ 325.7 on the
  // tax-included sheet and 2280 / 8 = 285 on the tax-separate one.
  const double pitch = 2280.0 / rows.size();
  for (size_t i = 0; i < rows.size(); ++i) {
    const AmountRow& r = rows[i];
    // Centres a 250-high row in its pitch; on the tax-separate sheet row 0 starts at 4725 + (285 -
    // 250) / 2 = 4742.5.
    const double top = 4725 + i * pitch + (pitch - 250) / 2;
    // This row's caption comes from the slip column t5_0 instead of a fixed text.
    if (r.captionName == "t5_0") {
      b.value("t5_0", {720, top, 2180, 250}, QString(), 9);
    } else {
      b.text(r.captionName, {720, top, 2180, 250}, r.caption);
    }
    if (!r.number.isEmpty()) b.text(r.captionName + "No", {2900, top, 300, 250}, r.number, 10, HAlign::Centre);
    const QRectF amountRect(3250, top, 1900, 250);
    // Selling price and total tax are computed fields on both sheets; the other amounts depend on
    // the sheet through sheetAmount.
    if (r.amountName == sheetitem::SellingPrice || r.amountName == sheetitem::TotalTax) {
      b.computed(r.amountName, amountRect, 11);
    } else {
      b.sheetAmount(r.amountName, amountRect, 11);
    }
    // l62 appears in this loop only on the tax-separate sheet, where it is computed; on the
    // tax-included sheet it is bound beside the cash subtotal instead.
    if (r.taxName == "l62") {
      b.computed("l62", {5300, top, 1600, 250}, 10);
    } else if (!r.taxName.isEmpty()) {
      b.sheetAmount(r.taxName, {5300, top, 1600, 250}, 10);
    }
    // The dotted rules sit on the boundaries between rows, so none follows the last row.
    if (i + 1 < rows.size())
      b.rule("RuleAmount" + QString::number(i), {720, 4725 + (i + 1) * pitch}, {6860, 4725 + (i + 1) * pitch},
             LineStyle::Dot);
  }

  b.text("lblCash", {720, 7050, 1750, 280}, QStringLiteral("現金 販売 価格"), 12).bold = true;
  b.text("lblCashNo", {2470, 7050, 780, 280}, QStringLiteral("①　小計"), 9);
  b.amount("t5_7", {3250, 7010, 1900, 360}, 16, true);
  if (!b.taxSeparate()) b.amount("l62", {5300, 7050, 1600, 280}, 10);

  const struct {
    QString caption, name, number, column;
  } tradeIn[] = {
      {QStringLiteral("下 取 車 価 格"), "lblTradePrice", {}, "t9_10"},
      {QStringLiteral("下取車リサイクル預託金相当額"), "lblTradeDeposit", {}, "t9_12"},
      {QStringLiteral("下取車残債額"), "lblTradeLoan", {}, "t9_11"},
      {QStringLiteral("下取車充当額"), "lblTradeCredit", QStringLiteral("②　小計"), "t5_10"},
  };
  for (int i = 0; i < 4; ++i) {
    // Four rows 285 apart from 7380, each 18 below its boundary; the rules at 512 fall on the
    // boundaries between them.
    const double top = 7380 + i * 285 + 18;
    b.text(tradeIn[i].name, {720, top, 2500, 250}, tradeIn[i].caption);
    if (!tradeIn[i].number.isEmpty()) b.text(tradeIn[i].name + "No", {2470, top, 780, 250}, tradeIn[i].number);
    b.amount(tradeIn[i].column, {3250, top, 1900, 250}, 11);
    if (i < 3) b.rule("RuleTrade" + QString::number(i), {720, 7380.0 + (i + 1) * 285}, {6860, 7380.0 + (i + 1) * 285}, LineStyle::Dot);
  }
  // Bound into the tax column of the fourth trade-in row, at 7380 + 855 + 18 = 8253.
  b.amount("l63", {5300, 7380 + 3 * 285 + 18, 1600, 250}, 10);

  b.text("lblPay", {720, 8565, 1750, 280}, QStringLiteral("お支払現金合計"), 12).bold = true;
  b.text("lblPayNo", {2470, 8565, 780, 280}, QStringLiteral("① － ②"), 9);
  b.amount("l40", {3250, 8525, 1900, 360}, 16, true);
}

void addTradeInVehicle(SheetBuilder& b) {
  b.area(3, QStringLiteral("下取車情報"), {465, 9135, 6600, 2055}, {{600, 9360, 6375, 1740}});
  const struct {
    QString caption, column, format;
    int column_no, row;
  } rows[] = {
      {QStringLiteral("車　　　　名"), "t9_1", {}, 0, 0},   {QStringLiteral("登録番号"), "t9_2", {}, 0, 1},
      {QStringLiteral("車 両 型 式"), "t9_3", {}, 0, 2},    {QStringLiteral("初   年   度"), "t9_5", {}, 0, 3},
      {QStringLiteral("車 台 番 号"), "t9_4", {}, 1, 0},    {QStringLiteral("走 行 距 離"), "t9_9", kYen, 1, 1},
      {QStringLiteral("自賠責保険"), "t9_7", kYen, 1, 2},   {QStringLiteral("自動車税 等"), "t9_8", kYen, 1, 3},
  };
  for (const auto& r : rows) {
    // Two columns, at 720 and 3800, each with rows 420 apart from 9410. A value starts 1130 right
    // of its caption: 1800 wide in column 0, and in column 1 either 1650 wide right aligned for
    // formatted numbers or 1950 wide otherwise.
    const double left = r.column_no == 0 ? 720 : 3800;
    const double top = 9410 + r.row * 420;
    b.text("lbl" + r.column, {left, top, 1100, 300}, r.caption);
    const bool number = !r.format.isEmpty();
    const double valueWidth = r.column_no == 0 ? 1800 : (number ? 1650 : 1950);
    b.value(r.column, {left + 1130, top, valueWidth, 300}, r.format, 10, number ? HAlign::Right : HAlign::Left);
    b.rule("RuleTradeIn" + r.column, {left, top + 330}, {left + 3060, top + 330}, LineStyle::Dot);
  }
  // Unit beside the mileage value t9_9 (column 1, row 1), which ends at 3800 + 1130 + 1650 = 6580.
  b.text("lblTradeKm", {6620, 9410 + 420, 300, 300}, QStringLiteral("Km"));
}

// One row of the fees area: a fixed caption or a caption column, and the amount.
struct FeeRow {
  QString caption;
  QString captionColumn;
  QString amount;
  bool indented = false;  // beside an upright sub-caption
};

constexpr double kFeeRowPitch = 225;

double addFeeGroup(SheetBuilder& b, int group, double top, const QString& caption,
                   const QString& subCaption1, const QString& subCaption2, const std::vector<FeeRow>& rows,
                   const QString& sumColumn) {
  // The group caption spans the rows plus the sum row; six rows give 7 * 225 = 1575.
  const double height = (rows.size() + 1) * kFeeRowPitch;
  b.upright("Group" + QString::number(group), {7530, top, 240, height}, caption, 8);
  if (!subCaption1.isEmpty()) {
    // Each sub-caption spans three rows, which match the three indented rows listed first in
    // groups 2 and 3.
    b.upright("Sub" + QString::number(group) + "a", {7800, top, 190, 3 * kFeeRowPitch}, subCaption1, 6.5);
    b.upright("Sub" + QString::number(group) + "b", {7990, top, 190, 3 * kFeeRowPitch}, subCaption2, 6.5);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const FeeRow& r = rows[i];
    const double y = top + i * kFeeRowPitch;
    // An indented caption moves 400 right and is 400 narrower, so both kinds end at 9920.
    const QRectF captionRect(r.indented ? 8220 : 7820, y, r.indented ? 1700 : 2100, kFeeRowPitch);
    if (!r.captionColumn.isEmpty()) {
      b.value(r.captionColumn, captionRect, QString(), 9);
    } else {
      // Fixed captions are named "lbl" plus the amount's name, and the edits after group 1 look
      // them up by that name.
      b.text("lbl" + r.amount, captionRect, r.caption);
    }
    b.amount(r.amount, {9950, y, 1420, kFeeRowPitch}, 10);
  }
  const double sumTop = top + rows.size() * kFeeRowPitch;
  b.rule("RuleSum" + QString::number(group), {9300, sumTop}, {11400, sumTop});
  b.text("lblSum" + QString::number(group), {9300, sumTop, 600, kFeeRowPitch}, QStringLiteral("計"), 9, HAlign::Centre);
  // Only group 2's sum can be computed (on the tax-separate sheet); the sums of groups 1 and 3 are
  // always bound.
  if (group == 2) {
    b.sheetAmount(sumColumn, {9950, sumTop, 1420, kFeeRowPitch}, 10);
  } else {
    b.amount(sumColumn, {9950, sumTop, 1420, kFeeRowPitch}, 10);
  }
  // Returns the top below the sum row: group 1's sum starts at 1660 + 6 * 225 = 3010, so 3235 is
  // returned.
  return sumTop + kFeeRowPitch;
}

void addFees(SheetBuilder& b) {
  b.area(4, QStringLiteral("諸費用明細"), {7395, 1350, 4170, 7170}, {{7500, 1620, 3960, 6810}});

  double top = 1660;
  top = addFeeGroup(b, 1, top, QStringLiteral("税金・保険料"), {}, {},
                    {{{}, {}, "t6_2"},
                     {QStringLiteral("自動車税環境性能割"), {}, "t6_3"},
                     {QStringLiteral("重  量  税"), {}, "com3"},
                     {QStringLiteral("自賠責保険"), {}, "t6_6"},
                     {QStringLiteral("任　意　保　険"), {}, "t6_7"},
                     {{}, "t6_0", "t6_8"}},
                    "l109");
  // The automobile-tax caption is the sheet's; the months stand beside
  // the weight-tax and insurance captions.
  b.find("lblt6_2").name = sheetitem::CarTaxCaption;
  // Narrowing the weight-tax and insurance captions to 900 frees room for the months fields from
  // 7820 + 900 = 8720.
  b.find("lblcom3").rect.setWidth(900);
  b.find("lblt6_6").rect.setWidth(900);
  // Rows 2 and 3 of group 1 are the com3 and t6_6 rows.
  b.computed(sheetitem::WeightTaxMonths, {8720, 1660 + 2 * kFeeRowPitch, 1200, kFeeRowPitch}, 8.5, HAlign::Left);
  b.computed(sheetitem::InsuranceMonths, {8720, 1660 + 3 * kFeeRowPitch, 1200, kFeeRowPitch}, 8.5, HAlign::Left);
  b.rule("RuleFeeGroup1", {7520, top + 15}, {11440, top + 15});

  // Each group is followed by a 30 gap, with its rule drawn 15 into that gap.
  top += 30;
  std::vector<FeeRow> taxable = {
      {QStringLiteral("検査,登録,届出"), {}, "t7_1", true},
      {QStringLiteral("車 庫 証 明"), {}, "t7_2", true},
      {QStringLiteral("下取車諸手続"), {}, "t7_3", true},
      {QStringLiteral("納　車　費　用"), {}, "t7_4"},
      {QStringLiteral("査　　定　　料"), {}, "t7_5"},
      {QStringLiteral("資 金 管 理 費 用"), {}, "t7_6"},
  };
  // Rows 7 to 12 take their captions from co7_1 to co7_6 and their amounts from t7_7 to t7_12.
  for (int i = 1; i <= 6; ++i) taxable.push_back({{}, "co7_" + QString::number(i), "t7_" + QString::number(i + 6)});
  top = addFeeGroup(b, 2, top, QStringLiteral("諸費用　課税"), QStringLiteral("手続代行"), QStringLiteral("費　用"),
                    taxable, "t7_13");
  if (b.taxSeparate()) {
    // The taxable fees print without tax: the sheet's steps fill them.
    for (int i = 1; i <= 12; ++i) {
      // Only column and format are cleared, so the rows keep their names and their right-aligned
      // amount boxes.
      SheetRow& fee = b.find("t7_" + QString::number(i));
      fee.column.clear();
      fee.format.clear();
    }
  }
  b.rule("RuleFeeGroup2", {7520, top + 15}, {11440, top + 15});

  top += 30;
  std::vector<FeeRow> nonTaxable = {
      {QStringLiteral("検査,登録,届出"), {}, "t8_1", true},
      {QStringLiteral("車 庫 証 明"), {}, "t8_2", true},
      {QStringLiteral("下取車諸手続"), {}, "t8_3", true},
      {QStringLiteral("預りリサイクル預託金"), {}, "t8_4"},
      {QStringLiteral("道路サービス費用"), {}, "t8_5"},
      {{}, "co7_7", "t8_6"},
      {{}, "co7_8", "t8_7"},
  };
  top = addFeeGroup(b, 3, top, QStringLiteral("諸費用　非課税"), QStringLiteral("預り法定"), QStringLiteral("費　用"),
                    nonTaxable, "t8_8");
  b.rule("RuleFeeGroup3", {7520, top + 15}, {11440, top + 15}, LineStyle::Solid);

  b.text("lblFeesTotal", {7820, top + 45, 1900, 330}, QStringLiteral("合　　　計　④"), 10);
  // The tax-included total reads column t5_6 but is renamed like the computed one, so both sheets
  // have the row under FeesTotal.
  SheetRow& total = b.taxSeparate() ? b.computed(sheetitem::FeesTotal, {9700, top + 45, 1670, 330}, 11)
                                      : b.value("t5_6", {9700, top + 45, 1670, 330}, kYen, 11, HAlign::Right);
  total.name = sheetitem::FeesTotal;
  total.bold = true;
}

void addPayment(SheetBuilder& b) {
  b.area(5, QStringLiteral("お支払い条件"), {7410, 8625, 4170, 690}, {{7515, 8880, 3960, 360}});
  b.check("chk7", {7650, 8925, 1100, 270}, QStringLiteral("現金"));
  b.check("chk8", {8900, 8925, 1300, 270}, QStringLiteral("クレジット"));
  b.check("chk9", {10400, 8925, 1000, 270}, QStringLiteral("その他"));

  b.area(6, QStringLiteral("お支払いプラン"), {7410, 9435, 4170, 1740}, {{7515, 9705, 3960, 1365}});
  const struct {
    QString caption, amount, count, x, times;
  } rows[] = {
      {QStringLiteral("頭　金"), "t5_8", {}, {}, {}},
      {QStringLiteral("分割元金"), "t10_1", {}, {}, {}},
      {QStringLiteral("回  数"), "t10_3", {}, {}, {}},
      {QStringLiteral("ボーナス加算額"), "t10_4", "t10_5", sheetitem::BonusX, sheetitem::BonusTimes},
      {QStringLiteral("支 払 額"), "t10_6", "t10_7", sheetitem::FirstX, sheetitem::FirstTimes},
      {QStringLiteral("支 払 額"), "t10_8", "t10_9", sheetitem::RegularX, sheetitem::RegularTimes},
  };
  for (int i = 0; i < 6; ++i) {
    // The six plan rows use a pitch of 224, with a dotted rule under each of the first five.
    constexpr double pitch = 224;
    const double top = 9715 + i * pitch;
    b.text("lbl" + rows[i].amount, {7620, top + 12, 1300, 200}, rows[i].caption, 8.5);
    b.amount(rows[i].amount, {8950, top + 12, 1400, 200}, 9);
    // Only the last three rows have a count, with an "x" before it and a times label after it.
    if (!rows[i].count.isEmpty()) {
      b.text(rows[i].x, {10370, top + 12, 200, 200}, QStringLiteral("ｘ"), 8.5, HAlign::Centre);
      b.amount(rows[i].count, {10570, top + 12, 420, 200}, 9);
      b.text(rows[i].times, {11010, top + 12, 250, 200}, QStringLiteral("回"), 8.5);
    }
    if (i < 5) b.rule("RulePlan" + QString::number(i), {7620, top + pitch}, {11360, top + pitch}, LineStyle::Dot);
  }
}

void addDocuments(SheetBuilder& b) {
  b.area(7, QStringLiteral("必要書類"), {11910, 240, 4290, 1125}, {{12015, 465, 4110, 840}});
  const QString captions[] = {QStringLiteral("印鑑証明"), QStringLiteral("住民票"), QStringLiteral("下取車納税証明"),
                              QStringLiteral("譲渡証明"), QStringLiteral("委任状"), QStringLiteral("自認書・承諾書")};
  const double lefts[] = {12150, 13450, 14600};
  const double widths[] = {1250, 1100, 1500};
  // chk1 to chk3 fill the first line and chk4 to chk6 the second, and i % 3 picks the column's
  // left edge and width.
  for (int i = 0; i < 6; ++i)
    b.check("chk" + QString::number(i + 1), {lefts[i % 3], i < 3 ? 560.0 : 950.0, widths[i % 3], 270}, captions[i]);
}

void addOptionLines(SheetBuilder& b) {
  b.area(8, QStringLiteral("付属品・特別仕様明細"), {11910, 1515, 4290, 7110}, {{12015, 1740, 4110, 6810}});
  b.text("lblItemHead", {12100, 1770, 2700, 225}, QStringLiteral("品　名"), 9, HAlign::Centre);
  b.text("lblPriceHead", {14850, 1770, 1200, 225}, QStringLiteral("価 格"), 9, HAlign::Centre);
  b.rule("RuleOptionHead", {12100, 2000}, {16050, 2000});
  // Each option line is a pair of computed fields 225 high, starting at 2010.
  for (int n = 1; n <= kSheetOptionLines; ++n) {
    const double top = 2010 + (n - 1) * 225;
    b.computed(sheetitem::optionName(n), {12100, top, 2700, 225}, 9, HAlign::Left);
    b.computed(sheetitem::optionAmount(n), {14850, top, 1200, 225}, 10);
    b.rule("RuleOption" + QString::number(n), {12100, top + 225}, {16050, top + 225}, LineStyle::Dot);
  }
  b.rule("RuleOptionFoot", {12100, 7880}, {16050, 7880});
  b.text("lblOptionsTotal", {12100, 7960, 2000, 330}, QStringLiteral("合　　　計　③"), 10);
  SheetRow& total = b.taxSeparate() ? b.computed(sheetitem::OptionsTotal, {14350, 7960, 1700, 330}, 11)
                                      : b.value("t5_4", {14350, 7960, 1700, 330}, kYen, 11, HAlign::Right);
  total.name = sheetitem::OptionsTotal;
  total.bold = true;
}

void addContact(SheetBuilder& b) {
  b.area(9, QStringLiteral("お問合わせ先"), {11910, 8790, 4245, 2355}, {{12030, 9045, 4050, 2010}});
  const double tops[] = {9090, 9310, 9530, 9750, 9980, 10300, 10520};
  for (int n = 1; n <= 7; ++n) {
    const bool large = n == 5;
    const double left = n >= 6 ? 12600 : 12150;
    b.computed(sheetitem::company(n), {left, tops[n - 1], 16050 - left, large ? 300.0 : 220.0}, large ? 12 : 10,
               HAlign::Left);
  }
  b.rule("RuleStaff", {12150, 10770}, {16050, 10770});
  b.text("lblStaff", {12150, 10800, 900, 225}, QStringLiteral("担当者名"));
  b.value("t12_6", {13100, 10800, 2900, 225}, QString(), 10);
}

}  // namespace

QString sheetName(EstimateSheet sheet) {
  return sheet == EstimateSheet::TaxSeparate ? QStringLiteral("外税横見積") : QStringLiteral("横見積");
}

const QStringList& itemsBesidePicture() {
  // Built once from vehicleItems in table order; a field's name is its column.
  static const QStringList names = [] {
    QStringList out;
    for (const VehicleItem& v : vehicleItems()) out << v.name;
    return out;
  }();
  return names;
}

namespace sheetitem {
// For example optionName(3) gives "OpName3"; these names tie the computed rows added above to the
// sheet's steps.
QString optionName(int line) { return "OpName" + QString::number(line); }
QString optionAmount(int line) { return "OpKin" + QString::number(line); }
QString company(int line) { return "Company" + QString::number(line); }
QString panel(int n) { return "Panel" + QString::number(n); }
QString frame(int n) { return "Frame" + QString::number(n); }
}  // namespace sheetitem

namespace {

SheetDesign design(EstimateSheet sheet) {
  SheetDesign d;
  d.page = estimatePageSetupDefaults();
  d.pageKeys = {.group = common::layoutGroupName(common::LayoutGroup::Mitumori),
                .printerKey = common::keyName(common::IniKey::System_Print)};
  d.width = kSheetBandWidth;
  d.height = kSheetBandHeight;
  d.font = kMincho;
  d.vAlign = VAlign::Middle;
  // The call order below fixes the row order, and with it the Frame and Panel numbering.
  SheetBuilder b(d.rows, sheet);
  addTitleAndCustomer(b);
  addVehicle(b);
  addAmounts(b);
  addTradeInVehicle(b);
  addFees(b);
  addPayment(b);
  addDocuments(b);
  addOptionLines(b);
  addContact(b);
  return d;
}

}  // namespace

PageSetup estimatePageSetupDefaults() {
  PageSetup setup;
  setup.paperCode = paper::A4;
  setup.topTwips = setup.leftTwips = setup.rightTwips = setup.bottomTwips = 200;
  setup.orientation = orientation::Landscape;
  setup.colourMode = colourmode::Colour;
  setup.copies = 1;
  setup.zoom = -1;
  return setup;
}

const SheetDesign& estimateSheetDesign(EstimateSheet sheet) {
  // Both designs are built on the first call for either sheet and live for the rest of the
  // program, so the returned references stay valid.
  static const SheetDesign taxIncluded = design(EstimateSheet::TaxIncluded);
  static const SheetDesign taxSeparate = design(EstimateSheet::TaxSeparate);
  return sheet == EstimateSheet::TaxSeparate ? taxSeparate : taxIncluded;
}

// A new layout is made from the cached design on each call.
ReportLayout estimateSheetLayout(EstimateSheet sheet) { return sheetLayout(estimateSheetDesign(sheet)); }

}  // namespace slips
