#include "platform/report/output.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

#include "platform/heap.h"
#include "platform/ioerror.h"
#include "platform/msgbox.h"
#include "platform/report/painter.h"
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

PrintOutcome paintPages(QPrinter& printer, const PageModel& model) {
  platform::keepFreedMemory();
  QPainter painter;
  if (!painter.begin(&printer)) return PrintOutcome::Failed;
  // A printer that makes copies itself is sent each page once.
  const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
  paintInOrder(painter, printer, model, printer.resolution() / kTwipsPerInch,
               pageOrder(model.pageCount(), copies, printer.collateCopies()));
  painter.end();
  return PrintOutcome::Printed;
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

std::vector<int> printedOrder(const QPrinter& printer, const PageModel& model) {
  return pageOrder(model.pageCount(), printer.copyCount(), printer.collateCopies());
}

bool writePdf(const PageModel& model, const QString& path) {
  return writePdfFile(model, path, fullPageLayout(model.setup), pageOrder(model.pageCount(), 1, true)) == 0;
}

void configurePrinter(QPrinter& printer, const PageSetup& setup) {
  printer.setFullPage(true);
  printer.setPageLayout(fullPageLayout(setup));
  printer.setColorMode(setup.colourMode == colourmode::Monochrome ? QPrinter::GrayScale
                                                                  : QPrinter::Color);
  // Zero copies (a zero counted from an unreadable setting) would print
  // nothing while looking like success; one copy is the least.
  printer.setCopyCount(std::max(1, setup.copies));
}

bool printsIntoFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

PrintOutcome printOn(QPrinter& printer, const PageModel& model) {
  if (printsIntoFile(printer)) return printIntoFile(printer, model, printedOrder(printer, model));
  return paintPages(printer, model);
}

PrintOutcome printEachPageIntoFile(QPrinter& printer, const PageModel& pages) {
  return printIntoFile(printer, pages, pageOrder(pages.pageCount(), 1, true));
}

bool printerAvailable(const QString& name) {
  return name.isEmpty() || QPrinterInfo::availablePrinterNames().contains(name);
}

PrintOutcome printReport(const PageModel& model, bool askForPrinter, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  const QString& name = model.setup.printerName;
  if (!name.isEmpty()) {
    if (!printerAvailable(name)) return PrintOutcome::PrinterNotFound;
    printer.setPrinterName(name);
  }
  configurePrinter(printer, model.setup);
  if (askForPrinter) {
    const ModalOwner owner;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
  }
  return printOn(printer, model);
}

QString printFailureText(PrintOutcome outcome, const QString& printerName) {
  QString description;
  switch (outcome) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
      return {};
    case PrintOutcome::PrinterNotFound:
      description = QStringLiteral("プリンタが見つかりません。（%1）").arg(printerName);
      break;
    case PrintOutcome::Failed:
      description = QStringLiteral("プリンタ エラーです。印刷できませんでした。");
      break;
    case PrintOutcome::FileNotWritten:
      description = unwrittenFile;
      break;
  }
  return QStringLiteral("482\r") + description;
}

void showPrintFailure(PrintOutcome outcome, const QString& printerName) {
  const QString text = printFailureText(outcome, printerName);
  if (!text.isEmpty()) procedureBox(QStringLiteral("印刷"), text);
}

}  // namespace platform::report
