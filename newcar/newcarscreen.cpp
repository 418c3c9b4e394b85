/*
 * Builds the new-car slip window from its family and window form, and runs it as a slip program.
 */
#include "newcar/newcarscreen.h"

#include "newcar/newcarform.h"
#include "slips/slipprogram.h"

namespace slips {

NewCarScreen::NewCarScreen() : SlipWindow(newCarFamily(), newCarWindowForm()) {}

int runNewCarEntry(int argc, char** argv) { return runSlipProgram<NewCarScreen>(argc, argv); }

}  // namespace slips
