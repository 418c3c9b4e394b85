#include "platform/dbconnection.h"

#include <QDate>
#include <QDateTime>

#include <QFile>

#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dbrecordset.h"
#include "platform/dberror.h"

namespace platform {

namespace {
// Enough for every statement a screen repeats; beyond it the store starts over.
constexpr int kMaxIdleStatements = 256;
}  // namespace

void Connection::finalizeIdleStatements() {
  for (const KeptStatement& k : kept)
    if (!k.inUse) sqlite3_finalize(k.stmt);
  kept.clear();
  keptPlaces.clear();
  ++keptGeneration;
}

std::shared_ptr<const FieldIndex> FieldIndex::build(const QStringList& names) {
  auto index = std::make_shared<FieldIndex>();
  index->names = names;
  index->quoted.reserve(names.size());
  for (const QString& name : names) index->quoted << quoteName(name);
  index->utf8.reserve(size_t(names.size()));
  for (const QString& name : names) index->utf8.push_back(name.toUtf8());
  index->exact.reserve(names.size());
  index->folded.reserve(names.size());
  // Of two names that differ only in case the first wins, as a search from
  // the left finds it; the names as they stand answer the same.
  for (int i = int(names.size()) - 1; i >= 0; --i) index->folded.insert(names[i].toCaseFolded(), i);
  for (const QString& name : names) index->exact.insert(name, index->folded.value(name.toCaseFolded()));
  return index;
}

int FieldIndex::indexOf(const QString& name) const {
  if (auto it = exact.constFind(name); it != exact.cend()) return *it;
  return folded.value(name.toCaseFolded(), -1);
}

const StatementText& FieldIndex::insertText(const QString& table, const std::vector<int>& fields) const {
  return writeText('I', table, fields);
}

const StatementText& FieldIndex::updateText(const QString& table, const std::vector<int>& fields) const {
  return writeText('U', table, fields);
}

const StatementText& FieldIndex::writeText(char kind, const QString& table, const std::vector<int>& fields) const {
  if (table != writeTable_ || writeTexts_.size() >= kMaxIdleStatements) {
    writeTexts_.clear();
    writeTable_ = table;
  }
  // The kind, then each field's place in two bytes, written in one go (a
  // slip's INSERT sets some two hundred fields).
  QByteArray key(qsizetype(1 + 2 * fields.size()), Qt::Uninitialized);
  char* at = key.data();
  *at++ = kind;
  for (const int i : fields) {
    *at++ = char(i & 0xff);
    *at++ = char((i >> 8) & 0xff);
  }
  StatementText& text = writeTexts_[key];
  if (!text.sql.isEmpty()) return text;
  QStringList quoted;
  quoted.reserve(qsizetype(fields.size()));
  for (const int i : fields) quoted << this->quoted[i];
  text = StatementText(kind == 'I' ? Recordset::insertText(table, quoted) : Recordset::updateText(table, quoted));
  return text;
}

std::shared_ptr<const FieldIndex> Connection::fieldIndex(const QString& sql, const Statement& st, int first) {
  const int count = st.columnCount() - first;
  const qsizetype place = st.keptPlace();
  const int preparedAgain = st.timesPreparedAgain();
  const auto known = [&](const std::shared_ptr<const FieldIndex>& index) {
    return KnownFields{index, st.handle(), place, keptGeneration, preparedAgain};
  };
  if (const auto it = fieldIndexes.find(sql); it != fieldIndexes.end() && it->index->names.size() == count) {
    if (place >= 0 && it->place == place && it->stmt == st.handle() && it->generation == keptGeneration &&
        it->preparedAgain == preparedAgain)
      return it->index;
    bool same = true;
    // A slip's row reads some two hundred names: compared as the engine
    // gives them, without converting them.
    for (int i = 0; same && i < count; ++i) same = st.columnNamed(first + i, it->index->utf8[size_t(i)]);
    if (same) {
      *it = known(it->index);
      return it->index;
    }
  }
  QStringList names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names << st.columnName(first + i);
  if (fieldIndexes.size() >= kMaxIdleStatements) fieldIndexes.clear();
  std::shared_ptr<const FieldIndex> index = FieldIndex::build(names);
  fieldIndexes.insert(sql, known(index));
  return index;
}

Connection::~Connection() {
  finalizeIdleStatements();
  if (handle) sqlite3_close_v2(handle);
  if (lockFd >= 0) {
    // Nobody else holds the lock file: remove it, then let it go.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) ::unlink(QFile::encodeName(path + "-lock").constData());
    ::close(lockFd);
  }
}

namespace {
// Text as the engine takes it, in UTF-8. Most values a key binds are short
// and plain ASCII (numbers, codes, dates): those are narrowed on the stack
// instead of converted into a new array.
int bindText(sqlite3_stmt* stmt, int index, QStringView text) {
  constexpr qsizetype kOnStack = 128;
  if (text.size() <= kOnStack) {
    char bytes[kOnStack];
    qsizetype n = 0;
    for (const QChar c : text) {
      if (c.unicode() >= 0x80) break;
      bytes[n++] = char(c.unicode());
    }
    if (n == text.size()) return sqlite3_bind_text64(stmt, index, bytes, sqlite3_uint64(n), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  const QByteArray utf8 = text.toUtf8();
  return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}
}  // namespace

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
  int rc = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(stmt, index);
  } else {
    switch (value.metaType().id()) {
      case QMetaType::Bool:
        rc = sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
      case QMetaType::ULong:
      case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
      case QMetaType::QDate:
      case QMetaType::QDateTime: {
        // A date time is stored as its day.
        const QDate day = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        rc = bindText(stmt, index, slashDateText(day));
        break;
      }
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
      }
      case QMetaType::QString:
        rc = bindText(stmt, index, *static_cast<const QString*>(value.constData()));
        break;
      default:
        rc = bindText(stmt, index, value.toString());
    }
  }
  if (rc != SQLITE_OK) throwSqliteError(db, rc);
}

