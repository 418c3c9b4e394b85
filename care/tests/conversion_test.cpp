#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "care/conversion.h"
#include "care/tests/conversion_fixture.h"
#include "common/conversionmark.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/password.h"
#include "common/tests/frame_fixture.h"
#include "platform/tablereader.h"

using namespace care;
using namespace conversion_fixture;
using care_fixture::dataFolder;
using common::regGet;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    care_fixture::install();
    QDir().mkpath(dataFolder() + "/tmp");
    installOld();
    newMain = care_fixture::mainDatabase();
    newSchedule = care_fixture::scheduleDatabase();
  }
  void TearDown() override { common::resetDbModule(); }

  // Runs the conversion answering Yes to the start question; the boxes
  // after it keep their default answers.
  bool runYes(Conversion& c) {
    msgBoxes().queueAnswers({mb::Yes});
    const bool unload = c.run();
    if (!unload) ADD_FAILURE() << "the run ended early: " << titlesAndTexts().join("\n").toStdString();
    return unload;
  }
  QStringList titles() const {
    QStringList out;
    for (const auto& call : msgBoxes().calls()) out << call.title;
    return out;
  }
  QStringList titlesAndTexts() const {
    QStringList out;
    for (const auto& call : msgBoxes().calls()) out << call.title + "|" + call.text;
    return out;
  }
  platform::Database open(const QString& file) {
    return platform::Database::open(dataFolder() + "/" + file, {.readOnly = true});
  }
  // The new database is the one setup made: the same rows in every table.
  void expectAsSetupMade(const QString& file, const QByteArray& made) {
    const QString copy = testsupport::testFolder() + "/made-" + file;
    QFile f(copy);
    f.open(QIODevice::WriteOnly);
    f.write(made);
    f.close();
    auto expected = platform::Database::open(copy, {.readOnly = true});
    auto actual = open(file);
    EXPECT_EQ(actual.tableNames(), expected.tableNames());
    for (const QString& t : expected.tableNames()) EXPECT_EQ(rowsOf(actual, t), rowsOf(expected, t)) << t.toStdString();
  }

  QByteArray newMain, newSchedule;
  frametest::EndRecorder ends;
};

TEST_F(ConversionTest, APreviousReleaseOtherThan241105OnlySaysSo) {
  for (const char* rel : std::initializer_list<const char*>{"241104", "241106", "", nullptr}) {
    msgBoxes().reset();
    if (rel) setOld("Rel", rel);
    else platform::deleteSetting("KTW", "Dolka52", "Rel");
    Conversion c;
    EXPECT_FALSE(c.run());
    EXPECT_EQ(msgBoxes().texts(), QStringList{"Ver5.2の Relバージョンは 241105 が必要です。"});
    EXPECT_EQ(titles(), QStringList{"コンバート処理"});
    EXPECT_TRUE(QDir(dataFolder() + "/tmp").isEmpty());
    EXPECT_FALSE(common::MainDb().isOpen());
  }
}

TEST_F(ConversionTest, NoToTheQuestionLeavesOnlyTheScratchCopiesAndMayRunAgain) {
  QFile::link(oldFolder() + "/Readme.txt", oldFolder() + "/link.txt");
  archive_fixture::makeTree(dataFolder() + "/tmp", {{"stale.txt", "x"}, {"keep", "<dir>"}, {"keep/in.txt", "y"}});
  msgBoxes().queueAnswers({mb::No});
  Conversion c;
  EXPECT_FALSE(c.run());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"コンバートを、開始しますか？"});
  EXPECT_EQ(msgBoxes().calls()[0].buttons, mb::YesNo);
  // The old folder's own regular files, no links, no sub-folders; the
  // scratch folder's own sub-folders are left alone.
  auto scratch = archive_fixture::readTree(dataFolder() + "/tmp");
  EXPECT_EQ(scratch.keys(), (QStringList{"Readme.txt", "dolka5.mdb", "dolka5yot.mdb", "keep", "keep/in.txt"}));
  EXPECT_EQ(scratch["dolka5.mdb"], archive_fixture::readFile(oldFolder() + "/dolka5.mdb"));
  expectAsSetupMade("dolka5.mdb", newMain);
  EXPECT_TRUE(QFile::exists(dataFolder() + "/画像/ZA500001_251106093005.jpg"));
  c.unloadCleanup();
  EXPECT_EQ(regGet(common::RegKey::AppDatPath), dataFolder());

  msgBoxes().reset();
  EXPECT_TRUE(runYes(c));
  EXPECT_EQ(c.state(), Conversion::Completed);
}

