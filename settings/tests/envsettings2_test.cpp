#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <utility>

#include "common/amountbox.h"
#include "common/tests/frame_fixture.h"
#include "settings/envsettings2.h"
#include "settings/tests/settings_fixture.h"
#include "testsupport/heldwritelock.h"

using namespace settings;
using namespace settings_fixture;
using testsupport::msgBoxes;

namespace {

const QString kBadFlag = "ＩＮＩファイル設定値不良　ITax?";
const QString kTooManyLines = "車庫証明、連絡先行数は４行です。";

class EnvSettings2Test : public ScreenTest<envSettings2Model> {
 protected:
  QStringList contactKeys() {
    QStringList lines;
    for (int i = 1; i <= 4; ++i) lines << common::DBGetF(common::kSateiContact.at(i));
    return lines;
  }
};

TEST_F(EnvSettings2Test, ATaxableFlagOtherThanTrueOrFalseIsSaidOnceAndSavesFalse) {
  store(IniKey::Siire_ITax05, "TRUE");
  store(IniKey::Siire_ITax02, "True");
  auto model = loaded();
  EXPECT_EQ(msgBoxes().texts(), QStringList{kBadFlag});
  EXPECT_FALSE(model->checked("Check3(5)"));
  EXPECT_TRUE(model->checked("Check3(2)"));
  msgBoxes().reset();
  ASSERT_TRUE(model->save().saved);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"データを登録しました"});
  EXPECT_EQ(common::DBGetF(IniKey::Siire_ITax05), "False");
  EXPECT_EQ(common::DBGetF(IniKey::Siire_ITax02), "True");
}

TEST_F(EnvSettings2Test, TheRoundingOptionAndTheCostAmountsSaveByTheirRules) {
  struct Case {
    IniKey key;
    QString box, typed, saved;
  };
  const std::vector<Case> cases = {
      {IniKey::Siire_Kin02, "Text3(2)", "", "0"},
      {IniKey::Siire_Kin02, "Text3(2)", "6,000", "6000"},
      {IniKey::Siire_Kin02, "Text3(2)", "10,000,000", "10000000"},
      {IniKey::Siire_Kin02, "Text3(2)", "20,000,001", "20000001"},
      {IniKey::Siire_Kin09, "Text3(9)", "１，５００，０００円", "1500000"},
      {IniKey::Siire_Kin10, "Text3(10)", "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    auto model = loaded();
    model->setText(c.box, c.typed);
    ASSERT_TRUE(model->save().saved);
    EXPECT_EQ(common::DBGetF(c.key), c.saved);
  }
  for (const QString stored : {"", "5"}) {
    store(IniKey::Siire_ITaxfr, stored);
    auto model = loaded();
    EXPECT_TRUE(model->checked("Option5"));
    ASSERT_TRUE(model->save().saved);
    EXPECT_EQ(common::DBGetF(IniKey::Siire_ITaxfr), "2");
  }
}

TEST_F(EnvSettings2Test, TheContactBoxJoinsAndSplitsItsFourLines) {
  struct Case {
    QString typed;
    QStringList saved;
    QString shownAfter;  // what the next load shows
  };
  const QString longLine(300, QChar(u'連'));
  const std::vector<Case> cases = {
      {"A\r\nB", {"A", "B", "", ""}, "A\nB"},
      {"A\nB\nC\nD", {"A", "B", "C", "D"}, "A\nB\nC\nD"},
      {"\r\nB", {"", "B", "", ""}, ""},
      {"", {"", "", "", ""}, ""},
      {longLine, {longLine, "", "", ""}, longLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.left(10).toStdString());
    auto model = loaded();
    model->setText("Text14", c.typed);
    ASSERT_TRUE(model->save().saved);
    EXPECT_EQ(contactKeys(), c.saved);
    EXPECT_EQ(loaded()->text("Text14"), c.shownAfter);
  }
  for (int i = 1; i <= 4; ++i) store(common::kSateiContact.at(i), QStringList{"A", "", "C", "D"}[i - 1]);
  EXPECT_EQ(loaded()->text("Text14"), "A");
}

TEST_F(EnvSettings2Test, FiveContactLinesAreRefusedBeforeAnyKeyIsWritten) {
  auto model = loaded();
  model->setText("Text1(1)", "新しい名前");
  model->setText("Text3(1)", "5,000");
  model->setChecked("Check9", true);
  model->setText("Text14", "1\n2\n3\n4\n5");
  const QStringList before = settingsTable();
  const SaveResult result = model->save();
  EXPECT_EQ(result.refusedBox, "Text14");
  EXPECT_EQ(msgBoxes().texts(), QStringList{kTooManyLines});
  EXPECT_EQ(settingsTable(), before);
}

TEST_F(EnvSettings2Test, ACostItemNameOverFifteenBytesKeepsTheFocusAndIsNotCut) {
  auto model = loaded();
  const QString eightWide = "ああああああああ";
  model->setText("Text1(2)", eightWide);
  EXPECT_TRUE(model->lostFocus("Text1(2)"));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"文字数が多すぎます"});
  EXPECT_EQ(model->text("Text1(2)"), eightWide);
  msgBoxes().reset();
  model->setText("Text1(2)", "abcdefghijklmno");
  EXPECT_FALSE(model->lostFocus("Text1(2)"));
  EXPECT_TRUE(msgBoxes().texts().isEmpty());
}

