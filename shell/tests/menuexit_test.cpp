/*
 * Tests MenuExit, which runs when the menu closes. It saves the window geometry and, only while no
 * screen is running, resets the handshake, counts exits toward a database compaction and may start
 * the automatic backup before closing. The clock is fixed so that today is always kToday. exitMenu
 * passes a compaction callback that only counts, while tests that build MenuExit(window) without
 * one exercise the real compaction of dolka5.mdb.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/settings.h"
#include "shell/menuexit.h"
#include "shell_fixture.h"

using namespace shell;
using namespace shelltest;

namespace {

const QString kToday = "2025/04/01";

class MenuExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installDefaults();
    // A fixed now makes each run see the same day, matching kToday.
    platform::setFixedNow(QDateTime(QDate(2025, 4, 1), QTime(18, 30)));
  }
  // Runs the exit with a compaction that only counts.
  void exitMenu() {
    // The callback records the path and counts calls, so no database file is touched.
    MenuExit exit(window, [this](const QString& path) {
      compactedPath = path;
      ++compactions;
    });
    exit.run();
  }
  RecordingWindow window;
  int compactions = 0;
  QString compactedPath;
};

}  // namespace

// PackSuu counts exits and PackMax is the limit. Once the count reaches the limit (8 of 8, 5 over
// 3, 1 of 1), the database is compacted and the count goes back to 1; below it, 7 becomes 8. A
// limit that is 0, empty, non-numeric or negative leaves the count alone; an unreadable count with
// a valid limit becomes 1 without compaction.
TEST_F(MenuExitTest, CompactionSchedule) {
  struct Case {
    const char* packMax;
    const char* packSuu;
    bool compacts;
    const char* after;
  } cases[] = {
      {"8", "7", false, "8"},   {"8", "8", true, "1"},   {"3", "5", true, "1"},
      {"1", "1", true, "1"},    {"0", "9", false, "9"},  {"", "9", false, "9"},
      {"x", "9", false, "9"},   {"-2", "9", false, "9"}, {"8", "", false, "1"},
      {"8", "abc", false, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PackMax " << c.packMax << ", PackSuu " << c.packSuu);
    regSave(common::RegKey::PackMax, c.packMax);
    regSave(common::RegKey::PackSuu, c.packSuu);
    regSave(common::RegKey::Rreturn, "Menu");
    compactions = 0;
    window.calls.clear();
    exitMenu();
    EXPECT_EQ(compactions, c.compacts ? 1 : 0);
    EXPECT_EQ(regGet(common::RegKey::PackSuu), c.after);
    if (c.compacts) {
      EXPECT_EQ(compactedPath, dataFolder() + "/dolka5.mdb");
      // mid(1, 4) skips the geometry call; a compaction shows busy and progress, then idle, before
      // the close.
      EXPECT_EQ(window.calls.mid(1, 4),
                (QStringList{"busy", "progress", "progress closed", "idle"}));
    }
    EXPECT_EQ(window.calls.back(), "close");
  }
}

TEST_F(MenuExitTest, EveryExitStepInOrder) {
  fakeProgram("autobackup");
  // Start holds a key but Rreturn is Menu, so the exit treats no screen as running.
  regSave(common::RegKey::Start, "estimate");  // the last screen started
  regSave(common::RegKey::PackSuu, "8");
  exitMenu();
  EXPECT_EQ(window.calls,
            (QStringList{"geometry", "busy", "progress", "progress closed", "idle", "close"}));
  EXPECT_EQ(regGet(common::RegKey::Start), "Start");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  // min=1 means the backup program was started minimised.
  EXPECT_EQ(ranNote("autobackup"), "min=1") << "started minimised";
  // The backup day becomes today once the backup has started.
  EXPECT_EQ(regGet(common::RegKey::BackupDate), kToday);
  EXPECT_TRUE(messageTexts().isEmpty());
}

// The compaction counter and the backup day that cannot be written are
// reported; the exit goes on.
TEST_F(MenuExitTest, LostRegistryWritesAreReported) {
  fakeProgram("autobackup");
  regSave(common::RegKey::PackSuu, "3");
  {
    // With the registry read-only, the PackSuu and BackupDate writes each fail and get a box, in
    // that order; the backup still starts and the window still closes.
    ReadOnlyRegistry readOnly;
    exitMenu();
  }
  EXPECT_EQ(messageTexts(), (QStringList{"75\rレジストリーに書き込めません。 Dolka53\\PackSuu",
                                         "75\rレジストリーに書き込めません。 Dolka53\\BackupDate"}));
  for (const auto& call : testsupport::msgBoxes().calls()) EXPECT_EQ(call.title, "終了_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "3");
  EXPECT_EQ(ranNote("autobackup"), "min=1");
  EXPECT_EQ(window.calls.back(), "close");
}

// Rreturn holding a screen's key marks it running, so the exit saves geometry and ends, touching
// no handshake value, counter, compaction or backup.
TEST_F(MenuExitTest, WhileAScreenRunsOnlyTheGeometryIsSaved) {
  fakeProgram("autobackup");
  regSave(common::RegKey::Start, "estimate");
  regSave(common::RegKey::Rreturn, "estimate");
  regSave(common::RegKey::PackSuu, "8");
  exitMenu();
  EXPECT_EQ(window.calls, (QStringList{"geometry", "end"}));
  EXPECT_EQ(regGet(common::RegKey::Start), "estimate");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "8");
  EXPECT_EQ(compactions, 0);
  EXPECT_FALSE(ran("autobackup", 300));
  EXPECT_TRUE(regGet(common::RegKey::BackupDate).isEmpty());
}

// Be_Ta True turns the backup off. With DayBackup True, the backup runs only when BackupDate is
// not today. 40 or 98 generations start it, 99 gives two boxes and no start, and 0 or empty start
// nothing without a box.
TEST_F(MenuExitTest, AutomaticBackupRules) {
  struct Case {
    const char* name;
    const char* beta;
    const char* generations;
    const char* dayBackup;
    const char* lastDate;  // BackupDate before; nullptr: absent
    bool starts;
    QStringList messages;
  } cases[] = {
      {"defaults, first exit of the day", "False", "40", "True", nullptr, true, {}},
      {"second exit of the day", "False", "40", "True", "2025/04/01", false, {}},
      {"a later day", "False", "40", "True", "2025/03/31", true, {}},
      {"every exit when not daily", "False", "40", "False", "2025/04/01", true, {}},
      {"backup off", "True", "40", "True", nullptr, false, {}},
      {"98 generations", "False", "98", "True", nullptr, true, {}},
      {"99 generations",
       "False",
       "99",
       "True",
       nullptr,
       false,
       {"バックアップ回数が多すぎます", "バックアップが出来ません"}},
      {"no generations", "False", "0", "True", nullptr, false, {}},
      {"generations empty", "False", "", "True", nullptr, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run folder for each case, so a run recorded by an earlier case is not seen.
    QDir(runFolder()).removeRecursively();
    QDir().mkpath(runFolder());
    fakeProgram("autobackup");
    testsupport::msgBoxes().reset();
    window.calls.clear();
    regSave(common::RegKey::Be_Ta, c.beta);
    regSave(common::RegKey::BackUp, c.generations);
    regSave(common::RegKey::DayBackup, c.dayBackup);
    if (c.lastDate)
      regSave(common::RegKey::BackupDate, c.lastDate);
    else
      platform::deleteSetting("KTW", "Dolka53", "BackupDate");
    regSave(common::RegKey::PackSuu, "1");
    exitMenu();
    EXPECT_EQ(ran("autobackup", c.starts ? 3000 : 300), c.starts);
    EXPECT_EQ(messageTexts(), c.messages);
    // BackupDate becomes today only when the backup started; otherwise it keeps its earlier value
    // or stays absent.
    EXPECT_EQ(regGet(common::RegKey::BackupDate), c.starts ? kToday : QString(c.lastDate ? c.lastDate : ""));
    EXPECT_EQ(window.calls.back(), "close");
    // PackSuu 1 becomes 2 in every case, so the backup decision never affects the counter.
    EXPECT_EQ(regGet(common::RegKey::PackSuu), "2") << "every exit past the handshake counts";
  }
}

TEST_F(MenuExitTest, AMissingBackupProgramIsReportedAndTheDayStaysOpen) {
  regSave(common::RegKey::BackupDate, "2025/03/31");
  // No autobackup program exists here, so a box reports it and BackupDate stays old, letting the
  // next exit try again.
  exitMenu();
  EXPECT_EQ(messageTexts(), QStringList{"バックアップ　プログラムなし "});
  EXPECT_EQ(regGet(common::RegKey::BackupDate), "2025/03/31");
  EXPECT_EQ(window.calls.back(), "close");
}

TEST_F(MenuExitTest, TheDatabaseKeepsItsRowsThroughCompaction) {
  const QString path = dataFolder() + "/dolka5.mdb";
  {
    // Keys run from Key_000 to Key_199; deleting those at or above Key_020 leaves 20 rows of 500
    // characters and free space for compaction to reclaim.
    auto db = platform::Database::open(path, {.create = true});
    db.execute("CREATE TABLE ini(ini_co TEXT PRIMARY KEY, ini_na TEXT)");
    platform::Transaction tx(db);
    for (int i = 0; i < 200; ++i)
      db.execute("INSERT INTO ini VALUES(?, ?)",
                 {QString("Key_%1").arg(i, 3, 10, QChar('0')), QString(500, QChar('x'))});
    db.execute("DELETE FROM ini WHERE ini_co >= 'Key_020'");
    tx.commit();
  }
  const qint64 before = QFileInfo(path).size();
  regSave(common::RegKey::PackSuu, "8");
  // The backup is off, so the absent backup program raises no box.
  regSave(common::RegKey::Be_Ta, "True");
  MenuExit(window).run();
  EXPECT_TRUE(messageTexts().isEmpty());
  // A smaller file shows that the compaction reclaimed the space.
  EXPECT_LT(QFileInfo(path).size(), before);
  EXPECT_FALSE(QFile::exists(dataFolder() + "/tmpdat.mdb"));
  auto db = platform::Database::open(path, {.readOnly = true});
  EXPECT_EQ(db.scalar("SELECT count(*) FROM ini").toInt(), 20);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM ini WHERE ini_na = ?", {QString(500, 'x')}).toInt(),
            20);
  // PackSuu resets to 1 after the compaction.
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "1");
}

TEST_F(MenuExitTest, AFailedCompactionIsReportedAndTheExitGoesOn) {
  const QString path = dataFolder() + "/dolka5.mdb";
  {
    auto db = platform::Database::open(path, {.create = true});
    db.execute("CREATE TABLE ini(ini_co TEXT PRIMARY KEY, ini_na TEXT)");
    db.execute("INSERT INTO ini VALUES('System_DenNo', '000123')");
  }
  // The file's bytes are kept to prove the failed compaction left it untouched.
  const QByteArray original = [&] {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  fakeProgram("autobackup");
  regSave(common::RegKey::PackSuu, "8");
  {
    // Another program still has the database open.
    auto holder = platform::Database::open(path, {.exclusive = true});
    MenuExit(window).run();
  }
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  const auto& box = testsupport::msgBoxes().calls()[0];
  EXPECT_EQ(box.title, "最適化中 ﾌﾟﾛｼｰｼﾞｬｰ");
  // The box text starts with the FileInUse code followed by a carriage return.
  EXPECT_TRUE(box.text.startsWith(QString::number(platform::dberr::FileInUse) + "\r"))
      << box.text.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original);
  EXPECT_TRUE(ran("autobackup")) << "the backup still starts";
  // PackSuu still resets to 1 even though the compaction failed.
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "1");
  EXPECT_EQ(window.calls,
            (QStringList{"geometry", "busy", "progress", "progress closed", "idle", "close"}));
}
