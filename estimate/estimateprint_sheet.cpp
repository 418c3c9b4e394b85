/*
 * Runs one estimate sheet over the first slip row. runEstimateSheet puts the settings, print
 * lines, copy number and picture folders into an EstimateFill and hands it, with the sheet's
 * design, to runSheet. The start step sets the picture, Sama, title and colours. The fill step
 * works on items the run has already bound: it reads some back as printed text, hides the captions
 * of empty values and, on the tax-separate sheet, replaces bound amounts with those of
 * computeTaxSeparate.
 */
#include "estimate/estimateprint_sheet.h"

#include <QFileInfo>

#include "common/format.h"
#include "common/ini.h"
#include "common/settingcatalogue.h"
#include "common/values.h"
#include "platform/colours.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"
#include "estimate/estimateprint_tax.h"
#include "slips/slippicturename.h"

namespace slips {
namespace {

using common::N_chk;
using common::Number;
using platform::report::ReportItem;
using platform::report::ReportRun;

// A setting counts as on only for this exact text. The comparison is case-sensitive, so "true"
// counts as off.
const QString kTrue = QStringLiteral("True");
// Written to l62 at the end of fill whenever the slip's rate is zero.
const QString kTaxFree = QStringLiteral("非 課 税 ");

QString printed(const Number& value) { return common::formatNumber(value, common::fmt::Yen); }

// Reads what both steps need: settings and the slip's row.
class EstimateFill : public platform::report::SheetFill {
 public:
  EstimateFill(EstimateSheet sheet, const EstimateSheetContext& context, const platform::report::ReportRows& slip)
      : sheet_(sheet), context_(context), slip_(slip) {}

  void start(ReportRun& run) override;
  void fill(ReportRun& run) override;

 private:
  bool taxSeparate() const { return sheet_ == EstimateSheet::TaxSeparate; }
  // With no rows every column reads as a null value, so the fill steps still run on an empty slip.
  QVariant column(const QString& name) const { return slip_.count() > 0 ? slip_.value(0, name) : QVariant(); }
  QString columnText(const QString& name) const { return platform::report::formatForDisplay(column(name), {}); }
  Number number(const QString& name) const { return N_chk(column(name)); }
  // Reads the item's current text, not the row, so a step computes from the amount as the sheet
  // prints it.
  static Number shown(ReportRun& run, const QString& item) { return N_chk(run.item(item).text); }
  static void hide(ReportRun& run, const QStringList& items) {
    for (const QString& name : items) run.item(name).visible = false;
  }

  void placePicture(ReportRun& run);
  void setTitle(ReportRun& run);
  void setColours(ReportRun& run);
  QColor colourSetting(const QString& key, qint64 fallback);

  void fillCaptions(ReportRun& run);
  void fillVehicle(ReportRun& run);
  void fillWarranty(ReportRun& run);
  void fillContactAndChecks(ReportRun& run);
  void fillPlan(ReportRun& run);
  void fillOptionLines(ReportRun& run);
  void fillTaxSeparate(ReportRun& run);

