#include "estimate/estimateprint_tax.h"

#include "common/format.h"
#include "slips/shopprice.h"

namespace slips {
namespace {

using common::N_chk;
using common::Number;

QString printed(const Number& value) { return common::formatNumber(value, common::fmt::Yen); }

}  // namespace

TaxSeparateAmounts computeTaxSeparate(const TaxSeparateInputs& in) {
  const Number divisor = Number(1) + in.rate;
  const auto withoutTax = [&divisor](const Number& amount) { return printed(amount / divisor); };
  TaxSeparateAmounts out;

  out.bodyPrice = withoutTax(in.bodyPrice);
  out.deliveryPrice = withoutTax(in.deliveryPrice);
  out.deliveryTax = printed(in.deliveryPrice - N_chk(out.deliveryPrice));
  // The discount is what the body price lost to reach the shop price. A
  // shop price typed without a body price above 0 took no discount: the
  // difference would print the whole shop price as a negative discount.
  if (shopPrice(in.bodyPrice, in.discount, in.deliveryPrice).fromBody) out.discount = printed(N_chk(out.bodyPrice) - N_chk(out.deliveryPrice));

  out.options = printed(in.accessoriesWithoutTax + in.specialsWithoutTax);
  out.optionsTax = printed(in.options - N_chk(out.options));
  out.freeRow = withoutTax(in.freeRow);
  out.freeRowTax = printed(in.freeRow - N_chk(out.freeRow));

  Number feeSum;
  for (size_t i = 0; i < in.taxableFees.size(); ++i) {
    out.taxableFees[i] = withoutTax(in.taxableFees[i]);
    feeSum += N_chk(out.taxableFees[i]);
  }
  out.taxableFeesSum = printed(feeSum);
  out.feesTotal = printed(N_chk(out.taxableFeesSum) + in.taxesAndInsurance + in.nonTaxableFees);
  out.feesTax = printed(in.feesTotal - N_chk(out.feesTotal));

  out.totalTax = printed(N_chk(out.deliveryTax) + N_chk(out.optionsTax) + N_chk(out.freeRowTax) +
                         N_chk(out.feesTax));
  out.sellingPrice = printed(in.cashPrice - N_chk(out.feesTotal) - N_chk(out.totalTax));
  return out;
}

}  // namespace slips
