#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <tuple>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "platform/db.h"
#include "platform/tablereader.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

QString fixture(const QString& name) {
  return qEnvironmentVariable("DOLKA_SOURCE_DIR") + "/platform/tests/fixtures/jet/" + name;
}

// A copy in the test's folder, so that the test can see it is left alone.
QString copyOf(const QString& name) {
  const QString copy = testsupport::testFolder() + "/" + name;
  QFile::copy(fixture(name), copy);
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  return copy;
}

std::vector<QVariantList> rowsOf(const TableReader& r, const QString& table) {
  std::vector<QVariantList> rows;
  r.readRows(table, [&](const QVariantList& row) { rows.push_back(row); });
  return rows;
}

QDateTime utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  return QDateTime(QDate(y, m, d), QTime(hh, mm, ss), Qt::UTC);
}

QStringList columnText(const std::vector<TableColumn>& cols) {
  QStringList out;
  for (const auto& c : cols) out << QString("%1:%2").arg(c.name).arg(int(c.kind));
  return out;
}

QString k(const char* name, ColumnKind kind) { return QString("%1:%2").arg(name).arg(int(kind)); }

// A fixture's bytes, to be damaged by a test.
QByteArray fixtureBytes(const QString& name) {
  QFile source(fixture(name));
  EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << name.toStdString();
  return source.readAll();
}

// `bytes` as the file `name` in the test's folder; its path.
QString damagedFile(const QString& name, const QByteArray& bytes) {
  const QString path = testsupport::testFolder() + "/" + name;
  testsupport::writeFile(path, bytes);
  return path;
}

// How many rows of `table` the file at `path` reads, or the read's message.
QByteArray rowsOrMessage(const QString& path, const QString& table) {
  try {
    auto r = TableReader::open(path);
    return QByteArray::number(qsizetype(rowsOf(*r, table).size())) + " rows";
  } catch (const TableReadError& e) {
    return e.message().toUtf8();
  }
}

// What `read` says, run in a child given 20 seconds and `memoryGigabytes` of
// memory: a read that never ends, asks for gigabytes or crashes fails the
// test instead of ending it.
QByteArray saidInChild(const std::function<QByteArray()>& read, rlim_t memoryGigabytes = 2) {
  return testsupport::inChildProcess([&] {
    alarm(20);
    const rlimit memory{memoryGigabytes << 30, memoryGigabytes << 30};
    setrlimit(RLIMIT_AS, &memory);
    return read();
  });
}

// The message a damaged table's read gives.
std::string damagedTable(const QString& path, const QString& table) {
  return QString("%1 のテーブル %2 を読めません（ファイルが壊れています）。").arg(path, table).toStdString();
}

}  // namespace

TEST(TableReader, Jet4DatesFromTheYear632To9999AndMemosReadExactly) {
  auto r = TableReader::open(fixture("DateTestDatabase.mdb"));
  EXPECT_EQ(r->tables(), QStringList{"DateTest"});
  EXPECT_EQ(columnText(r->columns("DateTest")),
            (QStringList{k("IDCol", ColumnKind::Long), k("DateTimeCol", ColumnKind::DateTime),
                         k("DateCol", ColumnKind::DateTime), k("TimeCol", ColumnKind::DateTime),
                         k("LongTextCol", ColumnKind::Memo), k("ShortTextCol", ColumnKind::Text)}));
  const auto d2021 = utc(2021, 12, 2);
  const std::vector<QVariantList> expected = {
      {1LL, d2021, d2021, d2021, "Hello", "Hello"},
      {2LL, utc(9999, 1, 1), utc(9999, 1, 1), utc(9999, 1, 1), "Year 9999", "Year 1999"},
      {3LL, utc(1898, 1, 1), utc(1899, 1, 1), utc(1900, 1, 1), "Pre-1900 years", "Pre-1900 years"},
      {4LL, utc(632, 1, 1), utc(633, 1, 1), utc(634, 1, 1), "Pre-1000 years", "Pre-1000 years"},
      {5LL, d2021, d2021, d2021, "Escaped new line \\r\\n in field", "Escaped new line \\r\\n in field"},
      {6LL, d2021, d2021, d2021, "New line\r\nin field", "No new line"},
  };
  const auto rows = rowsOf(*r, "DateTest");
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i)
    for (int c = 0; c < expected[i].size(); ++c) {
      EXPECT_EQ(rows[i][c].metaType(), expected[i][c].metaType()) << "row " << i << " column " << c;
      EXPECT_EQ(rows[i][c], expected[i][c]) << "row " << i << " column " << c << ": "
                                            << rows[i][c].toString().toStdString();
    }
}

