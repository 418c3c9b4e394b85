/*
 * The sale screen runs on the sale family's window form, and runSalesOrder starts it as a slip
 * program.
 */
#include "sale/salescreen.h"

#include "sale/saleform.h"
#include "slips/slipprogram.h"

namespace slips {

SaleScreen::SaleScreen() : SlipWindow(saleFamily(), saleWindowForm()) {}

int runSalesOrder(int argc, char** argv) { return runSlipProgram<SaleScreen>(argc, argv); }

}  // namespace slips
