#pragma once
// How the slip engine reports failures: the procedure box (error number, a
// carriage return and the description, titled "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ") and
// the fixed messages of the save for the database error numbers.
#include <QString>

#include <exception>

namespace slips {

// The error number and description of any failure: a DbError's own; 6 for
// a number that does not fit; 5 for anything else.
int errorNumber(const std::exception& e);
QString errorDescription(const std::exception& e);

// The procedure box for `e`, titled "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ".
void showProcedureError(const QString& procedure, const std::exception& e);

// The save's message for a database error number; empty when the number has
// none of its own (then the procedure box of 保存_Click is shown).
QString saveErrorMessage(int number);
// Shows the save's message for `e` (or the "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ" box).
void showSaveError(const std::exception& e);

}  // namespace slips