// The cost amounts are the defaults of every new purchase, whose save refuses
// an amount beyond the system's range: such an amount is refused on leaving
// its box, with the range message, and the box gets back what it held. Items
// 1 to 9 are stored as the number they read, so a text that is no number is
// refused there too (it would be stored as 0 while the box showed it); the
// profit, item 10, is stored as typed.
TEST_F(EnvSettings2Test, ADefaultCostAmountBeyondTheRangeOrNoNumberIsRefusedOnLeavingItsBox) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  const QString noNumber = QString::fromUtf16(common::kNotANumberMessage);
  struct Case {
    QString box, typed, message;  // message: "" when the box is left as typed
  };
  const std::vector<Case> cases = {
      {"Text3(1)", "1,000,000,000", range},
      {"Text3(2)", "１２３４５６７８９０", range},
      {"Text3(9)", "-1000000000", range},
      {"Text3(10)", "9999999999円", range},
      {"Text3(2)", "abc", noNumber},
      {"Text3(9)", "1,", noNumber},
      {"Text3(3)", "999,999,999", ""},
      {"Text3(10)", "-999,999,999", ""},
      {"Text3(10)", "abc", ""},
      {"Text3(4)", "１，５００，０００円", ""},
      {"Text3(5)", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.box + " " + c.typed).toStdString());
    auto model = loaded();
    model->gotFocus(c.box);
    const QString before = model->text(c.box);
    model->setText(c.box, c.typed);
    msgBoxes().reset();
    EXPECT_EQ(model->lostFocus(c.box), !c.message.isEmpty());
    if (!c.message.isEmpty()) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{c.message});
      EXPECT_EQ(model->text(c.box), before);
    } else {
      EXPECT_TRUE(msgBoxes().calls().empty());
      EXPECT_EQ(model->text(c.box), c.typed);
    }
  }
}

// A cost amount stored as a text that is no number shows as it is; leaving
// its box untouched is no refusal, but the save would store it as 0, so the
// save is refused before anything is written, with the focus for that box.
TEST_F(EnvSettings2Test, ACostAmountLoadedAsNoNumberIsRefusedBySaveAndNotStoredAsZero) {
  store(IniKey::Siire_Kin07, "abc");
  auto model = loaded();
  EXPECT_EQ(model->text("Text3(7)"), "abc");
  model->gotFocus("Text3(7)");
  EXPECT_FALSE(model->lostFocus("Text3(7)"));
  model->setText("Text13", "changed");
  const QStringList before = settingsTable();
  msgBoxes().reset();
  const SaveResult r = model->save();
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.refusedBox, "Text3(7)");
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kNotANumberMessage)});
  EXPECT_EQ(settingsTable(), before);

  model->setText("Text3(7)", "7,000");
  ASSERT_TRUE(model->save().saved);
  EXPECT_EQ(common::DBGetF(IniKey::Siire_Kin07), "7000");
}

