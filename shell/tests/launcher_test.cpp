/*
 * Runs the launcher's start sequence against the fixture's registry, database and program folder.
 * Each test checks which LauncherEnd comes back, which message boxes appear, which registry values
 * change and whether setup or mainmenu is started. Refusals come first. After them come the
 * first-start notice and the hand-over to setup, unreadable settings, the unfinished-conversion
 * mark, the login password and its hashing, the menu hand-over and the ini colour defaults.
 * Results are read through shown(), msgBoxes(), reg() and ran(). Table-driven tests call SetUp and
 * TearDown by hand for each case, so every case starts fresh.
 */
#include <QDirIterator>

#include "common/conversionmark.h"
#include "common/ini.h"
#include "launcher_fixture.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "shell/launcher.h"
#include "shell/launcher_notice.h"

using namespace shell;
using launchertest::LauncherFixture;
using platform::mb::Critical;
using platform::mb::Information;
using testsupport::msgBoxes;

namespace {

// The box texts are compared as whole strings, so their spacing and half-width kana must match
// exactly.
const QString kSetupBox = "セットアップ処理を実行します。";
const QString kTaxWarning = "環境設定にて、種別割名称を保存して下さい。";
const QString kWrongPassword = "ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !";

class LauncherTest : public LauncherFixture {
 protected:
  // The notice as the user answers it: nothing (the window closed), はい or いいえ.
  enum class Answer { None, Yes, No };
  // The notice hook counts each opening and reports it through noticeOpened(), then answers Yes or
  // No through noticeAnswered() unless the answer is None. Because the lambda captures this, the
  // Launcher must not outlive the fixture.
  Launcher launcher(Answer answer = Answer::No) {
    return Launcher([this, answer] {
      ++notices;
      noticeOpened();
      if (answer != Answer::None) noticeAnswered(answer == Answer::Yes);
    });
  }
  // Counts notice openings; a test resets it by hand when it loops over cases.
  int notices = 0;
};

QString reg(const QString& key) { return testsupport::registryValue(key); }

}  // namespace

// Each refusal must end the start with a single box, before the notice, before SetUp is written
// and before setup is run.
TEST_F(LauncherTest, RefusalsComeBeforeAnythingElse) {
  // Two CR-LF pairs put one blank line between the first and second parts of a box text.
  const QString twoLines = "\r\n\r\n";
  const struct {
    const char* what;
    QString folder, shortDate;
    bool secondCopy;
    LauncherEnd end;
    QString text, title;
    int icon;
  } cases[] = {
      {"root folder", "/", "", false, LauncherEnd::DriveRoot,
       "当社ソフトは、ルートフォルダーでの使用は出来ません。" + twoLines +
           "一度削除し、ルートフォルダー以外の場所にインストールをお願いします。",
       "インストール先　エラー", Critical},
      {"8-character date", "", "yyyy/M/d", false, LauncherEnd::ShortDate,
       "2024/1/5  Windows の日付設定を確認して下さい。" + twoLines + "日付表示は、yyyy/MM/dd です。",
       "日付確認", Critical},
      {"hyphen as fifth", "", "yyyy-MM-dd", false, LauncherEnd::ShortDate,
       "2024-01-05  Windows の日付設定を確認して下さい。" + twoLines + "日付表示は、yyyy/MM/dd です。",
       "日付確認", Critical},
      {"second copy", "", "", true, LauncherEnd::AlreadyRunning,
       "　  　既に起動されています。" + twoLines + "詳細は、タスクバーを確認してください。", "起動中",
       Information},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    msgBoxes().reset();
    // With msi set to True the notice would open next, so notices staying at 0 shows that each
    // refusal stopped the start before it.
    common::regSave(common::RegKey::msi, "True");  // the notice would come next
    // An empty folder leaves the fixture's program folder in place, so only the root case changes
    // it.
    if (!c.folder.isEmpty()) platform::setProgramFolder(c.folder);
    platform::setShortDateFormat(c.shortDate);
    // The lock is acquired only in the second-copy case; in the others it stays unacquired and
    // blocks nothing.
    platform::InstanceLock first;
    if (c.secondCopy) { ASSERT_TRUE(first.acquire(kLauncherKey)); }

    EXPECT_EQ(launcher().start(), c.end);
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text, c.text);
    EXPECT_EQ(msgBoxes().calls()[0].title, c.title);
    EXPECT_EQ(msgBoxes().calls()[0].icon, c.icon);
    EXPECT_EQ(notices, 0);
    // SetUp stays empty and Start keeps the value Start, so no refused start has marked itself as
    // set up or handed over.
    EXPECT_EQ(reg("SetUp"), "");
    EXPECT_EQ(reg("Start"), "Start");
    // Restores the fixture's program folder, so that the root folder from the first case cannot
    // refuse the cases after it.
    platform::setProgramFolder(programs);
  }
  EXPECT_FALSE(ran("setup", 200));
}

