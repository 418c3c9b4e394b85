/*
 * Describes the order sheet's fixed layout as data: SheetRow items with twip rectangles, source
 * columns, formats, fonts and visibility, plus A4 landscape page defaults and the settings keys
 * for its page setup. design() is built once into a static through orderSheetDesign, which
 * runOrderSheet passes to the report engine and orderSheetLayout converts. OrderSheetFill finds
 * items by these same names, so renaming an item here stops its fill. Helper functions keep the
 * 47-row amount column on one grid, and the option-line names share one numbering with
 * orderOptionName and orderOptionAmount.
 */
#include "sale/ordersheet_layout.h"

#include "common/settingcatalogue.h"

namespace slips {
namespace {

using namespace platform::report;

constexpr auto Field = ItemKind::Field;
constexpr auto Ellipse = ItemKind::Ellipse;
// Short names for the two alignments used most in the rows below; rows without align take the
// SheetRow default.
constexpr HAlign C = HAlign::Centre, R = HAlign::Right;
// Used only by the three dealer captions Label10 to Label12.
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");
// The amount helpers use kYen, but many rows spell "#,###" out, so changing kYen leaves those rows
// as they are.
const QString kYen = QStringLiteral("#,###");

// The amount column: left 2370, 1410 wide, 226 high, right-aligned, from
// top 525 every 226 twips; row 1 (top 751) is the discount's.
QRectF amountRow(int row) { return {2370, 525.0 + 226 * row, 1410, 226}; }
// The item name and the source column are separate, so one column can feed two items, as t9_10
// does for the amount row t9_10_1 and the trade-in's t9_10.
SheetRow amount(int row, const char* name, const char* column) {
  return {.kind = Field, .name = name, .rect = amountRow(row), .column = column, .format = kYen, .align = R};
}
// A total on white: a column of the row or a sum the sheet sets.
SheetRow total(int row, const char* name, const char* column = nullptr) {
  // Without a column the row carries only a name, a rectangle and right alignment, and prints
  // whatever the fill sets (calc1 to calc4); with one it is an ordinary amount row. Either way it
  // gets a white fill.
  SheetRow r = column ? amount(row, name, column) : SheetRow{.name = name, .rect = amountRow(row), .align = R};
  r.fill = Qt::white;
  return r;
}
// Circles default to 180 by 195 twips and start hidden; a few smaller ones pass 150 or 180 square.
SheetRow circle(const char* name, double left, double top, double width = 180, double height = 195) {
  return {.kind = Ellipse, .name = name, .rect = {left, top, width, height}, .hidden = true};
}

// Every item name here is distinct; where two items read one column they get distinct names, such
// as t5_41 beside t5_4.
SheetDesign design() {
  // Hidden items: date is read only so the fill can split it into myyyy, mmm and mdd; t6_1 and
  // t14_7 stay hidden while the fill builds t6_1_1 from the same columns; Label127 and every
  // circle wait for the fill to show them.
  SheetDesign d;
  // The page starts from orderSheetPageDefaults, and pageKeys point at the Tuumon layout group and
  // its Layout key for the paper.
  d.page = orderSheetPageDefaults();
  d.pageKeys = {.group = common::layoutGroupName(common::LayoutGroup::Tuumon),
                .paperKey = common::keyName(common::layoutKey(common::LayoutGroup::Tuumon, common::LayoutField::Layout))};
  // The furthest item edges here reach 15840 twips across (Label10 to Label12) and 11147 down
  // (l40, amount row 46).
  d.width = kOrderSheetWidth;
  d.height = kOrderSheetHeight;
  // Amount rows step 226 twips from top 525, so row n sits at 525 + 226 × n. Row 1 is left out of
  // the list because the discount box t5_2 fills it, and its right edge, 2840 + 940, matches the
  // column's 2370 + 1410. The t7 repeat covers rows 12 to 22 and the t8 repeat rows 25 to 31, both
  // at the same 226 pitch. Each fixed row after them carries its own index, so changing a repeat
  // count without moving those indices makes rows overlap or leaves gaps.
  d.rows = {
    amount(0, "t5_1", "t5_1"), amount(2, "t5_4", "t5_4"), amount(3, "t5_5", "t5_5"), total(4, "calc1"),
    amount(5, "t6_2", "t6_2"), amount(6, "t6_3", "t6_3"), amount(7, "com3", "com3"), amount(8, "t6_6", "t6_6"),
    amount(9, "t6_7", "t6_7"), amount(10, "t6_8", "t6_8"), total(11, "l109", "l109"),
    {.kind = Field, .name = "t7_%1", .rect = amountRow(12), .column = "t7_%1", .format = kYen, .align = R,
     .repeat = 11, .pitch = 226},
    amount(23, "Field53", "t7_12"), total(24, "t7_13", "t7_13"),
    {.kind = Field, .name = "t8_%1", .rect = amountRow(25), .column = "t8_%1", .format = kYen, .align = R,
     .repeat = 7, .pitch = 226},
    total(32, "t8_8", "t8_8"), total(33, "calc2"), amount(34, "t5_7", "t5_7"), total(35, "l62", "l62"),
    amount(36, "t5_8", "t5_8"), amount(37, "t5_9", "t5_9"), amount(38, "t9_10_1", "t9_10"),
    amount(39, "t9_11_1", "t9_11"), amount(40, "t9_12_1", "t9_12"), amount(41, "t5_10", "t5_10"), total(42, "calc3"),
    amount(43, "t10_1", "t10_1"), amount(44, "t5_11", "t5_11"), total(45, "calc4"), amount(46, "l40", "l40"),
    // The names of the free lines and fees, on the rows of their amounts.
    {.kind = Field, .name = "t5_0", .rect = {135, 1203, 2175, 225}, .column = "t5_0", .format = "#,###", .align = C},
    {.kind = Field, .name = "t6_0", .rect = {135, 2785, 2175, 230}, .column = "t6_0", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_1", .rect = {135, 4593, 2175, 230}, .column = "co7_1", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_2", .rect = {135, 4819, 2175, 230}, .column = "co7_2", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_3", .rect = {135, 5045, 2175, 230}, .column = "co7_3", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_4", .rect = {135, 5271, 2175, 230}, .column = "co7_4", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_5", .rect = {135, 5497, 2175, 230}, .column = "co7_5", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_6", .rect = {135, 5723, 2175, 230}, .column = "co7_6", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_7", .rect = {135, 7305, 2175, 230}, .column = "co7_7", .format = "#,###", .align = C},
    {.kind = Field, .name = "com7_8", .rect = {135, 7531, 2175, 230}, .column = "co7_8", .format = "#,###", .align = C},
    // The slip date, split by the sheet.
    {.kind = Field, .name = "date", .rect = {405, 255, 930, 225}, .column = "date", .format = "yyyy/mm/dd", .points = 9, .align = R, .hidden = true},
    {.name = "myyyy", .rect = {1935, 185, 555, 250}, .align = C},
    {.name = "mmm", .rect = {2645, 185, 555, 250}, .align = C},
    {.name = "mdd", .rect = {3270, 185, 555, 250}, .align = C},
    // The left part.
    {.name = "L12", .rect = {135, 751, 1999, 225}, .align = C},
    {.name = "Label127", .rect = {2520, 751, 315, 225}, .text = "▲", .points = 9, .align = R, .fill = Qt::white, .hidden = true},
    {.kind = Field, .name = "t5_2", .rect = {2840, 751, 940, 226}, .column = "t5_2", .format = "#,###", .align = R},
    {.kind = Field, .name = "t6_1_1", .rect = {135, 1650, 2235, 225}, .points = 8, .align = C},
    {.kind = Field, .name = "t6_1", .rect = {75, 1900, 660, 225}, .column = "t6_1", .format = "#,###", .align = C, .hidden = true},
    {.kind = Field, .name = "t14_7", .rect = {945, 1935, 660, 225}, .column = "t14_7", .format = "#,###", .align = C, .hidden = true},
    {.kind = Field, .name = "t6_5", .rect = {1215, 2340, 615, 225}, .column = "t6_5", .format = "#,###", .align = C},
    {.kind = Field, .name = "t5_41", .rect = {6115, 8480, 990, 226}, .column = "t5_4", .format = "#,###", .align = R},
    // The vehicle sold.
    {.kind = Field, .name = "t3_9", .rect = {5265, 615, 5000, 330}, .column = "t3_9"},
    {.kind = Field, .name = "t3_10", .rect = {5265, 1050, 5000, 330}, .column = "t3_10"},
    {.kind = Field, .name = "t3_11", .rect = {5265, 1500, 5000, 330}, .column = "t3_11"},
    {.kind = Field, .name = "t3_12", .rect = {5265, 1950, 5000, 330}, .column = "t3_12"},
    {.kind = Field, .name = "t4_1", .rect = {8200, 2370, 2050, 225}, .column = "t4_1", .align = C},
    {.kind = Field, .name = "t4_7", .rect = {8200, 2640, 2050, 225}, .column = "t4_7", .align = C},
    {.kind = Field, .name = "dtp2", .rect = {8200, 2910, 2050, 225}, .column = "dtp2", .format = "yyyy/mm/dd", .align = C},
    {.kind = Field, .name = "dtp3", .rect = {8200, 3180, 2050, 225}, .column = "dtp3", .format = "yyyy/mm/dd", .align = C},
    {.kind = Field, .name = "t4_3", .rect = {7350, 3680, 375, 225}, .column = "t4_3", .format = "##", .align = R},
    {.kind = Field, .name = "t4_4", .rect = {8350, 3680, 855, 225}, .column = "t4_4", .format = "#,###", .align = R},
    {.kind = Field, .name = "t4_2", .rect = {7430, 3975, 2800, 225}, .column = "t4_2", .align = C},
    {.kind = Field, .name = "t4_5", .rect = {8340, 4230, 865, 225}, .column = "t4_5", .format = "#,###", .align = R},
    // Deferred payments and the promissory-note issuer.
    {.kind = Field, .name = "dtp6", .rect = {8100, 6090, 1200, 225}, .column = "dtp6", .format = "yyyy/mm/dd", .align = C},
    {.kind = Field, .name = "t11_1", .rect = {9360, 6090, 900, 225}, .column = "t11_1", .format = "#,###", .align = R},
    {.kind = Field, .name = "dtp7", .rect = {8100, 6330, 1200, 225}, .column = "dtp7", .format = "yyyy/mm/dd", .align = C},
    {.kind = Field, .name = "t11_2", .rect = {9360, 6330, 900, 225}, .column = "t11_2", .format = "#,###", .align = R},
    {.kind = Field, .name = "t11_3", .rect = {7875, 6630, 2460, 225}, .column = "t11_3", .points = 8, .align = C},
    {.kind = Field, .name = "t11_4", .rect = {7875, 6900, 2460, 225}, .column = "t11_4", .align = C},
    {.kind = Field, .name = "t11_5", .rect = {7875, 7170, 2460, 225}, .column = "t11_5", .align = C},
    // Recycling fees.
    {.kind = Field, .name = "t13_1", .rect = {9000, 7680, 1100, 225}, .column = "t13_1", .format = "#,###", .align = R},
    {.kind = Field, .name = "t13_2", .rect = {9000, 7935, 1100, 225}, .column = "t13_2", .format = "#,###", .align = R},
    {.kind = Field, .name = "t13_3", .rect = {9000, 8235, 1100, 225}, .column = "t13_3", .format = "#,###", .align = R},
    {.kind = Field, .name = "t13_4", .rect = {9000, 8505, 1100, 225}, .column = "t13_4", .format = "#,###", .align = R},
    {.kind = Field, .name = "calc13_6", .rect = {9000, 8760, 1100, 225}, .align = R},
    {.kind = Field, .name = "t13_5", .rect = {9000, 9015, 1100, 225}, .column = "t13_5", .format = "#,###", .align = R},
    {.kind = Field, .name = "calc13_7", .rect = {9000, 9270, 1100, 225}, .align = R},
    // The trade-in.
    {.kind = Field, .name = "t9_1", .rect = {5175, 8745, 2000, 225}, .column = "t9_1", .align = C},
    {.kind = Field, .name = "t9_3", .rect = {5175, 9000, 2000, 225}, .column = "t9_3", .align = C},
    {.kind = Field, .name = "t9_4", .rect = {5175, 9270, 2000, 225}, .column = "t9_4", .align = C},
    {.kind = Field, .name = "dtp4", .rect = {5175, 9555, 2000, 225}, .column = "dtp4", .format = "yyyy/mm/dd", .align = C},
    {.kind = Field, .name = "t9_2", .rect = {5175, 9825, 2000, 225}, .column = "t9_2", .align = C},
    {.kind = Field, .name = "t9_9", .rect = {5175, 10095, 1600, 225}, .column = "t9_9", .format = "#,###", .align = R},
    {.kind = Field, .name = "t9_10", .rect = {5175, 10380, 1600, 225}, .column = "t9_10", .format = "#,###", .align = R},
    {.kind = Field, .name = "t9_11", .rect = {5175, 10650, 1600, 225}, .column = "t9_11", .format = "#,###", .align = R},
    {.kind = Field, .name = "t9_12", .rect = {5175, 10920, 1600, 225}, .column = "t9_12", .format = "#,###", .align = R},
    {.kind = Field, .name = "t9_5", .rect = {8100, 9545, 2070, 225}, .column = "t9_5", .align = C},
    {.kind = Field, .name = "t9_6", .rect = {8100, 9825, 2070, 225}, .column = "t9_6", .align = C},
    {.kind = Field, .name = "t9_8", .rect = {8670, 10200, 1140, 225}, .column = "t9_8", .format = "#,###", .align = R},
    {.kind = Field, .name = "t9_7", .rect = {8670, 10575, 1140, 225}, .column = "t9_7", .format = "#,###", .align = R},
    // The dealer, the contract and the office.
    {.name = "Label10", .rect = {11220, 600, 4620, 225}, .font = kMincho, .align = C},
    {.name = "Label11", .rect = {11220, 840, 4620, 210}, .font = kMincho, .align = C},
    {.name = "Label12", .rect = {11220, 1095, 4620, 285}, .font = kMincho, .points = 14, .align = C},
    {.kind = Field, .name = "t12_7", .rect = {13690, 8175, 750, 225}, .column = "yobo3", .format = "#,###", .align = R},
    {.kind = Field, .name = "txtt12_2", .rect = {13980, 9150, 1845, 255}, .column = "t12_2", .points = 11, .align = C},
    {.kind = Field, .name = "txtt12_4", .rect = {13980, 9495, 1845, 270}, .column = "t12_4", .points = 11, .align = C},
    {.kind = Field, .name = "txtt12_3", .rect = {11190, 9525, 2100, 270}, .column = "t12_3", .points = 11, .align = C},
    {.kind = Field, .name = "t12_5", .rect = {10590, 10215, 1605, 225}, .column = "t12_5", .align = C},
    {.kind = Field, .name = "dtp5", .rect = {12195, 10215, 900, 225}, .column = "dtp5", .format = "yy/mm/dd", .align = R},
    {.kind = Field, .name = "kyoten", .rect = {11205, 10470, 1845, 195}, .align = C},
    {.kind = Field, .name = "my_tel", .rect = {11205, 10680, 1845, 195}, .align = C},
    {.kind = Field, .name = "t12_6", .rect = {11205, 10890, 1845, 195}, .column = "t12_6", .align = C},
    // The option lines: name and amount of line k at top 2604 + 226 × (k − 1).
    {.name = "Label%1", .rect = {4385, kOrderOptionTop, 1665, 226}, .points = 9, .repeat = 26,
     .pitch = kOrderOptionPitch, .first = 20},
    {.name = "Label%1", .rect = {6115, kOrderOptionTop, 985, 226}, .align = R, .repeat = 26,
     .pitch = kOrderOptionPitch, .first = 50},
    // The circles on the printed choices, each hidden until the sheet shows it.
    circle("Shape11", 9910, 3695),  circle("Shape12", 9910, 4230),  circle("Shape13", 7400, 4775),
    circle("Shape14", 7400, 5050),  circle("Shape18", 9250, 5050),  circle("Shape19", 9850, 5050),
    circle("Shape17", 8130, 4775),  circle("Shape15", 9780, 4775),  circle("Shape16", 10075, 4775, 180, 180),
    circle("Shape31", 7980, 5325),  circle("Shape32", 8460, 5325),  circle("Shape33", 9240, 5325),
    circle("Shape34", 7980, 5580),  circle("Shape35", 8585, 5515, 150, 150), circle("Shape36", 8750, 5515, 150, 150),
    circle("Shape37", 8915, 5515, 150, 150), circle("Shape39", 9235, 5580), circle("Shape38", 9690, 5580),
    circle("Shape41", 7600, 7440),  circle("Shape42", 8560, 7440),  circle("Shape43", 9730, 7440),
    circle("Shape21", 10740, 9840), circle("Shape22", 11610, 9840), circle("Shape23", 12450, 9840),
  };
  // Returned by value into the static in orderSheetDesign, so this list is built only once.
  return d;
}

}  // namespace

QString orderOptionName(int line) { return QStringLiteral("Label%1").arg(19 + line); }
QString orderOptionAmount(int line) { return QStringLiteral("Label%1").arg(49 + line); }

// Margins are in twips; a fresh setup comes back on each call, and design() copies one into
// d.page.
PageSetup orderSheetPageDefaults() {
  PageSetup setup;
  setup.paperCode = paper::A4;
  setup.topTwips = 500;
  setup.leftTwips = 300;
  setup.rightTwips = 600;
  setup.bottomTwips = 200;
  setup.zoom = -1;
  setup.colourMode = colourmode::Monochrome;
  setup.copies = 1;
  setup.orientation = orientation::Landscape;
  return setup;
}

// A function-local static: design() runs on the first call only, and every later caller shares
// this one SheetDesign by reference for the life of the program.
const SheetDesign& orderSheetDesign() {
  static const SheetDesign d = design();
  return d;
}

// Builds a fresh ReportLayout from the shared design on every call.
ReportLayout orderSheetLayout() { return sheetLayout(orderSheetDesign()); }

}  // namespace slips
