// The order sheet: its layout on the pre-printed form, the fill of the
// slip's row and the screen's choices, the page set-up, the PDF and the
// print key.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <QHash>
#include <QImage>

#include "common/format.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/tests/report_pdftools.h"
#include "sale/ordersheet.h"
#include "sale/ordersheet_layout.h"
#include "slips/sliplifecycle.h"
#include "slips/tests/slipdbfixture.h"
#include "testsupport/savebetweenreads.h"
#include "testsupport/testsupport.h"

using namespace slips;
using platform::report::Page;
using platform::report::PageModel;
using platform::report::ReportItem;
using platform::report::ReportRows;
using testsupport::msgBoxes;

namespace {

using Settings = QHash<QString, QString>;

// Values the sheet reads through the input's setting lookup: the Tuumon_ page keys, the company
// lines, the edition in System_HanNo and the guarantor switch System_Rentai. A test that changes
// keys gets these values back with a fresh call.
Settings setupSettings() {
  return {{"Tuumon_Layout", "9"},        {"Tuumon_Top", "500"},        {"Tuumon_Left", "300"},
          {"Tuumon_Righ", "600"},        {"Tuumon_Bottom", "200"},     {"Tuumon_Zoom", "-1"},
          {"Tuumon_Color", "1"},         {"Tuumon_Copies", "1"},       {"Tuumon_Orientation", "2"},
          {"Tuumon_Company1", "東京都港区芝公園１－２－３"},           {"Tuumon_Company2", "ドルカビル２階"},
          {"Tuumon_Company3", "株式会社　サンプル自動車"},             {"MyCompany_Kyoten", "本店営業所"},
          {"MyCompany_MyTel", "03-1234-5678"},                         {"System_HanNo", "2"},
          {"System_Rentai", "0"}};
}

// A sale's work row: vehicle, fees and totals; no trade-in, no instalments.
QVariantMap plainSlip() {
  // The totals agree with the fees: 1,500,000 + 10,800 + 30,000 + 2,750 = 1,543,550 for t5_7 and
  // l40, and 30,000 + 2,750 = 32,750 is the calc2 the plain test expects.
  return {{"date", "2025/06/05"}, {"t3_9", "カローラ"},    {"t3_10", "1.5G"},       {"t5_1", 1500000},
          {"t5_2", 0},            {"t5_4", 0},            {"t5_5", 0},            {"t6_1", 4},
          {"t14_7", "軽自動車税種別割"},                  {"t6_2", 10800},         {"t7_1", 30000},
          {"t7_13", 30000},       {"t8_2", 2750},         {"t8_8", 2750},          {"t5_7", 1543550},
          {"l62", 140322},        {"t5_8", 0},            {"t5_10", 0},            {"t5_11", 0},
          {"t10_1", 0},           {"l40", 1543550},       {"t12_6", "山田"},       {"yobo3", 0},
          {"t13_1", 0}};
}

// Runs the sheet on a one-row slip built from a QVariantMap and reads items back from its single
// page.
class OrderSheetTest : public ::testing::Test {
 protected:
  OrderSheetInput input(const QVariantMap& row, PrintLines lines = {}, OrderSheetScreen screen = {}) {
    OrderSheetInput in;
    // Columns come in QVariantMap key order, and values are pushed in that same order, so each
    // value lines up with its column.
    ReportRows rows(row.keys());
    QVariantList values;
    for (const QString& key : row.keys()) values << row.value(key);
    rows.addRow(values);
    in.slip = rows;
    in.lines = std::move(lines);
    in.screen = std::move(screen);
    // Captures this rather than a copy, so a change to settings made before page() reaches that
    // run.
    in.setting = [this](const QString& key) { return settings.value(key); };
    return in;
  }
  Page page(const QVariantMap& row, const PrintLines& lines = {}, const OrderSheetScreen& screen = {}) {
    const OrderSheetRun run = runOrderSheet(input(row, lines, screen));
    EXPECT_EQ(run.model.pageCount(), 1);
    return run.model.pages.at(0);
  }
  static QString text(const Page& p, const QString& name) {
    const ReportItem* item = p.find(name);
    // "<hidden>" marks an item the page doesn't hold, as with items that are invisible by design;
    // an item that prints nothing gives "".
    return item ? item->text : QStringLiteral("<hidden>");
  }
  static QStringList circles(const Page& p) {
    QStringList out;
    for (const ReportItem& item : p.items)
      if (item.kind == platform::report::ItemKind::Ellipse) out << item.name;
    // Sorted, so a test can compare circle sets without caring about item order.
    out.sort();
    return out;
  }

