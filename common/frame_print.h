#pragma once
// FormPrint: the window as shown, printed on the default printer at its
// screen size. A failure shows its number and description titled
// "印刷 ﾌﾟﾛｼｰｼﾞｬｰ" and the screen goes on.
#include <QString>

#include "platform/report/output.h"

class QPrinter;
class QWidget;

namespace common {

void formPrint(QWidget& form);
// The same on the named printer of the print system, whose state `lookup`
// tells: a printer gone or stopped is sent nothing.
void formPrint(QWidget& form, const QString& printerName,
               const platform::report::PrinterLookup& lookup = platform::report::desktopPrinterState);
// The same onto a given printer (a PDF file in tests).
void formPrint(QWidget& form, QPrinter& printer);

}  // namespace common
