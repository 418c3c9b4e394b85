#include "slips/sliperrors.h"

#include "platform/msgbox.h"

namespace slips {

QString saveErrorMessage(int number) { return common::saveErrorMessage(number); }

void showSaveError(const std::exception& e) {
  const QString message = saveErrorMessage(errorNumber(e));
  if (message.isEmpty())
    showProcedureError(QStringLiteral("保存_Click"), e);
  else
    platform::msgBox(message);
}

}  // namespace slips
