#include <QDirIterator>

#include <unistd.h>

#include <functional>

#include "care/setupdatabases.h"
#include "care/setupini.h"
#include "care/setupmenu.h"
#include "care/setupsequence.h"
#include "care/tests/setup_fixture.h"
#include "common/frame_registry.h"
#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/tests/net_server.h"

using namespace care;
using namespace setup_fixture;
using platform::mb::No;
using platform::mb::Yes;

namespace {

const QStringList kObsoleteKeys = {"HanSFailName", "Password", "MissionsID", "MDBPassword"};

QStringList boxes() { return testsupport::msgBoxes().texts(); }

using NamedRow = std::pair<QString, QString>;

std::vector<NamedRow> named(const std::vector<IniRow>& rows) {
  std::vector<NamedRow> out;
  for (const auto& [key, value] : rows) out.emplace_back(common::keyName(key), value);
  return out;
}

std::vector<NamedRow> storedIniRows(const QString& database, bool* mnaMatches) {
  platform::Database db = platform::Database::open(database);
  platform::Recordset rs = db.snapshot("SELECT ini_co, ini_na, ini_mna FROM ini ORDER BY rowid");
  std::vector<NamedRow> rows;
  *mnaMatches = true;
  for (; !rs.eof(); rs.moveNext()) {
    rows.emplace_back(rs.value("ini_co").toString(), rs.value("ini_na").toString());
    if (rs.value("ini_mna").toString() != rs.value("ini_na").toString() || rs.value("ini_mna").isNull())
      *mnaMatches = false;
  }
  return rows;
}

QStringList datedCopies(const QString& backup) {
  return QDir(backup + "/old_data").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

class SetupSequenceTest : public SetupTest {};

}  // namespace

// A settings file that cannot be read is no new installation: setup ends
// with the message naming the file, and changes nothing.
TEST_F(SetupSequenceTest, AnUnreadableSettingsFileEndsSetupAndChangesNothing) {
  setReg("SetUp", "True");
  platform::saveSetting("KTW", "Dolka53ReSizu", "mainmenuH", "7000");
  const QString file = common::mainSectionFile();
  ASSERT_TRUE(QFile::rename(file, file + ".kept"));
  ASSERT_TRUE(QDir().mkdir(file));  // there, but no file to read

  EXPECT_TRUE(loadSetup(context));
  EXPECT_EQ(boxes(), QStringList{"レジストリーを読み込めません。\r\n\r\n" + file});
  EXPECT_EQ(platform::getSetting("KTW", "Dolka53ReSizu", "mainmenuH"), "7000");
  for (const QString& folder : context.folders.tree()) EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
  ASSERT_TRUE(QDir().rmdir(file));
  ASSERT_TRUE(QFile::rename(file + ".kept", file));
}

TEST_F(SetupSequenceTest, FirstUnattendedRunInstallsEverythingWithoutAQuestion) {
  setReg("SetUp", "True");
  setReg("msi", "True");
  context.hostName = "O'Brien's PC";  // stored as typed, not pasted into a statement

  EXPECT_TRUE(loadSetup(context));
  EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();

  for (const QString& folder : context.folders.tree()) EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  for (const char* name : {"dolka5.mdb", "dolka5yot.mdb"}) {
    const QFileInfo db(data() + "/" + name);
    ASSERT_TRUE(db.isFile()) << name;
    EXPECT_EQ(db.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
  }
  EXPECT_EQ(readAll(data() + "/Ver53.txt"), readAll(program + "/Readme.txt"));
  EXPECT_EQ(readAll(data() + "/Readme.txt"), readAll(program + "/Readme.txt"));
  EXPECT_TRUE(QDir(data()).entryList({".*.new-*"}, QDir::Files | QDir::Hidden).isEmpty());

  // 64 keys of Dolka53 and one of Dolkabai.
  const QStringList written = platform::settingKeys("KTW", "Dolka53");
  int registryValues = 0;
  for (const common::RegKey owned : ownedRegistryKeys()) {
    const QString key = common::keyName(owned);
    if (kObsoleteKeys.contains(key)) continue;
    EXPECT_TRUE(written.contains(key, Qt::CaseInsensitive)) << key.toStdString();
    ++registryValues;
  }
  EXPECT_EQ(platform::getSetting("KTW", "Dolkabai", "AppPath"), program);
  EXPECT_EQ(registryValues + 1, 65);

  const struct {
    const char* key;
    QString value;
  } values[] = {
      {"AppPrgPath", program},
      {"AppPath", program},
      {"AppDatPath", data()},
      {"HanPathName", data() + "/dolka5.mdb"},
      {"HanYotPathName", data() + "/dolka5yot.mdb"},
      {"PicturePath", data() + "/画像"},
      {"BackupTmpPath", backup() + "/tmp"},
      {"BackUpCompel", backup() + "/Compel"},
      {"Ver", "5.3"},
      {"Rel", "251110"},
      {"RelEnd", "25111001"},
      {"Seibi", "False"},
      {"SeibiVer", "0"},
      {"Deve", "False"},
      {"Odoptions", "False"},
      {"Start", "Start"},
      {"Rreturn", "Menu"},
      {"PackMax", "8"},
      {"BackUp", "40"},
      {"StDate", "2025/11/20 09:30:05"},
      {"ClientName", "O'Brien's PC"},
      {"WebOLDUrl", "https://minazu.example/zolka5/"},
      {"WebHelpUrl", "https://minazu.example/zolka5/53/help/"},
      {"WebHelpKey", "112"},
      {"ZipPassword", "86,3(55-97)1"},
      {"SetupReleaseUrl", "inst_35.txt"},
      {"OrderPopServer", "pop.minazu.example"},
      {"OrderSmtpPort", "587"},
      {"OrderMailPassword", "Tqv52Wn"},
      {"SetUp", "False"},
      {"msi", "False"},
  };
  for (const auto& v : values) EXPECT_EQ(reg(v.key), v.value) << v.key;

  int captions = 0;
  for (const MenuSlot& s : menuSlots()) {
    EXPECT_EQ(reg(s.programKey), s.caption) << s.programKey.toStdString();
    captions += !s.caption.isEmpty();
  }
  EXPECT_EQ(captions, 24);
  for (int group = 1; group <= 3; ++group) EXPECT_EQ(reg(menuColourKey(group)), menuColour(group));

  bool mnaMatches = false;
  const std::vector<NamedRow> stored = storedIniRows(data() + "/dolka5.mdb", &mnaMatches);
  const std::vector<NamedRow> expected = named(defaultIniRows(context, "False", QDate(2025, 11, 20)));
  EXPECT_EQ(expected.size(), 267u);
  EXPECT_TRUE(stored == expected);
  EXPECT_TRUE(mnaMatches);
}

TEST_F(SetupSequenceTest, SecondRunKeepsTheDataAndRestoresTheDefaults) {
  setReg("SetUp", "True");
  ASSERT_TRUE(loadSetup(context));
  {
    platform::Database db = platform::Database::open(data() + "/dolka5.mdb");
    db.execute("INSERT INTO ini (ini_co, ini_na) VALUES ('Dealer_Own', 'kept')");
  }
  writeFile(data() + "/画像/ZA500001_251106093005.jpg", "picture");
  setReg("PackMax", "3");
  setReg("spareA", "自社ソフト");
  setReg("menu1bc", "   ");
  setReg("ZipPassword", "office's own");
  setReg("Dolka53ReSizu", "mainmenuH", "7000");
  setReg("Dolka53ReSizu", "estimateW", "12000");
  testsupport::msgBoxes().reset();
  platform::setFixedNow(QDateTime(QDate(2025, 11, 21), QTime(8, 0, 0)));

  SetupSequence sequence(context, false);
  EXPECT_EQ(sequence.run(), SequenceEnd::Finished);

  EXPECT_FALSE(sequence.newDatabase());
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes()[0].startsWith("アプリケーションのセットアップが完了しました。"));
  platform::Database db = platform::Database::open(data() + "/dolka5.mdb");
  EXPECT_EQ(db.scalar("SELECT ini_na FROM ini WHERE ini_co = 'Dealer_Own'").toString(), "kept");
  EXPECT_TRUE(QFileInfo::exists(data() + "/画像/ZA500001_251106093005.jpg"));
  EXPECT_EQ(reg("PackMax"), "8");
  EXPECT_EQ(reg("spareA"), "");
  EXPECT_EQ(reg("menu1bc"), "11389668");
  EXPECT_EQ(reg("ZipPassword"), "office's own");
  EXPECT_TRUE(platform::settingKeys("KTW", "Dolka53ReSizu").isEmpty());
  const QStringList copies = datedCopies(backup());
  ASSERT_EQ(copies, (QStringList{"20251120_093005", "20251121_080000"}));  // one copy a run
  EXPECT_TRUE(QFileInfo::exists(backup() + "/old_data/20251121_080000/dolka5.mdb"));
  EXPECT_TRUE(QFileInfo::exists(backup() + "/old_data/20251121_080000/画像/ZA500001_251106093005.jpg"));
}

// A second run on an installed machine killed while it rewrites the
// registry (a clerk ends a setup that seems to hang, the power goes): the
// launcher starts setup again, which finds the installation and finishes
// without a question; the dealer's data stays and is never offered for
// replacement.
TEST_F(SetupSequenceTest, ASecondRunKilledHalfWayIsFinishedByTheNextRunWithoutReplacingTheData) {
  setReg("SetUp", "True");
  ASSERT_TRUE(loadSetup(context));
  platform::Database::open(data() + "/dolka5.mdb").execute("INSERT INTO ini (ini_co, ini_na) VALUES ('Dealer_Own', 'kept')");
  const struct {
    const char* when;
    std::function<bool(bool oldKeysGone)> killNow;
  } points[] = {
      {"the old keys removed", [](bool gone) { return gone; }},
      {"the new keys half written", [](bool gone) { return gone && reg("Rel") == kReleaseStamp; }},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.when);
    testsupport::inChildProcess([&] {
      bool oldKeysGone = false;
      platform::setSettingsWriteHook([&](const QString&) {
        oldKeysGone = oldKeysGone || reg("Rel").isEmpty();
        if (point.killNow(oldKeysGone)) ::_exit(9);
      });
      SetupSequence(context, false).run();
      return QByteArray("not killed");
    });
    EXPECT_EQ(reg("AppPrgPath"), "");  // the launcher hands over to setup

    testsupport::msgBoxes().reset();
    setReg("SetUp", "True");
    EXPECT_TRUE(loadSetup(context));
    EXPECT_EQ(boxes(), QStringList{"アプリケーションのセットアップが完了しました。\r\n\r\n設定内容を有効にするため終了します。"});
    EXPECT_EQ(reg("AppPrgPath"), program);
    EXPECT_EQ(reg("Rel"), kReleaseStamp);
    EXPECT_EQ(platform::Database::open(data() + "/dolka5.mdb").scalar("SELECT ini_na FROM ini WHERE ini_co = 'Dealer_Own'").toString(),
              "kept");
  }
}

