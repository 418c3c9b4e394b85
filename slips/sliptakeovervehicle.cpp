// The vehicle take-overs: a stock car into the slip on screen, or a whole
// new-car record as the new slip.
#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/valuestax.h"
#include "pickers/host.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "slips/slipcolumns.h"
#include "slips/slipcounter.h"
#include "slips/sliperrors.h"
#include "slips/sliptakeover.h"

namespace slips {
namespace {

using platform::quoteName;

platform::Database& db() { return common::MainDb(); }

QVariant storedNumber(const QVariant& value) {
  return storedValue(ValueKind::Number, common::N_chk(value).toPlainText());
}

// The price and the cost total a stock car brings: a row kept from older
// data may hold amounts the slip's boxes refuse, and the car is then not
// taken over at all (the range message says why), so the slip never shows
// or saves an amount the clerk could not have typed.
bool stockAmountsInRange(const platform::Recordset& stock) {
  for (const char* column : {"hanbai", "l27"})
    if (!common::amountInRange(stock.value(QString::fromLatin1(column)))) {
      platform::msgBox(QString::fromUtf16(common::kAmountRangeMessage));
      return false;
    }
  return true;
}

}  // namespace

// ---- stock car ----

void SlipTakeOver::copyStockRow(const platform::Recordset& stock, const QString& stockId, bool kappu,
                                SlipTextFit& fit) {
  static const std::pair<const char*, const char*> kTexts[] = {
      {"t3_9", "t1_1"},  {"t3_10", "t1_2"},  {"t3_11", "katasiki"}, {"t3_12", "t1_4"},
      {"t4_1", "syano"}, {"t4_6", "syonen"}, {"na", "na"},          {"pic_print", "pic_print"}};
  static const char* const kAsStored[][2] = {
      {"date42", "date42"}, {"mna", "mna"}, {"t5_1", "hanbai"}, {"pic_suu", "pic_suu"}};
  platform::Recordset& row = slip_.record().row();
  row.edit();
  try {
    for (const auto& [column, from] : kTexts)
      row.setValue(QString::fromLatin1(column), fit(column, stock.text(QString::fromLatin1(from))));
    for (const auto& pair : kAsStored)
      row.setValue(QString::fromLatin1(pair[0]), stock.value(QString::fromLatin1(pair[1])));
    row.setValue("t4_5", storedNumber(stock.value("km")));
    row.setValue("t15", storedNumber(stock.value("l27")));
    row.setValue("t4_7", stockId);
    row.setValue("iden_no", stockId);
    row.setValue("Kappu", kappu ? 1 : 0);
    row.update();
  } catch (...) {
    row.cancelUpdate();
    throw;
  }
}

bool SlipTakeOver::Zaiko_Posn(const QString& stockId) {
  SlipWorkRecord& record = slip_.record();
  SlipTextFit fit = textFit();
  try {
    const std::optional<bool> kappu = kappuDefault();
    if (!kappu) throw platform::DbError(13, QStringLiteral("型が一致しません。"));
    // Only a car still in stock, as the list showed it: one another program
    // sold or deleted since would be sold a second time.
    const platform::Recordset stock =
        db().snapshot("SELECT * FROM zaiko WHERE iden_no = ? AND " + pickers::inStockRule(), {stockId});
    if (stock.isEmpty())
      throw platform::DbError(platform::dberr::NoCurrentRecord,
                              QStringLiteral("管理番号 ") + stockId + QStringLiteral(" の在庫データが有りません。"));
    if (!stockAmountsInRange(stock)) return false;
    copyStockRow(stock, stockId, *kappu, fit);
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Zaiko_Posn"), e);
    return false;
  }
  record.DisP();  // Label78 and the picture come with it
  fit.report();
  screen_.setSlipMode(slipmode::New);
  try {
    record.amounts().ReCalcAll_p();
    record.Writ5_p();
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Zaiko_Posn"), e);
  }
  return true;
}

// ---- new-car record ----

// The record's tax row copied under the slip's number; the key the slip
// uses, or "" when the slip keeps no tax row of its own (the record has
// none, or the number is taken). Never the record's own key: the slip's tax
// window would change the record's row.
QString SlipTakeOver::ownTaxRow(const QString& recordNumber, const QString& number) {
  const QString recordKey =
      db().scalar("SELECT l70 FROM " + quoteName(newCarFamily().saved.slip) + " WHERE den_no = ?", {recordNumber})
          .toString();
  if (recordKey.isEmpty() || recordKey == number) return {};
  const QString key = slip_.copyTaxRow(recordKey, number);
  return key == number ? key : QString();
}

bool SlipTakeOver::New3_p(const QString& recordNumber) {
  const SlipFamily& f = slip_.family();
  const SlipTables& from = newCarFamily().saved;
  SlipWorkRecord& record = slip_.record();
  const QDate today = platform::today();
  const QString todayText = common::formatDate(today, common::fmt::Date);
  QString taxKey;
  try {
    platform::Transaction tx(db());
    db().execute("DELETE FROM " + quoteName(f.work.slip));
    if (db().execute(
            "INSERT INTO " + quoteName(f.work.slip) + " SELECT * FROM " + quoteName(from.slip) + " WHERE den_no = ?",
            {recordNumber}) == 0)
      throw platform::DbError(platform::dberr::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    // The slip is the record's vehicle: the rate of the record's own type,
    // not of the type the slip on the screen had before.
    const QString type = db().scalar("SELECT yobi1 FROM " + quoteName(f.work.slip)).toString();
    const common::Number rate = common::Zeiritu(today, taxKindOfType(type));
    const QString number = slipNumberText(readCounter(db(), f.counterKey));
    for (const auto& [work, saved] : {std::pair{f.work.op1, from.op1}, std::pair{f.work.op2, from.op2}}) {
      db().execute("DELETE FROM " + quoteName(work));
      db().execute("INSERT INTO " + quoteName(work) + " SELECT * FROM " + quoteName(saved) + " WHERE den_no = ?",
                   {recordNumber});
      db().execute("UPDATE " + quoteName(work) + " SET den_no = ?", {number});
    }
    taxKey = ownTaxRow(recordNumber, number);
    // The customer code is dropped in the row as well as on screen: the
    // sale's section writers leave tco to the code box.
    db().execute("UPDATE " + quoteName(f.work.slip) + " SET den_no = ?, sden_no = ?, system_no = ?, " +
                     quoteName(f.dateColumn) + " = ?, tax = ?, l70 = ?, tco = ?",
                 {number, recordNumber, number, todayText, storedValue(ValueKind::Number, rate.toPlainText()), taxKey,
                  QString()});
    tx.commit();
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("New3_p"), e);
    return false;
  }
  record.reopen();
  record.DisP();
  try {
    slip_.fitTextsToOwnBoxes();
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("New3_p"), e);
  }
  record.setField(QStringLiteral("tco"), QString());
  slip_.forgetPickedPicture();
  slip_.setTaxRowMarked(!taxKey.isEmpty());
  record.Writ_p();
  screen_.setSlipMode(slipmode::New);
  return true;
}

}  // namespace slips
