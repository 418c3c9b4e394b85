/*
 * Tests MainMenuModel against a RecordingWindow and the fixture's registry, message boxes and
 * programs. It covers the slot table and business menus, the button faces menuSetp builds from
 * captions and group colours, and what happens when a button is pressed. A start uses the
 * Start/Rreturn handshake in the registry: at idle Start is "Start" and Rreturn is "Menu", and a
 * started screen sets both to its key while the menu minimises. A refused start, a refused program
 * or a failed write must leave the handshake idle or unchanged and the window untouched. The tests
 * check this through window.calls, the recorded boxes and ran.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/colours.h"
#include "platform/msgbox.h"
#include "shell/mainmenu_model.h"
#include "shell/programstart.h"
#include "shell_fixture.h"

using namespace shell;
using namespace shelltest;
namespace mb = platform::mb;

namespace {

// Box text expected whenever a button's program cannot be started; the three failure cases and the
// refused-program test all compare against it.
const QString kNotReady =
    "このプログラムは現在作成中です。\r\n\r\nプログラム完成後、Webﾍﾙﾌﾟに添付いたします。";

// SetUp runs installDefaults before every test, so each test starts from the same registry.
class MainMenuModelTest : public ::testing::Test {
 protected:
  void SetUp() override { installDefaults(); }
  RecordingWindow window;
  // Declared after window, so window is already constructed when the model is given it;
  // window.calls then shows whether the model minimised, closed or ended it.
  MainMenuModel model{window};
};

}  // namespace

// The table must hold 36 distinct keys and 36 distinct button names, and every non-empty item key
// in a business menu must resolve to a slot that has an item caption.
TEST(MenuTable, SlotsAndBusinessItemsAgree) {
  std::set<QString> keys, buttons;
  for (const MenuSlot& s : menuSlots()) {
    keys.insert(s.key);
    buttons.insert(s.buttonName());
  }
  EXPECT_EQ(keys.size(), 36u);
  EXPECT_EQ(buttons.size(), 36u);
  EXPECT_EQ(menuSlots()[23].buttonName(), "h0226");
  int items = 0;
  for (const BusinessMenu& menu : businessMenus())
    for (const QString& key : menu.itemKeys) {
      // Blank entries in itemKeys are skipped and not counted.
      if (key.isEmpty()) continue;
      const MenuSlot* slot = slotOfKey(key);
      ASSERT_TRUE(slot) << key.toStdString();
      EXPECT_FALSE(slot->itemCaption.isEmpty()) << key.toStdString();
      ++items;
    }
  int withItem = 0;
  for (const MenuSlot& s : menuSlots()) withItem += s.itemCaption.isEmpty() ? 0 : 1;
  // If a captioned slot appeared in no business menu, or in one menu twice, the two totals would
  // differ.
  EXPECT_EQ(items, withItem) << "every item once, in its group's menu";
}

TEST_F(MainMenuModelTest, FreshSetupEnablesTheCaptionedButtonsInTheirGroupColour) {
  const auto faces = model.menuSetp();
  int enabled = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    const MenuSlot& slot = menuSlots()[i];
    const bool captioned = !slot.defaultCaption.isEmpty();
    EXPECT_EQ(faces[i].enabled, captioned) << slot.key.toStdString();
    EXPECT_EQ(faces[i].caption, slot.defaultCaption);
    enabled += faces[i].enabled;
    if (captioned)
      EXPECT_EQ(faces[i].colour, MainMenuModel::groupColour(slot.group));
    else
      EXPECT_FALSE(faces[i].colour.isValid());
  }
  // 24 of the 36 slots carry a default caption, so 24 buttons start enabled.
  EXPECT_EQ(enabled, 24);
  // Group 1's colour (228, 202, 173) is stored as 228 + 202*256 + 173*65536 = 11389668, the
  // menu1bc value that menuedit_test checks.
  EXPECT_EQ(MainMenuModel::groupColour(1), QColor(228, 202, 173));
  // Subtracting the table start from the slot pointer gives the slot's index into faces;
  // ledger_staff has no default caption, so its button is off.
  EXPECT_FALSE(faces[size_t(slotOfKey("ledger_staff") - menuSlots().data())].enabled);
}

TEST_F(MainMenuModelTest, AGroupWithoutAUsableColourStaysDisabled) {
  // An absent value, a non-number, a negative and 4294967295 (above 16777215, the largest r +
  // g*256 + b*65536) all leave group 2 with no usable colour.
  for (const QString& colour : {QString(), QString("blue"), QString("-5"), QString("4294967295")}) {
    SCOPED_TRACE(colour.toStdString());
    if (colour.isEmpty())
      platform::deleteSetting("KTW", "Dolka53", "menu2bc");
    else
      regSave(common::RegKey::menu2bc, colour);
    // menuSetp runs again for each case, so the faces reflect the menu2bc value just written.
    const auto faces = model.menuSetp();
    for (size_t i = 0; i < faces.size(); ++i) {
      const MenuSlot& slot = menuSlots()[i];
      if (slot.group == 2) {
        EXPECT_FALSE(faces[i].enabled) << slot.key.toStdString();
        EXPECT_EQ(faces[i].caption, slot.defaultCaption) << "captions still shown, greyed";
      } else {
        // Other groups keep the usual rule: enabled exactly when captioned.
        EXPECT_EQ(faces[i].enabled, !slot.defaultCaption.isEmpty());
      }
    }
  }
}

TEST_F(MainMenuModelTest, TopTexts) {
  EXPECT_EQ(model.versionText(), "Ver 5.3");
  EXPECT_EQ(model.releaseText(), "250401");
  EXPECT_EQ(model.companyText(), "ミナヅ");
}

TEST_F(MainMenuModelTest, AButtonStartsItsProgramAndMinimisesTheMenu) {
  fakeProgram("estimate");
  model.programButton(*slotOfKey("estimate"));
  // ranNote shows how the program was started; an empty min= means it was not minimised, unlike
  // the backup start in menuexit_test, which gives min=1.
  EXPECT_EQ(ranNote("estimate"), "min=") << "a normal window";
  // Both handshake values now hold the started key, which the next press reads as a screen still
  // running.
  EXPECT_EQ(regGet(common::RegKey::Start), "estimate");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_EQ(window.calls, QStringList{"minimise"});
  EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(MainMenuModelTest, AProgramThatCannotStartGivesTheMessageAndResets) {
  // Gives spareA a caption so its button is live even though no program named spareA exists.
  testsupport::setRegistry("spareA", "新メニュー");
  struct Case {
    const char* name;
    QString key;
    std::function<void()> prepare;
  } cases[] = {
      {"captioned spare slot without a program", "spareA", [] {}},
      {"a folder, not a program", "salesorder",
       [] { QDir().mkpath(programFolder() + "/salesorder"); }},
      {"no program folder set up", "estimate",
       [] {
         // The program exists, but AppPrgPath is blank, so the start has no folder to look in.
         fakeProgram("estimate");
         regSave(common::RegKey::AppPrgPath, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One model and one window serve all three cases, so boxes and calls are cleared each time.
    testsupport::msgBoxes().reset();
    window.calls.clear();
    c.prepare();
    model.programButton(*slotOfKey(c.key));
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    const auto& box = testsupport::msgBoxes().calls()[0];
    EXPECT_EQ(box.text, kNotReady);
    EXPECT_EQ(box.title, "ドルカリオ");
    EXPECT_EQ(box.icon, mb::Exclamation);
    // After every failure the handshake is back to idle.
    EXPECT_EQ(regGet(common::RegKey::Start), "Start");
    EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
    EXPECT_TRUE(window.calls.isEmpty()) << "the menu keeps its state";
    EXPECT_FALSE(ran(c.key, 300));
  }
}

// A program file anyone may rewrite is refused by the starter, whose box says
// why; the menu adds no second box and goes back to idle.
TEST_F(MainMenuModelTest, AProgramOthersMayRewriteIsToldOnceAndNothingRuns) {
  fakeProgram("estimate");
  // The flags include QFile::WriteOther, so any user may write to the file.
  QFile(programFolder() + "/estimate").setPermissions(QFile::Permissions(0x7757));
  model.programButton(*slotOfKey("estimate"));
  EXPECT_FALSE(ran("estimate", 300));
  // Exactly one box, the starter's own; the menu adds none.
  ASSERT_EQ(messageTexts().size(), 1);
  EXPECT_TRUE(messageTexts()[0].startsWith("このプログラムは、ほかのユーザーが書き換えられる"));
  EXPECT_EQ(regGet(common::RegKey::Start), "Start");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  EXPECT_TRUE(window.calls.isEmpty()) << "the menu keeps its state";
}

TEST_F(MainMenuModelTest, OnlyTheSystemsOwnProgramsAreStarted) {
  // A plain unknown name, a relative path and a shell name are all rejected by isMenuProgram.
  for (const QString& key : {QString("rogue"), QString("../bin/rogue"), QString("sh")}) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_FALSE(isMenuProgram(key));
  }
  fakeProgram("rogue");
  regSave(common::RegKey::Start, "rogue");
  // prgStartP is called directly with an unknown name, even with Start already holding it; it
  // shows the not-ready box and starts nothing.
  model.prgStartP("rogue");
  EXPECT_FALSE(ran("rogue", 300));
  EXPECT_EQ(messageTexts(), QStringList{kNotReady});
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  // Each named program the menu itself launches passes the check.
  for (const QString& key :
       {kAbout, kBackupRestore, kAutoBackup, kSetup, kDataMaint, kVersionCheck})
    EXPECT_TRUE(isMenuProgram(key)) << key.toStdString();
}

TEST_F(MainMenuModelTest, APressWhileAScreenRunsOffersTheRepair) {
  fakeProgram("salesorder");
  // The question puts the running screen's key, estimate, ahead of the text.
  const QString offer =
      "estimate  "
      "アプリケーションが稼働中です。\r\n\r\nフリーズなどの原因でシステムが正常に終了していません。"
      "\r\n\r\nシステムの自動修復を行いますか？";

  // No: only Start changes.
  regSave(common::RegKey::Start, "estimate");
  // Rreturn holding another screen's key makes a press ask about repair instead of starting.
  regSave(common::RegKey::Rreturn, "estimate");
  testsupport::msgBoxes().queueAnswers({mb::No});
  model.programButton(*slotOfKey("salesorder"));
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  const auto& question = testsupport::msgBoxes().calls()[0];
  EXPECT_EQ(question.text, offer);
  EXPECT_EQ(question.title, "稼働中");
  EXPECT_EQ(question.buttons, mb::YesNo);
  EXPECT_EQ(question.icon, mb::Question);
  // A defaultButton of 2 makes No the preselected answer.
  EXPECT_EQ(question.defaultButton, 2);
  // On No, Start takes the pressed key, Rreturn keeps the running screen's key, and nothing
  // starts.
  EXPECT_EQ(regGet(common::RegKey::Start), "salesorder");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_TRUE(window.calls.isEmpty());
  EXPECT_FALSE(ran("salesorder", 300));

  // Yes: the handshake is reset and the menu ends.
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({mb::Yes});
  model.programButton(*slotOfKey("salesorder"));
  // The question is box 0 and the repair report is box 1.
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 2u);
  const auto& done = testsupport::msgBoxes().calls()[1];
  EXPECT_EQ(done.text, "異常終了修復を実行しました。\r\n\r\nシステムを終了します。");
  EXPECT_EQ(done.title, "異常終了修復");
  EXPECT_EQ(done.icon, mb::Critical);
  EXPECT_EQ(regGet(common::RegKey::Start), "Start");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  // After a repair the menu closes instead of starting the pressed program.
  EXPECT_EQ(window.calls, QStringList{"close"});
  EXPECT_FALSE(ran("salesorder", 300));
}

// A repair whose registry writes fail is not said done: the failed write's
// box names the value, and the menu stays, the handshake as it was.
TEST_F(MainMenuModelTest, ARepairThatCannotWriteTheRegistryIsNotSaidDone) {
  // The handshake shows a running screen, so prgStartP goes to the repair question, answered Yes
  // by the queue.
  regSave(common::RegKey::Start, "estimate");
  regSave(common::RegKey::Rreturn, "estimate");
  testsupport::msgBoxes().queueAnswers({mb::Yes});
  {
    // The starter itself: a button's own write of Start would fail first.
    ReadOnlyRegistry readOnly;
    // ReadOnlyRegistry blocks writes only inside this block, so the reads below see the real
    // values.
    model.prgStartP("salesorder");
  }
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 2u);
  const auto& failed = testsupport::msgBoxes().calls()[1];
  // Box 0 is the repair question; box 1 names the value whose write failed, in the same format as
  // the handshake test below.
  EXPECT_EQ(failed.text, "75\rレジストリーに書き込めません。 Dolka53\\Start");
  EXPECT_EQ(failed.title, "Prg_Start_p ﾌﾟﾛｼｰｼﾞｬｰ");
  // Neither value changed and no close followed, so no repair was reported done.
  EXPECT_EQ(regGet(common::RegKey::Start), "estimate");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_TRUE(window.calls.isEmpty());
  EXPECT_FALSE(ran("salesorder", 300));
}

// A handshake value that cannot be written (a full disk under the settings)
// starts nothing: the started program would read the value before it and
// refuse with "単独では実行できません". The failed write's box names the value,
// and the menu stays as it was.
TEST_F(MainMenuModelTest, AStartWhoseHandshakeCannotBeWrittenStartsNothing) {
  fakeProgram("estimate");
  // Both programs exist, so a failed write is the only reason nothing runs.
  fakeProgram(kAbout);
  struct Case {
    const char* name;
    QString key;
    bool startWritten;  // the first write goes through, the second fails
    QString failedValue;
  } cases[] = {
      {"button, Start unwritten", "estimate", false, "Start"},
      {"button, Rreturn unwritten", "estimate", true, "Rreturn"},
      {"version item, Start unwritten", kAbout, false, "Start"},
      {"version item, Rreturn unwritten", kAbout, true, "Rreturn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::msgBoxes().reset();
    window.calls.clear();
    regSave(common::RegKey::Start, "Start");
    regSave(common::RegKey::Rreturn, "Menu");
    // The hook runs after every write and turns the store read-only. With startWritten, Start is
    // written and Rreturn fails; without it, Start itself fails.
    platform::setSettingsReadOnly(!c.startWritten);
    platform::setSettingsWriteHook([](const QString&) { platform::setSettingsReadOnly(true); });
    model.startNamed(c.key);
    // Clearing the hook and the flag before the asserts lets regGet and the next case's regSave
    // work.
    platform::setSettingsWriteHook(nullptr);
    platform::setSettingsReadOnly(false);
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    const auto& box = testsupport::msgBoxes().calls()[0];
    EXPECT_EQ(box.text, "75\rレジストリーに書き込めません。 Dolka53\\" + c.failedValue);
    EXPECT_EQ(box.title, "Prg_Start_p ﾌﾟﾛｼｰｼﾞｬｰ");
    // Start keeps the key only when its write went through; Rreturn is never changed.
    EXPECT_EQ(regGet(common::RegKey::Start), c.startWritten ? c.key : "Start");
    EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu") << "no screen is taken for running";
    EXPECT_TRUE(window.calls.isEmpty()) << "the menu keeps its state";
    EXPECT_FALSE(ran(c.key, 300));
  }
}

// A width is refused once the window is 100 or more wider than the screen: 9465 on 9365
// (difference 100) is refused, on 9366 (difference 99) allowed. A refusal shows one box and ends
// the window.
TEST_F(MainMenuModelTest, TheScreenWidthCheck) {
  EndRecorder ends;
  struct Case {
    int window, screen;
    bool refused;
  } cases[] = {{9465, 9365, true}, {9465, 9366, false}, {9465, 6000, true}, {9465, 19200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " on " << c.screen);
    testsupport::msgBoxes().reset();
    window.calls.clear();
    EXPECT_EQ(model.refusedForScreenWidth(c.window, c.screen), c.refused);
    EXPECT_EQ(messageTexts(),
              c.refused ? QStringList{"現在の画面解像度では使用できません。"} : QStringList{});
    EXPECT_EQ(window.calls, c.refused ? QStringList{"end"} : QStringList{});
  }
}
