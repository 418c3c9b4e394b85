#include "platform/db.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

#include "platform/dbconnection.h"
#include "platform/dbjournal.h"
#include "platform/dbpattern.h"
#include "platform/filelock.h"

namespace platform {
namespace {

constexpr int kBusyTimeoutMs = 3000;

// The statements that begin and end transactions, made once.
const QString kBeginImmediate = QStringLiteral("BEGIN IMMEDIATE");
const QString kBeginExclusive = QStringLiteral("BEGIN EXCLUSIVE");
const QString kBegin = QStringLiteral("BEGIN");
const QString kCommit = QStringLiteral("COMMIT");
const QString kRollback = QStringLiteral("ROLLBACK");

// A nested transaction's savepoint, named by its depth, and the statements
// that end it: made once for each depth (each thread its own).
struct SavepointTexts {
  QString begin, release, rollbackTo;
};
const SavepointTexts& savepointTexts(int depth) {
  thread_local std::deque<SavepointTexts> texts;
  while (int(texts.size()) <= depth) {
    const QString name = QStringLiteral("nested%1").arg(texts.size());
    texts.push_back({"SAVEPOINT " + name, "RELEASE " + name, "ROLLBACK TO " + name});
  }
  return texts[size_t(depth)];
}

// Beside every open database lies "<file>-lock", held shared by every open
// and exclusively by an exclusive open, so that the two exclude each other
// across processes and users of a shared folder. The last user removes it
// (see ~Connection); a lock taken on a file that was removed meanwhile is
// taken again on the new one. A folder where it cannot be made gets no such
// guard.
int takeOpenLock(const QString& path, bool exclusive) {
  const FileLock lock = lockNamedFile(path + "-lock", 0644, exclusive);
  if (lock.lockError == EWOULDBLOCK) throw DbError(dberr::FileInUse, QString("'%1' is already in use").arg(path));
  return lock.fd;
}

// The open's fault when `path` names no regular file this user can reach:
// 3024 when there is none (or something else stands there), 3051 when a
// folder on the way may not be searched. None when the file is there.
std::optional<DbError> unreachable(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return std::nullopt;
  } else if (errno == EACCES) {
    return DbError(dberr::CannotOpen, QString("'%1' cannot be reached").arg(path));
  }
  return DbError(dberr::FileNotFound, QString("'%1' not found").arg(path));
}

// How often, in engine instructions, a step with a time limit looks at the
// clock; interrupting it makes the step fail with SQLITE_INTERRUPT.
constexpr int kStepLimitCheckOps = 10000;
int stepPastItsLimit(void* connection) {
  return std::chrono::steady_clock::now() > static_cast<const Connection*>(connection)->stepDeadline ? 1 : 0;
}

void openHandle(Connection& conn, const OpenMode& mode) {
  int flags = SQLITE_OPEN_NOMUTEX;
  if (mode.readOnly) flags |= SQLITE_OPEN_READONLY;
  else flags |= SQLITE_OPEN_READWRITE | (mode.create ? SQLITE_OPEN_CREATE : 0);
  const QByteArray name = QFile::encodeName(conn.path);
  const int rc = sqlite3_open_v2(name.constData(), &conn.handle, flags, keptJournalFiles());
  if (rc != SQLITE_OK) {
    if (auto fault = unreachable(conn.path)) throw *fault;
    throwSqliteError(conn.handle, rc, conn.path);  // there, but not to be opened: 3051
  }
  sqlite3_extended_result_codes(conn.handle, 1);
  sqlite3_busy_timeout(conn.handle, kBusyTimeoutMs);
  registerPatternMatch(conn.handle);
  if (mode.stepLimitMs > 0) {
    conn.stepLimitMs = mode.stepLimitMs;
    sqlite3_progress_handler(conn.handle, kStepLimitCheckOps, stepPastItsLimit, &conn);
  }
}

// Touches the file: a file that is no database fails here, a journal left by
// a crashed writer is rolled back now, and the engine reads the schema.
void readSchema(const Connection& conn) {
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(conn.handle, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (rc != SQLITE_ROW) throwSqliteError(conn.handle, rc, conn.path);
}

std::shared_ptr<Connection> newConnection(const QString& path, const OpenMode& mode) {
  auto conn = std::make_shared<Connection>();
  conn->path = QFileInfo(path).absoluteFilePath();
  conn->readOnly = mode.readOnly;
  return conn;
}

// The file a path names now; none when there is no such file.
std::optional<FileIdentity> fileAt(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

}  // namespace

Database Database::open(const QString& path, OpenMode mode) {
  if (!mode.create) {
    if (auto fault = unreachable(path)) throw *fault;
  }
  if (mode.create && !QFileInfo::exists(path)) {
    // A dealer's data is readable by its owner only; the engine's journals
    // take the same permissions.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  auto conn = newConnection(path, mode);
  conn->lockFd = takeOpenLock(conn->path, mode.exclusive);
  openHandle(*conn, mode);
  readSchema(*conn);
  if (mode.keepJournal && !mode.readOnly) keepJournal(conn->handle, kBusyTimeoutMs);
  return Database(std::move(conn));
}

OpenedAhead OpenedAhead::prepare(const QString& path, OpenMode mode) noexcept {
  OpenedAhead ahead;
  if (mode.create) return ahead;
  try {
    auto conn = newConnection(path, mode);
    const std::optional<FileIdentity> before = fileAt(conn->path);
    if (!before || !QFileInfo(conn->path).isFile()) return ahead;
    openHandle(*conn, mode);
    readSchema(*conn);
    if (mode.keepJournal && !mode.readOnly) keepJournal(conn->handle, kBusyTimeoutMs);
    // The engine opened the file the path named before and after it.
    if (fileAt(conn->path) != before) return ahead;
    ahead.conn_ = std::move(conn);
    ahead.mode_ = mode;
    ahead.file_ = *before;
  } catch (...) {
    // The open on the caller's thread meets the same fault and reports it.
  }
  return ahead;
}

Database OpenedAhead::finish(const QString& path, OpenMode mode) && {
  std::shared_ptr<Connection> conn = std::move(conn_);
  const bool same = conn && conn->path == QFileInfo(path).absoluteFilePath() && mode.exclusive == mode_.exclusive &&
                    mode.readOnly == mode_.readOnly && mode.create == mode_.create &&
                    mode.keepJournal == mode_.keepJournal;
  if (same) {
    conn->lockFd = takeOpenLock(conn->path, mode.exclusive);
    // A file put in the path's place meanwhile (a restore, a compaction) is
    // opened anew.
    if (fileAt(conn->path) == std::optional<FileIdentity>(file_)) return Database(std::move(conn));
  }
  conn.reset();
  return Database::open(path, mode);
}

QStringList OpenedAhead::columnNames(const QString& table) const noexcept {
  try {
    return Database(conn_).columnNames(table);
  } catch (...) {
    return {};
  }
}

void OpenedAhead::keepPrepared(const QStringList& texts) noexcept {
  if (!conn_) return;
  for (const QString& text : texts) try {
      // Left idle on the connection as the statement ends.
      Statement kept(*conn_, text, Statement::Unbound{});
    } catch (...) {
      // The first run compiles it and reports what is wrong.
    }
}

QString Database::path() const { return conn_ ? conn_->path : QString(); }

bool Database::readOnly() const { return conn_ && conn_->readOnly; }

int Database::execute(const QString& sql, const Params& params) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  Statement st(*conn_, sql, params);
  while (st.step()) {
  }
  return sqlite3_changes(conn_->handle);
}

QVariant Database::scalar(const QString& sql, const Params& params) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  Statement st(*conn_, sql, params);
  return st.step() ? st.column(0) : QVariant();
}

void Database::readRows(const QString& sql, const Params& params,
                        const std::function<void(const RowView&)>& each) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  Statement st(*conn_, sql, params);
  const RowView row(st);
  while (st.step()) each(row);
}