Statement::Statement(Connection& conn, const QString& sql, Unbound) : conn_(conn), db_(conn.handle), text_(sql) {
  prepare();
}

Statement::Statement(Connection& conn, const QString& sql, const QVariantList& params)
    : Statement(conn, sql, Unbound{}) {
  bind(params);
}

Statement::Statement(Connection& conn, const StatementText& text, const QVariantList& params)
    : conn_(conn), db_(conn.handle), text_(text) {
  prepare();
  bind(params);
}

Statement::Statement(Connection& conn, const QString& sql, const QVariantList& params, Once)
    : conn_(conn), db_(conn.handle), text_(sql), kept_(false) {
  prepare();
  bind(params);
}

// Takes the kept statement for the text, or prepares it: kept ones are
// prepared for a long life, a statement run once as the engine's default.
void Statement::prepare() {
  if (!db_) throw DbError(dberr::General, "database is not open");
  if (kept_) {
    if (const auto it = conn_.keptPlaces.constFind(text_); it != conn_.keptPlaces.cend()) {
      Connection::KeptStatement& k = conn_.kept[size_t(*it)];
      if (!k.inUse) {
        k.inUse = true;
        stmt_ = k.stmt;
        place_ = *it;
        generation_ = conn_.keptGeneration;
        return;
      }
    }
  }
  const QByteArray utf8 = text_.sql.toUtf8();
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), kept_ ? SQLITE_PREPARE_PERSISTENT : 0,
                                    &stmt_, &tail);
  if (rc != SQLITE_OK) throwSqliteError(db_, rc, text_.sql);
  if (!stmt_) throw DbError(dberr::General, "empty statement");
  if (tail && QByteArray(tail).trimmed().size() > 0) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw DbError(dberr::General, "one statement at a time: " + text_.sql);
  }
}

// Binds every value; on failure the statement is finalized here, as a
// constructor that throws leaves no destructor to do it.
void Statement::bind(const QVariantList& params) {
  if (sqlite3_bind_parameter_count(stmt_) != params.size()) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    letGo();
    throw DbError(dberr::General,
                  QString("%1 values for %2 parameters: %3").arg(params.size()).arg(expected).arg(text_.sql));
  }
  if (statementObserver()) observed_ = params;
  try {
    for (int i = 0; i < params.size(); ++i) bindValue(db_, stmt_, i + 1, params[i]);
  } catch (...) {
    letGo();
    throw;
  }
}