// Answer::Yes keeps the notice (NoticeKept, ON) and runs no setup. Answer::No stores OFF and hands
// over to setup. A notice closed unanswered leaves Fast_Msg empty, because opening cleared it.
// With msi False and no program folder the notice never opens, so the pre-stored ON stays.
TEST_F(LauncherTest, FirstStartNoticeAndHandOverToSetup) {
  const struct {
    const char* what;
    QString msi, appPrgPath;
    Answer answer;
    int notices;
    LauncherEnd end;
    QString fastMsg;
  } cases[] = {
      {"notice answered はい", "True", "x", Answer::Yes, 1, LauncherEnd::NoticeKept, "ON"},
      {"notice answered いいえ", "True", "x", Answer::No, 1, LauncherEnd::SetUpStarted, "OFF"},
      // An answer left from an earlier start is forgotten when the notice opens.
      {"notice closed unanswered", "True", "x", Answer::None, 1, LauncherEnd::SetUpStarted, ""},
      {"program folder not set", "False", "", Answer::Yes, 0, LauncherEnd::SetUpStarted, "ON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp and TearDown are called by hand for each case, on top of the pair gtest runs around
    // the body, so every case gets fresh settings and folders.
    SetUp();
    common::regSave(common::RegKey::msi, c.msi);
    common::regSave(common::RegKey::AppPrgPath, c.appPrgPath);
    // ON is stored first, so each case shows whether the notice cleared it, rewrote it or never
    // touched it.
    common::regSave(common::RegKey::Fast_Msg, "ON");
    notices = 0;
    Launcher l = launcher(c.answer);
    EXPECT_EQ(l.start(), c.end);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(reg("Fast_Msg"), c.fastMsg);
    EXPECT_FALSE(common::MainDb().isOpen()) << "no database before setup has run";
    EXPECT_EQ(reg("Start"), "Start");
    // Only a hand-over to setup writes SetUp=True and shows the setup box, with icon 0 and the
    // setup title.
    if (c.end == LauncherEnd::SetUpStarted) {
      EXPECT_EQ(reg("SetUp"), "True");
      EXPECT_EQ(shown(), QStringList{kSetupBox});
      EXPECT_EQ(msgBoxes().calls()[0].title, "ドルカリオ　Ver5.3");
      EXPECT_EQ(msgBoxes().calls()[0].icon, 0);
      EXPECT_TRUE(ran("setup"));
    } else {
      EXPECT_EQ(reg("SetUp"), "");
      EXPECT_TRUE(shown().isEmpty());
      EXPECT_FALSE(ran("setup", 300));
    }
    TearDown();
  }
}

// An unreadable registry reads as empty, which looks like a first start: the
// launcher must stop with its message, not hand over to setup.
TEST_F(LauncherTest, UnreadableRegistryIsNotTakenForAFirstStart) {
  // Overwrites the main settings file with a first line followed by a NUL, a control byte and
  // stray text, so that reading it fails.
  const QString file = common::mainSectionFile();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray("msi=False\n\0\x01garbage", 19));
  f.close();
  // Answer::Yes would answer the notice if it opened; notices staying at 0 proves that the start
  // stopped before it.
  EXPECT_EQ(launcher(Answer::Yes).start(), LauncherEnd::SettingsUnreadable);
  EXPECT_EQ(shown(), QStringList{"レジストリーを読み込めません。\r\n\r\n" + file});
  // The unreadable-settings box carries kLauncherKey as its title, and its text ends with the path
  // of the failed file.
  EXPECT_EQ(msgBoxes().calls()[0].title, kLauncherKey);
  EXPECT_EQ(notices, 0);
  EXPECT_FALSE(ran("setup", 300));
  EXPECT_FALSE(common::MainDb().isOpen());
}

