// Backups and restores against what happens in a dealer's office: another
// program writing or holding the databases, a staging folder set to the
// desktop, archives that hold no database, leftovers of killed runs, old
// archives saved over, passwords with blanks and quotes.
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "care/autobackup.h"
#include "care/backuprestore.h"
#include "care/databasecheck.h"
#include "care/datasnapshot.h"
#include "care/folderworklock.h"
#include "care/tests/care_fixture.h"
#include "care/tools/livewriter.h"
#include "care/zipp7.h"
#include "platform/archive.h"
#include "platform/clock.h"
#include "platform/dbcompact.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/refusedclose.h"
#include "testsupport/refusedsync.h"

using namespace care;
using namespace care_fixture;
using namespace archive_fixture;
using platform::mb::No;
using platform::mb::Yes;

namespace {

bool restoreAnswering(int answer, const QString& archive) {
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({answer});
  return BackupRestore().restore(choose(archive));
}

// Runs `body` with the databases checked where they lie while the archive
// reads them, then with them copied first and the copies checked.
void inBothCheckWays(const std::function<void()>& body) {
  for (const qint64 limit : {qint64(-1), qint64(0)}) {
    SCOPED_TRACE(limit < 0 ? "checked in place" : "checked on copies");
    setInPlaceCheckLimit(limit);
    body();
  }
  setInPlaceCheckLimit(-1);
}

// While it lives, tables of a few thousand rows are checked in parts as the
// largest are.
struct SplitLargeTables {
  SplitLargeTables() { setRowCheckGroupWork(50); }
  ~SplitLargeTables() { setRowCheckGroupWork(-1); }
};

// Fills the columns `values` (SQL over i = 1, 2, ...) of `rows` new rows of `table`.
QString manyRows(const QString& table, const QString& values, int rows = 3000) {
  return QString("INSERT INTO %1 SELECT %2 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < %3) SELECT i FROM n)")
      .arg(table, values)
      .arg(rows);
}

// What a backup killed while it wrote its archive leaves.
const QByteArray kHalfAnArchive("PK\x03\x04 half an archive", 22);

// Every entry, hidden ones too, directly inside `path`.
QStringList entriesOf(const QString& path) {
  return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The page size a database file's header gives.
int pageSizeOf(QFile& f) {
  f.seek(16);
  const QByteArray size = f.read(2);
  const int pageSize = (uchar(size[0]) << 8) | uchar(size[1]);
  return pageSize == 1 ? 65536 : pageSize;
}

// Every bit of page `page` (counted from 1; 0: the middle one) turned.
void flip(const QString& path, qint64 page = 0) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const int pageSize = pageSizeOf(f);
  const qint64 pages = f.size() / pageSize;
  ASSERT_GT(pages, 3);
  if (page == 0) page = pages / 2 + 1;
  f.seek((page - 1) * pageSize);
  QByteArray bytes = f.read(pageSize);
  for (char& c : bytes) c = char(~c);
  f.seek((page - 1) * pageSize);
  f.write(bytes);
}

// Another program: a child process, started before any thread of the
// test's, that runs `job` with a pipe from the test and one to it.
class ChildProgram {
 public:
  explicit ChildProgram(const std::function<void(int fromTest, int toTest)>& job) {
    int down[2], up[2];
    EXPECT_EQ(pipe(down), 0);
    EXPECT_EQ(pipe(up), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      job(down[0], up[1]);
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
  }
  ~ChildProgram() {
    close(toChild_);
    close(fromChild_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool send(char byte) { return write(toChild_, &byte, 1) == 1; }
  // The child's next byte; 0 when it ended without one.
  char receive() {
    char byte = 0;
    return read(fromChild_, &byte, 1) == 1 ? byte : 0;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
};

// A program that has a database open: it opens it and keeps it open until
// the object goes.
class HoldingProgram {
 public:
  explicit HoldingProgram(const QString& database)
      : child_([database](int fromTest, int toTest) {
          try {
            platform::Database db = platform::Database::open(database);
            db.scalar("SELECT count(*) FROM ini");
            const char ok = 1;
            if (write(toTest, &ok, 1) != 1) _exit(2);
            char byte;
            while (read(fromTest, &byte, 1) > 0) {
            }
          } catch (...) {
            _exit(1);
          }
        }),
        opened_(child_.receive() == 1) {}
  bool opened() const { return opened_; }

 private:
  ChildProgram child_;
  bool opened_;
};

// A program that commits into a database when asked, with the usual busy
// timeout.
class CommittingProgram {
 public:
  explicit CommittingProgram(const QString& database)
      : child_([database](int fromTest, int toTest) {
          char byte = 0;
          if (read(fromTest, &byte, 1) != 1) _exit(2);
          char ok = 2;
          try {
            platform::Database db = platform::Database::open(database);
            db.execute("CREATE TABLE written_meanwhile (a)");
            ok = 1;
          } catch (...) {
          }
          if (write(toTest, &ok, 1) != 1) _exit(2);
        }) {}
  // Whether the commit went through.
  bool commit() { return child_.send(1) && child_.receive() == 1; }

 private:
  ChildProgram child_;
};

}  // namespace

// The staging folder is shared (and may be set to the desktop): a restore
// extracts into a folder of its own inside it, deletes nothing before Yes,
// and leaves nothing of its own behind either way.
TEST(BackupSafety, RestoreNeverEmptiesTheStagingFolder) {
  install();
  const QString desktop = folder("デスク トップ");
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_a.bks");
  QDir().mkpath(desktop);
  QFile::copy(archive, desktop + "/ドルカ53_a.bks");
  writeFile(desktop + "/見積メモ.txt", "memo");
  writeFile(desktop + "/書類/契約.pdf", "contract");
  setKey("BackupTmpPath", desktop);
  const Tree before = readTree(desktop);

  EXPECT_FALSE(restoreAnswering(No, desktop + "/ドルカ53_a.bks"));
  EXPECT_EQ(readTree(desktop), before) << "answered No";

  writeFile(dataFolder() + "/order.txt", "changed");
  EXPECT_TRUE(restoreAnswering(Yes, desktop + "/ドルカ53_a.bks"));
  EXPECT_EQ(readTree(desktop), before) << "restored";
  EXPECT_EQ(readFile(dataFolder() + "/order.txt"), "order form");

  // Folders no extraction may be made in are refused before the question,
  // each with why: an existing folder is never reported as missing.
  QDir().mkpath(dataFolder() + "/other");
  const struct {
    QString staging;
    QString message;
  } refused[] = {
      {"/", "75\rルートフォルダは作業フォルダに使えません。 /"},
      {QDir::homePath(), "75\rホームフォルダは作業フォルダに使えません。 " + QDir::homePath()},
      {dataFolder(), "75\rデータフォルダと重なるフォルダは作業フォルダに使えません。 " + dataFolder()},
      {dataFolder() + "/other",
       "75\rデータフォルダと重なるフォルダは作業フォルダに使えません。 " + dataFolder() + "/other"},
      {QFileInfo(dataFolder()).absolutePath(), "75\rデータフォルダと重なるフォルダは作業フォルダに使えません。 " +
                                                   QFileInfo(dataFolder()).absolutePath()},
      {dataFolder() + "/missing", "76\rパスが見つかりません。 " + dataFolder() + "/missing"},
      {"relative/tmp", "76\rパスが見つかりません。 relative/tmp"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.staging.toStdString());
    setKey("BackupTmpPath", r.staging);
    EXPECT_FALSE(restoreAnswering(Yes, archive));
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    EXPECT_EQ(testsupport::msgBoxes().calls().front().title, " Command8_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(testsupport::msgBoxes().calls().front().text, r.message);
  }
}

// A program commits into the main database while backups are taken: every
// archive holds both databases whole, each as it stood at one commit, and
// only then says "完了".
TEST(BackupSafety, BackupWhileAnotherProgramWritesHoldsOneCommit) {
  install();
  const QString database = dataFolder() + "/dolka5.mdb";
  livewriter::seed(database);
  setKey("Backup", "3");
  livewriter::Writer writer(database);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    testsupport::msgBoxes().reset();
    QString archive;
    if (i < 3) {
      archive = folder(QString("ドルカ53_%1.bks").arg(i));
      BackupRestore().backup(choose(archive));
      EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{backupCompleted(archive)});
    } else {
      AutoBackup().fileSave();
      EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
      archive = generationFolder() + "/" + generationName(0);
    }
    const QString out = folder(QString("out%1").arg(i));
    ASSERT_TRUE(platform::zipExtract(archive, out, kPassword).ok);
    EXPECT_EQ(livewriter::commitStateFault(out + "/dolka5.mdb"), "");
    EXPECT_EQ(platform::Database::open(out + "/dolka5yot.mdb").scalar("PRAGMA integrity_check").toString(), "ok");
  }
  EXPECT_TRUE(writer.stop()) << "the writer was held up or failed";
}

// Databases read where they lie hold other programs' commits only until
// the archive has read them and the check is done, not while the rest of the
// archive is written and reaches the disk; nothing is read after that. An
// archive on another file system (a stick, a share) gets copies instead, so
// its speed never holds anyone's commits.
TEST(BackupSafety, OtherProgramsWaitOnlyUntilTheDatabasesAreReadAndChecked) {
  install();
  {
    CommittingProgram other(dataFolder() + "/dolka5.mdb");
    DataSnapshot snapshot(dataFolder(), testsupport::testFolder());
    const QList<platform::ArchiveInput> inputs = snapshot.databaseInputs();
    ASSERT_EQ(inputs.size(), 2);
    for (const platform::ArchiveInput& input : inputs) {
      QByteArray bytes(int(input.reader->size), Qt::Uninitialized);
      for (qint64 at = 0, n; at < bytes.size(); at += n) {
        n = input.reader->read(bytes.data() + at, bytes.size() - at, at);
        ASSERT_GT(n, 0);
      }
    }
    // Before check(): the other program's commit goes through within its
    // busy timeout.
    EXPECT_TRUE(other.commit());
    char byte;
    EXPECT_EQ(inputs[0].reader->read(&byte, 1, 0), -1) << "read after the transaction ended";
    EXPECT_NO_THROW(snapshot.check());
  }
  struct stat data {}, shm {};
  if (stat("/dev/shm", &shm) != 0 || stat(QFile::encodeName(dataFolder()).constData(), &data) != 0 ||
      data.st_dev == shm.st_dev)
    GTEST_SKIP() << "no second file system here";
  DataSnapshot elsewhere(dataFolder(), "/dev/shm");
  EXPECT_TRUE(elsewhere.databaseInputs().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + "/dolka5.mdb"));
  EXPECT_NO_THROW(elsewhere.check());
}

// An archive with a sound marker but no usable database is refused before
// anything is replaced; the data stays as it was.
TEST(BackupSafety, RestoreChecksTheDatabasesBeforeTheSwap) {
  const struct {
    const char* name;
    const char* file;
    QByteArray bytes;
  } cases[] = {
      {"text as the main database", "dolka5.mdb", "this is not a database"},
      {"zero-length schedule database", "dolka5yot.mdb", ""},
      {"another program's database", "dolka5.mdb", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root()).removeRecursively();
    install();
    Tree archived = withMarker(dataTree());
    QByteArray bytes = c.bytes;
    if (QString(c.name).startsWith("another")) {
      const QString path = folder("foreign.db");
      QFile::remove(path);
      platform::Database::open(path, {.create = true}).execute("CREATE TABLE notes (body TEXT)");
      bytes = readFile(path);
    }
    archived[c.file] = bytes;
    const QString archive = archiveOf(archived, "ドルカ53_bad.bks");

    EXPECT_FALSE(restoreAnswering(Yes, archive));
    const QStringList texts = testsupport::msgBoxes().texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[1].startsWith(QString("解凍されたデータ内の %1 は使用できません。").arg(c.file)))
        << texts[1].toStdString();
    EXPECT_EQ(readTree(dataFolder()), dataTree());
    EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
  }
}

// The data a restore replaced is kept as a dated copy in the backup
// folder's old_data until the next restore succeeds.
TEST(BackupSafety, ReplacedDataIsKeptUntilTheNextRestore) {
  install();
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_k.bks");
  writeFile(dataFolder() + "/order.txt", "first data");
  const Tree first = readTree(dataFolder());
  platform::setFixedNow(QDateTime(QDate(2026, 12, 1), QTime(10, 0, 0)));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  const QString keptFirst = root() + "/backup/old_data/restore_20261201_100000";
  EXPECT_EQ(readTree(keptFirst), first);

  writeFile(dataFolder() + "/order.txt", "second data");
  const Tree second = readTree(dataFolder());
  platform::setFixedNow(QDateTime(QDate(2026, 12, 2), QTime(11, 0, 0)));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  EXPECT_EQ(readTree(root() + "/backup/old_data/restore_20261202_110000"), second);
  EXPECT_FALSE(QFileInfo::exists(keptFirst));
  EXPECT_EQ(entriesOf(root() + "/backup/old_data"), QStringList{"restore_20261202_110000"});
}

// While another program has a database open, a restore refuses with the
// in-use error and changes nothing; once it has closed, the restore runs.
TEST(BackupSafety, RestoreRefusedWhileAProgramHoldsTheDatabase) {
  install();
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_h.bks");
  writeFile(dataFolder() + "/order.txt", "current");
  const Tree current = readTree(dataFolder());
  for (const char* database : {"dolka5.mdb", "dolka5yot.mdb"}) {
    SCOPED_TRACE(database);
    HoldingProgram screen(dataFolder() + "/" + database);
    ASSERT_TRUE(screen.opened());
    EXPECT_FALSE(restoreAnswering(Yes, archive));
    const auto& calls = testsupport::msgBoxes().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].title, " Command8_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(calls[1].text.startsWith("3045\r")) << calls[1].text.toStdString();
    Tree now = readTree(dataFolder());
    now.remove(QString(database) + "-lock");  // the holder's open-lock
    EXPECT_EQ(now, current);
  }
  EXPECT_TRUE(restoreAnswering(Yes, archive));
  EXPECT_EQ(readFile(dataFolder() + "/order.txt"), "order form");
}