// A first run killed as it records itself done: the launcher goes to the
// menu once AppPrgPath is there, and a blank AppPath has the next setup offer
// to replace the databases the dealer has worked on since. The two are
// written together or not at all.
TEST_F(SetupSequenceTest, AFirstRunKilledAsItRecordsItselfDoneLeavesNoHalfRecord) {
  const QByteArray answer = testsupport::inChildProcess([&] {
    platform::setSettingsWriteHook([](const QString&) {
      if (!reg("AppPrgPath").isEmpty()) ::_exit(9);
    });
    setReg("SetUp", "True");
    loadSetup(context);
    return QByteArray("not killed");
  });
  ASSERT_NE(answer, "not killed");
  EXPECT_EQ(reg("AppPrgPath"), program);
  EXPECT_EQ(reg("AppPath"), program);
}

// A run the launcher handed over, stopped while its last box waits for the
// clerk (the machine is switched off there, the process is killed): the
// installation is complete, so the launcher goes to the menu from then on,
// and setup started later from the menu shows its window instead of running
// over the dealer's registry values unasked.
TEST_F(SetupSequenceTest, AnUnattendedRunKilledAtItsLastBoxLeavesSetupToShowItsWindowNextTime) {
  const QString old = testsupport::testFolder() + "/dolka52";
  writeFile(old + "/dolka5.mdb", "old data");
  const struct {
    const char* run;
    const char* box;  // the box the run is killed at
  } cases[] = {
      {"first run, new databases", "ドルカ５(Ver5.2) が見つかりました。"},
      {"second run, on the installed machine", "アプリケーションのセットアップが完了しました。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    setReg("Dolka52", "Ver", "5.2");
    setReg("Dolka52", "AppDatPath", old);
    setReg("SetUp", "True");
    const QByteArray answer = testsupport::inChildProcess([&] {
      testsupport::BeforeEachBox killed([&](const platform::MsgBoxCall& call) {
        if (call.text.startsWith(QString::fromUtf8(c.box))) ::_exit(9);
      });
      loadSetup(context);
      return QByteArray("not killed");
    });
    ASSERT_NE(answer, "not killed");
    EXPECT_EQ(reg("AppPrgPath"), program);
    EXPECT_EQ(reg("SetUp"), "False");

    testsupport::msgBoxes().reset();
    EXPECT_FALSE(loadSetup(context));  // the window is shown
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
  }
}

TEST_F(SetupSequenceTest, ReleaseFileDecidesWhetherSetupGoesOn) {
  net_server::Server server;
  const QString newer = "25111002 新しいバージョンが、配信されています。\r\n\r\n最新版を、インストールして下さい。";
  const QString unknown = "インストールバージョンを確認出来ません。\r\n\r\nインターネットへの接続を確認して下さい。";
  const struct {
    const char* path;
    int status;  // 0: the connection is dropped
    QByteArray body;
    QString box;  // empty: setup goes on
  } cases[] = {
      {"/same", 200, "*25111001\r\n", ""},
      {"/same-tail", 200, "*25111001abcdefg\r\nsecond line", ""},
      {"/plain", 200, "  25111001  \n", ""},
      {"/older", 200, "*25103001", ""},
      {"/newer", 200, "*25111002\r\n", newer},
      {"/too-long", 200, "*25111001abcdefgh", unknown},
      {"/empty-line", 200, "\r\n*25111001", unknown},
      {"/empty", 200, "", unknown},
      {"/missing", 404, "*25111099", unknown},
      {"/server-error", 500, "*25111099", unknown},
      {"/dropped", 0, "", unknown},
  };
  makeFolderTree(context.folders);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.status == 0) server.drop(c.path);
    else server.answer(c.path, c.status, c.body);
    setReg("SetupReleaseUrl", server.url(c.path));
    writeFile(context.folders.staging() + "/left-over.jpg", "staged");
    testsupport::msgBoxes().reset();

    SetupSequence sequence(context, false);
    EXPECT_EQ(sequence.releaseCheck(), c.box.isEmpty());
    EXPECT_EQ(boxes(), c.box.isEmpty() ? QStringList{} : QStringList{c.box});
    if (!c.box.isEmpty()) {
      EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Web、バージョン確認");
    }
    EXPECT_FALSE(QFileInfo::exists(context.folders.staging() + "/left-over.jpg"));
    if (c.status == 200 && !c.body.isEmpty()) {
      EXPECT_EQ(readAll(context.folders.staging() + "/inst_35.txt"), c.body);
    }
  }
}