// A conversion killed half-way left its mark in the data folder: the start
// says so, forgets the installation's folders as a failed conversion does
// and hands over to setup, never to the menu. Settings that cannot be
// removed keep the mark and end the start.
TEST_F(LauncherTest, AConversionLeftHalfWayGoesBackToSetup) {
  const QString unfinished =
      "コンバートが未完了のため、ドルカ５３のデータを削除します。\r\n\r\n　　ドルカ５３、セットアップを行って下さい。";
  const QString data = testsupport::testFolder() + "/data";
  // The mark is an empty file in the data folder; its presence alone is what is checked.
  const QString mark = data + "/.dolka53-convert-unfinished";
  // The read-only case runs first; the mark it leaves is removed at the end of each pass.
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    SetUp();
    common::regSave(common::RegKey::AppDatPath, data);
    common::regSave(common::RegKey::AppPath, programs);
    // The temporary QFile creates the empty mark and closes it at the end of the statement.
    QFile(mark).open(QIODevice::WriteOnly);
    // Read-only settings make the clearing of the installation folders fail, and that failure has
    // to keep the mark and end with ConversionUnfinished.
    platform::setSettingsReadOnly(!writable);
    const LauncherEnd end = launcher().start();
    // Writing is allowed again right after start(), so that reg(), the mark removal and TearDown
    // can run.
    platform::setSettingsReadOnly(false);
    EXPECT_FALSE(common::MainDb().isOpen());
    EXPECT_FALSE(ran("mainmenu", 300));
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().front(), unfinished);
    EXPECT_EQ(msgBoxes().calls()[0].icon, Critical);
    if (writable) {
      EXPECT_EQ(end, LauncherEnd::SetUpStarted);
      EXPECT_EQ(shown(), (QStringList{unfinished, kSetupBox}));
      // In the writable case all three folder values are emptied, the mark is deleted and setup
      // runs after the setup box.
      for (const char* key : {"AppPrgPath", "AppDatPath", "AppPath"}) EXPECT_EQ(reg(key), "") << key;
      EXPECT_FALSE(QFile::exists(mark));
      EXPECT_TRUE(ran("setup"));
    } else {
      EXPECT_EQ(end, LauncherEnd::ConversionUnfinished);
      EXPECT_EQ(msgBoxes().calls().back().title, "Form_Load ﾌﾟﾛｼｰｼﾞｬｰ");
      EXPECT_TRUE(QFile::exists(mark));
      EXPECT_FALSE(ran("setup", 300));
    }
    QFile::remove(mark);
    TearDown();
  }
}

// The mark of a conversion still running (setup started it; the clerk starts
// the system meanwhile) is that run's own: the start leaves the settings and
// the mark alone and goes on as on any other day.
TEST_F(LauncherTest, AConversionStillRunningKeepsItsMarkAndTheSettings) {
  // Unlike the test above, the mark here has a live owner: the lock held on kConversionProgram for
  // the data folder.
  const QString data = testsupport::testFolder() + "/data";
  const QString mark = data + "/.dolka53-convert-unfinished";
  common::regSave(common::RegKey::AppDatPath, data);
  common::regSave(common::RegKey::AppPath, programs);
  // An empty password lets the start go straight on to the menu, so MenuStarted shows that the
  // mark stopped nothing.
  setIni("System_Password", "");
  QFile(mark).open(QIODevice::WriteOnly);
  platform::InstanceLock conversion;
  ASSERT_TRUE(conversion.acquire(common::kConversionProgram, data));

  EXPECT_EQ(launcher().start(), LauncherEnd::MenuStarted);
  EXPECT_EQ(shown(), QStringList());
  EXPECT_EQ(reg("AppDatPath"), data);
  // AppPrgPath reads back as the programs folder, so the settings were left as they were.
  EXPECT_EQ(reg("AppPrgPath"), programs);
  EXPECT_TRUE(QFile::exists(mark));
  EXPECT_FALSE(ran("setup", 300));
}

