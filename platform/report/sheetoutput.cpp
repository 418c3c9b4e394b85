#include "platform/report/sheetoutput.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/report/preview.h"

namespace platform::report {

namespace {

bool askPrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

DesktopSheetOutput::DesktopSheetOutput(QWidget* parent, PrinterDialog dialog)
    : parent_(parent), dialog_(dialog ? std::move(dialog) : PrinterDialog(askPrinter)) {}

DesktopSheetOutput::~DesktopSheetOutput() = default;

bool DesktopSheetOutput::choosePrinter() {
  picked_.reset();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!dialog_(*printer, parent_)) return false;
  picked_ = std::move(printer);
  return true;
}

void DesktopSheetOutput::endPrint() { picked_.reset(); }

void DesktopSheetOutput::preview(const PageModel& model) {
  showPreview(model, parent_);
}

PrintOutcome DesktopSheetOutput::print(const PageModel& model) {
  // A sheet that names its own printer keeps it; otherwise the printer
  // picked for this print stands in for the default one.
  if (picked_ && model.setup.printerName.isEmpty()) {
    configurePrinter(*picked_, model.setup);
    return printOn(*picked_, model);
  }
  return printReport(model, false, parent_);
}

}  // namespace platform::report
