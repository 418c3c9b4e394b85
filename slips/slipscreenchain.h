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

struct ChainStep {
  QString box;
  QString enter, down, up;
};

using common::ChainKey;

// The chain of the kind's screen.
std::vector<ChainStep> focusChain(const SlipFamily& kind);
// Where `key` typed into `box` sends the focus; empty: the key is not the
// chain's and stays with the box. Enter always has a target (the box itself
// when it goes nowhere), so it never reaches a box of the chain.
QString chainTarget(const std::vector<ChainStep>& chain, const QString& box, ChainKey key);

// "Text5(3)".
QString boxName(const char* array, int index);

}  // namespace slips
