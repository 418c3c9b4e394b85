#include "slips/sliperrors.h"

#include <stdexcept>

#include "common/procerror.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace slips {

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
  platform::msgBox(QString::number(errorNumber(e)) + "\r" + errorDescription(e), platform::mb::OkOnly,
                   procedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ"));
}

QString saveErrorMessage(int number) { return common::saveErrorMessage(number); }

void showSaveError(const std::exception& e) { common::showSaveError(errorNumber(e), errorDescription(e)); }

}  // namespace slips
