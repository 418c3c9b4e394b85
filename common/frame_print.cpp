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
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  formPrint(form, printer);
}

void formPrint(QWidget& form, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    showPrintError(QStringLiteral("印刷を開始できません。"));
    return;
  }
  const double scale = double(printer.resolution()) / form.logicalDpiX();
  painter.scale(scale, scale);
  form.render(&painter);
  painter.end();
}

}  // namespace common
