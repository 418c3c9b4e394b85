#include "platform/report/output.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/heap.h"
#include "platform/ioerror.h"
#include "platform/msgbox.h"
#include "platform/report/painter.h"
#include "platform/report/printsystem.h"
#include "platform/report/units.h"
#include "platform/modal.h"
#include "platform/wholefile.h"

namespace platform::report {
namespace {

QPageLayout fullPageLayout(const PageSetup& setup) {
  QPageSize size = pageSizeForPaperCode(setup.paperCode);
  if (!size.isValid()) size = QPageSize(QPageSize::A4);
  return QPageLayout(size, setup.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// What the last print into a file that was not written says in its box.
thread_local QString unwrittenFile;
// The printer of the last print it refused (gone, stopped, or without the
// paper) and the paper it did not take, for the print's box.
thread_local QString faultPrinter;
thread_local QString refusedPaper;
// The folder of the last spool file not written whole.
thread_local QString cutSpoolFolder;

// The paper and orientation of a set-up as the clerk names them ("A4 横").
QString paperText(const PageSetup& setup) {
  const QPageLayout layout = fullPageLayout(setup);
  return QStringLiteral("%1 %2").arg(layout.pageSize().name(),
                                     setup.landscape() ? QStringLiteral("横") : QStringLiteral("縦"));
}

// Paper and orientation of the set-up on the printer, the full page its
// own: false when it does not take the paper or the orientation.
bool applyPaper(QPrinter& printer, const PageSetup& setup) {
  const QPageLayout layout = fullPageLayout(setup);
  // Full page first, then paper, orientation and margins one by one: a
  // printer refuses a whole page layout whose margins are below its own
  // least ones, and with it the paper and the orientation, which left a
  // landscape sheet printed across portrait paper and cut off.
  printer.setFullPage(true);
  const bool paper = printer.setPageSize(layout.pageSize());
  const bool turned = printer.setPageOrientation(layout.orientation());
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  return paper && turned;
}

// The set-up's colour mode: grey for a monochrome sheet.
void applyColour(QPrinter& printer, const PageSetup& setup) {
  printer.setColorMode(setup.colourMode == colourmode::Monochrome ? QPrinter::GrayScale : QPrinter::Color);
}

bool samePaper(const QPageSize& a, const QPageSize& b) {
  return (a.id() != QPageSize::Custom && a.id() == b.id()) || a.isEquivalentTo(b);
}

// Whether the printer offers the paper: the print system takes any size
// into the printer, but a queue without that paper, and without paper of
// any size, prints the sheet on its own default paper.
bool offersPaper(const PrinterState& state, const PageSetup& setup) {
  const QPageSize sheet = fullPageLayout(setup).pageSize();
  return state.anySize || state.papers.isEmpty() ||
         std::any_of(state.papers.begin(), state.papers.end(),
                     [&](const QPageSize& p) { return samePaper(p, sheet); });
}

// A printer that has gone, or whose queue is stopped.
std::optional<PrintOutcome> queueFault(const PrinterState& state) {
  if (!state.found) return PrintOutcome::PrinterNotFound;
  if (state.stopped) return PrintOutcome::PrinterStopped;
  return std::nullopt;
}

// A printer of the desktop's that has gone since it was chosen, or whose
// queue is stopped: the pages would be lost, or wait in the queue unseen
// while the clerk is told they went out. One that does not take the sheet's
// paper would print it on other paper, cut off, without a word.
std::optional<PrintOutcome> printerFault(QPrinter& printer, const PageSetup& setup, const PrinterLookup& lookup) {
  // Only a printer of the print system names one (a machine without any
  // has none, and its print fails at the start).
  if (printer.printerName().isEmpty()) return std::nullopt;
  faultPrinter = printer.printerName();
  const PrinterState state = lookup(faultPrinter);
  if (const std::optional<PrintOutcome> fault = queueFault(state)) return fault;
  if (!applyPaper(printer, setup) || !offersPaper(state, setup)) {
    refusedPaper = paperText(setup);
    return PrintOutcome::PaperRefused;
  }
  return std::nullopt;
}

// The print system's own options of a printer (name and value by turns).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QStringList printerOptions(QPrinter& printer) { return printer.printEngine()->property(kCupsOptions).toStringList(); }
void setPrinterOptions(QPrinter& printer, const QStringList& options) {
  printer.printEngine()->setProperty(kCupsOptions, options);
}

// Sets an option in a list of them, in place of the value it had.
void setOption(QStringList& options, const QString& name, const QString& value) {
  for (qsizetype i = 0; i + 1 < options.size(); i += 2)
    if (options[i] == name) {
      options.remove(i, 2);
      break;
    }
  options << name << value;
}

// The options the print dialog sets for the job whatever the printer; the
// others it sets are the printer's own (its tray, its paper, its
// resolution) and belong to the printer it showed.
bool jobOption(const QString& name) {
  static const QStringList names{"job-hold-until", "job-billing", "job-priority", "job-sheets",
                                 "page-set",       "page-ranges", "number-up",    "number-up-layout"};
  return names.contains(name);
}

// A printer's options for the job (name and value by turns).
QStringList jobOptions(QPrinter& printer) {
  const QStringList options = printerOptions(printer);
  QStringList job;
  for (qsizetype i = 0; i + 1 < options.size(); i += 2)
    if (jobOption(options[i])) job << options[i] << options[i + 1];
  return job;
}

// Whether the print dialog asked for the last page first. Its print engine
// leaves the order to the program: ticked, it changed nothing.
bool lastPageFirst(const QPrinter& printer) { return printer.pageOrder() == QPrinter::LastPageFirst; }

// Tells a printer that makes copies itself how many: the print system
// leaves a single copy unsaid, and a queue with copies of its own then
// prints its own count. The last page first is its to do too: the odd or
// even pages the dialog chose are picked from the job as sent, which pages
// sent in reverse would turn about.
void tellJob(QPrinter& printer) {
  QStringList options = printerOptions(printer);
  setOption(options, QStringLiteral("copies"), QString::number(printer.copyCount()));
  if (lastPageFirst(printer)) setOption(options, QStringLiteral("outputorder"), QStringLiteral("reverse"));
  setPrinterOptions(printer, options);
}

// The set-up's printer (the default one when it names none); none when the
// machine lacks it.
std::unique_ptr<QPrinter> sheetsPrinter(const PageSetup& setup, const PrintSystemPrinters& printers) {
  if (!setup.printerName.isEmpty() && !printers.lookup(setup.printerName).found) return nullptr;
  return printers.open(setup.printerName);
}

// Paints the pages in that order (an index may come again: a copy), one
// a sheet, on a device the painter has begun on.
void paintInOrder(QPainter& painter, QPagedPaintDevice& device, const PageModel& model, double scale,
                  const std::vector<int>& order) {
  bool first = true;
  for (const int index : order) {
    if (!first) device.newPage();
    first = false;
    paintPage(painter, model.pages[index], scale);
  }
}

// The pages the clerk chose in the print dialog, by index: its page range,
// as far as the sheet has those pages, or every page.
std::vector<int> chosenPages(const QPrinter& printer, int pageCount) {
  const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
  std::vector<int> pages;
  for (int index = 0; index < pageCount; ++index)
    if (ranges.isEmpty() || ranges.contains(index + 1)) pages.push_back(index);
  return pages;
}

// The pages chosen, last first when the dialog asked so.
std::vector<int> pagesInOrder(const QPrinter& printer, int pageCount) {
  std::vector<int> pages = chosenPages(printer, pageCount);
  if (lastPageFirst(printer)) std::reverse(pages.begin(), pages.end());
  return pages;
}

// Those pages in the order their copies come out of a printer.
std::vector<int> inOrder(const std::vector<int>& pages, int copies, bool collate) {
  std::vector<int> order;
  for (const int at : pageOrder(static_cast<int>(pages.size()), copies, collate)) order.push_back(pages[at]);
  return order;
}

PrintOutcome paintPages(QPrinter& printer, const PageModel& model) {
  platform::keepFreedMemory();
  return paintOn(printer, [&](QPainter& painter) {
    // A printer that makes copies itself is sent each page once, in order.
    const bool ownCopies = printer.supportsMultipleCopies();
    if (ownCopies) tellJob(printer);
    const int copies = ownCopies ? 1 : printer.copyCount();
    const std::vector<int> pages =
        ownCopies ? chosenPages(printer, model.pageCount()) : pagesInOrder(printer, model.pageCount());
    paintInOrder(painter, printer, model, printer.resolution() / kTwipsPerInch,
                 inOrder(pages, copies, printer.collateCopies()));
  });
}

// Writes the pages in that order as a PDF file of that page layout: made in
// memory, then written whole, so a full disk leaves no PDF cut short and the
// file that was there stays as it was. 0 when done, else the errno.
int writePdfFile(const PageModel& model, const QString& path, const QPageLayout& layout,
                 const std::vector<int>& order) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  platform::keepFreedMemory();
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(static_cast<int>(kTwipsPerInch));
    writer.setPageLayout(layout);
    writer.setCreator(QStringLiteral("dolka"));
    QPainter painter;
    if (!painter.begin(&writer)) return EIO;
    paintInOrder(painter, writer, model, 1.0, order);
    painter.end();
  }
  return platform::replaceFile(path, pdf.data());
}

// A print into a PDF file (the print dialog's file printer) of the pages in
// that order, on the paper and orientation the printer holds; the margins
// are the report's own, as on paper.
PrintOutcome printIntoFile(QPrinter& printer, const PageModel& model, const std::vector<int>& order) {
  const QPageLayout paper = printer.pageLayout();
  const QPageLayout layout(paper.pageSize(), paper.orientation(), QMarginsF(0, 0, 0, 0));
  const QString file = printer.outputFileName();
  const int code = writePdfFile(model, file, layout, order);
  if (code == 0) return PrintOutcome::Printed;
  unwrittenFile = QStringLiteral("ファイルに印刷できませんでした。\r%1\r%2")
                      .arg(QDir::toNativeSeparators(file), ioErrorText(code));
  return PrintOutcome::FileNotWritten;
}

}  // namespace

std::vector<int> pageOrder(int pageCount, int copies, bool collate) {
  std::vector<int> order;
  copies = std::max(1, copies);
  order.reserve(static_cast<size_t>(std::max(0, pageCount)) * copies);
  const int outer = collate ? copies : pageCount, inner = collate ? pageCount : copies;
  for (int i = 0; i < outer; ++i)
    for (int j = 0; j < inner; ++j) order.push_back(collate ? j : i);
  return order;
}

bool noPageInRange(const PageModel& model, const std::vector<int>& order) {
  return model.pageCount() > 0 && order.empty();
}

std::vector<int> printedOrder(const QPrinter& printer, const PageModel& model) {
  return inOrder(pagesInOrder(printer, model.pageCount()), printer.copyCount(), printer.collateCopies());
}

bool writePdf(const PageModel& model, const QString& path) {
  return writePdfFile(model, path, fullPageLayout(model.setup), pageOrder(model.pageCount(), 1, true)) == 0;
}

bool configurePrinter(QPrinter& printer, const PageSetup& setup) {
  const bool paper = applyPaper(printer, setup);
  applyColour(printer, setup);
  // Zero copies (a zero counted from an unreadable setting) would print
  // nothing while looking like success; one copy is the least.
  printer.setCopyCount(std::max(1, setup.copies));
  return paper;
}

bool setUpPrinter(QPrinter& printer, const PageSetup& setup) {
  if (configurePrinter(printer, setup)) return true;
  faultPrinter = printer.printerName();
  refusedPaper = paperText(setup);
  return false;
}

bool printsIntoFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

PrinterState desktopPrinterState(const QString& name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return {};
  return {true, info.state() == QPrinter::Error, info.supportedPageSizes(), info.supportsCustomPageSizes()};
}

PrintOutcome printOn(QPrinter& printer, const PageModel& model, const PrinterLookup& lookup) {
  const std::vector<int> order = printedOrder(printer, model);
  if (noPageInRange(model, order)) return PrintOutcome::NoPageInRange;
  if (printsIntoFile(printer)) {
    // The print dialog's file printer keeps a paper of its own when the
    // clerk picks it; the file is laid out on the sheet's, as on paper.
    applyPaper(printer, model.setup);
    return printIntoFile(printer, model, order);
  }
  if (const std::optional<PrintOutcome> fault = printerFault(printer, model.setup, lookup)) return *fault;
  // The print dialog sets a queue of the print system to its own colour
  // mode and offers no choice of it: a monochrome sheet came out in colour.
  applyColour(printer, model.setup);
  return paintPages(printer, model);
}

PrintOutcome paintOn(QPrinter& printer, const std::function<void(QPainter&)>& paint) {
  faultPrinter = printer.printerName();
  printsystem::forgetAnswer();
  printsystem::SpoolFile spool;
  QPainter painter;
  if (!painter.begin(&printer)) return PrintOutcome::Failed;
  spool.find();
  paint(painter);
  // The pages go to the print system here; its answer is not the engine's,
  // nor is a spool file the engine could not write whole.
  painter.end();
  if (printsystem::jobRefused()) return PrintOutcome::NotTaken;
  if (spool.cut()) {
    cutSpoolFolder = QDir::toNativeSeparators(spool.folder());
    return PrintOutcome::SpoolCut;
  }
  return PrintOutcome::Printed;
}

PrintOutcome printEachPageIntoFile(QPrinter& printer, const PageModel& pages) {
  return printIntoFile(printer, pages, pageOrder(pages.pageCount(), 1, true));
}

PrintOutcome printerReady(const QString& name, const PrinterLookup& lookup) {
  faultPrinter = name;
  return queueFault(lookup(name)).value_or(PrintOutcome::Printed);
}

bool printerAvailable(const QString& name) { return name.isEmpty() || desktopPrinterState(name).found; }

PrintOutcome printReport(const PageModel& model, bool askForPrinter, QWidget* parent) {
  const PrintSystemPrinters printers = desktopPrinters();
  if (!askForPrinter) return printOnSheetsPrinter(model, {}, printers);
  const std::unique_ptr<QPrinter> printer = sheetsPrinter(model.setup, printers);
  if (!printer) return PrintOutcome::PrinterNotFound;
  // The dialog opens on the set-up's paper and copies. The clerk may pick
  // another printer; printOn sets the set-up's paper again on the printer
  // picked, whatever paper the dialog left.
  setUpPrinter(*printer, model.setup);
  const ModalOwner owner;
  QPrintDialog dialog(printer.get(), parent);
  if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
  return printOn(*printer, model, printers.lookup);
}

PrintChoices printChoices(QPrinter& printer) {
  PrintChoices choices{.copies = printer.copyCount(),
                       .collate = printer.collateCopies(),
                       .order = printer.pageOrder(),
                       .sides = printer.duplex(),
                       .jobOptions = jobOptions(printer)};
  if (printer.printRange() == QPrinter::PageRange) choices.pages = printer.pageRanges();
  return choices;
}

PrintChoices changedChoices(const PrintChoices& offered, QPrinter& answered) {
  PrintChoices chosen = printChoices(answered);
  if (chosen.copies == offered.copies) chosen.copies.reset();
  if (chosen.collate == offered.collate) chosen.collate.reset();
  if (chosen.order == offered.order) chosen.order.reset();
  if (chosen.sides == offered.sides) chosen.sides.reset();
  if (chosen.jobOptions == offered.jobOptions) chosen.jobOptions.clear();
  return chosen;
}

void applyChoices(QPrinter& printer, const PrintChoices& choices) {
  if (choices.pages) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(*choices.pages);
  }
  if (choices.copies) printer.setCopyCount(std::max(1, *choices.copies));
  if (choices.collate) printer.setCollateCopies(*choices.collate);
  if (choices.order) printer.setPageOrder(*choices.order);
  if (choices.sides) printer.setDuplex(*choices.sides);
  if (!choices.jobOptions.isEmpty()) {
    QStringList options = printerOptions(printer);
    for (qsizetype i = 0; i + 1 < choices.jobOptions.size(); i += 2)
      setOption(options, choices.jobOptions[i], choices.jobOptions[i + 1]);
    setPrinterOptions(printer, options);
  }
}

