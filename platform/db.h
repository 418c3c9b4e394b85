#pragma once
// The database layer: SQLite files behind a database / recordset API.
//
//   auto db = Database::open(path, {.exclusive = false, .readOnly = false});
//   db.execute("UPDATE zaiko SET delfr = 1 WHERE iden_no = ?", {stockNo});
//   Recordset rs = db.dynaset("mit_tmp");            // updatable, table order
//   Recordset list = db.snapshot("SELECT ... WHERE t3_2 LIKE ? ESCAPE '\\'",
//                                {likeContaining(name)});
//   { Transaction tx(db); ...; tx.commit(); }        // rolls back unless committed
//
// Every value from outside is a bound parameter; table and column names come
// only from code. Failures throw DbError with the system's error number.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>

#include "platform/dberror.h"
#include "platform/dbrecordset.h"

namespace platform {

using Params = QVariantList;

struct OpenMode {
  bool exclusive = false;  // a second open of the file fails while this one is open
  bool readOnly = false;   // every write is refused (3027)
  bool create = false;     // make the file when it does not exist
  // A step of a statement that runs longer is abandoned (3360): for a file
  // of another product, whose queries (a view in place of a table) may never
  // end. 0: no limit.
  int stepLimitMs = 0;
  // The commit journal is kept beside the file between commits, for faster
  // commits (see dbjournal.cpp): for the databases the screens work in.
  // Without it each commit makes and deletes its journal, and nothing is
  // left beside a file made under a passing name or another product's file.
  bool keepJournal = false;
};

struct Connection;
class Statement;

// The current row of a query read row by row (Database::readRows).
class RowView {
 public:
  int columnCount() const;
  bool isNull(int column) const;
  bool isText(int column) const;            // stored as text
  bool isInteger(int column) const;         // stored as a whole number
  enum class Kind { Null, Integer, Real, Text, Blob };
  Kind kind(int column) const;              // how the value is stored
  qint64 integer(int column) const;
  double real(int column) const;
  QByteArrayView blob(int column) const;    // a column's bytes as stored, valid until the next row
  QByteArrayView utf8(int column) const;    // a text column's UTF-8, valid until the next row
  QVariant value(int column) const;         // as a recordset reads it

 private:
  friend class Database;
  explicit RowView(const Statement& st) : st_(st) {}
  const Statement& st_;
};

class Database {
 public:
  Database() = default;  // closed
  // Opens a database file. Throws DbError: 3024 no such file, 3045 the file is
  // held exclusively elsewhere (or, for an exclusive open, open elsewhere at
  // all), 3049 not a database, 3051 there but not to be read by this user, or
  // behind a folder this user may not search.
  static Database open(const QString& path, OpenMode mode = {});

  bool isOpen() const { return bool(conn_); }
  // Releases this handle; the file closes when no recordset uses it either.
  void close() { conn_.reset(); }
  QString path() const;
  bool readOnly() const;

  // Runs one statement with bound values; returns the number of rows changed.
  int execute(const QString& sql, const Params& params = {});
  // The first column of the first row, Null when there is no row.
  QVariant scalar(const QString& sql, const Params& params = {});
  // Reads the rows of a query one at a time, holding none of them: for long
  // lists that keep their own compact copy.
  void readRows(const QString& sql, const Params& params, const std::function<void(const RowView&)>& each);
  // The engine's plan for `sql` (EXPLAIN QUERY PLAN), a line a step. Asked
  // once in a long while, it is not kept among the statements for reuse.
  QStringList queryPlan(const QString& sql, const Params& params);
  // A read-only recordset on any query.
  Recordset snapshot(const QString& sql, const Params& params = {});
  // An updatable recordset on the rows of one table, in table order (the order
  // the rows were added) unless `orderBy` says otherwise. `where` and
  // `orderBy` are SQL from code with ? for values.
  Recordset dynaset(const QString& table, const QString& where = QString(),
                    const Params& params = {}, const QString& orderBy = QString());
  // The query dynaset() reads with.
  static QString dynasetText(const QString& table, const QString& where = QString(),
                             const QString& orderBy = QString());

  QStringList tableNames() const;
  QStringList columnNames(const QString& table) const;

  // The engine's name and version, e.g. "SQLite 3.40.1".
  static QString engineVersion();

  std::shared_ptr<Connection> connection() const { return conn_; }

