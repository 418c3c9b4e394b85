#pragma once
// A screen's record table: one row per stored column, saying which control
// shows it, how a control's text is written into it (its value kind), how a
// stored value is shown (its display form), the box's byte limit with its cut
// rule, and the step a failure while writing it is reported under. Loading
// shows a stored row through the table, saving collects the values through
// it, so nothing maps a column to a box twice.
//
//   const common::RecordTable table({{"t1_1", "Text1(1)", ValueKind::Text, DisplayForm::Text}, ...});
//   table.show(recordset, model);                       // row → boxes
//   writer.insert("zaiko", table.collect(model));       // boxes → bound values
//
// Controls are named as on the screen ("Text5(3)", "Combo3", "DTPicker2",
// "Label109", "Check1(4)"). Check boxes hold "1" / "0", dates "yyyy/mm/dd"
// or "" (no date), and an option group ("Option1,Option2") the code of the
// option that is on ("0" none).
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

#include "common/boxmodel.h"
#include "common/bytelimit.h"

namespace platform {
class Recordset;
}

namespace common {

// How a control's text is written into its column.
enum class ValueKind {
  Text,          // the text as typed, never Null ("" for an empty box)
  Trimmed,       // the text without leading and trailing spaces, never Null
  Number,        // N_chk of the text: 0 for an empty or non-numeric text; "1,234" → 1234
  Date,          // "yyyy/mm/dd" as it stands
  OptionalDate,  // "yyyy/mm/dd", or Null when the box holds no date
  Code,          // a small whole number (option groups, captions)
  YesNo,         // 0 / 1 from "1"
  Digits,        // a number through the row's pattern ("00000"); other text as it stands, "" stays ""
};

// How a stored value is shown in its control.
enum class DisplayForm {
  None,        // not shown (written only, or shown by the screen's own rule)
  Text,        // the text; Null shows ""
  Amount,      // "#,###": 0 and Null show ""
  AmountZero,  // "#,##0": 0 and Null show "0"
  Rate,        // "#,##0.0": 0 shows "0.0"
  Plain,       // N_chk as plain decimal text; Null shows "0"
  Date,        // the date "yyyy/mm/dd"; Null shows "" (no date)
  KeptDate,    // the date; Null leaves the box as it was
  Options,     // the code of the option that is on; other values turn all off
  Check,       // "1" for anything but 0, "0" otherwise
};

struct RecordColumn {
  QString column;   // "t1_1"
  QString control;  // "Text1(1)"; an option group "Option1,Option2"; empty: no control
  ValueKind kind = ValueKind::Text;
  DisplayForm form = DisplayForm::Text;
  QString step;     // what a failure while writing the column is reported under
  ByteLimit limit{};  // bytes 0: the box has no limit of its own
  QStringView pattern{};  // Digits: the number's pattern
};

// A column's value to write, with the step its failure is reported under.
struct BoundValue {
  QString column;
  QVariant value;
  QString step;
};
using BoundValues = std::vector<BoundValue>;

// The value a column of kind `kind` takes from a control showing `text`.
QVariant storedValue(ValueKind kind, const QString& text, QStringView pattern = {});
// The text a control shows for a stored value (not for None, KeptDate and
// Options, which depend on what the box holds or on the group).
QString shownText(DisplayForm form, const QVariant& value);
// The members of an option group's control ("Option1,Option2").
QStringList optionMembers(const RecordColumn& group);

class RecordTable {
 public:
  explicit RecordTable(std::vector<RecordColumn> rows);

  const std::vector<RecordColumn>& rows() const { return rows_; }
  // The row of a column (letter case ignored) or of a control; nullptr when none.
  const RecordColumn* column(const QString& name) const;
  const RecordColumn* control(const QString& box) const;

  // Row → boxes: every row with a control and a display form.
  void show(const std::function<QVariant(const QString& column)>& stored, BoxModel& boxes) const;
  void show(const platform::Recordset& row, BoxModel& boxes) const;
  // One row into its control(s).
  void showRow(const RecordColumn& c, const QVariant& stored, BoxModel& boxes) const;
  // Boxes → values: every row with a control, in table order.
  BoundValues collect(const BoxModel& boxes) const;
  // The control's text as its column's value (an option group's code).
  QVariant collectRow(const RecordColumn& c, const BoxModel& boxes) const;
  // The byte limit of a box; nullptr when it has none.
  const ByteLimit* limitOf(const QString& box) const;

 private:
  std::vector<RecordColumn> rows_;
  QHash<QString, size_t> byColumn_;   // lower-case column → row
  QHash<QString, size_t> byControl_;  // control (each option of a group) → row
};

}  // namespace common
