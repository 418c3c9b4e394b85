/*
 * Checks the schema against the built template files and against fresh databases made from it. The
 * tests cover table and column lists, whole-row copies inside a family, counter ids, the error
 * numbers bad rows get, defaults, keys that ignore case, the sister product's fixtures, and that
 * list queries sort through an index. The helpers fill one row with a distinct value per column,
 * read the first row back in stored order, and copy with INSERT … SELECT *. That copy matches
 * columns by position, so a family whose column order differs fails the round trip.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/db.h"
#include "schema/ddl.h"
#include "schema/fixtures.h"
#include "schema/schema.h"
#include "testsupport/testsupport.h"

using namespace platform;
using namespace schema;

namespace {

QString templatePath(DatabaseKind kind) {
  // An unset DOLKA_BUILD_DIR leaves the path starting at "/programs/".
  return QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/programs/" + templateFileName(kind);
}

Database freshMain() {
  // makeDatabase replaces any file already there, so each test starts from empty tables.
  return fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", DatabaseKind::Main);
}

using testsupport::errorOf;

// A distinct value of the column's kind, different for each column.
QVariant sampleValue(const Column& c, int i) {
  switch (c.kind) {
    // Trimmed to the column's width, e.g. column "den_no" at index 0 gives "den0".
    case Kind::Text: return QString("%1%2").arg(c.name.left(3)).arg(i).left(c.width ? c.width : kDefaultWidth);
    case Kind::Memo: return QString("memo %1\r\n行").arg(i);
    // Odd indices give an integer above 20000000 and even ones a fraction, so exact integers and
    // doubles are both stored.
    case Kind::Number: return i % 2 ? QVariant(20000001 + i) : QVariant(0.25 + i);
    case Kind::Integer: return i;
    case Kind::YesNo: return i % 2;
    // The month is i % 12 + 1 padded to two digits: i = 13 gives "2024/02/15".
    case Kind::Date: return QString("2024/%1/15").arg(i % 12 + 1, 2, 10, QChar('0'));
    case Kind::Counter: return 1000 + i;
  }
  return {};
}

// Fills one row of `table` with a value in every column; returns the values.
QVariantList fillRow(Database& db, const QString& tableName) {
  const Table* t = findTable(DatabaseKind::Main, tableName);
  Recordset rs = db.dynaset(tableName);
  rs.addNew();
  QVariantList values;
  // Every column is written, counters included, so the list matches the schema's column order one
  // to one.
  for (int i = 0; i < int(t->columns.size()); ++i) {
    values << sampleValue(t->columns[size_t(i)], i);
    rs.setValue(t->columns[size_t(i)].name, values.last());
  }
  rs.update();
  return values;
}

QVariantList rowOf(Database& db, const QString& table) {
  // Only the first row is read; the callers keep exactly one row in the table.
  Recordset rs = db.snapshot("SELECT * FROM " + quoteName(table));
  QVariantList values;
  for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(i);
  return values;
}

// Whole-row copy, as the slip screens make it.
void copyAll(Database& db, const QString& from, const QString& to) {
  // Emptying the target first leaves it holding only the copied rows.
  db.execute("DELETE FROM " + quoteName(to));
  db.execute("INSERT INTO " + quoteName(to) + " SELECT * FROM " + quoteName(from));
}

void expectRoundTrip(const QStringList& family) {
  Database db = freshMain();
  const QVariantList original = fillRow(db, family.first());
  // For each other table, the row goes out to it, the first table is emptied, and the row comes
  // back. Both copies must equal the original, so a column out of place in either direction shows
  // as a swapped value.
  for (const QString& other : family.mid(1)) {
    copyAll(db, family.first(), other);
    db.execute("DELETE FROM " + quoteName(family.first()));
    copyAll(db, other, family.first());
    EXPECT_EQ(rowOf(db, other), original) << other.toStdString();
    EXPECT_EQ(rowOf(db, family.first()), original) << other.toStdString();
  }
}

}  // namespace

TEST(Schema, TemplatesHoldEveryTable) {
  // Every table the screens, the reports and the conversion name.
  const QStringList mainTables = {
      "ini", "mitumori", "mit_tmp", "tyumon", "tyu_tmp", "sinsya", "sin_tmp",
      "mit_op1", "mit_op2", "mit_t_op1", "mit_t_op2", "tyu_op1", "tyu_op2", "tyu_t_op1", "tyu_t_op2",
      "sin_op1", "sin_op2", "sin_t_op1", "sin_t_op2", "tax_op1", "tax_op2", "zaiko", "car", "zai_op",
      "zai_t_op", "kobutu", "kaitori", "fuzoku", "tokubetu", "syamei", "taipu", "syuuri", "tantou", "mt",
      "siire", "syohi", "jyuu", "err_list", "op"};
  const QStringList scheduleTables = {"ecar", "e2car", "fax", "Ini", "ini6", "ini7old", "karute", "kihon",
                                      "Log", "myacc", "mymemo", "resizu", "sv", "t_menu", "w_msg"};
  // Runs once for the main template and once for the schedule template.
  for (auto [kind, expected] : {std::pair{DatabaseKind::Main, mainTables},
                                std::pair{DatabaseKind::Schedule, scheduleTables}}) {
    SCOPED_TRACE(templateFileName(kind).toStdString());
    Database db = Database::open(templatePath(kind), {.readOnly = true});
    QStringList found = db.tableNames();
    // SQLite adds this table for AUTOINCREMENT columns; it is not part of the schema.
    found.removeAll("sqlite_sequence");
    for (const QString& name : expected) EXPECT_TRUE(found.contains(name, Qt::CaseInsensitive)) << name.toStdString();
    // Equal counts mean the template holds no table beyond the schema's list.
    EXPECT_EQ(found.size(), int(tables(kind).size()));
    // Compares names and their order, which the positional copies rely on.
    for (const Table& t : tables(kind)) EXPECT_EQ(db.columnNames(t.name), columnNames(t.name, kind)) << t.name.toStdString();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM " + quoteName(tables(kind).front().name)).toInt(), 0);
  }
}

TEST(Schema, ColumnsTheScreensUse) {
  // A few columns from each family, to catch a list that lost a member.
  struct Case {
    const char* table;
    QStringList columns;
  } cases[] = {
      {"mit_tmp", {"den_no", "idelfr", "l70", "t3_9", "t5_0", "t5_11", "co7_8", "t13_5", "dtp4", "Kappu", "chk9", "yobo3"}},
      {"mit_t_op2", {"den_no", "id", "na", "kin"}},
      {"zaiko", {"iden_no", "rsupo", "jiko", "t3_12", "ina3", "hanbai", "delfr", "l57", "syano"}},
      {"car", {"ruikata", "gyu9", "siyouadd", "memo"}},
      {"kobutu", {"kden_no", "t4_11", "kodate", "a_del"}},
      {"kaitori", {"aden_no", "t1_12", "rsupo", "ch5_5", "t3_7", "syoadd"}},
      {"tax_op2", {"den_no", "car12", "jib37", "jibco", "jib"}},
      {"jyuu", {"co", "na"}},
  };
  // columnNames uses the main database by default.
  for (const auto& c : cases)
    for (const QString& col : c.columns)
      EXPECT_TRUE(columnNames(c.table).contains(col)) << c.table << "." << col.toStdString();
  EXPECT_TRUE(columnNames("ecar", DatabaseKind::Schedule).contains("ValidPeriodExpirdateA"));
  EXPECT_TRUE(columnNames("ruikata", DatabaseKind::Maintenance).contains("suu_me"));
  EXPECT_TRUE(columnNames("nothing").isEmpty());
}

TEST(Schema, SlipRowsCopyBetweenAllSixTablesUnchanged) {
  const QStringList slipTables = {"mit_tmp", "mitumori", "tyu_tmp", "tyumon", "sin_tmp", "sinsya"};
  // All six slip tables must list mit_tmp's columns in the same order.
  for (const QString& t : slipTables) EXPECT_EQ(columnNames(t), columnNames("mit_tmp")) << t.toStdString();
  expectRoundTrip(slipTables);
}

TEST(Schema, OptionLinesCopyBetweenAllTwelveTablesUnchanged) {
  // mit_t_op1 is added again by the loop; removeDuplicates brings the list back to twelve.
  QStringList lineTables = {"mit_t_op1"};
  for (const char* family : {"mit", "tyu", "sin"})
    for (const char* kind : {"op1", "op2", "t_op1", "t_op2"}) lineTables << QString("%1_%2").arg(family, kind);
  lineTables.removeDuplicates();
  ASSERT_EQ(lineTables.size(), 12);
  expectRoundTrip(lineTables);
  // The repair lines copy between their saved and work tables the same way.
  expectRoundTrip({"zai_t_op", "zai_op"});
}

TEST(Schema, NewOptionLinesGetIdsAboveEveryEarlierOne) {
  Database db = freshMain();
  fixtures::addRow(db, "mit_op1", {{"den_no", "000001"}, {"id", 40}, {"na", "ナビ"}, {"kin", 98000}});
  // The copy carries id 40 into the work table.
  copyAll(db, "mit_op1", "tyu_t_op1");
  fixtures::addRow(db, "tyu_t_op1", {{"den_no", "000001"}, {"na", "マット"}});
  // A row written without an id gets one above the highest held: 40 + 1.
  EXPECT_EQ(db.scalar("SELECT max(id) FROM tyu_t_op1").toInt(), 41);
  db.execute("DELETE FROM tyu_t_op1");
  fixtures::addRow(db, "tyu_t_op1", {{"den_no", "000002"}, {"na", "バイザー"}});
  // After every row is deleted the counter still goes on to 42, not back to 1.
  EXPECT_EQ(db.scalar("SELECT id FROM tyu_t_op1").toInt(), 42);
  // Lines of different slips may carry the same id in the saved tables.
  copyAll(db, "mit_op1", "tyu_t_op1");
  db.execute("INSERT INTO tyu_op1 SELECT * FROM tyu_t_op1");
  // The saved line table has no key, so copying the same line twice keeps both rows.
  db.execute("INSERT INTO tyu_op1 SELECT * FROM tyu_t_op1");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM tyu_op1 WHERE id = 40").toInt(), 2);
}

TEST(Schema, ErrorsOnTheSystemsTables) {
  Database db = freshMain();
  fixtures::addRow(db, "mitumori", {{"den_no", "000001"}, {"t3_9", "プリウス"}});
  fixtures::addRow(db, "tax_op1", {{"co", "ab"}, {"na", "普通車"}});
  struct Case {
    const char* what;
    QString table;
    fixtures::Values values;
    int number;
  } cases[] = {
      {"slip number taken", "mitumori", {{"den_no", "000001"}}, dberr::DuplicateKey},
      {"preset code differing in case", "tax_op1", {{"co", "AB"}}, dberr::DuplicateKey},
      {"customer name of 31 characters", "mitumori", {{"den_no", "000002"}, {"t3_2", QString(31, QChar(0x5c71))}}, dberr::TextTooLong},
      {"option line of 19 characters", "mit_t_op1", {{"na", QString(19, 'x')}}, dberr::TextTooLong},
      {"ledger code of 3 characters", "fuzoku", {{"co", "123"}}, dberr::TextTooLong},
      {"slip without number", "mitumori", {{"t3_9", "x"}}, dberr::NullInKey},
      {"yes/no set to Null", "mit_tmp", {{"Kappu", QVariant()}}, dberr::NullNotAllowed},
      {"text in an amount", "mit_tmp", {{"t5_1", "abc"}}, dberr::TypeMismatch},
      {"date not yyyy/mm/dd", "mit_tmp", {{"mdate", "5/3/2024"}}, dberr::TypeMismatch},
      {"unknown column", "mit_tmp", {{"t99", 1}}, dberr::ItemNotFound},
  };
  // Each case is checked through the error number that errorOf returns from the call.
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { fixtures::addRow(db, c.table, c.values); }), c.number) << c.what;
  // Every failing write left no row behind in mit_tmp.
  EXPECT_EQ(db.scalar("SELECT count(*) FROM mit_tmp").toInt(), 0);
  // Thirty characters fit, also full-width ones.
  EXPECT_NO_THROW(fixtures::addRow(db, "mitumori", {{"den_no", "000003"}, {"t3_2", QString(30, QChar(0x5c71))}}));
}

TEST(Schema, DefaultsAndExactAmounts) {
  Database db = freshMain();
  fixtures::addRow(db, "mit_tmp", {{"den_no", "000001"}, {"t5_1", 20000001}, {"t10_2", 4.5}});
  fixtures::addRow(db, "zaiko", {{"den_no", "500001"}, {"hanbai", 123456789012.0}});
  Recordset slip = db.dynaset("mit_tmp");
  // Yes/no columns read 0 in a new row that never set them.
  EXPECT_EQ(slip.integer("idelfr"), 0);
  EXPECT_EQ(slip.integer("Kappu"), 0);
  EXPECT_EQ(slip.integer("chk1"), 0);
  EXPECT_EQ(slip.number("t5_1"), 20000001.0);
  EXPECT_EQ(slip.number("t10_2"), 4.5);
  EXPECT_TRUE(slip.isNull("t5_2"));  // a number never written stays empty
  EXPECT_TRUE(slip.isNull("dtp2"));
  Recordset stock = db.dynaset("zaiko");
  EXPECT_EQ(stock.integer("delfr"), 0);
  // A twelve-digit amount must come back exactly.
  EXPECT_EQ(stock.number("hanbai"), 123456789012.0);
}

TEST(Schema, SettingsKeysIgnoreCase) {
  Database db = freshMain();
  // ini has no key, so the repeated System_DenNo row is accepted.
  fixtures::addRow(db, "ini", {{"ini_co", "System_Bg"}, {"ini_na", "1"}});
  fixtures::addRow(db, "ini", {{"ini_co", "System_DenNo"}, {"ini_na", "1"}});
  fixtures::addRow(db, "ini", {{"ini_co", "System_DenNo"}, {"ini_na", "1"}});  // no unique key
  EXPECT_EQ(db.scalar("SELECT ini_na FROM ini WHERE ini_co = ?", {"system_bg"}).toString(), "1");
  // The update matches both duplicate rows through a key written in another case.
  EXPECT_EQ(db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = ?", {"7", "SYSTEM_DENNO"}), 2);
}

TEST(Schema, FixturesOfTheSisterProduct) {
  const QString folder = testsupport::testFolder();
  Database maint = fixtures::makeDatabase(folder + "/meka7dat.mdb", DatabaseKind::Maintenance);
  fixtures::addRow(maint, "tokui", {{"co", "0001"}, {"na", "山田 太郎"}, {"mail", "600-8001"}}, DatabaseKind::Maintenance);
  fixtures::addRow(maint, "syaryo", {{"co", "京都300あ1234"}, {"siyouna", "山田 太郎"}, {"nagasa", 445}},
                   DatabaseKind::Maintenance);
  Database postal = fixtures::makeDatabase(folder + "/yuubin7.mdb", DatabaseKind::Postal);
  fixtures::addRow(postal, "yuubin", {{"co", "6008001"}, {"ken", "京都府"}, {"si", "京都市下京区"}, {"mati", "真町"}},
                   DatabaseKind::Postal);
  // Both files are closed before being opened again for reading.
  maint.close();
  postal.close();

  Database readMaint = Database::open(folder + "/meka7dat.mdb", {.readOnly = true});
  Recordset cars = readMaint.snapshot("SELECT * FROM syaryo WHERE siyouna LIKE ? ESCAPE '\\'", {likeContaining("山田")});
  ASSERT_EQ(cars.count(), 1);
  EXPECT_EQ(cars.number("nagasa"), 445);
  EXPECT_EQ(Database::open(folder + "/yuubin7.mdb").scalar("SELECT mati FROM yuubin WHERE co = ?", {"6008001"}).toString(),
            "真町");
  // Writing an unknown column is refused by addRow's schema check with ItemNotFound.
  EXPECT_EQ(errorOf([&] {
              Database db = Database::open(folder + "/yuubin7.mdb");
              fixtures::addRow(db, "yuubin", {{"zip", "1"}}, DatabaseKind::Postal);
            }),
            dberr::ItemNotFound);
}

TEST(Schema, SavedSlipsReadInNumberOrderThroughTheirIndex) {
  Database db = freshMain();
  for (const char* table : {"mitumori", "tyumon", "sinsya"}) {
    SCOPED_TRACE(table);
    // The numbers differ in length and one is not a number, so text order and number order
    // disagree.
    for (const QString number : {"000002", "000010", "1000000", "000001", "abc"})
      fixtures::addRow(db, table, {{"den_no", number}});
    const QString order = " ORDER BY " + numberOrderTerms("den_no", "DESC");
    QStringList plan;
    Recordset steps = db.snapshot("EXPLAIN QUERY PLAN SELECT den_no, t3_9 FROM " + QString(table) + order);
    for (; !steps.eof(); steps.moveNext()) plan << steps.text("detail");
    // In SQLite's query plan, "USING INDEX" with no "TEMP B-TREE" means the sort is read from an
    // index rather than done in a separate sort step.
    EXPECT_TRUE(plan.join('\n').contains("USING INDEX")) << plan.join('\n').toStdString();
    EXPECT_FALSE(plan.join('\n').contains("TEMP B-TREE")) << plan.join('\n').toStdString();

    QStringList numbers;
    for (Recordset rs = db.snapshot("SELECT den_no FROM " + QString(table) + order); !rs.eof(); rs.moveNext())
      numbers << rs.text("den_no");
    // Number order, largest first, with the non-number text last.
    EXPECT_EQ(numbers, (QStringList{"1000000", "000010", "000002", "000001", "abc"}));
  }
}

TEST(Schema, ListsReadTheirOrderThroughAnIndex) {
  Database db = freshMain();
  // Each query has the shape of one listOrders entry: zaiko's filter on delfr, kobutu's two
  // orders, and kaitori's order on adate. The last query reads on from a given adate and rowid.
  const char* queries[] = {
      "SELECT t1_1, hanbai, idate, iden_no, rowid FROM zaiko WHERE delfr = 0 ORDER BY idate, iden_no, rowid",
      "SELECT t1_1, kdate, kden_no, rowid FROM kobutu ORDER BY kdate, kden_no, rowid",
      "SELECT t1_1, kdate, kden_no, rowid FROM kobutu WHERE a_del = 0 ORDER BY kdate, kden_no, rowid",
      "SELECT aden_no, t3_2, adate, rowid FROM kaitori ORDER BY adate, rowid",
      "SELECT aden_no, t3_2, adate, rowid FROM kaitori WHERE adate >= '2020/01/01' AND (adate > '2020/01/01' "
      "OR rowid > 5) ORDER BY adate, rowid",
  };
  for (const char* query : queries) {
    SCOPED_TRACE(query);
    QStringList plan;
    for (Recordset steps = db.snapshot(QString("EXPLAIN QUERY PLAN ") + query); !steps.eof(); steps.moveNext())
      plan << steps.text("detail");
    EXPECT_TRUE(plan.join('\n').contains("USING INDEX")) << plan.join('\n').toStdString();
    EXPECT_FALSE(plan.join('\n').contains("TEMP B-TREE")) << plan.join('\n').toStdString();
  }
}
