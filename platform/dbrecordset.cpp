#include "platform/dbrecordset.h"

#include <algorithm>
#include <utility>

#include "platform/db.h"
#include "platform/dbconnection.h"

namespace platform {

void Recordset::load() {
  Statement st(*conn_, sql_, params_);
  // The first step comes before the columns are read: a kept statement is
  // prepared again there when the tables changed since.
  bool more = st.step();
  const int first = updatable() ? 1 : 0;  // a dynaset's column 0 is the rowid
  const int columns = st.columnCount();
  fieldIndex_ = conn_->fieldIndex(sql_, st, first);
  fields_ = fieldIndex_->names;
  rows_.clear();
  for (; more; more = st.step()) {
    Row row;
    if (updatable()) row.rowid = st.column(0).toLongLong();
    row.values.reserve(columns - first);
    for (int i = first; i < columns; ++i) row.values << st.column(i);
    rows_.push_back(std::move(row));
  }
  pos_ = 0;
  onDeleted_ = false;
  mode_ = Mode::Browse;
  lastModified_ = -1;
}

void Recordset::moveFirst() {
  cancelUpdate();
  pos_ = 0;
  onDeleted_ = false;
}

void Recordset::moveLast() {
  cancelUpdate();
  pos_ = count() - 1;
  onDeleted_ = false;
  if (rows_.empty()) pos_ = 0;
}

void Recordset::moveNext() {
  if (eof() && !onDeleted_) throw DbError(dberr::NoCurrentRecord, "no current record");
  cancelUpdate();
  // After remove() the position already names the row that followed.
  if (!onDeleted_) ++pos_;
  onDeleted_ = false;
}

void Recordset::movePrevious() {
  if (bof()) throw DbError(dberr::NoCurrentRecord, "no current record");
  cancelUpdate();
  --pos_;
  onDeleted_ = false;
}

void Recordset::moveTo(int position) {
  if (position < 0 || position >= count()) throw DbError(dberr::NoCurrentRecord, "no current record");
  cancelUpdate();
  pos_ = position;
  onDeleted_ = false;
}

void Recordset::moveLastModified() {
  for (int i = 0; i < count(); ++i) {
    if (rows_[size_t(i)].rowid == lastModified_) {
      moveTo(i);
      return;
    }
  }
  throw DbError(dberr::NoCurrentRecord, "no current record");
}

int Recordset::indexOf(const QString& name) const { return fieldIndex_ ? fieldIndex_->indexOf(name) : -1; }

int Recordset::checkedIndex(const QString& name) const {
  const int i = indexOf(name);
  if (i < 0) throw DbError(dberr::ItemNotFound, QString("item '%1' not found in this recordset").arg(name));
  return i;
}

void Recordset::noSuchField(int index) {
  throw DbError(dberr::ItemNotFound, QString("item %1 not found in this recordset").arg(index));
}

void Recordset::noCurrentRow() const {
  if (onDeleted_) throw DbError(dberr::RecordDeleted, "record is deleted");
  throw DbError(dberr::NoCurrentRecord, "no current record");
}

const QVariant& Recordset::currentValue(int index) const {
  switch (mode_) {
    case Mode::Adding: return buffer_[index];
    case Mode::Editing: return dirty_[size_t(index)] ? buffer_[index] : rows_[size_t(pos_)].values[index];
    case Mode::Browse: break;
  }
  requireCurrent();
  return rows_[size_t(pos_)].values[index];
}

QVariant Recordset::value(const QString& field) const {
  const int i = checkedIndex(field);
  return currentValue(i);
}

QVariant Recordset::value(int index) const { return currentValue(checkedIndex(index)); }

bool Recordset::isNull(const QString& field) const { return value(field).isNull(); }

QString Recordset::text(const QString& field) const {
  const QVariant v = value(field);
  return v.isNull() ? QString() : v.toString();
}

double Recordset::number(const QString& field) const {
  bool ok = false;
  const double d = value(field).toDouble(&ok);
  return ok ? d : 0.0;
}

qint64 Recordset::integer(const QString& field) const {
  bool ok = false;
  const qint64 n = value(field).toLongLong(&ok);
  return ok ? n : 0;
}

void Recordset::requireUpdatable() const {
  if (!updatable()) throw DbError(dberr::ReadOnly, "recordset is not updatable");
}

void Recordset::addNew() {
  requireUpdatable();
  mode_ = Mode::Adding;
  clearBuffer();
}

// The edit buffer holds the values set since addNew or edit; an edited row
// reads its own values for the rest. Every slip key edits a row of some 200
// fields several times: nothing is copied for the fields it does not set, and
// the buffer stays from one edit to the next, only its set values dropped.
void Recordset::clearBuffer() {
  forgetSetValues();
  if (buffer_.size() != fieldCount()) {
    buffer_ = QVariantList(fieldCount());
    dirty_.assign(size_t(fieldCount()), false);
  }
}

void Recordset::forgetSetValues() {
  if (setIndexes_.empty()) return;
  QVariant* values = buffer_.data();
  for (const int i : setIndexes_) {
    values[i].clear();
    dirty_[size_t(i)] = false;
  }
  setIndexes_.clear();
}

void Recordset::edit() {
  requireUpdatable();
  requireCurrent();
  mode_ = Mode::Editing;
  clearBuffer();
}

void Recordset::setValue(const QString& field, const QVariant& value) {
  requireUpdatable();
  setValue(checkedIndex(field), value);
}

void Recordset::setValue(int index, const QVariant& value) {
  requireUpdatable();
  checkedIndex(index);
  if (mode_ == Mode::Browse) throw DbError(dberr::UpdateWithoutEdit, "update without AddNew or Edit");
  buffer_[index] = value;
  if (!dirty_[size_t(index)]) setIndexes_.push_back(index);
  dirty_[size_t(index)] = true;
}

void Recordset::cancelUpdate() {
  mode_ = Mode::Browse;
  forgetSetValues();
}

// Runs an INSERT or UPDATE that ends in "RETURNING rowid, <columns>" and
// answers the columns as the table stored them (its defaults and type rules
// applied). No row back: the row to update is gone.
QVariantList Recordset::writtenValues(const StatementText& sql, const QVariantList& values, qint64* rowid) {
  Statement st(*conn_, sql, values);
  if (!st.step()) throw DbError(dberr::RecordDeleted, "record is deleted");
  *rowid = st.column(0).toLongLong();
  QVariantList stored;
  stored.reserve(st.columnCount() - 1);
  for (int i = 1; i < st.columnCount(); ++i) stored << st.column(i);
  while (st.step()) {
  }
  return stored;
}

QString Recordset::insertText(const QString& table, const QStringList& quotedFields) {
  if (quotedFields.isEmpty()) return "INSERT INTO " + quoteName(table) + " DEFAULT VALUES RETURNING rowid, *";
  QStringList marks(quotedFields.size(), QStringLiteral("?"));
  return "INSERT INTO " + quoteName(table) + " (" + quotedFields.join(", ") + ") VALUES (" + marks.join(", ") +
         ") RETURNING rowid, *";
}

QString Recordset::updateText(const QString& table, const QStringList& quotedFields) {
  QStringList sets;
  sets.reserve(quotedFields.size());
  for (const QString& name : quotedFields) sets << name + " = ?";
  return "UPDATE " + quoteName(table) + " SET " + sets.join(", ") + " WHERE rowid = ? RETURNING rowid, " +
         quotedFields.join(", ");
}

// The fields set, in field order.
std::vector<int> Recordset::setFieldsInOrder() const {
  std::vector<int> fields = setIndexes_;
  std::sort(fields.begin(), fields.end());
  return fields;
}

void Recordset::insertBuffer() {
  const std::vector<int> fields = setFieldsInOrder();
  QVariantList values;
  values.reserve(qsizetype(fields.size()));
  for (const int i : fields) values << std::as_const(buffer_)[i];
  Row row;
  row.values = writtenValues(fieldIndex_->insertText(table_, fields), values, &row.rowid);
  lastModified_ = row.rowid;
  rows_.push_back(std::move(row));
}

namespace {

enum class NumberKind { None, Whole, Real };

NumberKind numberKind(int type) {
  switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return NumberKind::Whole;
    case QMetaType::Double: return NumberKind::Real;
    default: return NumberKind::None;
  }
}

// A whole number as QVariant::toLongLong() reads it, taken from where the
// value holds it (a row's numbers are read as 64-bit integers).
qint64 wholeOf(const QVariant& v, int type) {
  switch (type) {
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::UInt: return *static_cast<const uint*>(v.constData());
    default: return v.toLongLong();
  }
}

// True when writing `value` over `held` (as read) would store what is there
// already: the same text, or the same number whatever its C++ type. Other
// kinds are written always. Asked for every field a key sets.
bool storesTheSame(const QVariant& value, const QVariant& held) {
  if (!value.isValid() || !held.isValid()) return !value.isValid() && !held.isValid();
  const int type = value.metaType().id(), heldType = held.metaType().id();
  const NumberKind number = numberKind(type), heldNumber = numberKind(heldType);
  if (number != NumberKind::None && heldNumber != NumberKind::None) {
    if (number == NumberKind::Whole && heldNumber == NumberKind::Whole)
      return wholeOf(value, type) == wholeOf(held, heldType);
    return value.toDouble() == held.toDouble();
  }
  if (type != heldType) return false;
  if (type == QMetaType::QString) {
    const QString& text = *static_cast<const QString*>(value.constData());
    const QString& heldText = *static_cast<const QString*>(held.constData());
    return text == heldText && text.isNull() == heldText.isNull();
  }
  if (type == QMetaType::QByteArray) return value.toByteArray() == held.toByteArray();
  return false;
}

}  // namespace