TEST_F(ConversionTest, ACompleteRunCarriesEveryTablePicturesAndSettings) {
  int progress = 0, shownMaximum = 0;
  bool hidden = false;
  Conversion c({[&](int max) { shownMaximum = max; progress = 0; }, [&] { ++progress; }, [&] { hidden = true; }});
  QDir(dataFolder() + "/tmp").removeRecursively();
  QDir().mkpath(dataFolder() + "/tmp");  // an empty scratch folder is no error
  ASSERT_TRUE(runYes(c));
  EXPECT_EQ(titlesAndTexts(), (QStringList{"コンバート処理|コンバートを、開始しますか？",
                                           "コンバート処理|コンバートが完了しました。処理を終了します。"}));
  EXPECT_EQ(c.state(), Conversion::Completed);
  EXPECT_EQ(shownMaximum, 54);
  EXPECT_EQ(progress, 52);
  EXPECT_TRUE(hidden);
  common::resetDbModule();

  for (auto [file, kind, tables] : {std::tuple{"dolka5.mdb", DatabaseKind::Main, Conversion::mainTables()},
                                    std::tuple{"dolka5yot.mdb", DatabaseKind::Schedule, Conversion::scheduleTables()}}) {
    auto oldDb = platform::Database::open(oldFolder() + "/" + file, {.readOnly = true});
    auto newDb = open(file);
    for (const QString& t : tables) {
      if (t.compare("ini", Qt::CaseInsensitive) == 0) continue;  // checked below
      EXPECT_EQ(newDb.columnNames(t), oldDb.columnNames(t)) << t.toStdString();
      EXPECT_EQ(rowsOf(newDb, t), rowsOf(oldDb, t)) << t.toStdString();
      EXPECT_EQ(rowsOf(newDb, t).size(), 2u) << t.toStdString();
    }
  }
  // A carried table takes the old columns and their values by kind.
  auto main = open("dolka5.mdb");
  EXPECT_EQ(main.columnNames("err_list"), (QStringList{"id", "msg", "at", "amount", "ok", "note"}));
  EXPECT_EQ(rowsOf(main, "err_list")[0], (QVariantList{1LL, "エラー '1'", "1999/12/31", 1500000LL, 1LL, QVariant()}));
  EXPECT_EQ(rowsOf(main, "err_list")[1], (QVariantList{2LL, QVariant(), QVariant(), 0.5, 0LL, "メモ"}));
  // The masters taipu and tantou keep the new installation's rows (none).
  EXPECT_TRUE(rowsOf(main, "taipu").empty());
  EXPECT_TRUE(rowsOf(main, "tantou").empty());

  // ini: the old rows, the new version and release, the old link settings,
  // and the passwords only as hashes the launcher accepts.
  QMap<QString, QStringList> ini;
  for (const auto& row : rowsOf(main, "ini")) ini[row[0].toString()] << row[1].toString() + "|" + row[2].toString();
  EXPECT_EQ(ini["Ver"], QStringList{"5.3|"});
  EXPECT_EQ(ini["Rel"], QStringList{"251110|"});
  EXPECT_EQ(ini["Seibi"], QStringList{"True|"});
  EXPECT_EQ(ini["SeibiErrMsg"], QStringList{"False|"});
  EXPECT_EQ(ini["SeibiVer"], QStringList{"7.1|"});
  EXPECT_FALSE(ini.contains("tag"));  // the new installation's own row is replaced
  const QVariant password = main.scalar("SELECT ini_na FROM ini WHERE ini_co = 'System_Password'");
  EXPECT_TRUE(common::isPasswordHash(password.toString()));
  EXPECT_TRUE(common::verifyPassword(password.toString(), "旧 pass'word"));
  const auto history = rowsOf(main, "ini");
  for (const auto& row : history)
    if (row[0].toString().startsWith("PsSet_")) {
      EXPECT_TRUE(common::verifyPassword(row[1].toString(), "旧 pass'word"));
      EXPECT_TRUE(common::verifyPassword(row[2].toString(), "first"));
    }
  EXPECT_EQ(main.scalar("SELECT count(*) FROM ini WHERE ini_na LIKE '%pass''word%' OR ini_mna = 'first'").toInt(), 0);

  EXPECT_EQ(archive_fixture::readTree(dataFolder() + "/画像"), archive_fixture::readTree(oldFolder() + "/画像"));
  EXPECT_EQ(regGet(common::RegKey::MyCompany_MyName), "旧 商会");
  EXPECT_EQ(QDir(desktop()).entryList(QDir::Files), QStringList{"other.lnk"});
  EXPECT_TRUE(QFile::exists(oldFolder() + "/dolka5.mdb"));
}

