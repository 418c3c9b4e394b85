/*
 * Connects the estimate screen's print button to printing. The constructor supplies a print-copies
 * dialog when the desktop gives none and installs the button handler, which the destructor
 * removes. On a handled button, the work row is written first, then printed, and the returned
 * lines are shown in Label66 and Label67.
 */
#include "estimate/estimateactions.h"

#include "estimate/estimatescreen.h"
#include "common/printcopies_dialog.h"

namespace slips {

EstimateActions::EstimateActions(EstimateScreen& screen, EstimateDesktop desktop)
    : screen_(screen),
      desktop_(std::move(desktop)),
      shared_(screen, {.showSlipList = desktop_.showSlipList, .chooseFile = desktop_.chooseFile}) {
  if (!desktop_.openPrintCopies)
    desktop_.openPrintCopies = [this](const EstimatePrintJob& job) {
      common::PrintCopiesDialog::showFor(estimateCopies(), job.copies(), output(), &screen_.form());
    };
  screen_.actions().PrintB_MouseUp = [this](int button) { PrintB_MouseUp(button); };
}

// The handler captures this, so it is cleared before the actions object goes away.
EstimateActions::~EstimateActions() { screen_.actions().PrintB_MouseUp = {}; }

// ---- F4 ----

platform::report::SheetOutput& EstimateActions::output() {
  if (desktop_.output) return *desktop_.output;
  // Created only on first use and owned here, when the desktop gives no output.
  if (!ownOutput_) ownOutput_ = std::make_unique<platform::report::DesktopSheetOutput>(&screen_.form());
  return *ownOutput_;
}

void EstimateActions::PrintB_MouseUp(int button) {
  if (!sheetForButton(button)) return;
  // The sheet prints the work row: it must hold what the screen shows. When
  // it cannot be written (its box was shown) nothing is printed.
  if (!screen_.slip().record().Writ_p()) return;
  const std::optional<PrintLines> lines = printEstimate(button, output(), desktop_.openPrintCopies);
  // When printEstimate returns no lines, the labels are left unchanged.
  if (!lines) return;
  SlipScreen& model = screen_.model();
  model.setText(QStringLiteral("Label66"), lines->accessoriesWithoutTax.toPlainText());
  model.setText(QStringLiteral("Label67"), lines->specialsWithoutTax.toPlainText());
  screen_.view().refresh();
}

}  // namespace slips
