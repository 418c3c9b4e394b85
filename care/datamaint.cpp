#include "care/datamaint.h"

#include <optional>

#include "common/counter.h"
#include "common/frame_registry.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "shell/handshake.h"

namespace care {
namespace {

using common::Number;

const QString kRepairTitle = QStringLiteral("環境設定ファイル修復");
const QString kFailureTitle = QStringLiteral("異常終了修復処理");

// The stored number of the row whose number is the highest by value;
// nothing for an empty table.
std::optional<QString> highestNumber(platform::Database& db, const QString& table, const QString& column) {
  const QVariant value = db.scalar(QStringLiteral("SELECT COALESCE(%2, '') FROM %1 ORDER BY CAST(%2 AS INTEGER) "
                                                  "DESC, %2 DESC LIMIT 1")
                                       .arg(table, column));
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

// The number after the highest, or `first` for an empty table.
Number nextNumber(platform::Database& db, const QString& table, const QString& column, const Number& first) {
  const std::optional<QString> highest = highestNumber(db, table, column);
  return highest ? common::N_chk(*highest) + 1 : first;
}

void showFailure(const QString& step, const QString& number) {
  platform::msgBox(step + QStringLiteral("\r\n\r\n") + number + QStringLiteral(" データ破損,処理を中止します。"),
                   platform::mb::Critical, kFailureTitle);
}

// A stock number has six digits and begins with 5.
bool stockNumberSound(const Number& next) {
  const QString text = next.toPlainText();
  return text.size() == 6 && text.startsWith(u'5');
}

// The buy-back and new-car counters: numbers of their own series, which
// begin with `lead`; an empty table starts the series at `first`.
bool repairSeries(platform::Database& db, const QString& table, const QString& column, QChar lead,
                  const Number& first, common::IniKey counter, const QString& step) {
  const std::optional<QString> highest = highestNumber(db, table, column);
  if (highest && !highest->startsWith(lead)) {
    showFailure(step, *highest);
    return false;
  }
  common::writeCounter(db, counter, highest ? common::N_chk(*highest) + 1 : first);
  return true;
}

}  // namespace

bool DataMaint::repair() {
  if (platform::msgBox(QStringLiteral("環境設定ファイルを修復しますか？"),
                       platform::mb::YesNo | platform::mb::Information, kRepairTitle) != platform::mb::Yes)
    return false;
  try {
    // The handshake is part of what is mended: a value the settings file
    // cannot take stops the repair with its box, never a repair reported done.
    if (!shell::handshake::resetReported(QStringLiteral("Command1_Click"))) return false;
    if (!repairCounters()) return false;
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Command1_Click"), e);
    return false;
  }
  platform::msgBox(QStringLiteral("　環境設定ファイルを修復しました。\r\n\r\n設定を有効にするため処理を終了します。"),
                   platform::mb::Information, kRepairTitle);
  return true;
}

// Each counter is set to the number after the highest in use. A failing
// step stops the repair; the counters written before it stay written.
bool DataMaint::repairCounters() {
  const Number slip = std::max(nextNumber(db_, QStringLiteral("mitumori"), QStringLiteral("den_no"), 1),
                               nextNumber(db_, QStringLiteral("tyumon"), QStringLiteral("den_no"), 1));
  common::writeCounter(db_, common::IniKey::System_DenNo, slip);

  const Number stock = nextNumber(db_, QStringLiteral("zaiko"), QStringLiteral("iden_no"), 500001);
  if (!stockNumberSound(stock)) {
    showFailure(QStringLiteral("車両仕入番号の修復に失敗しました。"), stock.toPlainText());
    return false;
  }
  const Number goods = nextNumber(db_, QStringLiteral("kobutu"), QStringLiteral("iden_no"), 500001);
  if (!stockNumberSound(goods)) {
    showFailure(QStringLiteral("古物管理番号の修復に失敗しました。"), goods.toPlainText());
    return false;
  }
  common::writeCounter(db_, common::IniKey::Siire_IDenNo, std::max(stock, goods));

  return repairSeries(db_, QStringLiteral("kaitori"), QStringLiteral("aden_no"), u'8', 800001,
                      common::IniKey::Kaitori_ADenNo, QStringLiteral("買取伝票番号の修復に失敗しました。")) &&
         repairSeries(db_, QStringLiteral("sinsya"), QStringLiteral("sden_no"), u'9', 900001,
                      common::IniKey::Sinsya_SDenNo, QStringLiteral("新車伝票番号の修復に失敗しました。"));
}

bool DataMaint::startBackup() { return startTool(QStringLiteral("backuprestore"), QStringLiteral("m_bakp_Click")); }

bool DataMaint::startRemoteHelp() {
  return startTool(QStringLiteral("remotehelp"), QStringLiteral("Command2_Click"));
}

// A program that cannot be started gives the procedure's box, with the
// numbers of a file not found (53) and of a failed start (5).
bool DataMaint::startTool(const QString& programKey, const QString& procedure) {
  switch (platform::startProgram(programKey)) {
    case platform::StartResult::Started:
      return true;
    case platform::StartResult::NotFound:
      common::showProcedureError(procedure, 53, QStringLiteral("ファイルが見つかりません。"));
      return false;
    case platform::StartResult::Exposed:  // told already
      return false;
    case platform::StartResult::BadKey:
    case platform::StartResult::Failed:
      break;
  }
  common::showProcedureError(procedure, 5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
  return false;
}

bool DataMaint::openDataFolder() {
  const QString folder = common::regGet(common::RegKey::ClientPath);
  if (platform::openFolder(folder)) return true;
  platform::msgBox(QStringLiteral("データフォルダーを開けませんでした。\r\n\r\n") + folder, platform::mb::Exclamation);
  return false;
}

}  // namespace care
