#pragma once
// The focus chain of a slip screen as a table: for each box where Enter, Down
// and Up send the focus. A target equal to the box keeps the focus there; an
// empty target leaves the key to the box (the lists of the combo boxes).
// Enter is swallowed by every box of the chain, also where it goes nowhere.
#include <QString>

#include <vector>

#include "common/boxmodel.h"

#include "slips/slipfamily.h"

namespace slips {

using common::ChainKey;
using common::ChainStep;

// The chain of the kind's screen.
std::vector<ChainStep> focusChain(const SlipFamily& kind);
using platform::forms::chainTarget;

}  // namespace slips