// A date cell holding a number Jet never writes (past the year 9999, before
// the year 100, not a number) is a damaged file, not a date to carry over;
// the first and last days Jet knows read as they are.
TEST(TableReader, JetDateOutsideJetsRangeIsADamagedFile) {
  const QByteArray original = fixtureBytes("DateTestDatabase.mdb");
  const auto storedDouble = [](double value) { return QByteArray(reinterpret_cast<const char*>(&value), 8); };
  const qsizetype at = original.indexOf(storedDouble(2958101.0));  // row 2's 9999-01-01
  ASSERT_GT(at, 0);
  const struct {
    double stored;
    QDateTime reads;  // invalid: the read fails as damaged
  } cases[] = {
      {2958465.5, utc(9999, 12, 31, 12)},
      {-657434.0, utc(100, 1, 1)},
      {2958466.0, QDateTime()},
      {-657436.0, QDateTime()},
      {1.4e98, QDateTime()},
      {-1.4e98, QDateTime()},
      {std::numeric_limits<double>::quiet_NaN(), QDateTime()},
      {std::numeric_limits<double>::infinity(), QDateTime()},
  };
  for (const auto& c : cases) {
    const QString path = damagedFile("date.mdb", QByteArray(original).replace(at, 8, storedDouble(c.stored)));
    auto r = TableReader::open(path);
    try {
      const auto rows = rowsOf(*r, "DateTest");
      EXPECT_TRUE(c.reads.isValid()) << c.stored << " read as " << rows[1][1].toString().toStdString();
      if (c.reads.isValid()) {
        EXPECT_EQ(rows[1][1], c.reads) << c.stored;
      }
    } catch (const TableReadError& e) {
      EXPECT_FALSE(c.reads.isValid()) << c.stored << ": " << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("壊れています")) << e.message().toStdString();
    }
  }
}

// Each object's properties in the catalogue are a chain of records, each
// giving its own length. A record whose length reads 0 (a stretch of the file
// cleared by a damaged disk) must not keep the read going round in circles:
// the tables read whole, as they do from the sound file. The read runs in a
// child given a time and memory limit, so that a read that never ends fails
// the test instead of stopping it.
TEST(TableReader, PropertyRecordsOfLengthZeroDoNotStopTheRead) {
  for (const auto& [name, magic, table] : {std::tuple{"DateTestDatabase.mdb", "MR2", "DateTest"},
                                           std::tuple{"nwind.mdb", "KKD", "Shippers"}}) {
    SCOPED_TRACE(name);
    QByteArray bytes = fixtureBytes(name);
    const QByteArray start(magic, 4);  // the text and its closing NUL
    int cleared = 0;
    for (qsizetype at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 4), ++cleared)
      bytes.replace(at + 4, 4, QByteArray(4, '\0'));  // the first record's length
    ASSERT_GT(cleared, 0);
    const QString path = damagedFile(name, bytes);
    const auto readAll = [](const QString& file, const char* tableName) {
      auto r = TableReader::open(file);
      return QByteArray::number(qsizetype(rowsOf(*r, tableName).size())) + " rows of " +
             r->tables().join(',').toUtf8();
    };
    const QByteArray sound = readAll(fixture(name), table);
    const QByteArray said = saidInChild([&] {
      try {
        return readAll(path, table);
      } catch (const TableReadError& e) {
        return e.message().toUtf8();
      }
    });
    EXPECT_EQ(said.toStdString(), sound.toStdString());
  }
}

