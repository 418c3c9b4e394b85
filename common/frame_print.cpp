/*
 * Prints a widget as it is rendered on screen. The one-argument form takes the default printer.
 * The named form first asks the lookup whether that printer is ready. The QPrinter form paints
 * through paintOn and scales by the printer resolution over the screen resolution. Failures show
 * message boxes, and the call returns normally.
 */
#include "common/frame_print.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "common/procerror.h"

namespace common {
namespace {

constexpr int kPrinterError = 482;

void showPrintError(const QString& description) {
  showProcedureError(QStringLiteral("印刷"), kPrinterError, description);
}

}  // namespace

void formPrint(QWidget& form) {
  if (QPrinterInfo::defaultPrinter().isNull()) {
    showPrintError(QStringLiteral("プリンターが設定されていません。"));
    return;
  }
  formPrint(form, QPrinterInfo::defaultPrinterName());
}

void formPrint(QWidget& form, const QString& printerName, const platform::report::PrinterLookup& lookup) {
  // A stopped queue would hold the page unseen while the clerk waits at the
  // printer; one gone since the screen opened would lose it.
  const platform::report::PrintOutcome ready = platform::report::printerReady(printerName, lookup);
  if (ready != platform::report::PrintOutcome::Printed) {
    platform::report::showPrintFailure(ready, printerName);
    return;
  }
  QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
  formPrint(form, printer);
}

void formPrint(QWidget& form, QPrinter& printer) {
  const platform::report::PrintOutcome outcome = platform::report::paintOn(printer, [&](QPainter& painter) {
    // A 600 dpi printer and a 96 dpi screen give 6.25, so a 400-pixel-wide form prints 2500 dots
    // wide, its screen width.
    const double scale = double(printer.resolution()) / form.logicalDpiX();
    painter.scale(scale, scale);
    form.render(&painter);
  });
  if (outcome == platform::report::PrintOutcome::Failed)
    showPrintError(QStringLiteral("印刷を開始できません。"));
  else
    platform::report::showPrintFailure(outcome, printer.printerName());
}

}  // namespace common
