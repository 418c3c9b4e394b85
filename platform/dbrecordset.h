#pragma once
// A recordset: the rows of a query held in memory with a current position.
// Snapshots are read-only; dynasets (Database::dynaset) also add, edit and
// delete rows of their table. Reading a field without a current row throws
// DbError 3021; an unknown field name 3265.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {

struct Connection;
struct FieldIndex;
struct StatementText;

class Recordset {
 public:
  Recordset() = default;

  // Position.
  bool eof() const { return rows_.empty() || pos_ >= count(); }
  bool bof() const { return rows_.empty() || pos_ < 0; }
  bool isEmpty() const { return rows_.empty(); }
  int count() const { return int(rows_.size()); }
  int position() const { return pos_; }  // 0-based; -1 before the first, count() after the last
  void moveFirst();
  void moveLast();
  void moveNext();      // past the last row: eof(); moving on from eof() throws 3021
  void movePrevious();  // before the first row: bof(); moving on from bof() throws 3021
  void moveTo(int position);
  // After update() of an added row: makes that row the current one.
  void moveLastModified();

  // Fields of the current row (while editing: the values being written).
  const QStringList& fieldNames() const { return fields_; }
  int fieldCount() const { return int(fields_.size()); }
  bool hasField(const QString& name) const { return indexOf(name) >= 0; }
  // A field's place among fieldNames() (letter case ignored); -1 for none.
  int indexOf(const QString& name) const;
  QVariant value(const QString& field) const;
  QVariant value(int index) const;
  bool isNull(const QString& field) const;
  QString text(const QString& field) const;  // Null reads ""
  double number(const QString& field) const; // Null or not a number reads 0
  qint64 integer(const QString& field) const;

  // Changing rows (dynasets only; a snapshot throws 3027).
  bool updatable() const { return !table_.isEmpty(); }
  void addNew();
  void edit();
  void setValue(const QString& field, const QVariant& value);  // 3020 outside addNew/edit
  void setValue(int index, const QVariant& value);
  void update();        // writes the new or edited row; 3020 outside addNew/edit
  void cancelUpdate();
  void remove();        // deletes the current row; it reads 3167 until the next move
  bool editing() const { return mode_ != Mode::Browse; }

  // Runs the query again and goes to the first row.
  void requery();

  // The statement update() adds a row of `table` with: the fields set, quoted
  // and in field order (none: the defaults), the row read back.
  static QString insertText(const QString& table, const QStringList& quotedFields);
  // The statement update() changes the row at rowid ? with: the fields that
  // change, quoted and in field order, read back.
  static QString updateText(const QString& table, const QStringList& quotedFields);

 private:
  friend class Database;
  enum class Mode { Browse, Adding, Editing };
  struct Row {
    qint64 rowid = 0;
    QVariantList values;
  };

  void load();
  int checkedIndex(const QString& name) const;
  // 3265 outside 0..fieldCount()-1. Asked for every value a key reads or
  // sets, as requireCurrent() is: the checks are inline, the throws not.
  int checkedIndex(int index) const {
    if (index < 0 || index >= fieldCount()) noSuchField(index);
    return index;
  }
  [[noreturn]] static void noSuchField(int index);
  const QVariant& currentValue(int index) const;
  void clearBuffer();
  void forgetSetValues();
  void requireCurrent() const {
    if (onDeleted_ || eof() || bof()) noCurrentRow();
  }
  [[noreturn]] void noCurrentRow() const;
  void requireUpdatable() const;
  std::vector<int> setFieldsInOrder() const;
  void insertBuffer();
  void updateBuffer();
  QVariantList writtenValues(const StatementText& sql, const QVariantList& values, qint64* rowid);

  std::shared_ptr<Connection> conn_;
  QString sql_;
  QVariantList params_;
  QString table_;  // empty for a snapshot
  QStringList fields_;
  std::shared_ptr<const FieldIndex> fieldIndex_;
  std::vector<Row> rows_;
  int pos_ = 0;
  bool onDeleted_ = false;
  Mode mode_ = Mode::Browse;
  QVariantList buffer_;       // while adding or editing: the values set (dirty_), Null for the rest
  std::vector<bool> dirty_;
  std::vector<int> setIndexes_;  // the fields dirty_ marks
  qint64 lastModified_ = -1;
};

}  // namespace platform
