/*
 * Keeps the slip's field texts and reads and writes its one work row. Every field goes through a
 * FieldPlace: amount places live in the amount engine, the instalment flag in its kappu state, the
 * slip table's columns in a slot vector, and any other field in a hash by name. Writes the amount
 * engine asks for come back through onAmountsWrite into writeSection, so a full write can gather
 * them. Row columns are reached by an index cached per place in the column table, and that cache
 * is dropped whenever the row's field list changes, as after reopen.
 */
#include "slips/slipworkrecord.h"

#include <algorithm>
#include <functional>

#include "common/dbconn.h"

namespace slips {
namespace {

// The value -2 marks a place not yet asked of the row. Whatever index the row returns is stored
// over it, so a found place asks the row once per field list.
constexpr int kUnfound = -2;  // a column's place in the row not looked up yet

}  // namespace

// The number and date places are resolved once, before any key. The text slots are sized to
// textSlotCount so every slot from a FieldPlace lands in range. The amount engine's writer
// captures this record, which is why copying is deleted.
SlipWorkRecord::SlipWorkRecord(const SlipFamily& family)
    : family_(family),
      numberPlace_(fieldPlaceOf(QStringLiteral("den_no"))),
      datePlace_(fieldPlaceOf(family.dateColumn)),
      amounts_(family.amounts),
      columnTexts_(size_t(textSlotCount())) {
  amounts_.setWriter([this](SlipWriter part) { onAmountsWrite(part); });
}

QString SlipWorkRecord::field(const QString& column) const { return fieldAt(fieldPlaceOf(column)); }
QString SlipWorkRecord::field(const SlipColumn& c) const { return fieldAt(c.place); }
void SlipWorkRecord::setField(const QString& column, const QString& text) { setFieldAt(fieldPlaceOf(column), text); }
void SlipWorkRecord::setField(const SlipColumn& c, const QString& text) { setFieldAt(c.place, text); }

// The checks run in order: amount, then instalment flag, then slot, then hash. A hash field that
// was never set reads as an empty QString.
QString SlipWorkRecord::fieldAt(const FieldPlace& place) const {
  if (place.amount) return amounts_.text(*place.amount);
  if (place.instalmentFlag) return amounts_.kappuOn() ? QStringLiteral("1") : QStringLiteral("0");
  return place.slot >= 0 ? columnTexts_[size_t(place.slot)] : otherTexts_.value(place.key);
}

// Only the exact text "1" turns the instalment on; "0", "" or " 1" all turn it off.
void SlipWorkRecord::setFieldAt(const FieldPlace& place, const QString& text) {
  if (place.amount) amounts_.setText(*place.amount, text);
  else if (place.instalmentFlag) amounts_.setKappuOn(text == QLatin1String("1"));
  else if (place.slot >= 0) columnTexts_[size_t(place.slot)] = text;
  else otherTexts_.insert(place.key, text);
}

void SlipWorkRecord::restoreShown(const Shown& shown) {
  columnTexts_ = shown.columnTexts;
  otherTexts_ = shown.otherTexts;
  amounts_.setTexts(shown.amounts);
  amounts_.setKappuOn(shown.kappuOn);
}

// Only what the user changed overrides the current texts. For example, with before t5_1 "100" and
// edited "120", the field becomes "120" whatever a recalculation left there, while unchanged
// fields keep the current record's text. Both snapshots need the current slot count, and a key
// missing from edited's hash is not removed.
void SlipWorkRecord::keepEdits(const Shown& before, const Shown& edited) {
  for (size_t i = 0; i < edited.columnTexts.size(); ++i)
    if (edited.columnTexts[i] != before.columnTexts[i]) columnTexts_[i] = edited.columnTexts[i];
  for (auto it = edited.otherTexts.cbegin(); it != edited.otherTexts.cend(); ++it)
    if (it.value() != before.otherTexts.value(it.key())) otherTexts_.insert(it.key(), it.value());
  for (size_t i = 0; i < edited.amounts.size(); ++i)
    if (edited.amounts[i] != before.amounts[i]) amounts_.setText(SlipField(i), edited.amounts[i]);
  if (edited.kappuOn != before.kappuOn) amounts_.setKappuOn(edited.kappuOn);
}

// The amounts are emptied one engine text at a time; the kappu state is not touched.
void SlipWorkRecord::clearFields() {
  std::fill(columnTexts_.begin(), columnTexts_.end(), QString());
  otherTexts_.clear();
  for (int i = 0; i < kSlipFieldCount; ++i) amounts_.setText(SlipField(i), QString());
}

// A column that is not an element of slipColumns() is looked up by name on every call. A table
// column's index is cached at its offset in the table, so the fifth entry uses rowIndexes_[4]. A
// changed field list refills the whole cache with kUnfound.
int SlipWorkRecord::rowIndexOf(const SlipColumn& c) {
  const std::vector<SlipColumn>& table = slipColumns();
  // std::less: a column from elsewhere is compared with the table's places
  // in a well-defined order.
  const std::less<const SlipColumn*> before;
  if (before(&c, table.data()) || !before(&c, table.data() + table.size())) return row_.indexOf(c.column);
  // The same fields share their list: the comparison is one look.
  if (const QStringList& fields = row_.fieldNames(); rowIndexes_.empty() || fields != rowFields_) {
    rowFields_ = fields;
    rowIndexes_.assign(table.size(), kUnfound);
  }
  int& index = rowIndexes_[size_t(&c - table.data())];
  if (index == kUnfound) index = row_.indexOf(c.column);
  return index;
}

// A column the row lacks reads and writes by its name, for the error that
// names it.
QVariant SlipWorkRecord::rowValue(const SlipColumn& c) {
  const int index = rowIndexOf(c);
  return index >= 0 ? row_.value(index) : row_.value(c.column);
}

void SlipWorkRecord::setRowValue(const SlipColumn& c, const QVariant& value) {
  const int index = rowIndexOf(c);
  if (index >= 0) row_.setValue(index, value);
  else row_.setValue(c.column, value);
}

// The new recordset may have another field list; rowIndexOf notices that on its next call and
// finds every index again.
void SlipWorkRecord::reopen() { row_ = common::MainDb().dynaset(family_.work.slip); }

// The engine's write requests go through writeSection so they chain like any other section and,
// while gathering, are held back.
void SlipWorkRecord::onAmountsWrite(SlipWriter part) {
  switch (part) {
    case SlipWriter::Amounts: writeSection(Section::Amounts); break;
    case SlipWriter::Plan: writeSection(Section::Plan); break;
    case SlipWriter::Totals: writeSection(Section::Totals); break;
  }
}

}  // namespace slips