TEST_F(SetupSequenceTest, FailedReleaseCheckStopsBeforeTheRegistry) {
  net_server::Server server;
  server.answer("/zolka5/53/fairu/inst_35.txt", 404, "<html>not here</html>");
  setReg("SetupReleaseUrl", server.url("/zolka5/53/fairu/inst_35.txt"));
  setReg("SetUp", "True");

  EXPECT_TRUE(loadSetup(context));

  EXPECT_EQ(boxes(), QStringList{"インストールバージョンを確認出来ません。\r\n\r\nインターネットへの接続を確認して下さい。"});
  EXPECT_EQ(server.requests(), 1);
  EXPECT_TRUE(QFileInfo(backup() + "/Ver53").isDir());
  EXPECT_EQ(reg("Ver"), "");
  EXPECT_EQ(reg("AppPrgPath"), "");
  EXPECT_FALSE(QFileInfo::exists(data() + "/dolka5.mdb"));
  EXPECT_EQ(reg("SetUp"), "False");
}

TEST_F(SetupSequenceTest, ReleaseFileBesideTheProgramsLetsSetupFinishOffline) {
  EXPECT_EQ(announcedRelease(QString::fromUtf8(readAll(builtFile("inst_35.txt"))).trimmed()), kReleaseCode);
  QFile::remove(program + "/inst_35.txt");
  makeFolderTree(context.folders);
  SetupSequence sequence(context, false);
  EXPECT_FALSE(sequence.releaseCheck());
}

