#pragma once
// The slip counters are the settings table's number counters (common/counter.h).
#include "common/counter.h"

namespace slips {

using common::readCounter;
using common::slipNumberText;
using common::writeCounter;

}  // namespace slips
