/*
 * Binds the sale's own steps to one slip window. The constructor sets the stock write-back as the
 * save's after-save step and points the print action at PrintB_Click, and the destructor clears
 * both.
 */
#include "sale/salesaveprint.h"

#include "sale/ordersheet.h"
#include "sale/salewriteback.h"

namespace slips {

SaleSaveAndPrint::SaleSaveAndPrint(SlipWindow& window, platform::report::SheetOutput* output) : window_(window), output_(output) {
  window_.slip().setAfterSave(saleStockWriteBack);
  window_.actions().PrintB_MouseUp = [this](int) { PrintB_Click(); };
}

SaleSaveAndPrint::~SaleSaveAndPrint() {
  window_.actions().PrintB_MouseUp = {};
  window_.slip().setAfterSave({});
}

platform::report::SheetOutput& SaleSaveAndPrint::output() {
  if (output_) return *output_;
  // Made the first time it is needed, on the window's form, and then kept; a non-null output_
  // always comes first.
  if (!ownOutput_) ownOutput_ = std::make_unique<platform::report::DesktopSheetOutput>(&window_.form());
  return *ownOutput_;
}

void SaleSaveAndPrint::PrintB_Click() {
  // The sheet prints the work row: it must hold what the screen shows.
  SlipWorkRecord& record = window_.slip().record();
  // When writing the work row fails, nothing prints.
  if (!record.Writ_p()) return;
  printOrderSheet(orderSheetScreenOf(record, window_.model().text(QStringLiteral("Label12"))), output());
}

}  // namespace slips
