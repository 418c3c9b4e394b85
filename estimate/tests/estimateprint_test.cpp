/*
 * Checks the estimate print in three stages. First, computeTaxSeparate splits tax-included amounts
 * into amounts without tax and their tax. Then the tests read the sheets that the fixture's jobs
 * build from the work row, the settings and the option lines, item by item, including item
 * positions, pictures, margins, colours and titles. The later tests drive printEstimate with a
 * RecordingOutput. They check which mouse button picks which sheet, when the print dialog callback
 * runs instead of a preview, and which messages the user sees when lines are left off or data or
 * arithmetic fails. Messages are captured through msgBoxes(), which is reset before each case so
 * its calls belong to that case alone.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "common/values.h"
#include "estimateprint_fixture.h"
#include "platform/colours.h"
#include "platform/report/output.h"
#include "estimate/estimateprint.h"
#include "estimate/estimateprint_tax.h"

using namespace slips;
using namespace slips::testing;
using common::Number;
using platform::report::PageModel;
using testsupport::msgBoxes;

namespace {

// The text printedText returns for an item missing from the first page; the expected tables use it
// for items that must not print.
const QString kAbsent = QStringLiteral("<absent>");

// Left edge of an item within the band (the page adds the left margin).
double bandLeft(const PageModel& model, const QString& name) {
  // Item rects are page positions in twips that include the left margin. Subtracting
  // setup.leftTwips gives the layout's own left, comparable with fixed values such as 1300
  // whatever the margin setting. -1 marks a missing item, and no expected left is negative, so a
  // missing item fails.
  const auto* item = model.pages.front().find(name);
  return item ? item->rect.left() - model.setup.leftTwips : -1;
}

}  // namespace

// At rate 1/10 each tax-included amount is divided by 1.1. The body price 1,100,000 gives
// 1,000,000, and the delivery price 1,045,000 gives 950,000 with 95,000 of tax. The discount,
// 50,000, is the difference of the two amounts without tax.
TEST(EstimateTaxSeparate, PrintedColumnsAddUp) {
  TaxSeparateInputs in;
  in.rate = Number::fraction(1, 10);
  in.bodyPrice = 1100000;
  in.deliveryPrice = 1045000;
  in.options = 66000;
  in.freeRow = 33000;
  in.feesTotal = 158000;
  // A fee of 0 prints as an empty text, not "0", which is why index 2 is "". The taxable fees
  // 33,000 + 22,000 + 11,000 = 66,000 print as 60,000.
  in.taxableFees = {33000, 22000, 0, 11000};
  in.taxesAndInsurance = 75110;
  in.nonTaxableFees = 16890;
  in.cashPrice = 1302000;
  in.accessoriesWithoutTax = 50000;
  in.specialsWithoutTax = 10000;
  TaxSeparateAmounts out = computeTaxSeparate(in);
  EXPECT_EQ(out.bodyPrice, "1,000,000");
  EXPECT_EQ(out.discount, "50,000");
  EXPECT_EQ(out.deliveryPrice, "950,000");
  EXPECT_EQ(out.deliveryTax, "95,000");
  EXPECT_EQ(out.options, "60,000");
  EXPECT_EQ(out.optionsTax, "6,000");
  EXPECT_EQ(out.freeRow, "30,000");
  EXPECT_EQ(out.freeRowTax, "3,000");
  EXPECT_EQ(out.taxableFees[0], "30,000");
  EXPECT_EQ(out.taxableFees[2], "");
  EXPECT_EQ(out.taxableFeesSum, "60,000");
  // Only the tax in the taxable fees comes out: 158,000 less 6,000 gives 152,000.
  EXPECT_EQ(out.feesTotal, "152,000");
  EXPECT_EQ(out.feesTax, "6,000");
  // The total tax adds up the columns: 95,000 + 6,000 + 3,000 + 6,000 = 110,000. The selling price
  // adds the amounts without tax: 950,000 + 60,000 + 30,000 = 1,040,000.
  EXPECT_EQ(out.totalTax, "110,000");
  EXPECT_EQ(out.sellingPrice, "1,040,000");

  // A tax-free slip: every tax prints empty and the amounts are the slip's.
  in.rate = 0;
  // At rate 0 the parts without tax are the slip's own amounts: 55,000 and 11,000.
  in.accessoriesWithoutTax = 55000;
  in.specialsWithoutTax = 11000;
  out = computeTaxSeparate(in);
  // With no tax nothing is divided, so the body price prints as the slip holds it.
  EXPECT_EQ(out.bodyPrice, "1,100,000");
  EXPECT_EQ(out.options, "66,000");
  for (const QString& tax : {out.deliveryTax, out.optionsTax, out.freeRowTax, out.feesTax, out.totalTax})
    EXPECT_EQ(tax, "");
  // No tax is taken out of the fees, so the total stays 158,000.
  EXPECT_EQ(out.feesTotal, "158,000");
}

// The shop price as the slip works it out: from the body price less the
// discount while a body price above 0 is given, typed otherwise. A typed
// shop price has no discount to show, whatever the discount box holds.
TEST(EstimateTaxSeparate, DiscountOnlyWhereTheBodyPriceGaveTheShopPrice) {
  // In the third case the body 110,000 gives 100,000 and the delivery -55,000 gives -50,000. The
  // discount still prints their difference, 150,000, though it exceeds the body price. In the last
  // two cases a body of 0 or below leaves the typed delivery price standing and no discount
  // prints. A negative body still prints divided, as -10,000.
  const struct {
    const char* what;
    int body, delivery;
    const char *bodyShown, *discount, *deliveryShown, *deliveryTax;
  } cases[] = {
      {"body less discount", 1100000, 1045000, "1,000,000", "50,000", "950,000", "95,000"},
      {"no discount", 1100000, 1100000, "1,000,000", "", "1,000,000", "100,000"},
      {"discount above the body price", 110000, -55000, "100,000", "150,000", "-50,000", "-5,000"},
      {"shop price typed, body price empty", 0, 1100000, "", "", "1,000,000", "100,000"},
      {"shop price typed, body price negative", -11000, 1100000, "-10,000", "", "1,000,000", "100,000"},
  };
  for (const auto& c : cases) {
    TaxSeparateInputs in;
    in.rate = Number::fraction(1, 10);
    in.bodyPrice = c.body;
    in.deliveryPrice = c.delivery;
    const TaxSeparateAmounts out = computeTaxSeparate(in);
    EXPECT_EQ(out.bodyPrice, c.bodyShown) << c.what;
    EXPECT_EQ(out.discount, c.discount) << c.what;
    EXPECT_EQ(out.deliveryPrice, c.deliveryShown) << c.what;
    EXPECT_EQ(out.deliveryTax, c.deliveryTax) << c.what;
  }
}

class EstimateSheetTest : public EstimatePrintFixture {};

// Uses the sample slip, the three sample option lines and setup's settings written in SetUp.
TEST_F(EstimateSheetTest, TaxIncludedSheetFromTheSlip) {
  writeSlip();
  addSampleOptions();
  const PageModel model = page(EstimateSheet::TaxIncluded);
  // The sample slip fits a single A4 landscape page.
  ASSERT_EQ(model.pageCount(), 1);
  EXPECT_TRUE(model.setup.landscape());
  EXPECT_EQ(model.setup.paperCode, platform::report::paper::A4);
  const std::pair<QString, QString> expected[] = {
      {sheetitem::Title, "商　談　メ　モ"},
      {"t3_2", "山田　太郎"},
      {sheetitem::Sama, "様"},
      {"mdate", "2024年04月15日"},
      {sheetitem::Address, "東京都港区芝公園 ４－５－６"},
      {sheetitem::CarTaxCaption, "自動車税種別割 4月登録"},
      {sheetitem::WeightTaxMonths, "（ 24 ヶ月 ）"},
      {sheetitem::InsuranceMonths, "（ 25 ヶ月 ）"},
      {"t5_1", "1,100,000"},
      {sheetitem::DiscountCaption, "            値引き　▲   "},
      {sheetitem::SellingPrice, "1,144,000"},
      {"l62", "110,000"},
      {"l63", kAbsent},
      {sheetitem::TaxHeading, "内消費税額"},
      {"t4_5", "42,000"},
      {sheetitem::Warranty, "保証あり"},
      {"t4_4", "3,000"},
      {"t4_2", "整備状況 実施 整備料(含む)"},
      {sheetitem::optionName(1), "フロアマット"},
      {sheetitem::optionAmount(1), "33,000"},
      {sheetitem::optionName(4), " 付 属 品　小　計"},
      {sheetitem::optionAmount(4), "55,000"},
      {sheetitem::optionAmount(8), "11,000"},
      {sheetitem::optionName(9), ""},
      {sheetitem::OptionsTotal, "66,000"},
      {sheetitem::FeesTotal, "158,000"},
      {sheetitem::company(5), "代表取締役　見本　太郎"},
      {"t9_9", "123,456"},
      {"t12_6", "佐藤"},
  };
  for (const auto& [item, text] : expected) EXPECT_EQ(printedText(model, item), text) << item.toStdString();
  // find is dereferenced directly, so these check items must exist. chk1 and chk8 are set in the
  // sample and chk2 is not.
  EXPECT_TRUE(model.pages.front().find("chk1")->checked);
  EXPECT_FALSE(model.pages.front().find("chk2")->checked);
  EXPECT_TRUE(model.pages.front().find("chk8")->checked);
  // The tax-included sheet does not print the total-tax item at all.
  EXPECT_FALSE(prints(model, sheetitem::TotalTax));
}

// Same slip as above, with every amount divided out at rate 0.1 as in PrintedColumnsAddUp. l62
// prints empty because the tax has its own items on this sheet. t7_3 is empty because the sample
// has no t7_3.
TEST_F(EstimateSheetTest, TaxSeparateSheetPrintsAmountsWithoutTax) {
  writeSlip();
  addSampleOptions();
  const PageModel model = page(EstimateSheet::TaxSeparate);
  const std::pair<QString, QString> expected[] = {
      {"t5_1", "1,000,000"},   {"t5_2", "50,000"},         {"t5_3", "950,000"},
      {"l58", "95,000"},       {"t5_4", "60,000"},         {sheetitem::OptionsTotal, "60,000"},
      {"l59", "6,000"},        {"t5_5", "30,000"},         {"l60", "3,000"},
      {"t7_1", "30,000"},      {"t7_3", ""},               {"t7_13", "60,000"},
      {"t5_6", "152,000"},     {sheetitem::FeesTotal, "152,000"}, {"l61", "6,000"},
      {sheetitem::TotalTax, "110,000"}, {sheetitem::SellingPrice, "1,040,000"}, {"t5_7", "1,302,000"},
      {"l62", ""},             {"t8_8", "16,890"},         {sheetitem::TaxHeading, "消費税額"},
      {sheetitem::optionAmount(1), "30,000"}, {sheetitem::optionAmount(4), "50,000"},
      {sheetitem::optionAmount(8), "10,000"},
  };
  for (const auto& [item, text] : expected) EXPECT_EQ(printedText(model, item), text) << item.toStdString();
}

// Each case writes setup's settings, then its own settings and the sample slip with its own
// changes, so no case sees another's settings or slip.
TEST_F(EstimateSheetTest, ItemsShownHiddenAndFilledBySlip) {
  struct Case {
    const char* what;
    EstimateSheet sheet;
    Values slip;
    Values settings;
    std::vector<std::pair<QString, QString>> expected;
  };
  // Most cases run on both sheets; the two pushed after the loop run on one sheet only.
  const auto both = {EstimateSheet::TaxIncluded, EstimateSheet::TaxSeparate};
  std::vector<Case> cases;
  for (EstimateSheet sheet : both) {
    // Registration month 0 drops the month from the car tax caption and empties the weight-tax
    // months.
    cases.push_back({"registration month 0", sheet, {{"t6_1", 0}, {"t6_4", 0}}, {},
                     {{sheetitem::CarTaxCaption, "自動車税種別割"}, {sheetitem::WeightTaxMonths, ""}}});
    cases.push_back({"tax-free slip", sheet, {{"tax", 0}}, {}, {{"l62", "非 課 税 "}}});
    // A one-digit mileage hides the whole mileage group (caption, number and unit); two digits
    // already print.
    cases.push_back({"mileage of one digit", sheet, {{"t4_5", 7}},
                     {}, {{sheetitem::MileageCaption, kAbsent}, {"t4_5", kAbsent}, {sheetitem::MileageUnit, kAbsent}}});
    cases.push_back({"mileage of two digits", sheet, {{"t4_5", 12}}, {}, {{"t4_5", "12"}}});
    cases.push_back({"warranty none, no months, no distance", sheet,
                     {{"op1_2", 2}, {"t4_3", 0}, {"t4_4", 0}, {"com1", ""}}, {},
                     {{sheetitem::Warranty, "保証なし"}, {"t4_3", kAbsent}, {sheetitem::WarrantyMonthsUnit, kAbsent},
                      {"t4_4", kAbsent}, {sheetitem::WarrantyDistanceUnit, kAbsent}, {"t4_2", ""}}});
    // op1_2 of 0 hides the warranty and its contents, even when t4_2 holds text.
    cases.push_back({"no warranty option chosen", sheet, {{"op1_2", 0}, {"t4_2", "内容"}}, {},
                     {{sheetitem::Warranty, kAbsent}, {"t4_3", kAbsent}, {"t4_4", kAbsent}, {"t4_2", kAbsent}}});
    // The full-width brackets in com1 print as half-width ones in the maintenance text.
    cases.push_back({"maintenance state 3", sheet, {{"com1", "3、納車時に実施 整備料（含まない）"}}, {},
                     {{"t4_2", "整備状況 実施 整備料(含まない)"}}});
    cases.push_back({"warranty contents typed", sheet, {{"t4_2", "１年保証"}}, {}, {{"t4_2", "１年保証"}}});
    cases.push_back({"no instalments", sheet, {{"t10_3", 0}, {"t10_5", 0}}, {},
                     {{"t10_1", kAbsent}, {sheetitem::BonusX, kAbsent}, {sheetitem::BonusTimes, kAbsent},
                      {sheetitem::FirstX, "ｘ"}}});
    cases.push_back({"empty vehicle texts", sheet, {{"t4_1", ""}, {"t3_12", ""}, {"t3_11", ""}, {"t4_6", ""}}, {},
                     {{sheetitem::ChassisCaption, kAbsent}, {sheetitem::ColourCaption, kAbsent},
                      {sheetitem::ModelCaption, kAbsent}, {sheetitem::FirstYearCaption, kAbsent}}});
    cases.push_back({"no honorific", sheet, {}, {{"Mitumori_Sama", "False"}}, {{sheetitem::Sama, kAbsent}}});
    cases.push_back({"no discount", sheet, {{"t5_2", 0}, {"t5_1", 1045000}}, {}, {{sheetitem::DiscountCaption, ""}}});
  }
  // At rate 0 the tax-separate sheet keeps the slip's amounts and leaves its tax items empty.
  cases.push_back({"tax-free tax-separate sheet keeps the slip's amounts", EstimateSheet::TaxSeparate, {{"tax", 0}, {"t5_4", 0}}, {},
                   {{"t5_1", "1,100,000"}, {"l58", ""}, {sheetitem::TotalTax, ""}, {"t5_3", "1,045,000"}}});
  // The tax-included sheet prints l58 and l61 from the record as stored: 95,000 and 6,000 in the
  // sample.
  cases.push_back({"tax-included sheet prints the record's tax column", EstimateSheet::TaxIncluded, {}, {},
                   {{"l58", "95,000"}, {"l61", "6,000"}}});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " on " + sheetName(c.sheet).toStdString());
    for (const auto& [key, value] : setupSettings()) setSetting(key, value.toString());
    for (const auto& [key, value] : c.settings) setSetting(key, value.toString());
    writeSlip(c.slip);
    const PageModel model = page(c.sheet);
    for (const auto& [item, text] : c.expected) EXPECT_EQ(printedText(model, item), text) << item.toStdString();
  }
}

// With t5_4 at 0 and no option lines written, the total and every option line print empty rather
// than as 0.
TEST_F(EstimateSheetTest, WithoutOptionLinesTheOptionsTotalIsEmpty) {
  writeSlip({{"t5_4", 0}});
  const PageModel model = page(EstimateSheet::TaxSeparate);
  EXPECT_EQ(printedText(model, sheetitem::OptionsTotal), "");
  EXPECT_EQ(printedText(model, "t5_4"), "");
  for (int n = 1; n <= kSheetOptionLines; ++n) EXPECT_EQ(printedText(model, sheetitem::optionName(n)), "");
}

TEST_F(EstimateSheetTest, WithoutPictureTheVehicleItemsMoveLeft) {
  // No file named short.jpg is saved, so no picture prints and the vehicle items keep their lefts
  // without kPictureShift. These lefts are band lefts in twips, so the margin setting does not
  // move them.
  writeSlip({{"pic_print", "short.jpg"}});
  const PageModel model = page(EstimateSheet::TaxIncluded);
  EXPECT_FALSE(prints(model, sheetitem::Picture));
  const std::pair<QString, double> lefts[] = {
      {sheetitem::ChassisCaption, 1300}, {"t4_1", 1300}, {sheetitem::ColourCaption, 1300}, {"t3_12", 1300},
      {sheetitem::ModelCaption, 1300},   {sheetitem::FirstYearCaption, 1300}, {sheetitem::MileageCaption, 1300},
      {sheetitem::Warranty, 1300},       {"t4_2", 1300}, {"t3_11", 1900}, {"t4_6", 2000}, {"t4_5", 2290},
      {sheetitem::MileageUnit, 3295},    {"t4_3", 2205}, {sheetitem::WarrantyMonthsUnit, 2550}, {"t4_4", 3015},
      {sheetitem::WarrantyDistanceUnit, 3790},
  };
  for (const auto& [item, left] : lefts) EXPECT_DOUBLE_EQ(bandLeft(model, item), left) << item.toStdString();
}

TEST_F(EstimateSheetTest, PictureFromEitherFolder) {
  const QString name = "000123_240415101010.jpg";
  QImage picture(80, 60, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  struct Case {
    const char* what;
    QString folder;  // where the file lies; empty: nowhere
    bool loaded;
  } cases[] = {
      {"picture folder", folder + "/pic/", true},
      {"staging folder of an unsaved slip", folder + "/tmp/", true},
      {"neither", QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both copies are removed before each case, so a file saved for an earlier case cannot be
    // found by a later one.
    QFile::remove(folder + "/pic/" + name);
    QFile::remove(folder + "/tmp/" + name);
    if (!c.folder.isEmpty()) {
      ASSERT_TRUE(picture.save(c.folder + name));
    }
    writeSlip({{"pic_print", name}});
    const PageModel model = page(EstimateSheet::TaxSeparate);
    const auto* frame = model.pages.front().find(sheetitem::Picture);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(!frame->picture().isNull(), c.loaded);
    // The picture item prints even when the file is in neither folder, and the vehicle items move
    // right by kPictureShift in every case.
    EXPECT_DOUBLE_EQ(bandLeft(model, sheetitem::ChassisCaption), 1300 + kPictureShift);
  }
}

// A camera's photo prints at the size of its frame, not at its own.
TEST_F(EstimateSheetTest, APhotoIsReadAtTheSizeOfItsFrame) {
  const QString name = "000123_240415101010.jpg";
  QImage photo(4000, 3000, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  ASSERT_TRUE(photo.save(folder + "/pic/" + name));
  writeSlip({{"pic_print", name}});
  const PageModel model = page(EstimateSheet::TaxSeparate);
  const auto* frame = model.pages.front().find(sheetitem::Picture);
  ASSERT_NE(frame, nullptr);
  const QImage read = frame->picture();
  ASSERT_FALSE(read.isNull());
  // Frame rects are in twips, 1440 per inch. A frame's size times kPrintedPictureDotsPerInch/1440
  // is its size in dots, and the read image must not exceed it.
  const double dots = platform::report::kPrintedPictureDotsPerInch / 1440.0;
  EXPECT_LE(read.width(), qRound(frame->rect.width() * dots));
  EXPECT_LE(read.height(), qRound(frame->rect.height() * dots));
  // 4000 by 3000 is 4:3, so width*3 == height*4 checks that the scaled image kept those
  // proportions.
  EXPECT_EQ(read.width() * 3, read.height() * 4) << "its proportions kept";
}

// A picture name that is not a plain file name reads nothing outside the
// two folders: the frame prints empty.
TEST_F(EstimateSheetTest, APictureNameThatLeavesTheFoldersPrintsNoPicture) {
  QImage picture(80, 60, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(QDir().mkpath(folder + "/outside"));
  ASSERT_TRUE(picture.save(folder + "/outside/0000000000.jpg"));
  // Both names climb out of pic with ".."; the frame must still print, holding no image.
  for (const char* name : {"../outside/0000000000.jpg", "x/../../outside/0000000000.jpg"}) {
    SCOPED_TRACE(name);
    writeSlip({{"pic_print", name}});
    const PageModel model = page(EstimateSheet::TaxSeparate);
    const auto* frame = model.pages.front().find(sheetitem::Picture);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->picture().isNull());
  }
}

// Margins as the settings screen stores them, typed: full-width digits read
// as the numbers they are; only what is no number is warned about.
TEST_F(EstimateSheetTest, MarginsTypedFullWidthPrintAsNumbers) {
  writeSlip();
  struct Case {
    const char* stored;
    double twips;  // -1: not a number, setup's 200 stands and the key is warned about
  } cases[] = {
      {"500", 500}, {"５００", 500}, {"　３５０　", 350}, {"１，４４０", 1440}, {"７２．５", 72.5},
      {"－１０", -10}, {"abc", -1}, {"", -1}, {"５OO", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    setSetting("Mitumori_Left", c.stored);
    setSetting("Mitumori_Top", c.stored);
    msgBoxes().reset();
    const PageModel model = page(EstimateSheet::TaxIncluded);
    // -1 in the table marks "not a number"; no numeric case uses -1.
    const bool number = c.twips != -1;
    EXPECT_EQ(model.setup.leftTwips, number ? c.twips : 200);
    EXPECT_EQ(model.setup.topTwips, number ? c.twips : 200);
    // Both unreadable keys are named together in a single message.
    EXPECT_EQ(msgBoxes().texts(), number ? QStringList{}
                                         : QStringList{"13\r型が一致しません。（Mitumori_Left、Mitumori_Top）"});
  }
}

// With Mitumori_MPrint False, copy 3 still prints the first title. Once it is True, copies 1, 3
// and 4 print Mitumori_TitleNa1, TitleNa3 and TitleNa4, and copy 0 prints a title none of the
// settings hold.
TEST_F(EstimateSheetTest, TitleByPrintDialogCopy) {
  writeSlip();
  EXPECT_EQ(printedText(page(EstimateSheet::TaxIncluded, 3), sheetitem::Title), "商　談　メ　モ");
  setSetting("Mitumori_MPrint", "True");
  EXPECT_EQ(printedText(page(EstimateSheet::TaxIncluded, 1), sheetitem::Title), "商　談　メ　モ");
  EXPECT_EQ(printedText(page(EstimateSheet::TaxIncluded, 3), sheetitem::Title), "見　積　書（控）");
  EXPECT_EQ(printedText(page(EstimateSheet::TaxSeparate, 4), sheetitem::Title), "仮　受　注　書");
  EXPECT_EQ(printedText(page(EstimateSheet::TaxIncluded, 0), sheetitem::Title), "ご購入プラン");
}

// Colour settings are stored as numbers, and each case only checks which colours print from them.
// An empty frame colour removes the tax-included sheet's frames. The tax-separate sheet with empty
// colours still prints frames, in grey. A value that does not read keeps the case's expected
// colour and puts its key into the warning.
TEST_F(EstimateSheetTest, ColoursAndFrames) {
  writeSlip();
  const QColor grey(192, 192, 192), cream(253, 254, 226), olive(185, 177, 26);
  struct Case {
    const char* what;
    EstimateSheet sheet;
    Values settings;
    bool framed;
    QColor frame, panel;
    QStringList warnedKeys;
  } cases[] = {
      {"setup's colours", EstimateSheet::TaxIncluded, {}, true, olive, cream, {}},
      {"tax-included without frame colour", EstimateSheet::TaxIncluded, {{"Mitumori_HColor", ""}}, false, {}, cream, {}},
      {"tax-separate with empty colours", EstimateSheet::TaxSeparate,
       {{"Mitumori_Tax_HColor", ""}, {"Mitumori_Tax_LColor", ""}}, true, grey, cream, {}},
      {"unreadable panel colour", EstimateSheet::TaxIncluded, {{"Mitumori_LColor", "薄黄"}}, true, olive, cream,
       {"Mitumori_LColor"}},
      // Typed with the input method on: the numbers they are.
      {"full-width colours", EstimateSheet::TaxIncluded,
       {{"Mitumori_HColor", "１２６３２２５６"}, {"Mitumori_LColor", " １４８７６４１３"}}, true, grey, cream, {}},
      {"unreadable margin", EstimateSheet::TaxSeparate, {{"Mitumori_Top", "abc"}}, true, grey, cream,
       {"Mitumori_Top"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [key, value] : setupSettings()) setSetting(key, value.toString());
    for (const auto& [key, value] : c.settings) setSetting(key, value.toString());
    msgBoxes().reset();
    EstimatePrintJob j = job(c.sheet);
    // The job runs for copies 1 and 2, yet at most one warning is expected: the warning comes once
    // per job, not once per copy.
    const PageModel model = j.run(1);
    j.run(2);
    for (int n = 1; n <= kFrameCount; ++n) {
      const auto* frame = model.pages.front().find(sheetitem::frame(n));
      ASSERT_EQ(frame != nullptr, c.framed);
      if (frame) {
        EXPECT_EQ(frame->backColour, c.frame);
      }
    }
    // The panels and the title share the panel colour in every case.
    for (int n = 1; n <= kPanelCount; ++n) EXPECT_EQ(model.pages.front().find(sheetitem::panel(n))->backColour, c.panel);
    EXPECT_EQ(model.pages.front().find(sheetitem::Title)->backColour, c.panel);
    // One warning per print, naming the settings that did not read.
    ASSERT_EQ(msgBoxes().calls().size(), c.warnedKeys.isEmpty() ? 0u : 1u);
    for (const QString& key : c.warnedKeys) EXPECT_TRUE(msgBoxes().calls()[0].text.contains(key));
  }
}

TEST_F(EstimateSheetTest, FortyOptionLinesPrintWhatFitsAndSaySo) {
  writeSlip();
  // 30 accessory and 10 special equipment lines are more than the sheet holds.
  for (int i = 1; i <= 30; ++i) addOption("mit_t_op1", "付属品" + QString::number(i), 1100 * i);
  for (int i = 1; i <= 10; ++i) addOption("mit_t_op2", "特別仕様" + QString::number(i), 2200);
  for (int button : {kLeftButton, kRightButton}) {
    msgBoxes().reset();
    RecordingOutput output;
    int dialogs = 0;
    printEstimate(button, output, [&](const EstimatePrintJob&) { ++dialogs; });
    ASSERT_EQ(output.models.size(), 1u);
    EXPECT_EQ(dialogs, 0);
    const PageModel& model = output.models.front();
    EXPECT_EQ(printedText(model, sheetitem::optionName(26)), "付属品26");
    EXPECT_EQ(printedText(model, sheetitem::optionAmount(26)), button == kLeftButton ? "28,600" : "26,000");
    EXPECT_EQ(printedText(model, "OpName27"), kAbsent);
    ASSERT_EQ(msgBoxes().texts(), QStringList{leftOffMessage(16)});
  }
}

// Mitumori_MPrint True hands the job to the dialog callback and previews nothing; False or empty
// previews. Button 4 is neither kLeftButton nor kRightButton and does nothing. No case shows a
// message.
TEST_F(EstimateSheetTest, PrintKeyByButtonAndSetting) {
  writeSlip();
  addSampleOptions();
  struct Case {
    const char* what;
    int button;
    QString multiPrint;
    int previews, dialogs;
    bool taxSeparate;
  } cases[] = {
      {"left button previews the tax-included sheet", kLeftButton, "False", 1, 0, false},
      {"right button previews the tax-separate sheet", kRightButton, "", 1, 0, true},
      {"middle button does nothing", 4, "False", 0, 0, false},
      {"with the print dialog switched on", kRightButton, "True", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setSetting("Mitumori_MPrint", c.multiPrint);
    msgBoxes().reset();
    RecordingOutput output;
    std::optional<EstimateSheet> opened;
    printEstimate(c.button, output, [&](const EstimatePrintJob& job) { opened = job.sheet(); });
    EXPECT_EQ(int(output.copies.size()), c.previews);
    EXPECT_EQ(opened.has_value() ? 1 : 0, c.dialogs);
    if (!output.copies.empty()) {
      EXPECT_TRUE(output.copies[0].previewed);
      EXPECT_EQ(output.copies[0].taxSeparate, c.taxSeparate);
    }
    if (opened) {
      EXPECT_EQ(*opened == EstimateSheet::TaxSeparate, c.taxSeparate);
    }
    EXPECT_TRUE(msgBoxes().calls().empty());
  }
}

TEST_F(EstimateSheetTest, PrintKeyWithoutWorkRowSaysSo) {
  // No writeSlip here, so mit_tmp has no work row: one message, and nothing is recorded.
  RecordingOutput output;
  printEstimate(kLeftButton, output, [](const EstimatePrintJob&) {});
  EXPECT_TRUE(output.copies.empty());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"印刷する伝票がありません。"});
}

TEST_F(EstimateSheetTest, PrintKeyReportsADatabaseFailure) {
  writeSlip();
  // Without mit_t_op2 the job cannot read its option lines. The failure reaches the user as one
  // message whose title names the button handler, and nothing is previewed.
  db.execute("DROP TABLE mit_t_op2");
  RecordingOutput output;
  printEstimate(kRightButton, output, [](const EstimatePrintJob&) {});
  EXPECT_TRUE(output.copies.empty());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "PrintB_MouseUp ﾌﾟﾛｼｰｼﾞｬｰ");
}

// A slip whose stored rate is -100 % (data written by something else) has no
// amount without tax: the print key says so in the system's words, with the
// number of a division by zero.
TEST_F(EstimateSheetTest, PrintKeyTellsADivisionByZeroInJapanese) {
  writeSlip({{"tax", -1}});
  addSampleOptions();
  RecordingOutput output;
  printEstimate(kRightButton, output, [](const EstimatePrintJob&) {});
  // The error stops the print before any copy is recorded.
  EXPECT_TRUE(output.copies.empty());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "PrintB_MouseUp ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(msgBoxes().calls()[0].text, "11\r0 で除算しました。");
}

// Both sheets as PDF: the text reads back with the amounts. With
// DOLKA_SHEET_OUT set, the PDFs are kept there for a look.
TEST_F(EstimateSheetTest, SheetsAsPdf) {
  writeSlip();
  addSampleOptions();
  QImage picture(400, 240, QImage::Format_RGB32);
  picture.fill(QColor(90, 120, 160));
  ASSERT_TRUE(picture.save(folder + "/pic/000123_240415101010.jpg"));
  // The second writeSlip replaces the work row with one that also names the picture, since
  // writeSlip clears mit_tmp first.
  writeSlip({{"pic_print", "000123_240415101010.jpg"}});
  struct Case {
    EstimateSheet sheet;
    QStringList texts;
  } cases[] = {
      {EstimateSheet::TaxIncluded,
       {"商　談　メ　モ", "山田　太郎", "1,100,000", "1,045,000", "1,302,000", "1,002,000", "内消費税額", "110,000",
        "158,000", "自動車税種別割 4月登録", "フロアマット", "55,000", "株式会社　サンプル自動車", "パールホワイト",
        "旧型セダン", "902,000"}},
      {EstimateSheet::TaxSeparate,
       {"1,000,000", "950,000", "95,000", "60,000", "152,000", "110,000", "1,040,000", "消費税額", "50,000",
        "1,302,000", "30,000"}},
  };
  const QString keep = qEnvironmentVariable("DOLKA_SHEET_OUT");
  for (const Case& c : cases) {
    const QString pdf = folder + "/" + sheetName(c.sheet) + ".pdf";
    ASSERT_TRUE(platform::report::writePdf(page(c.sheet), pdf));
    QProcess text;
    // With "-", pdftotext writes the text to standard output; it must be found on the PATH for the
    // test to pass.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    // Blanks of either width may read back as either; compare without them.
    const auto bare = [](QString t) { return t.remove(' ').remove(QChar(0x3000)); };
    const QString out = bare(QString::fromUtf8(text.readAllStandardOutput()));
    for (const QString& expected : c.texts)
      EXPECT_TRUE(out.contains(bare(expected))) << sheetName(c.sheet).toStdString() << ": " << expected.toStdString();
    if (!keep.isEmpty()) {
      // The old file is removed first because QFile::copy does not overwrite an existing file.
      QFile::remove(keep + "/" + sheetName(c.sheet) + ".pdf");
      QFile::copy(pdf, keep + "/" + sheetName(c.sheet) + ".pdf");
    }
  }
}
