#pragma once
// The purchase screen's lookup window 窓 ("Ｗｉｎｄｏｗ処理") without widgets:
// by Win_Mode the transmission, supplier or repair-item master, the makers of
// the linked maintenance database, or the unsold stock cars (read by pages); a pick answers
// in Win_Ret (and Win_Kin for a supplier's code or a maker's name).
#include <QString>

#include "common/listscreen.h"
#include "pickers/pickcontext.h"
#include "platform/forms_listgrid.h"

namespace purchase {

using platform::forms::GridData;

class PurchaseLookup {
 public:
  enum class Mode { Unknown, Transmission, Supplier, RepairItem, Maker, Stock };

  explicit PurchaseLookup(pickers::PickContext& pick);

  // The window's load: the mode's title and list ("選択不良" for an unknown
  // mode, "データがありません" for an empty list, the procedure box for a
  // database error); Win_Ret emptied in every case.
  void load();
  Mode mode() const { return mode_; }
  QString title() const;
  // The rows read so far; the stock list reads on by pages (stockList()).
  const GridData& list() const;
  common::ListScreen& stockList() { return stock_; }

  // A click on grid row `row`: true when the window closes (a row was
  // there; a row without a name answers nothing).
  bool pick(int row);

 private:
  pickers::PickContext& pick_;
  Mode mode_ = Mode::Unknown;
  GridData list_;
  common::ListScreen stock_;
};

}  // namespace purchase