TEST_F(EnvSettings2Test, TheLayoutGridSavesEveryValueBackAndKeepsDoubledRowsEqual) {
  common::writeIniValue(common::MainDb(), IniKey::kobutu_Color, "1", common::IniRows::Append);  // setup's second row
  store(IniKey::Tate_Top, "");
  store(IniKey::Yoko_Copies, "abc");
  auto model = loaded();
  EXPECT_EQ(model->text("Layout(3)"), " 0") << "Zaiko_Layout as setup writes it";
  EXPECT_EQ(model->text("Copies(8)"), "abc");
  const QStringList before = settingsTable();
  model->setText("Text18", "999");
  model->setText("Text25", "999");
  ASSERT_TRUE(model->save().saved);
  EXPECT_EQ(settingsTable(), before) << "72 layout values, the counters and every other key unchanged";

  model->setText("Color(4)", "2");
  ASSERT_TRUE(model->save().saved);
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM ini WHERE ini_co = 'kobutu_Color' AND ini_na = '2'").toInt(), 2);
}

// A setting the screen cannot read as its window first shows (another
// program holding the file) is told once and ends the screen: its box would
// show the setting empty, and the next F12 stored that empty text over it.
TEST_F(EnvSettings2Test, ASettingThatCannotBeReadEndsTheScreenInsteadOfShowingItEmpty) {
  store(IniKey::Siire_INa01, "下取車");
  store(IniKey::Kaitori_Copies, "2");
  const QStringList before = settingsTable();
  frametest::startedByMenu("envsettings2");
  auto window = EnvironmentWindow::create(envSettings2Design(), envSettings2Model());
  ASSERT_TRUE(window->load());
  auto holding = std::make_unique<testsupport::HeldWriteLock>(databasePath(),
                                                               testsupport::HeldWriteLock::Blocks::ReadersToo);
  {
    testsupport::BeforeEachBox letGo([&](const platform::MsgBoxCall&) { holding.reset(); });
    frametest::activate(window->form());
  }
  ASSERT_EQ(msgBoxes().texts().size(), 1) << msgBoxes().texts().join("|").toStdString();
  EXPECT_TRUE(msgBoxes().texts()[0].contains("3260")) << msgBoxes().texts()[0].toStdString();
  EXPECT_FALSE(window->form().isVisible());
  ASSERT_TRUE(common::F_Open());  // the ended screen closed it
  EXPECT_EQ(settingsTable(), before);
}

class EnvSettings2WindowTest : public EnvSettings2Test {
 protected:
  void SetUp() override {
    EnvSettings2Test::SetUp();
    window.emplace("envsettings2", envSettings2Design(), envSettings2Model());
    ASSERT_TRUE(window->loaded());
  }
  void TearDown() override {
    window.reset();
    EnvSettings2Test::TearDown();
  }
  QWidget* control(const QString& name) { return window->control(name); }

  std::optional<OpenWindow> window;
};

