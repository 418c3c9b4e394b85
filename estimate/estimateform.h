#pragma once
// The estimate screen's window as a control table (twips), in the order of
// its layout list: each frame before its contents, the list's 232 controls
// first, then the working labels and the status bar.
#include <QStringList>

#include "platform/forms.h"

namespace slips {

inline constexpr int kEstimateLayoutControls = 232;  // scaled by the geometry
inline constexpr int kEstimateLayoutWithFont = 230;  // of which with a scaled font

platform::forms::FormSpec estimateForm();

// The working labels, hidden unless registry Deve is "True" (Label62 of the
// amounts frame is visible anyway).
const QStringList& estimateWorkingLabels();

// Payment rows of the amounts frame, widened when pictures are off.
inline const QStringList kPaymentCaptions = {"Label102", "Label103", "Label104", "Label105", "Label39"};
inline const QStringList kPaymentBoxes = {"Text5(8)", "Text5(9)", "Text5(10)", "Text5(11)", "Label40"};
inline constexpr int kWidePaymentCaptionWidth = 1755;
inline constexpr int kWidePaymentBoxLeft = 2040;
inline constexpr int kWidePaymentBoxWidth = 2400;

}  // namespace slips