TEST_F(SetupSequenceTest, InstalledNewerReleaseIsRefused) {
  const struct {
    const char* rel;
    bool refused;
  } cases[] = {{"251111", true}, {"", false}, {"251110", false}, {"abc", false}, {"251109", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    setReg("Rel", c.rel);
    setReg("SetupReleaseUrl", "no-such-file.txt");  // every run stops at the release check at the latest
    testsupport::msgBoxes().reset();
    SetupSequence sequence(context, false);
    EXPECT_EQ(sequence.run(), SequenceEnd::Stopped);
    ASSERT_EQ(boxes().size(), 1);
    if (c.refused) {
      EXPECT_EQ(boxes()[0],
                "251111 251110 セットアップされているファイルより、\r\n古いファイル？です。\r\n\r\nセットアップを実行する事は出来ません。");
      EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "inst");
      EXPECT_FALSE(QFileInfo::exists(context.folders.root));
    } else {
      EXPECT_TRUE(boxes()[0].startsWith("インストールバージョンを確認出来ません。"));
    }
  }
}

TEST_F(SetupSequenceTest, ProgramsInTheRootFolderEndAtOnce) {
  context.folders.program = "/";
  setReg("SetUp", "True");
  EXPECT_TRUE(loadSetup(context));
  EXPECT_EQ(testsupport::msgBoxes().calls().at(0).title, "インストール先　エラー");
  EXPECT_EQ(reg("SetUp"), "True");
  EXPECT_FALSE(QFileInfo::exists(context.folders.root));
}