QStringList Database::queryPlan(const QString& sql, const Params& params) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  Statement st(*conn_, "EXPLAIN QUERY PLAN " + sql, params, Statement::Once{});
  QStringList steps;
  while (st.step()) steps << st.column(3).toString();
  return steps;
}

RepeatedStatement::RepeatedStatement(Database& db, const QString& sql) : conn_(db.connection()) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  st_ = std::make_unique<Statement>(*conn_, sql, Statement::Unbound{});
  parameters_ = sqlite3_bind_parameter_count(st_->handle());
}

RepeatedStatement::~RepeatedStatement() = default;

void RepeatedStatement::run(const Params& params) {
  if (params.size() != parameters_)
    throw DbError(dberr::General, QString("%1 values for %2 parameters").arg(params.size()).arg(parameters_));
  st_->rebind(params);
  while (st_->step()) {
  }
}

int RowView::columnCount() const { return st_.columnCount(); }

bool RowView::isNull(int column) const { return sqlite3_column_type(st_.handle(), column) == SQLITE_NULL; }

bool RowView::isText(int column) const { return sqlite3_column_type(st_.handle(), column) == SQLITE_TEXT; }

bool RowView::isInteger(int column) const { return sqlite3_column_type(st_.handle(), column) == SQLITE_INTEGER; }

RowView::Kind RowView::kind(int column) const {
  switch (sqlite3_column_type(st_.handle(), column)) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Real;
    case SQLITE_TEXT: return Kind::Text;
    case SQLITE_BLOB: return Kind::Blob;
    default: return Kind::Null;
  }
}