// A memo whose stored length is longer than the whole file is damaged: the
// table fails with the message instead of asking for gigabytes, which ends
// the program where memory is short (here a child limited to 1 GB).
TEST(TableReader, MemoLongerThanTheFileIsADamagedFile) {
  QByteArray bytes = fixtureBytes("DateTestDatabase.mdb");
  // Row 1's memo "Hello": 7 stored bytes, kept in the row (0x80000000).
  const qsizetype at = bytes.indexOf(QByteArray("\x07\x00\x00\x80\0\0\0\0\0\0\0\0\xff\xfeHello", 19));
  ASSERT_GT(at, 0);
  bytes.replace(at, 4, QByteArray("\xff\xff\xff\xbf", 4));  // 0x3fffffff bytes, still kept in the row
  const QString path = damagedFile("memo.mdb", bytes);
  const QByteArray said = saidInChild([&] { return rowsOrMessage(path, "DateTest"); }, 1);
  EXPECT_EQ(said.toStdString(), damagedTable(path, "DateTest"));
}

// A picture stored in pieces over several pages, whose first piece names
// itself as the next (a damaged chain), fails its table as damaged instead of
// being read round the loop without end. The read runs in a child given a
// time and memory limit.
TEST(TableReader, PictureWhosePiecesLoopIsADamagedFile) {
  QByteArray bytes = fixtureBytes("nwind.mdb");
  constexpr qsizetype kPage = 2048;  // Jet 3
  int looped = 0;
  for (qsizetype page = 1; page < bytes.size() / kPage; ++page) {
    char* base = bytes.data() + page * kPage;
    if (base[0] != 1) continue;  // data pages only
    // Row 0: the piece's next place, then an OLE object's header "\x15\x1c".
    const qsizetype start = qFromLittleEndian<quint16>(base + 10) & 0x1fff;
    if (start + 6 > kPage || QByteArray(base + start + 4, 2) != QByteArray("\x15\x1c")) continue;
    qToLittleEndian<quint32>(quint32(page) << 8, base + start);
    ++looped;
  }
  ASSERT_GT(looped, 0);
  const QString path = damagedFile("looped.mdb", bytes);
  const QByteArray said = saidInChild([&] { return rowsOrMessage(path, "Employees"); });
  EXPECT_EQ(said.toStdString(), damagedTable(path, "Employees"));
}

// A table definition whose page map points where no map is (4 bytes of a
// damaged definition page) fails with the message: for the catalogue the
// file cannot be opened, for a table that table cannot be read. Read in a
// child, so that a crash fails the test instead of ending it.
TEST(TableReader, TableWithoutAPageMapIsADamagedFile) {
  const QByteArray original = fixtureBytes("DateTestDatabase.mdb");
  constexpr qsizetype kPage = 4096, kMapPlace = 55;  // Jet 4
  const auto mapLost = [&](bool catalogue) {
    QByteArray bytes = original;
    for (qsizetype page = 2; page < bytes.size() / kPage; ++page)
      if (bytes[page * kPage] == 2 && (page == 2) == catalogue)  // definition pages
        qToLittleEndian<quint32>(0x7f, bytes.data() + page * kPage + kMapPlace);  // page 0, row 127
    return damagedFile(catalogue ? "catalogue.mdb" : "tables.mdb", bytes);
  };
  const struct {
    QString path;
    QString says;
  } cases[] = {
      {mapLost(true), "%1 のテーブル一覧を読めません（ファイルが壊れています）。"},
      {mapLost(false), "%1 のテーブル DateTest を読めません（ファイルが壊れています）。"},
  };
  for (const auto& c : cases) {
    const QByteArray said = saidInChild([&] { return rowsOrMessage(c.path, "DateTest"); });
    EXPECT_EQ(QString::fromUtf8(said).toStdString(), c.says.arg(c.path).toStdString());
  }
}