// Before the statement is of use (its values could not be bound): one of the
// store goes back to its place idle, any other is finalized.
void Statement::letGo() {
  if (keptPlace() >= 0) {
    sqlite3_reset(stmt_);
    conn_.kept[size_t(place_)].inUse = false;
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
}

Statement::~Statement() {
  if (!stmt_) return;
  if (!kept_ || conn_.handle != db_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // Every run binds all the statement's values again (bind() counts them):
  // its last ones need no clearing.
  sqlite3_reset(stmt_);
  if (keptPlace() >= 0) {
    conn_.kept[size_t(place_)].inUse = false;
    return;
  }
  // Prepared for this run, or its store started over meanwhile. A statement
  // of the same text kept meanwhile stays.
  if (conn_.keptPlaces.contains(text_)) {
    sqlite3_finalize(stmt_);
    return;
  }
  if (conn_.kept.size() >= size_t(kMaxIdleStatements)) conn_.finalizeIdleStatements();
  conn_.keptPlaces.insert(text_, qsizetype(conn_.kept.size()));
  conn_.kept.push_back({stmt_, false});
}

void Statement::rebind(const QVariantList& params) {
  if (statementObserver()) observed_ = params;
  sqlite3_reset(stmt_);
  for (int i = 0; i < params.size(); ++i) bindValue(db_, stmt_, i + 1, params[i]);
}

namespace {
// The observer and the thread that set it, the only one it hears: a worker
// (a database opened ahead) runs its own statements meanwhile and never
// reads the observer, which its setter may change at any time.
struct ObserverStore {
  std::function<void(const QString&, const QVariantList&)> observer;
  std::atomic<std::thread::id> thread;  // none while there is no observer
};

ObserverStore& observerStore() {
  static ObserverStore store;
  return store;
}
}  // namespace

const std::function<void(const QString&, const QVariantList&)>* statementObserver() {
  ObserverStore& store = observerStore();
  return store.thread.load(std::memory_order_acquire) == std::this_thread::get_id() ? &store.observer : nullptr;
}

void observeStatements(StatementObserver observer) {
  ObserverStore& store = observerStore();
  store.thread.store(std::thread::id(), std::memory_order_release);
  store.observer = std::move(observer);
  if (store.observer) store.thread.store(std::this_thread::get_id(), std::memory_order_release);
}

bool Statement::step() {
  if (const auto* observe = statementObserver(); observe && !sqlite3_stmt_busy(stmt_)) (*observe)(text_.sql, observed_);
  if (conn_.lostTransaction && writes()) throw *conn_.lostTransaction;
  if (conn_.writeGroups > 0 && !conn_.writeGroupBegun && writes()) conn_.beginPendingWriteGroup();
  if (conn_.stepLimitMs > 0)
    conn_.stepDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(conn_.stepLimitMs);
  const int rc = sqlite3_step(stmt_);
  conn_.stepDeadline = std::chrono::steady_clock::time_point::max();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  failed(rc);
}

// The plan of a write (EXPLAIN) writes nothing.
bool Statement::writes() const { return !sqlite3_stmt_readonly(stmt_) && !sqlite3_stmt_isexplain(stmt_); }

void Statement::failed(int rc) {
  try {
    throwSqliteError(db_, rc);
  } catch (const DbError& e) {
    // Some failures (a full disk, a failed write) make the engine roll the
    // whole transaction back: the connection is out of it now.
    if (conn_.transactionDepth > 0 && sqlite3_get_autocommit(db_)) conn_.lostTransaction = e;
    throw;
  }
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

bool Statement::columnNamed(int i, const QByteArray& utf8) const {
  const char* name = sqlite3_column_name(stmt_, i);
  return name && std::strcmp(name, utf8.constData()) == 0;
}

QVariant Statement::column(int i) const {
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                        sqlite3_column_bytes(stmt_, i)));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                 sqlite3_column_bytes(stmt_, i)));
    default:
      return QVariant();
  }
}

}  // namespace platform
