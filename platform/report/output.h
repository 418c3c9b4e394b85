#pragma once
// Where a laid-out report goes: a PDF file or a printer. A printer named by
// the page set-up, or picked in the print dialog, serves this one print
// only; the desktop's default printer never changes.
#include <QList>
#include <QPageRanges>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/pagemodel.h"

class QPainter;
class QWidget;

namespace platform::report {

// Writes every page to a PDF file (fonts embedded). The file is written
// under a temporary name and renamed into place; false when it cannot be.
bool writePdf(const PageModel& model, const QString& path);

enum class PrintOutcome {
  Printed,
  Cancelled,        // the print dialog was cancelled
  PrinterNotFound,  // the page set-up names a printer this machine lacks
  PrinterStopped,   // the printer's queue is stopped: nothing would come out
  PaperRefused,     // the printer cannot take the set-up's paper or orientation
  Failed,           // the printer could not be opened
  NotTaken,         // the print system did not take the pages it was sent
  FileNotWritten,   // a print into a PDF file was not written whole
  SpoolCut,         // the job's spool file was not written whole: the print system got it cut short
  NoPageInRange,    // the print dialog's page range holds none of the sheet's pages
};

// What the print's box says of a print that failed (number 482, a carriage
// return and the description); empty for one printed or cancelled. A file
// not written names the file and why, from the last print into a file.
QString printFailureText(PrintOutcome outcome, const QString& printerName);
// The print's box for a print that failed (the printer missing or not
// printing, the file not written); nothing for one printed or cancelled.
void showPrintFailure(PrintOutcome outcome, const QString& printerName);

// Whether this machine has the printer of that name (an empty name: the
// default printer, always).
bool printerAvailable(const QString& name);

// Prints on the page set-up's printer (the default one when it names none).
// With `askForPrinter` the print dialog lets the user pick the printer and
// settings for this print first; the paper and orientation stay the
// set-up's.
PrintOutcome printReport(const PageModel& model, bool askForPrinter, QWidget* parent = nullptr);

// Applies paper, orientation, colour mode and copies to a printer; margins
// are the report's own, so the printer prints the full page. False when the
// printer does not take the paper or the orientation (a size it lacks): it
// would print on its own paper instead.
bool configurePrinter(QPrinter& printer, const PageSetup& setup);
// configurePrinter, keeping the printer and the paper it refused for the
// print's box (PaperRefused); true when it took them.
bool setUpPrinter(QPrinter& printer, const PageSetup& setup);
// Whether the printer prints into a PDF file (the print dialog's file
// printer) rather than on paper.
bool printsIntoFile(const QPrinter& printer);
// The order in which the pages of `copies` copies come out of a printer (by
// index, each copy's pages again): collated, each copy whole before the
// next (1 2 1 2); else each page as many times as there are copies before
// the next page (1 1 2 2). Fewer than one copy is one.
std::vector<int> pageOrder(int pageCount, int copies, bool collate);
// The order of the pages of a print on that printer: the pages of the page
// range the print dialog chose (every page when it chose none), in reverse
// when it says so, its copies, collated or not as it says. Paper and a PDF
// file come out alike.
std::vector<int> printedOrder(const QPrinter& printer, const PageModel& model);
// Whether that order leaves out every page of a sheet that has pages: the
// dialog's range lies wholly past its last page (printed, a blank sheet).
bool noPageInRange(const PageModel& model, const std::vector<int>& order);
// What the desktop's print system tells of a printer, by its name.
struct PrinterState {
  bool found = false;
  bool stopped = false;           // its queue prints nothing until resumed
  QList<QPageSize> papers = {};  // the papers it offers; empty when it does not say
  bool anySize = false;           // it takes a paper of any size besides them
};
using PrinterLookup = std::function<PrinterState(const QString& name)>;
PrinterState desktopPrinterState(const QString& name);
// Paints on a printer of the print system, already set up: Failed when the
// print cannot begin, NotTaken when the print system did not take the pages,
// SpoolCut when the spool file they went in was not written whole (its
// folder full).
PrintOutcome paintOn(QPrinter& printer, const std::function<void(QPainter&)>& paint);
// Whether the named printer of the print system can print now: Printed, or
// PrinterNotFound when it has gone and PrinterStopped when its queue is
// stopped, the printer kept for the print's box.
PrintOutcome printerReady(const QString& name, const PrinterLookup& lookup = desktopPrinterState);

// Paints the pages on a configured printer; a printer that has gone since it
// was chosen, or whose queue is stopped, is sent nothing (PrinterNotFound,
// PrinterStopped). The sheet goes out on its own paper and orientation, set
// again after the print dialog; a printer that does not offer that paper is
// sent nothing (PaperRefused) unless it takes any size: the print system
// would take the size and print the sheet on the printer's own paper, cut.
// The set-up's colour mode is set again too. A printer that makes
// copies itself is told the count, one included, so that copies a queue
// makes of its own do not replace it; else the copies are painted in the
// printed order. Pages the print system does not take when they are sent
// (its server gone, the queue refusing jobs, no room to spool them) are
// told (NotTaken), not taken for printed. A print into a PDF file is laid out on the sheet's paper
// too and written whole (writePdf's way), so a full disk leaves the file as
// it was and says so.
PrintOutcome printOn(QPrinter& printer, const PageModel& model,
                     const PrinterLookup& lookup = desktopPrinterState);
// Writes the pages into the printer's PDF file as they stand, each once
// (pages already put in their printed order, copies included).
PrintOutcome printEachPageIntoFile(QPrinter& printer, const PageModel& pages);

// What the clerk changed in a print dialog that belongs to the print rather
// than to the printer the dialog showed: the page range, the copies, their
// collation, the page order, the sides, and the print system's options for
// the job (odd or even pages, pages per sheet, a hold, a banner page). What
// was left as the dialog offered it is not there, so that the sheet's own
// copies and the printer's own sides stay. The printer's paper, tray and
// other options of its own are never among them.
struct PrintChoices {
  std::optional<QPageRanges> pages;  // the page range, when one was chosen
  std::optional<int> copies;
  std::optional<bool> collate;
  std::optional<QPrinter::PageOrder> order;
  std::optional<QPrinter::DuplexMode> sides;
  QStringList jobOptions;  // name and value by turns
};
// The choices as a printer holds them, every one of them.
PrintChoices printChoices(QPrinter& printer);
// Those the dialog left on the printer that differ from the ones it offered
// (printChoices before it opened); a page range is always one.
PrintChoices changedChoices(const PrintChoices& offered, QPrinter& answered);
// Puts those choices on a printer already set up for the sheet.
void applyChoices(QPrinter& printer, const PrintChoices& choices);

// The print system's printers as a print takes them: one by its name (the
// default one for an empty name), and what the print system tells of one.
// Tests hand in stand-ins that keep what they are told.
struct PrintSystemPrinters {
  std::function<std::unique_ptr<QPrinter>(const QString& name)> open;
  PrinterLookup lookup;
};
PrintSystemPrinters desktopPrinters();

// Prints without asking on the page set-up's printer (the default one when
// it names none), with the choices a print dialog left for the print.
PrintOutcome printOnSheetsPrinter(const PageModel& model, const PrintChoices& choices,
                                  const PrintSystemPrinters& printers);

}  // namespace platform::report
