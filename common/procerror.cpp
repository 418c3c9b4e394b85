#include "common/procerror.h"

#include <stdexcept>

#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description) {
  platform::msgBox(QString::number(number) + "\r" + description, platform::mb::OkOnly,
                   procedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ"));
}

int errorNumber(const std::exception& e) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->number();
  if (dynamic_cast<const std::overflow_error*>(&e)) return 6;
  return 5;
}

QString errorDescription(const std::exception& e) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->description();
  if (dynamic_cast<const std::overflow_error*>(&e)) return QStringLiteral("オーバーフローしました。");
  return QString::fromLocal8Bit(e.what());
}

void showProcedureError(const QString& procedure, const std::exception& e) {
  showProcedureError(procedure, errorNumber(e), errorDescription(e));
}

}  // namespace common
