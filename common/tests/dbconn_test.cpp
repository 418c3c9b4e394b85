/*
 * Exercises the startup database routines. F_Env and F_Open open the main database and FY_Open the
 * schedule one, openSisterLink opens the sister product's maintenance and postal files when the
 * link setting is on, and DBGetF, DBWritF and DBAddF read and write the ini table. Each SetUp
 * clears the shared module state, builds fresh files in the test folder and points the registry at
 * them. A failed open is expected to show two boxes, the first titled with the routine name and
 * the second with advice, and to request exactly one program end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "frame_fixture.h"
#include "schema/fixtures.h"
#include "platform/settings.h"
#include "testsupport/commitcounter.h"
#include "testsupport/testsupport.h"

using namespace common;
using schema::DatabaseKind;
using testsupport::msgBoxes;

namespace {

// Expected when the link is off and SeibiErrMsg is "True"; with any other SeibiErrMsg value
// nothing is shown.
const QString kLinkNeeded = QStringLiteral(
    "メカリオンとの連動設定が必要です。\r\n\r\nこの、メッセージは、初期設定で停止できます。");
// The second box after an unknown sister version; the link is then switched off, but the program
// carries on.
const QString kSwitchOff = QStringLiteral("ファイルエラー！　メカリオンを切り離します。");

class DbConnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The database module is global, so open handles and flags from an earlier test would
    // otherwise carry into this one.
    resetDbModule();
    data = testsupport::testFolder() + "/data";
    sister = testsupport::testFolder() + "/meka";
    QDir().mkpath(sister);
    // These names are where the open routines look under AppDatPath, as MainOpensWithPicturePath
    // shows by opening with nothing else set.
    frametest::makeMainDatabaseAt(data + "/dolka5.mdb");
    schema::fixtures::makeDatabase(data + "/dolka5yot.mdb", DatabaseKind::Schedule);
    regSave(common::RegKey::AppDatPath, data);
    // PicPath is built from this setting with a trailing slash added, for example data + "/pic/".
    regSave(common::RegKey::PicturePath, data + "/pic");
  }
  void TearDown() override { resetDbModule(); }

  // The flags let a case leave out either sister file. The Meka74Maint AppDatPath setting is where
  // the link looks for both files.
  void makeSister(bool maintenance, bool postal) {
    platform::saveSetting(kRegApp, "Meka74Maint", "AppDatPath", sister);
    if (maintenance) schema::fixtures::makeDatabase(sister + "/meka7dat.mdb", DatabaseKind::Maintenance);
    if (postal) schema::fixtures::makeDatabase(sister + "/yuubin7.mdb", DatabaseKind::Postal);
  }

  // With the link switched on, the start's open of the sister files fails as
  // a missing or damaged file does: two boxes, the link switched off for the
  // next start, the program ended.
  void expectTheStartEndsWithoutTheLink() {
    msgBoxes().reset();
    // These are the settings under which openSisterLink tries the files. "7.4" is the only version
    // accepted here, while "", "7.5" and "7.40" are refused.
    regSave(common::RegKey::Seibi, "True");
    regSave(common::RegKey::SeibiVer, "7.4");
    const int before = ends.ends();
    EXPECT_FALSE(openSisterLink());
    // The recorder keeps counting across SetUp calls, so the count is compared with the value
    // taken just before.
    EXPECT_EQ(ends.ends(), before + 1);
    ASSERT_EQ(msgBoxes().calls().size(), 2u);
    EXPECT_EQ(msgBoxes().calls()[0].title, "FS_Open ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(msgBoxes().calls()[1].text.startsWith("整備データベースを確認してください。"));
    // Writing the setting back to "False" is what lets the next start skip the link instead of
    // failing again.
    EXPECT_EQ(regGet(common::RegKey::Seibi), "False");
  }

  QString data, sister;
  // Records program ends instead of exiting, so a failing open can be counted and the run goes on.
  frametest::EndRecorder ends;
};

TEST_F(DbConnTest, MainOpensWithPicturePath) {
  // F_Env records its step name in the module for later error reports.
  F_Env();
  EXPECT_EQ(dbModule().StepName, "F-Open 環境設定");
  ASSERT_TRUE(F_Open());
  EXPECT_TRUE(MainDb().isOpen());
  EXPECT_FALSE(dbModule().SeibiOn);
  EXPECT_EQ(dbModule().PicPath, data + "/pic/");
  ASSERT_TRUE(FY_Open());
  EXPECT_TRUE(YotDb().isOpen());
  F_Close();
  EXPECT_FALSE(MainDb().isOpen());
  // A clean open neither ends the program nor shows any box.
  EXPECT_EQ(ends.ends(), 0);
  EXPECT_TRUE(msgBoxes().calls().empty());
}

namespace {

// Opening with Truncate leaves a zero-length file once f is closed at scope end. The ASSERT
// returns only from this helper.
void emptyFile(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

// The old file is removed first so create makes a fresh database holding only an unrelated table.
// The engine opens it, but the system's tables are absent.
void foreignDatabase(const QString& path) {
  QFile::remove(path);
  platform::Database::open(path, {.create = true}).execute("CREATE TABLE notes (body TEXT)");
}

}  // namespace

TEST_F(DbConnTest, FailedOpensShowTwoBoxesAndEnd) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::function<bool()> open;
    // firstTitle names the failing routine; secondText is the advice line that the second box
    // starts with.
    QString firstTitle, secondText;
  } cases[] = {
      {"missing main file", [&] { regSave(common::RegKey::HanPathName, data + "/none.mdb"); }, F_Open,
       "F_Open ﾌﾟﾛｼｰｼﾞｬｰ", "データベースを確認してください。"},
      {"empty HanPathName", [&] { regSave(common::RegKey::HanPathName, ""); }, F_Open, "F_Open ﾌﾟﾛｼｰｼﾞｬｰ",
       "データベースを確認してください。"},
      {"flag not a Boolean", [&] { regSave(common::RegKey::Odoptions, "yes"); }, F_Open, "F_Open ﾌﾟﾛｼｰｼﾞｬｰ",
       "データベースを確認してください。"},
      {"missing schedule file", [&] { QFile::remove(data + "/dolka5yot.mdb"); }, FY_Open,
       "FY_Open ﾌﾟﾛｼｰｼﾞｬｰ", "予定データベースを確認してください。"},
      // Files the engine opens without a word, but that hold none of the system's tables.
      {"zero-length main file", [&] { emptyFile(data + "/dolka5.mdb"); }, F_Open, "F_Open ﾌﾟﾛｼｰｼﾞｬｰ",
       "データベースを確認してください。"},
      {"main file of another program", [&] { foreignDatabase(data + "/dolka5.mdb"); }, F_Open,
       "F_Open ﾌﾟﾛｼｰｼﾞｬｰ", "データベースを確認してください。"},
      {"zero-length schedule file", [&] { emptyFile(data + "/dolka5yot.mdb"); }, FY_Open,
       "FY_Open ﾌﾟﾛｼｰｼﾞｬｰ", "予定データベースを確認してください。"},
  };
  // SetUp is rerun for each case so one case's damage never carries into the next; the fixture's
  // TearDown runs only once, after the loop.
  for (auto& c : cases) {
    SetUp();
    msgBoxes().reset();
    const int before = ends.ends();
    c.spoil();
    EXPECT_FALSE(c.open()) << c.what;
    EXPECT_EQ(ends.ends(), before + 1) << c.what;
    ASSERT_EQ(msgBoxes().calls().size(), 2u) << c.what;
    EXPECT_EQ(msgBoxes().calls()[0].title, c.firstTitle) << c.what;
    EXPECT_EQ(msgBoxes().calls()[1].title, "データベースオープン");
    // Every failure, whatever its cause, gets a critical second box ending in the same
    // missing-or-broken line.
    EXPECT_EQ(msgBoxes().calls()[1].icon, platform::mb::Critical);
    EXPECT_EQ(msgBoxes().calls()[1].text,
              c.secondText + "\r\n\r\nファイルが無いか、壊れています。") << c.what;
  }
}

// A database another program holds exclusively (a compaction or a restore
// on another machine that shares the data folder) is neither missing nor
// broken: the second box says it is in use and what to do.
TEST_F(DbConnTest, ADatabaseHeldElsewhereIsReportedInUse) {
  const struct {
    const char* what;
    QString file;
    std::function<bool()> open;
    QString firstTitle, secondText;
  } cases[] = {
      {"main", "dolka5.mdb", F_Open, "F_Open ﾌﾟﾛｼｰｼﾞｬｰ", "データベースを確認してください。"},
      {"schedule", "dolka5yot.mdb", FY_Open, "FY_Open ﾌﾟﾛｼｰｼﾞｬｰ", "予定データベースを確認してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    msgBoxes().reset();
    // The exclusive handle lives until the end of this iteration, so the open routine meets a held
    // file. It is released before the next SetUp rewrites the files.
    const platform::Database elsewhere = platform::Database::open(data + "/" + c.file, {.exclusive = true});
    EXPECT_FALSE(c.open());
    ASSERT_EQ(msgBoxes().calls().size(), 2u);
    EXPECT_EQ(msgBoxes().calls()[0].title, c.firstTitle);
    // A file held elsewhere is reported under number 3045, unlike the missing or broken cases.
    EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("3045\r"));
    EXPECT_EQ(msgBoxes().calls()[1].text,
              c.secondText + "\r\n\r\n他のプログラムで使用中です。しばらく待ってから、もう一度起動してください。");
  }
}

namespace {

// While it lives, this thread is held to the files' permissions as a clerk's
// account is: a test run as root would read any file otherwise.
class HeldToPermissions {
 public:
  // Reads the thread's capabilities into saved_ and sets a copy without CAP_DAC_OVERRIDE and
  // CAP_DAC_READ_SEARCH in the effective set. Both bits are below 32, so they sit in the first
  // data word.
  HeldToPermissions() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
    held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, held);
  }
  // Putting the saved set back gives the thread its full rights again once the open is over.
  ~HeldToPermissions() { syscall(SYS_capset, &header_, saved_); }
  HeldToPermissions(const HeldToPermissions&) = delete;
  HeldToPermissions& operator=(const HeldToPermissions&) = delete;

 private:
  // Version 3 uses two data structs, which together cover 64 capability bits; pid 0 means the
  // calling thread.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

void setMode(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }

}  // namespace

// The first box names what is wrong with the main file: a file that is there
// is never reported as missing.
TEST_F(DbConnTest, TheFirstBoxSaysWhyTheMainFileDidNotOpen) {
  // 3024 is expected only when the file or its folder is absent; 3051 is expected when the file
  // exists but permissions stop the open.
  const QString notFound = QStringLiteral("3024\rデータベースファイルが見つかりません。");
  const QString cannotOpen = QStringLiteral("3051\rデータベースファイルを開けません。アクセス権を確認してください。");
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
    QString firstText;
  } cases[] = {
      {"missing", [&] { QFile::remove(data + "/dolka5.mdb"); }, [] {}, notFound},
      {"missing folder", [&] { regSave(common::RegKey::HanPathName, data + "/none/dolka5.mdb"); }, [] {}, notFound},
      {"unreadable", [&] { setMode(data + "/dolka5.mdb", 0); }, [&] { setMode(data + "/dolka5.mdb", 0600); },
       cannotOpen},
      {"written but not read", [&] { setMode(data + "/dolka5.mdb", 0200); },
       [&] { setMode(data + "/dolka5.mdb", 0600); }, cannotOpen},
      {"folder not to be entered", [&] { setMode(data, 0); }, [&] { setMode(data, 0700); }, cannotOpen},
      {"empty", [&] { emptyFile(data + "/dolka5.mdb"); }, [] {},
       QStringLiteral("3049\rシステムのデータベースではありません。(ini がありません)")},
      {"not a database",
       [&] {
         QFile junk(data + "/dolka5.mdb");
         ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
         // Non-empty content that is not a database gets a different 3049 text from the empty
         // file, which is reported as lacking the ini table.
         junk.write(QByteArray(4096, 'x'));
       },
       [] {}, QStringLiteral("3049\rデータベースファイルが壊れているか、データベースではありません。")},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.spoil();
    msgBoxes().reset();
    {
      // The reduced rights cover only the open, so spoiling, mending and the next SetUp run with
      // the thread's usual rights.
      HeldToPermissions held;
      EXPECT_FALSE(F_Open());
    }
    // Modes are restored before the ASSERTs below, because a failing ASSERT returns at once and
    // would otherwise leave the file or folder locked for later cases.
    c.mend();
    ASSERT_EQ(msgBoxes().calls().size(), 2u);
    EXPECT_EQ(msgBoxes().calls()[0].title, "F_Open ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(msgBoxes().calls()[0].text, c.firstText);
    EXPECT_EQ(msgBoxes().calls()[1].text,
              "データベースを確認してください。\r\n\r\nファイルが無いか、壊れています。");
  }
}

TEST_F(DbConnTest, ExclusiveMainRefusesASecondOpen) {
  // With Odoptions "True", F_Open holds the main file exclusively, so any further open throws
  // DbError.
  regSave(common::RegKey::Odoptions, "True");
  ASSERT_TRUE(F_Open());
  auto other = [&] { return platform::Database::open(data + "/dolka5.mdb"); };
  EXPECT_THROW(other(), platform::DbError);
}

TEST_F(DbConnTest, LinkOffNeverOpensAndMessageFollowsSetting) {
  makeSister(true, true);
  regSave(common::RegKey::Seibi, "False");
  F_Env();
  ASSERT_TRUE(F_Open());
  // With the link off, openSisterLink succeeds without touching the sister files.
  ASSERT_TRUE(openSisterLink());
  EXPECT_FALSE(dbModule().SeibiOn);
  EXPECT_FALSE(linkReady());
  // No box is expected while SeibiErrMsg is anything but "True".
  EXPECT_TRUE(msgBoxes().calls().empty()) << "SeibiErrMsg is not True";

  regSave(common::RegKey::SeibiErrMsg, "True");
  F_Env();
  EXPECT_FALSE(linkReady());
  // The same link-off state now gives exactly one critical box with the link message.
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, kLinkNeeded);
  EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Critical);
}

TEST_F(DbConnTest, LinkOpensBothSisterDatabases) {
  makeSister(true, true);
  regSave(common::RegKey::Seibi, "True");
  regSave(common::RegKey::SeibiVer, "7.4");
  ASSERT_TRUE(F_Open());
  ASSERT_TRUE(openSisterLink());
  EXPECT_TRUE(dbModule().SeibiOn);
  EXPECT_FALSE(dbModule().SeibiOpenErr);
  EXPECT_TRUE(SeibiDb().isOpen());
  EXPECT_TRUE(YubDb().isOpen());
  EXPECT_TRUE(linkReady());
  // A successful link leaves the setting at "True".
  EXPECT_EQ(regGet(common::RegKey::Seibi), "True");
}

TEST_F(DbConnTest, UnknownSisterVersionSwitchesTheLinkOffAndGoesOn) {
  makeSister(true, true);
  // The version is compared as text, so "7.40" is refused even though its number equals 7.4.
  for (const QString version : {"", "7.5", "7.40"}) {
    resetDbModule();
    msgBoxes().reset();
    regSave(common::RegKey::Seibi, "True");
    regSave(common::RegKey::SeibiVer, version);
    // A wrong version returns true: two boxes and the link switched off, but no program end, as
    // the count after the loop confirms.
    ASSERT_TRUE(openSisterLink());
    EXPECT_EQ(msgBoxes().texts(),
              (QStringList{"メカリオンのバージョンを指定して下さい。", kSwitchOff}));
    EXPECT_EQ(regGet(common::RegKey::Seibi), "False");
    EXPECT_FALSE(dbModule().SeibiOn);
  }
  EXPECT_EQ(ends.ends(), 0);
}

TEST_F(DbConnTest, MissingSisterFileEndsAndTheNextStartRunsWithoutLink) {
  // Each round leaves one sister file out: maintenance true means only the maintenance file
  // exists, false means only the postal file.
  for (bool maintenance : {false, true}) {
    SetUp();
    // Both files are removed first so only the file makeSister creates this round is present.
    QFile::remove(sister + "/meka7dat.mdb");
    QFile::remove(sister + "/yuubin7.mdb");
    makeSister(maintenance, !maintenance);
    expectTheStartEndsWithoutTheLink();

    // The saved setting is now "False", so the next start opens nothing and shows nothing.
    resetDbModule();  // the next start
    msgBoxes().reset();
    ASSERT_TRUE(openSisterLink());
    EXPECT_TRUE(msgBoxes().calls().empty());
    EXPECT_FALSE(dbModule().SeibiOn);
  }
}

// An empty file where the sister product's database or its postal codes
// should be opens with the engine but holds nothing the link reads: it takes
// the path of a damaged file, and is left as it was.
TEST_F(DbConnTest, EmptySisterFileEndsAsADamagedOne) {
  for (const char* empty : {"meka7dat.mdb", "yuubin7.mdb"}) {
    SCOPED_TRACE(empty);
    SetUp();
    makeSister(true, true);
    QFile::remove(sister + "/" + empty);
    QFile file(sister + "/" + empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    expectTheStartEndsWithoutTheLink();
    EXPECT_FALSE(dbModule().SeibiOn);
    // The empty file is left as it was, not recreated or repaired.
    EXPECT_EQ(QFileInfo(sister + "/" + empty).size(), 0);
  }
}

// The sister product's file may hold a view whose query never ends where a
// table of the link stands: a read of it is given up after a while, with a
// message, and the program goes on.
TEST_F(DbConnTest, AnEndlessReadOfTheSisterFilesIsGivenUp) {
  makeSister(true, true);
  {
    auto db = platform::Database::open(sister + "/meka7dat.mdb");
    db.execute("DROP TABLE tokui");
    // The recursive view has no stop, so ORDER BY must read every row before returning any. LIMIT
    // 50 cannot end the read, and only the abandonment can.
    db.execute(
        "CREATE VIEW tokui AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
        "SELECT printf('%07d', n) AS co, '' AS kn, '' AS na, '' AS mail, '' AS addres01, '' AS addres02, "
        "'' AS tel1, '' AS tel3, '' AS tel4 FROM r");
  }
  regSave(common::RegKey::Seibi, "True");
  regSave(common::RegKey::SeibiVer, "7.4");
  ASSERT_TRUE(F_Open());
  ASSERT_TRUE(openSisterLink());
  ASSERT_TRUE(dbModule().SeibiOn);
  const auto started = std::chrono::steady_clock::now();
  // The read is given up with QueryAbandoned; the time check below requires this within a minute.
  EXPECT_EQ(testsupport::errorOf([] { SeibiDb().snapshot("SELECT co FROM tokui ORDER BY co LIMIT 50"); }),
            platform::dberr::QueryAbandoned);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
  // Without ORDER BY, LIMIT 1 stops after the first row, and printf('%07d', 1) gives "0000001". A
  // read after the abandoned one still works on the same handle.
  EXPECT_EQ(SeibiDb().scalar("SELECT co FROM tokui LIMIT 1").toString(), "0000001") << "the next read goes on";
}

class IniTest : public DbConnTest {
 protected:
  void SetUp() override {
    DbConnTest::SetUp();
    // The ini routines work on the main database, so every IniTest starts with it open.
    ASSERT_TRUE(F_Open());
  }
  int rowsOf(const QString& key) {
    return MainDb().scalar("SELECT COUNT(*) FROM ini WHERE ini_co = ?", {key}).toInt();
  }
};

TEST_F(IniTest, ReadWriteAndAdd) {
  using common::IniKey;
  EXPECT_EQ(DBGetF(IniKey::System_Seibi), "");
  // DBWritF only writes rows that exist: for an absent key it returns false and adds nothing,
  // unlike DBAddF.
  EXPECT_FALSE(DBWritF(IniKey::System_Seibi, "1"));
  EXPECT_EQ(rowsOf("System_Seibi"), 0);

  MainDb().execute("INSERT INTO ini (ini_co, ini_na) VALUES ('system_bg', '1')");
  // The lowercase row is found and overwritten, not joined by a second row.
  ASSERT_TRUE(DBAddF(IniKey::System_Bg, "12632256"));
  EXPECT_EQ(DBGetF(IniKey::System_Bg), "12632256") << "keys ignore case";
  ASSERT_TRUE(DBAddF(IniKey::System_Bg, "255"));
  EXPECT_EQ(rowsOf("System_Bg"), 1);
  EXPECT_TRUE(DBWritF(IniKey::System_Bg, "0"));
  EXPECT_EQ(DBGetF(IniKey::System_Bg), "0");

  // A row whose ini_na is null reads as empty and shows no box.
  MainDb().execute("INSERT INTO ini (ini_co) VALUES ('Tuumon_Tantousya')");
  EXPECT_EQ(DBGetF(IniKey::Tuumon_Tantousya), "");
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(IniTest, DoubledKeysWriteEveryRowOrOnlyTheFirst) {
  using common::IniKey;
  MainDb().execute("INSERT INTO ini (ini_co, ini_na) VALUES ('kobutu_Color', '1'), ('kobutu_Color', '2')");
  auto values = [] {
    return MainDb().scalar("SELECT group_concat(ini_na, ',') FROM ini WHERE ini_co = 'kobutu_Color' ORDER BY rowid")
        .toString();
  };
  // DBAddF overwrites only the first of the doubled rows in rowid order, giving "5,2".
  ASSERT_TRUE(DBAddF(IniKey::kobutu_Color, "5"));
  EXPECT_EQ(values(), "5,2");
  // DBWritF writes every matching row, giving "7,7".
  ASSERT_TRUE(DBWritF(IniKey::kobutu_Color, "7"));
  EXPECT_EQ(values(), "7,7");
}

// Writing the value a row holds already commits nothing, and still answers
// that the key was written; a value that differs only in case is written.
TEST_F(IniTest, TheValueAlreadyThereIsNotWrittenAgain) {
  using common::IniKey;
  MainDb().execute("INSERT INTO ini (ini_co, ini_na) VALUES ('System_System_no1', '-99'), ('Syokiti_Kappu', 'true')");
  testsupport::CommitCounter commits(MainDb());
  // Writing a value equal to the stored one still returns true but takes no commit and adds no
  // row.
  EXPECT_TRUE(DBWritF(IniKey::System_System_no1, "-99"));
  EXPECT_TRUE(DBAddF(IniKey::System_System_no1, "-99"));
  EXPECT_EQ(commits.taken(), 0);
  EXPECT_EQ(rowsOf("System_System_no1"), 1);
  // "True" differs from the stored "true" only in case, yet it is written, with one commit.
  EXPECT_TRUE(DBWritF(IniKey::Syokiti_Kappu, "True"));
  EXPECT_EQ(commits.taken(), 1);
  EXPECT_EQ(MainDb().scalar("SELECT ini_na FROM ini WHERE ini_co = 'Syokiti_Kappu'").toString(), "True");
  EXPECT_TRUE(DBAddF(IniKey::System_Bg, "1"));  // no row: added
  EXPECT_EQ(rowsOf("System_Bg"), 1);
}

TEST_F(IniTest, ApostrophesInValuesTouchOnlyTheirOwnRow) {
  using common::IniKey;
  DBAddF(IniKey::MyCompany_MyName, "a");
  DBAddF(IniKey::MyCompany_MyTel, "b");
  // The value carries an apostrophe and a WHERE fragment; it must be stored as plain text in its
  // own row while the MyTel row keeps "b".
  const QString hostile = "x' WHERE ini_co = 'MyCompany_MyTel";
  ASSERT_TRUE(DBWritF(IniKey::MyCompany_MyName, hostile));
  EXPECT_EQ(DBGetF(IniKey::MyCompany_MyName), hostile);
  EXPECT_EQ(DBGetF(IniKey::MyCompany_MyTel), "b");
  // The % and _ characters are stored and read back exactly as given.
  ASSERT_TRUE(DBAddF(IniKey::MyCompany_Kyoten, "%_'"));
  EXPECT_EQ(DBGetF(IniKey::MyCompany_Kyoten), "%_'");
}

TEST_F(IniTest, FailuresShowTheRoutineBox) {
  // With the main database closed, each routine fails and shows one box titled with its own name,
  // three in call order. DBGetF's text starts with the key name and a space.
  F_Close();
  EXPECT_EQ(DBGetF(common::IniKey::System_DenNo), "");
  EXPECT_FALSE(DBWritF(common::IniKey::System_DenNo, "1"));
  EXPECT_FALSE(DBAddF(common::IniKey::System_DenNo, "1"));
  ASSERT_EQ(msgBoxes().calls().size(), 3u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "DBGetF ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("System_DenNo "));
  EXPECT_EQ(msgBoxes().calls()[1].title, "DBWritF ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(msgBoxes().calls()[2].title, "DBAddF ﾌﾟﾛｼｰｼﾞｬｰ");
}

}  // namespace
