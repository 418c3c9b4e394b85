#pragma once
// The estimate screen: the slip window of the estimate's kind on its
// control table. Its own parts (the print on F4 and the print button) come
// in through EstimateActions.
#include "slips/slipwindow.h"

namespace slips {

// The estimate's control table and what the window reads of it.
SlipWindowForm estimateWindowForm();

class EstimateScreen : public SlipWindow {
  Q_OBJECT
 public:
  EstimateScreen();
};

// The program: the screen's start, then the event loop.
int runEstimate(int argc, char** argv);

}  // namespace slips
