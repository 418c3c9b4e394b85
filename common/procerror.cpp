#include "common/procerror.h"

#include "platform/msgbox.h"

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description) {
  platform::msgBox(QString::number(number) + "\r" + description, platform::mb::OkOnly,
                   procedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ"));
}

}  // namespace common