// A run that stops half-way (killed) is known at the next start by its mark,
// there from before the first table is written until the run completes;
// what a stopped run left of its picture copy goes with the next run.
TEST_F(ConversionTest, TheDataCarriesAMarkWhileTheConversionWritesIntoIt) {
  const QString mark = dataFolder() + "/.dolka53-convert-unfinished";
  const QString leftPictures = dataFolder() + "/.画像-Ab12Cd";
  archive_fixture::makeTree(leftPictures, {{"half.jpg", "x"}});
  int steps = 0, markedSteps = 0;
  Conversion c({{}, [&] {
                  ++steps;
                  if (QFile::exists(mark) && common::conversionLeftUnfinished()) ++markedSteps;
                }, {}});
  ASSERT_TRUE(runYes(c));
  EXPECT_EQ(c.state(), Conversion::Completed);
  EXPECT_GT(steps, 0);
  EXPECT_EQ(markedSteps, steps);
  EXPECT_FALSE(QFile::exists(mark));
  EXPECT_FALSE(QFileInfo::exists(leftPictures));

  // A failed run keeps it until the unloading has removed the folder settings.
  msgBoxes().reset();
  common::resetDbModule();
  QDir(oldFolder() + "/画像").removeRecursively();
  Conversion failing;
  ASSERT_TRUE(runYes(failing));
  EXPECT_EQ(failing.state(), Conversion::Failed);
  EXPECT_TRUE(QFile::exists(mark));
  failing.unloadCleanup();
  EXPECT_FALSE(QFile::exists(mark));
  EXPECT_EQ(regGet(common::RegKey::AppDatPath), "");
}

TEST_F(ConversionTest, AnEmptyOldCompanyNameLeavesTheNewOne) {
  common::regSave(common::RegKey::MyCompany_MyName, "新 商会");
  setOld("MyCompany_MyName", "");
  Conversion c;
  ASSERT_TRUE(runYes(c));
  EXPECT_EQ(c.state(), Conversion::Completed);
  EXPECT_EQ(regGet(common::RegKey::MyCompany_MyName), "新 商会");
}