 private:
  friend class OpenedAhead;
  explicit Database(std::shared_ptr<Connection> conn) : conn_(std::move(conn)) {}
  std::shared_ptr<Connection> conn_;
};

// Database::open in two halves, so that the engine reads a file's schema on
// another thread while this one builds the window:
//
//   auto ahead = std::async(std::launch::async, [=] { return OpenedAhead::prepare(path, mode); });
//   ...
//   Database db = ahead.get().finish(path, mode);   // as Database::open(path, mode)
//
// prepare() opens the file without the open-lock and never throws; finish()
// takes the lock on the calling thread. When the prepared open failed, was
// made for another file or mode, or another file took the path's place
// meanwhile, finish() opens anew, with open()'s errors. The connection is
// used by one thread at a time: the worker's until prepare() returns.
struct FileIdentity {
  quint64 device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class OpenedAhead {
 public:
  static OpenedAhead prepare(const QString& path, OpenMode mode) noexcept;
  Database finish(const QString& path, OpenMode mode) &&;

  // On the worker, after prepare(): a table's column names, and statements
  // compiled ahead, each kept on the connection for the first run of the
  // same text to take (a text that does not compile is left out). Nothing
  // when the prepared open failed.
  QStringList columnNames(const QString& table) const noexcept;
  void keepPrepared(const QStringList& texts) noexcept;

 private:
  std::shared_ptr<Connection> conn_;
  OpenMode mode_;
  FileIdentity file_;
};

// One statement run many times with other values, prepared once: for writes
// of many rows (the values of each run are bound, as for execute()).
class RepeatedStatement {
 public:
  RepeatedStatement(Database& db, const QString& sql);
  ~RepeatedStatement();
  RepeatedStatement(const RepeatedStatement&) = delete;
  RepeatedStatement& operator=(const RepeatedStatement&) = delete;
  void run(const Params& params);  // throws DbError

 private:
  std::shared_ptr<Connection> conn_;
  std::unique_ptr<Statement> st_;
  int parameters_ = 0;
};

// A transaction as a scope: rolled back when left without commit(). Nested
// scopes on one database are savepoints inside the outer transaction.
class Transaction {
 public:
  // Whom the outermost transaction keeps out from its start: other writers,
  // or readers too. A long write needs the latter: the pages it writes go to
  // the file while it runs, and a reader that came in meanwhile would make
  // it wait on each of them without end; kept out from the start, one that
  // is there already fails the start with 3260 (after the busy wait).
  // A nested scope is a savepoint of the outer transaction's kind.
  enum class KeepOut { Writers, Everyone };
  explicit Transaction(Database& db, KeepOut keepOut = KeepOut::Writers);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  void rollback();

 private:
  std::shared_ptr<Connection> conn_;
  int savepoint_ = 0;  // the depth of its savepoint; 0 for the outermost transaction
  bool open_ = false;
};

// What one user action writes, committed once: every write on the database
// while the group lives goes into one transaction, begun at the group's
// first write (reads before it take no lock) and committed by commit().
// Transactions inside it become savepoints of that one transaction. Left
// without commit() (an exception), everything the group wrote is rolled back.
// A group made inside a transaction or another group adds nothing.
//
//   platform::WriteGroup group(db);
//   save(); newSlip();            // their transactions commit with the group
//   group.commit();
class WriteGroup {
 public:
  explicit WriteGroup(Database& db);
  ~WriteGroup();
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;
  void commit();

 private:
  friend void settleWriteGroups();
  void end(bool commit);
  void settle();
  std::shared_ptr<Connection> conn_;
  bool owner_ = false;  // the outermost group, which ends the transaction
  bool open_ = false;
  std::optional<DbError> settleFailure_;
};

// Reads that belong together (a setting and the list it chooses) seen in one
// state of the database, under one lock taken at the first read instead of
// one per statement. Meant for reads; a transaction inside it is a savepoint
// and what it wrote is committed when the read transaction ends. Inside a
// transaction or a write group it adds nothing, and where it cannot begin the
// reads run on as they would without it.
//
//   { platform::ReadTransaction together(db); readSetting(); readList(); }
class ReadTransaction {
 public:
  explicit ReadTransaction(Database& db);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  friend void settleWriteGroups();
  void end();
  std::shared_ptr<Connection> conn_;
  bool open_ = false;
};

// A window is about to wait for the user: what each write group has written
// so far is committed now (its next write begins a new transaction), and each
// read transaction ends (the reads after it take their own lock), so that no
// program holds the database while a question or a list is open. A group
// inside a running transaction keeps waiting for that transaction's end; one
// whose transaction the engine rolled back (a full disk) holds nothing and
// stays failed until its end.
void settleWriteGroups();

// Told each statement as it starts to run on any connection, with its bound
// values (none for a statement bound row by row): for the benchmarks that
// replay what a key ran. Only the statements of the thread that sets it (a
// worker's are its own). Empty (the default) costs nothing.
using StatementObserver = std::function<void(const QString& sql, const Params& params)>;
void observeStatements(StatementObserver observer);

// LIKE patterns: `%`, `_` and the escape character `\` of the text match
// themselves. Use with "LIKE ? ESCAPE '\'".
QString likeEscape(const QString& text);
QString likeContaining(const QString& text);  // "%" + escaped + "%"
QString likeStartingWith(const QString& text);

// The lists' text search, a pattern match every connection knows as the SQL
// function matches_pattern(value, pattern), the pattern bound:
//   "WHERE matches_pattern(t1_1, ?)", {patternContaining(text)}
// In a pattern `*` stands for any run of characters, `?` for one character,
// `#` for one digit 0-9 and `[...]` for one of a set ("[a-cx]", "[!0-9]" for
// one not in it; an unclosed "[" is an ordinary character). Letters match
// without regard to case; every other character, the apostrophe included,
// stands for itself. A Null value matches no pattern.
bool matchesPattern(const QString& value, const QString& pattern);
QString patternContaining(const QString& text);  // "*" + text + "*"

// Quotes a table or column name that comes from code.
QString quoteName(const QString& name);

}  // namespace platform
