/*
 * Defines the descriptors of the three slip kinds. Each is built once on its first call from
 * make()'s shared defaults and then overridden where that kind differs. make derives the table
 * names from the given names and a prefix, and sets the default write order, focus boxes and print
 * mode. The sale's descriptor reads the estimate's while it is being built, so the estimate is
 * always initialised first. familyOfProgram picks one of the three by its program key.
 */
#include "slips/slipfamily.h"

#include <algorithm>

namespace slips {
namespace {

using S = Section;

// The saved slip tables, each named here once.
const char kEstimates[] = "mitumori";
const char kSales[] = "tyumon";
const char kNewCars[] = "sinsya";

// The option-line tables come from the prefix: "tyu" gives saved tyumon, tyu_op1, tyu_op2 and work
// tyu_tmp, tyu_t_op1, tyu_t_op2.
SlipFamily make(SlipKind kind, const char* programKey, const char* title, const char* saved, const char* work,
                const char* prefix, const char* dateColumn, common::IniKey counterKey, const SlipVariant& amounts) {
  const QString p = QString::fromLatin1(prefix);
  // Designated initialisers must follow SlipFamily's member order, and members not named keep
  // their defaults. slipListMode starts as the prefix.
  SlipFamily f{.kind = kind,
               .programKey = QString::fromLatin1(programKey),
               .title = QString::fromUtf8(title),
               .saved = {QString::fromLatin1(saved), p + "_op1", p + "_op2"},
               .work = {QString::fromLatin1(work), p + "_t_op1", p + "_t_op2"},
               .dateColumn = QString::fromLatin1(dateColumn),
               .counterKey = counterKey,
               .amounts = amounts,
               .savedSlipsSharingNumbers = {},
               .writeOrder = {S::Head, S::Options, S::Customer, S::UsedCar, S::Taxes, S::TaxableFees,
                              S::NonTaxableFees, S::Plan, S::Staff, S::Recycling},
               .afterTradeIn = QStringLiteral("Combo2"),
               .text12Boxes = {5, 6},
               .slipListMode = p,
               .frames = {}};
  return f;
}

// The frames of the estimate's design, which the sale and the new-car
// record share where they have the section.
SlipFrames estimateFrames() {
  // readOnly is empty and optionsOff is left unset, so no section is read-only and no label turns
  // an option group off.
  return {.customer = QStringLiteral("Frame5"),
          .vehicle = QStringLiteral("Frame6"),
          .tradeIn = QStringLiteral("Frame14"),
          .staff = QStringLiteral("Frame9"),
          .insurer = QStringLiteral("Label87"),
          .taxes = QStringLiteral("Frame1"),
          .options = QStringLiteral("Frame4"),
          .readOnly = {}};
}

}  // namespace

const SlipFamily& estimateFamily() {
  static const SlipFamily f = [] {
    SlipFamily f = make(SlipKind::Estimate, "estimate", "車両見積処理", kEstimates, "mit_tmp", "mit", "mdate",
                        common::IniKey::System_DenNo, variant::Estimate);
    // The estimate and the sale number their slips from one counter.
    f.savedSlipsSharingNumbers = {QString::fromLatin1(kEstimates), QString::fromLatin1(kSales)};
    f.pickHost = &pickers::estimateHost;
    f.picture = picturevariant::Estimate;
    f.frames = estimateFrames();
    f.print = SlipPrint::SheetOfButton;
    return f;
  }();
  return f;
}

const SlipFamily& saleFamily() {
  static const SlipFamily f = [] {
    SlipFamily f = make(SlipKind::Sale, "salesorder", "車両販売処理", kSales, "tyu_tmp", "tyu", "date",
                        common::IniKey::System_DenNo, variant::Sale);
    f.newSlipSetsCreditLimit = true;
    // Calling estimateFamily here builds the estimate first if needed, so the sale shares its list
    // of mitumori and tyumon.
    f.savedSlipsSharingNumbers = estimateFamily().savedSlipsSharingNumbers;
    // Replaces make's order to put the Contract writer between Plan and Staff.
    f.writeOrder = {S::Head, S::Options, S::Customer, S::UsedCar, S::Taxes, S::TaxableFees, S::NonTaxableFees,
                    S::Plan, S::Contract, S::Staff, S::Recycling};
    f.tradeInYearBytes = 12;
    f.afterTradeIn = QStringLiteral("Text11(1)");
    // All seven Text12 boxes are used here, against boxes 5 and 6 on the other screens.
    f.text12Boxes = {1, 2, 3, 4, 5, 6, 7};
    f.checkBoxes = false;
    f.weightTaxLedger = false;
    f.marksSystemNo1 = false;
    f.pickHost = &pickers::salesOrderHost;
    f.picture = picturevariant::Sale;
    // The sale design names its frames as the new-car design does.
    f.frames = {.customer = QStringLiteral("Frame13"),
                .vehicle = QStringLiteral("Frame8"),
                .tradeIn = QStringLiteral("Frame7"),
                .staff = QStringLiteral("Frame5"),
                .insurer = QStringLiteral("Label87"),
                .taxes = QStringLiteral("Frame1"),
                .options = QStringLiteral("Frame4"),
                .readOnly = {},
                .optionsOff = QStringLiteral("Label116"),
                .optionsOffColumn = QStringLiteral("fr11")};
    f.print = SlipPrint::OneSheet;
    f.upperCut = CutRule::LongestThatFits;
    // Leaving any of these four pickers writes the Contract section at once, through pickersWrite.
    f.pickersWritingAtOnce = {"DTPicker2", "DTPicker3", "DTPicker4", "DTPicker5"};
    f.pickersWrite = S::Contract;
    // The take-over reads the estimate's saved tables and shows the number taken over in Text4(7).
    f.takeOverSource = {.button = QStringLiteral("Command2"),
                        .listMode = QStringLiteral("mit"),
                        .tables = estimateFamily().saved,
                        .numberBox = QStringLiteral("Text4(7)"),
                        .stillOffered = pickers::openEstimatesRule()};
    return f;
  }();
  return f;
}

const SlipFamily& newCarFamily() {
  static const SlipFamily f = [] {
    SlipFamily f = make(SlipKind::NewCar, "newcarentry", "新車登録処理", kNewCars, "sin_tmp", "sin", "sdate",
                        common::IniKey::Sinsya_SDenNo, variant::NewCar);
    f.newSlipSetsSdenNo = true;
    f.readOnlyAfterAYear = false;
    // Only its own saved table is listed, since its numbers come from Sinsya_SDenNo rather than
    // the counter the estimate and sale share.
    f.savedSlipsSharingNumbers = {f.saved.slip};
    f.marksSystemNo1 = false;
    f.pickHost = &pickers::newCarEntryHost;
    // Its record list answers the estimate's list request.
    f.slipListMode = QStringLiteral("mit");
    // No customer on this screen: the caret goes to the vehicle name.
    f.focusBox = QStringLiteral("Text3(9)");
    f.picture = picturevariant::NewCar;
    // The new-car design keeps the frame names of its own form.
    f.frames = {.customer = {},
                .vehicle = {},
                .tradeIn = {},
                .staff = QStringLiteral("Frame5"),
                .insurer = QStringLiteral("Label87"),
                .taxes = QStringLiteral("Frame1"),
                .options = QStringLiteral("Frame4"),
                .readOnly = {QStringLiteral("Frame13"), QStringLiteral("Frame9"), QStringLiteral("Frame7")}};
    f.print = SlipPrint::None;
    f.copyKey = true;
    f.gridColumnsAlways = true;
    f.loadedMarksTaxFrame = true;
    // Every over-long text keeps half its limit in characters.
    f.lowerCut = CutRule::HalfLimitInCharacters;
    // No key leads into the customer, used-car and trade-in sections, which
    // take no input here.
    using enum FocusMove::Keys;
    // Up from Text3(9) targets Text3(9) itself, so the focus stays put. Down or Enter from
    // Text3(12) skips straight to Text5(1).
    f.focusMoves = {{"Text3(9)", Up, "Text3(9)"},       {"Text3(12)", DownAndEnter, "Text5(1)"},
                    {"Text5(1)", Up, "Text3(12)"},      {"Text13(5)", DownAndEnter, "Text10(1)"},
                    {"Text12(5)", Up, "Text12(5)"},     {"Text15", Up, "Text15"},
                    {"Text6(0)", Up, "Text6(0)"}};
    f.entryShowsOnlyNumbersPlain = true;
    f.ordinaryTaxKind = 0;
    f.dateLeaveCalculatesTotals = true;
    return f;
  }();
  return f;
}

// Linear search of writeOrder; of these kinds, only the sale's order holds Contract.
bool SlipFamily::has(Section section) const {
  return std::find(writeOrder.begin(), writeOrder.end(), section) != writeOrder.end();
}

// Exact, case-sensitive match. The initializer list calls all three getters, so every descriptor
// is built even when the first one matches.
const SlipFamily* familyOfProgram(const QString& programKey) {
  for (const SlipFamily* f : {&estimateFamily(), &saleFamily(), &newCarFamily()})
    if (f->programKey == programKey) return f;
  return nullptr;
}

}  // namespace slips