qint64 RowView::integer(int column) const { return sqlite3_column_int64(st_.handle(), column); }

double RowView::real(int column) const { return sqlite3_column_double(st_.handle(), column); }

QByteArrayView RowView::blob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st_.handle(), column));
  return QByteArrayView(bytes, sqlite3_column_bytes(st_.handle(), column));
}

QByteArrayView RowView::utf8(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_.handle(), column));
  return QByteArrayView(text, sqlite3_column_bytes(st_.handle(), column));
}

QVariant RowView::value(int column) const { return st_.column(column); }

Recordset Database::snapshot(const QString& sql, const Params& params) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  Recordset rs;
  rs.conn_ = conn_;
  rs.sql_ = sql;
  rs.params_ = params;
  rs.load();
  return rs;
}

Recordset Database::dynaset(const QString& table, const QString& where, const Params& params,
                            const QString& orderBy) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  Recordset rs;
  rs.conn_ = conn_;
  rs.table_ = table;
  rs.sql_ = dynasetText(table, where, orderBy);
  rs.params_ = params;
  rs.load();
  return rs;
}

QString Database::dynasetText(const QString& table, const QString& where, const QString& orderBy) {
  const QLatin1String select("SELECT rowid, * FROM "), whereWord(" WHERE "), order(" ORDER BY "), rowid("rowid");
  const QString name = quoteName(table);
  QString sql;
  sql.reserve(select.size() + name.size() + whereWord.size() + where.size() + order.size() + rowid.size() +
              orderBy.size());
  sql += select;
  sql += name;
  if (!where.isEmpty()) {
    sql += whereWord;
    sql += where;
  }
  sql += order;
  if (orderBy.isEmpty()) sql += rowid;
  else sql += orderBy;
  return sql;
}

QStringList Database::tableNames() const {
  if (!conn_) return {};
  QStringList names;
  Statement st(*conn_,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
               "ESCAPE '\\' ORDER BY rowid");
  while (st.step()) names << st.column(0).toString();
  return names;
}

QStringList Database::columnNames(const QString& table) const {
  if (!conn_) return {};
  QStringList names;
  Statement st(*conn_, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
  while (st.step()) names << st.column(0).toString();
  return names;
}

QString Database::engineVersion() { return QStringLiteral("SQLite ") + QString::fromUtf8(sqlite3_libversion()); }

void Connection::beginPendingWriteGroup() {
  writeGroupBegun = true;  // the BEGIN itself counts as a write
  try {
    Statement(*this, kBeginImmediate).step();
  } catch (...) {
    writeGroupBegun = false;
    throw;
  }
  ++transactionDepth;
}

namespace {
// The outermost write groups alive (the desktop's one thread makes them).
std::vector<WriteGroup*>& liveWriteGroups() {
  static std::vector<WriteGroup*> groups;
  return groups;
}
// The read transactions alive.
std::vector<ReadTransaction*>& liveReadTransactions() {
  static std::vector<ReadTransaction*> reads;
  return reads;
}

// The engine may have rolled back by itself (a full disk): nothing to end then.
void rollBackIfOpen(Connection& conn) {
  if (!sqlite3_get_autocommit(conn.handle)) Statement(conn, kRollback).step();
}

// Commits the connection's transaction; one that cannot commit is rolled
// back and the failure passed on. One the engine rolled back already fails
// with the failure that ended it.
void commitOrRollBack(Connection& conn) {
  if (conn.lostTransaction) {
    const DbError lost = *conn.lostTransaction;
    conn.lostTransaction.reset();
    throw lost;
  }
  try {
    Statement(conn, kCommit).step();
  } catch (...) {
    rollBackIfOpen(conn);
    throw;
  }
}
}  // namespace

WriteGroup::WriteGroup(Database& db) : conn_(db.connection()) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  owner_ = conn_->writeGroups == 0 && conn_->transactionDepth == 0;
  if (owner_) {
    ++conn_->writeGroups;
    liveWriteGroups().push_back(this);
  }
  open_ = true;
}

void settleWriteGroups() {
  for (WriteGroup* group : liveWriteGroups()) group->settle();
  // Copied: ending one takes it off the list.
  for (ReadTransaction* reads : std::vector<ReadTransaction*>(liveReadTransactions())) reads->end();
}

ReadTransaction::ReadTransaction(Database& db) : conn_(db.connection()) {
  if (!conn_ || conn_->writeGroups > 0 || conn_->transactionDepth > 0 || !sqlite3_get_autocommit(conn_->handle))
    return;
  try {
    Statement(*conn_, kBegin).step();
  } catch (const DbError&) {
    return;  // each read takes its own lock, as without this
  }
  ++conn_->transactionDepth;
  open_ = true;
  liveReadTransactions().push_back(this);
}

