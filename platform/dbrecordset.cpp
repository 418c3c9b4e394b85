#include "platform/dbrecordset.h"

#include "platform/db.h"
#include "platform/dbconnection.h"

namespace platform {

void Recordset::load() {
  Statement st(*conn_, sql_, params_);
  const int first = updatable() ? 1 : 0;  // a dynaset's column 0 is the rowid
  fields_.clear();
  for (int i = first; i < st.columnCount(); ++i) fields_ << st.columnName(i);
  rows_.clear();
  while (st.step()) {
    Row row;
    if (updatable()) row.rowid = st.column(0).toLongLong();
    for (int i = first; i < st.columnCount(); ++i) row.values << st.column(i);
    rows_.push_back(std::move(row));
  }
  pos_ = 0;
  onDeleted_ = false;
  mode_ = Mode::Browse;
  lastModified_ = -1;
}

bool Recordset::eof() const { return rows_.empty() || pos_ >= count(); }

bool Recordset::bof() const { return rows_.empty() || pos_ < 0; }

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

int Recordset::indexOf(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int Recordset::checkedIndex(const QString& name) const {
  const int i = indexOf(name);
  if (i < 0) throw DbError(dberr::ItemNotFound, QString("item '%1' not found in this recordset").arg(name));
  return i;
}

void Recordset::requireCurrent() const {
  if (onDeleted_) throw DbError(dberr::RecordDeleted, "record is deleted");
  if (eof() || bof()) throw DbError(dberr::NoCurrentRecord, "no current record");
}

const QVariantList& Recordset::currentValues() const {
  if (mode_ != Mode::Browse) return buffer_;
  requireCurrent();
  return rows_[size_t(pos_)].values;
}

QVariant Recordset::value(const QString& field) const {
  const int i = checkedIndex(field);
  return currentValues()[i];
}

QVariant Recordset::value(int index) const {
  if (index < 0 || index >= fieldCount())
    throw DbError(dberr::ItemNotFound, QString("item %1 not found in this recordset").arg(index));
  return currentValues()[index];
}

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
  buffer_ = QVariantList();
  for (int i = 0; i < fieldCount(); ++i) buffer_ << QVariant();
  dirty_.assign(size_t(fieldCount()), false);
}

void Recordset::edit() {
  requireUpdatable();
  requireCurrent();
  mode_ = Mode::Editing;
  buffer_ = rows_[size_t(pos_)].values;
  dirty_.assign(size_t(fieldCount()), false);
}

void Recordset::setValue(const QString& field, const QVariant& value) {
  requireUpdatable();
  const int i = checkedIndex(field);
  if (mode_ == Mode::Browse) throw DbError(dberr::UpdateWithoutEdit, "update without AddNew or Edit");
  buffer_[i] = value;
  dirty_[size_t(i)] = true;
}

void Recordset::cancelUpdate() {
  mode_ = Mode::Browse;
  buffer_.clear();
  dirty_.clear();
}

Recordset::Row Recordset::readRow(qint64 rowid) const {
  Statement st(*conn_, "SELECT * FROM " + quoteName(table_) + " WHERE rowid = ?", {rowid});
  if (!st.step()) throw DbError(dberr::RecordDeleted, "record is deleted");
  Row row;
  row.rowid = rowid;
  for (int i = 0; i < st.columnCount(); ++i) row.values << st.column(i);
  return row;
}

void Recordset::insertBuffer() {
  QStringList names, marks;
  QVariantList values;
  for (int i = 0; i < fieldCount(); ++i) {
    if (!dirty_[size_t(i)]) continue;
    names << quoteName(fields_[i]);
    marks << "?";
    values << buffer_[i];
  }
  const QString sql = names.isEmpty()
                          ? "INSERT INTO " + quoteName(table_) + " DEFAULT VALUES"
                          : "INSERT INTO " + quoteName(table_) + " (" + names.join(", ") + ") VALUES (" +
                                marks.join(", ") + ")";
  Statement st(*conn_, sql, values);
  st.step();
  const qint64 rowid = sqlite3_last_insert_rowid(conn_->handle);
  rows_.push_back(readRow(rowid));
  lastModified_ = rowid;
}

void Recordset::updateBuffer() {
  Row& row = rows_[size_t(pos_)];
  QStringList sets;
  QVariantList values;
  for (int i = 0; i < fieldCount(); ++i) {
    if (!dirty_[size_t(i)]) continue;
    sets << quoteName(fields_[i]) + " = ?";
    values << buffer_[i];
  }
  if (!sets.isEmpty()) {
    values << row.rowid;
    Statement st(*conn_, "UPDATE " + quoteName(table_) + " SET " + sets.join(", ") + " WHERE rowid = ?",
                 values);
    st.step();
    if (sqlite3_changes(conn_->handle) == 0) throw DbError(dberr::RecordDeleted, "record is deleted");
  }
  // The row may have another rowid now when its integer key was changed.
  const qint64 rowid = row.rowid;
  row = readRow(rowid);
  lastModified_ = rowid;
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
