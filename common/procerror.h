#pragma once
// The box a procedure shows when it traps an error: the error number, a
// carriage return and the description, OK only, no icon, titled with the
// procedure's name and " ﾌﾟﾛｼｰｼﾞｬｰ". The procedure then returns and its
// caller goes on.
#include <QString>

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description);

// The fixed messages a save shows for the database's error numbers (3022
// "登録済みデータです", ...); empty for a number without one.
QString saveErrorMessage(int number);
// A failed save: its fixed message, or else the procedure box of 保存_Click.
void showSaveError(int number, const QString& description);

}  // namespace common
