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

QString firstCharacters(const QString& text, int count) {
  qsizetype i = 0;
  for (int n = 0; n < count && i < text.size(); ++n)
    i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
  return text.left(i);
}

void showRoutineError(const QString& routine, const platform::DbError& error) {
  common::showProcedureError(routine, error);
}

}  // namespace pickers
