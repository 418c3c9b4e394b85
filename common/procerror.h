#pragma once
// The box a procedure shows when it traps an error: the error number, a
// carriage return and the description, OK only, no icon, titled with the
// procedure's name and " ﾌﾟﾛｼｰｼﾞｬｰ". The procedure then returns and its
// caller goes on.
#include <QString>

#include <exception>

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description);

// The error number and description of any failure: a DbError's own; 6 for
// a number that does not fit; 5 for anything else.
int errorNumber(const std::exception& e);
QString errorDescription(const std::exception& e);
// The procedure box for `e`.
void showProcedureError(const QString& procedure, const std::exception& e);

}  // namespace common
