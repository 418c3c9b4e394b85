#include "sale/ordersheet_layout.h"

#include <QRectF>

namespace slips {
namespace {

using namespace platform::report;

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");
const QString kYen = QStringLiteral("#,###");
const QString kDate = QStringLiteral("yyyy/mm/dd");

// One text of the sheet: a field bound to `column` (empty: the sheet sets
// it) or a label the sheet sets.
struct Text {
  const char* name;
  const char* column;  // nullptr: set by the sheet
  double left, top, width, height;
  double points;
  HAlign align;
  const char* format = "";
  bool opaque = false;
  bool hidden = false;
  bool isLabel = false;
  bool mincho = false;
};

constexpr HAlign L = HAlign::Left, C = HAlign::Centre, R = HAlign::Right;

void add(Band& band, const Text& t) {
  const QRectF rect(t.left, t.top, t.width, t.height);
  const QString name = QString::fromUtf8(t.name);
  ReportItem item = t.isLabel ? label(name, rect, QString())
                              : field(name, rect, t.column ? QString::fromUtf8(t.column) : QString());
  ReportItem& added = band.add(std::move(item))
                          .withFont(t.mincho ? kMincho : kGothic, t.points)
                          .withFormat(QString::fromUtf8(t.format))
                          .aligned(t.align, VAlign::Top)
                          .singleLine();
  if (t.opaque) added.filled(Qt::white);
  if (t.hidden) added.hidden();
}

// The amount column: left 2370, 1410 wide, 226 high, right-aligned, from
// top 525 every 226 twips (the row at 751 is the discount's).
void addAmountColumn(Band& band) {
  struct Row {
    const char* name;
    const char* column;  // nullptr: a label the sheet sets
    bool opaque;
    bool hidden;
  };
  static const Row rows[] = {
      {"t5_1", "t5_1", false, false},   {nullptr, nullptr, false, false},  // 751: the discount row
      {"t5_4", "t5_4", false, false},   {"t5_5", "t5_5", false, false},
      {"calc1", nullptr, true, false},  {"t6_2", "t6_2", false, false},
      {"t6_3", "t6_3", false, false},   {"com3", "com3", false, false},
      {"t6_6", "t6_6", false, false},   {"t6_7", "t6_7", false, false},
      {"t6_8", "t6_8", false, false},   {"l109", "l109", true, false},
      {"t7_1", "t7_1", false, false},   {"t7_2", "t7_2", false, false},
      {"t7_3", "t7_3", false, false},   {"t7_4", "t7_4", false, false},
      {"t7_5", "t7_5", false, false},   {"t7_6", "t7_6", false, false},
      {"t7_7", "t7_7", false, false},   {"t7_8", "t7_8", false, false},
      {"t7_9", "t7_9", false, false},   {"t7_10", "t7_10", false, false},
      {"t7_11", "t7_11", false, false}, {"Field53", "t7_12", false, false},
      {"t7_13", "t7_13", true, false},  {"t8_1", "t8_1", false, false},
      {"t8_2", "t8_2", false, false},   {"t8_3", "t8_3", false, false},
      {"t8_4", "t8_4", false, false},   {"t8_5", "t8_5", false, false},
      {"t8_6", "t8_6", false, false},   {"t8_7", "t8_7", false, false},
      {"t8_8", "t8_8", true, false},    {"calc2", nullptr, true, false},
      {"t5_7", "t5_7", false, false},   {"l62", "l62", true, false},
      {"t5_8", "t5_8", false, false},   {"t5_9", "t5_9", false, false},
      {"t9_10_1", "t9_10", false, false}, {"t9_11_1", "t9_11", false, false},
      {"t9_12_1", "t9_12", false, false}, {"t5_10", "t5_10", false, false},
      {"calc3", nullptr, true, false},  {"t10_1", "t10_1", false, false},
      {"t5_11", "t5_11", false, false}, {"calc4", nullptr, true, false},
      {"l40", "l40", false, false},
  };
  double top = 525;
  for (const Row& row : rows) {
    if (row.name) {
      const bool isLabel = row.column == nullptr;
      add(band, {row.name, row.column, 2370, top, 1410, 226, 10, R, isLabel ? "" : "#,###", row.opaque,
                 row.hidden, isLabel});
    }
    top += 226;
  }
}

// The names of the free lines and fees, on the rows of their amounts.
void addNameColumn(Band& band) {
  static const Text names[] = {
      {"t5_0", "t5_0", 135, 1203, 2175, 225, 10, C, "#,###"},
      {"t6_0", "t6_0", 135, 2785, 2175, 230, 10, C, "#,###"},
      {"com7_1", "co7_1", 135, 4593, 2175, 230, 10, C, "#,###"},
      {"com7_2", "co7_2", 135, 4819, 2175, 230, 10, C, "#,###"},
      {"com7_3", "co7_3", 135, 5045, 2175, 230, 10, C, "#,###"},
      {"com7_4", "co7_4", 135, 5271, 2175, 230, 10, C, "#,###"},
      {"com7_5", "co7_5", 135, 5497, 2175, 230, 10, C, "#,###"},
      {"com7_6", "co7_6", 135, 5723, 2175, 230, 10, C, "#,###"},
      {"com7_7", "co7_7", 135, 7305, 2175, 230, 10, C, "#,###"},
      {"com7_8", "co7_8", 135, 7531, 2175, 230, 10, C, "#,###"},
  };
  for (const Text& t : names) add(band, t);
}

void addTexts(Band& band) {
  static const Text texts[] = {
      // The slip date, split by the sheet.
      {"date", "date", 405, 255, 930, 225, 9, R, "yyyy/mm/dd", false, true},
      {"myyyy", nullptr, 1935, 185, 555, 250, 10, C, "", false, false, true},
      {"mmm", nullptr, 2645, 185, 555, 250, 10, C, "", false, false, true},
      {"mdd", nullptr, 3270, 185, 555, 250, 10, C, "", false, false, true},
      // The left part.
      {"L12", nullptr, 135, 751, 1999, 225, 10, C, "", false, false, true},
      {"Label127", nullptr, 2520, 751, 315, 225, 9, R, "", true, true, true},
      {"t5_2", "t5_2", 2840, 751, 940, 226, 10, R, "#,###"},
      {"t6_1_1", nullptr, 135, 1650, 2235, 225, 8, C, "#,###"},
      {"t6_1", "t6_1", 75, 1900, 660, 225, 10, C, "#,###", false, true},
      {"t14_7", "t14_7", 945, 1935, 660, 225, 10, C, "#,###", false, true},
      {"t6_5", "t6_5", 1215, 2340, 615, 225, 10, C, "#,###"},
      {"t5_41", "t5_4", 6115, 8480, 990, 226, 10, R, "#,###"},
      // The vehicle sold.
      {"t3_9", "t3_9", 5265, 615, 5000, 330, 10, L},
      {"t3_10", "t3_10", 5265, 1050, 5000, 330, 10, L},
      {"t3_11", "t3_11", 5265, 1500, 5000, 330, 10, L},
      {"t3_12", "t3_12", 5265, 1950, 5000, 330, 10, L},
      {"t4_1", "t4_1", 8200, 2370, 2050, 225, 10, C},
      {"t4_7", "t4_7", 8200, 2640, 2050, 225, 10, C},
      {"dtp2", "dtp2", 8200, 2910, 2050, 225, 10, C, "yyyy/mm/dd"},
      {"dtp3", "dtp3", 8200, 3180, 2050, 225, 10, C, "yyyy/mm/dd"},
      {"t4_3", "t4_3", 7350, 3680, 375, 225, 10, R, "##"},
      {"t4_4", "t4_4", 8350, 3680, 855, 225, 10, R, "#,###"},
      {"t4_2", "t4_2", 7430, 3975, 2800, 225, 10, C},
      {"t4_5", "t4_5", 8340, 4230, 865, 225, 10, R, "#,###"},
      // Deferred payments and the promissory-note issuer.
      {"dtp6", "dtp6", 8100, 6090, 1200, 225, 10, C, "yyyy/mm/dd"},
      {"t11_1", "t11_1", 9360, 6090, 900, 225, 10, R, "#,###"},
      {"dtp7", "dtp7", 8100, 6330, 1200, 225, 10, C, "yyyy/mm/dd"},
      {"t11_2", "t11_2", 9360, 6330, 900, 225, 10, R, "#,###"},
      {"t11_3", "t11_3", 7875, 6630, 2460, 225, 8, C},
      {"t11_4", "t11_4", 7875, 6900, 2460, 225, 10, C},
      {"t11_5", "t11_5", 7875, 7170, 2460, 225, 10, C},
      // Recycling fees.
      {"t13_1", "t13_1", 9000, 7680, 1100, 225, 10, R, "#,###"},
      {"t13_2", "t13_2", 9000, 7935, 1100, 225, 10, R, "#,###"},
      {"t13_3", "t13_3", 9000, 8235, 1100, 225, 10, R, "#,###"},
      {"t13_4", "t13_4", 9000, 8505, 1100, 225, 10, R, "#,###"},
      {"calc13_6", nullptr, 9000, 8760, 1100, 225, 10, R, "#,###"},
      {"t13_5", "t13_5", 9000, 9015, 1100, 225, 10, R, "#,###"},
      {"calc13_7", nullptr, 9000, 9270, 1100, 225, 10, R, "#,###"},
      // The trade-in.
      {"t9_1", "t9_1", 5175, 8745, 2000, 225, 10, C},
      {"t9_3", "t9_3", 5175, 9000, 2000, 225, 10, C},
      {"t9_4", "t9_4", 5175, 9270, 2000, 225, 10, C},
      {"dtp4", "dtp4", 5175, 9555, 2000, 225, 10, C, "yyyy/mm/dd"},
      {"t9_2", "t9_2", 5175, 9825, 2000, 225, 10, C},
      {"t9_9", "t9_9", 5175, 10095, 1600, 225, 10, R, "#,###"},
      {"t9_10", "t9_10", 5175, 10380, 1600, 225, 10, R, "#,###"},
      {"t9_11", "t9_11", 5175, 10650, 1600, 225, 10, R, "#,###"},
      {"t9_12", "t9_12", 5175, 10920, 1600, 225, 10, R, "#,###"},
      {"t9_5", "t9_5", 8100, 9545, 2070, 225, 10, C},
      {"t9_6", "t9_6", 8100, 9825, 2070, 225, 10, C},
      {"t9_8", "t9_8", 8670, 10200, 1140, 225, 10, R, "#,###"},
      {"t9_7", "t9_7", 8670, 10575, 1140, 225, 10, R, "#,###"},
      // The dealer, the contract and the office.
      {"Label10", nullptr, 11220, 600, 4620, 225, 10, C, "", false, false, true, true},
      {"Label11", nullptr, 11220, 840, 4620, 210, 10, C, "", false, false, true, true},
      {"Label12", nullptr, 11220, 1095, 4620, 285, 14, C, "", false, false, true, true},
      {"t12_7", "yobo3", 13690, 8175, 750, 225, 10, R, "#,###"},
      {"txtt12_2", "t12_2", 13980, 9150, 1845, 255, 11, C},
      {"txtt12_4", "t12_4", 13980, 9495, 1845, 270, 11, C},
      {"txtt12_3", "t12_3", 11190, 9525, 2100, 270, 11, C},
      {"t12_5", "t12_5", 10590, 10215, 1605, 225, 10, C},
      {"dtp5", "dtp5", 12195, 10215, 900, 225, 10, R, "yy/mm/dd"},
      {"kyoten", nullptr, 11205, 10470, 1845, 195, 10, C},
      {"my_tel", nullptr, 11205, 10680, 1845, 195, 10, C},
      {"t12_6", "t12_6", 11205, 10890, 1845, 195, 10, C},
  };
  for (const Text& t : texts) add(band, t);
}

void addOptionLines(Band& band) {
  for (int k = 1; k <= 26; ++k) {
    const double top = kOrderOptionTop + kOrderOptionPitch * (k - 1);
    band.add(label(orderOptionName(k), {4385, top, 1665, 226}, QString()))
        .withFont(kGothic, 9)
        .aligned(HAlign::Left, VAlign::Top)
        .singleLine();
    band.add(label(orderOptionAmount(k), {6115, top, 985, 226}, QString()))
        .withFont(kGothic, 10)
        .aligned(HAlign::Right, VAlign::Top)
        .singleLine();
  }
}

// The circles on the printed choices, each hidden until the sheet shows it.
void addCircles(Band& band) {
  static const struct {
    const char* name;
    double left, top, width, height;
  } circles[] = {
      {"Shape11", 9910, 3695, 180, 195},  {"Shape12", 9910, 4230, 180, 195},
      {"Shape13", 7400, 4775, 180, 195},  {"Shape14", 7400, 5050, 180, 195},
      {"Shape18", 9250, 5050, 180, 195},  {"Shape19", 9850, 5050, 180, 195},
      {"Shape17", 8130, 4775, 180, 195},  {"Shape15", 9780, 4775, 180, 195},
      {"Shape16", 10075, 4775, 180, 180}, {"Shape31", 7980, 5325, 180, 195},
      {"Shape32", 8460, 5325, 180, 195},  {"Shape33", 9240, 5325, 180, 195},
      {"Shape34", 7980, 5580, 180, 195},  {"Shape35", 8585, 5515, 150, 150},
      {"Shape36", 8750, 5515, 150, 150},  {"Shape37", 8915, 5515, 150, 150},
      {"Shape39", 9235, 5580, 180, 195},  {"Shape38", 9690, 5580, 180, 195},
      {"Shape41", 7600, 7440, 180, 195},  {"Shape42", 8560, 7440, 180, 195},
      {"Shape43", 9730, 7440, 180, 195},  {"Shape21", 10740, 9840, 180, 195},
      {"Shape22", 11610, 9840, 180, 195}, {"Shape23", 12450, 9840, 180, 195},
  };
  for (const auto& c : circles)
    band.add(ellipse(QString::fromUtf8(c.name), {c.left, c.top, c.width, c.height}))
        .outlined(LineStyle::Solid, 1, Qt::black)
        .hidden();
}

}  // namespace

QString orderOptionName(int line) { return QStringLiteral("Label%1").arg(19 + line); }
QString orderOptionAmount(int line) { return QStringLiteral("Label%1").arg(49 + line); }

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

ReportLayout orderSheetLayout() {
  ReportLayout layout;
  layout.pageSetup = orderSheetPageDefaults();
  layout.printWidth = kOrderSheetWidth;
  Band& detail = layout.detail();
  detail.height = kOrderSheetHeight;
  addAmountColumn(detail);
  addNameColumn(detail);
  addTexts(detail);
  addOptionLines(detail);
  addCircles(detail);
  detail.find(QStringLiteral("Label127"))->text = QStringLiteral("▲");
  return layout;
}

}  // namespace slips
