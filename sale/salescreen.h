#pragma once
// The sale screen: the slip window of the sale's kind on its control table.
// The slip list on F3 and the picture come in through SlipActions; the
// order sheet on F4 is the kind's print entry (SlipScreenActions::PrintB_MouseUp).
#include "slips/slipwindow.h"

namespace slips {

class SaleScreen : public SlipWindow {
  Q_OBJECT
 public:
  SaleScreen();
};

// The program: the screen's start, then the event loop.
int runSalesOrder(int argc, char** argv);

}  // namespace slips