TEST_F(LauncherTest, MissingSetupProgramIsReported) {
  // An empty program folder value sends the start toward setup; with setup removed, the setup box
  // comes first and the missing-program box second.
  common::regSave(common::RegKey::AppPrgPath, "");
  removeProgram("setup");
  EXPECT_EQ(launcher().start(), LauncherEnd::SetUpMissing);
  EXPECT_EQ(shown(), (QStringList{kSetupBox, "setup.exe セットアップ　プログラムが有りません"}));
  EXPECT_EQ(msgBoxes().calls()[1].title, "ドルカリオ　Ver5.3");
}

// Each empty or absent tax name adds one warning box before the menu starts, and without a
// password no login is asked for.
TEST_F(LauncherTest, WithoutPasswordTheMenuStartsAtOnceAfterTheTaxNameWarnings) {
  const struct {
    QVariant tax1, tax2;  // invalid: no row
    int warnings;
  } cases[] = {{"自動車税", "軽自動車税", 0}, {"", "軽自動車税", 1}, {QVariant(), "", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warnings);
    SetUp();
    setIni("System_Password", "");
    // All Syokiti_Na6_ rows are deleted first, so an invalid QVariant in a case really means that
    // the row is absent.
    db.execute("DELETE FROM ini WHERE ini_co LIKE 'Syokiti_Na6_%'");
    if (c.tax1.isValid()) setIni("Syokiti_Na6_1", c.tax1);
    if (c.tax2.isValid()) setIni("Syokiti_Na6_2", c.tax2);

    EXPECT_EQ(launcher().start(), LauncherEnd::MenuStarted);
    // QStringList(n, text) builds n copies, so the warnings must come as exactly that many
    // identical boxes.
    EXPECT_EQ(shown(), QStringList(c.warnings, kTaxWarning));
    for (const auto& box : msgBoxes().calls()) {
      EXPECT_EQ(box.title, "環境設定");
      EXPECT_EQ(box.icon, Critical);
    }
    EXPECT_EQ(reg("Start"), "mainmenu");
    // Starting the menu writes Start but leaves Rreturn at its fixture value.
    EXPECT_EQ(reg("Rreturn"), "Menu") << "never touched";
    EXPECT_TRUE(ran("mainmenu"));
    TearDown();
  }
}

TEST_F(LauncherTest, PasswordMustMatchExactlyAndTheWindowWaitsForever) {
  setIni("System_Password", "Himitu");
  Launcher l = launcher();
  // None means start() stopped at the login window; from there each answer is given through ok().
  ASSERT_EQ(l.start(), LauncherEnd::None) << "the login window is shown";
  EXPECT_TRUE(l.login().needed());
  // A difference in case, a leading or trailing space, a missing character or an empty entry is
  // each refused with the same box.
  for (const char* typed : {"himitu", "HIMITU", "Himitu ", " Himitu", "Himit", ""}) {
    SCOPED_TRACE(typed);
    msgBoxes().reset();
    EXPECT_EQ(l.ok(QString::fromUtf8(typed)), LauncherEnd::None);
    ASSERT_EQ(shown(), QStringList{kWrongPassword});
    EXPECT_EQ(msgBoxes().calls()[0].title, "ﾛｸﾞｵﾝ");
    EXPECT_EQ(msgBoxes().calls()[0].icon, 0);
  }
  // Ten more wrong tries still return None: the window never gives up, and Start stays unchanged.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(l.ok("wrong"), LauncherEnd::None);
  EXPECT_EQ(reg("Start"), "Start");
  EXPECT_FALSE(ran("mainmenu", 200));

  msgBoxes().reset();
  EXPECT_EQ(l.ok("Himitu"), LauncherEnd::MenuStarted);
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(reg("Start"), "mainmenu");
  EXPECT_TRUE(ran("mainmenu"));
}

