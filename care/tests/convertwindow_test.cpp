/*
 * Drives the conversion window through its load checks, its captions, its keys and its two ways of
 * ending, and through a conversion run that fails. Each test builds a fresh ConvertWindow, calls
 * load() and then shows and activates it before it sends clicks or keys. The fixture puts an
 * installed data folder, an old-version folder and settings that say setup started the program
 * into the settings store. The shared message-box recorder captures the boxes and feeds them
 * queued answers, and TearDown resets the database module so the next test reopens it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include "care/convertwindow.h"
#include "care/tests/conversion_fixture.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/shell.h"

using namespace care;
using namespace conversion_fixture;
using common::regGet;
using common::regSave;
using testsupport::msgBoxes;

namespace {

class ConvertWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder must exist before its tmp subfolder can be made, and the end-before-run test
    // expects tmp to still be empty afterwards.
    care_fixture::install();
    QDir().mkpath(care_fixture::dataFolder() + "/tmp");
    installOld();
    regSave(common::RegKey::Start, "convert");  // setup started it
    regSave(common::RegKey::Deve, "False");
    regSave(common::RegKey::WebHelpUrl, "https://help.example.jp/dolka53/");
    regSave(common::RegKey::WebHelpKey, "112");
  }
  // Resets the database module so that a connection left open by one test cannot carry into the
  // next.
  void TearDown() override { common::resetDbModule(); }

  QAbstractButton* button(ConvertWindow& w, const char* name) { return w.form().control<QAbstractButton>(name); }
  // Waiting for the form to become active lets later QTest key clicks reach the focus widget;
  // without it they could go nowhere.
  void activate(ConvertWindow& w) {
    w.show();
    w.form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form()));
  }

  // Counts the program ends requested while each test runs.
  frametest::EndRecorder ends;
};

TEST_F(ConvertWindowTest, CaptionsAndAHiddenProgressBar) {
  ConvertWindow w;
  ASSERT_TRUE(w.load());
  activate(w);
  const QStringList shown = {
      w.form().windowTitle(),
      w.form().control<QLabel>("Label1")->text(),
      w.form().control<QGroupBox>("Frame1")->title(),
      w.form().control<QLabel>("Label2")->text(),
      w.form().control<QLabel>("Label3")->text(),
      w.form().control<QLabel>("Label4")->text(),
      w.form().control<QLabel>("Label5")->text(),
      button(w, "BNew")->text(),
      button(w, "Bend")->text(),
      button(w, "HelpB")->text(),
  };
  EXPECT_EQ(shown, (QStringList{"コンバート処理", "Ver5.3 コンバート処理", "Ver5.2のデータを、Ver5.3へコンバートします。",
                                "データコンバートについて", "①、Ver5.2とVer5.3は別のソフトです。",
                                "②、データの互換性はありません。", "③、デーベース作成時のみ、コンバートが可能です。",
                                "実　行", "終　了", "ヘルプ F1"}));
  EXPECT_FALSE(w.progress().isVisible());
  // Equal minimum and maximum sizes mean the form cannot be resized.
  EXPECT_EQ(w.form().minimumSize(), w.form().maximumSize());  // no resize
  // Every text is shown whole at the font really used.
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
    auto* label = w.form().control<QLabel>(name);
    // The text is measured with the label's own font metrics, so a wider font than the form was
    // laid out for would fail here.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
  }
}

TEST_F(ConvertWindowTest, StartedOnlyBySetupInVersion53) {
  const struct {
    common::RegKey key;
    const char* value;
    const char* says;
  } cases[] = {
      {common::RegKey::Start, "Menu", "単独では実行できません"},
      {common::RegKey::Ver, "5.2", "5.3 使用中のバージョンでは、利用出来ません。"},
  };
  // Each case first restores the good values (Start "convert", Ver "5.3") and then breaks exactly
  // one of them, so each refusal is tested alone and must show exactly one box.
  for (const auto& c : cases) {
    msgBoxes().reset();
    regSave(common::RegKey::Start, "convert");
    regSave(common::RegKey::Ver, "5.3");
    regSave(c.key, c.value);
    ConvertWindow w;
    EXPECT_FALSE(w.load());
    EXPECT_EQ(msgBoxes().texts(), QStringList{c.says});
  }
}

TEST_F(ConvertWindowTest, EndBeforeAnyRunChangesNothing) {
  for (bool closeBox : {false, true}) {
    msgBoxes().reset();
    ConvertWindow w;
    ASSERT_TRUE(w.load());
    activate(w);
    if (closeBox) w.form().close();
    else button(w, "Bend")->click();
    // Both the close box and the end button must unload the form without any box, leave AppDatPath
    // on the data folder and leave tmp empty.
    EXPECT_TRUE(w.form().isUnloaded());
    EXPECT_TRUE(msgBoxes().texts().isEmpty());
    EXPECT_EQ(regGet(common::RegKey::AppDatPath), care_fixture::dataFolder());
    EXPECT_TRUE(QDir(care_fixture::dataFolder() + "/tmp").isEmpty());
  }
}

// F1 opens the help; the form uses up every other key but those that move
// between the buttons and press them.
TEST_F(ConvertWindowTest, KeysF1HelpAndTheButtonKeys) {
  ConvertWindow w;
  ASSERT_TRUE(w.load());
  activate(w);
  platform::ShellRecorder shell;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  ASSERT_EQ(shell.opened().size(), 1u);
  // The help address is WebHelpUrl with this screen's page name appended.
  EXPECT_EQ(shell.opened().front().toString(), "https://help.example.jp/dolka53/convert.html");
  button(w, "Bend")->setFocus();
  // With the end button focused, Escape and an ordinary letter must be swallowed, and the form
  // stays loaded; Space then presses the focused button, which unloads it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
  EXPECT_FALSE(w.form().isUnloaded());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(w.form().isUnloaded());
}

// A failed run unloads the screen; the unloading says so and removes the
// new installation's folder settings.
TEST_F(ConvertWindowTest, AFailedRunUnloadsWithTheCleanUp) {
  // Removing this subfolder from the old data makes the conversion fail partway through.
  QDir(oldFolder() + "/画像").removeRecursively();
  ConvertWindow w;
  ASSERT_TRUE(w.load());
  activate(w);
  // The Yes is the answer to the box that asks before the run starts.
  msgBoxes().queueAnswers({platform::mb::Yes});
  button(w, "BNew")->click();
  EXPECT_TRUE(w.form().isUnloaded());
  EXPECT_EQ(msgBoxes().texts().last(),
            "コンバートが未完了のため、ドルカ５３のデータを削除します。\r\n\r\n　　ドルカ５３、セットアップを行って下さい。");
  EXPECT_EQ(regGet(common::RegKey::AppPrgPath), "");
  EXPECT_EQ(regGet(common::RegKey::AppDatPath), "");
  EXPECT_FALSE(w.progress().isVisible());
  // The bar is hidden but keeps the value it had when the run stopped.
  EXPECT_EQ(w.progress().value(), 52);
  EXPECT_FALSE(common::MainDb().isOpen());
}

}  // namespace
