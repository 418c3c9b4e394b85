#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

#include "platform/db.h"
#include "platform/dbcompact.h"
#include "testsupport/commitcounter.h"
#include "testsupport/fulldisk.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

QString dbPath() { return testsupport::testFolder() + "/dolka5.mdb"; }

// A small table with the constraint names the schema uses.
Database makeDb() {
  Database db = Database::open(dbPath(), {.create = true});
  db.execute(
      "CREATE TABLE master (co TEXT COLLATE NOCASE NOT NULL PRIMARY KEY "
      "  CONSTRAINT len_co CHECK (length(co) <= 4) CONSTRAINT nonempty_co CHECK (co <> ''),"
      " na TEXT COLLATE NOCASE CONSTRAINT len_na CHECK (length(na) <= 30),"
      " kin NUMERIC CONSTRAINT kind_kin CHECK (kin IS NULL OR typeof(kin) IN ('integer','real')),"
      " req TEXT NOT NULL DEFAULT '')");
  return db;
}

using testsupport::CommitCounter;
using testsupport::errorOf;

// Runs `f` in a child process; true when it exits with 0.
bool inChild(const std::function<bool()>& f) {
  const pid_t child = fork();
  if (child == 0) _exit(f() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(Db, ErrorsCarryTheSystemNumbers) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {"01", "a"});
  struct Case {
    const char* what;
    QString sql;
    Params params;
    int number;
  } cases[] = {
      {"duplicate key", "INSERT INTO master (co) VALUES (?)", {"01"}, dberr::DuplicateKey},
      {"key differs in case only", "INSERT INTO master (co) VALUES (?)", {"01"}, dberr::DuplicateKey},
      {"text too long", "INSERT INTO master (co, na) VALUES (?, ?)", {"02", QString(31, QChar(0x3042))}, dberr::TextTooLong},
      {"key too long", "INSERT INTO master (co) VALUES (?)", {"12345"}, dberr::TextTooLong},
      {"Null in key", "INSERT INTO master (co) VALUES (?)", {QVariant()}, dberr::NullInKey},
      {"Null in required", "INSERT INTO master (co, req) VALUES (?, ?)", {"03", QVariant()}, dberr::NullNotAllowed},
      {"empty text", "INSERT INTO master (co) VALUES (?)", {""}, dberr::EmptyNotAllowed},
      {"text into number", "INSERT INTO master (co, kin) VALUES (?, ?)", {"04", "abc"}, dberr::TypeMismatch},
      {"no such table", "SELECT * FROM missing", {}, dberr::TableNotFound},
      {"no such column", "SELECT missing FROM master", {}, dberr::UnknownName},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { db.execute(c.sql, c.params); }), c.number) << c.what;
  // Width counts characters, not bytes: thirty full-width characters fit.
  EXPECT_NO_THROW(db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {"05", QString(30, QChar(0x3042))}));
  // A number given as text is stored as a number.
  db.execute("INSERT INTO master (co, kin) VALUES (?, ?)", {"06", "1234"});
  EXPECT_EQ(db.scalar("SELECT typeof(kin) FROM master WHERE co = ?", {"06"}).toString(), "integer");
}

// A full disk is told as such, not as a general failure, and the statement
// that did not fit leaves nothing behind.
TEST(Db, AFullDiskHasItsOwnNumber) {
  Database db = makeDb();
  const int pages = db.scalar("PRAGMA page_count").toInt();
  db.scalar(QString("PRAGMA max_page_count = %1").arg(pages + 1));
  Params rows;
  QString sql = "INSERT INTO master (co, na) VALUES ";
  for (int i = 0; i < 200; ++i) {
    sql += QString(i ? ",(?, ?)" : "(?, ?)");
    rows << QString::number(i) << QString(30, QChar(0x3042));
  }
  try {
    db.execute(sql, rows);
    FAIL() << "the rows fitted";
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), dberr::DiskFull);
    EXPECT_EQ(e.description().toStdString(), "ディスクの空き容量が不足しています。");
  }
  EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 0);
}

// A key's writes on a disk that fills up: whatever the room left, each
// failure is told as a full disk (never as a general failure of a commit that
// found its transaction gone), the key's writes are in the file all or not at
// all, and no write runs on its own after the engine has rolled the key's
// transaction back. With room again the same writes go in.
TEST(Db, AKeysWritesOnAFullDiskGoInWholeOrNotAtAll) {
  makeDb();
  const QString big(30, QChar(0x3042));
  const auto keyWrites = [&](Database& db, const QString& tag) {
    WriteGroup group(db);
    db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {tag + "A", big});
    try {
      Transaction tx(db);
      for (int i = 0; i < 150; ++i)
        db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {tag + QString::number(i), big});
      tx.commit();
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), dberr::DiskFull);
      try {
        db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {tag + "C", big});  // what a failed step writes still
      } catch (const DbError& e) {
        EXPECT_EQ(e.number(), dberr::DiskFull);
      }
    }
    group.commit();
  };
  struct Case {
    qint64 room;
  } cases[] = {{0}, {512}, {4096}, {8192}, {12288}, {16384}, {24576}, {32768}, {65536}};
  int failed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    Database db = Database::open(dbPath());
    const QString tag = QStringLiteral("K");
    db.execute("DELETE FROM master");
    bool saved = true;
    {
      testsupport::FullDisk disk(c.room);
      try {
        keyWrites(db, tag);
      } catch (const DbError& e) {
        saved = false;
        ++failed;
        EXPECT_EQ(e.number(), dberr::DiskFull) << e.what();
      }
    }
    Database other = Database::open(dbPath());
    EXPECT_EQ(other.scalar("PRAGMA integrity_check").toString(), "ok");
    const int rows = other.scalar("SELECT count(*) FROM master").toInt();
    const bool hasA = other.scalar("SELECT count(*) FROM master WHERE co = ?", {tag + "A"}).toInt() == 1;
    if (saved) {
      EXPECT_TRUE(hasA);
    } else {
      EXPECT_EQ(rows, 0) << "a failed key leaves nothing of its writes";
    }
    // With room again, the writes go in.
    db.execute("DELETE FROM master");
    keyWrites(db, tag);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM master").toInt(), 151);
  }
  EXPECT_GT(failed, 2) << "the rooms tried should not all fit";
}

