#include "platform/dberror.h"

#include <sqlite3.h>

namespace platform {
namespace {

// Named CHECK constraints of the schema begin with these prefixes
// (see schema/ddl.cpp): len_ width, nonempty_ empty text, kind_ value kind.
int numberOfCheck(const QString& message) {
  const int colon = message.lastIndexOf(':');
  const QString name = message.mid(colon + 1).trimmed();
  if (name.startsWith("len_")) return dberr::TextTooLong;
  if (name.startsWith("nonempty_")) return dberr::EmptyNotAllowed;
  if (name.startsWith("kind_")) return dberr::TypeMismatch;
  return dberr::General;
}

// "NOT NULL constraint failed: table.column": a key column gives 3058.
int numberOfNotNull(sqlite3* db, const QString& message) {
  const QString qualified = message.mid(message.lastIndexOf(':') + 1).trimmed();
  const int dot = qualified.indexOf('.');
  if (dot < 0) return dberr::NullNotAllowed;
  const QByteArray table = qualified.left(dot).toUtf8();
  const QByteArray column = qualified.mid(dot + 1).toUtf8();
  int primaryKey = 0;
  if (sqlite3_table_column_metadata(db, nullptr, table.constData(), column.constData(), nullptr,
                                    nullptr, nullptr, &primaryKey, nullptr) == SQLITE_OK &&
      primaryKey)
    return dberr::NullInKey;
  return dberr::NullNotAllowed;
}

int numberOfConstraint(sqlite3* db, int extended, const QString& message) {
  switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
      return dberr::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
      return numberOfNotNull(db, message);
    case SQLITE_CONSTRAINT_CHECK:
      return numberOfCheck(message);
    case SQLITE_CONSTRAINT_DATATYPE:
      return dberr::TypeMismatch;
    default:
      return dberr::General;
  }
}

}  // namespace

DbError::DbError(int number, const QString& description)
    : std::runtime_error(QString("%1 %2").arg(number).arg(description).toStdString()),
      number_(number),
      description_(description) {}

int mapSqliteError(sqlite3* db, int rc) {
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
      return numberOfConstraint(db, extended, message);
    case SQLITE_READONLY:
      return dberr::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return dberr::Locked;
    case SQLITE_CANTOPEN:
      return dberr::FileNotFound;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return dberr::NotADatabase;
    case SQLITE_MISMATCH:
      return dberr::TypeMismatch;
    case SQLITE_TOOBIG:
      return dberr::TextTooLong;
    case SQLITE_ERROR:
      if (message.startsWith("no such table")) return dberr::TableNotFound;
      if (message.startsWith("no such column")) return dberr::UnknownName;
      return dberr::General;
    default:
      return dberr::General;
  }
}

void throwSqliteError(sqlite3* db, int rc, const QString& context) {
  QString description = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (!context.isEmpty()) description = context + ": " + description;
  throw DbError(mapSqliteError(db, rc), description);
}

}  // namespace platform