  EstimateSheet sheet_;
  const EstimateSheetContext& context_;
  const platform::report::ReportRows& slip_;
};

// Sama is only ever switched on here; with the setting off it keeps the design's visibility. t10_1
// is hidden when t10_3 is not above zero.
void EstimateFill::start(ReportRun& run) {
  placePicture(run);
  if (context_.setting(common::keyName(common::IniKey::Mitumori_Sama)) == kTrue) run.item(sheetitem::Sama).visible = true;
  setTitle(run);
  setColours(run);
  if (number("t10_3") <= 0) run.item("t10_1").visible = false;
}

// A name under 10 characters means no picture: the frame hides and each item beside it moves left
// by kPictureShift, so a left edge at 9000 ends at 6020. A longer name that is not a plain file
// name leaves the frame shown and empty. The picture folder is tried before the staging folder; if
// neither holds the file, the frame stays empty.
void EstimateFill::placePicture(ReportRun& run) {
  ReportItem& picture = run.item(sheetitem::Picture);
  const QString name = columnText("pic_print");
  if (name.size() < 10) {
    picture.visible = false;
    for (const QString& item : itemsBesidePicture()) {
      ReportItem& moved = run.item(item);
      moved.setLeft(moved.rect.left() - kPictureShift);
    }
    return;
  }
  // A name from the database names a file only when it is a plain file name.
  if (!slips::isPlainFileName(name)) return;
  // pictureFolder already ends in "/", so only stagingFolder gets one added.
  for (const QString& path : {context_.pictureFolder + name, context_.stagingFolder + "/" + name}) {
    if (QFileInfo(path).isFile()) {
      // Read at the size the frame prints it, as the stock list's pictures;
      // a file that is not a picture leaves the frame empty.
      picture.withImageFile(path, platform::report::kPrintedPictureDotsPerInch);
      return;
    }
  }
}

// With MPrint off, the title takes TitleNa and keeps its designed visibility. With it on, the
// title is forced visible and copies 1 to 4 each take their own kMitumoriTitleNa entry; copy 0
// keeps the designed text.
void EstimateFill::setTitle(ReportRun& run) {
  ReportItem& title = run.item(sheetitem::Title);
  if (context_.setting(common::keyName(common::IniKey::Mitumori_MPrint)) != kTrue) {
    title.text = context_.setting(common::keyName(common::IniKey::Mitumori_TitleNa));
    return;
  }
  title.visible = true;
  if (context_.copy >= 1 && context_.copy <= 4)
    title.text = context_.setting(common::keyName(common::kMitumoriTitleNa.at(context_.copy)));
}

// A setting that does not parse is reported through addBadSetting and replaced by the given BGR
// value, so the sheet still prints in colour.
QColor EstimateFill::colourSetting(const QString& key, qint64 fallback) {
  const QString text = context_.setting(key);
  const QColor colour = common::colourSetting(text);
  if (colour.isValid()) return colour;
  addBadSetting(key);
  return platform::colourFromBgr(fallback);
}

// The title and the panels share one colour; every frame uses the other colour for both fill and
// line. On the tax-separate sheet, empty settings give cream and grey without any report, and its
// frames always show. On the tax-included sheet, an empty frame setting hides every frame, and an
// unparseable one falls back to olive.
void EstimateFill::setColours(ReportRun& run) {
  constexpr qint64 kCream = 14876413, kGrey = 12632256, kOlive = 1749433;
  using common::IniKey;
  const QString panelKey = common::keyName(taxSeparate() ? IniKey::Mitumori_Tax_LColor : IniKey::Mitumori_LColor);
  const QString frameKey = common::keyName(taxSeparate() ? IniKey::Mitumori_Tax_HColor : IniKey::Mitumori_HColor);
  // The tax-separate sheet has colours of its own when its settings are
  // empty; an empty frame colour on the other sheet leaves the frames out.
  const bool ownDefaults = taxSeparate();
  const QColor panel = ownDefaults && context_.setting(panelKey).isEmpty() ? platform::colourFromBgr(kCream)
                                                                           : colourSetting(panelKey, kCream);
  const QString frameText = context_.setting(frameKey);
  const bool framed = ownDefaults || !frameText.isEmpty();
  const QColor frame = ownDefaults && frameText.isEmpty() ? platform::colourFromBgr(kGrey)
                       : framed ? colourSetting(frameKey, ownDefaults ? kGrey : kOlive)
                                : QColor();
  run.item(sheetitem::Title).backColour = panel;
  for (int n = 1; n <= kPanelCount; ++n) run.item(sheetitem::panel(n)).backColour = panel;
  for (int n = 1; n <= kFrameCount; ++n) {
    ReportItem& item = run.item(sheetitem::frame(n));
    item.visible = framed;
    if (framed) item.backColour = item.lineColour = frame;
  }
}

// On the tax-included sheet the selling price is the printed t5_7 less the printed t5_6, e.g.
// 2,664,110 − 154,110 = 2,510,000; the tax-separate sheet sets it in fillTaxSeparate instead. The
// tax-free text goes last, so it overrides l62 on either sheet.
void EstimateFill::fill(ReportRun& run) {
  if (!taxSeparate()) run.item(sheetitem::SellingPrice).text = printed(shown(run, "t5_7") - shown(run, "t5_6"));
  fillCaptions(run);
  fillVehicle(run);
  fillWarranty(run);
  fillContactAndChecks(run);
  fillPlan(run);
  if (taxSeparate()) fillTaxSeparate(run);
  fillOptionLines(run);
  if (number("tax").isZero()) run.item("l62").text = kTaxFree;
}

// The discount caption changes only for a non-zero t5_2. A zero month count prints nothing. l63 is
// always hidden, and the address joins t3_4 and t3_5 with a space even when one of them is empty.
void EstimateFill::fillCaptions(ReportRun& run) {
  if (!number("t5_2").isZero())
    run.item(sheetitem::DiscountCaption).text = context_.setting(common::keyName(common::IniKey::System_Nebiki_Na));
  QString carTax = columnText("t14_7");
  if (!number("t6_1").isZero()) carTax += " " + columnText("t6_1") + QStringLiteral("月登録");
  run.item(sheetitem::CarTaxCaption).text = carTax;
  const auto months = [this](const QString& col) {
    return number(col).isZero() ? QString() : QStringLiteral("（ ") + columnText(col) + QStringLiteral(" ヶ月 ）");
  };
  run.item(sheetitem::WeightTaxMonths).text = months("t6_4");
  run.item(sheetitem::InsuranceMonths).text = months("t6_5");
  run.item("l63").visible = false;
  run.item(sheetitem::Address).text = columnText("t3_4") + " " + columnText("t3_5");
}

// A caption hides when its bound item printed nothing; the item itself stays. The mileage caption,
// value and unit all hide when t4_5 prints exactly one character.
void EstimateFill::fillVehicle(ReportRun& run) {
  const struct {
    QString caption, column;
  } pairs[] = {{sheetitem::ChassisCaption, "t4_1"},
               {sheetitem::ColourCaption, "t3_12"},
               {sheetitem::ModelCaption, "t3_11"},
               {sheetitem::FirstYearCaption, "t4_6"}};
  for (const auto& p : pairs)
    if (run.item(p.column).text.isEmpty()) run.item(p.caption).visible = false;
  if (run.item("t4_5").text.size() == 1) hide(run, {sheetitem::MileageCaption, "t4_5", sheetitem::MileageUnit});
}

// An op1_2 of 1 prints "保証あり" and 2 prints "保証なし"; any other value hides all six warranty items.
// An empty t4_2 is filled from com1 and stays empty for a choice that maintenanceStateText does
// not know.
void EstimateFill::fillWarranty(ReportRun& run) {
  const Number choice = number("op1_2");
  if (choice != 1 && choice != 2) {
    hide(run, {sheetitem::Warranty, "t4_3", sheetitem::WarrantyMonthsUnit, "t4_4", sheetitem::WarrantyDistanceUnit,
               "t4_2"});
    return;
  }
  run.item(sheetitem::Warranty).text = choice == 1 ? QStringLiteral("保証あり") : QStringLiteral("保証なし");
  if (number("t4_3").isZero()) hide(run, {"t4_3", sheetitem::WarrantyMonthsUnit});
  if (run.item("t4_4").text.size() == 1) hide(run, {"t4_4", sheetitem::WarrantyDistanceUnit});
  ReportItem& contents = run.item("t4_2");
  if (contents.text.isEmpty()) contents.text = maintenanceStateText(columnText("com1"));
}

// Check boxes chk1 to chk9 are ticked for any non-zero column, negative ones included.
void EstimateFill::fillContactAndChecks(ReportRun& run) {
  for (int n = 1; n <= 7; ++n)
    run.item(sheetitem::company(n)).text = context_.setting(common::keyName(common::kMyCompanyCompany.at(n)));
  for (int n = 1; n <= 9; ++n) {
    const QString col = "chk" + QString::number(n);
    run.item(col).checked = !number(col).isZero();
  }
}

// A zero count hides that row's two captions; the count items themselves stay.
void EstimateFill::fillPlan(ReportRun& run) {
  const struct {
    QString count, x, times;
  } rows[] = {{"t10_5", sheetitem::BonusX, sheetitem::BonusTimes},
              {"t10_7", sheetitem::FirstX, sheetitem::FirstTimes},
              {"t10_9", sheetitem::RegularX, sheetitem::RegularTimes}};
  for (const auto& r : rows)
    if (number(r.count).isZero()) hide(run, {r.x, r.times});
}

// Every line is written, so the design's texts for these items never print.
void EstimateFill::fillOptionLines(ReportRun& run) {
  for (int n = 1; n <= kSheetOptionLines; ++n) {
    const PrintLine line = context_.lines.line(n);
    run.item(sheetitem::optionName(n)).text = line.text;
    run.item(sheetitem::optionAmount(n)).text = printed(line.amount);
  }
}

// The inputs mix tax-included row amounts with l109, t8_8 and t5_7 read back as printed; none of
// those three is rewritten. At rate 0.1, a delivery price of 2,400,000 prints as 2,181,818 without
// tax and 218,182 as its tax, which matches the screen's Label58.
void EstimateFill::fillTaxSeparate(ReportRun& run) {
  TaxSeparateInputs in;
  in.rate = number("tax");
  in.bodyPrice = number("t5_1");
  in.discount = number("t5_2");
  in.deliveryPrice = number("t5_3");
  in.options = number("t5_4");
  in.freeRow = number("t5_5");
  in.feesTotal = number("t5_6");
  for (int i = 0; i < 12; ++i) in.taxableFees[i] = number("t7_" + QString::number(i + 1));
  in.taxesAndInsurance = shown(run, "l109");
  in.nonTaxableFees = shown(run, "t8_8");
  in.cashPrice = shown(run, "t5_7");
  in.accessoriesWithoutTax = context_.lines.accessoriesWithoutTax;
  in.specialsWithoutTax = context_.lines.specialsWithoutTax;
  const TaxSeparateAmounts out = computeTaxSeparate(in);

  const std::pair<QString, QString> texts[] = {
      {"t5_1", out.bodyPrice},   {"t5_2", out.discount},      {"t5_3", out.deliveryPrice},
      {"l58", out.deliveryTax},  {"t5_4", out.options},       {sheetitem::OptionsTotal, out.options},
      {"l59", out.optionsTax},   {"t5_5", out.freeRow},       {"l60", out.freeRowTax},
      {"t7_13", out.taxableFeesSum}, {"t5_6", out.feesTotal}, {sheetitem::FeesTotal, out.feesTotal},
      {"l61", out.feesTax},      {sheetitem::TotalTax, out.totalTax}, {sheetitem::SellingPrice, out.sellingPrice},
  };
  for (const auto& [item, text] : texts) run.item(item).text = text;
  for (int i = 0; i < 12; ++i) run.item("t7_" + QString::number(i + 1)).text = out.taxableFees[i];
}

}  // namespace

// Matching is exact, including the leading number and the full-width parentheses of the screen's
// list.
QString maintenanceStateText(const QString& choice) {
  static const std::pair<const char16_t*, const char16_t*> states[] = {
      {u"1、実施済", u"整備状況  実施済"},
      {u"2、納車時に実施 整備料（含む）", u"整備状況 実施 整備料(含む)"},
      {u"3、納車時に実施 整備料（含まない）", u"整備状況 実施 整備料(含まない)"},
      {u"4、整備なし 要整備箇所（有）", u"整備なし 要整備箇所(有)"},
      {u"5、整備なし 要整備箇所（無）", u"整備なし 要整備箇所(無)"},
  };
  for (const auto& [shownOnScreen, printedText] : states)
    if (choice == QString::fromUtf16(shownOnScreen)) return QString::fromUtf16(printedText);
  return QString();
}

// The fill lives only for the runSheet call, so the references it holds to the context and the
// slip stay valid.
SheetRun runEstimateSheet(EstimateSheet sheet, const EstimateSheetContext& context,
                          const platform::report::ReportRows& slip) {
  EstimateFill fill(sheet, context, slip);
  return platform::report::runSheet(estimateSheetDesign(sheet), fill, &slip, context.setting);
}

}  // namespace slips
