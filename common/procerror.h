#pragma once
// The box a procedure shows when it traps an error: the error number, a
// carriage return and the description, OK only, no icon unless the
// procedure asks for one, titled with the procedure's name and
// " ﾌﾟﾛｼｰｼﾞｬｰ". The procedure then returns and its caller goes on.
#include <QString>

#include <exception>

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description, int icon = 0);

// The error number and description of any failure: a DbError's own; 6 for
// a number that does not fit; 5 for anything else.
int errorNumber(const std::exception& e);
QString errorDescription(const std::exception& e);

// The procedure box for `e`.
void showProcedureError(const QString& procedure, const std::exception& e, int icon = 0);

// The fixed message a save shows for a database error number; empty when
// the number has none of its own.
QString saveErrorMessage(int number);

}  // namespace common
