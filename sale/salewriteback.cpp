#include "sale/salewriteback.h"

#include "common/dbconn.h"
#include "platform/msgbox.h"

namespace slips {
namespace {

// A yes/no column read as True: any value but 0 and Null (older files hold -1).
bool isTrue(const QVariant& value) { return !value.isNull() && value.toLongLong() != 0; }

}  // namespace

std::optional<StockDisposal> pendingDisposal(platform::Database& db, const SlipWorkRecord& record) {
  const QString stockNumber = record.field(QStringLiteral("iden_no"));
  if (stockNumber.isEmpty()) return std::nullopt;
  platform::Recordset stock =
      db.snapshot(QStringLiteral("SELECT rowid, delfr FROM zaiko WHERE iden_no = ? ORDER BY rowid LIMIT 1"),
                  {stockNumber});
  if (stock.eof() || isTrue(stock.value(QStringLiteral("delfr")))) return std::nullopt;

  StockDisposal out;
  out.stockNumber = stockNumber;
  out.stockRow = stock.value(0).toLongLong();
  platform::Recordset entry =
      db.snapshot(QStringLiteral("SELECT kodate FROM kobutu WHERE kden_no = ?"), {stockNumber});
  out.inRegister = !entry.eof();
  out.alreadyDisposed = out.inRegister && !entry.text(QStringLiteral("kodate")).isEmpty();
  out.date = record.slipDate();
  out.name = record.field(QStringLiteral("t3_2"));
  out.address = record.field(QStringLiteral("t3_4"));
  return out;
}

void writeStockDisposal(platform::Database& db, const StockDisposal& disposal) {
  // Read again under the save's write lock: another sale of the car may
  // have been saved while the question was open. The car has then left
  // stock already, and its disposal (the first buyer in the register) stays.
  if (db.execute(QStringLiteral("UPDATE zaiko SET delfr = 1 WHERE rowid = ? AND iden_no = ? AND "
                                "(delfr IS NULL OR delfr = 0)"),
                 {disposal.stockRow, disposal.stockNumber}) == 0)
    return;
  if (disposal.inRegister)
    db.execute(QStringLiteral("UPDATE kobutu SET kodate = ?, t6 = ?, t7 = ?, t4_10 = ? WHERE kden_no = ?"),
               {disposal.date.isEmpty() ? QVariant() : QVariant(disposal.date), disposal.name,
                disposal.address, QStringLiteral("売却"), disposal.stockNumber});
  db.execute(QStringLiteral("UPDATE mitumori SET idelfr = 9 WHERE iden_no = ?"), {disposal.stockNumber});
}

SlipSaveWrite saleStockWriteBack(const SlipWorkRecord& record) {
  std::optional<StockDisposal> disposal = pendingDisposal(common::MainDb(), record);
  if (!disposal) return {};
  if (platform::msgBox(QStringLiteral("注文車両　を　在庫台帳　から削除しますか？"),
                       platform::mb::YesNo | platform::mb::Question, QStringLiteral("在庫車両削除")) !=
      platform::mb::Yes)
    return {};
  if (disposal->alreadyDisposed) platform::msgBox(QStringLiteral("払出済み"));
  return [d = *disposal](platform::Database& db) { writeStockDisposal(db, d); };
}

}  // namespace slips
