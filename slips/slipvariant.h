#pragma once
// Where the estimate, sale and new-car slips differ in their amounts.

namespace slips {

struct SlipVariant {
  // The trade-in total adds the recycling deposit of the trade-in car.
  bool tradeInAddsDeposit;
  // The total payment is the cash sale amount plus the instalment fee, and the
  // instalment plan sets it too; otherwise it is the cash sale amount less the
  // trade-in credit.
  bool totalPaymentAddsFee;
};

namespace variant {
inline constexpr SlipVariant Estimate{.tradeInAddsDeposit = true, .totalPaymentAddsFee = false};
inline constexpr SlipVariant Sale{.tradeInAddsDeposit = true, .totalPaymentAddsFee = true};
inline constexpr SlipVariant NewCar{.tradeInAddsDeposit = false, .totalPaymentAddsFee = false};
}  // namespace variant

}  // namespace slips
