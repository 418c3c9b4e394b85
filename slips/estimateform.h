#pragma once
// The estimate screen's window as a control table (twips), in the order of
// its layout list: each frame before its contents, the list's 232 controls
// first, then the working labels and the status bar.
#include <QStringList>

#include "platform/forms.h"
#include "slips/slipscreenstart.h"

namespace slips {

inline constexpr int kEstimateLayoutControls = 232;  // scaled by the geometry
inline constexpr int kEstimateLayoutWithFont = 230;  // of which with a scaled font

platform::forms::FormSpec estimateForm();

// The working labels, hidden unless registry Deve is "True" (Label62 of the
// amounts frame is visible anyway).
const QStringList& estimateWorkingLabels();

// The tab order the estimate and the sale share, from the slip's kind
// through the trade-in's boxes; each screen's own controls follow it.
const QStringList& slipSharedTabOrder();

}  // namespace slips