TEST_F(SetupSequenceTest, NewDatabasesNeedTheUsersYes) {
  // Window run on a fresh machine: asked, and No stops before anything is written.
  testsupport::msgBoxes().queueAnswers({No});
  SetupSequence declined(context, false);
  EXPECT_EQ(declined.run(), SequenceEnd::Stopped);
  EXPECT_EQ(boxes(), (QStringList{"データベースを新規に作成します。\r\n\r\nデータが残っている場合は、削除されます。\r\n\r\n"
                                  "データベースを新規に作成して良いですか？",
                                  "処理を中止しました。"}));
  EXPECT_EQ(reg("Ver"), "");
  EXPECT_FALSE(QFileInfo::exists(data() + "/dolka5.mdb"));

  // Unattended with a database left from before but no installation: asked too.
  writeFile(data() + "/dolka5.mdb", "the dealer's data");
  setReg("SetUp", "True");
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({No});
  EXPECT_TRUE(loadSetup(context));
  EXPECT_EQ(boxes().size(), 2);
  EXPECT_EQ(readAll(data() + "/dolka5.mdb"), "the dealer's data");
}

// A main database left empty (a copy or a disk that stopped before its first
// page) holds nothing and opens in no program: a second run asks to make the
// databases anew, as for a missing one, keeping the empty file in its dated
// copy, instead of telling the setup done over it.
TEST_F(SetupSequenceTest, AnEmptyDatabaseFileIsMadeAnewAfterTheQuestion) {
  setReg("SetUp", "True");
  ASSERT_TRUE(loadSetup(context));
  writeFile(data() + "/dolka5.mdb", "");
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({Yes});
  platform::setFixedNow(QDateTime(QDate(2025, 11, 21), QTime(8, 0, 0)));

  SetupSequence sequence(context, false);
  sequence.run();

  EXPECT_TRUE(sequence.newDatabase());
  ASSERT_FALSE(boxes().isEmpty());
  EXPECT_TRUE(boxes()[0].startsWith("データベースを新規に作成します。"));
  EXPECT_FALSE(boxes().contains(QStringLiteral("アプリケーションのセットアップが完了しました。\r\n\r\n"
                                               "設定内容を有効にするため終了します。")));
  EXPECT_GT(platform::Database::open(data() + "/dolka5.mdb").scalar("SELECT COUNT(*) FROM ini").toInt(), 0);
  const QFileInfo kept(backup() + "/old_data/20251121_080000/dolka5.mdb");
  EXPECT_TRUE(kept.exists());
  EXPECT_EQ(kept.size(), 0);
}

