/*
 * Turns SQLite failures into the system's error numbers and Japanese user texts, and builds the
 * DbError that carries them. throwSqliteError reads the connection's last message and hands the
 * result code to mapSqliteError. That function sorts on the primary code, sending constraint
 * failures through numberOfConstraint to the NOT NULL and CHECK helpers, which read the engine's
 * message text. The DbError constructor then moves any English engine text from description to
 * detail, so the user only ever sees a dbErrorText.
 */
#include "platform/dberror.h"

#include <sqlite3.h>

namespace platform {
namespace {

// Named CHECK constraints of the schema begin with these prefixes
// (see schema/ddl.cpp): len_ width, nonempty_ empty text, kind_ value kind.
int numberOfCheck(const QString& message) {
  // With no colon, lastIndexOf gives -1 and the whole message is read as the name. For example,
  // "CHECK constraint failed: len_name" yields "len_name", which maps to 3163.
  const int colon = message.lastIndexOf(':');
  const QString name = message.mid(colon + 1).trimmed();
  if (name.startsWith("len_")) return dberr::TextTooLong;
  if (name.startsWith("nonempty_")) return dberr::EmptyNotAllowed;
  if (name.startsWith("kind_")) return dberr::TypeMismatch;
  return dberr::General;
}

// "NOT NULL constraint failed: table.column": a key column gives 3058.
int numberOfNotNull(sqlite3* db, const QString& message) {
  // "NOT NULL constraint failed: orders.id" splits at the first dot into table "orders" and column
  // "id".
  const QString qualified = message.mid(message.lastIndexOf(':') + 1).trimmed();
  const int dot = qualified.indexOf('.');
  // Without a table to look up, the column cannot be checked for a key, so it is reported as a
  // plain Null.
  if (dot < 0) return dberr::NullNotAllowed;
  const QByteArray table = qualified.left(dot).toUtf8();
  const QByteArray column = qualified.mid(dot + 1).toUtf8();
  int primaryKey = 0;
  // A null database name searches every attached database; if the lookup fails, the error falls
  // back to NullNotAllowed rather than guessing at a key.
  if (sqlite3_table_column_metadata(db, nullptr, table.constData(), column.constData(), nullptr,
                                    nullptr, nullptr, &primaryKey, nullptr) == SQLITE_OK &&
      primaryKey)
    return dberr::NullInKey;
  return dberr::NullNotAllowed;
}

int numberOfConstraint(sqlite3* db, int extended, const QString& message) {
  // The extended code tells which kind of constraint failed; any kind not listed maps to General.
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

bool databaseWide(int number) {
  switch (number) {
    case dberr::DiskFull:
    case dberr::ReadOnly:
    case dberr::FileInUse:
    case dberr::CannotOpen:
    case dberr::NotADatabase:
    case dberr::Locked:
      return true;
    default:
      return false;
  }
}

QString dbErrorText(int number) {
  switch (number) {
    case dberr::UpdateWithoutEdit: return QStringLiteral("編集を開始せずに更新しようとしました。");
    case dberr::NoCurrentRecord: return QStringLiteral("カレントレコードがありません。");
    case dberr::DuplicateKey: return QStringLiteral("重複する値があるため、テーブルを変更できませんでした。");
    case dberr::FileNotFound: return QStringLiteral("データベースファイルが見つかりません。");
    case dberr::DiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case dberr::ReadOnly: return QStringLiteral("データベースが読み取り専用のため、更新できません。");
    case dberr::FileInUse: return QStringLiteral("データベースファイルは既に使用されています。");
    case dberr::CannotOpen: return QStringLiteral("データベースファイルを開けません。アクセス権を確認してください。");
    case dberr::NotADatabase: return QStringLiteral("データベースファイルが壊れているか、データベースではありません。");
    case dberr::NullInKey: return QStringLiteral("主キーのフィールドを空にすることはできません。");
    case dberr::UnknownName: return QStringLiteral("指定されたフィールドがデータベースにありません。");
    case dberr::TableNotFound: return QStringLiteral("指定されたテーブルがデータベースにありません。");
    case dberr::TextTooLong: return QStringLiteral("フィールドに入力できる長さを超えています。");
    case dberr::RecordDeleted: return QStringLiteral("レコードは削除されています。");
    case dberr::Locked: return QStringLiteral("データベースが他で使用中のため、更新できませんでした。");
    case dberr::ItemNotFound: return QStringLiteral("指定されたフィールドがありません。");
    case dberr::NullNotAllowed: return QStringLiteral("フィールドを空にすることはできません。");
    case dberr::EmptyNotAllowed: return QStringLiteral("フィールドに空の文字列を入れることはできません。");
    case dberr::TypeMismatch: return QStringLiteral("データ型が一致しません。");
    case dberr::QueryAbandoned: return QStringLiteral("データの読み込みに時間がかかりすぎるため、中止しました。");
    default: return QStringLiteral("データベースの処理でエラーが発生しました。");
  }
}

namespace {

// The engine's own texts (SQLite's, and the database layer's reports of
// misuse and missing files) are English and begin with an ASCII character,
// though they may quote a Japanese name; a description for the user is
// Japanese from its first character.
bool engineText(const QString& text) { return text.isEmpty() || text.front().unicode() <= 0x7f; }

}  // namespace

// what() gives the number followed by the detail, or by the description when there is no detail,
// e.g. "3022 UNIQUE constraint failed: t.k".
DbError::DbError(int number, const QString& description, const QString& detail)
    : std::runtime_error(QString("%1 %2").arg(number).arg(detail.isEmpty() ? description : detail).toStdString()),
      number_(number),
      description_(description),
      detail_(detail) {
  // The swap happens only when the caller gave no detail. DbError(3022, "UNIQUE constraint failed:
  // t.k") keeps that English as its detail and shows dbErrorText(3022) to the user.
  if (detail_.isEmpty() && engineText(description_)) {
    detail_ = description_;
    description_ = dbErrorText(number_);
  }
}

int mapSqliteError(sqlite3* db, int rc) {
  // With no connection, rc stands in for the extended code and the message is empty, so the
  // text-based cases fall through to General or NullNotAllowed.
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
  // Masking keeps the primary code: SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff gives 19,
  // SQLITE_CONSTRAINT.
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
      return numberOfConstraint(db, extended, message);
    case SQLITE_READONLY:
      return dberr::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return dberr::Locked;
    case SQLITE_CANTOPEN:  // a missing file is found out before the engine opens it
      return dberr::CannotOpen;
    case SQLITE_FULL:
      return dberr::DiskFull;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return dberr::NotADatabase;
    case SQLITE_MISMATCH:
      return dberr::TypeMismatch;
    case SQLITE_TOOBIG:
      return dberr::TextTooLong;
    case SQLITE_INTERRUPT:
      return dberr::QueryAbandoned;
    case SQLITE_ERROR:
      // A plain SQLITE_ERROR carries no finer code, so the engine's message prefix is the only way
      // to tell a missing table or column.
      if (message.startsWith("no such table")) return dberr::TableNotFound;
      if (message.startsWith("no such column")) return dberr::UnknownName;
      return dberr::General;
    default:
      return dberr::General;
  }
}

void throwSqliteError(sqlite3* db, int rc, const QString& context) {
  // Without a connection there is no last message, so the generic text for rc is used instead.
  QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (!context.isEmpty()) detail = context + ": " + detail;
  const int number = mapSqliteError(db, rc);
  // The description here is Japanese from its first character, so the constructor keeps it and the
  // detail as given.
  throw DbError(number, dbErrorText(number), detail);
}

}  // namespace platform
