// SQLite files through SQLite, opened immutable: nothing is written, not
// even a journal or a lock file beside the file.
#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <sqlite3.h>

#include <optional>

#include "platform/db.h"
#include "platform/tablereader_backends.h"

namespace platform {
namespace {

// The column kind a declared type names; the Jet type names come first.
ColumnKind kindOfDeclared(const QString& declared) {
  const QString t = declared.trimmed().toUpper();
  static const std::pair<const char*, ColumnKind> exact[] = {
      {"MEMO", ColumnKind::Memo},         {"LONGTEXT", ColumnKind::Memo},     {"BYTE", ColumnKind::Byte},
      {"TINYINT", ColumnKind::Byte},      {"SMALLINT", ColumnKind::Integer},  {"SHORT", ColumnKind::Integer},
      {"SINGLE", ColumnKind::Single},     {"FLOAT", ColumnKind::Single},      {"CURRENCY", ColumnKind::Currency},
      {"MONEY", ColumnKind::Currency},    {"DATETIME", ColumnKind::DateTime}, {"DATE", ColumnKind::DateTime},
      {"YESNO", ColumnKind::YesNo},       {"BIT", ColumnKind::YesNo},         {"BOOLEAN", ColumnKind::YesNo},
      {"BLOB", ColumnKind::Binary},       {"BINARY", ColumnKind::Binary},     {"DOUBLE", ColumnKind::Double},
  };
  for (const auto& [name, kind] : exact)
    if (t == name) return kind;
  // Otherwise SQLite's own affinity rules.
  if (t.contains("INT")) return ColumnKind::Long;
  if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) return ColumnKind::Text;
  if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB")) return ColumnKind::Double;
  if (t.isEmpty()) return ColumnKind::Binary;
  return ColumnKind::Double;
}

QVariant stored(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                               sqlite3_column_bytes(st, i));
  }
}

// A date, or a date and time, as written: the day and the time read apart,
// never through the machine's zone, where a time its clocks skip (the hour
// of a change to summer time, a midnight some zones skip) is no time or
// another one.
std::optional<QDateTime> writtenDateTime(const QString& text) {
  for (const char* dayForm : {"yyyy/MM/dd", "yyyy-MM-dd"}) {
    const QDate day = QDate::fromString(text.left(10), QLatin1String(dayForm));
    if (!day.isValid()) continue;
    if (text.size() == 10) return QDateTime(day, QTime(0, 0), Qt::UTC);
    if (text[10] != u' ') return std::nullopt;
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (time.isValid()) return QDateTime(day, time, Qt::UTC);
    return std::nullopt;
  }
  return std::nullopt;
}

// A stored value in the form the column's kind promises; a value that does
// not fit the kind (SQLite lets any column hold anything) stays as stored.
QVariant asKind(const QVariant& v, ColumnKind kind) {
  if (v.isNull()) return v;
  const auto type = v.typeId();
  switch (kind) {
    case ColumnKind::Text: case ColumnKind::Memo:
      return type == QMetaType::QByteArray ? v : QVariant(v.toString());
    case ColumnKind::YesNo:
      return type == QMetaType::LongLong ? QVariant(v.toLongLong() != 0) : v;
    case ColumnKind::Single: case ColumnKind::Double:
      return type == QMetaType::LongLong ? QVariant(double(v.toLongLong())) : v;
    case ColumnKind::Currency:
      if (type == QMetaType::LongLong) return QString::number(v.toLongLong());
      if (type == QMetaType::Double) {
        QString text = QString::number(v.toDouble(), 'f', 4);
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
        return text;
      }
      return v;
    case ColumnKind::DateTime: {
      if (type != QMetaType::QString) return v;
      const std::optional<QDateTime> d = writtenDateTime(v.toString());
      return d ? QVariant(*d) : v;
    }
    default: return v;
  }
}

class Statement {
 public:
  Statement(sqlite3* db, const QString& sql) {
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return st_; }

 private:
  sqlite3_stmt* st_ = nullptr;
};

class SqliteTables final : public TableReader {
 public:
  SqliteTables(const QString& path, sqlite3* db) : path_(path), db_(db) {}
  ~SqliteTables() override { sqlite3_close(db_); }

  QStringList tables() const override {
    QStringList names;
    Statement st(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    if (!st.get()) throw TableReadError(unreadable());
    while (step(st)) names << stored(st.get(), 0).toString();
    return names;
  }

  std::vector<TableColumn> columns(const QString& table) const override {
    known(table);
    storedValuesOnly(table);
    std::vector<TableColumn> result;
    Statement st(db_, "PRAGMA table_info(" + quoteName(table) + ")");
    if (!st.get()) throw TableReadError(unreadable());
    while (step(st))
      result.push_back({stored(st.get(), 1).toString(), kindOfDeclared(stored(st.get(), 2).toString())});
    return result;
  }

  void readRows(const QString& table, const std::function<void(const QVariantList&)>& each) const override {
    const std::vector<TableColumn> cols = columns(table);
    Statement st(db_, "SELECT * FROM " + quoteName(table) + " ORDER BY rowid");
    if (!st.get()) throw TableReadError(unreadable());
    QVariantList row;
    row.reserve(qsizetype(cols.size()));
    while (step(st)) {
      row.clear();
      for (size_t i = 0; i < cols.size(); ++i) row << asKind(stored(st.get(), int(i)), cols[i].kind);
      each(row);
    }
  }

 private:
  QString unreadable() const {
    return QString("%1 を読めません（ファイルが壊れています）。").arg(path_);
  }
  void known(const QString& table) const {
    if (!tables().contains(table)) throw TableReadError(unknownTableMessage(path_, table), TableReadError::Reason::NoSuchTable);
  }
  // Only values the file holds are read. A virtual table is read through
  // a module, and a virtual generated column is computed by the file's own
  // schema at every read: one line of it makes each row of a small file as
  // long as SQLite allows (a gigabyte). No old table or price table has
  // generated columns of either kind (the column list would not even name
  // them), so such a table is refused before its first row.
  void storedValuesOnly(const QString& table) const {
    Statement definition(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!definition.get()) throw TableReadError(unreadable());
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(definition.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const bool isVirtual = step(definition) && stored(definition.get(), 0)
                                                   .toString()
                                                   .simplified()
                                                   .startsWith("CREATE VIRTUAL TABLE", Qt::CaseInsensitive);
    bool computed = false;
    Statement info(db_, "PRAGMA table_xinfo(" + quoteName(table) + ")");
    if (!info.get()) throw TableReadError(unreadable());
    while (step(info)) computed = computed || sqlite3_column_int(info.get(), 6) != 0;  // hidden or generated
    if (isVirtual || computed)
      throw TableReadError(
          QString("%1 のテーブル %2 は、ファイルにない値を計算して作る表のため読めません。").arg(path_, table));
  }
  bool step(const Statement& st) const {
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw TableReadError(unreadable());
  }

  QString path_;
  sqlite3* db_;
};

}  // namespace

std::unique_ptr<TableReader> openSqliteTables(const QString& path) {
  // "immutable": no lock, no journal, no write of any kind to the file or beside it.
  const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  auto reader = std::make_unique<SqliteTables>(path, db);
  if (rc != SQLITE_OK) throw TableReadError(QString("%1 を開けません。").arg(path), TableReadError::Reason::Unreadable);
  reader->tables();  // a damaged file fails here, not at the first table
  return reader;
}

}  // namespace platform
