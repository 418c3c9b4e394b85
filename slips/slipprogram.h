#pragma once
// A slip program: the application, the kind's screen with its actions (made
// before the start, which shows the first slip), the start, the window shown
// with the focus in its first box, then the event loop; 1 when the start
// stops.
//
//   int runSalesOrder(int argc, char** argv) { return runSlipProgram<SaleScreen>(argc, argv); }
#include "common/application.h"
#include "platform/msgbox.h"
#include "slips/slipactions.h"

namespace slips {

template <class Screen, class Actions = SlipActions>
int runSlipProgram(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(QStringLiteral("ドルカリオ"));
  Screen screen;
  Actions actions(screen);
  if (!screen.start()) return 1;
  screen.form().show();
  screen.Focus_p();
  return app.exec();
}

}  // namespace slips
