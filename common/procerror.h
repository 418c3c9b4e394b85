#pragma once
// The box a procedure shows when it traps an error: the error number, a
// carriage return and the description, OK only, no icon, titled with the
// procedure's name and " ﾌﾟﾛｼｰｼﾞｬｰ". The procedure then returns and its
// caller goes on.
#include <QString>

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description);

}  // namespace common
