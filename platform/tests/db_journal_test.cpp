#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <sqlite3.h>

#include <vector>

#include "platform/db.h"
#include "platform/dbjournal.h"
#include "testsupport/refusedsync.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

QString dbPath() { return testsupport::testFolder() + "/dolka5.mdb"; }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

// The journal is wiped only when its commit or rollback has ended (its
// header wiped by the engine), the rollback of one a killed program left
// included: one whose header still stands holds what rolls the database
// back at the next open, and is left whole.
TEST(KeptJournal, OnlyAJournalWhoseCommitEndedIsWiped) {
  sqlite3_vfs* files = sqlite3_vfs_find(keptJournalFiles());
  ASSERT_NE(files, nullptr);
  Database::open(dbPath(), {.create = true});  // a journal is of a database
  const QByteArray header = QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(20, '\1');
  const QByteArray pages(3000, 'p');
  for (const bool ended : {true, false}) {
    SCOPED_TRACE(ended ? "a rollback that ended" : "a rollback that did not end");
    const QString path = dbPath() + "-journal";
    testsupport::writeFile(path, header + pages);
    std::vector<char> space(size_t(files->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    const QByteArray name = QFile::encodeName(path);
    int out = 0;
    // Opened, read whole and ended as the engine rolls back a journal.
    ASSERT_EQ(files->xOpen(files, name.constData(), file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL, &out),
              SQLITE_OK);
    std::vector<char> read(size_t(header.size() + pages.size()));
    ASSERT_EQ(file->pMethods->xRead(file, read.data(), int(read.size()), 0), SQLITE_OK);
    if (ended) {
      const QByteArray zeros(header.size(), '\0');
      ASSERT_EQ(file->pMethods->xWrite(file, zeros.constData(), int(zeros.size()), 0), SQLITE_OK);
      sqlite3_int64 size = 0;
      ASSERT_EQ(file->pMethods->xFileSize(file, &size), SQLITE_OK);
    }
    file->pMethods->xClose(file);
    const QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), header.size() + pages.size());
    if (ended) EXPECT_EQ(after.count('\0'), after.size());
    else EXPECT_EQ(after, header + pages);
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
