#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <sqlite3.h>

#include <vector>

#include "platform/db.h"
#include "platform/dbconnection.h"
#include "platform/dbjournal.h"
#include "testsupport/fulldisk.h"
#include "testsupport/killedinchild.h"
#include "testsupport/refusedsync.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

QString dbPath() { return testsupport::testFolder() + "/dolka5.mdb"; }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The database with `rows` customers, each name 1500 characters.
void makeCustomers(int rows) {
  Database made = Database::open(dbPath(), {.create = true});
  made.execute("CREATE TABLE customer (co INTEGER PRIMARY KEY, na TEXT)");
  for (int i = 0; i < rows; ++i) made.execute("INSERT INTO customer (na) VALUES (?)", {QString(1500, 'x')});
}

}  // namespace

// A database the screens work in keeps its commit journal between commits:
// each commit waits for the disk four times (the journal's folder entry is
// made lasting once, by the first), and once a commit has ended nothing of
// the pages it changed stays in the journal (the name before the change, a
// password before its hash).
TEST(KeptJournal, ACommitWaitsFourTimesAndLeavesNothingOfTheOldPagesBeside) {
  {
    Database made = Database::open(dbPath(), {.create = true});
    made.execute("CREATE TABLE customer (co INTEGER PRIMARY KEY, na TEXT)");
    made.execute("INSERT INTO customer (na) VALUES ('秘密の旧姓')");
  }
  Database db = Database::open(dbPath(), {.keepJournal = true});
  db.scalar("PRAGMA secure_delete = ON");  // the database's own pages keep nothing either
  std::vector<int> waits;
  for (const char* name : {"新しい名前", "次の名前", "その次の名前"}) {
    WriteGroup group(db);
    db.execute("UPDATE customer SET na = ?", {QString::fromUtf8(name)});
    const int before = testsupport::syncsMade();
    group.commit();
    waits.push_back(testsupport::syncsMade() - before);
  }
  EXPECT_LE(waits[0], 5);
  EXPECT_EQ(waits[1], 4);
  EXPECT_EQ(waits[2], 4);

  const QByteArray journal = readAll(dbPath() + "-journal");
  ASSERT_FALSE(journal.isEmpty()) << "kept beside the database";
  EXPECT_EQ(journal.count('\0'), journal.size()) << "wiped after its commit";
  const QByteArray old = QStringLiteral("秘密の旧姓").toUtf8();
  QDirIterator files(testsupport::testFolder(), QDir::Files | QDir::Hidden);
  while (files.hasNext()) {
    const QString file = files.next();
    EXPECT_FALSE(readAll(file).contains(old)) << file.toStdString();
  }
  EXPECT_EQ(db.scalar("SELECT na FROM customer").toString(), "その次の名前");
}

// A commit killed after it began writing the database leaves its journal
// whole: a connection that keeps its own journal rolls the database back with
// it, then wipes it.
TEST(KeptJournal, AKilledCommitIsRolledBackThenItsJournalWiped) {
  makeCustomers(200);
  Database db = Database::open(dbPath(), {.keepJournal = true});
  EXPECT_EQ(db.scalar("SELECT count(*) FROM customer").toInt(), 200);
  testsupport::killedInChild(
      [] {
        sqlite3* killed = nullptr;
        sqlite3_open(QFile::encodeName(dbPath()).constData(), &killed);
        // The pages that do not fit the cache go to the database before the commit.
        sqlite3_exec(killed, "PRAGMA journal_mode=PERSIST; PRAGMA cache_size=10; BEGIN; UPDATE customer SET na = 'killed'",
                     nullptr, nullptr, nullptr);
      },
      -1);
  const QString journal = dbPath() + "-journal";
  ASSERT_TRUE(readAll(dbPath()).contains("killed"));
  ASSERT_NE(readAll(journal).left(8).count('\0'), 8) << "the killed commit's journal stands";

  EXPECT_EQ(db.scalar("SELECT count(*) FROM customer WHERE na = 'killed'").toInt(), 0);
  EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
  const QByteArray after = readAll(journal);
  ASSERT_FALSE(after.isEmpty());
  EXPECT_EQ(after.count('\0'), after.size()) << "wiped after the rollback";
}

// This connection's commit has let go of its write lock while a read of its
// goes on, so its journal stays open; another program's commit may begin
// meanwhile and write into the same journal what rolls it back. The wipe of
// this connection's commit leaves that whole.
TEST(KeptJournal, AnotherCommitsJournalIsLeftWholeByThisOnesWipe) {
  makeCustomers(40);
  Database reader = Database::open(dbPath(), {.keepJournal = true});
  Database other = Database::open(dbPath(), {.keepJournal = true});
  sqlite3_stmt* reading = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader.connection()->handle, "SELECT co FROM customer", -1, &reading, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
  reader.execute("UPDATE customer SET na = 'a'");  // every page journaled
  const QString journal = dbPath() + "-journal";
  {
    Transaction writing(other);
    other.execute("UPDATE customer SET na = 'b' WHERE co = 1");
    const QByteArray journaled = readAll(journal);
    ASSERT_NE(journaled.left(28).count('\0'), 28) << "the other commit's journal begun";
    sqlite3_finalize(reading);  // the read ends: the journal of the first commit is closed
    EXPECT_EQ(readAll(journal), journaled);
    writing.rollback();
  }
  EXPECT_EQ(other.scalar("SELECT na FROM customer WHERE co = 1").toString(), "a");
  const QByteArray after = readAll(journal);
  EXPECT_EQ(after.count('\0'), after.size()) << "wiped after the rollback";
}

