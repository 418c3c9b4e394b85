#pragma once
// The two estimate sheets as layout tables: one A4 page across, one detail
// band holding the slip's areas (title, customer, vehicle, amounts, trade-in
// vehicle, fees, payment terms and plan, required documents, option lines,
// contact). Both share the design; the tax-separate sheet has a row for the
// total consumption tax, computes its amounts instead of binding them, and
// heads its tax column "消費税額".
#include <QString>
#include <QStringList>

#include "platform/report/layout.h"
#include "platform/report/sheet.h"

namespace slips {

enum class EstimateSheet {
  TaxIncluded,  // 横見積
  TaxSeparate,  // 外税横見積
};

QString sheetName(EstimateSheet sheet);

// Items the sheet's steps read or change, by name.
namespace sheetitem {
inline const QString Title = QStringLiteral("Title");
inline const QString Sama = QStringLiteral("Sama");
inline const QString Address = QStringLiteral("Address");
inline const QString Picture = QStringLiteral("Image1");
inline const QString ChassisCaption = QStringLiteral("lblChassis");
inline const QString ColourCaption = QStringLiteral("lblColour");
inline const QString ModelCaption = QStringLiteral("lblModel");
inline const QString FirstYearCaption = QStringLiteral("lblFirstYear");
inline const QString MileageCaption = QStringLiteral("lblMileage");
inline const QString MileageUnit = QStringLiteral("lblKm");
inline const QString Warranty = QStringLiteral("lblWarranty");
inline const QString WarrantyMonthsUnit = QStringLiteral("lblMonths");
inline const QString WarrantyDistanceUnit = QStringLiteral("lblWarrantyKm");
inline const QString DiscountCaption = QStringLiteral("lblDiscount");
inline const QString SellingPrice = QStringLiteral("Selling");
inline const QString TotalTax = QStringLiteral("TaxTotal");
inline const QString FeesTotal = QStringLiteral("FeesTotal");
inline const QString OptionsTotal = QStringLiteral("OptionsTotal");
inline const QString CarTaxCaption = QStringLiteral("lblCarTax");
inline const QString WeightTaxMonths = QStringLiteral("lblWeightMonths");
inline const QString InsuranceMonths = QStringLiteral("lblInsuranceMonths");
inline const QString BonusX = QStringLiteral("lblBonusX");
inline const QString BonusTimes = QStringLiteral("lblBonusTimes");
inline const QString FirstX = QStringLiteral("lblFirstX");
inline const QString FirstTimes = QStringLiteral("lblFirstTimes");
inline const QString RegularX = QStringLiteral("lblRegularX");
inline const QString RegularTimes = QStringLiteral("lblRegularTimes");
inline const QString TaxHeading = QStringLiteral("lblTaxHead");
QString optionName(int line);    // "OpName1" .. "OpName26"
QString optionAmount(int line);  // "OpKin1" ..
QString company(int line);       // "Company1" .. "Company7"
QString panel(int n);            // "Panel1" .. "Panel12"
QString frame(int n);            // "Frame1" .. "Frame9"
}  // namespace sheetitem

inline constexpr int kPanelCount = 12;
inline constexpr int kFrameCount = 9;
inline constexpr double kSheetBandWidth = 16215;
inline constexpr double kSheetBandHeight = 11190;

// The vehicle items right of the picture frame, and how far they move left
// when the slip has no picture.
const QStringList& itemsBesidePicture();
inline constexpr double kPictureShift = 2980;

// The sheet's layout table and where its page set-up is kept.
const platform::report::SheetDesign& estimateSheetDesign(EstimateSheet sheet);
// The designed sheet (page set-up as setup writes it; the run reads its own).
platform::report::ReportLayout estimateSheetLayout(EstimateSheet sheet);
// Setup's values of the page set-up, which stand in for unreadable ones.
platform::report::PageSetup estimatePageSetupDefaults();

}  // namespace slips
