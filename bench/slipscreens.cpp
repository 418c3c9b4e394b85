/*
 * Keeps one table of the three slip screen kinds, each pairing a slip family with its form builder
 * and a factory that makes a fresh window, and finds a kind by its family's program key.
 */
#include "bench/slipscreens.h"

#include <vector>

#include "estimate/estimatescreen.h"
#include "newcar/newcarform.h"
#include "newcar/newcarscreen.h"
#include "sale/saleform.h"
#include "sale/salescreen.h"
#include "slips/estimateform.h"
#include "slips/slipfamily.h"

namespace bench {

namespace {

const std::vector<SlipScreenKind>& slipScreens() {
  static const std::vector<SlipScreenKind> kinds = {
      {slips::estimateFamily(), slips::estimateForm,
       []() -> std::unique_ptr<slips::SlipWindow> { return std::make_unique<slips::EstimateScreen>(); }},
      {slips::saleFamily(), slips::saleForm,
       []() -> std::unique_ptr<slips::SlipWindow> { return std::make_unique<slips::SaleScreen>(); }},
      {slips::newCarFamily(), slips::newCarForm,
       []() -> std::unique_ptr<slips::SlipWindow> { return std::make_unique<slips::NewCarScreen>(); }}};
  return kinds;
}

}  // namespace

const SlipScreenKind& slipScreen(const QString& programKey) {
  for (const SlipScreenKind& k : slipScreens())
    if (k.family.programKey == programKey) return k;
  // A key that matches no family falls back to the first entry, the estimate, so the caller gets a
  // kind for any key.
  return slipScreens().front();
}

}  // namespace bench