TEST_F(SetupSequenceTest, SisterProductIsFoundNewestFirst) {
  const QString v74 = testsupport::testFolder() + "/meka74";
  const QString v73 = testsupport::testFolder() + "/meka73";
  writeFile(v74 + "/meka7dat.mdb", "db");
  writeFile(v73 + "/meka7dat.mdb", "db");
  const struct {
    QString folder74, folder73;
    const char* flag;
    const char* version;
    QString box;
  } cases[] = {
      {v74, v73, "True", "7.4", "整備７４が見つかりました。\r\n\r\n　データの共有を設定します。"},
      {"", v73, "True", "7.3", "整備７３が見つかりました。\r\n\r\n　データの共有を設定します。"},
      {testsupport::testFolder(), "", "False", "0", ""},
      {"", "", "False", "0", ""},
  };
  for (const auto& c : cases) {
    setReg("Meka74Maint", "AppDatPath", c.folder74);
    setReg("Meka73Maint", "AppDatPath", c.folder73);
    testsupport::msgBoxes().reset();
    SetupSequence sequence(context, false);
    sequence.findSisterProduct();
    EXPECT_EQ(context.linkFlag, c.flag);
    EXPECT_EQ(context.linkVersion, c.version);
    EXPECT_EQ(boxes(), c.box.isEmpty() ? QStringList{} : QStringList{c.box});
  }
}