// The box that tells a key's full disk settles the write groups while the
// key still runs: what the key writes after it (with room again by then)
// must not go in on its own, as the key's commit fails and the screen shows
// the state before the key.
TEST(Db, AKeysWritesAfterTheBoxOfItsFullDiskDoNotGoIn) {
  Database db = makeDb();
  const QString big(30, QChar(0x3042));
  std::optional<int> commitFailure;
  {
    WriteGroup group(db);
    db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {"A", big});
    testsupport::FullDisk disk(4096);
    try {
      Transaction tx(db);
      for (int i = 0; i < 150; ++i) db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {QString::number(i), big});
      tx.commit();
      FAIL() << "the rows should not fit";
    } catch (const DbError& e) {
      ASSERT_EQ(e.number(), dberr::DiskFull);
    }
    settleWriteGroups();  // the step's box
    disk.makeRoom();
    try {
      db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {"C", big});
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), dberr::DiskFull);
    }
    try {
      group.commit();
    } catch (const DbError& e) {
      commitFailure = e.number();
    }
  }
  EXPECT_EQ(commitFailure, std::optional<int>(dberr::DiskFull));
  EXPECT_EQ(Database::open(dbPath()).scalar("SELECT count(*) FROM master").toInt(), 0);
  // The connection goes on: the next key's writes go in.
  {
    WriteGroup group(db);
    db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {"D", big});
    group.commit();
  }
  EXPECT_EQ(Database::open(dbPath()).scalar("SELECT group_concat(co) FROM master").toString(), "D");
}

TEST(Db, KeysCompareWithoutCase) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {"ab", "x"});
  EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO master (co) VALUES (?)", {"AB"}); }), dberr::DuplicateKey);
  EXPECT_EQ(db.scalar("SELECT na FROM master WHERE co = ?", {"Ab"}).toString(), "x");
}

TEST(Db, OddValuesAreStoredAndFoundVerbatim) {
  Database db = makeDb();
  const QStringList values = {"O'Neil", "100%", "a_b", "x\\y", "'; DROP TABLE master; --", "ｶﾅ　全角"};
  for (int i = 0; i < values.size(); ++i)
    db.execute("INSERT INTO master (co, na) VALUES (?, ?)", {QString::number(i), values[i]});
  for (const QString& v : values) {
    Recordset exact = db.snapshot("SELECT na FROM master WHERE na = ?", {v});
    ASSERT_EQ(exact.count(), 1) << v.toStdString();
    EXPECT_EQ(exact.text("na"), v);
    Recordset like = db.snapshot("SELECT na FROM master WHERE na LIKE ? ESCAPE '\\'", {likeContaining(v)});
    ASSERT_EQ(like.count(), 1) << v.toStdString();
    EXPECT_EQ(like.text("na"), v);
  }
  // "%" and "_" match only themselves: "a_b" is not found by "a%b" and "100%" not by "10_".
  EXPECT_EQ(db.snapshot("SELECT na FROM master WHERE na LIKE ? ESCAPE '\\'", {likeContaining("0%")}).count(), 1);
  EXPECT_EQ(db.snapshot("SELECT na FROM master WHERE na LIKE ? ESCAPE '\\'", {likeStartingWith("a_")}).count(), 1);
  EXPECT_EQ(db.snapshot("SELECT na FROM master WHERE na LIKE ? ESCAPE '\\'", {likeContaining("_")}).count(), 1);
}

