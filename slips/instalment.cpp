#include "slips/instalment.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace slips {
namespace {

// 1 − (1 + r)^−n.
long double repaidShare(long double r, long double n) {
  if (r > -1) return -std::expm1(-n * std::log1p(r));  // exact even for small rates
  const long double growth = std::pow(1 + r, n);
  if (growth == 0 || !std::isfinite(growth)) throw std::domain_error("no power");
  return 1 - 1 / growth;
}

// The payments added up, cut to whole yen. The sum is exact in theory; a
// floating-point result a hair below a whole number (1,003,249.9999999 for an
// exact 1,003,250) is taken as that number before cutting.
long double cutToYen(long double total) {
  const long double nearest = std::nearbyint(total);
  const long double tolerance = 1e-9L + std::fabs(total) * 1e-15L;
  return std::fabs(total - nearest) <= tolerance ? nearest : std::trunc(total);
}

}  // namespace

common::Number instalmentFee(const common::Number& principal,
                             const common::Number& annualRatePercent, const common::Number& count) {
  const long double p = principal.toLongDouble();
  const long double r = (annualRatePercent / 1200).toLongDouble();
  const long double n = count.toLongDouble();

  const long double share = repaidShare(r, n);
  if (share == 0 || !std::isfinite(share)) throw std::domain_error("no payment");
  const long double total = p * r / share * n;
  if (!std::isfinite(total)) throw std::domain_error("no payment");

  const long double whole = cutToYen(total);
  if (std::fabs(whole) >= static_cast<long double>(std::numeric_limits<long long>::max()))
    throw std::overflow_error("fee out of range");
  return common::Number(static_cast<long long>(whole)) - principal;
}

}  // namespace slips
