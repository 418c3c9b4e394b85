/*
 * Builds what the pick-up windows of a slip screen need. It makes the screen's host profile with
 * the saved slips of all three kinds listed, the four callbacks that show the windows, and the
 * labels the windows read from the slip's work record.
 */
#include "slips/sliptakeoverwindows.h"

#include "pickers/pickers.h"

namespace slips {

namespace {
pickers::ListedSlips listed(const SlipFamily& family) { return {family.saved.slip, family.dateColumn}; }
}  // namespace

pickers::HostProfile pickHostOf(const SlipFamily& family) {
  pickers::HostProfile host = family.pickHost();
  // Whatever family the screen is, the profile lists the estimates, sale slips and new-car
  // records, each with its family's date column.
  host.slips = {.estimates = listed(estimateFamily()),
                .saleSlips = listed(saleFamily()),
                .newCarRecords = listed(newCarFamily())};
  return host;
}

SlipPickWindows slipPickWindows(const SlipFamily& family) {
  const pickers::HostProfile host = pickHostOf(family);
  // The host is captured by value, so each window keeps the profile as it was built here.
  return {
      .slipList = [host] { pickers::showSlipList(host); },
      .masterLookup = [] { pickers::showMasterLookup(); },
      .optionLines = [host](pickers::HostLabels& labels) { pickers::showOptionLines(host, labels); },
      .taxInsurance = [host](pickers::HostLabels& labels) { pickers::showTaxInsurance(host, labels); },
  };
}

pickers::HostLabels hostLabelsOf(const SlipWorkRecord& record) {
  return {.Label999 = record.slipNumber(),
          .Label70 = record.field(QStringLiteral("l70")),
          .Label71 = record.field(QStringLiteral("l71_kin")),
          .Label72 = record.field(QStringLiteral("l72_kin"))};
}

}  // namespace slips