TEST_F(SetupSequenceTest, PreviousVersionIsOfferedForConversion) {
  const QString old = testsupport::testFolder() + "/dolka52";
  writeFile(old + "/dolka5.mdb", "old data");
  setReg("Dolka52", "Ver", "5.2");
  setReg("Dolka52", "AppDatPath", old);
  setReg("msi", "True");
  testsupport::msgBoxes().queueAnswers({Yes, Yes});  // new databases, conversion

  SetupSequence sequence(context, false);
  EXPECT_EQ(sequence.run(), SequenceEnd::Finished);

  EXPECT_EQ(boxes().size(), 3);
  EXPECT_EQ(boxes()[1], "ドルカ５(Ver5.2) が見つかりました。\r\n\r\nデータをコンバートしますか？");
  EXPECT_EQ(testsupport::msgBoxes().calls()[1].defaultButton, 2);
  EXPECT_EQ(boxes()[2], "コンバートプログラムなし ");  // no convert program in the program folder
  EXPECT_EQ(reg("Start"), "convert");
  EXPECT_EQ(reg("msi"), "False");

  // With the program there it is started and nothing more is said.
  writeFile(program + "/convert", "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(program + "/convert", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({Yes});
  sequence.Conv_StartP();
  EXPECT_EQ(boxes().size(), 1);

  // Without the old version's database nothing is offered.
  QFile::remove(old + "/dolka5.mdb");
  testsupport::msgBoxes().reset();
  sequence.Conv_StartP();
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(SetupSequenceTest, SetUpFlagMustBeExactlyTrue) {
  for (const char* flag : {"true", "TRUE", "", "False"}) {
    setReg("SetUp", flag);
    EXPECT_FALSE(loadSetup(context)) << flag;
    EXPECT_FALSE(QFileInfo::exists(context.folders.root));
  }
}

TEST_F(SetupSequenceTest, NarrowWorkAreaIsWarnedAbout) {
  for (const auto& [width, warned] : std::vector<std::pair<QString, bool>>{{"1000", true}, {"1001", false}, {"", false}}) {
    context.machine.workAreaWidth = width;
    testsupport::msgBoxes().reset();
    EXPECT_FALSE(loadSetup(context));
    EXPECT_EQ(boxes(), warned ? QStringList{"本バージョンは １０２４ X ７６８ 以上の解像度が必要です。"} : QStringList{});
  }
}

// Setup records itself as done (AppPrgPath, AppPath) only once both
// databases hold their default rows. Here the main template lacks the
// settings table, so the rows cannot be written: the user sees why, setup
// stays unrecorded, and the next run builds the databases again.
TEST_F(SetupSequenceTest, FailedDatabasesLeaveSetupUnrecordedAndARerunBuildsThem) {
  makeFolderTree(context.folders);
  // A template without the settings table: the new database takes no rows.
  const QString mainTemplate = program + "/" + kMainTemplate;
  ASSERT_TRUE(QFile::rename(mainTemplate, mainTemplate + ".kept"));
  platform::Database::open(mainTemplate, {.create = true}).execute("CREATE TABLE other (co TEXT)");
  setReg("SetUp", "True");
  testsupport::msgBoxes().queueAnswers({Yes});
  EXPECT_TRUE(loadSetup(context));
  bool told = false;
  for (const platform::MsgBoxCall& call : testsupport::msgBoxes().calls())
    told = told || call.title == "Ini_MakeP ﾌﾟﾛｼｰｼﾞｬｰ";
  EXPECT_TRUE(told) << boxes().join(" | ").toStdString();
  EXPECT_EQ(reg("AppPrgPath"), "");
  EXPECT_EQ(reg("AppPath"), "");
  EXPECT_FALSE(boxes().contains("アプリケーションのセットアップが完了しました。\r\n\r\n設定内容を有効にするため終了します。"));

  ASSERT_TRUE(QFile::remove(mainTemplate));
  ASSERT_TRUE(QFile::rename(mainTemplate + ".kept", mainTemplate));
  testsupport::msgBoxes().reset();
  setReg("SetUp", "True");
  testsupport::msgBoxes().queueAnswers({Yes});
  EXPECT_TRUE(loadSetup(context));
  EXPECT_EQ(platform::Database::open(data() + "/dolka5.mdb").scalar("SELECT count(*) FROM ini").toInt(), 267);
  EXPECT_EQ(reg("AppPrgPath"), program);
  EXPECT_EQ(reg("AppPath"), program);
}

// A second machine set up on a data folder that another machine works on:
// while a program there has a database open, setup neither copies nor
// replaces it (the program would go on writing into a file that is gone),
// says so and stops before writing anything. Once every program has ended,
// the same run goes through.
TEST_F(SetupSequenceTest, DatabasesAnotherProgramHasOpenAreNotReplaced) {
  makeFolderTree(context.folders);
  for (const QString& database : databaseFiles(context.folders))
    platform::Database::open(database, {.create = true}).execute("CREATE TABLE ini (ini_co TEXT)");
  platform::Database::open(data() + "/dolka5yot.mdb").execute("INSERT INTO ini VALUES ('the dealer''s schedule')");
  {
    const platform::Database otherMachine = platform::Database::open(data() + "/dolka5yot.mdb");
    testsupport::msgBoxes().queueAnswers({Yes});
    SetupSequence sequence(context, false);
    EXPECT_EQ(sequence.run(), SequenceEnd::Stopped);
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 2u) << boxes().join(" | ").toStdString();
    EXPECT_EQ(testsupport::msgBoxes().calls()[1].title, "Form_ST ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(boxes()[1].startsWith("データベース作成確認 3045\rデータベースは他のプログラムで使用中です。\r"
                                      "すべてのプログラムを終了してからセットアップしてください。 "))
        << boxes()[1].toStdString();
  }
  EXPECT_EQ(platform::Database::open(data() + "/dolka5yot.mdb").scalar("SELECT ini_co FROM ini").toString(),
            "the dealer's schedule");
  EXPECT_EQ(reg("AppPrgPath"), "");
  EXPECT_TRUE(datedCopies(backup()).isEmpty());

  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({Yes});
  SetupSequence again(context, false);
  EXPECT_NE(again.run(), SequenceEnd::Stopped) << boxes().join(" | ").toStdString();
  EXPECT_EQ(platform::Database::open(data() + "/dolka5.mdb").scalar("SELECT count(*) FROM ini").toInt(), 267);
  EXPECT_EQ(datedCopies(backup()).size(), 1);
}

