#pragma once
// The instalment fee: the interest of a loan repaid in equal monthly payments.
#include "common/values.h"

namespace slips {

// The fee of a loan of `principal` at `annualRatePercent` repaid in `count`
// equal monthly payments: the payments added up and cut to whole yen, less
// the principal. Throws std::domain_error when it cannot be formed (a rate of
// -1200 % or below with a count that is not whole, a payment that is not a
// finite number) and std::overflow_error when it does not fit.
common::Number instalmentFee(const common::Number& principal,
                             const common::Number& annualRatePercent, const common::Number& count);

}  // namespace slips
