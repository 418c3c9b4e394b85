// The save of the stock record (F12): zaiko, car, the repair lines into
// zai_op and, for a new purchase through the second-hand intake frame, the
// register row in kobutu, all in one transaction with the stock counter.
#include <QVariant>

#include <stdexcept>
#include <vector>

#include "common/amountbox.h"
#include "common/counter.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "common/recordwriter.h"
#include "platform/db.h"
#include "platform/msgbox.h"
#include "purchase/stockrecord.h"

namespace purchase {

using common::Number;
namespace mb = platform::mb;

namespace {

using common::BoundValues;
using common::RecordWriter;
using common::StepError;

constexpr common::IniKey kCounter = common::IniKey::Siire_IDenNo;

QVariant dateOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The stock row: its table's columns, the cost total and the sale price,
// which the save works out from the cost boxes.
BoundValues stockValues(const StockTables& tables, const PurchaseModel& m) {
  BoundValues v = tables.stock.collect(m);
  const Number total = m.costTotal();
  const Number profit = amountOf(m.text("Text51"));
  const QString step = QStringLiteral("仕入消費税");
  v.push_back({"l27", common::fieldValue(total), step});
  v.push_back({"hanbai", common::fieldValue(total + profit), step});
  return v;
}

// The car row: its table's columns and the two codes together.
BoundValues vehicleValues(const StockTables& tables, const PurchaseModel& m) {
  BoundValues v = tables.vehicle.collect(m);
  QString katano, ruino;
  for (const common::BoundValue& b : v) {
    if (b.column == QLatin1String("katano")) katano = b.value.toString();
    if (b.column == QLatin1String("ruino")) ruino = b.value.toString();
  }
  v.push_back({"ruikata", katano + ruino, QStringLiteral("車両類別型式")});
  return v;
}

BoundValues registerValues(const PurchaseModel& m) {
  const QString number = m.text("Label29");
  const QVariant date = dateOrNull(m.text("DTPicker1"));
  const QString label = QStringLiteral("古物データ");
  BoundValues f = {{"den_no", number, label},  {"iden_no", number, label},
                   {"idate", date, label},     {"kden_no", number, label},
                   {"kdate", date, label},     {"t1_1", m.text("Text1(1)"), label},
                   {"t2", common::fieldValue(m.costTotal()), label}};
  for (int i = 1; i <= 6; ++i)
    f.push_back({QStringLiteral("t4_%1").arg(i), m.text(QStringLiteral("Text4(%1)").arg(i)), label});
  f.push_back({"t4_11", m.text("Text1(2)"), label});
  QString kind;
  if (m.checked("Option1")) kind = QStringLiteral("買受");
  else if (m.checked("Option2")) kind = QStringLiteral("委託");
  else if (m.checked("Option3")) kind = QStringLiteral("未処理");
  if (!kind.isEmpty()) f.push_back({"op1", kind, label});
  return f;
}

}  // namespace

SaveResult StockRecord::Bpre_Click() {
  PurchaseModel& m = model_;
  if (m.text("Text1(1)").isEmpty()) {
    platform::msgBox(QStringLiteral("車名を入力してください。"));
    return SaveResult::NoCarName;
  }
  if (m.text("Text14").isEmpty()) {
    platform::msgBox(QStringLiteral("車台番号を入力してください。"));
    return SaveResult::NoChassisNumber;
  }
  // The purchase date box can be emptied, the stock row needs its date.
  if (m.text("DTPicker1").isEmpty()) {
    platform::msgBox(QStringLiteral("車両仕入日を入力してください。"));
    return SaveResult::NoPurchaseDate;
  }
  if (!m.amountBeyondRange().isEmpty()) {
    platform::msgBox(QString::fromUtf16(common::kAmountRangeMessage));
    return SaveResult::AmountBeyondRange;
  }
  platform::Database& db = common::MainDb();
  const QString number = m.text("Label29");
  const bool isNew = m.mode() == kNewRecord;
  // Pictures an earlier renumber could not take along are tried again, so
  // the car never names files under another car's number.
  if (isNew) picturesFollow();
  bool vehicleAdded = false, registerTaken = false;
  RecordWriter w(db);
  try {
    platform::Transaction tx(db);
    w.step(QStringLiteral("伝票番号書込"));
    w.execute(QStringLiteral("UPDATE zai_t_op SET no1 = ?"), {number});
    const QString copyLines =
        QStringLiteral("INSERT INTO zai_op (na, kin, no1, id) SELECT na, kin, no1, id FROM zai_t_op ORDER BY id");
    if (isNew) {
      w.step(QStringLiteral("伝票番号チェック"));
      const auto stored = [&w](const QString& n) {
        return w.scalar(QStringLiteral("SELECT 1 FROM zaiko WHERE den_no = ?"), {n}).isValid();
      };
      if (stored(number)) {
        // The counter moves on past every stored car, so that the number
        // shown next is free and the next save lands.
        const common::Number moved = w.advanceCounter(kCounter) + 1;
        const common::Number next =
            common::firstFreeNumber(moved, [&stored](const common::Number& n) { return stored(stockNumberText(n)); });
        if (next != moved) common::writeCounter(db, kCounter, next);
        tx.commit();
        platform::msgBox(QStringLiteral("この伝票番号はすでに使用されています。伝票番号を修正します。"));
        m.setText("Label29", stockNumberText(common::N_chk(common::DBGetF(kCounter))));
        picturesFollow();
        return SaveResult::NumberInUse;
      }
      w.step(QStringLiteral("オプション書込新規"));
      w.advanceCounter(kCounter);
      w.execute(copyLines);
      BoundValues stock = stockValues(tables_, m);
      stock.push_back({"delfr", 0, stock.back().step});
      w.insert(QStringLiteral("zaiko"), stock);
    } else {
      w.step(QStringLiteral("オプション書込修正"));
      w.execute(QStringLiteral("DELETE FROM zai_op WHERE no1 = ?"), {number});
      w.execute(copyLines);
      // A car deleted meanwhile by another program is not saved as lines alone.
      if (!w.update(QStringLiteral("zaiko"), stockValues(tables_, m), QStringLiteral("den_no"), number))
        throw StepError(QStringLiteral("オプション書込修正"), platform::dberr::NoCurrentRecord,
                        QStringLiteral("カレント レコードがありません。"));
    }
    w.step(QStringLiteral("車両"));
    const bool hasVehicle = !isNew && w.scalar(QStringLiteral("SELECT 1 FROM car WHERE den_no = ?"), {number}).isValid();
    if (hasVehicle) {
      w.update(QStringLiteral("car"), vehicleValues(tables_, m), QStringLiteral("den_no"), number);
    } else {
      w.insert(QStringLiteral("car"), vehicleValues(tables_, m));
      vehicleAdded = !isNew;
    }
    if (isNew && m.visible(QStringLiteral("Frame5"))) {
      w.step(QStringLiteral("古物データ"));
      registerTaken = w.scalar(QStringLiteral("SELECT 1 FROM kobutu WHERE den_no = ? OR kden_no = ?"), {number, number}).isValid();
      if (!registerTaken) w.insert(QStringLiteral("kobutu"), registerValues(m));
    }
    w.step(QStringLiteral("伝票番号書込"));
    try {
      tx.commit();
    } catch (const platform::DbError& e) {
      throw StepError(QStringLiteral("伝票番号書込"), e.number(), e.description());
    }
  } catch (const StepError& e) {
    common::showStepError(e);
    return SaveResult::Failed;
  } catch (const platform::DbError& e) {
    common::showStepError(StepError(QStringLiteral("伝票番号書込"), e.number(), e.description()));
    return SaveResult::Failed;
  }
  if (vehicleAdded) platform::msgBox(QStringLiteral("新しい車両レコードを追加しました。"));
  if (registerTaken)
    platform::msgBox(QStringLiteral("この、管理番号は、登録済みです。\r\n\r\n古物データは保存されません。"), mb::Critical,
                     QStringLiteral("古物台帳登録処理"));
  try {
    Siire_New_p();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Siire_New_p"), e);
  }
  return SaveResult::Saved;
}

}  // namespace purchase