// Writes only the fields that change; the row keeps what it read for the rest.
void Recordset::updateBuffer() {
  Row& row = rows_[size_t(pos_)];
  std::vector<int> changed;
  for (const int i : setFieldsInOrder())
    if (!storesTheSame(std::as_const(buffer_)[i], row.values[i])) changed.push_back(i);
  if (!changed.empty()) {
    QVariantList values;
    values.reserve(qsizetype(changed.size() + 1));
    for (const int i : changed) values << std::as_const(buffer_)[i];
    values << row.rowid;
    qint64 rowid = row.rowid;
    const QVariantList stored = writtenValues(fieldIndex_->updateText(table_, changed), values, &rowid);
    for (size_t k = 0; k < changed.size(); ++k) row.values[changed[k]] = stored[qsizetype(k)];
    // The row has another rowid now when its integer key was changed.
    row.rowid = rowid;
  }
  lastModified_ = row.rowid;
}

void Recordset::update() {
  requireUpdatable();
  if (mode_ == Mode::Browse) throw DbError(dberr::UpdateWithoutEdit, "update without AddNew or Edit");
  // A failed write leaves the edit open, as the engine does, so that the
  // caller may correct it or cancel.
  if (mode_ == Mode::Adding) insertBuffer();
  else updateBuffer();
  cancelUpdate();
}

void Recordset::remove() {
  requireUpdatable();
  if (mode_ != Mode::Browse) cancelUpdate();
  requireCurrent();
  Statement st(*conn_, "DELETE FROM " + quoteName(table_) + " WHERE rowid = ?", {rows_[size_t(pos_)].rowid});
  st.step();
  rows_.erase(rows_.begin() + pos_);
  onDeleted_ = true;
}

void Recordset::requery() {
  if (!conn_) throw DbError(dberr::General, "recordset is not open");
  load();
}

}  // namespace platform
