/*
 * Builds the estimate's slip window from the estimate form's control table, layout constants and
 * working labels, and keeps Label62 always shown.
 */
#include "estimate/estimatescreen.h"

#include "estimate/estimateactions.h"
#include "slips/estimateform.h"
#include "slips/slipprogram.h"

namespace slips {

SlipWindowForm estimateWindowForm() {
  return {.spec = estimateForm(),
          .layoutControls = kEstimateLayoutControls,
          .layoutWithFont = kEstimateLayoutWithFont,
          .workingLabels = estimateWorkingLabels(),
          .alwaysShown = {QStringLiteral("Label62")}};
}

EstimateScreen::EstimateScreen() : SlipWindow(estimateFamily(), estimateWindowForm()) {}

// Runs the shared slip program with this screen and EstimateActions.
int runEstimate(int argc, char** argv) { return runSlipProgram<EstimateScreen, EstimateActions>(argc, argv); }

}  // namespace slips
