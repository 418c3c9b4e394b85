#include "ledgers/ledgermode.h"

#include <exception>

#include "common/ini.h"
#include "common/procerror.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace ledgers {

std::optional<qint64> titleColour(LedgerMode mode) {
  if (mode != LedgerMode::Change) return std::nullopt;
  return common::masterColour();
}

bool confirmDelete() {
  return platform::msgBox(QStringLiteral("選択データを削除しますか？"), platform::mb::YesNo | platform::mb::Question,
                          QStringLiteral("削除確認")) == platform::mb::Yes;
}

void showFailure(const QString& procedure, const std::exception& error) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&error))
    common::showProcedureError(procedure, db->number(), db->description());
  else
    common::showProcedureError(procedure, 5, QString::fromLocal8Bit(error.what()));
}

}  // namespace ledgers
