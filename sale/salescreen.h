#pragma once
// The sale screen: the slip window of the sale's kind on its control table.
// The slip list on F3 and the picture come in through SlipActions; the
// order sheet on F4 is the kind's print entry (SlipScreenActions::PrintB_MouseUp)
// and the write-back to stock the step of its save, both in SaleSaveAndPrint.
#include "sale/salesaveprint.h"
#include "slips/slipwindow.h"

namespace slips {

class SaleScreen : public SlipWindow {
  Q_OBJECT
 public:
  SaleScreen();

  // The order sheet on F4 and the write-back to stock on F12.
  SaleSaveAndPrint& saveAndPrint() { return saveAndPrint_; }

 private:
  SaleSaveAndPrint saveAndPrint_{*this};
};

// The program: the screen's start, then the event loop.
int runSalesOrder(int argc, char** argv);

}  // namespace slips
