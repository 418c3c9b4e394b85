/*
 * Drives the settings window with keys, input-method commits and mouse clicks, against a main
 * database opened with defaults and registry values preset in SetUp. F12 saves, and each test
 * checks what lands in the settings table, the password history and the registry. Message boxes
 * are recorded and answered through msgBoxes, and the launcher's login check is loaded afresh to
 * confirm it follows the stored password. everything() snapshots all that a save may touch, so a
 * refused, declined or failed save can be shown to leave it unchanged. The tests cover loading
 * rules, company fields and counts, password refusal, confirmation and hashing, the link combo, a
 * failing write, and that no window, print or message shows a password.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include "common/password.h"
#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "platform/forms_textbox.h"
#include "settings/initsettings.h"
#include "settings/tests/settings_fixture.h"
#include "shell/login.h"

using namespace settings;
using namespace settings_fixture;
using common::IniKey;
using common::RegKey;
using testsupport::msgBoxes;

namespace {

// Box title of the password-change question, text of the success box after a save, and the
// BadCharacter refusal text.
const QString kChangeTitle = QStringLiteral("パスワード変更確認");
const QString kSaved = QStringLiteral("データを登録しました。");
const QString kBadCharacter = QStringLiteral("パスワードに使用できない文字が含まれています。");

class InitSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openMainDatabaseWithDefaults();
    // BackupUSPath is preset with spaces around it, so a save can be shown to trim them; Seibi
    // "False" with SeibiVer "0" makes the combo start at no link.
    for (const auto& [key, value] : {std::pair<RegKey, QString>{RegKey::AppPrgPath, "/opt/dolka53/bin"},
                                     {RegKey::AppDatPath, testsupport::testFolder() + "/ドルカ５３データ/Data"},
                                     {RegKey::BackupUSPath, "  /home/事務所/デスクトップ "},
                                     {RegKey::MyCompany_MyName, "ミナヅ"},
                                     {RegKey::PackMax, "8"},
                                     {RegKey::BackUp, "40"},
                                     {RegKey::DayBackup, "True"},
                                     {RegKey::Seibi, "False"},
                                     {RegKey::SeibiVer, "0"},
                                     {RegKey::SeibiErrMsg, "True"}})
      common::regSave(key, value);
    msgBoxes().reset();
    frametest::startedByMenu("initsettings");
  }
  // The window goes first, so it is gone before the database module it reads from is reset.
  void TearDown() override {
    window.reset();
    common::resetDbModule();
  }
  void open() {
    window = InitSettingsWindow::create();
    ASSERT_TRUE(window->load());
    frametest::activate(window->form());
  }
  QWidget* control(const QString& name) { return window->form().control(name); }
  QLineEdit* box(const QString& name) { return qobject_cast<QLineEdit*>(control(name)); }
  QCheckBox* check(const QString& name) { return qobject_cast<QCheckBox*>(control(name)); }
  QComboBox* combo() { return qobject_cast<QComboBox*>(control("Combo1")); }
  // Select-all plus Delete empties the box first, so the text replaces what was there; ASCII goes
  // through key clicks, so the box's typing limits apply, and anything else arrives as a committed
  // input-method string, one character at a time.
  void typeInto(const QString& name, const QString& text) {
    QLineEdit* b = box(name);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    // Letters by their keys; Japanese as the input method commits it.
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(b, char(c.unicode()));
        continue;
      }
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(b, &commit);
    }
  }
  void press(Qt::Key key) {
    // Keys go to the focused widget, or to the form when nothing has focus, so F12 and F4 reach
    // the window wherever focus stands.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window->form(), key);
  }
  void pressF12() { press(Qt::Key_F12); }
  // Each row is "key|value|previous", so an empty previous shows as a trailing "|".
  QStringList history() {
    QStringList rows;
    auto rs = common::MainDb().snapshot("SELECT ini_co, ini_na, ini_mna FROM ini WHERE ini_co LIKE 'PsSet%' ORDER BY rowid");
    for (; !rs.eof(); rs.moveNext()) rows << rs.text("ini_co") + "|" + rs.text("ini_na") + "|" + rs.text("ini_mna");
    return rows;
  }
  // Everything the save may change: the settings table and the registry values of the screen.
  QStringList everything() {
    QStringList all = settingsTable() + history();
    for (RegKey key : {RegKey::MyCompany_MyName, RegKey::PackMax, RegKey::BackUp, RegKey::DayBackup, RegKey::Seibi,
                       RegKey::SeibiVer, RegKey::SeibiErrMsg, RegKey::BackupUSPath})
      all << common::keyName(key) + "=" + common::regGet(key);
    return all;
  }
  // A fresh LoginCheck loads the stored password on each call, so these helpers see exactly what
  // the last save wrote.
  bool launcherAccepts(const QString& typed) {
    shell::LoginCheck login;
    login.load();
    return login.accepts(typed);
  }
  bool launcherAsks() {
    shell::LoginCheck login;
    login.load();
    return login.needed();
  }

  frametest::EndRecorder ends;
  std::unique_ptr<InitSettingsWindow> window;
};

}  // namespace

// The fixed clock gives the 8 % label; Picture "1" is no valid flag, so loading shows one box for
// it and Check5 stays unchecked; SeibiVer 7.5 has no combo entry, so the combo shows no link.
TEST_F(InitSettingsTest, OpensWithTheStoredValuesByTheirRules) {
  platform::setFixedNow(QDateTime(QDate(2015, 6, 1), QTime(10, 0)));
  store(IniKey::System_Password, common::hashPassword("Himitu1", 1000));
  store(IniKey::System_Picture, "1");
  store(IniKey::System_Picture_Del, "True");
  common::regSave(RegKey::Seibi, "True");
  common::regSave(RegKey::SeibiVer, "7.5");
  common::regSave(RegKey::DayBackup, "False");
  open();
  EXPECT_EQ(window->form().windowTitle(), "初期設定");
  EXPECT_EQ(qobject_cast<QLabel*>(control("Label1"))->text(), "初期設定処理");
  EXPECT_EQ(msgBoxes().texts(), QStringList{"ＩＮＩデータ設定値不良　Picture"});
  EXPECT_FALSE(check("Check5")->isChecked());
  EXPECT_TRUE(check("Check6")->isChecked());
  EXPECT_FALSE(check("Check1")->isChecked());
  EXPECT_EQ(qobject_cast<QLabel*>(control("Label3"))->text(), "8 %");
  EXPECT_EQ(combo()->currentText(), "参照しない");
  EXPECT_EQ(box("Text12")->text(), "ミナヅ");
  EXPECT_EQ(box("Text10")->text(), "8");
  EXPECT_EQ(box("Text17")->text(), "40");
  EXPECT_EQ(box("Text15")->text(), "　　　　FAX 012-345-9876");
  for (const char* path : {"Text11", "Text13", "Text2"}) EXPECT_FALSE(box(path)->isEnabled()) << path;
  EXPECT_EQ(box("Text1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(box("Text1")->text(), PasswordEntry::kPlaceholder) << "a placeholder, never the stored value";
  // Maximum typed length per box, as the typing limits of the text boxes report it.
  for (const auto& [name, limit] : {std::pair<const char*, int>{"Text1", 8}, {"Text12", 20}, {"Text19", 20},
                                     {"Text14", 20}, {"Text16", 100}, {"Text10", 1}, {"Text17", 2}, {"Text4", 0}})
    EXPECT_EQ(qobject_cast<platform::forms::TextBox*>(box(name))->typingLimit(), limit) << name;
  EXPECT_EQ(box("Text10")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  // Reset here so that only the boxes of the save are counted.
  msgBoxes().reset();
  pressF12();
  EXPECT_EQ(msgBoxes().texts(), QStringList{kSaved}) << "an untouched password box asks nothing";
  EXPECT_EQ(msgBoxes().calls().back().title, "初期設定");
  // The save writes back what the screen showed: Picture as "False", the link as "False"/"0"
  // because 7.5 had fallen to no link, and the backup path trimmed.
  EXPECT_EQ(common::DBGetF(IniKey::System_Picture), "False");
  EXPECT_EQ(common::DBGetF(IniKey::System_Picture_Del), "True");
  EXPECT_EQ(common::regGet(RegKey::Seibi), "False");
  EXPECT_EQ(common::regGet(RegKey::SeibiVer), "0");
  EXPECT_EQ(common::regGet(RegKey::BackupUSPath), "/home/事務所/デスクトップ");
  // With the password box untouched there is no history row, and the old hash still lets the
  // launcher in.
  EXPECT_TRUE(history().isEmpty());
  EXPECT_TRUE(launcherAccepts("Himitu1"));
}

TEST_F(InitSettingsTest, TheTaxLabelFollowsTheClock) {
  // The label reads the clock when the window opens, so the window is reopened for each day.
  for (const auto& [day, shown] : {std::pair<QDate, QString>{QDate(2026, 12, 13), "10 %"},
                                   {QDate(2015, 6, 1), "8 %"}, {QDate(2014, 3, 31), "5 %"}}) {
    platform::setFixedNow(QDateTime(day, QTime(9, 0)));
    open();
    EXPECT_EQ(qobject_cast<QLabel*>(control("Label3"))->text(), shown);
    window.reset();
  }
}

TEST_F(InitSettingsTest, CompanyDataAndCountsLandInBothStoresAsTyped) {
  open();
  // The quote in the name is stored as typed; "12" in a box with a one-character limit keeps "1",
  // and "a5x" in a two-character box keeps "a5", because letters are not refused there.
  typeInto("Text12", "（有）ミナヅ'自動車");
  typeInto("Text10", "12");
  typeInto("Text17", "a5x");
  check("Check1")->setChecked(false);
  pressF12();
  EXPECT_EQ(msgBoxes().texts(), QStringList{kSaved});
  EXPECT_EQ(common::DBGetF(IniKey::MyCompany_MyName), "（有）ミナヅ'自動車");
  EXPECT_EQ(common::regGet(RegKey::MyCompany_MyName), "（有）ミナヅ'自動車");
  EXPECT_EQ(common::regGet(RegKey::PackMax), "1") << "Pack回数 takes one character";
  EXPECT_EQ(common::DBGetF(IniKey::PackMax), "1");
  EXPECT_EQ(common::regGet(RegKey::BackUp), "a5") << "ﾊﾞｯｸ回数 takes two, a letter as typed";
  EXPECT_EQ(common::DBGetF(IniKey::BackUp), "a5");
  EXPECT_EQ(common::regGet(RegKey::DayBackup), "False");
  EXPECT_EQ(common::DBGetF(IniKey::DayBackup), "False");
}

TEST_F(InitSettingsTest, RefusedPasswordsStoreNothing) {
  const QString hash = common::hashPassword("Himitu1", 1000);
  store(IniKey::System_Password, hash);
  open();
  typeInto("Text12", "別の会社");
  // The snapshot is taken after the company name is typed, so a refused password must also keep
  // the name from being written.
  const QStringList before = everything();
  struct Case {
    QString typed;
    QString message;
  } cases[] = {{"ab cd", kBadCharacter}, {"ab!", kBadCharacter}, {"a-b", kBadCharacter}, {"a'b", kBadCharacter},
               {"a{b", kBadCharacter},   {"ｱｲｳ", kBadCharacter},  {"ａbc", "パスワードに２バイトコードは使用出来ません。"}};
  // Each refusal shows its one box, returns focus to the password box and changes nothing.
  for (const Case& c : cases) {
    msgBoxes().reset();
    typeInto("Text1", c.typed);
    pressF12();
    EXPECT_EQ(msgBoxes().texts(), QStringList{c.message}) << c.typed.toStdString();
    EXPECT_TRUE(box("Text1")->hasFocus());
    EXPECT_EQ(everything(), before) << c.typed.toStdString();
  }
  msgBoxes().reset();
  // A valid password still needs the confirmation; answering No stores neither it nor the changed
  // company name.
  msgBoxes().queueAnswers({platform::mb::No});
  typeInto("Text1", "New2");
  pressF12();
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, kChangeTitle);
  EXPECT_EQ(everything(), before) << "No stores nothing at all";
}

TEST_F(InitSettingsTest, PasswordChangesKeepHashesAndTheLauncherFollows) {
  open();
  // With no password stored the box starts empty, without a placeholder.
  EXPECT_EQ(box("Text1")->text(), "");
  msgBoxes().queueAnswers({platform::mb::Yes});
  typeInto("Text1", "Abc123");
  pressF12();
  EXPECT_EQ(msgBoxes().texts().last(), kSaved);
  ASSERT_EQ(history().size(), 1);
  EXPECT_TRUE(history()[0].endsWith("|")) << "a first password has no previous one";
  EXPECT_TRUE(launcherAccepts("Abc123"));

  msgBoxes().reset();
  // The box still holds "Abc123", which matches the stored hash, so there is no question and no
  // new row.
  pressF12();
  EXPECT_EQ(msgBoxes().texts(), QStringList{kSaved}) << "the same password again is no change";
  EXPECT_EQ(history().size(), 1);

  window.reset();
  open();
  EXPECT_EQ(box("Text1")->text(), PasswordEntry::kPlaceholder);
  // The click and the short wait let the box handle its focus before the keys arrive; the launcher
  // must then accept "Zz9" exactly, so the placeholder text cannot be part of the new password.
  QTest::mouseClick(box("Text1"), Qt::LeftButton, {}, QPoint(4, 4));
  QTest::qWait(20);
  QTest::keyClicks(box("Text1"), "Zz9");  // typed over the placeholder
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  pressF12();
  EXPECT_EQ(msgBoxes().calls()[0].title, kChangeTitle);
  EXPECT_TRUE(launcherAccepts("Zz9"));

  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  // Emptying the box is a change too: it asks, adds the third row and leaves the launcher with no
  // password to ask for.
  typeInto("Text1", "");
  pressF12();
  EXPECT_EQ(msgBoxes().calls()[0].title, kChangeTitle) << "clearing a password asks";
  ASSERT_EQ(history().size(), 3);
  EXPECT_FALSE(launcherAsks()) << "no password: the launcher starts the menu at once";

  const QString table = (settingsTable() + history()).join("\n");
  EXPECT_FALSE(table.contains("Abc123"));
  EXPECT_FALSE(table.contains("Zz9"));
}

// A clear-text stored "Old1" typed again is no change, so there is no question and no row, yet the
// save still replaces it with a hash the launcher accepts.
TEST_F(InitSettingsTest, APasswordOfOlderDataIsComparedAsItStandsAndHashedAtTheSave) {
  store(IniKey::System_Password, "Old1");
  open();
  typeInto("Text1", "Old1");
  pressF12();
  EXPECT_EQ(msgBoxes().texts(), QStringList{kSaved}) << "typed as stored: no change";
  EXPECT_TRUE(common::isPasswordHash(common::DBGetF(IniKey::System_Password)));
  EXPECT_TRUE(launcherAccepts("Old1"));
  EXPECT_TRUE(history().isEmpty());
}

TEST_F(InitSettingsTest, TheLinkPickTestsTheSisterDatabaseAndAsksAtOnce) {
  // With an empty path for 7.4, the Down key picks the 7.4 entry, which fails: an OK box, then the
  // question answered No, the combo back at no link, and "False" stored at once.
  common::regSave(RegKey::Meka74_AppDatPath, "");
  open();
  msgBoxes().queueAnswers({platform::mb::Ok, platform::mb::No});
  combo()->setFocus();
  QTest::keyClick(combo(), Qt::Key_Down);  // a pick by the keyboard
  EXPECT_EQ(msgBoxes().texts(),
            QStringList({"整備７４との連動は出来ません。", "整備との連動警告メッセージを表示しますか？"}));
  EXPECT_EQ(combo()->currentText(), "参照しない");
  EXPECT_EQ(common::regGet(RegKey::SeibiErrMsg), "False") << "stored before any save";

  // Once the folder and file exist, the same pick passes silently and keeps the 7.4 entry, but
  // Seibi and SeibiVer change only when F12 saves.
  const QString folder = testsupport::testFolder() + "/meka74";
  QDir().mkpath(folder);
  QFile(folder + "/meka7dat.mdb").open(QIODevice::WriteOnly);
  common::regSave(RegKey::Meka74_AppDatPath, folder);
  msgBoxes().reset();
  QTest::keyClick(combo(), Qt::Key_Down);
  EXPECT_TRUE(msgBoxes().texts().isEmpty());
  EXPECT_EQ(combo()->currentText(), "整備７４");
  EXPECT_EQ(common::regGet(RegKey::Seibi), "False") << "the link itself is stored by the save";
  pressF12();
  EXPECT_EQ(common::regGet(RegKey::Seibi), "True");
  EXPECT_EQ(common::regGet(RegKey::SeibiVer), "7.4");
}

TEST_F(InitSettingsTest, AFailedSaveStoresNoRowAndShowsNoSuccess) {
  open();
  // Text19 is changed so that the failing key is really written, after the name; Yes lets the
  // password change go ahead too.
  failWritesOf(IniKey::MyCompany_Kyoten);
  msgBoxes().queueAnswers({platform::mb::Yes});
  typeInto("Text1", "Abc123");
  typeInto("Text12", "新会社");
  typeInto("Text19", "本店");  // a changed value: the failing key is written after the name
  const QStringList before = everything();
  // The failure shows a box titled after the save procedure and no success box, and neither the
  // name, the password nor a history row stays written.
  pressF12();
  ASSERT_FALSE(msgBoxes().calls().empty());
  EXPECT_EQ(msgBoxes().calls().back().title, "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_FALSE(msgBoxes().texts().contains(kSaved));
  EXPECT_EQ(everything(), before);
}

TEST_F(InitSettingsTest, NoWindowPrintOrMessageShowsThePassword) {
  // The stored hash and the typed text are both six characters long, so the mask shown must be
  // exactly six password characters.
  store(IniKey::System_Password, common::hashPassword("Zq9Zq9", 1000));
  open();
  typeInto("Text1", "Xy7Xy7");
  const QString pdf = testsupport::testFolder() + "/window.pdf";
  // The print is sent to a PDF file that the checks below read back.
  window->setPrinter([&](QWidget& form) {
    frametest::printToPdf(form, pdf);
  });
  press(Qt::Key_F4);
  ASSERT_TRUE(QFile::exists(pdf)) << "F4 printed the window";
  // The print is the window as shown: the box shows its mask only.
  EXPECT_EQ(box("Text1")->displayText(), QString(6, QChar(box("Text1")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter))));
  // Neither password nor "pbkdf2" may appear in the PDF or in the box's displayed text.
  for (const char* secret : {"Zq9Zq9", "Xy7Xy7", "pbkdf2"}) {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(secret)) << secret;
    EXPECT_FALSE(box("Text1")->displayText().contains(secret));
  }
  msgBoxes().queueAnswers({platform::mb::Yes});
  pressF12();
  // The same three texts may not appear in any box shown by the save.
  for (const QString& shown : msgBoxes().texts())
    for (const char* secret : {"Zq9Zq9", "Xy7Xy7", "pbkdf2"}) EXPECT_FALSE(shown.contains(secret));
  // Each double-click on a frame shows exactly one box; after the loop the recorder holds only
  // Frame13's box, which must show AppDatPath in full.
  for (const char* frame : {"Frame5", "Frame7", "Frame13"}) {
    msgBoxes().reset();
    QTest::mouseDClick(control(frame), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(msgBoxes().texts().size(), 1) << frame;
  }
  EXPECT_EQ(msgBoxes().texts()[0], common::regGet(RegKey::AppDatPath)) << "the whole path";
}
