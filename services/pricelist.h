#pragma once
// The maker's price list of its printed order forms and the price of an
// order: the list names the price table, the table holds one row per
// prefecture with the book price, two band limits and per band the packing
// and shipping charge and the cash-on-delivery fee.
#include <QByteArray>
#include <QString>

#include <optional>

#include "common/values.h"

namespace services {

// The price table's name in a price list (Shift-JIS text): its last line
// when that has exactly six characters, each a letter, digit, "_" or "-";
// empty otherwise. A line break that ends the file starts no further line.
QString priceTableName(const QByteArray& priceList);

// Suu_GetP: "１冊" … "１０冊" (full-width digits, exactly) → 1 … 10; else 0.
int Suu_GetP(const QString& books);

struct PriceRow {
  common::Number qty, branch1, branch3;
  common::Number delivery[3];
  common::Number cashOnDelivery[3];
};

struct Price {
  common::Number amount, shipping, cashOnDelivery, total;
};

// The price of `books` books (1 to 10): band 1 up to Branch1, band 3 from
// Branch3 on, band 2 between. The total is the sum of the other three as
// shown ("#,##0", a half away from zero).
Price priceOf(const PriceRow& row, int books);

}  // namespace services
