#pragma once
// FormPrint: the window as shown, printed on the default printer at its
// screen size. A failure shows its number and description titled
// "印刷 ﾌﾟﾛｼｰｼﾞｬｰ" and the screen goes on.
class QPrinter;
class QWidget;

namespace common {

void formPrint(QWidget& form);
// The same onto a given printer (a PDF file in tests).
void formPrint(QWidget& form, QPrinter& printer);

}  // namespace common