TEST(TableReader, Jet3KindsCurrencySingleYesNoMemoOleAndNull) {
  auto r = TableReader::open(fixture("nwind.mdb"));
  const QStringList tables = r->tables();
  EXPECT_EQ(tables.size(), 9);
  EXPECT_TRUE(tables.contains(QString("Umsätze")));
  EXPECT_EQ(r->findTable("UMSÄTZE"), QString("Umsätze"));
  EXPECT_EQ(r->findTable("order details"), "Order Details");
  EXPECT_EQ(r->findTable("taipu"), QString());

  EXPECT_EQ(columnText(r->columns("Order Details")),
            (QStringList{k("OrderID", ColumnKind::Long), k("ProductID", ColumnKind::Long),
                         k("UnitPrice", ColumnKind::Currency), k("Quantity", ColumnKind::Integer),
                         k("Discount", ColumnKind::Single)}));
  const auto details = rowsOf(*r, "Order Details");
  ASSERT_EQ(details.size(), 2155u);
  // Currency as its exact decimal, a single as the decimal that was typed.
  EXPECT_EQ(details[0], (QVariantList{10248LL, 11LL, QString("14"), 12LL, 0.0}));
  EXPECT_EQ(details[1], (QVariantList{10248LL, 42LL, QString("9.8"), 10LL, 0.0}));
  EXPECT_EQ(details[6], (QVariantList{10250LL, 51LL, QString("42.4"), 35LL, 0.15}));

  const auto products = rowsOf(*r, "Products");
  ASSERT_EQ(products.size(), 77u);
  EXPECT_EQ(products[4], (QVariantList{5LL, "Chef Anton's Gumbo Mix", 2LL, 2LL, "36 boxes", QString("21.35"),
                                       0LL, 0LL, 0LL, true}));
  EXPECT_EQ(products[0].last(), QVariant(false));

  const auto orders = rowsOf(*r, "Umsätze");
  ASSERT_EQ(orders.size(), 830u);
  EXPECT_EQ(orders[0][3], utc(1994, 11, 16));
  EXPECT_EQ(orders[0][7], QString("12.75"));
  EXPECT_EQ(orders[2][10], QString("Montréal"));  // the file's code page, not UTF-8
  EXPECT_TRUE(orders[1][11].isNull());              // Null kept, not ""
  EXPECT_EQ(orders[1][11].metaType(), QMetaType());

  const auto employees = rowsOf(*r, "Employees");
  ASSERT_EQ(employees.size(), 9u);
  EXPECT_EQ(employees[0][15].toString(),
            "Education includes a BA in psychology from Colorado State University in 1970.  She also "
            "completed \"The Art of the Cold Call.\"  Nancy is a member of Toastmasters International.");
  EXPECT_EQ(employees[4][1], "Buchanan");
  const QString notes = employees[4][15].toString();  // a memo longer than any text column, read whole
  EXPECT_EQ(notes.size(), 448);
  EXPECT_TRUE(notes.startsWith("Steven Buchanan graduated from St. Andrews University"));
  EXPECT_TRUE(notes.endsWith("He is fluent in French."));
  EXPECT_EQ(employees[0][5], utc(1948, 12, 8));
  EXPECT_EQ(employees[0][14].toByteArray().size(), 21626);  // OLE picture
  EXPECT_TRUE(employees[1][16].isNull());
}

TEST(TableReader, WhatIsNoReadableDatabaseFailsWithAMessage) {
  const QString dir = testsupport::testFolder();
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
  };
  QFile jet(fixture("nwind.mdb"));
  jet.open(QIODevice::ReadOnly);
  const QByteArray nwind = jet.readAll();
  {
    Database db = Database::open(dir + "/real.db", {.create = true});
    db.execute("CREATE TABLE t (a TEXT)");
    Transaction tx(db);
    for (int i = 0; i < 500; ++i) db.execute("INSERT INTO t VALUES (?)", {QString(100, QChar('a' + i % 26))});
    tx.commit();
  }
  QFile real(dir + "/real.db");
  real.open(QIODevice::ReadOnly);
  const QByteArray sqlite = real.readAll();
  QDir(dir).mkdir("folder.mdb");

  const struct {
    QString path;
    const char* says;
  } cases[] = {
      {dir + "/missing.mdb", "が見つかりません"},
      {dir + "/folder.mdb", "はファイルではありません"},
      {write("empty.mdb", {}), "はデータベースではありません"},
      {write("text.mdb", "Standard text, not a database\n"), "はデータベースではありません"},
      {write("header.mdb", nwind.left(100)), "壊れています"},
      {write("cut.mdb", nwind.left(300000)), "壊れています"},
      {write("cutpage.mdb", nwind.left(40960)), "壊れています"},
      {write("cut.db", sqlite.left(sqlite.size() / 2 + 7)), "壊れています"},
      {write("header.db", sqlite.left(16)), "壊れています"},
  };
  for (const auto& c : cases) {
    try {
      auto r = TableReader::open(c.path);
      for (const QString& t : r->tables()) rowsOf(*r, t);
      ADD_FAILURE() << c.path.toStdString() << " was read";
    } catch (const TableReadError& e) {
      EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QFileInfo(c.path).fileName())) << e.message().toStdString();
    }
  }
  auto r = TableReader::open(fixture("nwind.mdb"));
  try {
    r->columns("taipu");
    ADD_FAILURE() << "unknown table read";
  } catch (const TableReadError& e) {
    EXPECT_TRUE(e.message().contains("テーブル taipu がありません")) << e.message().toStdString();
  }
}

