/*
 * Tests the maintenance repair, which renumbers the slip counters from the highest numbers in use
 * and resets the start handshake in the settings, and also the maintenance window and the two
 * programs it starts. DataMaint works on a database opened by the fixture; repair() asks first,
 * then writes the handshake and then the four counters in a fixed order, and it stops at the first
 * failure. Each failure shows one critical box; the tests check the box's text, title and icon
 * through the message-box recorder. DataMaintWindow runs its start checks in load() and ends the
 * program only after an action finishes; the end recorder counts those ends.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QTest>

#include "care/datamaint.h"
#include "care/datamaintwindow.h"
#include "care/tests/care_fixture.h"
#include "common/counter.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

using namespace care;
using namespace care_fixture;
using common::regGet;
using common::regSave;
using testsupport::msgBoxes;

namespace {

// Title of the box shown when a counter's next number falls outside its series.
const QString kFailureTitle = "異常終了修復処理";
// The final box text of a finished repair; tests compare the last box against it.
const QString kDone = "　環境設定ファイルを修復しました。\r\n\r\n設定を有効にするため処理を終了します。";

class DataMaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install();
    // Started from the menu's tool menu: the handshake is already idle; the
    // test marks it to see whether the repair sets it.
    regSave(common::RegKey::Start, "datamaint");
    regSave(common::RegKey::Rreturn, "datamaint");
    regSave(common::RegKey::Deve, "False");
    regSave(common::RegKey::ClientPath, dataFolder());
    regSave(common::RegKey::Odoptions, "False");
    regSave(common::RegKey::OdreadOnly, "False");
    regSave(common::RegKey::WebHelpUrl, "https://help.example.jp/dolka53/");
    regSave(common::RegKey::WebHelpKey, "112");
    db = platform::Database::open(dataFolder() + "/dolka5.mdb");
    // Every counter starts at 7, a value no repair result has, so a counter the repair never
    // reached can be told apart from one it wrote.
    for (common::IniKey key : {common::IniKey::System_DenNo, common::IniKey::Siire_IDenNo, common::IniKey::Kaitori_ADenNo, common::IniKey::Sinsya_SDenNo})
      common::writeCounter(db, key, 7);
    msgBoxes().reset();
  }
  void TearDown() override { platform::setProgramFolder(QString()); }

  // A row holding `number`; the stock tables' keys take it too.
  void add(const QString& table, const QString& column, const QString& number) {
    schema::fixtures::Values values{{column, number}};
    if (table == "zaiko" || table == "sinsya") values.push_back({"den_no", number});
    if (table == "kobutu") values.push_back({"kden_no", number});
    schema::fixtures::addRow(db, table, values);
  }
  QString counter(const char* key) {
    const QVariant v = db.scalar("SELECT ini_na FROM ini WHERE ini_co = ?", {key});
    return v.isNull() ? "<none>" : v.toString();
  }
  // The repair, answered Yes.
  bool repair() {
    msgBoxes().queueAnswers({platform::mb::Yes});
    return DataMaint(db).repair();
  }

  platform::Database db;
  frametest::EndRecorder ends;
};

}  // namespace

TEST_F(DataMaintTest, NoChangesNothingYesSetsTheHandshakeIdle) {
  add("mitumori", "den_no", "000120");
  msgBoxes().queueAnswers({platform::mb::No});
  // Answering No must leave the handshake and the counters untouched, and only the question box is
  // shown.
  EXPECT_FALSE(DataMaint(db).repair());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  const platform::MsgBoxCall& question = msgBoxes().calls()[0];
  EXPECT_EQ(question.text, "環境設定ファイルを修復しますか？");
  EXPECT_EQ(question.title, "環境設定ファイル修復");
  EXPECT_EQ(question.icon, platform::mb::Information);
  EXPECT_EQ(question.buttons, platform::mb::YesNo);
  EXPECT_EQ(regGet(common::RegKey::Start), "datamaint");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "datamaint");
  EXPECT_EQ(counter("System_DenNo"), "7");

  msgBoxes().reset();
  EXPECT_TRUE(repair());
  EXPECT_EQ(regGet(common::RegKey::Start), "Start");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  EXPECT_EQ(msgBoxes().texts().back(), kDone);
  EXPECT_EQ(msgBoxes().calls().back().title, "環境設定ファイル修復");
}

// Each counter becomes the number after the highest in use, by value.
TEST_F(DataMaintTest, CountersFollowTheHighestNumberInUse) {
  using Rows = std::vector<std::pair<const char*, QString>>;  // "table.column", number
  const struct {
    const char* name;
    Rows rows;
    const char *slip, *stock, *buyBack, *newCar;
  } cases[] = {
      {"empty tables", {}, "1", "500001", "800001", "900001"},
      {"estimate 120, sale 118",
       {{"mitumori.den_no", "000120"}, {"tyumon.den_no", "000118"}},
       "121", "500001", "800001", "900001"},
      {"seven digits sort by value",
       {{"mitumori.den_no", "999999"}, {"mitumori.den_no", "1000000"}, {"tyumon.den_no", "99999"}},
       "1000001", "500001", "800001", "900001"},
      {"register numbers above the stock",
       {{"zaiko.iden_no", "500010"}, {"kobutu.iden_no", "500030"}, {"kobutu.iden_no", "500020"}},
       "1", "500031", "800001", "900001"},
      {"empty stock, register numbers", {{"kobutu.iden_no", "500400"}}, "1", "500401", "800001", "900001"},
      {"stock above the register", {{"zaiko.iden_no", "500900"}, {"kobutu.iden_no", "500020"}},
       "1", "500901", "800001", "900001"},
      {"buy-back and new car",
       {{"kaitori.aden_no", "800009"}, {"kaitori.aden_no", "800010"}, {"sinsya.sden_no", "900099"}},
       "1", "500001", "800011", "900100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs again so each case starts from the fixture's install, the handshake values and
    // counters of 7, and a cleared message recorder.
    SetUp();
    for (const auto& [where, number] : c.rows) {
      const QStringList parts = QString(where).split('.');
      add(parts[0], parts[1], number);
    }
    EXPECT_TRUE(repair());
    EXPECT_EQ(counter("System_DenNo"), c.slip);
    EXPECT_EQ(counter("Siire_IDenNo"), c.stock);
    EXPECT_EQ(counter("Kaitori_ADenNo"), c.buyBack);
    EXPECT_EQ(counter("Sinsya_SDenNo"), c.newCar);
    EXPECT_EQ(msgBoxes().texts().back(), kDone);
  }
}

// A number outside its series stops the repair with its box; what the
// steps before it wrote stays written, the later counters stay as they were.
TEST_F(DataMaintTest, ANumberOutsideItsSeriesStopsTheRepair) {
  // Counters are written in the order slip, stock, buy-back, new car, so a stop leaves earlier
  // counters at their repaired values and later ones at 7.
  const struct {
    const char *table, *column, *number;
    QString message;
    const char *slip, *stock, *buyBack, *newCar;  // the counters after the stop
  } cases[] = {
      {"zaiko", "iden_no", "999999", "車両仕入番号の修復に失敗しました。\r\n\r\n1000000 データ破損,処理を中止します。",
       "1", "7", "7", "7"},
      {"zaiko", "iden_no", "600000", "車両仕入番号の修復に失敗しました。\r\n\r\n600001 データ破損,処理を中止します。",
       "1", "7", "7", "7"},
      {"kobutu", "iden_no", "400000", "古物管理番号の修復に失敗しました。\r\n\r\n400001 データ破損,処理を中止します。",
       "1", "7", "7", "7"},
      {"kaitori", "aden_no", "700005", "買取伝票番号の修復に失敗しました。\r\n\r\n700005 データ破損,処理を中止します。",
       "1", "500001", "7", "7"},
      {"sinsya", "sden_no", "800005", "新車伝票番号の修復に失敗しました。\r\n\r\n800005 データ破損,処理を中止します。",
       "1", "500001", "800001", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SetUp();
    add(c.table, c.column, c.number);
    EXPECT_FALSE(repair());
    ASSERT_EQ(msgBoxes().calls().size(), 2u);
    EXPECT_EQ(msgBoxes().calls()[1].text, c.message);
    EXPECT_EQ(msgBoxes().calls()[1].title, kFailureTitle);
    EXPECT_EQ(msgBoxes().calls()[1].icon, platform::mb::Critical);
    EXPECT_EQ(counter("System_DenNo"), c.slip);
    EXPECT_EQ(counter("Siire_IDenNo"), c.stock);
    EXPECT_EQ(counter("Kaitori_ADenNo"), c.buyBack);
    EXPECT_EQ(counter("Sinsya_SDenNo"), c.newCar);
    // The handshake is written before the counters, so it stays reset even when a counter step
    // fails.
    EXPECT_EQ(regGet(common::RegKey::Start), "Start");
  }
}

// The handshake is part of what the repair mends: when the settings file
// cannot take it (a full disk), the repair stops with the procedure box and
// says nothing of a repair done; the counters stay as they were.
TEST_F(DataMaintTest, AHandshakeThatCannotBeWrittenStopsTheRepair) {
  const struct {
    const char* name;
    bool startWritten;  // the first write goes through, the second fails
    QString failedValue;
  } cases[] = {{"Start unwritten", false, "Start"}, {"Rreturn unwritten", true, "Rreturn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    add("mitumori", "den_no", "000120");
    // In the first case the store refuses from the start, so the Start write fails; in the second,
    // the first write goes through and the hook then makes the store refuse, so the Rreturn write
    // fails.
    platform::setSettingsReadOnly(!c.startWritten);
    platform::setSettingsWriteHook([](const QString&) { platform::setSettingsReadOnly(true); });
    const bool repaired = repair();
    // The hook and the read-only state are cleared before the checks, so a failed expectation
    // cannot leave the store locked for later cases.
    platform::setSettingsWriteHook(nullptr);
    platform::setSettingsReadOnly(false);
    EXPECT_FALSE(repaired);
    ASSERT_EQ(msgBoxes().calls().size(), 2u) << msgBoxes().texts().join(" | ").toStdString();
    // The box carries an error number, a carriage return and the settings key that could not be
    // written.
    EXPECT_EQ(msgBoxes().calls()[1].text, "75\rレジストリーに書き込めません。 Dolka53\\" + c.failedValue);
    EXPECT_EQ(msgBoxes().calls()[1].title, "Command1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    // The counters still hold 7 because a failed handshake write stops the repair before the
    // counter steps; Rreturn is unchanged in both cases.
    EXPECT_EQ(counter("System_DenNo"), "7");
    EXPECT_EQ(regGet(common::RegKey::Rreturn), "datamaint");
  }
}

TEST_F(DataMaintTest, AMissingCounterRowIsAdded) {
  db.execute("DELETE FROM ini WHERE ini_co = 'Kaitori_ADenNo'");
  // With its ini row deleted the counter is recreated, taking 800041 plus one.
  add("kaitori", "aden_no", "800041");
  EXPECT_TRUE(repair());
  EXPECT_EQ(counter("Kaitori_ADenNo"), "800042");
}

TEST_F(DataMaintTest, AnUnreadableTableGivesTheProcedureBox) {
  db.execute("DROP TABLE sinsya");
  EXPECT_FALSE(repair());
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[1].title, "Command1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  // The procedure box must not repeat the database driver's own error text.
  EXPECT_FALSE(msgBoxes().calls()[1].text.contains("no such table")) << "the system's own words";
}

// The two programs it starts, and the data folder.
TEST_F(DataMaintTest, StartsItsProgramsAndOpensTheDataFolder) {
  const QString programs = root() + "/prg";
  QDir().mkpath(programs);
  // Points program lookups at a folder that at first holds neither program.
  platform::setProgramFolder(programs);
  const struct {
    bool (DataMaint::*action)();
    const char *program, *procedure;
  } cases[] = {
      {&DataMaint::startBackup, "backuprestore", "m_bakp_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
      {&DataMaint::startRemoteHelp, "remotehelp", "Command2_Click ﾌﾟﾛｼｰｼﾞｬｰ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    msgBoxes().reset();
    DataMaint maint(db);
    // Without the program file the action fails and shows one procedure box whose text begins with
    // error number 53.
    EXPECT_FALSE((maint.*c.action)()) << "no program file";
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].title, c.procedure);
    EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("53\r"));

    const QString ran = testsupport::testFolder() + "/ran-" + c.program;
    QFile program(programs + "/" + c.program);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // A shell script that touches a marker file stands in as the program, so that the test can see
    // it ran.
    program.write(("#!/bin/sh\ntouch '" + ran + "'\n").toUtf8());
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    msgBoxes().reset();
    EXPECT_TRUE((maint.*c.action)());
    EXPECT_TRUE(msgBoxes().calls().empty());
    // The program runs on its own, so the test waits up to five seconds for the marker file
    // instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000));
  }

  platform::ShellRecorder shell;
  msgBoxes().reset();
  EXPECT_TRUE(DataMaint(db).openDataFolder());
  ASSERT_EQ(shell.opened().size(), 1);
  EXPECT_EQ(shell.opened()[0], QUrl::fromLocalFile(dataFolder()));
  // A missing folder, a path to a file and an empty path each fail with the path shown in the box,
  // and none of them reaches the shell.
  for (const QString& folder : {root() + "/missing", dataFolder() + "/dolka5.mdb", QString()}) {
    regSave(common::RegKey::ClientPath, folder);
    msgBoxes().reset();
    EXPECT_FALSE(DataMaint(db).openDataFolder()) << folder.toStdString();
    EXPECT_EQ(msgBoxes().texts(), QStringList{"データフォルダーを開けませんでした。\r\n\r\n" + folder});
  }
  // Only the one successful open reached the shell.
  EXPECT_EQ(shell.opened().size(), 1);
}

// The window: its start checks in their order, and each action ending the
// program only when it finished.
TEST_F(DataMaintTest, WindowStartChecks) {
  const struct {
    const char *appPrgPath, *version;
    QString message, title;  // empty: the window loads
  } cases[] = {
      {"", "5.3", "アプリケーションがインストールされていません。", "アプリケーション確認"},
      {"", "5.2", "アプリケーションがインストールされていません。", "アプリケーション確認"},
      {"/opt/dolka53/bin", "5.2", "5.3 使用中のバージョンでは、利用出来ません。", "datamaint"},
      {"/opt/dolka53/bin", "5.3", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.appPrgPath) + " " + c.version);
    regSave(common::RegKey::AppPrgPath, c.appPrgPath);
    regSave(common::RegKey::Ver, c.version);
    msgBoxes().reset();
    const int before = ends.ends();
    DataMaintWindow window;
    EXPECT_EQ(window.load(), c.message.isEmpty()) << msgBoxes().texts().join("|").toStdString();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(msgBoxes().calls().empty());
      // A window that loads ends nothing; each refusal ends the program once.
      EXPECT_EQ(ends.ends(), before);
    } else {
      ASSERT_EQ(msgBoxes().calls().size(), 1u);
      EXPECT_EQ(msgBoxes().calls()[0].text, c.message);
      EXPECT_EQ(msgBoxes().calls()[0].title, c.title);
      EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Critical);
      EXPECT_EQ(ends.ends(), before + 1);
    }
  }
}

TEST_F(DataMaintTest, WindowEndsOnlyAfterAFinishedAction) {
  DataMaintWindow window;
  ASSERT_TRUE(window.load());
  window.show();
  platform::forms::Form& form = window.form();
  EXPECT_EQ(form.windowTitle(), "メンテナンス");
  EXPECT_EQ(form.findChild<QAction*>("m_dat")->text(), "ﾃﾞｰﾀﾌｫﾙﾀﾞｰを開く(&D)");
  EXPECT_EQ(form.findChild<QAction*>("m_backuprestore")->text(), "バックアップ処理(&B)");

  platform::setProgramFolder(root() + "/none");
  // A failed action shows its box but leaves the window loaded.
  form.control<QAbstractButton>("Command2")->click();  // no remotehelp: its box, the window stays
  EXPECT_FALSE(form.isUnloaded());
  QTest::keyClick(&form, Qt::Key_F12);
  EXPECT_FALSE(form.isUnloaded()) << "F12 does nothing";
  form.close();
  EXPECT_FALSE(form.isUnloaded()) << "the close box is refused";

  platform::ShellRecorder shell;
  // Opening the data folder succeeds, and only a finished action unloads the form.
  form.findChild<QAction*>("m_dat")->trigger();
  EXPECT_EQ(shell.opened().size(), 1);
  EXPECT_TRUE(form.isUnloaded());
}

TEST_F(DataMaintTest, ASecondCopySaysItRuns) {
  DataMaintWindow first;
  ASSERT_TRUE(first.load());
  msgBoxes().reset();
  DataMaintWindow second;
  // While a first window is loaded a second one refuses to load, shows one box and ends the
  // program once; the first window stays loaded.
  EXPECT_FALSE(second.load());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "起動中");
  EXPECT_EQ(ends.ends(), 1);
  EXPECT_FALSE(first.form().isUnloaded());
}