// A failed table: its box, the other tables tried, the whole database as
// setup made it, the run reported as failed and the clean-up on unloading.
TEST_F(ConversionTest, AFailedTableLeavesItsDatabaseAsSetupMadeIt) {
  const struct {
    const char* change;
    const char* table;
    const char* says;
  } cases[] = {
      {"DROP TABLE kobutu", "kobutu", "'kobutu' が見つかりません"},
      {"ALTER TABLE car ADD COLUMN oldonly TEXT", "car", "oldonly"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.table);
    msgBoxes().reset();
    common::resetDbModule();
    care_fixture::install();
    makeOldDatabase(oldFolder() + "/dolka5.mdb", DatabaseKind::Main);
    platform::Database::open(oldFolder() + "/dolka5.mdb").execute(cs.change);
    Conversion c;
    ASSERT_TRUE(runYes(c));
    EXPECT_EQ(c.state(), Conversion::Failed);
    const auto calls = msgBoxes().calls();
    ASSERT_EQ(calls.size(), 3u) << titlesAndTexts().join("\n").toStdString();
    EXPECT_EQ(calls[1].title, "ドルカ５３ MoveHanP ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(calls[1].text.startsWith(QString(cs.table) + " ")) << calls[1].text.toStdString();
    EXPECT_TRUE(calls[1].text.contains(cs.says)) << calls[1].text.toStdString();
    EXPECT_EQ(calls[2].title, "ドルカ５３ コンバート処理");
    EXPECT_EQ(calls[2].text, "コンバート不良。処理を中断します");
    common::resetDbModule();
    expectAsSetupMade("dolka5.mdb", newMain);
    // The schedule database went on and was carried.
    auto schedule = open("dolka5yot.mdb");
    EXPECT_EQ(rowsOf(schedule, "kihon").size(), 2u);

    msgBoxes().reset();
    c.unloadCleanup();
    EXPECT_EQ(msgBoxes().texts(),
              QStringList{"コンバートが未完了のため、ドルカ５３のデータを削除します。\r\n\r\n　　ドルカ５３、セットアップを行って下さい。"});
    EXPECT_EQ(titles(), QStringList{"ドルカ５３ コンバート処理"});
    for (const char* key : {"AppPrgPath", "AppDatPath", "AppPath"})
      EXPECT_FALSE(platform::settingKeys("KTW", "Dolka53").contains(key)) << key;
    EXPECT_EQ(regGet(common::RegKey::Ver), "5.3");
  }
}

TEST_F(ConversionTest, AnOldMainFileThatIsNoDatabaseCopiesNoMainTable) {
  for (const QByteArray& bytes : {QByteArray(), QByteArray("Standard Jet DB but only text"),
                                  archive_fixture::readFile(oldFolder() + "/dolka5.mdb").left(5000)}) {
    msgBoxes().reset();
    common::resetDbModule();
    QFile f(oldFolder() + "/dolka5.mdb");
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    Conversion c;
    ASSERT_TRUE(runYes(c));
    EXPECT_EQ(c.state(), Conversion::Failed);
    EXPECT_TRUE(titles().contains("ドルカ５３ HanP ﾌﾟﾛｼｰｼﾞｬｰ")) << titlesAndTexts().join("\n").toStdString();
    EXPECT_FALSE(titles().contains("ドルカ５３ MoveHanP ﾌﾟﾛｼｰｼﾞｬｰ"));
    common::resetDbModule();
    expectAsSetupMade("dolka5.mdb", newMain);
  }
}

// The box says what happened to the old file: one that is not there is not
// told as a damaged one.
TEST_F(ConversionTest, AnOldFileThatCannotBeReadIsToldForWhatItIs) {
  const struct {
    const char* file;
    bool remove;  // else emptied
    const char* title;
    const char* text;
  } cases[] = {
      {"dolka5yot.mdb", true, "ドルカ５３ YotP ﾌﾟﾛｼｰｼﾞｬｰ", "dolka5yot.mdb 3024\rデータベースファイルが見つかりません。"},
      {"dolka5.mdb", true, "ドルカ５３ HanP ﾌﾟﾛｼｰｼﾞｬｰ", "dolka5.mdb 3024\rデータベースファイルが見つかりません。"},
      {"dolka5.mdb", false, "ドルカ５３ HanP ﾌﾟﾛｼｰｼﾞｬｰ",
       "dolka5.mdb 3049\rデータベースファイルが壊れているか、データベースではありません。"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(std::string(cs.file) + (cs.remove ? " removed" : " emptied"));
    msgBoxes().reset();
    common::resetDbModule();
    care_fixture::install();
    QDir().mkpath(dataFolder() + "/tmp");
    installOld();
    QFile old(oldFolder() + "/" + cs.file);
    ASSERT_TRUE(cs.remove ? old.remove() : old.resize(0));
    Conversion c;
    ASSERT_TRUE(runYes(c));
    EXPECT_EQ(c.state(), Conversion::Failed);
    const auto calls = msgBoxes().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1].title, cs.title);
    EXPECT_EQ(calls[1].text.toStdString(), cs.text);
  }
}

