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

// Paints the pages `copies` times over, one after the other, on a device
// the painter has begun on.
void paintCopies(QPainter& painter, QPagedPaintDevice& device, const PageModel& model, double scale, int copies) {
  bool first = true;
  for (int copy = 0; copy < copies; ++copy) {
    for (const auto& page : model.pages) {
      if (!first) device.newPage();
      first = false;
      paintPage(painter, page, scale);
    }
  }
}

PrintOutcome paintPages(QPrinter& printer, const PageModel& model) {
  platform::keepFreedMemory();
  QPainter painter;
  if (!painter.begin(&printer)) return PrintOutcome::Failed;
  const int passes = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
  paintCopies(painter, printer, model, printer.resolution() / kTwipsPerInch, passes);
  painter.end();
  return PrintOutcome::Printed;
}

// Writes the pages, `copies` times over, as a PDF file of that page layout:
// made in memory, then written whole, so a full disk leaves no PDF cut short
// and the file that was there stays as it was. 0 when done, else the errno.
int writePdfFile(const PageModel& model, const QString& path, const QPageLayout& layout, int copies) {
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
    paintCopies(painter, writer, model, 1.0, copies);
    painter.end();
  }
  return platform::replaceFile(path, pdf.data());
}

// A print into a PDF file (the print dialog's file printer), on the paper
// and orientation and with the copies the printer holds; the margins are the
// report's own, as on paper.
PrintOutcome printIntoFile(QPrinter& printer, const PageModel& model, const QString& file) {
  const QPageLayout paper = printer.pageLayout();
  const QPageLayout layout(paper.pageSize(), paper.orientation(), QMarginsF(0, 0, 0, 0));
  const int code = writePdfFile(model, file, layout, std::max(1, printer.copyCount()));
  if (code == 0) return PrintOutcome::Printed;
  unwrittenFile = QStringLiteral("ファイルに印刷できませんでした。\r%1\r%2")
                      .arg(QDir::toNativeSeparators(file), ioErrorText(code));
  return PrintOutcome::FileNotWritten;
}

}  // namespace

bool writePdf(const PageModel& model, const QString& path) {
  return writePdfFile(model, path, fullPageLayout(model.setup), 1) == 0;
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
  if (printsIntoFile(printer)) return printIntoFile(printer, model, printer.outputFileName());
  return paintPages(printer, model);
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