// Another program's write outlasts the wait of a backup, a manual one or a
// generation: the box says the database is in use by another program, and
// nothing is left behind: no archive, no part of one, no working folder, no
// generation moved, the earlier marker back in place.
TEST(BackupSafety, AWriteOutlastingTheWaitLeavesNothing) {
  install();
  setKey("Backup", "3");
  writeFile(generationFolder() + "/" + generationName(0), "was 00");
  writeFile(dataFolder() + "/dolka53Bak.txt", kGoodMarker + "\r\n");
  const QString database = dataFolder() + "/dolka5.mdb";
  const QDir out(folder("out"));
  QDir().mkpath(out.path());
  const struct {
    const char* caller;
    std::function<void()> run;
    QString title;
  } cases[] = {
      {"backup button", [&] { BackupRestore().backup(choose(out.path() + "/ドルカ53_w.bks")); },
       "Command1_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"generation", [] { AutoBackup().fileSave(); }, "ファイル保存 ﾌﾟﾛｼｰｼﾞｬｰ"},
  };
  platform::setSnapshotWait(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caller);
    testsupport::msgBoxes().reset();
    {
      const testsupport::HeldWriteLock held(database, testsupport::HeldWriteLock::Blocks::ReadersToo);
      c.run();
    }
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u) << testsupport::msgBoxes().texts().join("|").toStdString();
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, c.title);
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].text,
              "3260\rデータベースは他のプログラムで使用中です。\r"
              "すべてのプログラムを終了してから、もう一度バックアップしてください。 " +
                  QDir::toNativeSeparators(database));
    EXPECT_EQ(entriesOf(out.path()), QStringList());
    EXPECT_EQ(entriesOf(generationFolder()), QStringList{generationName(0)});
    EXPECT_EQ(readFile(generationFolder() + "/" + generationName(0)), "was 00");
    EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
    EXPECT_EQ(readFile(dataFolder() + "/dolka53Bak.txt"), kGoodMarker + "\r\n");
  }
  platform::setSnapshotWait(-1);
}

