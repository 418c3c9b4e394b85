/*
 * Tests of the first environment settings screen, at two levels: model tests that store keys, load
 * a fresh model, set box texts, save and read the stored keys and settings table back; and window
 * tests that open the real window and drive it by keys, mouse clicks, focus and the tab strip.
 * Both share the test database and the recorded message boxes, so each step stores its keys before
 * the load or window that should read them, and clears the recorder before the call whose messages
 * it checks.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "common/amountbox.h"
#include "common/geometry.h"
#include "common/tests/frame_fixture.h"
#include "settings/envsettings1.h"
#include "settings/tests/settings_fixture.h"
#include "testsupport/menustandin.h"

using namespace settings;
using namespace settings_fixture;
using testsupport::msgBoxes;

namespace {

// Every model test builds its screen from envSettings1Model through the shared fixture, so the
// cases below run against the model alone, without a window.
class EnvSettings1Test : public ScreenTest<envSettings1Model> {};

// Each row stores one text under a key, loads a new model, checks what its box shows, saves
// unchanged and checks what the key then holds: Taxfr stored "" or "0" both select Taxfr(2) and
// save "2", while "3" selects Taxfr(3); Rentai "5" shows checked but saves "1", "abc" shows
// unchecked and saves "0"; HanNo "3" shows unchecked and saves "1"; Sentaku "True" selects
// Sentaku(1) but "true" selects Sentaku(2) and saves "False", so the match is case-sensitive.
TEST_F(EnvSettings1Test, StoredValuesShowAndSaveByTheirRules) {
  struct Case {
    IniKey key;
    QString stored;
    QString box;
    QString shown;  // the box's text ("1"/"0" for check and option boxes)
    QString saved;
  };
  const std::vector<Case> cases = {
      {IniKey::System_Taxfr, "", "Taxfr(2)", "1", "2"},
      {IniKey::System_Taxfr, "0", "Taxfr(2)", "1", "2"},
      {IniKey::System_Taxfr, "3", "Taxfr(3)", "1", "3"},
      {IniKey::Tuumon_han, "", "Han", "1", "1"},
      {IniKey::System_Rentai, "5", "Rentai", "1", "1"},
      {IniKey::System_Rentai, "abc", "Rentai", "0", "0"},
      {IniKey::System_HanNo, "2", "HanNo", "1", "2"},
      {IniKey::System_HanNo, "3", "HanNo", "0", "1"},
      {IniKey::System_Print, "Canon LBP 事務所", "Print", "Canon LBP 事務所", "?"},
      {IniKey::Syokiti_DTax, "True", "DTax", "1", "True"},
      {IniKey::Syokiti_Na6_1, "", "Na6(1)", "自動車税種別割", "自動車税種別割"},
      {IniKey::Syokiti_Na6_2, "", "Na6(2)", "軽自動車税種別割", "軽自動車税種別割"},
      {IniKey::Mitumori_Sentaku, "True", "Sentaku(1)", "1", "True"},
      {IniKey::Mitumori_Sentaku, "true", "Sentaku(2)", "1", "False"},
      {IniKey::Syokiti_Suu7_13, "1,500", "Suu7(13)", "1,500", "1,500"},
  };
  for (const Case& c : cases) {
    // All rows share one body, so the key name and stored text mark which row failed.
    SCOPED_TRACE((common::keyName(c.key) + " '" + c.stored + "'").toStdString());
    store(c.key, c.stored);
    auto model = loaded();
    EXPECT_EQ(model->text(c.box), c.shown);
    msgBoxes().reset();
    ASSERT_TRUE(model->save().saved);
    EXPECT_EQ(common::DBGetF(c.key), c.saved);
  }
}

// The two loads are separate models, so the second one reads the "1" stored between them and shows
// the design-hidden FInkan group.
TEST_F(EnvSettings1Test, TheSealGroupShowsWhileSystemBgIsNotZero) {
  EXPECT_FALSE(loaded()->visible("FInkan"));
  store(IniKey::System_Bg, "1");
  EXPECT_TRUE(loaded()->visible("FInkan"));
}

// Saving with only the counters and the rate changed must leave the table exactly as it was, which
// proves DenNo, SDenNo and Tax are never written back.
TEST_F(EnvSettings1Test, AnUnchangedSaveWritesEveryKeyBackAndNeverTheCountersOrTheRate) {
  removeRow(IniKey::Syokiti_KyokuGaku);
  auto model = loaded();
  const QStringList before = settingsTable();
  model->setText("DenNo", "77");
  model->setText("SDenNo", "77");
  model->setText("Tax", "0.1");
  ASSERT_TRUE(model->save().saved);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"データを登録しました"});
  QStringList after = settingsTable();
  // The removed key's row is added again at the end of the table with the box's empty value, so it
  // is taken off before the rest is compared.
  EXPECT_EQ(after.takeLast(), "Syokiti_KyokuGaku=") << "a key without a row holds its value after a save";
  EXPECT_EQ(after, before);

  // The company text carries quote characters, which must be stored intact.
  model->setText("Company(1)", "（株）ミナヅ 'エース'");
  model->setText("KyokuGaku", "300");
  ASSERT_TRUE(model->save().saved);
  EXPECT_EQ(common::DBGetF(IniKey::Tuumon_Company1), "（株）ミナヅ 'エース'");
  EXPECT_EQ(common::DBGetF(IniKey::Syokiti_KyokuGaku), "300");
}

// The Nebiki change is made first so that a write before the refusal would show as a changed
// table; exactly one critical box with the screen's title is expected.
TEST_F(EnvSettings1Test, AnEmptyTaxKindNameIsRefusedBeforeAnythingIsWritten) {
  auto model = loaded();
  model->setText("Nebiki", "値引き");
  model->setText("Na6(2)", "");
  const QStringList before = settingsTable();
  const SaveResult result = model->save();
  EXPECT_EQ(result.refusedBox, "Na6(2)");
  EXPECT_EQ(settingsTable(), before);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls().front().text, "種別割名称を入力して下さい。");
  EXPECT_EQ(msgBoxes().calls().front().title, "環境設定");
  EXPECT_EQ(msgBoxes().calls().front().icon, platform::mb::Critical);
}

// Writes of the Riritu key are made to fail, so whichever of the three changed keys the save
// reaches first, the rollback must leave all of them as before; the one box is titled with the
// save procedure's name.
TEST_F(EnvSettings1Test, AFailureInTheMiddleOfASaveLeavesEveryKeyAsItWas) {
  failWritesOf(IniKey::Syokiti_Riritu);
  auto model = loaded();
  model->setText("Nebiki", "値引き");
  model->setText("Riritu", "3.5");
  model->setText("Company(3)", "新しい会社");
  const QStringList before = settingsTable();
  msgBoxes().reset();
  EXPECT_FALSE(model->save().saved);
  EXPECT_EQ(settingsTable(), before);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls().front().title, "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ");
}

// Leaving a fee amount box writes its column's total: 9,000,001 + 9,000,002 gives "18000003" with
// no separators, full-width "１，０００" reads as 1000, and "abc" adds nothing.
TEST_F(EnvSettings1Test, LeavingAFeeAmountTotalsItsColumnExactly) {
  struct Case {
    QString first, last, lastBox, totalBox, total;
  };
  const std::vector<Case> cases = {
      {"1,000", "500", "Suu7(12)", "Suu7(13)", "1500"},
      {"9,000,001", "9,000,002", "Suu7(12)", "Suu7(13)", "18000003"},
      {"１，０００", "abc", "Suu8(7)", "Suu8(8)", "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total.toStdString());
    auto model = loaded();
    // left(5) of "Suu7(12)" is "Suu7(", so every row box of the column is named by appending the
    // row number and ")".
    const QString column = c.lastBox.left(5);
    // Rows 1 to 12 are emptied first so that stored amounts do not enter the expected total.
    for (int row = 1; row <= 12; ++row) model->setText(column + QString::number(row) + ")", "");
    model->setText(column + "1)", c.first);
    model->setText(c.lastBox, c.last);
    model->lostFocus(c.lastBox);
    EXPECT_EQ(model->text(c.totalBox), c.total);
    model->setText(c.totalBox, "typed over");
    model->lostFocus(c.totalBox);
    EXPECT_EQ(model->text(c.totalBox), "typed over") << "leaving the total changes nothing";
  }
}

// The window as the clerk sees it.
class EnvSettings1WindowTest : public EnvSettings1Test {
 protected:
  // The window is opened under the screen's program key; the test stops at once when the window
  // reports it did not load.
  void SetUp() override {
    EnvSettings1Test::SetUp();
    window.emplace("envsettings1", envSettings1Design(), envSettings1Model());
    ASSERT_TRUE(window->loaded());
  }
  // The window is destroyed before the base fixture's cleanup so the form is gone before the
  // database and recorders it uses.
  void TearDown() override {
    window.reset();
    EnvSettings1Test::TearDown();
  }
  QWidget* control(const QString& name) { return window->control(name); }
  // Only used for boxes that are line edits; the cast is unchecked.
  QString shown(const QString& name) { return qobject_cast<QLineEdit*>(control(name))->text(); }
  void press(Qt::Key key) { window->press(key); }

  std::optional<OpenWindow> window;
};

TEST_F(EnvSettings1WindowTest, OpensOnTabOneWithItsLimitsAndLoadsOnlyOnce) {
  EXPECT_EQ((*window)->form().windowTitle(), "環境設定");
  EXPECT_EQ((*window)->selectedTab(), 1);
  EXPECT_TRUE(control("F環境")->isVisible());
  for (const char* other : {"F規定", "F見積", "F注文", "F新車"}) EXPECT_FALSE(control(other)->isVisible()) << other;
  EXPECT_FALSE(control("FPrint")->isEnabled());
  EXPECT_EQ(control("Print")->toolTip(), "現在、プリンターは変更出来ません");
  EXPECT_FALSE(control("DenNo")->isEnabled());
  EXPECT_EQ(shown("DenNo"), "1");
  EXPECT_EQ(qobject_cast<QLineEdit*>(control("Suu7(1)"))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_FALSE((*window)->form().windowFlags() & Qt::WindowMinimizeButtonHint);

  // The typed text and a key changed in the database after the first showing must both be ignored
  // when the window is hidden and activated again.
  qobject_cast<QLineEdit*>(control("Nebiki"))->setText("typed");
  store(IniKey::System_Nebiki_Na, "changed elsewhere");
  (*window)->form().hide();
  frametest::activate((*window)->form());
  EXPECT_EQ(shown("Nebiki"), "typed") << "a later activation loads nothing again";
}

TEST_F(EnvSettings1WindowTest, ARefusedSaveBringsTabOneForwardWithTheFocusInTheBox) {
  auto* lower = qobject_cast<QLineEdit*>(control("Na6(2)"));
  lower->setFocus();
  // Ctrl+A and Backspace empty the box by keys, as a clerk would, before the tab is turned away.
  QTest::keyClick(lower, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(lower, Qt::Key_Backspace);
  (*window)->selectTab(3);
  const QStringList before = settingsTable();
  press(Qt::Key_F12);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"種別割名称を入力して下さい。"});
  EXPECT_EQ((*window)->selectedTab(), 1);
  EXPECT_TRUE(control("F環境")->isVisible());
  EXPECT_TRUE(lower->hasFocus());
  EXPECT_EQ(settingsTable(), before);
}

// The refused box's page is brought forward and the focus goes straight into
// that box: no box of the page shown on the way gets the focus, so none of
// their entry or leave rules run for a box the clerk never went to.
TEST_F(EnvSettings1WindowTest, ARefusedSaveOnAnotherPagePutsTheFocusOnlyInTheRefusedBox) {
  auto* lower = qobject_cast<QLineEdit*>(control("Na6(2)"));
  lower->setFocus();
  lower->clear();
  // The strip's tabs count from 0 while selectedTab counts from 1, so clicking tab index 2 selects
  // tab 3.
  auto* strip = (*window)->form().control<QTabBar>("TabStrip1");
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
  ASSERT_EQ((*window)->selectedTab(), 3);
  QWidget* clerksBox = QApplication::focusWidget();
  ASSERT_TRUE(clerksBox && control("F見積")->isAncestorOf(clerksBox)) << "the clerk's turn puts the focus on the page";

  // The rules of every other box of the refused box's page, as the clerk
  // would see them run.
  QStringList rulesRun;
  // Every other box on F環境 gets an entry rule and a leave rule that only record their names; the
  // leave rule returns false so a run rule would not stop the focus, only show in the list.
  QWidget* page = control("F環境");
  for (QWidget* w : (*window)->form().controls()) {
    const QString box = (*window)->boxOf(w);
    if (box.isEmpty() || box == "Na6(2)" || !page->isAncestorOf(w)) continue;
    (*window)->model().onEntry(box, [&rulesRun, box] {
      rulesRun << "entry " + box;
      return common::Caret::End;
    });
    (*window)->model().onLeave(box, [&rulesRun, box] {
      rulesRun << "leave " + box;
      return false;
    });
  }
  QStringList focused;
  // Every focus change during the F12 press is recorded by the name of the widget that gains the
  // focus.
  const QMetaObject::Connection recorder =
      QObject::connect(qApp, &QApplication::focusChanged, [&focused](QWidget*, QWidget* now) {
        focused << (now ? now->objectName() : QStringLiteral("(none)"));
      });
  press(Qt::Key_F12);
  QObject::disconnect(recorder);

  EXPECT_EQ(msgBoxes().texts(), QStringList{"種別割名称を入力して下さい。"});
  EXPECT_EQ((*window)->selectedTab(), 1);
  // A single name in the list means the focus moved once, straight into Na6(2).
  EXPECT_EQ(focused.join(' ').toStdString(), lower->objectName().toStdString());
  EXPECT_TRUE(lower->hasFocus());
  EXPECT_TRUE(rulesRun.isEmpty()) << rulesRun.join(", ").toStdString();
}

// Typed with the input method on, the boxes of numbers and colours take
// full-width digits as the digits they are (a colour typed so was refused by
// every reader); the boxes of texts keep them as typed.
TEST_F(EnvSettings1WindowTest, FullWidthDigitsOfNumbersAndColoursAreTheDigitsTheyAre) {
  // MasterColor's "１２６３２２５６" must become 12632256, Riritu's "７.５" 7.5, and the text box Tantousya
  // keeps its full-width "１".
  const struct {
    int tab;
    const char* box;
    IniKey key;
    QString typed, stored;
  } cases[] = {
      {1, "MasterColor", IniKey::Master_Color, "１２６３２２５６", "12632256"},
      {1, "KyokuGaku", IniKey::Syokiti_KyokuGaku, "５００", "500"},
      {2, "Riritu", IniKey::Syokiti_Riritu, "７.５", "7.5"},
      {2, "Tantousya", IniKey::Syokiti_Tantousya, "山田１号", "山田１号"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    (*window)->selectTab(c.tab);
    auto* box = qobject_cast<QLineEdit*>(control(c.box));
    box->setFocus();
    box->selectAll();
    // The text arrives committed as the input method would deliver it, not as separate key
    // presses.
    testsupport::enterText(box, testsupport::Entry::Commit, c.typed);
    EXPECT_EQ(box->text(), c.stored);
  }
  press(Qt::Key_F12);
  for (const auto& c : cases) EXPECT_EQ(common::DBGetF(c.key), c.stored) << c.box;
  // The stored colour text must read back as the same number.
  EXPECT_EQ(common::masterColour(), 12632256);
}

// A fee amount beyond the system's range is refused on leaving its box: the
// message, the box gets back what it held and keeps the focus, and the
// column's total stays; an amount within the range stays as typed. So is an
// amount that takes its column's total beyond the range (every new slip would
// start with that total), while one that brings the total down is taken.
TEST_F(EnvSettings1WindowTest, AFeeAmountBeyondTheRangeIsRefusedAndTheBoxKeepsItsText) {
  // The cases run on one window in order, so an amount taken stays in its box for the next: after
  // Suu7(1) takes 999,999,999, adding 1 in Suu7(2) is refused for its total, and once Suu7(1)
  // drops to 999,999,998 the same 1 is taken; the total box Suu7(13) is checked itself, refusing
  // -1,000,000,000.
  struct Case {
    QString box, total, typed;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"Suu7(1)", "Suu7(13)", "99999999999", true},
      {"Suu8(2)", "Suu8(8)", "9999999999", true},
      {"Suu7(13)", "", "-1,000,000,000", true},
      {"Suu7(1)", "Suu7(13)", "999,999,999", false},
      {"Suu7(2)", "Suu7(13)", "1", true},
      {"Suu8(1)", "Suu8(8)", "-999999999", false},
      {"Suu8(2)", "Suu8(8)", "-1500000", true},
      {"Suu7(1)", "Suu7(13)", "999,999,998", false},
      {"Suu7(2)", "Suu7(13)", "1", false},
  };
  (*window)->selectTab(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    auto* box = qobject_cast<QLineEdit*>(control(c.box));
    // The total is read before typing so a refusal can be shown to leave it untouched.
    const QString totalBefore = c.total.isEmpty() ? QString() : shown(c.total);
    box->setFocus();
    const QString before = box->text();
    box->selectAll();
    QTest::keyClicks(box, c.typed);
    msgBoxes().reset();
    // Tab leaves the box, which runs its leave rule.
    press(Qt::Key_Tab);
    if (c.refused) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
      EXPECT_EQ(box->text(), before);
      EXPECT_TRUE(box->hasFocus());
      if (!c.total.isEmpty()) { EXPECT_EQ(shown(c.total), totalBefore); }
    } else {
      EXPECT_TRUE(msgBoxes().calls().empty());
      EXPECT_EQ(box->text(), c.typed);
      EXPECT_FALSE(box->hasFocus());
    }
  }
}

// The interest rate every new slip starts with is refused on leaving its box
// as the slip's own rate box refuses it typed: no number, beyond the range,
// or negative. The box gets back what it held and keeps the focus; a rate that
// was stored so is not refused when the box is only passed through.
TEST_F(EnvSettings1WindowTest, ARateTheSlipRefusesIsRefusedOnLeavingItsBox) {
  struct Case {
    const char* held;
    const char* typed;      // nullptr: the box is left as it was
    const char16_t* message;  // nullptr: taken
  };
  const Case cases[] = {
      {"6.0", "-9999999999.5", common::kAmountRangeMessage},
      {"6.0", "-0.5", common::kPlanRateMessage},
      {"6.0", "6%", common::kNotANumberMessage},
      {"6.0", "７.５", nullptr},
      {"6.0", "0", nullptr},
      {"-3", nullptr, nullptr},
  };
  (*window)->selectTab(2);
  auto* box = qobject_cast<QLineEdit*>(control("Riritu"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.held);
    // The focus is moved out of Riritu first, then the held text is put in through the model and
    // the window refreshed, so each case enters the box afresh from that text.
    control("Tantousya")->setFocus();
    (*window)->model().setText("Riritu", QString::fromUtf8(c.held));
    (*window)->refresh();
    box->setFocus();
    // The "-3" row types nothing, showing that only a changed entry is checked.
    if (c.typed) {
      box->selectAll();
      testsupport::enterText(box, testsupport::Entry::Commit, QString::fromUtf8(c.typed));
    }
    const QString typed = box->text();
    msgBoxes().reset();
    press(Qt::Key_Tab);
    if (c.message) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(c.message)});
      EXPECT_EQ(box->text(), QString::fromUtf8(c.held));
      EXPECT_TRUE(box->hasFocus());
    } else {
      EXPECT_TRUE(msgBoxes().calls().empty());
      EXPECT_EQ(box->text(), typed);
      EXPECT_FALSE(box->hasFocus());
    }
  }
}

// The salesperson, the fee-row and the tax-kind names go into every slip:
// their boxes take no more than the slip's columns hold (10, 18 and 255
// characters); an entry of more is refused whole, with the box's message.
TEST_F(EnvSettings1WindowTest, TheDefaultNamesTakeNoMoreThanTheSlipsColumnsHold) {
  // Each box is tried with one character over its limit, which must be refused whole with one
  // message, then with exactly the limit, which must be taken; Na5(8) checks the last fee row as
  // well as the first.
  const struct {
    const char* box;
    int characters;
    int tab;
  } cases[] = {{"Tantousya", 10, 2}, {"Na5(1)", 18, 2}, {"Na5(8)", 18, 2}, {"Na6(1)", 255, 1}, {"Na6(2)", 255, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    (*window)->selectTab(c.tab);
    auto* box = qobject_cast<QLineEdit*>(control(c.box));
    box->setFocus();
    box->selectAll();
    const QString before = box->text();
    msgBoxes().reset();
    testsupport::enterText(box, testsupport::Entry::Commit, QString(c.characters + 1, QChar(u'名')));
    EXPECT_EQ(box->text(), before);
    EXPECT_EQ(msgBoxes().calls().size(), 1u);
    box->selectAll();
    testsupport::enterText(box, testsupport::Entry::Commit, QString(c.characters, QChar(u'名')));
    EXPECT_EQ(box->text(), QString(c.characters, QChar(u'名')));
  }
}

// The dialog's answer is set per click; the first click cancels and must leave the box as it was.
TEST_F(EnvSettings1WindowTest, TheColourPickerWritesTheColourNumberOrLeavesTheBox) {
  std::optional<QColor> answer;
  QColor startedFrom;
  (*window)->setColourDialog([&](const QColor& start) {
    startedFrom = start;
    return answer;
  });
  const QString before = shown("MasterColor");
  qobject_cast<QAbstractButton*>(control("ColourB(1)"))->click();
  EXPECT_EQ(shown("MasterColor"), before);
  // 192 + 192 × 256 + 192 × 65536 = 12632256, the decimal number written into MasterColor.
  answer = QColor(192, 192, 192);
  qobject_cast<QAbstractButton*>(control("ColourB(1)"))->click();
  EXPECT_EQ(shown("MasterColor"), "12632256");
  answer = std::nullopt;
  // ColourB(2) is a different button, yet its dialog starts from the colour ColourB(1) chose,
  // since the window keeps one last colour for all of them.
  qobject_cast<QAbstractButton*>(control("ColourB(2)"))->click();
  EXPECT_EQ(startedFrom, QColor(192, 192, 192)) << "the dialog starts from its own last colour";
  EXPECT_EQ(common::DBGetF(IniKey::Master_Color), "13027837") << "a colour is stored only by the save";
}

// With tab 3 selected, at print time only the title, the four buttons and that tab's page F見積 may
// be visible; a PDF of more than 1000 bytes shows the form was drawn, and no message box appears.
TEST_F(EnvSettings1WindowTest, F4PrintsTheWindowAsTheSelectedTabShowsIt) {
  (*window)->selectTab(3);
  const QString pdf = testsupport::testFolder() + "/window.pdf";
  QStringList visibleAtPrint;
  (*window)->setPrinter([&](QWidget& form) {
    for (const char* name : {"Label1", "ヘルプ", "PrintB", "WriB", "EndB", "F環境", "F規定", "F見積", "F注文", "F新車"})
      if (control(name)->isVisible()) visibleAtPrint << name;
    frametest::printToPdf(form, pdf);
  });
  press(Qt::Key_F4);
  EXPECT_EQ(visibleAtPrint, (QStringList{"Label1", "ヘルプ", "PrintB", "WriB", "EndB", "F見積"}));
  EXPECT_GT(QFile(pdf).size(), 1000);
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(EnvSettings1WindowTest, EscEndsFromAnyTabWithTheGeometryAndTheCloseBoxDoesNothing) {
  testsupport::MenuStandIn menu;
  (*window)->form().close();
  EXPECT_TRUE((*window)->form().isVisible()) << "the close box is refused";
  (*window)->selectTab(4);
  press(Qt::Key_Escape);
  EXPECT_FALSE((*window)->form().isVisible());
  EXPECT_FALSE(common::regGet(common::RegFamily::WindowGeometry, "envsettings1T").isEmpty());
  EXPECT_EQ(common::regGet(RegKey::Rreturn), "Menu");
  // The menu's showing is polled with events processed until it is counted once.
  QTRY_COMPARE(menu.shown(), 1);
}

}  // namespace