PrintSystemPrinters desktopPrinters() {
  return {.open =
              [](const QString& name) {
                auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                if (!name.isEmpty()) printer->setPrinterName(name);
                return printer;
              },
          .lookup = desktopPrinterState};
}

PrintOutcome printOnSheetsPrinter(const PageModel& model, const PrintChoices& choices,
                                  const PrintSystemPrinters& printers) {
  const std::unique_ptr<QPrinter> printer = sheetsPrinter(model.setup, printers);
  if (!printer) return PrintOutcome::PrinterNotFound;
  if (!setUpPrinter(*printer, model.setup)) return PrintOutcome::PaperRefused;
  applyChoices(*printer, choices);
  return printOn(*printer, model, printers.lookup);
}

QString printFailureText(PrintOutcome outcome, const QString& printerName) {
  QString description;
  switch (outcome) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
      return {};
    case PrintOutcome::PrinterNotFound:
      description =
          QStringLiteral("プリンタが見つかりません。（%1）").arg(printerName.isEmpty() ? faultPrinter : printerName);
      break;
    case PrintOutcome::PrinterStopped:
      description = QStringLiteral("プリンタが停止しています。印刷できませんでした。（%1）").arg(faultPrinter);
      break;
    case PrintOutcome::PaperRefused:
      description = QStringLiteral("プリンタに用紙 %1 を設定できません。印刷できませんでした。（%2）")
                        .arg(refusedPaper, faultPrinter);
      break;
    case PrintOutcome::Failed:
      description = QStringLiteral("プリンタ エラーです。印刷できませんでした。");
      break;
    case PrintOutcome::NotTaken:
      description = QStringLiteral("プリンタが印刷を受け付けませんでした。印刷できませんでした。（%1）").arg(faultPrinter);
      break;
    case PrintOutcome::FileNotWritten:
      description = unwrittenFile;
      break;
    case PrintOutcome::NoPageInRange:
      description = QStringLiteral("印刷範囲のページがありません。印刷できませんでした。");
      break;
    case PrintOutcome::SpoolCut:
      description = QStringLiteral("印刷データを最後まで書き込めませんでした。印刷できませんでした。（%1）\r"
                                   "フォルダの空きを確認してください。\r%2")
                        .arg(faultPrinter, cutSpoolFolder);
      break;
  }
  return QStringLiteral("482\r") + description;
}

void showPrintFailure(PrintOutcome outcome, const QString& printerName) {
  const QString text = printFailureText(outcome, printerName);
  if (!text.isEmpty()) procedureBox(QStringLiteral("印刷"), text);
}

}  // namespace platform::report
