#include "newcar/newcarscreen.h"

#include "common/application.h"
#include "newcar/newcarform.h"
#include "platform/msgbox.h"
#include "slips/slipactions.h"

namespace slips {

NewCarScreen::NewCarScreen() : SlipWindow(newCarFamily(), newCarWindowForm()) {}

int runNewCarEntry(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(QStringLiteral("ドルカリオ"));
  NewCarScreen screen;
  SlipActions actions(screen);
  if (!screen.start()) return 1;
  screen.form().show();
  screen.Focus_p();
  return app.exec();
}

}  // namespace slips
