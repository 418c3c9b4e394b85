/*
 * Runs the main menu's tool items through toolItem and runToolItem, using a recording window and a
 * shell recorder. For each item it checks which web page or program opens, what messages appear,
 * whether the menu closes or minimises, and how the Start/Rreturn registry handshake is left. Each
 * test starts with both keys set to "estimate", so an item that resets the handshake shows as
 * Start "Start" and Rreturn "Menu". Fixture programs write a note file when they run, and that
 * note is how a start is detected.
 */
#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "platform/shell.h"
#include "shell/menutools.h"
#include "shell_fixture.h"

using namespace shell;
using namespace shelltest;

namespace {

class MenuToolsTest : public ::testing::Test {
 protected:
  // The loops call SetUp again so that each case starts from the same registry. SetUp does not
  // reset the window, the shell recorder or the message boxes, so each loop clears or counts those
  // itself.
  void SetUp() override {
    installDefaults();
    const std::pair<const char*, const char*> pages[] = {
        {"WebFirstReadUrl", "https://www.example.jp/dolka/first.html"},
        {"WebQAUrl", "https://www.example.jp/dolka/qa.html"},
        {"SupportQuestion", "https://www.example.jp/support/question"},
        {"SupportBagu", "https://www.example.jp/support/bug"},
        {"SupportProposal", "https://www.example.jp/support/proposal"},
        {"WebHelp", "https://help.example.jp/dolka53/"},
        {"WebSupport", "https://www.example.jp/support/"},
    };
    for (const auto& [key, url] : pages) testsupport::setRegistry(key, url);
    // A screen is still running: which items reset the handshake shows.
    regSave(common::RegKey::Start, "estimate");
    // Both values differ from what installDefaults leaves ("mainmenu" and "Menu"), so
    // handshakeReset stays false until an item writes both handshake values.
    regSave(common::RegKey::Rreturn, "estimate");
  }
  void run(const QString& name) {
    const ToolItem* item = toolItem(name);
    // A failed ASSERT here only returns from run, so a missing item records a failure and is not
    // run.
    ASSERT_TRUE(item) << name.toStdString();
    runToolItem(*item, model, window);
  }
  // Both keys must match; an item that wrote only one of them reads as not reset.
  bool handshakeReset() const { return regGet(common::RegKey::Start) == "Start" && regGet(common::RegKey::Rreturn) == "Menu"; }

  RecordingWindow window;
  MainMenuModel model{window};
  platform::ShellRecorder shellRecorder;
};

}  // namespace