// The engine makes a journal's folder entry lasting at the first wait for a
// journal it asked to make: one made by a commit that failed before any wait
// (the disk full) is made lasting by the next commit.
TEST(KeptJournal, AJournalMadeByAFailedCommitIsMadeLastingByTheNext) {
  makeCustomers(1);
  Database db = Database::open(dbPath(), {.keepJournal = true});
  {
    testsupport::FullDisk disk(0);
    EXPECT_THROW(db.execute("UPDATE customer SET na = 'full'"), DbError);
  }
  ASSERT_TRUE(QFile::exists(dbPath() + "-journal"));
  const int before = testsupport::syncsMade();
  db.execute("UPDATE customer SET na = 'room'");
  EXPECT_EQ(testsupport::syncsMade() - before, 5) << "four, and the folder's";
}

// A program killed at any moment of its commits, the wipe of its journal
// included, leaves the database whole: each commit all in or all out.
TEST(KeptJournal, AKillAtAnyMomentLeavesEachCommitWholeOrOut) {
  makeCustomers(40);
  const auto commits = [] {
    Database db = Database::open(dbPath(), {.keepJournal = true});
    for (int i = 1; i <= 30; ++i) {
      Transaction writing(db);
      db.execute("UPDATE customer SET na = ?", {QString(1500, QChar('a' + i % 26))});
      writing.commit();
    }
  };
  const qint64 whole = testsupport::killedInChild(commits, -1);
  for (int step = 1; step < 12; ++step) {
    SCOPED_TRACE(step);
    testsupport::killedInChild(commits, whole * step / 12);
    Database db = Database::open(dbPath(), {.keepJournal = true});
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT na) FROM customer").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM customer").toInt(), 40);
  }
}

// A commit cut short after its header was wiped (a power cut before the
// zeros reached the disk, a kill) leaves its pages in the journal under a
// wiped header, where the engine never looks again: the next program's
// first commit wipes the journal whole, however little it writes itself.
TEST(KeptJournal, WhatACommitCutShortLeftIsWipedByTheNextProgramsFirstCommit) {
  {
    Database made = Database::open(dbPath(), {.create = true});
    made.execute("CREATE TABLE customer (co INTEGER PRIMARY KEY, na TEXT)");
    made.execute("INSERT INTO customer (na) VALUES ('今の名前')");
  }
  const QByteArray old = QStringLiteral("消したはずの客").toUtf8();
  testsupport::writeFile(dbPath() + "-journal", QByteArray(512, '\0') + QByteArray(20000, 'x') + old + QByteArray(100, 'x'));
  Database db = Database::open(dbPath(), {.keepJournal = true});
  db.execute("UPDATE customer SET na = '次の名前'");
  EXPECT_FALSE(readAll(dbPath() + "-journal").contains(old));
  EXPECT_EQ(db.scalar("SELECT na FROM customer").toString(), "次の名前");
}

namespace {

// A raw connection through the system's file layer, keeping its journal as
// a screen's does, with `cachePages` pages of cache.
sqlite3* keptConnection(const QString& path, int cachePages) {
  sqlite3* handle = nullptr;
  EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, keptJournalFiles()),
            SQLITE_OK);
  sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  keepJournal(handle, 3000);
  sqlite3_exec(handle, QByteArray("PRAGMA cache_size = " + QByteArray::number(cachePages)).constData(), nullptr, nullptr,
               nullptr);
  return handle;
}

int run(sqlite3* handle, const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

}  // namespace

// Two programs on one database, both keeping the journal: the one whose
// commit has ended lets go of the journal only when its last read ends, by
// which time the other may be writing the pages of its own key into the
// same journal. Those stay whole, so that the other's key is still undone
// whole when it fails (here, rolled back after its cache has spilled pages
// into the database).
TEST(KeptJournal, AnotherProgramsKeyInTheJournalIsNotWipedByOneLettingGoOfIt) {
  {
    Database made = Database::open(dbPath(), {.create = true});
    made.execute("CREATE TABLE t (x TEXT)");
    WriteGroup group(made);
    for (int i = 0; i < 300; ++i) made.execute("INSERT INTO t VALUES (printf('before%04d', ?) || zeroblob(900))", {i});
    group.commit();
  }
  sqlite3* first = keptConnection(dbPath(), 2000);
  sqlite3* second = keptConnection(dbPath(), 10);

  sqlite3_stmt* reading = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(first, "SELECT x FROM t", -1, &reading, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
  ASSERT_EQ(run(first, "UPDATE t SET x = 'first' WHERE rowid = 1"), SQLITE_OK);  // committed, still reading

  ASSERT_EQ(run(second, "BEGIN IMMEDIATE"), SQLITE_OK);
  ASSERT_EQ(run(second, "UPDATE t SET x = 'second' WHERE rowid <= 3"), SQLITE_OK);
  sqlite3_finalize(reading);  // the first lets go of the journal
  ASSERT_EQ(run(second, "UPDATE t SET x = 'second' || zeroblob(900)"), SQLITE_OK);  // spills into the database
  EXPECT_EQ(run(second, "ROLLBACK"), SQLITE_OK) << sqlite3_errmsg(second);
  sqlite3_close(second);
  sqlite3_close(first);

  Database db = Database::open(dbPath());
  EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE x LIKE 'before%'").toInt(), 299);
  EXPECT_EQ(db.scalar("SELECT x FROM t WHERE rowid = 1").toString(), "first");
}