// A database that fails the check (here an empty file) is never archived:
// neither a manual backup nor a generation says it is done.
TEST(BackupSafety, EmptyDatabaseIsNeverArchived) {
  install();
  setKey("Backup", "3");
  writeFile(generationFolder() + "/" + generationName(0), "was 00");
  writeFile(dataFolder() + "/dolka5.mdb", "");

  BackupRestore().backup(choose(folder("ドルカ53_e.bks")));
  QStringList texts = testsupport::msgBoxes().texts();
  ASSERT_EQ(texts.size(), 1) << texts.join("|").toStdString();
  EXPECT_TRUE(texts[0].startsWith("3049\r")) << texts[0].toStdString();
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Command1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_FALSE(QFileInfo::exists(folder("ドルカ53_e.bks")));

  testsupport::msgBoxes().reset();
  AutoBackup().fileSave();
  texts = testsupport::msgBoxes().texts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith("3049\r")) << texts[0].toStdString();
  EXPECT_EQ(readFile(generationFolder() + "/" + generationName(0)), "was 00");
  EXPECT_EQ(entriesOf(generationFolder()), QStringList{generationName(0)});
  EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
}

// A database damaged in a way only one part of the check sees: a page
// flipped (the trees), a page that no tree or free list holds (the page
// account), an index on other values than its rows hold (the index digest),
// an index whose entries are out of its order, a key twice in a UNIQUE
// index, an expression index whose stored keys are not its expression's
// (the searches); in a table large enough to be checked in parts, a NULL
// where its column forbids it in the last row, a number in a text column in
// the first row, a flipped page among its rows. The backup is refused,
// nothing is archived and the working folders are gone.
TEST(BackupSafety, DamagedDatabaseIsNeverArchived) {
  const SplitLargeTables split;
  const auto flipPage = [&](const QString& path) { flip(path, 0); };
  const auto flipLargeTablePage = [&](const QString& path) {
    qint64 page = 0;
    {
      auto db = platform::Database::open(path);
      db.execute("CREATE TABLE probe (a TEXT, b INTEGER)");
      db.execute(manyRows("probe", "'r' || i, i"));
      page = db.scalar("SELECT pageno FROM dbstat WHERE name = 'probe' AND pagetype = 'leaf' LIMIT 1 OFFSET 5")
                 .toLongLong();
    }
    ASSERT_GT(page, 0);
    flip(path, page);
  };
  const auto addLostPage = [&](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const int pageSize = pageSizeOf(f);
    // One page more at the end, and in the header's page count.
    const quint32 pages = quint32(f.size() / pageSize) + 1;
    ASSERT_TRUE(f.seek(f.size()));
    f.write(QByteArray(pageSize, '\0'));
    const char count[] = {char(pages >> 24), char(pages >> 16), char(pages >> 8), char(pages)};
    ASSERT_TRUE(f.seek(28));
    f.write(count, 4);
  };
  // A table "probe" made by `create`, then its schema text replaced by
  // `claimed`: what the engine then believes of rows written under the old one.
  const auto rewrittenSchema = [](QStringList create, QString name, QString claimed) {
    return [create, name, claimed](const QString& path) {
      auto db = platform::Database::open(path);
      for (const QString& sql : create) db.execute(sql);
      db.execute("PRAGMA writable_schema = ON");
      db.execute("UPDATE sqlite_master SET sql = ? WHERE name = ?", {claimed, name});
    };
  };
  const std::pair<const char*, std::function<void(const QString&)>> damages[] = {
      {"a flipped page", flipPage},
      {"a page no tree or free list holds", addLostPage},
      {"an index that does not match its rows",
       rewrittenSchema({"CREATE TABLE probe (a TEXT, b TEXT)", "CREATE INDEX probe_a ON probe (a)",
                        "INSERT INTO probe VALUES ('1', '2')"},
                       "probe_a", "CREATE INDEX probe_a ON probe (b)")},
      {"an index out of its order",
       rewrittenSchema({"CREATE TABLE probe (a TEXT)", "CREATE INDEX probe_a ON probe (a)",
                        "INSERT INTO probe VALUES ('B'), ('a')"},
                       "probe_a", "CREATE INDEX probe_a ON probe (a COLLATE NOCASE)")},
      {"a key twice in a UNIQUE index",
       rewrittenSchema({"CREATE TABLE probe (a TEXT)", "CREATE INDEX probe_a ON probe (a)",
                        "INSERT INTO probe VALUES ('1'), ('1')"},
                       "probe_a", "CREATE UNIQUE INDEX probe_a ON probe (a)")},
      {"an expression index with other keys",
       rewrittenSchema({"CREATE TABLE probe (a TEXT)", "CREATE INDEX probe_a ON probe (lower(a), a)",
                        "INSERT INTO probe VALUES ('X')"},
                       "probe_a", "CREATE INDEX probe_a ON probe (upper(a), a)")},
      {"a NULL in the last row of a large table's NOT NULL column",
       rewrittenSchema({"CREATE TABLE probe (a TEXT, b INTEGER)", manyRows("probe", "'r' || i, i"),
                        "UPDATE probe SET b = NULL WHERE rowid = (SELECT max(rowid) FROM probe)"},
                       "probe", "CREATE TABLE probe (a TEXT, b INTEGER NOT NULL)")},
      {"a number in the first row of a large table's text column",
       rewrittenSchema({"CREATE TABLE probe (a, b INTEGER)", manyRows("probe", "'r' || i, i"),
                        "UPDATE probe SET a = 5 WHERE rowid = 1"},
                       "probe", "CREATE TABLE probe (a TEXT, b INTEGER)")},
      {"a flipped page among a large table's rows", flipLargeTablePage},
  };
  inBothCheckWays([&] {
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(what);
      QDir(root()).removeRecursively();
      QFile::remove(folder("ドルカ53_d.bks"));
      install();
      damage(dataFolder() + "/dolka5.mdb");
      const QStringList before = entriesOf(dataFolder());
      testsupport::msgBoxes().reset();
      BackupRestore().backup(choose(folder("ドルカ53_d.bks")));
      const QStringList texts = testsupport::msgBoxes().texts();
      ASSERT_EQ(texts.size(), 1);
      EXPECT_TRUE(texts[0].startsWith("3049\r")) << texts[0].toStdString();
      EXPECT_FALSE(QFileInfo::exists(folder("ドルカ53_d.bks")));
      EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
      // Nothing of the refused backup's own is left in the data folder.
      EXPECT_EQ(entriesOf(dataFolder()), before);
    }
  });
}