// SQLite files of any name are read by their header, each declared kind
// giving the same values a Jet file would.
TEST(TableReader, SqliteFileUnderAJetNameReadsByKind) {
  const QString path = testsupport::testFolder() + "/dolka5.mdb";
  {
    Database db = Database::open(path, {.create = true});
    db.execute(
        "CREATE TABLE kaitori (t TEXT, m MEMO, b BYTE, i SMALLINT, l INTEGER, s SINGLE, d DOUBLE, "
        "c CURRENCY, dt DATETIME, yn YESNO, bin BLOB)");
    db.execute("INSERT INTO kaitori VALUES ('カローラ 1,500,000円', ?, 255, -32768, 2147483647, 2.5, 0.1, "
               "1234.5, '2024/02/29', 1, x'00ff')",
               {QString(70000, QChar(0x3042))});
    db.execute("INSERT INTO kaitori VALUES ('', NULL, NULL, NULL, NULL, NULL, NULL, 99999999999, "
               "'0100/01/01 23:59:59', 0, NULL)");
    db.execute("INSERT INTO kaitori (t) VALUES (NULL)");
  }
  auto r = TableReader::open(path);
  EXPECT_EQ(r->findTable("KAITORI"), "kaitori");
  EXPECT_EQ(columnText(r->columns("kaitori")),
            (QStringList{k("t", ColumnKind::Text), k("m", ColumnKind::Memo), k("b", ColumnKind::Byte),
                         k("i", ColumnKind::Integer), k("l", ColumnKind::Long), k("s", ColumnKind::Single),
                         k("d", ColumnKind::Double), k("c", ColumnKind::Currency),
                         k("dt", ColumnKind::DateTime), k("yn", ColumnKind::YesNo), k("bin", ColumnKind::Binary)}));
  const auto rows = rowsOf(*r, "kaitori");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (QVariantList{"カローラ 1,500,000円", QString(70000, QChar(0x3042)), 255LL, -32768LL,
                                   2147483647LL, 2.5, 0.1, QString("1234.5"), utc(2024, 2, 29), true,
                                   QByteArray("\x00\xff", 2)}));
  EXPECT_EQ(rows[1], (QVariantList{QString(""), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                   QVariant(), QString("99999999999"), utc(100, 1, 1, 23, 59, 59), false,
                                   QVariant()}));
  EXPECT_EQ(rows[2][0], QVariant());
  EXPECT_EQ(rows[2][9], QVariant());  // a yes/no left Null stays Null
}