// Another program reading the new database when the run starts: the run says
// so at once instead of waiting on it for every page the copy writes (old
// data larger than the engine's page cache), and the database stays as setup
// made it. The reader lets go after a while, so that a run that waits ends.
TEST_F(ConversionTest, AnotherProgramReadingTheNewDatabaseIsToldAtOnce) {
  {
    auto old = platform::Database::open(oldFolder() + "/dolka5.mdb");
    old.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                "INSERT INTO car (den_no) SELECT printf('%0200d', i) FROM n");
  }
  std::atomic<bool> holding = false, release = false;
  std::thread reader([&] {
    auto db = platform::Database::open(dataFolder() + "/dolka5.mdb", {.readOnly = true});
    db.readRows("SELECT name FROM sqlite_master", {}, [&](const platform::RowView&) {
      if (holding.exchange(true)) return;  // the statement holds its read lock while it steps
      for (int i = 0; i < 150 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  QElapsedTimer took;
  took.start();
  Conversion c;
  const bool unloaded = runYes(c);
  const qint64 ms = took.elapsed();
  release = true;
  reader.join();
  ASSERT_TRUE(unloaded);
  EXPECT_EQ(c.state(), Conversion::Failed);
  EXPECT_LT(ms, 12000);
  const auto calls = msgBoxes().calls();
  ASSERT_GE(calls.size(), 3u) << titlesAndTexts().join("\n").toStdString();
  EXPECT_EQ(calls[1].title, "ドルカ５３ HanP ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(calls[1].text.toStdString(), "dolka5.mdb 3260\rデータベースが他で使用中のため、更新できませんでした。");
  EXPECT_EQ(calls.back().text, "コンバート不良。処理を中断します");
  common::resetDbModule();
  expectAsSetupMade("dolka5.mdb", newMain);
}

// Old data the clerk may not read (another user's) is named with the reason,
// and the run ends there: a folder read as empty is never taken for carried,
// nor a picture folder the new pictures were given up for. Run as an
// ordinary user, since root reads everything.
TEST_F(ConversionTest, OldDataTheClerkMayNotReadIsNamedAndNothingIsTakenForCarried) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  const struct {
    const char* what;
    QString path;
    mode_t mode;
    bool asked;  // the start question came before
  } cases[] = {
      {"the old picture folder", oldFolder() + "/画像", 0700, true},
      {"the old data folder", oldFolder() + "/", 0700, false},
      {"the old main database", oldFolder() + "/dolka5.mdb", 0600, false},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    msgBoxes().reset();
    common::resetDbModule();
    care_fixture::install();
    QDir().mkpath(dataFolder() + "/tmp");
    installOld();
    const auto newPictures = archive_fixture::readTree(dataFolder() + "/画像");
    ASSERT_FALSE(newPictures.isEmpty());
    const QString said = testsupport::testFolder() + "/said.txt";
    const QByteArray path = QFile::encodeName(cs.path);
    care_fixture::asOrdinaryUser(
        [&] {
          if (::chown(path.constData(), 0, 0) != 0 || ::chmod(path.constData(), cs.mode) != 0) _exit(3);
        },
        [&] {
          msgBoxes().queueAnswers({mb::Yes});
          Conversion c;
          const bool unloaded = c.run();
          return QByteArray(unloaded ? "unloaded" : "ended") + "|" + QByteArray::number(c.state()) + "|" +
                 msgBoxes().texts().join("|").toUtf8();
        },
        said);
    const QStringList run = QString::fromUtf8(archive_fixture::readFile(said)).split('|');
    QStringList expected = {"ended", "0"};
    if (cs.asked) expected << "コンバートを、開始しますか？";
    expected << "75\r読み込めません。アクセスが拒否されました。 " + cs.path;
    EXPECT_EQ(run.join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_TRUE(archive_fixture::readTree(dataFolder() + "/画像") == newPictures) << "the new pictures changed";
  }
}

TEST_F(ConversionTest, NoOldPictureFolderFailsAfterTheTables) {
  QDir(oldFolder() + "/画像").removeRecursively();
  Conversion c;
  ASSERT_TRUE(runYes(c));
  EXPECT_EQ(c.state(), Conversion::Failed);
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"コンバートを、開始しますか？", "画像 フォルダーが有りません。",
                                             "コンバート不良。処理を中断します"}));
  EXPECT_EQ(msgBoxes().calls()[1].icon, mb::Exclamation);
  EXPECT_TRUE(QFile::exists(dataFolder() + "/画像/ZA500001_251106093005.jpg"));  // the new one stays
  EXPECT_EQ(regGet(common::RegKey::MyCompany_MyName), "");  // the settings steps do not run
}

TEST_F(ConversionTest, AMissingScratchFolderEndsTheRunWithItsBox) {
  QDir(dataFolder() + "/tmp").removeRecursively();
  Conversion c;
  EXPECT_FALSE(c.run());
  EXPECT_EQ(titles(), QStringList{"BNew_Click ﾌﾟﾛｼｰｼﾞｬｰ"});
  EXPECT_TRUE(msgBoxes().texts()[0].startsWith("76"));
  EXPECT_EQ(c.state(), Conversion::NoFailure);
}

// A real previous-version data folder, when one is named: it converts.
TEST_F(ConversionTest, ARealPreviousDataFolderConverts) {
  const QString real = qEnvironmentVariable("DOLKA_OLD_DATA_FOLDER");
  if (real.isEmpty()) GTEST_SKIP() << "DOLKA_OLD_DATA_FOLDER names no previous data folder";
  setOld("AppDatPath", real);
  Conversion c;
  ASSERT_TRUE(runYes(c));
  EXPECT_EQ(c.state(), Conversion::Completed) << titlesAndTexts().join("\n").toStdString();
}

}  // namespace