// The marker in the data folder is dated only by a backup that wrote its
// archive: a refused or failed one, manual or automatic, leaves the earlier
// marker as it was, or none when there was none.
TEST(BackupSafety, MarkerIsDatedOnlyByAWrittenArchive) {
  const QByteArray earlier = "\"Ver_5.3_251110_CNa_x\",\" バックアップ作成日付  ドルカ53\",#2025-01-02#\r\n";
  platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 30, 5)));
  const QString marker = dataFolder() + "/dolka53Bak.txt";
  const std::pair<const char*, std::function<void()>> runs[] = {
      {"manual, refused", [] { BackupRestore().backup(choose(folder("ドルカ53_m.bks"))); }},
      {"manual, not written", [] { BackupRestore().backup(choose(folder("missing/ドルカ53_m.bks"))); }},
      {"automatic, refused", [] { AutoBackup().fileSave(); }},
  };
  for (const auto& [what, run] : runs) {
    for (const bool hadOne : {true, false}) {
      SCOPED_TRACE(std::string(what) + (hadOne ? ", a marker before" : ", none before"));
      QDir(root()).removeRecursively();
      install();
      setKey("Backup", "3");
      if (hadOne) writeFile(marker, earlier);
      if (QString(what).endsWith("refused")) flip(dataFolder() + "/dolka5.mdb");
      testsupport::msgBoxes().reset();
      run();
      ASSERT_FALSE(testsupport::msgBoxes().texts().isEmpty());
      EXPECT_FALSE(QFileInfo::exists(folder("ドルカ53_m.bks")));
      if (hadOne) EXPECT_EQ(readFile(marker), earlier);
      else EXPECT_FALSE(QFileInfo::exists(marker));
    }
  }
  // Sound data: both runs date it.
  for (const auto& [what, run] : {runs[0], runs[2]}) {
    SCOPED_TRACE(what);
    QDir(root()).removeRecursively();
    QFile::remove(folder("ドルカ53_m.bks"));
    install();
    setKey("Backup", "3");
    writeFile(marker, earlier);
    testsupport::msgBoxes().reset();
    run();
    EXPECT_TRUE(readFile(marker).endsWith("#2025-11-06#\r\n")) << readFile(marker).toStdString();
  }
  platform::setFixedNow(QDateTime());
}

