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

// The journal is wiped as it is closed only when its commit has ended (its
// header wiped by the engine), the rollback of one a killed program left
// included: one whose header still stands holds what rolls the database
// back at the next open, and is left whole.
TEST(KeptJournal, OnlyAJournalWhoseCommitEndedIsWiped) {
  sqlite3_vfs* files = sqlite3_vfs_find(keptJournalFiles());
  ASSERT_NE(files, nullptr);
  Database::open(dbPath(), {.create = true});  // a journal is of a database
  const QByteArray pages(3000, 'p');
  struct Case {
    const char* what;
    QByteArray header;
    bool wiped;
  } cases[] = {
      {"a commit that ended", QByteArray(28, '\0'), true},
      {"a commit that did not end", QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(20, '\1'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dbPath() + "-journal";
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.header + pages);
    }
    std::vector<char> space(size_t(files->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    const QByteArray name = QFile::encodeName(path);
    int out = 0;
    ASSERT_EQ(files->xOpen(files, name.constData(), file,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL, &out),
              SQLITE_OK);
    // Read whole, as the engine reads a journal it rolls back.
    std::vector<char> read(size_t(c.header.size() + pages.size()));
    ASSERT_EQ(file->pMethods->xRead(file, read.data(), int(read.size()), 0), SQLITE_OK);
    file->pMethods->xClose(file);
    const QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), c.header.size() + pages.size());
    EXPECT_EQ(after.count('\0') == after.size(), c.wiped);
    if (!c.wiped) EXPECT_EQ(after, c.header + pages);
  }
}