TEST_F(EnvSettings2WindowTest, OpensOnThePrintLayoutTabWithTheGrid) {
  EXPECT_EQ((*window)->selectedTab(), 1);
  EXPECT_TRUE(control("F印字")->isVisible());
  EXPECT_EQ(qobject_cast<QLineEdit*>(control("Top(1)"))->text(), "200");
  EXPECT_EQ(control("Top(1)")->width(), platform::forms::pixels(675));
  EXPECT_EQ(control("Color(1)")->width(), platform::forms::pixels(345));
  EXPECT_EQ(control("Top(3)")->palette().color(QPalette::Base), QColor(192, 192, 255));
  EXPECT_EQ(qobject_cast<QLineEdit*>(control("Top(1)"))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_FALSE(control("Text25")->isEnabled());
  EXPECT_FALSE(control("Check3(1)")->isVisibleTo(&(*window)->form()));
}

TEST_F(EnvSettings2WindowTest, TooManyContactLinesBringTheGarageTabForward) {
  (*window)->selectTab(3);
  auto* contact = qobject_cast<QPlainTextEdit*>(control("Text14"));
  contact->setFocus();
  for (const char* line : {"1", "2", "3", "4"}) {
    QTest::keyClicks(contact, line);
    QTest::keyClick(contact, Qt::Key_Return);
  }
  QTest::keyClicks(contact, "5");
  (*window)->selectTab(5);
  const QStringList before = settingsTable();
  window->press(Qt::Key_F12);
  EXPECT_EQ(msgBoxes().texts(), QStringList{kTooManyLines});
  EXPECT_EQ((*window)->selectedTab(), 3);
  EXPECT_TRUE(contact->hasFocus());
  EXPECT_EQ(settingsTable(), before);
}

// F12 with the focus still in a cost amount box leaves the box first: an
// amount beyond the range, or a text that is no number, is refused there, the
// box shows what it held, and the save waits for the clerk to type the
// amount again. The save button clicked with the mouse leaves the box by its
// press and waits likewise.
TEST_F(EnvSettings2WindowTest, F12WithAnAmountBeyondTheRangeOrNoNumberInItsBoxStoresNoneOfIt) {
  (*window)->selectTab(5);
  auto* box = qobject_cast<QLineEdit*>(control("Text3(3)"));
  const QString before = box->text();
  const QStringList table = settingsTable();
  const std::pair<const char*, std::function<void()>> presses[] = {
      {"F12", [this] { window->press(Qt::Key_F12); }},
      {"WriB", [this] { QTest::mouseClick(control("WriB"), Qt::LeftButton); }},
  };
  const std::pair<const char*, const char16_t*> typings[] = {{"9999999999", common::kAmountRangeMessage},
                                                              {"abc", common::kNotANumberMessage}};
  for (const auto& [typed, message] : typings) {
    for (const auto& [name, press] : presses) {
      SCOPED_TRACE(std::string(typed) + " " + name);
      msgBoxes().reset();
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, typed);
      press();
      EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(message)});
      EXPECT_EQ(box->text(), before);
      EXPECT_TRUE(box->hasFocus());
      EXPECT_EQ(settingsTable(), table);
    }
  }
}

// A page turned away while its box holds an amount its leave rule refuses
// comes back: the box keeps the focus as the rule wants, and a box keeping
// the focus on a page turned away would take what is typed next unseen.
TEST_F(EnvSettings2WindowTest, APageTurnedAwayFromARefusedAmountComesBackWithTheBox) {
  (*window)->selectTab(5);
  auto* box = qobject_cast<QLineEdit*>(control("Text3(3)"));
  const QString before = box->text();
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "9999999999");
  auto* strip = (*window)->form().control<QTabBar>("TabStrip1");
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());

  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  EXPECT_EQ(box->text(), before);
  EXPECT_TRUE(box->hasFocus());
  EXPECT_TRUE(box->isVisible()) << "the focus is in a box the clerk cannot see";
  EXPECT_EQ((*window)->selectedTab(), 5);
}

// A button pressed out of a cost-item name that its leave refuses, the mouse
// let go over the message: the name keeps the focus, and the button neither
// acts nor stays drawn pressed (it never sees the release it waits for).
TEST_F(EnvSettings2WindowTest, AButtonPressedOutOfARefusedNameNeitherActsNorStaysPressed) {
  int printed = 0;
  (*window)->setPrinter([&printed](QWidget&) { ++printed; });
  (*window)->selectTab(5);
  auto* name = qobject_cast<QLineEdit*>(control("Text1(1)"));
  const QStringList table = settingsTable();
  for (const char* button : {"EndB", "PrintB", "WriB", "ヘルプ"}) {
    SCOPED_TRACE(button);
    name->setFocus();
    name->selectAll();
    name->insert("ああああああああ");
    {
      testsupport::RealMsgBoxes boxes(testsupport::RealMsgBoxes::Mouse::ReleasedOver);
      QTest::mousePress(control(QString::fromUtf8(button)), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(boxes.texts(), QStringList{"文字数が多すぎます"});
    }
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(control(QString::fromUtf8(button)))->isDown());
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->text(), "ああああああああ");
    EXPECT_TRUE((*window)->form().isVisible());
  }
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(settingsTable(), table);
}

}  // namespace
