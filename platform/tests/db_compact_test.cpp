#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db.h"
#include "platform/dbcompact.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

constexpr int kRows = 300;

QString dbPath() { return testsupport::testFolder() + "/dolka5.mdb"; }
QString tempPath() { return testsupport::testFolder() + "/" + compactionTempName(); }

// A database with kRows rows left after many deletions, so compaction has
// space to give back.
void makeDatabase() {
  Database db = Database::open(dbPath(), {.create = true});
  db.execute("CREATE TABLE zaiko (den_no TEXT PRIMARY KEY, t1_1 TEXT)");
  Transaction tx(db);
  for (int i = 0; i < kRows * 4; ++i)
    db.execute("INSERT INTO zaiko VALUES (?, ?)", {QString("%1").arg(i, 6, 10, QChar('0')), QString(200, 'x')});
  db.execute("DELETE FROM zaiko WHERE CAST(den_no AS INTEGER) >= ?", {kRows});
  tx.commit();
}

// The database under the main name is complete: every row is there.
void expectComplete() {
  Database db = Database::open(dbPath(), {.readOnly = true});
  EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM zaiko").toInt(), kRows);
  EXPECT_EQ(db.scalar("SELECT t1_1 FROM zaiko WHERE den_no = '000123'").toString(), QString(200, 'x'));
}

// Compacts in a child process that is killed when it reaches `step`.
void compactKilledAt(CompactStep step) {
  const pid_t child = fork();
  if (child == 0) {
    setCompactionHook([step](CompactStep reached) {
      if (reached == step) raise(SIGKILL);
    });
    try {
      compactDatabase(dbPath());
    } catch (...) {
    }
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace

TEST(DbCompact, ShrinksTheFileAndKeepsEveryRow) {
  makeDatabase();
  const qint64 before = QFileInfo(dbPath()).size();
  compactDatabase(dbPath());
  EXPECT_LT(QFileInfo(dbPath()).size(), before);
  EXPECT_FALSE(QFile::exists(tempPath()));
  expectComplete();
}

TEST(DbCompact, KillAtAnyStepLeavesACompleteDatabase) {
  for (CompactStep step : {CompactStep::LeftoverHandled, CompactStep::Locked, CompactStep::CopyWritten,
                           CompactStep::CopySynced, CompactStep::Renamed, CompactStep::Done}) {
    SCOPED_TRACE(int(step));
    QFile::remove(dbPath());
    makeDatabase();
    compactKilledAt(step);
    expectComplete();
    // The next compaction deals with whatever was left and succeeds.
    compactDatabase(dbPath());
    EXPECT_FALSE(QFile::exists(tempPath()));
    expectComplete();
  }
}

TEST(DbCompact, LeftoverTempFile) {
  makeDatabase();
  // A half-written copy from a compaction that stopped during the copy.
  QFile partial(tempPath());
  ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
  partial.write(QByteArray("SQLite format 3") + QByteArray(3000, '\0'));
  partial.close();
  compactDatabase(dbPath());
  EXPECT_FALSE(QFile::exists(tempPath()));
  expectComplete();

  // Only the copy is left (a copy-delete-rename that stopped after the
  // delete): the copy becomes the database again.
  ASSERT_TRUE(QFile::copy(dbPath(), tempPath()));
  ASSERT_TRUE(QFile::remove(dbPath()));
  compactDatabase(dbPath());
  EXPECT_FALSE(QFile::exists(tempPath()));
  expectComplete();
}

// Without the database a copy that fails the check is still the only data
// there is: the compaction stops and leaves it byte for byte.
TEST(DbCompact, DamagedLeftoverWithoutTheDatabaseIsKept) {
  makeDatabase();
  ASSERT_TRUE(QFile::rename(dbPath(), tempPath()));
  QFile copy(tempPath());
  ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
  copy.seek(4096);
  copy.write(QByteArray(4096, '\xa5'));
  copy.close();
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  const QByteArray before = copy.readAll();
  copy.close();

  try {
    compactDatabase(dbPath());
    FAIL() << "compaction ran without the database";
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), dberr::FileNotFound);
    EXPECT_TRUE(e.description().contains(compactionTempName())) << e.description().toStdString();
  }
  EXPECT_FALSE(QFile::exists(dbPath()));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), before);
}

