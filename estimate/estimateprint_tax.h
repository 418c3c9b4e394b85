#pragma once
// The amounts of the tax-separate estimate sheet. Every amount is printed
// "#,###" and later steps read the printed text back, so each tax is the
// tax-included amount less the printed amount without tax and the printed
// columns add up.
#include <QString>

#include <array>

#include "common/values.h"

namespace slips {

// What the sheet starts from: the slip's amounts with tax included, as
// numbers, and the option sums without tax that the print lines kept.
struct TaxSeparateInputs {
  common::Number rate;
  common::Number bodyPrice;       // t5_1
  common::Number discount;        // t5_2
  common::Number deliveryPrice;   // t5_3
  common::Number options;         // t5_4
  common::Number freeRow;         // t5_5
  common::Number feesTotal;       // t5_6
  std::array<common::Number, 12> taxableFees;  // t7_1 .. t7_12
  common::Number taxesAndInsurance;  // l109
  common::Number nonTaxableFees;     // t8_8
  common::Number cashPrice;          // t5_7
  common::Number accessoriesWithoutTax;
  common::Number specialsWithoutTax;
};

// The printed texts ("" for zero).
struct TaxSeparateAmounts {
  QString bodyPrice;
  QString deliveryPrice, deliveryTax;
  QString discount;
  QString options, optionsTax;
  QString freeRow, freeRowTax;
  std::array<QString, 12> taxableFees;
  QString taxableFeesSum;
  QString feesTotal, feesTax;
  QString totalTax;
  QString sellingPrice;
};

TaxSeparateAmounts computeTaxSeparate(const TaxSeparateInputs& in);

}  // namespace slips