// A password from older data is replaced by its hash at the first start,
// and so are the older passwords of its history; neither the database file,
// the registry nor a message holds any of them afterwards.
TEST_F(LauncherTest, PasswordNeverStaysInTheClear) {
  const QString secret = "Kagi7Secret", older = "Older0Kagi";
  setIni("System_Password", secret);
  // A history row, keyed with the PsSet_ prefix, holds the current password in ini_na and an older
  // one in ini_mna; both must be hashed away.
  schema::fixtures::addRow(db, "ini", {{"ini_co", "PsSet_2020/01/01_10:00:00"}, {"ini_na", secret}, {"ini_mna", older}});

  QString stored;
  {
    Launcher l = launcher();
    ASSERT_EQ(l.start(), LauncherEnd::None);
    // The value is read right after start(), before any login, so the hashing happens at start and
    // not at the first correct entry.
    stored = iniValues("System_Password").value(0);
    EXPECT_TRUE(stored.startsWith("pbkdf2$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(secret));
    // This differs from the secret only in the case of one letter, so it is refused even when
    // checked against the hash.
    EXPECT_EQ(l.ok("Kagi7secret"), LauncherEnd::None);
    EXPECT_EQ(l.ok(secret), LauncherEnd::MenuStarted);
    // A successful login does not rewrite the stored hash or add a second row.
    EXPECT_EQ(iniValues("System_Password"), QStringList{stored}) << "one row, rewritten once";
    // The database module is reset so that the next Launcher opens the database again from its
    // file.
    common::resetDbModule();
  }
  {
    // The next start accepts the same password through the hash.
    Launcher again = launcher();
    ASSERT_EQ(again.start(), LauncherEnd::None);
    EXPECT_EQ(iniValues("System_Password"), QStringList{stored});
    EXPECT_EQ(again.ok(secret), LauncherEnd::MenuStarted);
    common::resetDbModule();
  }
  db = platform::Database();
  for (const QString& kept : {secret, older}) {
    SCOPED_TRACE(kept.toStdString());
    const QByteArray utf8 = kept.toUtf8();
    // The UTF-16 form is two bytes per QChar; for example, the ten-character Older0Kagi gives a
    // 20-byte pattern, searched for next to the UTF-8 bytes.
    const QByteArray utf16(reinterpret_cast<const char*>(kept.utf16()), kept.size() * 2);
    for (const QString& text : shown()) EXPECT_FALSE(text.contains(kept)) << text.toStdString();
    // Every file under the test folder is scanned, hidden files and subfolders included: the
    // database, the settings and anything else written there.
    QDirIterator files(testsupport::testFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile f(files.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
      const QByteArray bytes = f.readAll();
      EXPECT_FALSE(bytes.contains(utf8) || bytes.contains(utf16)) << f.fileName().toStdString();
    }
  }
}

TEST_F(LauncherTest, MissingMenuIsReportedWithStartAlreadySet) {
  removeProgram("mainmenu");
  QString startWhenShown;
  // Records Start at the moment each box appears, to show that Start was already mainmenu when the
  // missing-menu box came up.
  const testsupport::BeforeEachBox reading([&](const platform::MsgBoxCall&) { startWhenShown = reg("Start"); });
  EXPECT_EQ(launcher().start(), LauncherEnd::MenuMissing);
  ASSERT_EQ(shown(), QStringList{"メニュー、プログラムなし "});
  EXPECT_EQ(msgBoxes().calls()[0].title, "Err4_Trap");
  EXPECT_EQ(msgBoxes().calls()[0].icon, Critical);
  EXPECT_EQ(startWhenShown, "mainmenu");
  EXPECT_EQ(reg("Rreturn"), "Menu");
}

// The menu's start check reads Start: when it cannot be written (a full
// disk under the settings) the menu is not started to refuse itself with
// "単独では実行できません"; the failed write's box names the value.
TEST_F(LauncherTest, AStartValueThatCannotBeWrittenStartsNoMenu) {
  setIni("System_Password", "");
  // Read-only settings make the write of Start fail; writing is allowed again straight after
  // start() so that reg() and TearDown work.
  platform::setSettingsReadOnly(true);
  const LauncherEnd end = launcher().start();
  platform::setSettingsReadOnly(false);
  EXPECT_EQ(end, LauncherEnd::StartUnwritten);
  // The box text is the error number, a CR, the message and the value's settings path, in that
  // order.
  ASSERT_EQ(shown(), QStringList{"75\rレジストリーに書き込めません。 Dolka53\\Start"});
  EXPECT_EQ(msgBoxes().calls()[0].title, "Menu_Start_p ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(reg("Start"), "Start");
  EXPECT_FALSE(ran("mainmenu", 300));
}

TEST_F(LauncherTest, FailedDatabaseOpenEndsTheLauncher) {
  // Pointing HanPathName at a file that does not exist in the data folder makes the database open
  // fail.
  common::regSave(common::RegKey::HanPathName, testsupport::testFolder() + "/data/none.mdb");
  EXPECT_EQ(launcher().start(), LauncherEnd::OpenFailed);
  // Exactly one end is recorded, and Start was never written for the menu.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(reg("Start"), "Start");
  EXPECT_FALSE(ran("mainmenu", 200));
}

// Ini_Add_p fills the two colour rows only where they are absent or empty, and calling it twice
// adds nothing more.
TEST_F(LauncherTest, ColourDefaultsAreAddedOnlyWhereEmpty) {
  const struct {
    const char* what;
    QVariant high, low;  // invalid: no row
    QStringList highAfter, lowAfter;
  } cases[] = {
      {"no rows", QVariant(), QVariant(), {"12632256"}, {"14876413"}},
      {"both set", "255", "65535", {"255"}, {"65535"}},
      // A row holding an empty text takes the default; no second row beside it.
      {"empty and Null rows", "", QVariant(QMetaType(QMetaType::QString)), {"12632256"}, {"14876413"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.high.isValid()) setIni("Mitumori_Tax_HColor", c.high);
    if (c.low.isValid()) setIni("Mitumori_Tax_LColor", c.low);
    // The database is opened directly, because Ini_Add_p is called here without going through
    // start().
    ASSERT_TRUE(common::F_Open());
    Ini_Add_p();
    Ini_Add_p();  // a second start adds nothing
    EXPECT_EQ(iniValues("Mitumori_Tax_HColor"), c.highAfter);
    EXPECT_EQ(iniValues("Mitumori_Tax_LColor"), c.lowAfter);
    // A row added for an absent key has a Null ini_mna.
    if (!c.high.isValid()) {
      EXPECT_TRUE(db.scalar("SELECT ini_mna FROM ini WHERE ini_co = 'Mitumori_Tax_HColor'").isNull());
    }
    EXPECT_TRUE(shown().isEmpty());
    TearDown();
  }
}

TEST(LauncherRules, DriveRootAndShortDate) {
  // Both "/" and "//" count as a root, while an empty path does not.
  EXPECT_TRUE(isDriveRoot("/"));
  EXPECT_TRUE(isDriveRoot("//"));
  EXPECT_FALSE(isDriveRoot("/opt/dolka53"));
  EXPECT_FALSE(isDriveRoot(""));
  EXPECT_TRUE(isUsableShortDate("2024/01/05"));
  // Only the ten-character yyyy/MM/dd form is usable. Unpadded parts, hyphens, a two-digit year, a
  // trailing space and kanji separators are all refused.
  for (const char* bad : {"2024/1/5", "2024-01-05", "24/01/05", "2024/01/05 ", "2024年01月05"})
    EXPECT_FALSE(isUsableShortDate(bad)) << bad;
}