// A stored date and time is read as written whatever the machine's zone:
// a time the zone's clocks skip (the hour of a change to summer time, the
// midnight some zones skip) is still that time of that day.
TEST(TableReader, SqliteDatesReadAsWrittenInEveryZone) {
  const QString path = testsupport::testFolder() + "/dolka5.mdb";
  {
    Database db = Database::open(path, {.create = true});
    db.execute("CREATE TABLE kaitori (dt DATETIME)");
    for (const char* text : {"2026/03/08 02:30:00", "2026/09/06", "2026-03-29 02:15:00", "2024/02/29"})
      db.execute("INSERT INTO kaitori VALUES (?)", {QString::fromLatin1(text)});
  }
  const QStringList written{"2026-03-08T02:30:00Z", "2026-09-06T00:00:00Z", "2026-03-29T02:15:00Z",
                            "2024-02-29T00:00:00Z"};
  const QByteArray kept = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  for (const char* zone : {"Asia/Tokyo", "UTC", "America/Los_Angeles", "America/Santiago", "Europe/Berlin"}) {
    qputenv("TZ", zone);
    ::tzset();
    QStringList read;
    for (const QVariantList& row : rowsOf(*TableReader::open(path), "kaitori"))
      read << (row[0].typeId() == QMetaType::QDateTime ? row[0].toDateTime().toString(Qt::ISODate)
                                                        : "no date: " + row[0].toString());
    EXPECT_EQ(read.join(" | ").toStdString(), written.join(" | ").toStdString()) << zone;
  }
  if (hadZone) qputenv("TZ", kept);
  else qunsetenv("TZ");
  ::tzset();
}

// A table whose values the file does not hold (a column computed by the
// file's own schema at every read, a virtual table) is refused before its
// first row: one line of schema could make every row of a small downloaded
// file a gigabyte long, and a generated column before others would shift
// the values read into the wrong columns. Plain tables beside them read as ever.
TEST(TableReader, SqliteTablesComputedAtReadAreRefused) {
  const QString path = testsupport::testFolder() + "/price.mdb";
  {
    Database db = Database::open(path, {.create = true});
    db.execute("CREATE TABLE price (ken TEXT, qty INTEGER, big TEXT GENERATED ALWAYS AS (hex(zeroblob(qty))) VIRTUAL)");
    db.execute("INSERT INTO price (ken, qty) VALUES ('東京都', 8)");
    db.execute("CREATE TABLE stored (ken TEXT, twice INTEGER GENERATED ALWAYS AS (qty * 2) STORED, qty INTEGER)");
    db.execute("INSERT INTO stored (ken, qty) VALUES ('大阪府', 3)");
    db.execute("CREATE TABLE kept (ken TEXT, qty INTEGER)");
    db.execute("INSERT INTO kept VALUES ('大阪府', 3)");
    db.execute("CREATE VIRTUAL TABLE notes USING fts5(body)");
    db.execute("INSERT INTO notes VALUES ('メモ')");
  }
  auto r = TableReader::open(path);
  for (const char* table : {"price", "stored", "notes"}) {
    SCOPED_TRACE(table);
    try {
      r->readRows(table, [](const QVariantList&) {});
      ADD_FAILURE() << "read";
    } catch (const TableReadError& e) {
      EXPECT_EQ(e.message(), QString("%1 のテーブル %2 は、ファイルにない値を計算して作る表のため読めません。").arg(path, table));
    }
    EXPECT_THROW(r->columns(table), TableReadError);
  }
  EXPECT_EQ(rowsOf(*r, "kept"), (std::vector<QVariantList>{{"大阪府", 3LL}}));
}

// Reading never writes: not the file, not a journal or lock beside it.
TEST(TableReader, ReadingLeavesTheFileAndItsFolderAlone) {
  const QString jet = copyOf("nwind.mdb");
  const QString sqlite = testsupport::testFolder() + "/old.db";
  Database::open(sqlite, {.create = true}).execute("CREATE TABLE t (a TEXT)");
  QFile::remove(sqlite + "-lock");
  const QStringList before = QDir(testsupport::testFolder()).entryList(QDir::Files);
  for (const QString& path : {jet, sqlite}) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const QDateTime modified = QFileInfo(path).lastModified();
    {
      auto r = TableReader::open(path);
      for (const QString& t : r->tables()) rowsOf(*r, t);
    }
    QFile again(path);
    again.open(QIODevice::ReadOnly);
    EXPECT_EQ(again.readAll(), bytes) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
  }
  EXPECT_EQ(QDir(testsupport::testFolder()).entryList(QDir::Files), before);
  // A file the user may only read is read all the same.
  QFile::setPermissions(jet, QFile::ReadOwner);
  EXPECT_EQ(TableReader::open(jet)->tables().size(), 9);
}
