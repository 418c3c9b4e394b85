#include "slips/sliperrors.h"

#include "common/procerror.h"
#include "platform/msgbox.h"

namespace slips {

int errorNumber(const std::exception& e) { return common::errorNumber(e); }

QString errorDescription(const std::exception& e) { return common::errorDescription(e); }

void showProcedureError(const QString& procedure, const std::exception& e) {
  common::showProcedureError(procedure, e);
}

QString saveErrorMessage(int number) { return common::saveErrorMessage(number); }

void showSaveError(const std::exception& e) {
  const QString message = saveErrorMessage(errorNumber(e));
  if (message.isEmpty())
    showProcedureError(QStringLiteral("保存_Click"), e);
  else
    platform::msgBox(message);
}

}  // namespace slips