// Every text is bound as its UTF-8, whatever its length and letters: the
// engine stores the same bytes as the text's own conversion gives.
TEST(Db, TextIsBoundAsItsUtf8) {
  Database db = makeDb();
  const QString plain(128, QLatin1Char('7'));
  const QStringList texts = {
      QString(""), QString("0"), plain, plain + "8", plain.left(127) + QString::fromUtf8("円"),
      QString::fromUtf8("1,500,000円"), QString::fromUtf8("ｶﾅ　全角"), QString("a") + QChar(0) + "b",
      QString(QChar(0xD800)) + "x", QString::fromUtf8("😀") + plain, QString(300, QLatin1Char('x'))};
  for (const QString& text : texts) {
    const QVariant bytes = db.scalar("SELECT CAST(? AS BLOB)", {text});
    EXPECT_EQ(bytes.toByteArray(), text.toUtf8()) << text.size();
    EXPECT_EQ(db.scalar("SELECT typeof(?)", {text}).toString(), "text") << text.size();
  }
  EXPECT_EQ(db.scalar("SELECT typeof(?)", {QVariant()}).toString(), "null");
  EXPECT_EQ(db.scalar("SELECT ?", {QDate(2026, 2, 3)}).toString(), "2026/02/03");
  EXPECT_EQ(db.scalar("SELECT ?", {QDateTime(QDate(2026, 12, 31), QTime(23, 59))}).toString(), "2026/12/31");
  EXPECT_EQ(db.scalar("SELECT ?", {QVariant(42)}).toLongLong(), 42);
}

TEST(Db, ValuesKeepTheirKind) {
  Database db = Database::open(dbPath(), {.create = true});
  db.execute("CREATE TABLE v (kin NUMERIC, d TEXT, yes INTEGER)");
  db.execute("INSERT INTO v VALUES (?, ?, ?)", {20000001.0, QDate(2024, 3, 5), true});
  db.execute("INSERT INTO v VALUES (?, ?, ?)", {qint64(9007199254740993LL), QVariant(), false});
  Recordset rs = db.snapshot("SELECT * FROM v");
  EXPECT_EQ(rs.number("kin"), 20000001.0);
  EXPECT_EQ(rs.integer("kin"), 20000001);
  EXPECT_EQ(rs.text("d"), "2024/03/05");
  EXPECT_EQ(rs.integer("yes"), 1);
  rs.moveNext();
  EXPECT_EQ(rs.integer("kin"), 9007199254740993LL);
  EXPECT_TRUE(rs.isNull("d"));
  EXPECT_EQ(rs.text("d"), "");
  EXPECT_EQ(rs.integer("yes"), 0);
}

TEST(Db, RecordsetMovesAndReportsNoCurrentRecord) {
  Database db = makeDb();
  Recordset empty = db.snapshot("SELECT * FROM master");
  EXPECT_TRUE(empty.eof());
  EXPECT_TRUE(empty.bof());
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(errorOf([&] { empty.value("co"); }), dberr::NoCurrentRecord);
  EXPECT_EQ(errorOf([&] { empty.moveNext(); }), dberr::NoCurrentRecord);

  for (const char* co : {"c", "a", "b"}) db.execute("INSERT INTO master (co) VALUES (?)", {co});
  Recordset rs = db.dynaset("master");
  ASSERT_EQ(rs.count(), 3);
  QStringList order;
  for (; !rs.eof(); rs.moveNext()) order << rs.text("co");
  EXPECT_EQ(order, (QStringList{"c", "a", "b"}));  // table order is insertion order
  EXPECT_EQ(errorOf([&] { rs.text("co"); }), dberr::NoCurrentRecord);
  EXPECT_EQ(errorOf([&] { rs.moveNext(); }), dberr::NoCurrentRecord);
  rs.movePrevious();
  EXPECT_EQ(rs.text("co"), "b");
  rs.moveFirst();
  rs.movePrevious();
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(errorOf([&] { rs.text("co"); }), dberr::NoCurrentRecord);
  rs.moveLast();
  EXPECT_EQ(rs.text("CO"), "b");  // field names ignore case
  EXPECT_EQ(errorOf([&] { rs.text("nothing"); }), dberr::ItemNotFound);
  EXPECT_EQ(db.dynaset("master", QString(), {}, "co").text("co"), "a");
}

TEST(Db, DynasetAddsEditsAndDeletes) {
  Database db = makeDb();
  Recordset rs = db.dynaset("master");
  EXPECT_EQ(errorOf([&] { rs.setValue("co", "x"); }), dberr::UpdateWithoutEdit);
  EXPECT_EQ(errorOf([&] { rs.update(); }), dberr::UpdateWithoutEdit);

  rs.addNew();
  rs.setValue("co", "01");
  rs.setValue("na", "one");
  EXPECT_EQ(rs.text("na"), "one");  // the row being written reads back
  rs.update();
  EXPECT_EQ(rs.count(), 1);
  rs.moveLastModified();
  EXPECT_EQ(rs.text("req"), "");  // the column default filled in
  EXPECT_TRUE(rs.isNull("kin"));

  rs.addNew();
  rs.setValue("co", "01");
  EXPECT_EQ(rs.text("co"), "01");
  EXPECT_TRUE(rs.isNull("kin"));  // a new row reads Null where nothing was set,
  EXPECT_TRUE(rs.isNull("na"));   // also where the row written before set a value
  EXPECT_EQ(errorOf([&] { rs.update(); }), dberr::DuplicateKey);
  EXPECT_TRUE(rs.editing());  // the failed row stays open for a correction
  rs.setValue("co", "02");
  rs.update();

  rs.moveFirst();
  rs.edit();
  rs.setValue("kin", 1500);
  rs.update();
  EXPECT_EQ(rs.number("kin"), 1500);
  EXPECT_EQ(db.scalar("SELECT kin FROM master WHERE co = '01'").toInt(), 1500);

  rs.remove();
  EXPECT_EQ(errorOf([&] { rs.text("co"); }), dberr::RecordDeleted);
  rs.moveNext();
  EXPECT_EQ(rs.text("co"), "02");
  EXPECT_EQ(rs.count(), 1);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 1);

  db.execute("INSERT INTO master (co) VALUES ('03')");
  EXPECT_EQ(rs.count(), 1);
  rs.requery();
  EXPECT_EQ(rs.count(), 2);
  EXPECT_EQ(rs.text("co"), "02");
}

