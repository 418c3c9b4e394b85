#pragma once
// Byte limits of the slip screens' text boxes, counted in Shift-JIS bytes.
// Each box of the table carries its cut rule (CutRule), taken from its
// kind: half the limit in characters or the longest beginning that fits.
// Either way the over-long message shows; some boxes then take the focus
// back.
#include <QString>

#include <map>

#include "common/bytelimit.h"

#include "slips/slipfamily.h"

namespace slips {

using common::ByteLimit;
using common::cutToLimit;
using common::kTooLongMessage;

// The limits of the kind's boxes by box name.
std::map<QString, ByteLimit> byteLimits(const SlipFamily& kind);

}  // namespace slips
