#include "platform/report/sheetoutput.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/report/preview.h"
#include "platform/modal.h"

namespace platform::report {

namespace {

bool askPrinter(QPrinter& printer, QWidget* parent) {
  const platform::ModalOwner owner;
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

DesktopSheetOutput::DesktopSheetOutput(QWidget* parent, PrinterDialog dialog, PrintSystemPrinters printers)
    : parent_(parent),
      dialog_(dialog ? std::move(dialog) : PrinterDialog(askPrinter)),
      printers_(std::move(printers)) {}

DesktopSheetOutput::~DesktopSheetOutput() = default;

bool DesktopSheetOutput::choosePrinter() {
  endPrint();
  std::unique_ptr<QPrinter> printer = printers_.open(QString());
  const QString offered = printer->printerName();
  const PrintChoices offeredChoices = printChoices(*printer);
  if (!dialog_(*printer, parent_)) return false;
  clerkChose_ = printsIntoFile(*printer) || printer->printerName() != offered;
  choices_ = changedChoices(offeredChoices, *printer);
  picked_ = std::move(printer);
  return true;
}

void DesktopSheetOutput::endPrint() {
  picked_.reset();
  clerkChose_ = false;
  choices_ = {};
  intoFile_ = PageModel();
}

void DesktopSheetOutput::preview(const PageModel& model) {
  showPreview(model, parent_);
}

PrintOutcome DesktopSheetOutput::print(const PageModel& model) {
  // A printer or file the clerk chose in the dialog serves this print. Left
  // on the printer it offered, a sheet that names its own printer keeps it,
  // and one that names none prints on the printer picked. Either way the
  // print takes what the clerk chose in the dialog for it: its pages, its
  // copies (over the sheet's own count) and their order.
  if (picked_ && (clerkChose_ || model.setup.printerName.isEmpty())) {
    if (!setUpPrinter(*picked_, model.setup)) return PrintOutcome::PaperRefused;
    applyChoices(*picked_, choices_);
    if (!printsIntoFile(*picked_)) return printOn(*picked_, model, printers_.lookup);
    const std::vector<int> order = printedOrder(*picked_, model);
    if (noPageInRange(model, order)) return PrintOutcome::NoPageInRange;
    // The prints of one run follow each other in the file, each with its
    // copies in the order paper has them; each would otherwise replace the
    // one before.
    if (intoFile_.pages.empty()) intoFile_.setup = model.setup;
    for (const int page : order) intoFile_.pages.push_back(model.pages[page]);
    return printEachPageIntoFile(*picked_, intoFile_);
  }
  return printOnSheetsPrinter(model, choices_, printers_);
}

}  // namespace platform::report