// A field set to what the row holds already, the same number in whatever
// C++ type or the same text, is not written; anything else is.
TEST(Db, AFieldSetToWhatTheRowHoldsIsNotWritten) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co, na, kin) VALUES ('01', 'one', 10)");
  Recordset rs = db.dynaset("master");
  struct Case {
    const char* field;
    QVariant value;
    bool written;
  };
  const Case cases[] = {
      {"kin", QVariant(10), false},          {"kin", QVariant(qlonglong(10)), false},
      {"kin", QVariant(10u), false},         {"kin", QVariant(qulonglong(10)), false},
      {"kin", QVariant(10.0), false},        {"kin", QVariant(11), true},
      {"kin", QVariant(qlonglong(12)), true}, {"kin", QVariant(12u), false},
      {"kin", QVariant(12.5), true},         {"kin", QVariant(12.5), false},
      {"kin", QVariant(12), true},           {"kin", QVariant(QString("12")), true},
      {"na", QVariant(QString("one")), false}, {"na", QVariant(QString("One")), true},
      {"na", QVariant(), true},              {"na", QVariant(), false},
  };
  int writes = 0;
  observeStatements([&](const QString& sql, const Params&) { writes += sql.startsWith("UPDATE") ? 1 : 0; });
  for (const Case& c : cases) {
    const int before = writes;
    rs.edit();
    rs.setValue(c.field, c.value);
    rs.update();
    EXPECT_EQ(writes - before, c.written ? 1 : 0) << c.field << " " << c.value.toString().toStdString();
  }
  observeStatements({});
}

TEST(Db, UpdateWritesOnlyTheChangedFieldsAndReadsThemAsStored) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co, na, kin) VALUES ('01', 'one', 10)");
  Recordset rs = db.dynaset("master");
  // Another writer changes a field this recordset does not touch.
  Database other = Database::open(dbPath());
  other.execute("UPDATE master SET kin = 20 WHERE co = '01'");
  rs.edit();
  rs.setValue("na", 5);  // a number into a text column is stored as text
  // While editing, a field reads what was set, the others what the row holds.
  EXPECT_EQ(rs.value("na"), QVariant(5));
  EXPECT_EQ(rs.number("kin"), 10);
  EXPECT_EQ(rs.text("co"), "01");
  rs.update();
  EXPECT_EQ(db.scalar("SELECT kin FROM master").toInt(), 20);  // not written back over
  EXPECT_EQ(rs.value("na"), QVariant(QString("5")));
  EXPECT_EQ(rs.number("kin"), 10);  // what this recordset read stays until a requery

  // A row gone meanwhile is reported, and the edit stays open.
  other.execute("DELETE FROM master");
  rs.edit();
  rs.setValue("na", "two");
  EXPECT_EQ(errorOf([&] { rs.update(); }), dberr::RecordDeleted);
  EXPECT_TRUE(rs.editing());
  rs.cancelUpdate();

  // A changed integer key moves the row; it stays the one last modified.
  db.execute("CREATE TABLE counted (id INTEGER PRIMARY KEY, na TEXT)");
  db.execute("INSERT INTO counted (id, na) VALUES (7, 'a')");
  Recordset counted = db.dynaset("counted");
  counted.edit();
  counted.setValue("id", 9);
  counted.update();
  counted.moveLastModified();
  EXPECT_EQ(counted.integer("id"), 9);
  counted.edit();
  counted.setValue("na", "b");
  counted.update();
  EXPECT_EQ(db.scalar("SELECT na FROM counted WHERE id = 9").toString(), "b");
}

TEST(Db, FieldsAreFoundWithoutCaseAndTheFirstOfTwoNamesWins) {
  Database db = makeDb();
  Recordset rs = db.snapshot("SELECT 1 AS Kin, 2 AS kin, 3 AS [車名]");
  EXPECT_EQ(rs.value("kin").toInt(), 1);
  EXPECT_EQ(rs.value("KIN").toInt(), 1);
  EXPECT_EQ(rs.value("車名").toInt(), 3);
  EXPECT_EQ(errorOf([&] { rs.value("kin2"); }), dberr::ItemNotFound);
}

