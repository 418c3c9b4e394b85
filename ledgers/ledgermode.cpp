/*
 * Carries out the steps every ledger screen shares around new and change mode: the title colour,
 * the guarded reads when the code box is left or a list row is picked, the delete question and
 * statement, the reaction to a failed save, and the checks made before a save. Each database step
 * catches its exception and shows the procedure box named for the handler it serves. It then turns
 * the failure into an empty optional, a false or a mode, so callers decide from the return value
 * alone. SaveRefusal keeps in focus_ the box that takes the focus back after a refusal.
 */
#include "ledgers/ledgermode.h"

#include <exception>

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace ledgers {

std::optional<qint64> titleColour(LedgerMode mode) {
  // New mode keeps the design colour; only change mode asks the setting, which may itself give
  // nothing.
  if (mode != LedgerMode::Change) return std::nullopt;
  return common::masterColour();
}

std::optional<platform::Recordset> lookUpCode(const std::function<platform::Recordset()>& find, QString& code,
                                              const QString& shownCode) {
  try {
    return find();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Text1_LostFocus"), e);
    // Putting the shown code back keeps code, boxes and mode on one row;
    // TaxPresetLedger::leaveCode then answers CodeLookup::Failed.
    code = shownCode;
    return std::nullopt;
  }
}

std::optional<platform::Recordset> readPicked(const std::function<platform::Recordset()>& find) {
  try {
    platform::Recordset row = find();
    // An empty recordset means the row was deleted after the list was read; this is told with the
    // record-deleted number and text instead of an exception.
    if (!row.isEmpty()) return row;
    common::showProcedureError(QStringLiteral("MSFlexGrid1_Click"), platform::dberr::RecordDeleted,
                               platform::dbErrorText(platform::dberr::RecordDeleted));
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("MSFlexGrid1_Click"), e);
  }
  return std::nullopt;
}

QString comparableAmount(const QString& text) {
  return common::notAnAmount(text) ? text : common::amountOnEntry(text);
}

bool confirmDelete() {
  return platform::msgBox(QStringLiteral("選択データを削除しますか？"), platform::mb::YesNo | platform::mb::Question,
                          QStringLiteral("削除確認")) == platform::mb::Yes;
}

bool deleteRow(const QString& table, const QString& code) {
  try {
    if (common::MainDb().execute(QStringLiteral("DELETE FROM %1 WHERE co = ?").arg(table), {code}) > 0) return true;
    // Another program deleted the row meanwhile: said so, and the screen
    // no longer shows it.
    common::showProcedureError(QStringLiteral("削除_Click"), platform::dberr::RecordDeleted,
                               platform::dbErrorText(platform::dberr::RecordDeleted));
    // True here as well, so the caller clears the screen just as after its own delete.
    return true;
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("削除_Click"), e);
    return false;
  }
}

LedgerMode saveFailed(LedgerMode mode, const platform::DbError& e) {
  common::showSaveError(e.number(), e.description());
  // Only these two error numbers turn the screen to new mode; a change-mode save failing for any
  // other reason stays in change mode.
  const bool rowGone = e.number() == platform::dberr::NoCurrentRecord || e.number() == platform::dberr::RecordDeleted;
  return rowGone ? LedgerMode::New : mode;
}

bool SaveRefusal::blank(const QString& text, const QString& message, const QString& box) {
  if (!text.isEmpty()) return false;
  platform::msgBox(message);
  focus_ = box;
  return true;
}

bool SaveRefusal::blankCode(const QString& code) {
  return blank(code, QStringLiteral("登録するコードを入力してください。"), QStringLiteral("Text1"));
}

bool SaveRefusal::notAnAmountToStore(const QString& amount, const QString& box) {
  // The range check shows any message itself, so only the focus box is recorded here.
  if (common::checkAmountToStore(amount)) return false;
  focus_ = box;
  return true;
}

}  // namespace ledgers
