#pragma once
// Database errors carry the system's error numbers, so the fixed messages
// that screens show for a number (3022 "登録済みデータです", ...) keep working
// on top of SQLite.
#include <QString>

#include <stdexcept>

struct sqlite3;

namespace platform {

namespace dberr {
constexpr int General = 3000;           // anything without a number of its own
constexpr int UpdateWithoutEdit = 3020; // Update / field write without AddNew or Edit
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;          // the disk holding the database has no room left
constexpr int ReadOnly = 3027;          // read-only database or recordset
constexpr int FileInUse = 3045;         // held exclusively by someone else
constexpr int CannotOpen = 3051;        // there, but this user may not open it (permissions)
constexpr int NotADatabase = 3049;
constexpr int NullInKey = 3058;         // Null in a key column
constexpr int UnknownName = 3061;       // statement names a column that does not exist
constexpr int TableNotFound = 3078;
constexpr int TextTooLong = 3163;
constexpr int RecordDeleted = 3167;
constexpr int Locked = 3260;            // locked by another user for the moment
constexpr int ItemNotFound = 3265;      // field name not in the recordset
constexpr int NullNotAllowed = 3314;
constexpr int EmptyNotAllowed = 3315;
constexpr int TypeMismatch = 3421;      // value of the wrong kind for the column
constexpr int QueryAbandoned = 3360;    // a step ran past its connection's time limit
}  // namespace dberr

// A failure of the database as a whole (a full disk, a read-only file or
// folder, the file held or locked by another program, a file that will not
// open or is no database), not of the row being written: every write fails
// alike until it is put right.
bool databaseWide(int number);

// The system's own description of an error number, in Japanese: what the
// user is shown for a database failure ("カレントレコードがありません。" for
// 3021, one for each number above); a general text for any other number.
QString dbErrorText(int number);

class DbError : public std::runtime_error {
 public:
  // `description` is what the user sees; `detail` what the database engine
  // said (for logs and tests, never shown). A description that begins with
  // an ASCII character is the engine's English: it becomes the detail and
  // the user sees the number's own text (dbErrorText).
  DbError(int number, const QString& description, const QString& detail = QString());
  int number() const { return number_; }
  QString description() const { return description_; }
  QString detail() const { return detail_; }

 private:
  int number_;
  QString description_;
  QString detail_;
};

// The error number for the last failure on `db` (result code `rc`).
int mapSqliteError(sqlite3* db, int rc);
// Throws the mapped DbError for the last failure on `db`: the number's own
// description (dbErrorText), SQLite's text as its detail.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& context = QString());

}  // namespace platform
