#include "estimate/estimateprint_output.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/report/preview.h"

namespace slips {

DesktopSheetOutput::DesktopSheetOutput(QWidget* parent) : parent_(parent) {}

DesktopSheetOutput::~DesktopSheetOutput() = default;

bool DesktopSheetOutput::choosePrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), parent_);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  picked_ = std::move(printer);
  return true;
}

void DesktopSheetOutput::preview(const platform::report::PageModel& model) {
  platform::report::showPreview(model, parent_);
}

platform::report::PrintOutcome DesktopSheetOutput::print(const platform::report::PageModel& model) {
  // A sheet that names its own printer keeps it; otherwise the printer
  // picked for this print stands in for the default one.
  if (picked_ && model.setup.printerName.isEmpty()) {
    platform::report::configurePrinter(*picked_, model.setup);
    return platform::report::printOn(*picked_, model);
  }
  return platform::report::printReport(model, false, parent_);
}

}  // namespace slips
