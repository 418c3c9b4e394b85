#pragma once
// The ledger screen without widgets: the code, name and amount boxes as the
// texts the user sees, the mode, the list of the whole table, and the
// lookup, the pick, the save and the delete of one code-and-name ledger.
#include <QString>
#include <QStringList>

#include <optional>

#include "ledgers/ledgerkind.h"
#include "ledgers/ledgermode.h"
#include "platform/dbrecordset.h"
#include "platform/forms_listgrid.h"

namespace ledgers {

using platform::forms::GridData;

class Ledger {
 public:
  explicit Ledger(const LedgerKind& kind);
  const LedgerKind& kind() const { return kind_; }

  // The boxes: Text1, Text2, Text3.
  QString code, name, amount;

  LedgerMode mode() const { return mode_; }
  bool deleteShown() const { return mode_ == LedgerMode::Change; }
  std::optional<qint64> titleColour() const { return ledgers::titleColour(mode_); }

  // The whole table in code order as text: code, name (the weight tax's
  // amount formatted "#,##0") and, on the three-field screens, the amount.
  const GridData& grid() const { return grid_; }
  // The grid shows whenever the table has rows.
  bool gridShown() const { return !grid_.rows.empty(); }

  // Clear_p: the grid read again, the boxes emptied (the empty code box is
  // the remembered one), new mode.
  void Clear_p();

  // The code box entered: the code is remembered.
  void enterCode() { remembered_ = code; }
  // The code box holds another code than the remembered one.
  bool codeRetyped() const { return code != remembered_; }
  // What the name and amount boxes hold, an amount however it is written.
  QStringList boxValues() const;
  // The code box left: the lookup (lookUpCode). Changed when the code differs
  // from the remembered one (the grid's current row then goes to its heading).
  CodeLookup leaveCode();
  // The name box entered: its text is remembered.
  void enterName() { nameOnEntry_ = name; }
  // Where the focus goes once the name box has been left.
  enum class AfterName { AsSent, CodeBox, NameBox };
  // The name box left: the byte check, or the weight tax's range check and
  // formatting (an amount beyond the range gives the entry text back and the
  // focus returns to the box).
  AfterName leaveName();
  // The amount box entered and left.
  void enterAmount();
  void leaveAmount();
  // A click on grid row `row` (0 = the first data row): the row read again
  // (readPicked), so that it shows as stored now. False when it could not
  // be read (told; code, boxes and mode as they were).
  bool pick(int row);

  // 保存: true when the row was written and the screen cleared. Otherwise a
  // message has been shown, the boxes are as typed, and focusAfterRefusal()
  // names the box that takes the focus ("" for none).
  bool save();
  const QString& focusAfterRefusal() const { return refusal_.focus(); }
  // 削除: true when a row was deleted and the screen cleared.
  bool remove();

 private:
  void readGrid();
  QStringList cellsOf(const platform::Recordset& rs) const;
  // The rows of `rowCode` (one, or none).
  platform::Recordset rowOf(const QString& rowCode) const;
  void setMode(LedgerMode mode) { mode_ = mode; }
  QString storedName(const QVariant& value) const;

  const LedgerKind& kind_;
  LedgerMode mode_ = LedgerMode::New;
  QString remembered_;
  QString nameOnEntry_;
  GridData grid_;
  SaveRefusal refusal_;
};

}  // namespace ledgers
