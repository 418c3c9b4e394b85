#include "platform/report/output.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/heap.h"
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

}  // namespace

bool writePdf(const PageModel& model, const QString& path) {
  // Made in memory, then written whole: a full disk leaves no PDF cut short.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  platform::keepFreedMemory();
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(static_cast<int>(kTwipsPerInch));
    writer.setPageLayout(fullPageLayout(model.setup));
    writer.setCreator(QStringLiteral("dolka"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int i = 0; i < model.pageCount(); ++i) {
      if (i > 0) writer.newPage();
      paintPage(painter, model.pages[i], 1.0);
    }
    painter.end();
  }
  return platform::replaceFile(path, pdf.data()) == 0;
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

PrintOutcome printOn(QPrinter& printer, const PageModel& model) {
  platform::keepFreedMemory();
  QPainter painter;
  if (!painter.begin(&printer)) return PrintOutcome::Failed;
  const double scale = printer.resolution() / kTwipsPerInch;
  const int passes = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
  bool first = true;
  for (int copy = 0; copy < passes; ++copy) {
    for (const auto& page : model.pages) {
      if (!first) printer.newPage();
      first = false;
      paintPage(painter, page, scale);
    }
  }
  painter.end();
  return PrintOutcome::Printed;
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

void showPrintFailure(PrintOutcome outcome, const QString& printerName) {
  QString description;
  switch (outcome) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
      return;
    case PrintOutcome::PrinterNotFound:
      description = QStringLiteral("プリンタが見つかりません。（%1）").arg(printerName);
      break;
    case PrintOutcome::Failed:
      description = QStringLiteral("プリンタ エラーです。印刷できませんでした。");
      break;
  }
  procedureBox(QStringLiteral("印刷"), QStringLiteral("482\r") + description);
}

}  // namespace platform::report
