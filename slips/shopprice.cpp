/*
 * Chooses between a price worked out from the body price and discount and the typed shop price.
 */
#include "slips/shopprice.h"

namespace slips {

ShopPrice shopPrice(const common::Number& bodyPrice, const common::Number& discount, const common::Number& typed) {
  if (bodyPrice > 0) return {bodyPrice - discount, true};
  return {typed, false};
}

}  // namespace slips