TEST(Db, KeptStatementsFollowTheSchemaAndNest) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co) VALUES ('01')");
  const QString all = "SELECT * FROM master";
  EXPECT_EQ(db.snapshot(all).fieldCount(), 4);
  db.execute("ALTER TABLE master ADD COLUMN extra TEXT");
  Recordset rs = db.snapshot(all);
  EXPECT_EQ(rs.fieldCount(), 5);
  EXPECT_TRUE(rs.hasField("extra"));
  // A column renamed leaves the count as it was: the names tell.
  db.execute("ALTER TABLE master RENAME COLUMN extra TO 車名");
  rs = db.snapshot(all);
  EXPECT_TRUE(rs.hasField("車名"));
  EXPECT_FALSE(rs.hasField("extra"));
  // So do columns another program renames meanwhile, read again by the same
  // kept statement.
  rs = db.snapshot(all);
  Database::open(dbPath()).execute("ALTER TABLE master RENAME COLUMN 車名 TO 型式");
  rs = db.snapshot(all);
  EXPECT_TRUE(rs.hasField("型式"));
  EXPECT_FALSE(rs.hasField("車名"));

  // The same statement run again while it is being read.
  db.execute("INSERT INTO master (co) VALUES ('02')");
  QStringList pairs;
  db.readRows("SELECT co FROM master ORDER BY co", {}, [&](const RowView& outer) {
    db.readRows("SELECT co FROM master ORDER BY co", {}, [&](const RowView& inner) {
      pairs << QString::fromUtf8(outer.utf8(0).toByteArray()) + QString::fromUtf8(inner.utf8(0).toByteArray());
    });
  });
  EXPECT_EQ(pairs, (QStringList{"0101", "0102", "0201", "0202"}));

  // A failed statement leaves the kept one usable.
  EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO master (co) VALUES (?)", {"01"}); }), dberr::DuplicateKey);
  EXPECT_EQ(db.execute("INSERT INTO master (co) VALUES (?)", {"03"}), 1);
  // So do values that could not be bound, and no value of an earlier run
  // stays bound to the next.
  const QString add = "INSERT INTO master (co, na) VALUES (?, ?)";
  EXPECT_EQ(db.execute(add, {"04", "名前"}), 1);
  EXPECT_EQ(errorOf([&] { db.execute(add, {"05"}); }), dberr::General);
  EXPECT_EQ(db.execute(add, {"05", QVariant()}), 1);
  EXPECT_TRUE(db.scalar("SELECT na FROM master WHERE co = '05'").isNull());

  // The kept statements started over while one of them is being read: it
  // ends well and is kept again.
  int outerRows = 0;
  db.readRows("SELECT co FROM master ORDER BY co", {}, [&](const RowView&) {
    if (++outerRows > 1) return;
    for (int i = 0; i < 300; ++i) EXPECT_EQ(db.scalar(QString("SELECT %1").arg(i)).toInt(), i);
  });
  EXPECT_EQ(outerRows, 5);
  EXPECT_EQ(db.scalar("SELECT co FROM master ORDER BY co").toString(), "01");
}

// A statement given back before its last row (a first value, a reader that
// failed halfway) holds no lock on the file: another program writes at once
// instead of waiting for it and failing as locked.
TEST(Db, AStatementLeftBeforeItsLastRowHoldsNoLock) {
  Database db = makeDb();
  for (const char* co : {"01", "02", "03"}) db.execute("INSERT INTO master (co) VALUES (?)", {co});
  const QString rows = "SELECT co FROM master ORDER BY co";
  struct Case {
    const char* what;
    std::function<void()> read;
  } cases[] = {
      {"the first value of many", [&] { EXPECT_EQ(db.scalar(rows).toString(), "01"); }},
      {"a reader that failed halfway",
       [&] {
         EXPECT_EQ(errorOf([&] {
                     db.readRows(rows, {}, [](const RowView&) { throw DbError(dberr::General, "stop"); });
                   }),
                   dberr::General);
       }},
  };
  Database other = Database::open(dbPath());
  int added = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.read();
    EXPECT_NO_THROW(other.execute("INSERT INTO master (co) VALUES (?)", {QString("1%1").arg(++added)}));
  }
  EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 3 + added);
}

// A plan is read, never run: the plan of a write inside a write group begins
// none of the group's transaction, so another program may still write. It
// fails as any statement does.
TEST(Db, APlanIsReadWithoutTakingTheWriteLock) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co, na) VALUES ('01', 'a')");
  CommitCounter commits(db);
  {
    WriteGroup group(db);
    const QStringList plan = db.queryPlan("UPDATE master SET na = ? WHERE co = ?", {"b", "01"});
    EXPECT_TRUE(plan.join('\n').contains("sqlite_autoindex_master")) << plan.join('\n').toStdString();
    EXPECT_NO_THROW(Database::open(dbPath()).execute("INSERT INTO master (co) VALUES ('02')"));
    group.commit();
  }
  EXPECT_EQ(commits.taken(), 0);
  EXPECT_EQ(db.scalar("SELECT group_concat(na) FROM master").toString(), "a");
  EXPECT_EQ(errorOf([&] { db.queryPlan("SELECT * FROM missing", {}); }), dberr::TableNotFound);
  EXPECT_EQ(errorOf([&] { db.queryPlan("SELECT * FROM master WHERE co = ?", {}); }), dberr::General);
}

