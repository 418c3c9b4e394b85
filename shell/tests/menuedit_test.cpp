/*
 * Drives MenuEditForm, the editor for button captions and group colours, through its widgets and
 * key presses against the fixture registry. Each test starts as if launched from the menu, with
 * Start and Rreturn both set to "menuedit". loadedEdit loads the form and replaces the colour
 * dialog with a lambda that records the colour it opens at and returns pick. Saving writes
 * captions as typed, deletes blank ones and writes the group colour values, and each state on disk
 * must be whole; Esc leaves without saving and hands control back to the menu.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <optional>
#include <vector>

#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/mainmenu_model.h"
#include "shell/menuedit_form.h"
#include "shell_fixture.h"

using namespace shell;
using namespace shelltest;

namespace {

class MenuEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installDefaults();
    // Started from the menu through the handshake.
    regSave(common::RegKey::Start, "menuedit");
    regSave(common::RegKey::Rreturn, "menuedit");
  }
  std::unique_ptr<MenuEditForm> loadedEdit() {
    auto edit = std::make_unique<MenuEditForm>();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(edit->load());
    // The lambda captures this, so the form must not outlive the fixture.
    edit->setColourPicker([this](const QColor& start) {
      pickerStarts.push_back(start);
      return pick;
    });
    return edit;
  }
  static bool hasValue(const QString& key) {
    // Reads the section's stored keys, so a deleted value can be told apart from an empty one.
    return platform::settingKeys("KTW", "Dolka53").contains(key, Qt::CaseInsensitive);
  }
  static void type(QLineEdit* box, const QString& text) {
    // selectAll first, so that insert replaces the whole text.
    box->selectAll();
    box->insert(text);  // as typed (key clicks carry ASCII only)
  }
  // A key pressed in a box that has the keyboard focus.
  static void pressIn(MenuEditForm& edit, QLineEdit* box, Qt::Key key) {
    // Showing and activating the form first lets the key click reach the focused box as a user's
    // press would.
    edit.form().show();
    QApplication::setActiveWindow(&edit.form());
    (void)QTest::qWaitForWindowActive(&edit.form());
    box->setFocus();
    QTest::keyClick(box, key);
  }
  static QColor boxColour(MenuEditForm& edit, const QString& key) {
    // Base is the palette role for a line edit's background, which is where the group colour
    // shows.
    return edit.box(key)->palette().color(QPalette::Base);
  }

  EndRecorder ends;
  QColor pick;  // the dialog's answer; invalid: cancel
  std::vector<QColor> pickerStarts;
};

}  // namespace

TEST_F(MenuEditTest, ShowsTheCaptionsAndColours) {
  auto edit = loadedEdit();
  EXPECT_EQ(edit->form().windowTitle(), "メニュー登録");
  EXPECT_EQ(edit->box("estimate")->text(), "見積書発行");
  EXPECT_EQ(edit->box("spareA")->text(), "");
  EXPECT_EQ(boxColour(*edit, "estimate"), QColor(228, 202, 173));
  // Group 1 colour on estimate and group 3's (200, 255, 255) on ledger_taxins.
  EXPECT_NE(boxColour(*edit, "spareA"), QColor(228, 202, 173)) << "an empty box keeps its face";
  EXPECT_EQ(boxColour(*edit, "ledger_taxins"), QColor(200, 255, 255));
  EXPECT_TRUE(edit->form().control<QRadioButton>("Option1")->isChecked());
  // A screenshot is saved only when DOLKA_GRAB_DIR is set.
  const QString dir = qEnvironmentVariable("DOLKA_GRAB_DIR");
  if (!dir.isEmpty()) edit->form().grab().save(dir + "/menuedit.png");
}

TEST_F(MenuEditTest, SavingWritesTheCaptionsAsTypedAndDeletesBlankOnes) {
  auto edit = loadedEdit();
  // Spaces alone count as blank, so estimate's value is deleted; spaces around real text are kept
  // as typed.
  type(edit->box("estimate"), "   ");
  type(edit->box("spareA"), " 新しい画面");
  type(edit->box("salesorder"), "注文書 ");
  edit->save();
  EXPECT_FALSE(hasValue("estimate"));
  EXPECT_EQ(testsupport::registryValue("spareA"), " 新しい画面");
  EXPECT_EQ(testsupport::registryValue("salesorder"), "注文書 ");
  EXPECT_FALSE(hasValue("spareB")) << "an empty slot stays absent";
  // menu1bc is rewritten unchanged: 11389668 is group 1's (228, 202, 173).
  EXPECT_EQ(regGet(common::RegKey::menu1bc), "11389668");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  const auto& box = testsupport::msgBoxes().calls()[0];
  EXPECT_EQ(box.text, "保存が完了しました");
  EXPECT_EQ(box.icon, 0);
  EXPECT_EQ(box.title, "メニュー登録");

  // The menu shows them at its next start.
  RecordingWindow window;
  // A new model reads the saved values: the deleted caption disables estimate, and the new caption
  // enables spareA.
  const auto faces = MainMenuModel(window).menuSetp();
  EXPECT_FALSE(faces[0].enabled);              // estimate
  EXPECT_EQ(faces[1].caption, " 新しい画面");  // spareA
  EXPECT_TRUE(faces[1].enabled);
}

// What a program stopped during the save leaves on the disk: each state the
// registry file passes through holds the first and the last slot of the
// save, a caption removed and the colour of group 3 all old or all new.
TEST_F(MenuEditTest, ASaveStoppedHalfWayLeavesTheMenuWholeOldOrWholeNew) {
  auto edit = loadedEdit();
  type(edit->box("estimate"), "見積");
  type(edit->box("buyback"), " ");
  type(edit->box("ledger_taxins"), "税金");
  // Sets group 3's colour through the model directly, without the dialog.
  edit->model().chooseColour(3, QColor(1, 2, 3));
  using Values = std::vector<std::optional<QString>>;
  const QStringList keys{"estimate", "buyback", "ledger_taxins", "menu3bc"};
  const Values before{"見積書発行", "買取契約書", "税金保険台帳", "16777160"};
  // QColor(1, 2, 3) is stored as 1 + 2*256 + 3*65536 = 197121; nullopt for buyback means the value
  // is gone.
  const Values after{"見積", std::nullopt, "税金", QString::number(1 + 2 * 256 + 3 * 65536)};
  std::vector<Values> seen;
  // After each write to the file, the hook reads it back and records the four values, with absent
  // ones as nullopt.
  platform::setSettingsWriteHook([&](const QString& file) {
    if (!file.endsWith("/dolka53.conf")) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return;
    Values values(keys.size());
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
      for (int i = 0; i < keys.size(); ++i)
        if (line.startsWith(keys[i] + "=")) values[i] = line.mid(keys[i].size() + 1);
    seen.push_back(values);
  });
  const bool saved = edit->model().save();
  platform::setSettingsWriteHook(nullptr);
  EXPECT_TRUE(saved);
  ASSERT_FALSE(seen.empty());
  // Each snapshot must equal before or after as a whole; a mix would show a save cut part way.
  for (const Values& state : seen) EXPECT_TRUE(state == before || state == after);
  EXPECT_TRUE(seen.back() == after);
}

TEST_F(MenuEditTest, SavingUnchangedWritesAgainAndReports) {
  auto edit = loadedEdit();
  // F12 saves even with nothing changed, writing the values again and still showing the done box.
  pressIn(*edit, edit->box("estimate"), Qt::Key_F12);
  EXPECT_EQ(messageTexts(), QStringList{"保存が完了しました"});
  EXPECT_EQ(testsupport::registryValue("estimate"), "見積書発行");
  EXPECT_EQ(regGet(common::RegKey::menu3bc), "16777160");
}

TEST_F(MenuEditTest, ColourChoice) {
  auto edit = loadedEdit();
  // Option2 picks group 2 as the group whose colour is chosen.
  edit->form().control<QRadioButton>("Option2")->setChecked(true);

  // Cancel changes nothing.
  pick = QColor();
  pressIn(*edit, edit->box("stocklist"), Qt::Key_F2);
  ASSERT_EQ(pickerStarts.size(), 1u);
  // The dialog opens at group 2's stored colour (248, 250, 177), which is 248 + 250*256 +
  // 177*65536 = 11664120.
  EXPECT_EQ(pickerStarts[0], QColor(248, 250, 177)) << "the dialog starts at the group's colour";
  EXPECT_EQ(edit->model().colourText(2), "11664120");

  // A colour is shown on the captioned boxes of group 2 only, and saved.
  pick = QColor(10, 20, 30);
  // BPrin also opens the picker, this time returning a colour.
  edit->form().control<QAbstractButton>("BPrin")->click();
  EXPECT_EQ(edit->model().colourText(2), QString::number(10 + 20 * 256 + 30 * 65536));
  EXPECT_EQ(boxColour(*edit, "stocklist"), pick);
  // spareE is uncaptioned and estimate belongs to group 1, so neither takes the colour.
  EXPECT_NE(boxColour(*edit, "spareE"), pick);
  EXPECT_NE(boxColour(*edit, "estimate"), pick);
  EXPECT_EQ(regGet(common::RegKey::menu2bc), "11664120") << "nothing saved yet";
  edit->save();
  EXPECT_EQ(regGet(common::RegKey::menu2bc), QString::number(10 + 20 * 256 + 30 * 65536));
}

TEST_F(MenuEditTest, AGroupWithoutColourIsDeletedOnSave) {
  // With menu3bc absent, group 3's boxes keep their plain face and the picker opens with an
  // invalid colour.
  platform::deleteSetting("KTW", "Dolka53", "menu3bc");
  auto edit = loadedEdit();
  EXPECT_NE(boxColour(*edit, "ledger_taxins"), QColor(200, 255, 255));
  edit->form().control<QRadioButton>("Option3")->setChecked(true);
  pick = QColor();
  edit->chooseColour();
  EXPECT_FALSE(pickerStarts[0].isValid()) << "no starting colour";
  edit->save();
  // A cancelled pick leaves the group without a colour, so save deletes menu3bc instead of writing
  // it.
  EXPECT_FALSE(hasValue("menu3bc"));
}

TEST_F(MenuEditTest, EscEndsWithoutSavingAndReturnsToTheMenu) {
  auto edit = loadedEdit();
  type(edit->box("estimate"), "変更");
  pressIn(*edit, edit->box("estimate"), Qt::Key_Escape);
  EXPECT_TRUE(edit->form().isUnloaded());
  EXPECT_EQ(testsupport::registryValue("estimate"), "見積書発行");
  // Rreturn goes back to Menu, so the next menu press no longer sees a running screen.
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  // Esc still stores the window's width under Dolka53ReSizu.
  EXPECT_FALSE(platform::getSetting("KTW", "Dolka53ReSizu", "menueditW").isEmpty());
  EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(MenuEditTest, AFailedWriteIsNotReportedAsSaved) {
  auto edit = loadedEdit();
  type(edit->box("spareA"), "新しい画面");
  // The store's file for the section cannot be replaced.
  const QString file = platform::settingsRoot() + "/ktw/dolka53.conf";
  ASSERT_TRUE(QFile::exists(file));
  ASSERT_TRUE(QFile::remove(file));
  // A directory now sits at the section file's path, so the store cannot write the file.
  ASSERT_TRUE(QDir().mkpath(file));
  edit->save();
  EXPECT_EQ(messageTexts(), QStringList{"保存に失敗しました。"});
}

TEST_F(MenuEditTest, StartChecks) {
  regSave(common::RegKey::Start, "Start");
  MenuEditForm edit;
  // With Start idle, load refuses, ends exactly once and shows its refusal box.
  EXPECT_FALSE(edit.load());
  EXPECT_EQ(ends.ends(), 1);
  EXPECT_EQ(messageTexts(), QStringList{"単独では実行できません"});
}
