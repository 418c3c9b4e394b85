#pragma once
// The shop price of a slip: the body price less the discount while a body
// price above 0 is given; otherwise the shop price typed stands, and it took
// no discount. The slip's calculation, the order sheet and the estimate
// sheet all go by it.
#include "common/values.h"

namespace slips {

struct ShopPrice {
  common::Number amount;
  bool fromBody = false;  // worked out from the body price and the discount
};

ShopPrice shopPrice(const common::Number& bodyPrice, const common::Number& discount, const common::Number& typed);

}  // namespace slips