// A marker that cannot be written for a file-size limit ends the backup
// before the dialog, saying why in the system's words. One refused for want
// of room (a disk that tells of it only when the marker is synced) goes on
// to the dialog: the archive carries the marker instead, and none is left
// in the data folder.
TEST(BackupSafety, AMarkerThatCannotBeWrittenSaysWhy) {
  install();
  const QString marker = dataFolder() + "/dolka53Bak.txt";
  const struct {
    const char* what;
    qint64 fileSizeLimit;  // 0: none
    bool syncRefused;
    QString expected;
  } cases[] = {
      {"file size limit", 16, false, "75\r書き込めません。ファイルが大きすぎます。 " + marker},
      {"no room told at the sync", 0, true, "asked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray said = testsupport::inChildProcess(
        [&] {
          std::optional<testsupport::RefusedSync> refused;
          if (c.syncRefused) refused.emplace();
          testsupport::msgBoxes().reset();
          QStringList said;
          BackupRestore().backup([&](const QString&) -> std::optional<QString> {
            said << "asked";
            return std::nullopt;
          });
          return (said + testsupport::msgBoxes().texts()).join("|").toUtf8();
        },
        c.fileSizeLimit);
    EXPECT_EQ(QString::fromUtf8(said), c.expected);
    EXPECT_FALSE(QFileInfo::exists(marker));
  }
}

// A copy of a database for the backup whose close fails (a network disk
// tells of a write it could not keep only then) fails the backup: it says
// why, no archive is left and the backup is not told as done.
TEST(BackupSafety, ACopyWhoseCloseFailsFailsTheBackup) {
  install();
  setInPlaceCheckLimit(0);  // the databases are copied before they are archived
  const QString archive = folder("ドルカ53_closed.bks");
  {
    const testsupport::RefusedClose refused(
        [](const QString& path) { return path.contains(".backup-") && path.endsWith("/dolka5.mdb"); });
    testsupport::msgBoxes().reset();
    BackupRestore().backup(choose(archive));
  }
  setInPlaceCheckLimit(-1);
  const QStringList said = testsupport::msgBoxes().texts();
  ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
  EXPECT_TRUE(said.first().contains("データベースを複写できません。")) << said.first().toStdString();
  EXPECT_TRUE(said.first().contains("書き込めません。ディスクの読み書きでエラーが発生しました。"))
      << said.first().toStdString();
  EXPECT_FALSE(QFileInfo::exists(archive));
  EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
}

// Stored or compressed, its databases read where they lie or copied first,
// a backup gives the databases back byte for byte.
TEST(BackupSafety, DatabasesComeBackByteForByteAtEveryLevel) {
  install();
  const QByteArray main = readFile(dataFolder() + "/dolka5.mdb");
  const QByteArray schedule = readFile(dataFolder() + "/dolka5yot.mdb");
  for (const char* level : {"0", "5"}) {
    SCOPED_TRACE(level);
    setKey("7ZipNo", level);
    inBothCheckWays([&] {
      const QString archive = folder("ドルカ53_level.bks"), out = folder("out-level");
      QFile::remove(archive);
      QDir(out).removeRecursively();
      ASSERT_TRUE(archiveDataFolder(dataFolder(), archive));
      ASSERT_TRUE(platform::zipExtract(archive, out, kPassword).ok);
      EXPECT_EQ(readFile(out + "/dolka5.mdb"), main);
      EXPECT_EQ(readFile(out + "/dolka5yot.mdb"), schedule);
      EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
    });
  }
}

