#pragma once
// A program that writes into the main database while a backup runs: a
// child process that commits again and again, each commit rewriting many
// settings rows at once, until it is stopped. Every state that existed at
// one commit has all its "w_" rows equal to the "w_count" row; a copy torn
// between two commits does not. Used by the backup tests and the backup
// stress run.
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db.h"

namespace livewriter {

constexpr int kRows = 400;

inline QString rowText(qint64 commit) { return QString("%1").arg(commit, 200, 10, QChar('0')); }

// Adds the rows the writer rewrites.
inline void seed(const QString& database) {
  platform::Database db = platform::Database::open(database);
  platform::Transaction tx(db);
  db.execute("DELETE FROM ini WHERE ini_co LIKE 'w\\_%' ESCAPE '\\'");
  for (int i = 0; i < kRows; ++i)
    db.execute("INSERT INTO ini (ini_co, ini_na) VALUES (?, ?)", {QString("w_%1").arg(i, 4, 10, QChar('0')), rowText(0)});
  db.execute("INSERT INTO ini (ini_co, ini_na) VALUES ('w_count', ?)", {rowText(0)});
  tx.commit();
}

// Empty when the database at `path` passes the engine's full check and
// holds the state of one commit; otherwise what is wrong.
inline QString commitStateFault(const QString& path) {
  try {
    platform::Database db = platform::Database::open(path, {.readOnly = true});
    const QString check = db.scalar("PRAGMA integrity_check").toString();
    if (check != "ok") return "integrity_check: " + check;
    const int values = db.scalar("SELECT count(DISTINCT ini_na) FROM ini WHERE ini_co LIKE 'w\\_%' ESCAPE '\\'").toInt();
    const int rows = db.scalar("SELECT count(*) FROM ini WHERE ini_co LIKE 'w\\_%' ESCAPE '\\'").toInt();
    if (values != 1 || rows != kRows + 1) return QString("rows of %1 commits (%2 rows)").arg(values).arg(rows);
    return QString();
  } catch (const platform::DbError& e) {
    return QString("%1 %2").arg(e.number()).arg(e.description());
  }
}

class Writer {
 public:
  // Starts committing into `database` in a child process.
  explicit Writer(const QString& database)
      : stopFile_(QDir::tempPath() + QString("/livewriter-stop-%1-%2").arg(getpid()).arg(quintptr(this))) {
    QFile::remove(stopFile_);
    pid_ = fork();
    if (pid_ == 0) {
      qint64 commit = 0;
      try {
        platform::Database db = platform::Database::open(database);
        while (!QFile::exists(stopFile_)) {
          ++commit;
          platform::Transaction tx(db);
          db.execute("UPDATE ini SET ini_na = ? WHERE ini_co LIKE 'w\\_%' ESCAPE '\\'", {rowText(commit)});
          tx.commit();
        }
      } catch (const platform::DbError& e) {
        std::fprintf(stderr, "writer stopped at commit %lld: %d %s\n", commit, e.number(),
                     e.description().toLocal8Bit().constData());
        _exit(2);
      } catch (...) {
        _exit(2);
      }
      QFile count(stopFile_ + ".n");
      if (count.open(QIODevice::WriteOnly)) count.write(QByteArray::number(commit));
      count.close();
      _exit(commit > 0 ? 0 : 3);
    }
  }
  ~Writer() { stop(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Stops the writer; true when it committed and met no error.
  bool stop() {
    if (pid_ <= 0) return stopped_;
    QFile f(stopFile_);
    f.open(QIODevice::WriteOnly);
    f.close();
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    QFile::remove(stopFile_);
    QFile count(stopFile_ + ".n");
    if (count.open(QIODevice::ReadOnly)) commits_ = count.readAll().toLongLong();
    count.remove();
    stopped_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return stopped_;
  }
  // How many commits the writer made (known once it has stopped).
  qint64 commits() const { return commits_; }

 private:
  QString stopFile_;
  pid_t pid_ = -1;
  bool stopped_ = false;
  qint64 commits_ = 0;
};

}  // namespace livewriter
