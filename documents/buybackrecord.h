#pragma once
// The buy-back contract record: one row of `kaitori` per contract, numbered
// from the document counter `Kaitori_ADenNo` (series from 800001). A model
// without widgets: the screen's boxes are texts by control name
// ("Text1(8)", "Check21" "1"/"0", "Label29", "DTPicker1" "yyyy/mm/dd"),
// mapped to the columns by one record table; the buyback screen binds them.
//
//   BuyBackRecord r(db, [](const QString& box) { focus box });
//   r.Kaitori_New_p();          // a new contract with the counter's number
//   r.setText("Text1(1)", "カローラ"); ... r.save();
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/boxmodelbase.h"
#include "common/recordtable.h"
#include "platform/db.h"

namespace documents {

class BuyBackRecord : public common::BoxModelBase {
 public:
  enum Mode { NewContract = 1, SavedContract = 5 };
  using FocusRequest = std::function<void(const QString& box)>;

  explicit BuyBackRecord(platform::Database& db, FocusRequest focus = {});
  void setFocusRequest(FocusRequest focus) { focus_ = std::move(focus); }

  // Column ↔ box, value kind, display form, the save's step, byte limit.
  static const common::RecordTable& table();
  // The boxes the record fills and reads, in the order a save writes them.
  static const QStringList& textBoxes();
  static const QStringList& checkBoxes();

  QDate date() const;
  void setDate(const QDate& d);
  Mode mode() const { return Mode(common::BoxModelBase::mode()); }
  QString number() const { return text("Label29"); }

  // A new contract: the counter's number, today, every box empty, mode 1.
  void Kaitori_New_p();
  // The save of "保存 F12". True when the contract was stored (the screen
  // then shows a new contract); false when a message stopped it.
  bool save();
  // "修正 F3": the lookup window's contract list, the question, the load.
  // `showLookup` shows the window modally (Win_Mode is set before).
  bool loadPicked(const std::function<void()>& showLookup);
  // Shows the stored contract `number`. False when it is no longer stored:
  // its message, then a new contract.
  bool load(const QString& number);
  // The delete of "削 除 F9" on a shown contract: asks, deletes, shows a new
  // contract. True when the row was deleted.
  bool remove();

 protected:
  void requestFocus(const QString& box) const;
  // The mode shown: the title's colour and the delete button (Mode_DisP).
  void Mode_DisP();

 private:
  bool stored(const QString& number);
  bool insertNew();
  bool rewriteShown();

  platform::Database& db_;
  FocusRequest focus_;
};

}  // namespace documents
