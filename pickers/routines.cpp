/*
 * Thin wrappers over the common amount, number-format and procedure-error routines. They give the
 * pick-up windows one shared way to turn box text or field values into stored numbers and display
 * text.
 */
#include "pickers/routines.h"

#include "common/amountbox.h"
#include "common/format.h"
#include "common/procerror.h"
#include "platform/msgbox.h"

namespace pickers {

QVariant storedAmount(const QString& boxText) { return common::amountToStore(boxText); }

QString amountText(const QVariant& value, QStringView pattern) {
  return common::formatNumber(common::N_chk(value), pattern);
}

QString boxAmount(const QString& boxText, QStringView pattern) {
  return common::formatNumber(common::N_chk(boxText), pattern);
}

void showRoutineError(const QString& routine, const platform::DbError& error) {
  common::showProcedureError(routine, error);
}

}  // namespace pickers
