#pragma once
// The new-car screen's window: the estimate's controls and places, with the
// frame names of the new-car design, the copy button "複写 F2" where the
// estimate has its print button (which stays, hidden), its own size and
// background, and no Label73.
#include <QStringList>

#include "slips/slipwindow.h"

namespace slips {

inline constexpr int kNewCarLayoutControls = 232;  // scaled by the geometry
inline constexpr int kNewCarLayoutWithFont = 229;  // the picture and the two grids keep their font
inline constexpr qint64 kNewCarBackColour = 0xFFC0C0;

platform::forms::FormSpec newCarForm();
// The working labels, shown only in developer mode.
const QStringList& newCarWorkingLabels();
SlipWindowForm newCarWindowForm();

}  // namespace slips
