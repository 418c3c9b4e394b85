#include "slips/slipamounts.h"

#include <stdexcept>

#include "common/format.h"
#include "common/valuestax.h"
#include "platform/msgbox.h"
#include "slips/instalment.h"
#include "slips/shopprice.h"

namespace slips {

using common::Number;
using F = SlipField;

SlipAmounts::SlipAmounts(const SlipVariant& variant) : variant_(variant) {}

int taxKindOfType(QStringView vehicleType) {
  return vehicleType == QStringView(kWelfareVehicle) ? common::taxkind::Welfare : common::taxkind::Ordinary;
}

void SlipAmounts::setTaxRate(const QDate& slipDate, const QString& vehicleType) {
  setText(F::tax, common::Zeiritu(slipDate, taxKindOfType(vehicleType)).toPlainText());
}

bool SlipAmounts::leaveAmountBox(SlipField field, const QString& entryText) {
  const auto refuse = [&](const char16_t* message) {
    platform::msgBox(QString::fromUtf16(message));
    setText(field, entryText);
    return false;
  };
  if (common::notAnAmount(text(field))) return refuse(kNotANumberMessage);
  if (QString typed = text(field); common::refuseBeyondRange(typed, entryText)) {
    setText(field, typed);
    return false;
  }
  if (const char16_t* fault = planFault(field)) return refuse(fault);
  show(field, value(field), field == F::t10_2 ? common::fmt::RateGrouped : common::fmt::Yen);
  return true;
}

// What cannot be a plan, in the box being left only, so that no box holds
// the clerk while another is being corrected: a count that is not a whole
// number from 1 (an empty box is no plan yet), a negative rate, a negative
// bonus or a bonus count that is negative or not whole. A negative
// principal, or bonuses above the principal, are planned as computed.
const char16_t* SlipAmounts::planFault(SlipField field) const {
  const Number v = value(field);
  switch (field) {
    case F::t10_3: return !v.isZero() && (v < 1 || !v.isWhole()) ? kPlanCountMessage : nullptr;
    case F::t10_2: return v < 0 ? kPlanRateMessage : nullptr;
    case F::t10_4: return v < 0 ? kPlanBonusMessage : nullptr;
    case F::t10_5: return v < 0 || !v.isWhole() ? kPlanBonusMessage : nullptr;
    default: return nullptr;
  }
}

bool isWorkedOutBox(SlipField field) {
  switch (field) {
    case F::t7_6:
    case F::t8_4:
    case F::t7_13:
    case F::t8_8:
    case F::t5_6: return true;
    default: return false;
  }
}

bool isResultBox(SlipField field) {
  switch (field) {
    case F::t5_3:
    case F::t5_7:
    case F::t5_10:
    case F::t5_11:
    case F::t10_1:
    case F::t10_6:
    case F::t10_7:
    case F::t10_8:
    case F::t10_9: return true;
    default: return isWorkedOutBox(field);
  }
}

// ---- section sums ----

void SlipAmounts::Tax_Sum_p() {
  showYen(F::l109, sectionSum({F::t6_2, F::t6_3, F::t6_6, F::t6_7, F::t6_8, F::com3}));
  Fee_Total_p();
}

void SlipAmounts::Fee7_Sum_p() {
  showYen(F::t7_13, sectionSum(F::t7_1, F::t7_12));
  Fee_Total_p();
}

void SlipAmounts::Fee8_Sum_p() {
  showYen(F::t8_8, sectionSum(F::t8_1, F::t8_7));
  Fee_Total_p();
}

void SlipAmounts::Fee_Total_p() {
  showYen(F::t5_6, sectionSum({F::l109, F::t7_13, F::t8_8}));
  ReCalcAll_p();
}

void SlipAmounts::Sitadori_Calc_p() {
  Number total = value(F::t9_10) - value(F::t9_11);
  if (variant_.tradeInAddsDeposit) total += value(F::t9_12);
  showYen(F::l38, total.roundedHalfEven());
  showYen(F::t5_10, value(F::l38));
  ReCalcAll_p();
  write(SlipWriter::Amounts);
}

void SlipAmounts::Recycle_Calc_p() {
  showYen(F::t8_4, sectionSum(F::t13_1, F::t13_4));
  Fee8_Sum_p();
  showYen(F::t7_6, value(F::t13_5));
  Fee7_Sum_p();
}

void SlipAmounts::recalcBeforeWrite() {
  Sitadori_Calc_p();
  Recycle_Calc_p();
  Tax_Sum_p();
  Fee7_Sum_p();
  Fee8_Sum_p();
}

// ---- the main recalculation ----

// A run over boxes that did not change since the last one (the sums of a
// save run it again after each of them) gives every box what it holds: it
// is skipped, its sections asked to be written all the same.
void SlipAmounts::Total_Calc_p() {
  const bool unchanged = calculated_ == version_;
  if (!unchanged) {
    planFailed_ = false;
    const ShopPrice shop = shopPrice(value(F::t5_1), value(F::t5_2), value(F::t5_3));
    if (shop.fromBody) showYen(F::t5_3, shop.amount);
    showYen(F::t5_7, value(F::t5_3) + value(F::t5_4) + value(F::t5_5) + value(F::t5_6));
    showYen(F::t10_1, (value(F::t5_7) - value(F::t5_8) - value(F::t5_10)).roundedHalfEven());
    Kappu_Calc_p();
  }
  write(SlipWriter::Plan);

  if (!unchanged) {
    if (variant_.totalPaymentAddsFee)
      showTotalPaymentWithFee();
    else
      showYen(F::l40, value(F::t5_7) - value(F::t5_10));

    showIncludedTaxes();

    if (text(F::t15).isEmpty())
      setText(F::l43, QString());
    else
      showYen(F::l43, value(F::t5_3) - value(F::t15));
  }
  // A run whose plan failed shows its box again the next time.
  const std::optional<quint64> reached = planFailed_ ? std::nullopt : std::optional<quint64>(version_);
  write(SlipWriter::Totals);
  calculated_ = reached;
}

// The consumption tax contained in an amount that includes it.
Number SlipAmounts::includedTax(const Number& amount) const {
  return amount - amount / (1 + value(F::tax));
}

void SlipAmounts::showIncludedTaxes() {
  for (const F label : {F::l58, F::l59, F::l60, F::l61, F::l62, F::l63}) setText(label, QString());

  const std::pair<F, F> parts[] = {{F::l58, F::t5_3}, {F::l59, F::t5_4}, {F::l60, F::t5_5}};
  for (const auto& [label, box] : parts)
    if (!value(box).isZero()) show(label, includedTax(value(box)), common::fmt::YenZero);

  const Number taxableFees = (value(F::t5_6) - value(F::l109) - value(F::t8_8)).roundedHalfEven();
  if (!value(F::t5_6).isZero()) show(F::l61, includedTax(taxableFees), common::fmt::YenZero);

  show(F::l62, value(F::l58) + value(F::l59) + value(F::l60) + value(F::l61), common::fmt::YenZero);

  Number tradeIn = (value(F::t5_10) - value(F::t9_12)).roundedHalfEven();
  if (!tradeIn.isZero()) tradeIn = includedTax(tradeIn).roundedHalfEven();
  showYen(F::l63, tradeIn);
}

// ---- the instalment plan ----

void SlipAmounts::Kappu_Calc_p() {
  if (!kappuOn_) return;
  if (value(F::t10_1).isZero() || value(F::t10_2).isZero() || value(F::t10_3).isZero()) {
    setText(F::t5_11, QString());
    showTotalPaymentWithFee();
    return;
  }
  try {
    showYen(F::t5_11, instalmentFee(value(F::t10_1), value(F::t10_2), value(F::t10_3)));
    const Number bonus = value(F::t10_4) * value(F::t10_5);
    const auto due = [&] { return value(F::t10_1) - bonus + value(F::t5_11); };
    const Number count = value(F::t10_3);
    showYen(F::t10_8, (due() / count / 100).truncated() * 100);
    setText(F::t10_9, (count - 1).toPlainText());
    showYen(F::t10_6, due() - (count - 1) * value(F::t10_8));
    setText(F::t10_7, QStringLiteral("1"));
    showTotalPaymentWithFee();
  } catch (const std::exception&) {
    planFailed_ = true;
    platform::msgBox(QString::fromUtf16(kInstalmentFailedMessage));
    setText(F::t5_11, QString());
    showTotalPaymentWithFee();
  }
}

// The sale's total payment: the cash sale amount plus the instalment fee.
void SlipAmounts::showTotalPaymentWithFee() {
  if (variant_.totalPaymentAddsFee) showYen(F::l40, value(F::t5_7) + value(F::t5_11));
}

// ---- helpers ----

Number SlipAmounts::sectionSum(std::initializer_list<SlipField> fields) const {
  Number sum;
  for (const F field : fields) sum += value(field);
  return sum.roundedHalfEven();
}

Number SlipAmounts::sectionSum(SlipField first, SlipField last) const {
  Number sum;
  for (int i = int(first); i <= int(last); ++i) sum += value(SlipField(i));
  return sum.roundedHalfEven();
}

void SlipAmounts::show(SlipField field, const Number& value, QStringView pattern) {
  setText(field, common::formatNumber(value, pattern));
}

void SlipAmounts::showYen(SlipField field, const Number& value) {
  show(field, value, common::fmt::Yen);
}

void SlipAmounts::write(SlipWriter part) const {
  if (writer_) writer_(part);
}

}  // namespace slips
