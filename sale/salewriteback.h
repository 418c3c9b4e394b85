#pragma once
// The sale's own step of the save (Zaiko_DelP with Kobutu_DelP): a sale that
// carries a stock car takes the car out of stock, writes the disposal into
// its row of the second-hand goods register and closes every estimate made
// for it.
//
//   lifecycle.setAfterSave(slips::saleStockWriteBack);
//
// The question "注文車両　を　在庫台帳　から削除しますか？" comes after the save's
// checks and before anything is written; on Yes the writes run inside the
// save's transaction, so the slip and its write-back are stored together or
// not at all.
#include <QString>

#include <optional>

#include "platform/db.h"
#include "slips/sliplifecycle.h"

namespace slips {

// What a Yes writes back, read from the stock and register rows before the
// question.
struct StockDisposal {
  QString stockNumber;       // Label77 (iden_no)
  qint64 stockRow = 0;       // rowid of the stock record
  bool inRegister = false;   // the car has a register row (kobutu.kden_no)
  bool alreadyDisposed = false;  // that row's kodate holds a date
  QString date;              // slip date, "yyyy/mm/dd"
  QString name;              // Text3(2) as shown
  QString address;           // Text3(4) as shown
};

// The disposal a save of this slip would write: nothing when the slip has
// no stock number, the stock record is missing, or the car has already left
// stock. Throws platform::DbError.
std::optional<StockDisposal> pendingDisposal(platform::Database& db, const SlipWorkRecord& record);

// The writes of a disposal: delfr of the stock record, the register row's
// disposal (date, buyer, "売却") and idelfr 9 on every estimate with the
// stock number; nothing when the car is no longer in stock by then.
// Throws platform::DbError.
void writeStockDisposal(platform::Database& db, const StockDisposal& disposal);

// The step of the save: asks the question when a disposal is pending, says
// "払出済み" before replacing a disposal the register row already holds, and
// gives the writes for the save's transaction (empty when nothing is to be
// written).
SlipSaveWrite saleStockWriteBack(const SlipWorkRecord& record);

}  // namespace slips
