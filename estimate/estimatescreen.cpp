#include "estimate/estimatescreen.h"

#include "common/application.h"
#include "estimate/estimateactions.h"
#include "estimate/estimateform.h"
#include "platform/msgbox.h"

namespace slips {

SlipWindowForm estimateWindowForm() {
  return {.spec = estimateForm(),
          .layoutControls = kEstimateLayoutControls,
          .layoutWithFont = kEstimateLayoutWithFont,
          .workingLabels = estimateWorkingLabels(),
          .alwaysShown = {QStringLiteral("Label62")}};
}

EstimateScreen::EstimateScreen() : SlipWindow(estimateFamily(), estimateWindowForm()) {}

int runEstimate(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(QStringLiteral("ドルカリオ"));
  EstimateScreen screen;
  EstimateActions actions(screen);
  if (!screen.start()) return 1;
  screen.form().show();
  screen.Focus_p();
  return app.exec();
}

}  // namespace slips