TEST_F(MenuToolsTest, PageItems) {
  struct Case {
    const char* item;
    const char* opens;
    bool closes;
  } cases[] = {
      {"m_help", "https://www.example.jp/dolka/first.html", false},
      {"m_qa35", "https://www.example.jp/dolka/qa.html", false},
      {"question", "https://www.example.jp/support/question", true},
      {"bagu", "https://www.example.jp/support/bug", true},
      {"Proposal", "https://www.example.jp/support/proposal", true},
      {"m_webhelp", "https://help.example.jp/dolka53/", true},
      {"m_support", "https://www.example.jp/support/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetUp();
    window.calls.clear();
    // The recorder keeps every address across the loop's cases, so each case compares against the
    // count taken before it: 0 before m_help, 1 before m_qa35, and so on.
    const qsizetype before = shellRecorder.opened().size();
    run(c.item);
    ASSERT_EQ(shellRecorder.opened().size(), before + 1);
    EXPECT_EQ(shellRecorder.opened().back().toString(), c.opens);
    // m_help and m_qa35 open their page and leave the menu and handshake alone; the other five
    // items reset the handshake and close the menu.
    EXPECT_EQ(handshakeReset(), c.closes);
    EXPECT_EQ(window.calls, c.closes ? QStringList{"close"} : QStringList{});
  }
  // The message boxes are never reset in this loop, so this checks that none of the seven items
  // showed a message.
  EXPECT_TRUE(messageTexts().isEmpty());
}

// An address that does not open (none set, not a web address) says so and
// the menu stays, with the handshake as it was.
TEST_F(MenuToolsTest, AnEmptyOrForeignAddressSaysSoAndTheMenuStays) {
  for (const QString& address :
       {QString(), QString("file:///etc/passwd"), QString("/usr/bin/xterm")}) {
    SCOPED_TRACE(address.toStdString());
    SetUp();
    window.calls.clear();
    testsupport::msgBoxes().reset();
    // m_support reads this key, as the PageItems case for m_support shows; writing it after SetUp
    // replaces the address SetUp put there.
    regSave(common::RegKey::WebSupport, address);
    run("m_support");
    // No iteration opens anything, so the recorder stays empty for the whole loop.
    EXPECT_TRUE(shellRecorder.opened().isEmpty());
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_FALSE(handshakeReset());
    EXPECT_TRUE(window.calls.isEmpty());
  }
}

TEST_F(MenuToolsTest, ProgramItems) {
  struct Case {
    const char* item;
    const char* program;
    const char* failure;
    const char* note;  // how it was started
  } cases[] = {
      {"m_backuprestore", "backuprestore", "バックアップ、プログラムなし ", "min="},
      {"m_end", "autobackup", "バックアップ　プログラムなし ", "min=1"},
      {"m_setup", "setup", "セットアップ、プログラムなし ", "min="},
      {"m_meint", "datamaint", "メンテナンス処理、プログラムなし ", "min="},
      {"m_versioncheck", "versioncheck", "バージョンチェック、プログラムなし ", "min="},
  };
  // Each item runs twice: first with no program in the folder, then with a fake one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Missing: its message, the menu stays (the handshake was reset first).
    SetUp();
    window.calls.clear();
    testsupport::msgBoxes().reset();
    run(c.item);
    // The failure texts are compared exactly, including the trailing space.
    EXPECT_EQ(messageTexts(), QStringList{c.failure});
    ASSERT_FALSE(testsupport::msgBoxes().calls().empty());
    // The title is the application title that installDefaults sets.
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "ドルカ53");
    EXPECT_TRUE(window.calls.isEmpty());
    // The handshake is reset even though the start fails.
    EXPECT_TRUE(handshakeReset());

    // Present: started, handshake idle, the menu closes.
    SetUp();
    // The fake program stays in the folder for the rest of the test; each case uses a different
    // key, so later cases still find their own program missing.
    fakeProgram(c.program);
    testsupport::msgBoxes().reset();
    run(c.item);
    // The fake program writes "min=" followed by DOLKA_START_MINIMISED, so "min=1" shows that
    // m_end started autobackup with that variable at 1, and "min=" shows it was empty or unset.
    EXPECT_EQ(ranNote(c.program), c.note);
    EXPECT_TRUE(messageTexts().isEmpty());
    // window.calls is not cleared here; the first half left it empty, so "close" comes from this
    // run alone.
    EXPECT_EQ(window.calls, QStringList{"close"});
    EXPECT_TRUE(handshakeReset());
  }
}

TEST_F(MenuToolsTest, BackupEndDoesNothingWhileBackupIsOff) {
  fakeProgram("autobackup");
  regSave(common::RegKey::Be_Ta, "True");
  run("m_end");
  // A program that must not run needs only a 300 ms wait instead of the default 3000 ms.
  EXPECT_FALSE(ran("autobackup", 300));
  EXPECT_TRUE(window.calls.isEmpty());
  // Rreturn still reads "estimate", so the item did not touch the handshake.
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_TRUE(messageTexts().isEmpty());
  EXPECT_TRUE(regGet(common::RegKey::BackupDate).isEmpty()) << "the item never marks the day";
}

TEST_F(MenuToolsTest, QuitClosesAndTouchesNothing) {
  run("m_system");
  EXPECT_EQ(window.calls, QStringList{"close"});
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_EQ(regGet(common::RegKey::Start), "estimate");
}

TEST_F(MenuToolsTest, VersionItemGoesThroughTheStarter) {
  fakeProgram("about");
  testsupport::msgBoxes().queueAnswers({platform::mb::No});
  run("m_ver");
  EXPECT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "稼働中");
  // Start already holds "about" even though the No answer kept the program from running.
  EXPECT_EQ(regGet(common::RegKey::Start), "about");
  EXPECT_FALSE(ran("about", 300));

  // Once Rreturn reads "Menu", the second run starts about, which then takes over Rreturn.
  regSave(common::RegKey::Rreturn, "Menu");
  run("m_ver");
  EXPECT_TRUE(ran("about"));
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "about");
  // This minimise is the only window call, so the declined first run made no window calls either.
  EXPECT_EQ(window.calls, QStringList{"minimise"});
}
