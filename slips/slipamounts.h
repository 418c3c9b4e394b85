#pragma once
// The amounts of a slip: price, discount, taxes, insurance, fees, recycling,
// trade-in, cash sale amount, included consumption tax, profit, total payment
// and the instalment plan. The estimate, sale and new-car screens share it,
// each with its variant.
//
// The model holds every box as the text the screen shows. Each calculation
// reads the boxes it needs through N_chk and writes its results back in their
// display formats, so a step that follows another works on the shown, rounded
// result. Section sums round a half to the even neighbour; the formats round a
// half away from zero. Amounts are exact.
//
// The calculations keep the procedure names the screens know them by. Each
// entry point ends in one run of Total_Calc_p (Recycle_Calc_p in two). The
// work record follows through the writer callback: Total_Calc_p asks for the
// plan section and for its own result columns, Sitadori_Calc_p for the amount
// section. A number that does not fit throws std::overflow_error (std::domain_error
// for a rate of -100 %) to the caller, except in Kappu_Calc_p, which handles
// every failure itself.
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

#include "common/amountbox.h"
#include "common/values.h"
#include "slips/slipfields.h"
#include "slips/slipvariant.h"

namespace slips {

// Which part of the work record a calculation asks to be written.
enum class SlipWriter {
  Amounts,  // the amount section, then the trade-in section (Writ5_p)
  Plan,     // the instalment plan section (Writ10_p)
  Totals,   // l58 to l63, l40, l43 and t15
};

// The vehicle type that makes a slip tax-exempt.
inline constexpr char16_t kWelfareVehicle[] = u"福祉車両";
// The tax kind (common::taxkind) of a slip's vehicle type (its yobi1): a
// slip's rate always follows its own type, never the type of another slip.
int taxKindOfType(QStringView vehicleType);
// The largest amount a box takes, either sign: the system's one range.
inline constexpr long long kAmountLimit = common::kAmountLimit;
inline constexpr const char16_t* kAmountTooLargeMessage = common::kAmountRangeMessage;
inline constexpr char16_t kInstalmentFailedMessage[] = u"割賦計算が出来ません。";
using common::kNotANumberMessage;
inline constexpr char16_t kPlanCountMessage[] = u"支払回数は１以上の整数で入力してください。";
using common::kPlanRateMessage;
inline constexpr char16_t kPlanBonusMessage[] =
    u"ボーナス加算額は０以上、回数は０以上の整数で入力してください。";

// A box the screen works out from other boxes and every write works out
// again, so that a figure typed there would be counted on the screen and
// then lost: the fund-management fee (the recycling section's), the
// recycling deposit, the two fee-section totals and the fee total. The
// trade-in credit is not one: a credit typed sets the trade-in price that
// yields it.
bool isWorkedOutBox(SlipField field);
// A box the calculations write a result into, whatever it held: the
// worked-out boxes, the shop price (from the price and discount), the cash
// sale amount, the trade-in credit, the instalment fee and the plan's
// principal and payments. An amount there follows from the boxes typed.
bool isResultBox(SlipField field);

class SlipAmounts {
 public:
  explicit SlipAmounts(const SlipVariant& variant);

  const QString& text(SlipField field) const { return texts_[int(field)]; }
  void setText(SlipField field, const QString& text) {
    QString& held = texts_[int(field)];
    if (held == text && held.isNull() == text.isNull()) return;
    held = text;
    read_[int(field)].reset();
    ++version_;
  }
  // The box as a number (N_chk of its text), read once per text: a
  // recalculation reads the same boxes many times.
  common::Number value(SlipField field) const {
    std::optional<common::Number>& read = read_[int(field)];
    if (!read) read = common::N_chk(text(field));
    return *read;
  }

  // Every box's text at once, to put back after a key that was undone.
  const std::array<QString, kSlipFieldCount>& texts() const { return texts_; }
  void setTexts(const std::array<QString, kSlipFieldCount>& texts) {
    texts_ = texts;
    read_ = {};
    ++version_;
  }

  // The instalment flag: the plan is computed only while it is on.
  bool kappuOn() const { return kappuOn_; }
  void setKappuOn(bool on) {
    if (on == kappuOn_) return;
    kappuOn_ = on;
    ++version_;
  }

  // `tax` := the rate of the slip date, 0 for a welfare vehicle.
  void setTaxRate(const QDate& slipDate, const QString& vehicleType);

  // Called with each part of the work record to be written.
  void setWriter(std::function<void(SlipWriter)> writer) { writer_ = std::move(writer); }

  // Leaving an amount box: a text that is no number, an amount beyond
  // ±kAmountLimit (common::refuseBeyondRange: not the one the box held on
  // entry) or a plan value that cannot be (planFault) shows its message,
  // puts `entryText` back and gives false, so the plan is left as it was;
  // otherwise the box shows its amount formatted ("#,###"; the rate
  // "#,##0.0").
  bool leaveAmountBox(SlipField field, const QString& entryText);

  // Section sums.
  void Tax_Sum_p();        // l109 := taxes and insurance; then Fee_Total_p
  void Fee7_Sum_p();       // t7_13 := taxable fees; then Fee_Total_p
  void Fee8_Sum_p();       // t8_8 := non-taxable fees; then Fee_Total_p
  void Fee_Total_p();      // t5_6 := l109 + t7_13 + t8_8; then ReCalcAll_p
  void Sitadori_Calc_p();  // l38, t5_10 := trade-in total; ReCalcAll_p; writes Amounts
  void Recycle_Calc_p();   // t8_4 := recycling fees, Fee8_Sum_p; t7_6 := t13_5, Fee7_Sum_p
  // The main recalculation and its entry points.
  void ReCalcAll_p() { ReCalc_p(); }
  void ReCalc_p() { Total_Calc_p(); }
  void Total_Calc_p();
  // The instalment plan: t5_11 and t10_6 to t10_9 (and l40 on the sale).
  void Kappu_Calc_p();
  // What the full write of a slip calculates first: Sitadori_Calc_p,
  // Recycle_Calc_p, Tax_Sum_p, Fee7_Sum_p, Fee8_Sum_p.
  void recalcBeforeWrite();

 private:
  const char16_t* planFault(SlipField field) const;
  common::Number sectionSum(std::initializer_list<SlipField> fields) const;
  common::Number sectionSum(SlipField first, SlipField last) const;
  void show(SlipField field, const common::Number& value, QStringView pattern);
  void showYen(SlipField field, const common::Number& value);
  common::Number includedTax(const common::Number& amount) const;
  void showIncludedTaxes();
  void showTotalPaymentWithFee();
  void write(SlipWriter part) const;

  SlipVariant variant_;
  std::array<QString, kSlipFieldCount> texts_;
  mutable std::array<std::optional<common::Number>, kSlipFieldCount> read_;  // value() of each text
  bool kappuOn_ = false;
  std::function<void(SlipWriter)> writer_;
  // Every change of a text or of the instalment flag counts here. The main
  // recalculation works out its boxes from the boxes alone, and what it
  // gives them it would give them again: a run that finds the count where
  // its last run left it (one that showed no box) has nothing to change.
  quint64 version_ = 0;
  std::optional<quint64> calculated_;  // the count as the last run left it
  bool planFailed_ = false;            // Kappu_Calc_p showed its box
};

}  // namespace slips
