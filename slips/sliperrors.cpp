/*
 * Forwards slip save errors to the common routines, as number and description.
 */
#include "slips/sliperrors.h"

namespace slips {

QString saveErrorMessage(int number) { return common::saveErrorMessage(number); }

void showSaveError(const std::exception& e) { common::showSaveError(errorNumber(e), errorDescription(e)); }

}  // namespace slips
