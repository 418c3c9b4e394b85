#pragma once
// Inside the database layer: one open SQLite connection and a prepared
// statement with bound values. Not for use outside platform/db*.
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace platform {

struct Connection {
  ~Connection();
  sqlite3* handle = nullptr;
  QString path;
  bool readOnly = false;
  int lockFd = -1;           // the open-lock on "<file>-lock"
  int transactionDepth = 0;
};

class Statement {
 public:
  Statement(const Connection& conn, const QString& sql, const QVariantList& params = {});
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool step();  // true while a row is ready; throws DbError on failure
  int columnCount() const;
  QString columnName(int i) const;
  QVariant column(int i) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A value as it is bound: Null, whole numbers as 64-bit integers, other
// numbers as doubles, yes/no as 0/1, dates as "yyyy/mm/dd", the rest as text.
void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value);

}  // namespace platform
