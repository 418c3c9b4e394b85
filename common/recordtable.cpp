/*
 * Maps record columns to a screen's boxes both ways through a RecordTable built from RecordColumn
 * rows. show fetches each column's stored value and writes its text according to the row's
 * DisplayForm. collect reads the boxes back and turns each text into the value to bind according
 * to the row's ValueKind. An Options row spreads one numeric code over several boxes, one per
 * option, each holding "1" or "0". Lookups by column (case-insensitive) and by box name go through
 * two hashes that keep the first row of each name.
 */
#include "common/recordtable.h"

#include <QRegularExpression>

#include <QDate>

#include "common/format.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/dbrecordset.h"

namespace common {
namespace {

QString dateText(const QVariant& v) {
  if (v.isNull()) return QString();
  const QString t = v.toString().trimmed();
  // Only the first ten characters are read as a slash date, so a stored value with a time after
  // the date still shows just the date; text that is not a date shows trimmed, as stored.
  const QDate d = platform::slashDate(QStringView(t).left(10));
  return d.isValid() ? platform::slashDateText(d) : t;
}

QVariant dateValue(const QString& text, bool optional) {
  const QString t = text.trimmed();
  // Empty text becomes Null only for an optional date; a required date is bound as the empty text.
  if (t.isEmpty() && optional) return QVariant();
  return t;
}

// A null QString is replaced by an empty one, so the value bound from a box is never a null
// string.
QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// Most amount fields of a slip hold 0 or Null: what 0 shows in a pattern is
// formatted once.
QString formattedAmount(const QVariant& v, QStringView pattern, const QString& zero) {
  // A zero amount takes the pre-formatted zero text instead of being formatted again.
  const Number n = N_chk(v);
  return n.isZero() ? zero : formatNumber(n, pattern);
}

}  // namespace

QVariant storedValue(ValueKind kind, const QString& text, QStringView pattern) {
  switch (kind) {
    case ValueKind::Text: return nonNull(text);
    case ValueKind::Trimmed: return nonNull(text.trimmed());
    case ValueKind::Number: return fieldValue(N_chk(text));
    case ValueKind::Date: return dateValue(text, false);
    case ValueKind::OptionalDate: return dateValue(text, true);
    // A text that wholeToInt64 gives no value for is stored as code 0.
    case ValueKind::Code: return QVariant(qlonglong(N_chk(text).wholeToInt64().value_or(0)));
    // Only the exact text "1" means yes; any other text, empty included, stores 0.
    case ValueKind::YesNo: return QVariant(qlonglong(text == QLatin1String("1") ? 1 : 0));
    // Digits as given are only padded: "0012" keeps its leading zero.
    case ValueKind::Digits: return nonNull(zeroPadded(text, pattern));
  }
  return QVariant();
}

QString shownText(DisplayForm form, const QVariant& v) {
  // The zero texts are formatted once, on the first call.
  static const QString zeroYen = formatNumber(Number(), fmt::Yen), zeroYenZero = formatNumber(Number(), fmt::YenZero),
                       zeroRate = formatNumber(Number(), fmt::RateGrouped);
  switch (form) {
    case DisplayForm::Text: return v.isNull() ? QString() : v.toString();
    case DisplayForm::Amount: return formattedAmount(v, fmt::Yen, zeroYen);
    case DisplayForm::AmountZero: return formattedAmount(v, fmt::YenZero, zeroYenZero);
    case DisplayForm::Rate: return formattedAmount(v, fmt::RateGrouped, zeroRate);
    case DisplayForm::Plain: return N_chk(v).toPlainText();
    case DisplayForm::Date:
    case DisplayForm::KeptDate: return dateText(v);
    // Any nonzero value shows as "1".
    case DisplayForm::Check: return N_chk(v).isZero() ? QStringLiteral("0") : QStringLiteral("1");
    // These forms give empty text here; showRow handles Options itself and skips None.
    case DisplayForm::None:
    case DisplayForm::Options: break;
  }
  return QString();
}

// An Options row lists its member boxes in control, separated by commas and in code order: the
// first box stands for code 1.
QStringList optionMembers(const RecordColumn& group) { return group.control.split(QLatin1Char(',')); }

RecordTable::RecordTable(std::vector<RecordColumn> rows) : rows_(std::move(rows)) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    const RecordColumn& c = rows_[i];
    // The first row of a name holds it.
    const auto first = [i](QHash<QString, size_t>& index, const QString& name) {
      if (!index.contains(name)) index.insert(name, i);
    };
    first(byColumn_, c.column.toLower());
    if (c.control.isEmpty()) continue;
    if (c.form == DisplayForm::Options) {
      // Each option box maps back to its group row, so control on an option box returns the
      // Options row.
      for (const QString& option : optionMembers(c)) first(byControl_, option);
    } else {
      first(byControl_, c.control);
    }
  }
}

const RecordColumn* RecordTable::column(const QString& name) const {
  const auto it = byColumn_.constFind(name.toLower());
  return it == byColumn_.cend() ? nullptr : &rows_[*it];
}

const RecordColumn* RecordTable::control(const QString& box) const {
  const auto it = byControl_.constFind(box);
  return it == byControl_.cend() ? nullptr : &rows_[*it];
}

const ByteLimit* RecordTable::limitOf(const QString& box) const {
  const RecordColumn* c = control(box);
  // A limit of zero bytes counts as no limit.
  return c && c->limit.bytes > 0 ? &c->limit : nullptr;
}

void RecordTable::showRow(const RecordColumn& c, const QVariant& v, BoxModel& boxes) const {
  if (c.control.isEmpty()) return;
  switch (c.form) {
    case DisplayForm::None: return;
    case DisplayForm::KeptDate:
      // When the stored value gives no date text, KeptDate leaves the box as it was, whereas Date
      // clears it.
      if (!dateText(v).isEmpty()) boxes.setText(c.control, dateText(v));
      return;
    case DisplayForm::Options: {
      const QStringList options = optionMembers(c);
      const Number code = N_chk(v);
      for (int i = 0; i < options.size(); ++i)
        boxes.setText(options[i], code == Number(i + 1) ? QStringLiteral("1") : QStringLiteral("0"));
      return;
    }
    default: boxes.setText(c.control, shownText(c.form, v));
  }
}

void RecordTable::show(const std::function<QVariant(const QString&)>& stored, BoxModel& boxes) const {
  for (const RecordColumn& c : rows_)
    if (!c.control.isEmpty() && c.form != DisplayForm::None) showRow(c, stored(c.column), boxes);
}

void RecordTable::show(const platform::Recordset& row, BoxModel& boxes) const {
  show([&row](const QString& column) { return row.value(column); }, boxes);
}

QVariant RecordTable::collectRow(const RecordColumn& c, const BoxModel& boxes) const {
  if (c.form != DisplayForm::Options) return storedValue(c.kind, boxes.text(c.control), c.pattern);
  const QStringList options = optionMembers(c);
  for (int i = 0; i < options.size(); ++i)
    if (boxes.text(options[i]) == QLatin1String("1")) return storedValue(c.kind, QString::number(i + 1));
  return storedValue(c.kind, QStringLiteral("0"));
}

BoundValues RecordTable::collect(const BoxModel& boxes) const {
  BoundValues out;
  out.reserve(rows_.size());
  for (const RecordColumn& c : rows_)
    if (!c.control.isEmpty()) out.push_back({c.column, collectRow(c, boxes), c.step});
  return out;
}

}  // namespace common