ReadTransaction::~ReadTransaction() {
  try {
    end();
  } catch (...) {
    // A destructor cannot report; the connection's own rollback follows at close.
  }
}

// Ends the transaction, releasing its lock. Only while no transaction inside
// it is open: one left open ends it.
void ReadTransaction::end() {
  if (!open_ || conn_->transactionDepth != 1) return;
  open_ = false;
  auto& live = liveReadTransactions();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  const bool lost = conn_->lostTransaction.has_value();
  conn_->transactionsEnded();
  if (lost || sqlite3_get_autocommit(conn_->handle)) return;
  commitOrRollBack(*conn_);
}

void WriteGroup::settle() {
  if (!open_ || !conn_->writeGroupBegun || conn_->transactionDepth != 1) return;
  // One the engine rolled back holds no lock: it stays failed until the
  // group's end, so that nothing the key writes after the box goes in alone.
  if (conn_->lostTransaction) return;
  try {
    Statement(*conn_, kCommit).step();
  } catch (const DbError& e) {
    // Still open (another program reads): the group's end commits it.
    if (!sqlite3_get_autocommit(conn_->handle)) return;
    settleFailure_ = e;  // lost: the group's end reports it
  }
  conn_->writeGroupBegun = false;
  conn_->transactionsEnded();
}

WriteGroup::~WriteGroup() {
  if (!open_) return;
  try {
    end(false);
  } catch (...) {
    // A destructor cannot report; the connection's own rollback follows at close.
  }
}

void WriteGroup::commit() {
  if (!open_) throw DbError(dberr::General, "write group already ended");
  end(true);
  if (settleFailure_) throw *settleFailure_;
}

void WriteGroup::end(bool commit) {
  open_ = false;
  if (!owner_) return;
  auto& live = liveWriteGroups();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  --conn_->writeGroups;
  if (!conn_->writeGroupBegun) return;
  conn_->writeGroupBegun = false;
  // A transaction left open inside the group (none should be) ends with it.
  conn_->transactionDepth = 0;
  if (commit) {
    commitOrRollBack(*conn_);
  } else {
    conn_->lostTransaction.reset();
    rollBackIfOpen(*conn_);
  }
}

Transaction::Transaction(Database& db, KeepOut keepOut) : conn_(db.connection()) {
  if (!conn_) throw DbError(dberr::General, "database is not open");
  if (conn_->writeGroups > 0 && !conn_->writeGroupBegun) conn_->beginPendingWriteGroup();
  const int depth = conn_->transactionDepth;
  if (depth == 0) {
    Statement(*conn_, keepOut == KeepOut::Everyone ? kBeginExclusive : kBeginImmediate).step();
  } else {
    // Outside the transaction the engine ended, a savepoint would begin one of its own.
    if (conn_->lostTransaction) throw *conn_->lostTransaction;
    Statement(*conn_, savepointTexts(depth).begin).step();
    savepoint_ = depth;
  }
  ++conn_->transactionDepth;
  open_ = true;
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    rollback();
  } catch (...) {
    // A destructor cannot report; the connection's own rollback follows at close.
  }
}

void Transaction::commit() {
  if (!open_) throw DbError(dberr::General, "transaction already ended");
  if (conn_->lostTransaction) throw *conn_->lostTransaction;  // still open: its end lets it go
  if (savepoint_ == 0) Statement(*conn_, kCommit).step();
  else Statement(*conn_, savepointTexts(savepoint_).release).step();
  open_ = false;
  --conn_->transactionDepth;
}

void Transaction::rollback() {
  if (!open_) throw DbError(dberr::General, "transaction already ended");
  open_ = false;
  if (--conn_->transactionDepth == 0 && conn_->lostTransaction) conn_->lostTransaction.reset();
  if (conn_->lostTransaction || sqlite3_get_autocommit(conn_->handle)) return;  // nothing left to undo
  if (savepoint_ == 0) {
    Statement(*conn_, kRollback).step();
  } else {
    Statement(*conn_, savepointTexts(savepoint_).rollbackTo).step();
    Statement(*conn_, savepointTexts(savepoint_).release).step();
  }
}

QString likeEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += c;
  }
  return out;
}

QString likeContaining(const QString& text) { return "%" + likeEscape(text) + "%"; }

QString likeStartingWith(const QString& text) { return likeEscape(text) + "%"; }

// Made with one allocation: statements name their table and its columns each time.
QString quoteName(const QString& name) {
  QString quoted;
  quoted.reserve(name.size() + 2);
  quoted += QLatin1Char('"');
  if (!name.contains(QLatin1Char('"'))) {
    quoted += name;
  } else {
    for (const QChar c : name) {
      if (c == QLatin1Char('"')) quoted += QLatin1Char('"');
      quoted += c;
    }
  }
  quoted += QLatin1Char('"');
  return quoted;
}

}  // namespace platform
