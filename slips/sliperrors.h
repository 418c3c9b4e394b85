#pragma once
// How the slip engine reports failures: the system's procedure box (error
// number, a carriage return and the description, titled "<procedure>
// ﾌﾟﾛｼｰｼﾞｬｰ") and the fixed messages of the save for the database error
// numbers.
#include <QString>

#include <exception>

#include "common/procerror.h"

namespace slips {

// The error number and description of any failure, and the procedure box
// titled "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ": the system's one routine.
using common::errorDescription;
using common::errorNumber;
using common::showProcedureError;

// The save's message for a database error number; empty when the number has
// none of its own (then the procedure box of 保存_Click is shown).
QString saveErrorMessage(int number);
// Shows the save's message for `e` (or the "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ" box).
void showSaveError(const std::exception& e);

}  // namespace slips