// Sound data of every kind the engine orders is never refused: numbers,
// texts and blobs mixed in one indexed column, NULLs in a UNIQUE index,
// texts that differ in case or trailing blanks only, descending and
// several-column indexes, an expression index, a table without rows, row
// numbers from the least to the largest there are; a table large enough to
// be checked in parts, with a row number column of its own, columns of every
// kind, and NOT NULL columns added later with defaults, which its older rows
// do not hold.
TEST(BackupSafety, SoundDataOfEveryKindIsArchived) {
  const SplitLargeTables split;
  install();
  {
    auto db = platform::Database::open(dataFolder() + "/dolka5.mdb");
    for (const char* sql : {
             "CREATE TABLE mixed (a, b TEXT COLLATE NOCASE, c TEXT COLLATE RTRIM, d REAL)",
             "CREATE INDEX mixed_a ON mixed (a)", "CREATE INDEX mixed_b_desc ON mixed (b DESC, a)",
             "CREATE UNIQUE INDEX mixed_c ON mixed (c)", "CREATE INDEX mixed_d ON mixed (d, b)",
             "CREATE INDEX mixed_expr ON mixed (lower(b), length(c))", "CREATE TABLE empty (x TEXT UNIQUE)",
             "INSERT INTO mixed VALUES (NULL, 'abc', NULL, 1.0), (3, 'ABC', NULL, 2.5), (2.5, 'Abd', 'x', -1)",
             "INSERT INTO mixed VALUES ('10', 'b', 'w ', 1e300), (X'00ff', 'a', 'y', 3), (-9223372036854775808, '', 'z', 0.0)",
             "INSERT INTO mixed VALUES (9223372036854775807, 'é', 'É', 9.2e18), ('B', 'b', 'Y', NULL), ('a', NULL, 'yy', 2)",
             "INSERT INTO mixed (rowid, a) VALUES (-9223372036854775808, 'least'), (9223372036854775807, 'most')",
             "CREATE TABLE large (id INTEGER PRIMARY KEY NOT NULL, t VARCHAR(10) NOT NULL, n NUMERIC, r REAL, "
             "x BLOB, k TEXT UNIQUE)",
             "CREATE INDEX large_n ON large (n, t)",
         })
      db.execute(sql);
    db.execute(manyRows("large", "i * 3, 'r' || i, i % 7 + 0.5, i, x'00', NULL"));
    for (const char* sql : {
             "ALTER TABLE large ADD COLUMN later INTEGER NOT NULL DEFAULT 7",
             "ALTER TABLE large ADD COLUMN quoted TEXT NOT NULL DEFAULT 'a''b'",
             "ALTER TABLE large ADD COLUMN negative REAL NOT NULL DEFAULT -1.5",
             "UPDATE large SET later = 8, k = 'k' || id WHERE id % 5 = 0",
         })
      db.execute(sql);
  }
  ASSERT_TRUE(archiveDataFolder(dataFolder(), folder("ドルカ53_s.bks")));
  EXPECT_TRUE(QFileInfo::exists(folder("ドルカ53_s.bks")));
}

// What killed backups and restores leave (their own working folders beside
// the data folder and in the staging folder, a restored copy never put in
// place) goes at the next run; folders of other names stay.
TEST(BackupSafety, LeftoversOfKilledRunsGoAtTheNextRun) {
  install();
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_l.bks");
  const QStringList leftovers = {root() + "/.data.restore-a1B2c3", root() + "/.data.backup-x9Y8z7",
                                 stagingFolder() + "/.dolka53-restore-Qw3rTy"};
  for (const QString& path : leftovers) writeFile(path + "/archive/dolka5.mdb", QByteArray(4096, 'x'));
  writeFile(root() + "/.data.restore-a1B2c3/.dolka53-restore-unfinished", "");
  writeFile(stagingFolder() + "/.dolka53-restore-kept-by-user/note.txt", "mine");
  writeFile(stagingFolder() + "/ZA500001_251106093005.jpg", "a slip's picture");
  writeFile(folder(".ドルカ53_n.bks.part-5kq2x9"), kHalfAnArchive);

  BackupRestore().backup(choose(folder("ドルカ53_n.bks")));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  for (const QString& path : leftovers) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder(".ドルカ53_n.bks.part-5kq2x9")));
  EXPECT_EQ(entriesOf(stagingFolder()), QStringList({".dolka53-restore-kept-by-user", "ZA500001_251106093005.jpg"}));
  EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
}

// A compaction killed before its rename leaves its working copy in the data
// folder until the next compaction: a backup meanwhile takes the databases,
// never that copy, whole or cut short.
TEST(BackupSafety, ACompactionsWorkingCopyIsNeverArchived) {
  install();
  writeFile(dataFolder() + "/tmpdat.mdb", readFile(dataFolder() + "/dolka5.mdb").left(4096));
  writeFile(dataFolder() + "/tmpdat.mdb-journal", QByteArray(512, 'j'));
  BackupRestore().backup(choose(folder("ドルカ53_c.bks")));
  const QStringList entries = platform::zipEntryNames(folder("ドルカ53_c.bks"));
  EXPECT_TRUE(entries.contains("dolka5.mdb")) << entries.join(",").toStdString();
  EXPECT_FALSE(entries.contains("tmpdat.mdb"));
  EXPECT_FALSE(entries.contains("tmpdat.mdb-journal"));
}