TEST(Db, SnapshotsAreReadOnly) {
  Database db = makeDb();
  db.execute("INSERT INTO master (co) VALUES ('01')");
  Recordset rs = db.snapshot("SELECT co AS [コード] FROM master");
  EXPECT_EQ(rs.text("コード"), "01");
  EXPECT_EQ(errorOf([&] { rs.edit(); }), dberr::ReadOnly);
  EXPECT_EQ(errorOf([&] { rs.addNew(); }), dberr::ReadOnly);
  EXPECT_EQ(errorOf([&] { rs.remove(); }), dberr::ReadOnly);
}

TEST(Db, StatementsTakeOnlyBoundValues) {
  Database db = makeDb();
  EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO master (co) VALUES (?)"); }), dberr::General);
  EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO master (co) VALUES ('1'); DELETE FROM master"); }),
            dberr::General);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 0);
}

TEST(Db, TransactionRollsBackUnlessCommitted) {
  Database db = makeDb();
  {
    Transaction tx(db);
    db.execute("INSERT INTO master (co) VALUES ('01')");
  }
  EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 0);
  try {
    Transaction tx(db);
    db.execute("INSERT INTO master (co) VALUES ('01')");
    db.execute("INSERT INTO master (co) VALUES ('01')");  // fails: 3022
    tx.commit();
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), dberr::DuplicateKey);
  }
  EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 0);
  {
    Transaction outer(db);
    db.execute("INSERT INTO master (co) VALUES ('01')");
    {
      Transaction inner(db);
      db.execute("INSERT INTO master (co) VALUES ('02')");
    }
    outer.commit();
  }
  EXPECT_EQ(db.scalar("SELECT group_concat(co) FROM master").toString(), "01");
}

