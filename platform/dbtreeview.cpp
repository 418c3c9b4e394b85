#include "platform/dbtreeview.h"

#include "platform/dbconnection.h"

namespace platform {

namespace {

// While it lives, a table made on the connection is a name for the tree at
// `page` instead of a new tree written into the file.
class TreeNaming {
 public:
  TreeNaming(sqlite3* handle, qint64 page) : handle_(handle) {
    sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle_, "main", 1, int(page));
  }
  ~TreeNaming() { sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle_, "main", 0, 0); }
  TreeNaming(const TreeNaming&) = delete;
  TreeNaming& operator=(const TreeNaming&) = delete;

 private:
  sqlite3* handle_;
};

}  // namespace

void nameTree(Database& db, const QString& name, qint64 page, const QString& columns, bool rowNumbers) {
  // On a connection that may write, an engine without this naming would
  // make a real table instead.
  if (!db.readOnly() || page < 2 || page > 0x7fffffff)
    throw DbError(dberr::General, QStringLiteral("データベースを読めません。%1").arg(db.path()));
  sqlite3* handle = db.connection()->handle;
  const QString sql = "CREATE TABLE IF NOT EXISTS " + quoteName(name) + " (" + columns + ")" +
                      (rowNumbers ? QString() : QStringLiteral(" WITHOUT ROWID"));
  // Made while the statement is read: it leaves nothing to run.
  const TreeNaming naming(handle, page);
  if (const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
    throwSqliteError(handle, rc, sql);
}

}  // namespace platform
