// Each key that changes the record commits once, with everything it does
// (the new record after a save, the option totals, the picture column), and
// a key whose commit fails leaves the database and the screen as they were
// before it.
#include <gtest/gtest.h>

#include "newcarrecordwindow.h"
#include "testsupport/commitcounter.h"

namespace {

namespace mb = platform::mb;
using testsupport::CommitCounter;
using testsupport::msgBoxes;

class NewCarKeyCommitsTest : public newcartest::NewCarWindowTest {
 protected:
  // Writes that break a deferred rule the engine checks only at the commit:
  // every write into `table` makes the key's commit fail.
  void failCommitsWriting(const QString& table) {
    db().execute("PRAGMA foreign_keys = ON");
    db().execute("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)");
    db().execute("CREATE TABLE guard_child (id INTEGER REFERENCES guard_parent (id) DEFERRABLE INITIALLY DEFERRED)");
    for (const char* event : {"INSERT", "DELETE"})
      db().execute(QStringLiteral("CREATE TRIGGER guard_%1 AFTER %1 ON %2 BEGIN INSERT INTO guard_child VALUES (1); END")
                       .arg(QLatin1String(event), table));
  }
  void allowCommits() {
    for (const char* event : {"INSERT", "DELETE"}) db().execute(QStringLiteral("DROP TRIGGER guard_%1").arg(QLatin1String(event)));
    db().execute("DELETE FROM guard_child");
  }
};

// F12 on a new record and on a loaded one, F3, F2 and F9: one commit each,
// the questions answered first.
TEST_F(NewCarKeyCommitsTest, EachKeyCommitsOnce) {
  start();
  CommitCounter commits(db());
  type("Text3(9)", "ノート");
  commits.taken();

  struct Case {
    const char* what;
    Qt::Key key;
    QString pick;
    std::initializer_list<int> answers;
    int records;
  };
  const Case cases[] = {
      {"F12 on a new record", Qt::Key_F12, {}, {}, 1},
      {"F3", Qt::Key_F3, "900001", {mb::Yes}, 1},
      {"F12 on a loaded record", Qt::Key_F12, {}, {}, 1},
      {"F3 again", Qt::Key_F3, "900001", {mb::Yes}, 1},
      {"F2", Qt::Key_F2, {}, {mb::Ok, mb::Yes}, 1},
      {"F12 on the copy", Qt::Key_F12, {}, {}, 2},
      {"F3 for F9", Qt::Key_F3, "900001", {mb::Yes}, 2},
      {"F9", Qt::Key_F9, {}, {mb::Yes}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picked = c.pick;
    msgBoxes().reset();
    msgBoxes().queueAnswers(c.answers);
    key(c.key);
    EXPECT_EQ(commits.taken(), 1);
    EXPECT_EQ(count("sinsya"), c.records);
  }
}

// A box typed into and not left when F9 or F2 is pressed: its write goes
// into the key's one commit, after the questions.
TEST_F(NewCarKeyCommitsTest, TheBoxLeftGoesIntoTheKeysCommit) {
  start();
  saveAs("ノート");
  CommitCounter commits(db());
  struct Case {
    const char* what;
    Qt::Key key;
    std::initializer_list<int> answers;
    const char* number;
  };
  const Case cases[] = {{"F2", Qt::Key_F2, {mb::Ok, mb::Yes}, "900002"}, {"F9", Qt::Key_F9, {mb::Yes}, "900002"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadRecord("900001");
    typeInto("Text3(10)", "特別仕様");
    commits.taken();
    msgBoxes().queueAnswers(c.answers);
    key(c.key);
    EXPECT_EQ(commits.taken(), 1);
    EXPECT_EQ(text("Label999"), c.number);
  }
}

// F3 answered No: the list only reads; the box left is written once.
TEST_F(NewCarKeyCommitsTest, ReadingTheListWritesNothing) {
  start();
  saveAs("ノート");
  CommitCounter commits(db());
  typeInto("Text3(9)", "セレナ");  // typed, the box not yet left
  commits.taken();
  picked = "900001";
  msgBoxes().queueAnswers({mb::No});
  key(Qt::Key_F3);
  EXPECT_EQ(listed, QStringList{"900001"});
  EXPECT_EQ(commits.taken(), 1);
  EXPECT_EQ(db().scalar("SELECT t3_9 FROM sin_tmp").toString(), "セレナ");
  EXPECT_EQ(text("Text3(9)"), "セレナ");
  EXPECT_EQ(count("sinsya"), 1);
}

// The commit of F12 fails: no record, the counter and the work row as
// before, the typed record still on the screen; the next F12 stores it.
TEST_F(NewCarKeyCommitsTest, AFailedCommitLeavesTheStateBeforeTheKey) {
  start();
  type("Text3(9)", "ノート");
  type("Text5(1)", "2500000");
  failCommitsWriting("sinsya");
  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_FALSE(msgBoxes().texts().isEmpty());
  EXPECT_EQ(count("sinsya"), 0);
  EXPECT_EQ(counter(), "900001");
  EXPECT_EQ(text("Label999"), "900001");
  EXPECT_EQ(text("Text3(9)"), "ノート");
  EXPECT_EQ(text("Text5(1)"), "2,500,000");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);

  allowCommits();
  key(Qt::Key_F12);
  EXPECT_EQ(count("sinsya"), 1);
  EXPECT_EQ(db().scalar("SELECT t3_9 || '/' || t5_1 FROM sinsya").toString(), "ノート/2500000");
  EXPECT_EQ(counter(), "900002");
  EXPECT_EQ(text("Label999"), "900002");
}

// F9 whose commit fails keeps the loaded record, stored and shown.
TEST_F(NewCarKeyCommitsTest, AFailedDeleteCommitKeepsTheLoadedRecord) {
  start();
  saveAs("ノート");
  loadRecord("900001");
  failCommitsWriting("sinsya");
  msgBoxes().queueAnswers({mb::Yes});
  key(Qt::Key_F9);
  EXPECT_EQ(count("sinsya"), 1);
  EXPECT_EQ(text("Label999"), "900001");
  EXPECT_EQ(text("Text3(9)"), "ノート");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::Edit);
  EXPECT_EQ(db().scalar("SELECT den_no FROM sin_tmp").toString(), "900001");
}

}  // namespace
