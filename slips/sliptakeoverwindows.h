#pragma once
// The pick-up windows as a slip screen opens them for its take-overs, its
// tax frame and its option lines. Each screen gets the windows of its own
// host profile; tests put answering stand-ins in their place.
//
//   SlipPickWindows windows = slipPickWindows(estimateFamily());
//   pickers::pickContext().Win_Mode = "tok";
//   windows.masterLookup();
#include <functional>

#include "pickers/host.h"
#include "slips/slipfamily.h"
#include "slips/slipworkrecord.h"

namespace slips {

struct SlipPickWindows {
  std::function<void()> slipList;                          // 窓
  std::function<void()> masterLookup;                      // tokui
  std::function<void(pickers::HostLabels&)> optionLines;   // op
  std::function<void(pickers::HostLabels&)> taxInsurance;  // tax_op
};

// The windows' view of the screen of `family`, with the saved slips of every
// kind for 窓.
pickers::HostProfile pickHostOf(const SlipFamily& family);
// The real windows, shown modally for the screen of `family`.
SlipPickWindows slipPickWindows(const SlipFamily& family);

// The labels the windows read, as the slip on screen holds them: Label999
// the slip number, Label70 the tax row's key, Label71 / Label72 the option
// totals.
pickers::HostLabels hostLabelsOf(const SlipWorkRecord& record);

}  // namespace slips