  Settings settings = setupSettings();
};

std::vector<OptionLine> options(int count, const QString& prefix) {
  std::vector<OptionLine> out;
  // Line i is the prefix followed by i, with amount 1000 × i. For n lines the amounts add up to
  // 500 × n × (n + 1), for example 6,000 for three.
  for (int i = 1; i <= count; ++i) out.push_back({prefix + QString::number(i), common::Number(1000 * i)});
  return out;
}

PrintLines saleLines(int accessories, int specials) {
  // Accessories form the first group and specials the second, under default rules.
  return buildPrintLines({options(accessories, "付"), options(specials, "特")}, PrintLineRules{});
}

TEST_F(OrderSheetTest, LayoutPlacesEveryValueWhereTheFormExpectsIt) {
  const platform::report::ReportLayout layout = orderSheetLayout();
  const platform::report::Band& detail = layout.band(platform::report::BandKind::Detail);
  // The detail band and print width equal kOrderSheetHeight and kOrderSheetWidth, and the page
  // header and footer stay empty.
  EXPECT_EQ(detail.height, 11145);
  EXPECT_EQ(layout.printWidth, 15870);
  for (platform::report::BandKind other : {platform::report::BandKind::PageHeader, platform::report::BandKind::PageFooter})
    EXPECT_TRUE(layout.band(other).items.empty());
  // Each case gives an item name, its rectangle in twips as left, top, width and height, its data
  // column (empty for computed or fixed items), format, alignment, points, visibility and opacity.
  const struct {
    const char* name;
    QRectF rect;
    const char* column;
    const char* format;
    platform::report::HAlign align;
    double points;
    bool visible;
    bool opaque;
  } cases[] = {
      {"date", {405, 255, 930, 225}, "date", "yyyy/mm/dd", platform::report::HAlign::Right, 9, false, false},
      {"myyyy", {1935, 185, 555, 250}, "", "", platform::report::HAlign::Centre, 10, true, false},
      {"t5_1", {2370, 525, 1410, 226}, "t5_1", "#,###", platform::report::HAlign::Right, 10, true, false},
      {"calc1", {2370, 1429, 1410, 226}, "", "", platform::report::HAlign::Right, 10, true, true},
      {"Field53", {2370, 5723, 1410, 226}, "t7_12", "#,###", platform::report::HAlign::Right, 10, true, false},
      {"t9_10_1", {2370, 9113, 1410, 226}, "t9_10", "#,###", platform::report::HAlign::Right, 10, true, false},
      {"l40", {2370, 10921, 1410, 226}, "l40", "#,###", platform::report::HAlign::Right, 10, true, false},
      {"Label127", {2520, 751, 315, 225}, "", "", platform::report::HAlign::Right, 9, false, true},
      {"t5_0", {135, 1203, 2175, 225}, "t5_0", "#,###", platform::report::HAlign::Centre, 10, true, false},
      {"com7_8", {135, 7531, 2175, 230}, "co7_8", "#,###", platform::report::HAlign::Centre, 10, true, false},
      {"t3_9", {5265, 615, 5000, 330}, "t3_9", "", platform::report::HAlign::Left, 10, true, false},
      {"t4_3", {7350, 3680, 375, 225}, "t4_3", "##", platform::report::HAlign::Right, 10, true, false},
      {"dtp5", {12195, 10215, 900, 225}, "dtp5", "yy/mm/dd", platform::report::HAlign::Right, 10, true, false},
      {"Label12", {11220, 1095, 4620, 285}, "", "", platform::report::HAlign::Centre, 14, true, false},
      {"t12_7", {13690, 8175, 750, 225}, "yobo3", "#,###", platform::report::HAlign::Right, 10, true, false},
      {"t12_6", {11205, 10890, 1845, 195}, "t12_6", "", platform::report::HAlign::Centre, 10, true, false},
      {"Label20", {4385, 2604, 1665, 226}, "", "", platform::report::HAlign::Left, 9, true, false},
      {"Label45", {4385, 2604 + 226 * 25, 1665, 226}, "", "", platform::report::HAlign::Left, 9, true, false},
      {"Label75", {6115, 2604 + 226 * 25, 985, 226}, "", "", platform::report::HAlign::Right, 10, true, false},
      {"Shape16", {10075, 4775, 180, 180}, "", "", platform::report::HAlign::Left, 9, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Looked up on the layout's detail band, not on a filled page, so items hidden by design are
    // still found.
    const ReportItem* item = detail.find(c.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->rect, c.rect);
    EXPECT_EQ(item->dataField, c.column);
    EXPECT_EQ(item->format, c.format);
    EXPECT_EQ(item->visible, c.visible);
    EXPECT_EQ(item->opaque, c.opaque);
    // Alignment and font apply to text items only; Shape16 is an ellipse, so it skips these
    // checks.
    if (item->isText()) {
      EXPECT_EQ(item->hAlign, c.align);
      EXPECT_EQ(item->font.pointSize, c.points);
    }
  }
  EXPECT_EQ(detail.find("Label10")->font.family, "ＭＳ Ｐ明朝");
  EXPECT_EQ(detail.find("t5_1")->font.family, "ＭＳ Ｐゴシック");
  // All 24 circles are invisible in the layout; the filled page shows only those that the screen's
  // choices call for.
  int circleCount = 0;
  for (const ReportItem& item : detail.items)
    if (item.kind == platform::report::ItemKind::Ellipse) {
      ++circleCount;
      EXPECT_FALSE(item.visible) << item.name.toStdString();
      EXPECT_FALSE(item.opaque);
    }
  EXPECT_EQ(circleCount, 24);
}

TEST_F(OrderSheetTest, PlainSlipPrintsVehicleFeesAndTotalsOnly) {
  const Page p = page(plainSlip());
  // The slip date 2025/06/05 is split into year, month and day items, and the date field itself is
  // not on the page.
  EXPECT_EQ(text(p, "myyyy"), "2025");
  EXPECT_EQ(text(p, "mmm"), "06");
  EXPECT_EQ(text(p, "mdd"), "05");
  EXPECT_EQ(text(p, "date"), "<hidden>");
  EXPECT_EQ(text(p, "t5_1"), "1,500,000");
  // With no discount, options or further amount, the vehicle subtotal equals the body price.
  EXPECT_EQ(text(p, "calc1"), "1,500,000");
  EXPECT_EQ(text(p, "calc2"), "32,750");
  EXPECT_EQ(text(p, "l40"), "1,543,550");
  EXPECT_EQ(text(p, "t3_9"), "カローラ");
  EXPECT_EQ(text(p, "Label12"), "株式会社　サンプル自動車");
  EXPECT_EQ(text(p, "kyoten"), "本店営業所");
  EXPECT_EQ(text(p, "my_tel"), "03-1234-5678");
  // Every amount of 0 prints empty; the option section is empty; no circle.
  for (const char* empty : {"t5_4", "t5_5", "t5_8", "t5_10", "calc3", "t9_10_1", "t13_1", "calc13_6", "calc13_7",
                            "t12_7", "Label20", "Label50", "Label45", "Label75"})
    EXPECT_EQ(text(p, empty), "") << empty;
  EXPECT_TRUE(circles(p).isEmpty());
}

TEST_F(OrderSheetTest, DiscountInstalmentsAndTaxFree) {
  QVariantMap row = plainSlip();
  Page p = page(row, {}, {.discountCaption = "値引き", .taxRate = "0.1"});
  // At rate 0.1 with no discount and no instalments, the discount caption, its ▲ mark, the
  // instalment principal and its total are all absent from the page.
  for (const char* hidden : {"L12", "Label127", "t10_1", "calc4"}) EXPECT_EQ(text(p, hidden), "<hidden>") << hidden;
  // l62 prints its amount while the rate is not 0.
  EXPECT_EQ(text(p, "l62"), "140,322");

  row["t5_2"] = 50000;
  row["t5_11"] = 12000;
  row["t10_1"] = 500000;
  row["t5_8"] = 100000;
  row["t5_10"] = 200000;
  p = page(row, {}, {.discountCaption = "値引き", .taxRate = "0"});
  // A non-zero discount brings back the screen's caption and the ▲ mark.
  EXPECT_EQ(text(p, "L12"), "値引き");
  EXPECT_EQ(text(p, "Label127"), "▲");
  EXPECT_EQ(text(p, "t5_2"), "50,000");
  // calc1 = 1,500,000 − 50,000; calc3 = 100,000 + 200,000; calc4 = 500,000 + 12,000.
  EXPECT_EQ(text(p, "calc1"), "1,450,000");
  EXPECT_EQ(text(p, "calc3"), "300,000");
  EXPECT_EQ(text(p, "t10_1"), "500,000");
  EXPECT_EQ(text(p, "calc4"), "512,000");
  // A rate of "0" replaces the amount with the tax-free text.
  EXPECT_EQ(text(p, "l62"), "非 課 税 ");
}

// The sheet's own sums, from amounts as the sale slip holds them. The
// vehicle subtotal is the shop price with the options and the further amount:
// a shop price typed while the body price is empty is part of it, as it is of
// the cash sale amount printed below.
TEST_F(OrderSheetTest, ComputedAmountsAddUpToTheSlip) {
  // Worked sums: 1,450,000 + 120,000 + 30,000 = 1,600,000. With body price 0 the 20,000 discount
  // is ignored, so calc1 is the shop price 1,000,000. A body price of 100,000 less 150,000 leaves
  // −50,000. For recycling, 10,000 + 2,000 + 1,500 + 130 = 13,630, and adding 380 gives 14,010.
  const struct {
    const char* what;
    QVariantMap given;
    std::vector<std::pair<const char*, const char*>> printed;
  } cases[] = {
      {"body price less discount, options and further amount",
       {{"t5_1", 1500000}, {"t5_2", 50000}, {"t5_3", 1450000}, {"t5_4", 120000}, {"t5_5", 30000}},
       {{"calc1", "1,600,000"}}},
      {"shop price typed, body price empty",
       {{"t5_1", QVariant()}, {"t5_3", 1000000}, {"t5_4", 55000}, {"t5_7", 1055000}},
       {{"calc1", "1,055,000"}, {"t5_7", "1,055,000"}}},
      {"shop price typed, body price 0: a discount typed is not taken off",
       {{"t5_1", 0}, {"t5_2", 20000}, {"t5_3", 1000000}}, {{"calc1", "1,000,000"}}},
      {"discount above the body price", {{"t5_1", 100000}, {"t5_2", 150000}, {"t5_3", -50000}},
       {{"calc1", "-50,000"}}},
      {"no vehicle amount", {{"t5_1", 0}, {"t5_3", QVariant()}}, {{"calc1", ""}}},
      {"fees: non-taxable and taxable totals", {{"t8_8", 13630}, {"t7_13", 380}}, {{"calc2", "14,010"}}},
      {"down payment with the trade-in credit", {{"t5_8", 100000}, {"t5_10", 310000}}, {{"calc3", "410,000"}}},
      {"instalment principal with its fee", {{"t10_1", 1000000}, {"t5_11", 102285}}, {{"calc4", "1,102,285"}}},
      {"recycling deposits, then with the fund-management fee",
       {{"t13_1", 10000}, {"t13_2", 2000}, {"t13_3", 1500}, {"t13_4", 130}, {"t13_5", 380}},
       {{"calc13_6", "13,630"}, {"calc13_7", "14,010"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVariantMap row = plainSlip();
    // Given values replace plainSlip's, so a case that omits a column keeps the plain value, often
    // 0; QVariant() gives a null column.
    for (auto it = c.given.begin(); it != c.given.end(); ++it) row[it.key()] = it.value();
    const Page p = page(row);
    for (const auto& [item, expected] : c.printed) EXPECT_EQ(text(p, item), expected) << item;
  }
}

TEST_F(OrderSheetTest, TaxLineAndGuaranteeByEdition) {
  QVariantMap row = plainSlip();
  // A guarantee amount of 300, to see which editions print it in t12_7.
  row["yobo3"] = 300;
  const struct {
    const char* edition;
    int month;
    const char* line;
    QRectF rect;
    const char* guarantee;
  } cases[] = {
      {"2", 4, "軽自動車税種別割 4月登録", {135, 1650, 2235, 225}, "300"},
      {"2", 0, "軽自動車税種別割", {135, 1650, 2235, 225}, "300"},
      {"1", 4, "4 月", {1020, 1650, 570, 225}, "<hidden>"},
      {"", 0, "", {1020, 1650, 570, 225}, "<hidden>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + "/" + std::to_string(c.month));
    // Settings and row stay changed from case to case, so each case sets both keys it depends on.
    settings["System_HanNo"] = c.edition;
    row["t6_1"] = c.month;
    const Page p = page(row);
    const ReportItem* line = p.find("t6_1_1");
    ASSERT_NE(line, nullptr);
    // Edition 2 prints the tax line in a wide box at 135, adding "N月登録" for a non-zero month.
    // Editions 1 and empty print only "N 月" in a narrow box at 1020, empty for month 0, and leave
    // the guarantee off the page.
    EXPECT_EQ(line->text, c.line);
    // Page items carry the margins, so taking off 300 left and 500 top gives back the layout
    // rectangle.
    EXPECT_EQ(line->rect.translated(-300, -500), c.rect);  // the page's margins
    EXPECT_EQ(text(p, "t12_7"), c.guarantee);
  }
}

TEST_F(OrderSheetTest, CirclesOnThePrintedChoices) {
  // Cash collected circles three shapes and a cheque one. Bare digits such as "3" circle nothing,
  // while the warranty flags and the note issuer each add one shape.
  const struct {
    const char* what;
    OrderSheetScreen screen;
    QStringList shapes;
  } cases[] = {
      {"cash collected", {.payment = "3、現金集金"}, {"Shape31", "Shape34", "Shape36"}},
      {"cheque", {.payment = "5、小切手"}, {"Shape38"}},
      {"instalment company", {.payment = "8、割賦購入幹"}, {"Shape33"}},
      {"one character decides nothing", {.maintenance = "2", .insurance = "1", .payment = "3"}, {}},
      {"maintenance 4", {.maintenance = "4、整備なし 要整備箇所（有）"}, {"Shape15", "Shape17"}},
      {"maintenance 3", {.maintenance = "3、納車時に実施 整備料（含まない）"}, {"Shape14", "Shape19"}},
      {"insurance", {.insurance = "2、車両入替"}, {"Shape22"}},
      {"warranty and issuer", {.warrantyNone = true, .noteIssuer = 2}, {"Shape12", "Shape42"}},
      {"warranty given", {.warrantyGiven = true, .noteIssuer = 3}, {"Shape11", "Shape43"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sorted like circles() does, so the comparison ignores order.
    QStringList expected = c.shapes;
    expected.sort();
    EXPECT_EQ(circles(page(plainSlip(), {}, c.screen)), expected);
  }
}

// The option section as the sheet prints it: one row per case, the line
// numbers of names, blank lines and subtotals.
TEST_F(OrderSheetTest, OptionLinesBySaleRules) {
  const QString acc = " 付 属 品　小　計", spec = " 特別仕様　小　計";
  const struct {
    int accessories, specials;
    int accessorySubtotal, specialSubtotal;  // 0: not printed
    QList<int> blank;                        // empty lines before the last subtotal
  } cases[] = {
      {3, 2, 5, 10, {4, 6, 9}},
      {0, 10, 0, 12, {11}},
      {22, 2, 23, 26, {}},
      {20, 2, 21, 26, {22, 25}},
      {21, 2, 22, 26, {23}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 + %2").arg(c.accessories).arg(c.specials).toStdString());
    const PrintLines lines = saleLines(c.accessories, c.specials);
    // None of these cases exceeds the 26 lines.
    EXPECT_EQ(lines.leftOff(), 0);
    const Page p = page(plainSlip(), lines);
    if (c.accessorySubtotal) {
      EXPECT_EQ(text(p, orderOptionName(c.accessorySubtotal)), acc);
      EXPECT_EQ(text(p, orderOptionAmount(c.accessorySubtotal)),
                common::formatNumber(common::Number(500 * c.accessories * (c.accessories + 1)), common::fmt::Yen));
    }
    EXPECT_EQ(text(p, orderOptionName(c.specialSubtotal)), spec);
    for (int k : c.blank) EXPECT_EQ(text(p, orderOptionName(k)), "") << k;
    for (int k = c.specialSubtotal + 1; k <= 26; ++k) EXPECT_EQ(text(p, orderOptionName(k)), "") << k;
    EXPECT_EQ(text(p, orderOptionName(1)), c.accessories ? "付1" : "特1");
    EXPECT_EQ(text(p, orderOptionAmount(1)), "1,000");
  }

  // More lines than the sheet holds: 26 print and the rest is counted.
  const PrintLines many = saleLines(30, 10);
  EXPECT_GT(many.leftOff(), 0);
  const Page p = page(plainSlip(), many);
  EXPECT_EQ(text(p, orderOptionName(26)), "付26");
  // Label76 would follow Label75, the last amount name, but the page holds no such item.
  EXPECT_EQ(p.find("Label76"), nullptr);
}

TEST_F(OrderSheetTest, PageSetUpFromTheTuumonKeys) {
  // Orientation "1" gives portrait where setup's "2" gives landscape; copies and zoom are used as
  // given, and the margins come from setup.
  settings["Tuumon_Orientation"] = "1";
  settings["Tuumon_Copies"] = "3";
  settings["Tuumon_Zoom"] = "75";
  OrderSheetRun run = runOrderSheet(input(plainSlip()));
  EXPECT_TRUE(run.badSettings.isEmpty());
  EXPECT_EQ(run.model.setup.orientation, platform::report::orientation::Portrait);
  EXPECT_EQ(run.model.setup.copies, 3);
  EXPECT_EQ(run.model.setup.zoom, 75);
  EXPECT_EQ(run.model.setup.topTwips, 500);
  EXPECT_EQ(run.model.setup.rightTwips, 600);
  // printerName stays empty because none of these keys sets one.
  EXPECT_TRUE(run.model.setup.printerName.isEmpty());

  // Fresh settings, so the first half's changes don't carry over.
  settings = setupSettings();
  settings["Tuumon_Left"] = "左";
  settings.remove("Tuumon_Layout");
  run = runOrderSheet(input(plainSlip()));
  // A missing key and a value that isn't a number are both reported, and both fall back to the
  // page defaults: left 300 and A4.
  EXPECT_EQ(run.badSettings, (QStringList{"Tuumon_Layout", "Tuumon_Left"}));
  EXPECT_EQ(run.model.setup.leftTwips, 300);
  EXPECT_EQ(run.model.setup.paperCode, platform::report::paper::A4);
  EXPECT_EQ(run.model.setup.zoom, -1);
  EXPECT_TRUE(run.model.setup.landscape());
}

// The sheet as PDF: a sample of values within 1 pt of their places on one
// A4 landscape page with setup's margins.
TEST_F(OrderSheetTest, PdfPutsTheValuesOnTheForm) {
  QVariantMap row = plainSlip();
  row["t9_1"] = "ワゴンＲ";
  const OrderSheetRun run = runOrderSheet(input(row, saleLines(3, 2)));
  const QString pdf = testsupport::testFolder() + "/注文 sheet.pdf";
  ASSERT_TRUE(platform::report::writePdf(run.model, pdf));
  // 842 x 595 points is A4 in landscape.
  EXPECT_TRUE(reportpdf::info(pdf).contains("842 x 595")) << reportpdf::info(pdf).toStdString();
  EXPECT_TRUE(reportpdf::info(pdf).contains(QRegularExpression("Pages: +1\n")));
  const auto words = reportpdf::words(pdf);
  // Twips become points by dividing by 20, so the margins of 300 and 500 twips become 15 and 25
  // pt.
  constexpr double kLeft = 300 / 20.0, kTop = 500 / 20.0;
  enum Edge { LeftEdge, RightEdge, Middle };
  const struct {
    const char* word;
    double left, top, width;
    Edge edge;
  } cases[] = {
      {"2025", 1935, 185, 555, Middle},    {"06", 2645, 185, 555, Middle},
      {"05", 3270, 185, 555, Middle},      {"1,500,000", 2370, 525, 1410, RightEdge},
      {"1,543,550", 2370, 10921, 1410, RightEdge}, {"カローラ", 5265, 615, 5000, LeftEdge},
      {"山田", 11205, 10890, 1845, Middle}, {"付1", 4385, 2604, 1665, LeftEdge},
      {"3,000", 6115, 2604 + 2 * 226, 985, RightEdge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Example: "2025" at left 1935 starts at 15 + 96.75 = 111.75 pt and is 27.75 pt wide, so its
    // middle should be near 125.6 pt; its top is 25 + 9.25 = 34.25 pt.
    const double left = kLeft + c.left / 20, right = left + c.width / 20, top = kTop + c.top / 20;
    // The word of that text nearest to its place (an amount may print twice).
    const reportpdf::Word* w = nullptr;
    for (const reportpdf::Word& word : words)
      if (word.text == c.word && (!w || std::abs(word.yMin - top) < std::abs(w->yMin - top))) w = &word;
    ASSERT_NE(w, nullptr);
    // The edge checked follows the item's alignment: left, right or centre.
    if (c.edge == LeftEdge) { EXPECT_NEAR(w->xMin, left, 1.0); }
    if (c.edge == RightEdge) { EXPECT_NEAR(w->xMax, right, 1.0); }
    if (c.edge == Middle) { EXPECT_NEAR((w->xMin + w->xMax) / 2, (left + right) / 2, 1.0); }
    EXPECT_NEAR(w->yMin, top, 1.0);
  }

  // The picture of the page: ink where the vehicle name sits, none where
  // the form has its own printing and the sheet puts nothing.
  const QImage image = platform::report::renderPageImage(run.model, 0, 0.1);
  image.save(testsupport::testFolder() + "/注文 sheet.png");
  const auto inkIn = [&image](QRectF twips) {
    int dark = 0;
    const QRect px = QRectF((300 + twips.left()) * 0.1, (500 + twips.top()) * 0.1, twips.width() * 0.1,
                            twips.height() * 0.1).toRect();
    for (int y = px.top(); y <= px.bottom(); ++y)
      for (int x = px.left(); x <= px.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
  };
  EXPECT_GT(inkIn({5265, 615, 1500, 330}), 0);
  // The strip left of the year field at 1935, where the pre-printed form has its own printing,
  // must stay blank.
  EXPECT_EQ(inkIn({135, 185, 1700, 300}), 0);
}

// ---- the print key on a sale's work tables ----

class RecordingOutput : public platform::report::SheetOutput {
 public:
  // No printer is ever chosen and printing always fails; only previews are recorded.
  bool choosePrinter() override { return false; }
  void preview(const PageModel& model) override {
    previews.push_back(model);
    // Runs while the preview is showing, so a test can act on the database at that moment.
    if (whilePreviewOpen) whilePreviewOpen();
  }
  platform::report::PrintOutcome print(const PageModel&) override { return platform::report::PrintOutcome::Failed; }
  std::vector<PageModel> previews;
  std::function<void()> whilePreviewOpen;
};

class OrderPrintTest : public slips::testing::SlipDbTest {
 protected:
  void SetUp() override {
    // Setup's keys go in through setIni. A new sale slip then gets a vehicle name, a price typed
    // as text and the cheque payment, whose circle Shape38 the guarantor test checks.
    SlipDbTest::SetUp();
    const Settings s = setupSettings();
    for (auto it = s.begin(); it != s.end(); ++it) setIni(it.key(), it.value());
    sale.New_p();
    sale.record().setField("t3_9", "カローラ");
    sale.record().setField("t5_1", "1,000,000");
    sale.record().setField("com4", "5、小切手");
  }
  SlipLifecycle sale{saleFamily()};
  RecordingOutput output;
};

TEST_F(OrderPrintTest, GuarantorWarningThenThePreview) {
  // The guarantor warning shows when System_Rentai is not "1" and the guarantee is empty or 0. A
  // guarantee of 300, or Rentai "1", keeps it away, and the preview follows in every case.
  const struct {
    const char* rentai;
    const char* guarantee;
    bool warned;
  } cases[] = {{"0", "", true}, {"1", "", false}, {"0", "300", false}, {"", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rentai) + "/" + c.guarantee);
    setIni("System_Rentai", c.rentai);
    sale.record().setField("yobo3", c.guarantee);
    // Cleared for each case, so each case counts only its own boxes.
    msgBoxes().reset();
    output.previews.clear();
    // The sheet prints the stored work row, so the slip is written before each print.
    ASSERT_TRUE(sale.record().Writ_p());
    ASSERT_TRUE(printOrderSheet(orderSheetScreenOf(sale.record(), "値引き"), output));
    if (c.warned) {
      ASSERT_EQ(msgBoxes().calls().size(), 1u);
      EXPECT_EQ(msgBoxes().calls()[0].text, "連帯保証人は、設定出来ません。");
      EXPECT_EQ(msgBoxes().calls()[0].title, "連帯保証人設定");
      EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Critical);
    } else {
      EXPECT_TRUE(msgBoxes().calls().empty());
    }
    ASSERT_EQ(output.previews.size(), 1u);
    const Page& p = output.previews[0].pages.at(0);
    EXPECT_EQ(p.find("t3_9")->text, "カローラ");
    EXPECT_NE(p.find("Shape38"), nullptr);
  }
}

TEST_F(OrderPrintTest, LinesLeftOffAreToldAndTheSheetStillPrints) {
  // Rentai "1" keeps the guarantor warning away, so the single box is the left-off notice.
  setIni("System_Rentai", "1");
  // Forty option lines for this slip in tyu_t_op1, more than the 26 the sheet holds.
  for (int i = 1; i <= 40; ++i) addLine("tyu_t_op1", sale.record().slipNumber(), i, "マット" + QString::number(i), 1000);
  ASSERT_TRUE(printOrderSheet(orderSheetScreenOf(sale.record(), "値引き"), output));
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_TRUE(msgBoxes().calls()[0].text.contains("印刷されません")) << msgBoxes().calls()[0].text.toStdString();
  ASSERT_EQ(output.previews.size(), 1u);
  // The sheet still shows lines up to the 26th.
  EXPECT_EQ(output.previews[0].pages.at(0).find(orderOptionName(26))->text, "マット26");
}

// The sheet prints the work row and the lines of one save, and the open
// preview leaves the database to the other programs.
TEST_F(OrderPrintTest, SheetOfOneSaveAndAPreviewThatHoldsNothing) {
  setIni("System_Rentai", "1");
  sale.record().setField("t3_9", "前");
  ASSERT_TRUE(sale.record().Writ_p());
  addLine("tyu_t_op1", sale.record().slipNumber(), 1, "前", 1000);
  // Another connection writes "後" into both the work row and the line while the sheet reads, yet
  // the sheet must still show "前" from both, the state of one save.
  testsupport::SaveBetweenReads other(db.path(), "tyu_t_op1", [](platform::Database& o) {
    o.execute("UPDATE tyu_tmp SET t3_9 = '後'");
    o.execute("UPDATE tyu_t_op1 SET na = '後'");
  });
  int whilePreviewOpen = -1;
  // While the preview is open, another connection updates the work row, and whilePreviewOpen must
  // come back 0.
  output.whilePreviewOpen = [&] {
    whilePreviewOpen = testsupport::errorOf(
        [&] { platform::Database::open(db.path()).execute("UPDATE tyu_tmp SET t3_10 = '別の保存'"); });
  };
  ASSERT_TRUE(printOrderSheet(orderSheetScreenOf(sale.record(), "値引き"), output));
  // started() confirms that the other save did run during the reads.
  ASSERT_TRUE(other.started());
  ASSERT_EQ(output.previews.size(), 1u);
  const Page& p = output.previews[0].pages.at(0);
  EXPECT_EQ(p.find("t3_9")->text, "前");
  EXPECT_EQ(p.find(orderOptionName(1))->text, "前");
  EXPECT_EQ(other.finish(), 0);
  EXPECT_EQ(whilePreviewOpen, 0);
}

TEST_F(OrderPrintTest, ScreenSnapshotFromTheWorkRecord) {
  sale.record().setField("com1", "1、実施済");
  sale.record().setField("com2", "3、未加入");
  // fr11 "2" should come through as note issuer 2, and op1_2 "1" as warranty given rather than
  // none.
  sale.record().setField("fr11", "2");
  sale.record().setField("op1_2", "1");
  sale.record().setField("yobo3", "300");
  const OrderSheetScreen s = orderSheetScreenOf(sale.record(), "値引き");
  EXPECT_EQ(s.discountCaption, "値引き");
  EXPECT_EQ(s.maintenance, "1、実施済");
  EXPECT_EQ(s.insurance, "3、未加入");
  // The payment is the com4 value written in SetUp.
  EXPECT_EQ(s.payment, "5、小切手");
  EXPECT_EQ(s.noteIssuer, 2);
  EXPECT_TRUE(s.warrantyGiven);
  EXPECT_FALSE(s.warrantyNone);
  EXPECT_EQ(s.guarantee, "300");
  // The tax rate comes out as "0.1" even though this test sets no rate.
  EXPECT_EQ(s.taxRate, "0.1");
}

}  // namespace
