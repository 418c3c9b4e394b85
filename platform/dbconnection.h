#pragma once
// Inside the database layer: one open SQLite connection and a prepared
// statement with bound values. Not for use outside platform/db*.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "platform/dberror.h"

namespace platform {

class Statement;

// A statement's SQL text with its hash, worked out once: a statement looks
// itself up in the connection's store as it starts and again as it ends, and
// a slip's texts run to a thousand characters.
struct StatementText {
  QString sql;
  size_t hash = 0;
  StatementText() = default;
  explicit StatementText(const QString& text) : sql(text), hash(qHash(text)) {}
  bool operator==(const StatementText& other) const { return hash == other.hash && sql == other.sql; }
};
inline size_t qHash(const StatementText& text, size_t seed = 0) noexcept { return text.hash ^ seed; }

// Field positions of a query's columns by name: the names as they stand, and
// in folded case for callers that spell them otherwise. Built once per query
// text on a connection and shared by its recordsets.
struct FieldIndex {
  QStringList names;
  QStringList quoted;  // each name as a written statement names it
  std::vector<QByteArray> utf8;  // each name as the engine gives it
  QHash<QString, int> exact;
  QHash<QString, int> folded;
  static std::shared_ptr<const FieldIndex> build(const QStringList& names);
  int indexOf(const QString& name) const;

  // The statements a dynaset of `table` adds a row with, or changes its
  // row's `fields` (their places, in field order) with, made once for each
  // set of fields: a screen writes its row with the same few sets again and
  // again, and a slip's row has some two hundred fields.
  const StatementText& insertText(const QString& table, const std::vector<int>& fields) const;
  const StatementText& updateText(const QString& table, const std::vector<int>& fields) const;

 private:
  const StatementText& writeText(char kind, const QString& table, const std::vector<int>& fields) const;
  mutable QString writeTable_;                 // the table writeTexts_ were made for
  mutable QHash<QByteArray, StatementText> writeTexts_;  // by the kind and the fields' places, hashed
};


struct Connection {
  ~Connection();
  sqlite3* handle = nullptr;
  QString path;
  bool readOnly = false;
  int lockFd = -1;           // the open-lock on "<file>-lock"
  int transactionDepth = 0;
  // The time limit of one step (OpenMode::stepLimitMs) and the end of the
  // step running now; no end while no step runs.
  int stepLimitMs = 0;
  std::chrono::steady_clock::time_point stepDeadline = std::chrono::steady_clock::time_point::max();
  // The engine rolled the open transaction back by itself (a full disk, a
  // failed write): the failure that did it. Until the transaction's scopes
  // end, every write and every commit of it fails with this failure again,
  // so that nothing the transaction goes on to write runs on its own.
  std::optional<DbError> lostTransaction;
  // The outermost transaction has ended.
  void transactionsEnded() {
    transactionDepth = 0;
    lostTransaction.reset();
  }
  // A write group (WriteGroup) is waiting for its first write: that write, or
  // the first transaction, begins the group's transaction first.
  int writeGroups = 0;
  bool writeGroupBegun = false;
  void beginPendingWriteGroup();

  // Prepared statements kept for reuse, by their SQL text, each in a place
  // of its own that it keeps while in use: a statement finds its place once
  // as it starts and leaves it by the place's number. A second use of the
  // same text while the first is running prepares its own. Idle ones are
  // reset and hold no lock; their last values stay bound until the next run
  // binds every parameter anew.
  struct KeptStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  QHash<StatementText, qsizetype> keptPlaces;
  std::vector<KeptStatement> kept;
  quint64 keptGeneration = 0;  // counts the times the store started over
  // Finalizes the statements not in use and starts the store over; those in
  // use find a new place as they end.
  void finalizeIdleStatements();
  // The field index of each query text last read, with the kept statement
  // whose column names it holds: while that very statement, not prepared
  // again since (the tables changed), reads the query again, its columns are
  // the same without comparing their names.
  struct KnownFields {
    std::shared_ptr<const FieldIndex> index;
    sqlite3_stmt* stmt = nullptr;
    qsizetype place = -1;
    quint64 generation = 0;
    int preparedAgain = 0;
  };
  QHash<QString, KnownFields> fieldIndexes;
  // The field index of the columns of `st` from `first` on, kept per query:
  // a query read again with the same columns takes the one it had.
  std::shared_ptr<const FieldIndex> fieldIndex(const QString& sql, const Statement& st, int first);
};

class Statement {
 public:
  // Takes the prepared statement for `sql` from the connection's store (or
  // prepares it) and binds the values; gives it back when destroyed.
  Statement(Connection& conn, const QString& sql, const QVariantList& params = {});
  // The same for a text whose hash was worked out once and kept.
  Statement(Connection& conn, const StatementText& text, const QVariantList& params);
  // Prepared with no values bound yet (rebind() gives them).
  struct Unbound {};
  Statement(Connection& conn, const QString& sql, Unbound);
  // Prepared for this one run and finalized when destroyed, neither taken
  // from the store nor given back to it: for a statement run once in a long
  // while (a list's plan), which would only take a place there.
  struct Once {};
  Statement(Connection& conn, const QString& sql, const QVariantList& params, Once);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool step();  // true while a row is ready; throws DbError on failure
  // Makes the statement ready to run again with other values.
  void rebind(const QVariantList& params);
  int columnCount() const;
  QString columnName(int i) const;
  bool columnNamed(int i, const QByteArray& utf8) const;  // the name in UTF-8
  QVariant column(int i) const;
  sqlite3_stmt* handle() const { return stmt_; }
  // Its place in the connection's store as the store is now; -1 for none.
  qsizetype keptPlace() const { return place_ >= 0 && generation_ == conn_.keptGeneration ? place_ : -1; }
  // The times the engine prepared it again because the tables changed.
  int timesPreparedAgain() const { return sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0); }

 private:
  void prepare();
  void bind(const QVariantList& params);
  void letGo();
  bool writes() const;
  [[noreturn]] void failed(int rc);
  Connection& conn_;
  sqlite3* db_;
  StatementText text_;
  bool kept_ = true;  // given back to the connection's store when destroyed
  sqlite3_stmt* stmt_ = nullptr;
  qsizetype place_ = -1;     // its place in the store, when taken from there
  quint64 generation_ = 0;   // of the store it was taken from
  QVariantList observed_;  // the bound values, kept only while statements are observed
};

// The observer of platform::observeStatements, or null.
const std::function<void(const QString&, const QVariantList&)>* statementObserver();

// A value as it is bound: Null, whole numbers as 64-bit integers, other
// numbers as doubles, yes/no as 0/1, dates as "yyyy/mm/dd", the rest as text.
void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value);

}  // namespace platform