// New databases replace the old ones only once their dated copy is whole.
// A copy that fails (here a picture larger than the process may write, as
// on a disk that fills up) stops setup with the reason: the old data stays
// as it was, setup stays unrecorded, and no half copy is left.
TEST_F(SetupSequenceTest, ACopyThatFailsMakesNoNewDatabases) {
  makeFolderTree(context.folders);
  writeFile(data() + "/dolka5.mdb", "the dealer's data");
  writeFile(data() + "/dolka5yot.mdb", "the dealer's schedule");
  writeFile(data() + "/画像/ZA500001_251106093005.jpg", QByteArray(2 << 20, 'p'));
  const QByteArray said = testsupport::inChildProcess(
      [&] {
        testsupport::msgBoxes().queueAnswers({Yes});
        SetupSequence sequence(context, false);
        const SequenceEnd end = sequence.run();
        QStringList texts = boxes();
        if (texts.size() > 1) texts[1] = testsupport::msgBoxes().calls()[1].title + " " + texts[1].section('\r', 0, 0);
        return (QString(end == SequenceEnd::Stopped ? "stopped" : "went on") + "\n" + texts.join("\n")).toUtf8();
      },
      1 << 20);
  EXPECT_EQ(said.toStdString(),
            QStringList({"stopped",
                         "データベースを新規に作成します。\r\n\r\nデータが残っている場合は、削除されます。\r\n\r\n"
                         "データベースを新規に作成して良いですか？",
                         "Set_DBDelP ﾌﾟﾛｼｰｼﾞｬｰ 75",
                         "データのコピーを作成できませんでした。\r\n\r\nデータベースは作成せずに処理を中止します。\r\n"
                         "今までのデータはそのまま残っています。"})
                .join("\n")
                .toStdString());
  EXPECT_EQ(readAll(data() + "/dolka5.mdb"), "the dealer's data");
  EXPECT_EQ(readAll(data() + "/dolka5yot.mdb"), "the dealer's schedule");
  EXPECT_EQ(readAll(data() + "/画像/ZA500001_251106093005.jpg").size(), 2 << 20);
  EXPECT_EQ(reg("AppPath"), "");
  EXPECT_TRUE(QDir(backup() + "/old_data").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The data folder and the backup folder with everything setup makes in them
// are readable by their owner only, also when they were there before.
TEST_F(SetupSequenceTest, DataAndBackupFoldersAreTheOwnersOnly) {
  QDir().mkpath(data());
  QFile::setPermissions(data(), QFile::permissions(data()) | QFile::ReadOther | QFile::ExeOther);
  makeFolderTree(context.folders);
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                      QFile::ExeGroup | QFile::ExeOther;
  for (const QString& folder : context.folders.tree()) {
    if (folder == context.folders.root) continue;
    EXPECT_EQ(QFile::permissions(folder) & others, 0) << folder.toStdString();
  }
}