TEST(DbCompact, RefusedWhileTheDatabaseIsInUse) {
  makeDatabase();
  Database user = Database::open(dbPath());
  try {
    compactDatabase(dbPath());
    FAIL() << "compaction ran while the database was open";
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), dberr::FileInUse);
  }
  user.close();
  expectComplete();
}

// Two machines on one data folder may start their compactions at the same
// moment: the second is refused, and the first one's copy in the making is
// no leftover to it.
TEST(DbCompact, ASecondCompactionLeavesTheFirstOnesCopyAlone) {
  makeDatabase();
  int second = 0;
  setCompactionHook([&](CompactStep step) {
    if (step != CompactStep::CopyWritten || second != 0) return;
    second = -1;
    second = testsupport::errorOf([] { compactDatabase(dbPath()); });
  });
  EXPECT_NO_THROW(compactDatabase(dbPath()));
  setCompactionHook({});
  EXPECT_EQ(second, dberr::FileInUse);
  EXPECT_FALSE(QFile::exists(tempPath()));
  expectComplete();
}

// A file without a single table (emptied to 0 bytes, or a database made
// anew in its place) holds nothing to compact: the copy would turn an empty
// file into a fresh database without a word. It is refused as no database
// and left byte for byte as it was.
TEST(DbCompact, AFileWithoutTablesIsRefusedAndLeftAsItIs) {
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty file", QByteArray()},
      {"database without tables", [] {
         const QString made = testsupport::testFolder() + "/made.mdb";
         { Database::open(made, {.create = true}).execute("PRAGMA user_version = 7"); }
         QFile f(made);
         f.open(QIODevice::ReadOnly);
         return f.readAll();
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile f(dbPath());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    try {
      compactDatabase(dbPath());
      ADD_FAILURE() << "compacted";
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), dberr::NotADatabase);
      EXPECT_TRUE(e.description().contains(dbPath())) << e.description().toStdString();
    }
    QFile f(dbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.bytes);
    EXPECT_FALSE(QFile::exists(tempPath()));
  }
}

// The compacted copy holds the dealer's data: nobody but the owner may read
// it at any moment, not only after it is complete.
TEST(DbCompact, CopyIsOwnerOnlyFromItsFirstByte) {
  makeDatabase();
  QFile::Permissions seen;
  setCompactionHook([&](CompactStep step) {
    if (step == CompactStep::CopyWritten) seen = QFile::permissions(tempPath());
  });
  compactDatabase(dbPath());
  setCompactionHook({});
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
  EXPECT_NE(seen & QFile::ReadOwner, 0);
  EXPECT_EQ(seen & others, 0);
  expectComplete();
}

// A compaction that runs out of room (here: a file-size limit the copy
// cannot stay under) removes its partial copy and says why; the database
// stays whole.
TEST(DbCompact, FailedCopyIsRemovedAndReported) {
  makeDatabase();
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      compactDatabase(dbPath());
    } catch (const DbError& e) {
      _exit(e.description().contains("削除") ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the compaction claimed success; 2: no word of the removal";
  EXPECT_FALSE(QFile::exists(tempPath()));
  EXPECT_FALSE(QFile::exists(tempPath() + "-journal"));
  expectComplete();
}

// A copy of a held database that cannot be made says what and why in the
// system's words, with the file: one that cannot be created (its folder is
// missing), one that cannot be written whole (a file-size limit the copy
// cannot stay under, as a full disk would stop it). No partial copy stays.
TEST(DbCompact, FailedSnapshotCopySaysWhy) {
  makeDatabase();
  struct Case {
    const char* what;
    QString target;
    qint64 sizeLimit;  // 0: none
    QString expected;
  };
  const QString missing = testsupport::testFolder() + "/missing/copy.mdb";
  const QString limited = testsupport::testFolder() + "/copy.mdb";
  const Case cases[] = {
      {"folder missing", missing, 0, "作成できません。ファイルが見つかりません。 " + missing},
      {"file size limit", limited, 8192, "書き込めません。ファイルが大きすぎます。 " + limited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray said = testsupport::inChildProcess(
        [&] {
          try {
            snapshotDatabase(dbPath(), c.target);
          } catch (const DbError& e) {
            return e.description().toUtf8();
          }
          return QByteArray("no failure");
        },
        c.sizeLimit);
    EXPECT_EQ(QString::fromUtf8(said), c.expected);
    EXPECT_FALSE(QFile::exists(c.target));
  }
  expectComplete();
}