// A restored copy never put in place that cannot go whole (a file in it that
// cannot be deleted, as a kill while it went would leave it) keeps its mark:
// the next restore drops the rest, and never keeps it as replaced data.
TEST(BackupSafety, AnUnfinishedCopyThatCannotGoWholeKeepsItsMark) {
  if (geteuid() == 0) GTEST_SKIP() << "root may delete any file";
  install();
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_u.bks");
  const QString leftover = root() + "/.data.restore-Ro0nly";
  makeTree(leftover, {{".dolka53-restore-unfinished", ""}, {"dolka5.mdb", "half"}, {"held/a.jpg", "stuck"}});
  QFile::setPermissions(leftover + "/held", QFile::ReadOwner | QFile::ExeOwner);
  platform::setFixedNow(QDateTime(QDate(2026, 12, 3), QTime(9, 0, 0)));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  EXPECT_EQ(entriesOf(leftover), QStringList({".dolka53-restore-unfinished", "held"}));

  QFile::setPermissions(leftover + "/held", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  testsupport::msgBoxes().reset();
  platform::setFixedNow(QDateTime(QDate(2026, 12, 4), QTime(9, 0, 0)));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
  EXPECT_EQ(entriesOf(root() + "/backup/old_data"), QStringList({"restore_20261204_090000"}));
  EXPECT_FALSE(testsupport::msgBoxes().texts().join("").contains("前回の復元"));
  platform::setFixedNow(QDateTime());
}

// A restore killed between its swap and keeping the data it replaced left
// that data, perhaps its only copy, under its working folder's name (and
// its mark in the data folder, when killed at once). The next restore keeps
// it in old_data and says where, and no later restore drops it; the copies
// that were never put in place (marked, or still empty) go.
TEST(BackupSafety, DataReplacedByAKilledRestoreIsKept) {
  install();
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_i.bks");
  Tree replaced = dataTree();
  replaced["order.txt"] = "the only copy";
  Tree leftover = replaced;
  leftover["dolka5.mdb-lock"] = "";  // the killed restore's open-locks
  leftover["dolka5yot.mdb-lock"] = "";
  makeTree(root() + "/.data.restore-Ab12Cd", leftover);
  makeTree(root() + "/.data.restore-Zx98Yw", {{".dolka53-restore-unfinished", ""}, {"dolka5.mdb", "half"}});
  QDir().mkpath(root() + "/.data.restore-Em0000");
  writeFile(dataFolder() + "/.dolka53-restore-unfinished", "");
  const Tree current = dataTree();

  platform::setFixedNow(QDateTime(QDate(2026, 12, 3), QTime(9, 0, 0)));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  const QString keptLeftover = root() + "/backup/old_data/restore_20261203_090000_中断";
  EXPECT_EQ(readTree(keptLeftover), replaced);
  EXPECT_EQ(readTree(root() + "/backup/old_data/restore_20261203_090000"), current)
      << "the data this restore replaced, without the stray mark";
  EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
  EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/.dolka53-restore-unfinished"));
  EXPECT_EQ(testsupport::msgBoxes().texts(),
            QStringList({restoreQuestion(archive), "データを復元します。",
                         "前回の復元は途中で終了していました。\r\nその復元で置き換えられたデータを次のフォルダに残しました。\r\n" +
                             keptLeftover,
                         "復元が完了しました。　有効にするため終了します。"}));

  platform::setFixedNow(QDateTime(QDate(2026, 12, 4), QTime(9, 0, 0)));
  ASSERT_TRUE(restoreAnswering(Yes, archive));
  EXPECT_EQ(entriesOf(root() + "/backup/old_data"),
            QStringList({"restore_20261203_090000_中断", "restore_20261204_090000"}));
  EXPECT_EQ(readTree(keptLeftover), replaced);
}

// The part files of killed backups go at the next backup into their folder,
// whatever archive they were for; files that only look like one (not a zip,
// another name, a link, a folder) stay, and so do all of them while another
// backup writes into the folder.
TEST(BackupSafety, PartFilesOfKilledBackupsGoWhateverTheirName) {
  install();
  const QString target = folder("保存 先's");
  const QStringList ours = {".ドルカ53_20251105_120000.bks.part-5kq2x9", ".ドルカ53_old.bks.part-3bfufizgb060o.Ab12Cd",
                            ".ドルカ53.bk00.part.part-1z", ".x.part-0"};
  const QStringList others = {".notes.part-1", "ドルカ53_x.bks.part-abc", ".ドルカ53_x.bks.part-ABC",
                              ".x.bks.part-abc.toolong7", ".x.bks.part-abcdefghijklmn", "bank.zip"};
  for (const QString& name : ours) writeFile(target + "/" + name, name.endsWith("Cd") ? "" : kHalfAnArchive);
  for (const QString& name : others) writeFile(target + "/" + name, name == ".notes.part-1" ? "mine" : kHalfAnArchive);
  QDir().mkpath(target + "/.d.bks.part-abc");
  QFile::link(target + "/bank.zip", target + "/.l.bks.part-abc");
  const QStringList before = entriesOf(target);
  const auto sorted = [](QStringList names) {
    names.sort();
    return names;
  };

  {
    const FolderWorkLock anotherBackup(target, [](LeftoverAge) {});
    ASSERT_TRUE(archiveDataFolder(dataFolder(), target + "/ドルカ53_new.bks"));
  }
  EXPECT_EQ(sorted(entriesOf(target)), sorted(before + QStringList{"ドルカ53_new.bks"}));

  ASSERT_TRUE(archiveDataFolder(dataFolder(), target + "/ドルカ53_next.bks"));
  QStringList left = before;
  for (const QString& name : ours) left.removeOne(name);
  EXPECT_EQ(sorted(entriesOf(target)), sorted(left + QStringList{"ドルカ53_new.bks", "ドルカ53_next.bks"}));
  EXPECT_EQ(readFile(target + "/bank.zip"), kHalfAnArchive);
}

// A backup or restore leaves the working folders of another one still at
// work beside the data alone (an automatic backup and the backup button at
// once, or two computers on one shared data folder).
TEST(BackupSafety, WorkingFoldersOfAnotherRunStay) {
  install();
  const QString leftover = root() + "/.data.backup-k1LLed";
  {
    const DataSnapshot another(dataFolder(), generationFolder());
    writeFile(leftover + "/order.txt", "left by a killed backup");
    ASSERT_TRUE(archiveDataFolder(dataFolder(), folder("ドルカ53_b.bks")));
    EXPECT_EQ(readFile(another.path() + "/order.txt"), "order form");
    EXPECT_TRUE(QFileInfo::exists(leftover));
  }
  ASSERT_TRUE(archiveDataFolder(dataFolder(), folder("ドルカ53_c.bks")));
  EXPECT_EQ(entriesOf(root()), QStringList({"backup", "data"}));
}

// A backup saved onto an old archive replaces it: what was deleted from the
// data since is not in the new one and cannot come back at a restore.
TEST(BackupSafety, SavingOntoAnOldArchiveKeepsNothingOfIt) {
  install();
  const QString archive = folder("ドルカ53_same.bks");
  BackupRestore().backup(choose(archive));
  ASSERT_TRUE(platform::zipEntryNames(archive).contains("画像/ZA500001_251106093005.jpg"));
  QFile::remove(dataFolder() + "/画像/ZA500001_251106093005.jpg");
  QFile::remove(dataFolder() + "/order.txt");

  testsupport::msgBoxes().reset();
  BackupRestore().backup(choose(archive));
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{backupCompleted(archive)});
  const QStringList names = platform::zipEntryNames(archive);
  EXPECT_TRUE(names.contains("dolka5.mdb"));
  EXPECT_FALSE(names.contains("画像/ZA500001_251106093005.jpg"));
  EXPECT_FALSE(names.contains("order.txt"));
  EXPECT_EQ(entriesOf(testsupport::testFolder()).filter(".part"), QStringList());
}

