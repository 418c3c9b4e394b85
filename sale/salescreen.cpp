#include "sale/salescreen.h"

#include "common/application.h"
#include "platform/msgbox.h"
#include "sale/saleform.h"
#include "slips/slipactions.h"

namespace slips {

SaleScreen::SaleScreen() : SlipWindow(saleFamily(), saleWindowForm()) {}

int runSalesOrder(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(QStringLiteral("ドルカリオ"));
  SaleScreen screen;
  SlipActions actions(screen);
  if (!screen.start()) return 1;
  screen.form().show();
  screen.Focus_p();
  return app.exec();
}

}  // namespace slips