// A write group: one commit for its writes and the transactions inside it,
// reads before its first write take no lock, a settle (a window waiting for
// the user) commits what is there, and a group left without commit() undoes
// everything it wrote.
TEST(Db, WriteGroupCommitsItsWritesOnce) {
  Database db = makeDb();
  CommitCounter commits(db);
  {
    WriteGroup group(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 0);
    // Another connection may still write: the group holds nothing yet.
    Database::open(dbPath()).execute("INSERT INTO master (co) VALUES ('00')");
    db.execute("INSERT INTO master (co) VALUES ('01')");
    {
      Transaction tx(db);
      db.execute("INSERT INTO master (co) VALUES ('02')");
      tx.commit();
    }
    try {
      Transaction tx(db);
      db.execute("INSERT INTO master (co) VALUES ('03')");
      db.execute("INSERT INTO master (co) VALUES ('03')");
      tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(commits.taken(), 0);  // nothing committed yet
    group.commit();
  }
  EXPECT_EQ(commits.taken(), 1);
  EXPECT_EQ(db.scalar("SELECT group_concat(co) FROM master").toString(), "00,01,02");

  {
    WriteGroup group(db);
    db.execute("INSERT INTO master (co) VALUES ('04')");
    settleWriteGroups();
    EXPECT_EQ(commits.taken(), 1);
    EXPECT_EQ(Database::open(dbPath()).scalar("SELECT count(*) FROM master").toInt(), 4);
    db.execute("INSERT INTO master (co) VALUES ('05')");
  }  // no commit: the write after the settle is undone
  EXPECT_EQ(commits.taken(), 0);
  EXPECT_EQ(db.scalar("SELECT group_concat(co) FROM master").toString(), "00,01,02,04");

  {  // a group without writes commits nothing
    WriteGroup group(db);
    db.scalar("SELECT count(*) FROM master");
    group.commit();
  }
  EXPECT_EQ(commits.taken(), 0);
}

// Reads together: one lock for all of them, released at the end and before
// any window waits; a transaction inside is kept; inside a write group it
// leaves the group's one commit as it was.
TEST(Db, ReadTransactionHoldsOneLockUntilItsEnd) {
  Database db = makeDb();
  const auto anotherProgramWrites = [](const char* co) {
    return Database::open(dbPath()).execute("INSERT INTO master (co) VALUES (?)", {co}) == 1;
  };
  {
    ReadTransaction together(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 0);
    {
      Transaction tx(db);
      db.execute("INSERT INTO master (co) VALUES ('01')");
      tx.commit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 1);
  }
  EXPECT_EQ(Database::open(dbPath()).scalar("SELECT count(*) FROM master").toInt(), 1);
  EXPECT_TRUE(anotherProgramWrites("02"));

  {
    ReadTransaction together(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 2);
    settleWriteGroups();  // a box opens: the lock goes
    EXPECT_TRUE(anotherProgramWrites("03"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM master").toInt(), 3);
  }

  CommitCounter commits(db);
  {
    WriteGroup group(db);
    {
      ReadTransaction together(db);
      db.scalar("SELECT count(*) FROM master");
    }
    db.execute("INSERT INTO master (co) VALUES ('04')");
    {
      ReadTransaction together(db);
      db.execute("INSERT INTO master (co) VALUES ('05')");
    }
    EXPECT_EQ(commits.taken(), 0);
    group.commit();
  }
  EXPECT_EQ(commits.taken(), 1);
  EXPECT_EQ(db.scalar("SELECT group_concat(co) FROM master").toString(), "01,02,03,04,05");
}

TEST(Db, OpenModes) {
  makeDb().execute("INSERT INTO master (co) VALUES ('01')");
  EXPECT_EQ(errorOf([&] { Database::open(testsupport::testFolder() + "/none.mdb"); }), dberr::FileNotFound);
  QFile junk(testsupport::testFolder() + "/junk.mdb");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_EQ(errorOf([&] { Database::open(junk.fileName()); }), dberr::NotADatabase);

  {
    Database ro = Database::open(dbPath(), {.readOnly = true});
    EXPECT_EQ(ro.scalar("SELECT co FROM master").toString(), "01");
    EXPECT_EQ(errorOf([&] { ro.execute("DELETE FROM master"); }), dberr::ReadOnly);
    Recordset rs = ro.dynaset("master");
    rs.edit();
    rs.setValue("na", "x");
    EXPECT_EQ(errorOf([&] { rs.update(); }), dberr::ReadOnly);
  }
  {
    Database exclusive = Database::open(dbPath(), {.exclusive = true});
    EXPECT_EQ(errorOf([&] { Database::open(dbPath()); }), dberr::FileInUse);
    EXPECT_TRUE(inChild([] {
      try {
        Database::open(dbPath());
      } catch (const DbError& e) {
        return e.number() == dberr::FileInUse;
      }
      return false;
    }));
  }
  {
    Database shared = Database::open(dbPath());
    EXPECT_EQ(errorOf([&] { Database::open(dbPath(), {.exclusive = true}); }), dberr::FileInUse);
    EXPECT_NO_THROW(Database::open(dbPath()));
  }
  EXPECT_NO_THROW(Database::open(dbPath(), {.exclusive = true}));
  EXPECT_FALSE(QFile::exists(dbPath() + "-lock"));  // the last user takes its lock file away
  EXPECT_TRUE(Database::engineVersion().startsWith("SQLite 3."));
}

// A file of another product may hold a view whose query never ends in place
// of a table: a step past the limit is given up with its own number, and the
// connection reads on afterwards.
TEST(Db, AStepPastItsLimitIsGivenUp) {
  makeDb().execute(
      "CREATE VIEW endless AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
      "SELECT printf('%07d', n) AS co FROM r");
  Database limited = Database::open(dbPath(), {.stepLimitMs = 200});
  limited.execute("INSERT INTO master (co) VALUES ('01')");
  for (const char* sql : {"SELECT co FROM endless ORDER BY co LIMIT 1", "SELECT COUNT(*) FROM endless"}) {
    SCOPED_TRACE(sql);
    const auto started = std::chrono::steady_clock::now();
    try {
      limited.snapshot(sql);
      ADD_FAILURE() << "the step ended";
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), dberr::QueryAbandoned);
      EXPECT_EQ(e.description(), dbErrorText(dberr::QueryAbandoned));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
  // Each step has the whole limit: a long read of many short steps is whole.
  Recordset first = limited.snapshot("SELECT co FROM endless LIMIT 3000");
  EXPECT_EQ(first.count(), 3000);
  EXPECT_EQ(limited.scalar("SELECT co FROM master").toString(), "01");
}

// Two clerks' machines on one shared folder may run as two users: the lock
// file one of them made, which the other may not write, still keeps the
// other's open out while the first holds the database (a compaction or a
// restore would otherwise replace the file under an open program).
TEST(Db, TheOpenLockHoldsAgainstAnotherUserOfTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  makeDb().execute("INSERT INTO master (co) VALUES ('01')");
  ::chmod(QFile::encodeName(testsupport::testFolder()).constData(), 0777);
  ::chmod(QFile::encodeName(dbPath()).constData(), 0666);
  const struct {
    const char* what;
    OpenMode held;
    OpenMode other;
  } cases[] = {
      {"an exclusive open while the database is open", {}, {.exclusive = true}},
      {"an open while the database is held exclusively", {.exclusive = true}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Database held = Database::open(dbPath(), c.held);
    const pid_t child = fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
      try {
        Database::open(dbPath(), c.other);
      } catch (const DbError& e) {
        _exit(e.number() == dberr::FileInUse ? 0 : 1);
      }
      _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no second user; 2: the other user opened it; 1: another error";
  }
}

TEST(Db, AnOpenPreparedAheadEndsAsAPlainOpenWould) {
  makeDb().execute("INSERT INTO master (co) VALUES ('01')");
  const QString other = testsupport::testFolder() + "/other.mdb";
  const QString junk = testsupport::testFolder() + "/junk.mdb";
  QFile junkFile(junk);
  ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
  junkFile.write(QByteArray(4096, 'x'));
  junkFile.close();
  // A database beside the first whose only row is `co`.
  const auto writeOther = [&](const char* co) {
    QFile::remove(other);
    Database db = Database::open(other, {.create = true});
    db.execute("CREATE TABLE master (co TEXT)");
    db.execute("INSERT INTO master (co) VALUES (?)", {co});
  };
  writeOther("02");
  std::optional<Database> heldElsewhere;
  struct Case {
    const char* what;
    QString prepared;
    std::function<void()> meanwhile;
    QString finished;
    OpenMode mode;
    QString row;  // what the finished open reads; empty when it fails
    int error;
  } cases[] = {
      {"the same file", dbPath(), [] {}, dbPath(), {}, "01", 0},
      {"no lock until finished", dbPath(), [] { Database::open(dbPath(), {.exclusive = true}); }, dbPath(), {},
       "01", 0},
      {"held exclusively when finished", dbPath(),
       [&] { heldElsewhere = Database::open(dbPath(), {.exclusive = true}); }, dbPath(), {}, "", dberr::FileInUse},
      {"prepared for another file", other, [] {}, dbPath(), {}, "01", 0},
      {"prepared for another mode", dbPath(), [] {}, dbPath(), {.readOnly = true}, "01", 0},
      {"another file put in its place", dbPath(),
       [&] {
         writeOther("03");
         ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(dbPath()).constData()), 0);
       },
       dbPath(), {}, "03", 0},
      {"not a database", junk, [] {}, junk, {}, "", dberr::NotADatabase},
      {"no such file", other, [] {}, other, {}, "", dberr::FileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heldElsewhere.reset();
    std::future<OpenedAhead> ahead =
        std::async(std::launch::async, [&c] { return OpenedAhead::prepare(c.prepared, {}); });
    ahead.wait();
    c.meanwhile();
    if (c.error) {
      EXPECT_EQ(errorOf([&] { ahead.get().finish(c.finished, c.mode); }), c.error);
      continue;
    }
    Database db = ahead.get().finish(c.finished, c.mode);
    EXPECT_EQ(db.scalar("SELECT co FROM master").toString(), c.row);
    EXPECT_EQ(db.readOnly(), c.mode.readOnly);
    // The finished open holds the open-lock as a plain open does.
    EXPECT_EQ(errorOf([&] { Database::open(c.finished, {.exclusive = true}); }), dberr::FileInUse);
  }
}

// A statement observer hears the statements of the thread that set it, not
// those a worker runs meanwhile (an open ahead reads a table's columns there).
TEST(Db, StatementsAreObservedOnlyOnTheThreadThatObservesThem) {
  makeDb().execute("INSERT INTO master (co) VALUES ('01')");
  QStringList told;
  observeStatements([&told](const QString& sql, const Params&) { told << sql; });
  std::async(std::launch::async, [] {
    const OpenedAhead opened = OpenedAhead::prepare(dbPath(), {});
    EXPECT_EQ(opened.columnNames("master").size(), 4);
    EXPECT_TRUE(Database::open(dbPath(), {}).scalar("SELECT na FROM master").isNull());
  }).wait();
  EXPECT_EQ(Database::open(dbPath(), {}).scalar("SELECT co FROM master").toString(), "01");
  observeStatements({});
  EXPECT_EQ(told.join(" | "), "SELECT co FROM master");
}

// Statements compiled on the worker wait on the connection for the first run
// of their text; one compiled on a file that another took the place of
// meanwhile is never run, and a failed prepared open compiles nothing.
TEST(Db, StatementsCompiledAheadRunOnlyOnTheFileTheyWereCompiledOn) {
  const QString other = testsupport::testFolder() + "/other.mdb";
  const struct {
    const char* what;
    QString prepared;
    std::function<void()> meanwhile;
    QStringList columns;  // what the worker reads of the table
    QString row;          // what the finished open reads
  } cases[] = {
      {"the same file", dbPath(), [] {}, {"co", "na", "kin", "req"}, "01"},
      {"another file put in its place", dbPath(),
       [&] {
         {
           Database db = Database::open(other, {.create = true});
           db.execute("CREATE TABLE master (co TEXT)");
           db.execute("INSERT INTO master (co) VALUES ('02')");
         }
         ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(dbPath()).constData()), 0);
       },
       {"co", "na", "kin", "req"}, "02"},
      {"prepared for a file that is not there", other, [] {}, {}, "02"},
  };
  makeDb().execute("INSERT INTO master (co) VALUES ('01')");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::future<OpenedAhead> ahead = std::async(std::launch::async, [&c] {
      OpenedAhead opened = OpenedAhead::prepare(c.prepared, {});
      EXPECT_EQ(opened.columnNames("master"), c.columns);
      opened.keepPrepared({"SELECT co FROM master", "SELECT nothing FROM nowhere"});
      return opened;
    });
    ahead.wait();
    c.meanwhile();
    Database db = ahead.get().finish(dbPath(), {});
    EXPECT_EQ(db.scalar("SELECT co FROM master").toString(), c.row);
  }
}

TEST(DatabaseFiles, NewFilesAndCompactedCopiesAreOwnerOnly) {
  const QString path = testsupport::testFolder() + "/owner.mdb";
  { platform::Database::open(path, {.create = true}).execute("CREATE TABLE t (a)"); }
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
  EXPECT_EQ(QFile::permissions(path) & others, 0);
  platform::compactDatabase(path);
  EXPECT_EQ(QFile::permissions(path) & others, 0);
}

// A name goes into a statement in double quotes, a quote in it doubled.
TEST(Db, NamesAreQuotedForStatements) {
  for (const auto& [name, quoted] : std::vector<std::pair<QString, QString>>{
           {"kin", "\"kin\""}, {"車名", "\"車名\""}, {"a\"b", "\"a\"\"b\""}, {"\"", "\"\"\"\""}, {"", "\"\""}})
    EXPECT_EQ(quoteName(name), quoted) << name.toStdString();
}
