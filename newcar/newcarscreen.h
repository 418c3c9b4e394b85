#pragma once
// The new-car screen: the slip window of the new-car kind on its control
// table; the slip list on F3 and the picture come in through SlipActions.
#include "slips/slipwindow.h"

namespace slips {

class NewCarScreen : public SlipWindow {
  Q_OBJECT
 public:
  NewCarScreen();
};

// The program: the screen's start, then the event loop.
int runNewCarEntry(int argc, char** argv);

}  // namespace slips
