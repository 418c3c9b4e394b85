#pragma once
// The one table that ties a slip's columns to the screen: which control shows
// a column, how a control's text is written into it (its value kind), how a
// stored value is shown (its display form), which section writer writes it,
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

#include <vector>

#include "slips/slipfamily.h"
#include "slips/slipsection.h"

namespace slips {

// How a control's text is written into its column.
enum class ValueKind {
  Text,          // the text as typed, never Null ("" for an empty box)
  Trimmed,       // the text without leading and trailing spaces, never Null
  Number,        // N_chk of the text: 0 for an empty or non-numeric text; "1,234" → 1234
  Date,          // "yyyy/mm/dd"; the slip date always holds one
  OptionalDate,  // "yyyy/mm/dd", or Null when the picker holds no date
  Code,          // a small whole number (option groups, captions)
  YesNo,         // 0 / 1
  Check,         // the check state 0 / 1
};

// How a stored value is shown in its control.
enum class DisplayForm {
  None,        // not shown (written only, or from another column)
  Text,        // the text; Null shows ""
  Amount,      // "#,###": 0 and Null show ""
  AmountZero,  // "#,##0": 0 and Null show "0" (the included tax, 内消費税)
  Rate,        // "#,##0.0": 0 shows "0.0"
  AsIs,        // the number as plain decimal text (the tax rate 0.1)
  Plain,       // N_chk as plain text, Null shows "0" (option totals and counts)
  SlipDate,    // the date; Null leaves the picker as it was
  Picker,      // "" (no date) first, then the date when the column holds one
  Options,     // the code of the option that is on; other values turn all off ("0")
  Check,       // "1" for yes, "0" otherwise
  Flag,        // the instalment flag (Kappu)
  TaxCaption,  // yobi2: Label17 shows ini Syokiti_Na6_1 for 1, Syokiti_Na6_2 otherwise
};

// Slip screens as a mask of SlipKind values.
namespace screen {
constexpr unsigned Estimate = unsigned(SlipKind::Estimate);
constexpr unsigned Sale = unsigned(SlipKind::Sale);
constexpr unsigned NewCar = unsigned(SlipKind::NewCar);
constexpr unsigned All = Estimate | Sale | NewCar;
}  // namespace screen

struct SlipColumn {
  QString column;    // "t5_3"
  QString control;   // "Text5(3)"; empty for a column without a control
  ValueKind kind;
  DisplayForm form;
  Section section;
  unsigned screens = screen::All;
  // The sale's contract writer writes the common date pickers too.
  Section alsoWrittenBy = Section::None;
  // Option groups: the number of options (codes 1 .. choices).
  int choices = 0;
  // The field whose text is written, when it is not the column's own (tdate
  // takes the slip date of `date`).
  QString source;

  QString field() const { return source.isEmpty() ? column : source; }
  bool usedOn(SlipKind kind) const { return screens & unsigned(kind); }
};

// The value a column of kind `kind` takes from a field showing `text`.
QVariant storedValue(ValueKind kind, const QString& text);

// Every column the slip screens show or write, in the order DisP shows them.
const std::vector<SlipColumn>& slipColumns();
// The entry of a column on a screen (letter case ignored); nullptr when the
// screen neither shows nor writes it.
const SlipColumn* findSlipColumn(const QString& column, SlipKind kind);
// The entry whose control is `control` on a screen ("Text5(3)"); nullptr when none.
const SlipColumn* findSlipControl(const QString& control, SlipKind kind);

}  // namespace slips
