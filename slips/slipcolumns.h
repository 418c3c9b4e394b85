#pragma once
// The one table that ties a slip's columns to the screen: the record table of
// the slips (common/recordtable.h: which control shows a column, its value
// kind and its display form) with which section writer writes each column
// and on which slip screens. The section writers and DisP both walk this
// table, so writing and showing cannot drift apart.
//
// Controls are named as on the screen: a box of a control array `Text5(3)`,
// single controls `Text15`, `Combo3`, `DTPicker2`, `Label109`, `Check1(4)`.
// Option groups are held as the code of the option that is on ("0" none);
// check boxes as "1" ticked / "0" clear; date pickers as "yyyy/mm/dd" or ""
// (no date).
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "common/recordtable.h"
#include "slips/slipfamily.h"
#include "slips/slipfields.h"
#include "slips/slipsection.h"

namespace slips {

// How a control's text is written into its column and how a stored value is
// shown (common/recordtable.h). Check boxes and yes/no flags are YesNo / Check;
// a date picker holds a Date; the slip date KeptDate (Null leaves it as it was).
using common::DisplayForm;
using common::storedValue;
using common::ValueKind;

// Slip screens as a mask of SlipKind values.
namespace screen {
constexpr unsigned Estimate = unsigned(SlipKind::Estimate);
constexpr unsigned Sale = unsigned(SlipKind::Sale);
constexpr unsigned NewCar = unsigned(SlipKind::NewCar);
constexpr unsigned All = Estimate | Sale | NewCar;
}  // namespace screen

// Where the work record keeps a column's text: the amount engine's field,
// the instalment flag, or its own text under `key`, the lower-case name.
struct FieldPlace {
  std::optional<SlipField> amount;
  bool instalmentFlag = false;
  QString key;    // neither of the two
  int slot = -1;  // and a column of the slip table: the slot of its text (see textSlotCount)
};
// The texts of the slip table's columns, one slot per column name.
int textSlotCount();
// The place of a column by its name, letter case ignored.
FieldPlace fieldPlaceOf(const QString& column);

// A row of the slip record table and what only slips have: the section
// writer that writes it, the screens that use it.
struct SlipColumn : common::RecordColumn {
  Section section = Section::None;
  unsigned screens = screen::All;
  // The sale's contract writer writes the common date pickers too.
  Section alsoWrittenBy = Section::None;
  // The field whose text is written, when it is not the column's own (tdate
  // takes the slip date of `date`).
  QString source;
  // yobi2: Label17 (t14_7) shows ini Syokiti_Na6_1 for 1, Syokiti_Na6_2 otherwise.
  bool taxCaption = false;
  // Found once when the table is built: a refresh reads every column several
  // times a key.
  FieldPlace place;

  bool usedOn(SlipKind kind) const { return screens & unsigned(kind); }
  // Option groups: the number of options (codes 1 .. choices).
  int choices() const { return form == DisplayForm::Options ? int(common::optionMembers(*this).size()) : 0; }
};

// The columns of one slip screen, resolved once: in the order DisP shows
// them, by column name (letter case ignored) and by control (an option box
// gives its group).
class SlipColumns {
 public:
  explicit SlipColumns(SlipKind kind);
  const std::vector<const SlipColumn*>& all() const { return columns_; }
  const SlipColumn* column(const QString& name) const { return of(table_.column(name)); }
  const SlipColumn* control(const QString& box) const { return of(table_.control(box)); }

 private:
  const SlipColumn* of(const common::RecordColumn* row) const;

  std::vector<const SlipColumn*> columns_;
  common::RecordTable table_;  // the same rows, for the look-ups
};

// Every column the slip screens show or write, in the order DisP shows them.
const std::vector<SlipColumn>& slipColumns();
// Those of one screen.
const SlipColumns& slipColumnsOf(SlipKind kind);
// The entry of a column on a screen (letter case ignored); nullptr when the
// screen neither shows nor writes it.
const SlipColumn* findSlipColumn(const QString& column, SlipKind kind);
// The entry whose control is `control` on a screen ("Text5(3)"); nullptr when none.
const SlipColumn* findSlipControl(const QString& control, SlipKind kind);

}  // namespace slips
