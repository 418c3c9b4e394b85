/*
 * Checks VersionCheckWindow's form: the option buttons changing the command's caption and colour,
 * the right button making no request, and which keys and buttons open help. It also checks the
 * refused close box and the order of the start checks run on load. installed() gives each test a
 * registry pointing at the tests' server, and EndRecorder counts how often the program was ended.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "common/tests/frame_fixture.h"
#include "platform/colours.h"
#include "platform/shell.h"
#include "services/tests/services_fixture.h"
#include "services/versioncheckwindow.h"

using namespace services;
using namespace services_fixture;
using common::regGet;
using common::regSave;
using testsupport::msgBoxes;

namespace {

class VersionCheckWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { installed(server); }
  net_server::Server server;
  frametest::EndRecorder ends;
};

// The colour the command button paints with, as set from the look's BGR value.
QColor buttonColour(VersionCheckWindow& w) {
  return w.form().control("Command1")->palette().color(QPalette::Button);
}

}  // namespace

TEST_F(VersionCheckWindowTest, OptionsSetCaptionAndColourAndTheCloseBoxIsRefused) {
  regSave(common::RegKey::WebHelpKey, "123");  // F12 as the help key
  VersionCheckWindow w;
  ASSERT_TRUE(w.load());
  // Activates the form so key clicks reach it.
  frametest::activate(w.form());
  auto* command = w.form().control<QAbstractButton>("Command1");
  EXPECT_EQ(command->text(), "バージョンをチェック ＆ ダウンロード");
  EXPECT_EQ(buttonColour(w), platform::colourFromBgr(0xC0FFFF));
  QTest::mouseClick(w.form().control("Option1_1"), Qt::LeftButton);
  EXPECT_EQ(command->text(), "フルパッケージをダウンロード");
  EXPECT_EQ(buttonColour(w), platform::colourFromBgr(0xFFC0C0));

  // The right button: nothing is asked of the server.
  QTest::mouseClick(command, Qt::RightButton);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_TRUE(msgBoxes().calls().empty());

  // F4 and F12 do nothing, even as the help key.
  platform::ShellRecorder shell;
  // Even with the help key set to F12, neither key opens a page; only HelpB does.
  QTest::keyClick(&w.form(), Qt::Key_F12);
  QTest::keyClick(&w.form(), Qt::Key_F4);
  EXPECT_TRUE(shell.opened().isEmpty());
  QTest::mouseClick(w.form().control("HelpB"), Qt::LeftButton);
  ASSERT_EQ(shell.opened().size(), 1);
  EXPECT_EQ(shell.opened().front().toString(), "https://help.example.jp/dolka53/versioncheck.html");

  // Closing is refused: close() returns false, the form stays visible and the program is not
  // ended.
  EXPECT_FALSE(w.form().close());
  EXPECT_TRUE(w.form().isVisible());
  EXPECT_EQ(ends.ends(), 0);
}

TEST_F(VersionCheckWindowTest, StartChecksInTheirOrder) {
  regSave(common::RegKey::AppPrgPath, "");
  regSave(common::RegKey::Ver, "5.2");
  {
    VersionCheckWindow w;
    msgBoxes().reset();
    EXPECT_FALSE(w.load());
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text, "アプリケーションがインストールされていません。");
    EXPECT_EQ(msgBoxes().calls()[0].title, "アプリケーション確認");
  }
  regSave(common::RegKey::AppPrgPath, testsupport::testFolder() + "/bin");
  {
    VersionCheckWindow w;
    msgBoxes().reset();
    EXPECT_FALSE(w.load());
    EXPECT_EQ(msgBoxes().texts(), QStringList{"5.3 使用中のバージョンでは、利用出来ません。"});
  }
  EXPECT_EQ(ends.ends(), 2);
  // No started-from-menu check: Start names another program.
  regSave(common::RegKey::Ver, "5.3");
  regSave(common::RegKey::Start, "estimate");
  regSave(common::RegKey::Deve, "False");
  VersionCheckWindow w;
  // Loads although Start names another program, so no started-from-menu check applies; Deve is set
  // to False as well.
  EXPECT_TRUE(w.load());
  w.form().unload();
  // Unloading leaves Rreturn as installed() set it.
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
}