// A disk that takes the archive's bytes but cannot keep them (a network
// disk out of room says so only when the file is synced; a stick pulled
// once the box has said "完了"), stored or compressed: the backup is not
// reported done, and the older archive saved over stays as it was, whole.
TEST(BackupSafety, AnArchiveTheDiskCannotKeepIsNoBackup) {
  install();
  for (const char* level : {"0", "5"}) {
    SCOPED_TRACE(level);
    setKey("7ZipNo", level);
    const QString archive = folder("ドルカ53_same.bks");
    QFile::remove(archive);
    BackupRestore().backup(choose(archive));
    const QByteArray before = readFile(archive);
    ASSERT_FALSE(before.isEmpty());
    writeFile(dataFolder() + "/order.txt", "after the first backup");

    testsupport::msgBoxes().reset();
    {
      // From the save dialog on: the marker in the data folder is written.
      std::optional<testsupport::RefusedSync> refused;
      BackupRestore().backup([&](const QString&) -> std::optional<QString> {
        refused.emplace();
        return archive;
      });
    }
    EXPECT_FALSE(testsupport::msgBoxes().texts().contains(backupCompleted(archive)))
        << testsupport::msgBoxes().texts().join(" | ").toStdString();
    EXPECT_EQ(readFile(archive), before);
    EXPECT_EQ(entriesOf(testsupport::testFolder()).filter(".part"), QStringList());
  }
  setKey("7ZipNo", "");
}

// Any password of printable characters goes through backup, restore and the
// 7z tool both ways, with an archive already at the chosen path; no stray
// archive appears anywhere.
TEST(BackupSafety, PasswordsWithBlanksAndQuotesRoundTrip) {
  if (!has7z()) GTEST_SKIP() << "7z is not installed";
  QProcessEnvironment utf8 = QProcessEnvironment::systemEnvironment();
  utf8.insert("LANG", "C.UTF-8");
  utf8.insert("LC_ALL", "C.UTF-8");
  auto sevenZip = [&](const QStringList& args, const QString& workFolder) {
    QProcess p;
    p.setProcessEnvironment(utf8);
    p.setWorkingDirectory(workFolder);
    p.start("7z", args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  };
  for (const QString password : {"two words", "a\"b", "-p", "パス ワード"}) {
    SCOPED_TRACE(password.toStdString());
    QDir(testsupport::testFolder()).removeRecursively();
    QDir().mkpath(testsupport::testFolder());
    install();
    setKey("ZipPassword", password);
    const QString work = folder("work");
    QDir().mkpath(work);
    QDir::setCurrent(work);

    // Ours, saved onto an existing archive, read by 7z.
    const QString ours = folder("ドルカ53_ours.bks");
    writeFile(ours, "an older file at the chosen path");
    testsupport::msgBoxes().reset();
    BackupRestore().backup(choose(ours));
    EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{backupCompleted(ours)});
    ASSERT_EQ(sevenZip({"x", "-y", "-p" + password, "-o" + folder("by7z"), ours}, work), 0);
    Tree expected = dataTree();
    expected["dolka53Bak.txt"] = readFile(dataFolder() + "/dolka53Bak.txt");
    EXPECT_EQ(readTree(folder("by7z")), expected);
    EXPECT_TRUE(entriesOf(work).isEmpty()) << entriesOf(work).join(",").toStdString();

    // Restored by us.
    writeFile(dataFolder() + "/order.txt", "changed");
    EXPECT_TRUE(restoreAnswering(Yes, ours));
    EXPECT_EQ(readFile(dataFolder() + "/order.txt"), "order form");

    // 7z's, restored by us. The 7z tool writes zip archives only with
    // passwords of ASCII characters (it refuses others with E_INVALIDARG).
    makeTree(folder("theirs-src"), withMarker(dataTree()));
    const QString theirs = folder("ドルカ53_theirs.bks");
    const int made = sevenZip({"a", "-tzip", "-p" + password, theirs, "."}, folder("theirs-src"));
    const bool ascii = password.toLatin1() == password.toUtf8();
    if (!ascii && made != 0) {
      QDir::setCurrent(QDir::tempPath());
      continue;
    }
    ASSERT_EQ(made, 0);
    writeFile(dataFolder() + "/order.txt", "changed again");
    EXPECT_TRUE(restoreAnswering(Yes, theirs));
    EXPECT_EQ(readFile(dataFolder() + "/order.txt"), "order form");
    EXPECT_TRUE(entriesOf(work).isEmpty());
    QDir::setCurrent(QDir::tempPath());
  }
}
