// The certificate screen as the clerk meets it: the link at start, the field
// ring under real key events, the keys of the screen, the era box, the
// vehicle lookup and the prints.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

#include "documents/garagecert.h"
#include "garagecertfixture.h"
#include "pickers/pickcontext.h"
#include "testsupport/testsupport.h"
#include "testsupport/screeninput.h"

using namespace documents;
using namespace garagecerttest;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

// Each test gets a postal database, a main database and settings that switch the maintenance link
// on at version 7.4 with its data path. One vehicle, V1, is added with its sizes and place of
// keeping.
class GarageCertScreenTest : public GarageCertTest {
 protected:
  void SetUp() override {
    GarageCertTest::SetUp();
    common::resetDbModule();
    schema::fixtures::makeDatabase(data + "/yuubin7.mdb", schema::DatabaseKind::Postal);
    frametest::startedByMenu("garagecert");
    frametest::mainDatabaseAt(data + "/dolka5.mdb");
    common::regSave(common::RegKey::AppDatPath, data);
    common::regSave(common::RegKey::Seibi, "True");
    common::regSave(common::RegKey::SeibiVer, "7.4");
    common::regSave(common::RegKey::Meka74_AppDatPath, data);
    addVehicle({{"co", "V1"}, {"meika", "スズキ"}, {"syamei", "ワゴンR"}, {"nagasa", 3395}, {"haba", 1475},
                {"takasa", 1650}, {"hokan", "自宅車庫"}});
  }
  // The screen is destroyed before the base class tears down.
  void TearDown() override {
    screen.reset();
    GarageCertTest::TearDown();
  }

  // The program's start; true when the screen is up. Its lookup window
  // is a stand-in unless `realLookup`.
  bool start(bool realLookup = false) {
    screen = std::make_unique<GarageCertScreen>(&output);
    // Unless the real window is asked for, the lookup is replaced by a lambda that counts calls
    // and returns whatever `picked` holds.
    if (!realLookup)
      screen->pickVehicle = [this] {
        ++lookups;
        return picked;
      };
    if (!screen->start()) return false;
    // The form is activated so focus changes and key events reach its controls.
    frametest::activate(screen->form());
    return true;
  }
  QWidget* control(const QString& name) { return screen->form().control(name); }
  template <class T>
  T* control(const QString& name) {
    return screen->form().control<T>(name);
  }
  QTabBar* tabs() { return control<QTabBar>("TabStrip1"); }
  void selectTab(int index) { QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(index).center()); }
  // The table name of the control with the focus (a combo's edit part counts as the combo).
  QString focused() {
    QWidget* w = QApplication::focusWidget();
    // A combo's line edit takes the focus, so the combo's name is reported instead.
    if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
    return w ? w->objectName() : QString();
  }
  void focus(const QString& box) {
    control(box)->setFocus(Qt::OtherFocusReason);
    // Events are processed so the field's focus handling (selection, caret) has run before the
    // test looks.
    QApplication::processEvents();
  }
  QString shown(const QString& box) {
    // A multi-line box shows LF line breaks, while the model keeps CR LF, as the lookup test
    // compares.
    if (auto* memo = control<QPlainTextEdit>(box)) return memo->toPlainText();
    return testsupport::shownText(control(box));
  }
  bool pageShown(int tab) { return control(tab == 1 ? "Frame11" : "Frame12")->isVisible(); }

  RecordingOutput output;
  std::unique_ptr<GarageCertScreen> screen;
  QString picked;
  // Counts lookups made through the replacement lambda; realLookup leaves it at zero.
  int lookups = 0;
  frametest::EndRecorder ends;
};

}  // namespace

// Each start below opens the link afresh: the screen is destroyed and the database module reset
// between starts.
TEST_F(GarageCertScreenTest, VehicleButtonOnlyWhenTheLinkOpenedAtStart) {
  ASSERT_TRUE(start());
  EXPECT_TRUE(control("車両")->isVisible());
  EXPECT_TRUE(msgBoxes().calls().empty());
  screen.reset();
  common::resetDbModule();

  // The link switched off: no button and no word.
  common::regSave(common::RegKey::Seibi, "False");
  ASSERT_TRUE(start());
  EXPECT_FALSE(control("車両")->isVisible());
  EXPECT_TRUE(msgBoxes().calls().empty());
  screen.reset();
  common::resetDbModule();

  // A version of neither kind: its message, the switch-off message, the
  // link off for later starts, and the screen works on.
  common::regSave(common::RegKey::Seibi, "True");
  common::regSave(common::RegKey::SeibiVer, "9.9");
  ASSERT_TRUE(start());
  EXPECT_EQ(msgBoxes().texts(),
            (QStringList{"メカリオンのバージョンを指定して下さい。", "ファイルエラー！　メカリオンを切り離します。"}));
  // The failed version check also writes "False" back, so later starts come up without the link.
  // ends stays 0 because the screen stays open.
  EXPECT_EQ(common::regGet(common::RegKey::Seibi), "False");
  EXPECT_FALSE(control("車両")->isVisible());
  EXPECT_EQ(ends.ends(), 0);
  screen.reset();
  common::resetDbModule();

  // A maintenance database without the vehicle table: the procedure box,
  // no button, the screen works on.
  msgBoxes().reset();
  common::regSave(common::RegKey::Seibi, "True");
  common::regSave(common::RegKey::SeibiVer, "7.4");
  // The sister database is closed before its file is removed. It is then recreated with only a
  // tokui table, so the vehicle table is missing.
  sister.close();
  QFile::remove(data + "/meka7dat.mdb");
  platform::Database::open(data + "/meka7dat.mdb", {.create = true}).execute("CREATE TABLE tokui (co TEXT)");
  ASSERT_TRUE(start());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "Form_Load ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_FALSE(control("車両")->isVisible());
  EXPECT_EQ(ends.ends(), 0);
}

// Down and Return move forward and Up moves back, wrapping between Text22 and Text1. Shift+Return
// and Ctrl+Down move on from a single-line field. In a multi-line field (Text22, Text72)
// Shift+Return stays, and Alt+Up moves nowhere.
TEST_F(GarageCertScreenTest, FieldRingFollowsTheKeys) {
  ASSERT_TRUE(start());
  const struct {
    int tab;
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* to;
  } cases[] = {
      {1, "Text22", Qt::Key_Down, {}, "Text1"},
      {1, "Text22", Qt::Key_Return, {}, "Text1"},
      {1, "Text1", Qt::Key_Up, {}, "Text22"},
      {1, "Text4", Qt::Key_Return, {}, "Text5"},
      {1, "Text9", Qt::Key_Return, Qt::ShiftModifier, "Text10"},
      {1, "Text10", Qt::Key_Down, Qt::ControlModifier, "Text11"},
      {1, "Text22", Qt::Key_Return, Qt::ShiftModifier, "Text22"},
      {1, "Text1", Qt::Key_Down, Qt::ControlModifier, "Text1"},
      {1, "Text15", Qt::Key_Up, Qt::AltModifier, "Text15"},
      {2, "Text58", Qt::Key_Return, {}, "Text73"},
      {2, "Text73", Qt::Key_Return, {}, "Text59"},
      {2, "Text72", Qt::Key_Down, {}, "Text51"},
      {2, "Text51", Qt::Key_Up, {}, "Combo2"},
      {2, "Combo2", Qt::Key_Up, {}, "Combo1"},
      {2, "Combo1", Qt::Key_Up, {}, "Text72"},
      {2, "Combo1", Qt::Key_Down, Qt::ControlModifier, "Combo2"},
      {2, "Combo2", Qt::Key_Return, Qt::ShiftModifier, "Text51"},
      {2, "Text72", Qt::Key_Return, Qt::ShiftModifier, "Text72"},
  };
  for (const auto& c : cases) {
    // Tabs are numbered from 1 in the cases and from 0 on the bar.
    selectTab(c.tab - 1);
    focus(c.from);
    ASSERT_EQ(focused(), c.from);
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    EXPECT_EQ(focused(), c.to) << c.from << " key " << c.key << " modifiers " << c.modifiers;
  }
  // Shift+Enter in a multi-line field is a line break; plain Enter reaches no field.
  EXPECT_EQ(screen->model().text("Text72").count("\r\n"), 1);
  // Text9 stays empty because Shift+Return there moved on instead of breaking the line.
  EXPECT_EQ(screen->model().text("Text9"), "");
}

// A numeric field such as Text4 is right-aligned and wholly selected on focus. A text field puts
// the caret after its last character (3 for a three-character address). Text54 has the input
// method off, while Text57 keeps it on.
TEST_F(GarageCertScreenTest, FieldsSelectOrPutTheCaretAtTheEndByTheirKind) {
  ASSERT_TRUE(start());
  screen->model().setText("Text4", "1,234");
  screen->model().setText("Text7", "東京都");
  screen->view().refresh();
  focus("Text4");
  EXPECT_EQ(control<QLineEdit>("Text4")->selectedText(), "1,234");
  EXPECT_TRUE(control<QLineEdit>("Text4")->alignment() & Qt::AlignRight);
  focus("Text7");
  EXPECT_EQ(control<QLineEdit>("Text7")->selectedText(), "");
  EXPECT_EQ(control<QLineEdit>("Text7")->cursorPosition(), 3);
  EXPECT_FALSE(control("Text54")->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(control("Text57")->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(GarageCertScreenTest, KeysOfTheScreenAndTheTabShownAfterAPreview) {
  // Setting F12 as the help key must still leave F12 doing nothing on this screen: no preview and
  // no message.
  common::regSave(common::RegKey::WebHelpKey, "123");  // F12 as the help key: F12 still does nothing
  ASSERT_TRUE(start());
  EXPECT_TRUE(pageShown(1));
  EXPECT_FALSE(pageShown(2));
  focus("Text1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
  EXPECT_TRUE(output.previews.empty());
  EXPECT_TRUE(msgBoxes().calls().empty());

  selectTab(1);
  EXPECT_TRUE(pageShown(2));
  EXPECT_FALSE(pageShown(1));
  focus("Text57");
  testsupport::enterText(QApplication::focusWidget(), testsupport::Entry::Keys, QStringLiteral("本拠"));
  // F4 on tab 2 previews the notification layout (it has Field23) with the text just typed.
  // Afterwards tab 1 is shown again.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
  ASSERT_EQ(output.previews.size(), 1u);
  // The notification's layout, with the text typed just now.
  EXPECT_NE(output.previews[0].pages.at(0).find("Field23"), nullptr);
  EXPECT_EQ(output.previews[0].pages.at(0).find("Field7")->text, "本拠");
  EXPECT_EQ(tabs()->currentIndex(), 0);
  EXPECT_TRUE(pageShown(1));
  EXPECT_FALSE(pageShown(2));

  // A message box closing does not select tab 1.
  selectTab(1);
  // With nothing picked the lookup still runs once, and the screen returns to tab 1.
  QTest::mouseClick(control<QAbstractButton>("車両"), Qt::LeftButton);  // nothing picked: tab 1 again
  EXPECT_EQ(tabs()->currentIndex(), 0);
  selectTab(1);
  common::regSave(common::RegKey::Seibi, "False");
  QTest::mouseClick(control<QAbstractButton>("車両"), Qt::LeftButton);
  // The link is switched off in the settings before this click, so it makes no lookup and the tab
  // stays where it was.
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(tabs()->currentIndex(), 1);
}

// V1 fills both forms, lengths in thousands format, and brings tab 1 forward. The unknown V9 gives
// its message and leaves the fields as they were.
TEST_F(GarageCertScreenTest, VehicleLookupFillsBothFormsAndTab1Shows) {
  ASSERT_TRUE(start());
  picked = "V1";
  selectTab(1);
  QTest::mouseClick(control<QAbstractButton>("車両"), Qt::LeftButton);
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(shown("Text1"), "スズキ");
  EXPECT_EQ(shown("Text51"), "スズキ\nワゴンR");
  EXPECT_EQ(screen->model().text("Text51"), "スズキ\r\nワゴンR");
  EXPECT_EQ(shown("Text4"), "3,395");
  EXPECT_EQ(shown("Text54"), "3,395");
  EXPECT_EQ(shown("Text58"), "自宅車庫");
  EXPECT_EQ(tabs()->currentIndex(), 0);

  picked = "V9";
  QTest::mouseClick(control<QAbstractButton>("車両"), Qt::LeftButton);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"指定車両がありません。"});
  EXPECT_EQ(shown("Text1"), "スズキ");
}

// Only a mouse click on the era box converts the year. Space ticks the box but leaves "2024". The
// two land boxes exclude each other, and BNow leaves the ticked one as it is.
TEST_F(GarageCertScreenTest, EraBoxConvertsOnTheMouseOnlyAndLandBoxesExcludeEachOther) {
  ASSERT_TRUE(start());
  EXPECT_EQ(shown("Text11"), "2024");
  auto* era = control<QCheckBox>("Check5");
  QTest::mouseClick(era, Qt::LeftButton);
  EXPECT_TRUE(era->isChecked());
  EXPECT_EQ(shown("Text11"), "6");
  QTest::mouseClick(era, Qt::LeftButton);
  EXPECT_EQ(shown("Text11"), "2024");
  era->setFocus();
  QTest::keyClick(era, Qt::Key_Space);
  EXPECT_TRUE(era->isChecked());
  EXPECT_EQ(shown("Text11"), "2024");

  auto* own = control<QCheckBox>("Check1");
  auto* other = control<QCheckBox>("Check2");
  QTest::mouseClick(own, Qt::LeftButton);
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_FALSE(own->isChecked());
  EXPECT_TRUE(other->isChecked());
  QTest::mouseClick(control<QAbstractButton>("BNow"), Qt::LeftButton);
  EXPECT_TRUE(other->isChecked());
  QTest::mouseClick(own, Qt::LeftButton);
  EXPECT_TRUE(own->isChecked());
  EXPECT_FALSE(other->isChecked());
}

// The one queued Yes answers the opening question; then each of the 4 default sheets gets its own
// prompt. beforePrint records the sheet box as each sheet prints, 1 to 4. Only the first sheet
// carries Field11, nothing goes to preview, and both sheet boxes end at "1".
TEST_F(GarageCertScreenTest, ContinuousPrintAsksForEachSheetAndPrintsWithoutADialog) {
  ASSERT_TRUE(start());
  QStringList sheetBoxes;
  output.beforePrint = [&] { sheetBoxes << shown("Combo3"); };
  msgBoxes().queueAnswers({mb::Yes});
  QTest::mouseClick(control<QAbstractButton>("Command1"), Qt::LeftButton);
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"連続印刷を開始しますか？", "1 枚目 をセットしてください。",
                                             "2 枚目 をセットしてください。", "3 枚目 をセットしてください。",
                                             "4 枚目 をセットしてください。", "印刷が完了しました。"}));
  EXPECT_EQ(msgBoxes().calls()[0].title, "車庫証明発行");
  EXPECT_EQ(msgBoxes().calls()[1].title, "印刷処理");
  EXPECT_EQ(sheetBoxes, (QStringList{"1", "2", "3", "4"}));
  ASSERT_EQ(output.printed.size(), 4u);
  EXPECT_TRUE(output.previews.empty());
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(output.printed[i].pages.at(0).find("Field11") != nullptr, i == 0);
  EXPECT_EQ(shown("Combo3"), "1");
  EXPECT_EQ(shown("Combo4"), "1");
  EXPECT_EQ(shown("Label64"), "4");
}

TEST_F(GarageCertScreenTest, ContinuousPrintStopsAtASheetThatDoesNotPrint) {
  // A sheet count of -2 makes the notification's continuous print fail with "印刷枚数エラー".
  setIni("Satei_P2Suu", "-2");
  ASSERT_TRUE(start());
  const struct {
    int tab;
    const char* topMargin;
    QList<platform::report::PrintOutcome> outcomes;
    QStringList messages;  // after the question
    size_t printed;
  } cases[] = {
      {1, "abc", {}, {"1 枚目 をセットしてください。", "13\r型が一致しません。（Satei_Top）"}, 0},
      {1, "500", {platform::report::PrintOutcome::Printed, platform::report::PrintOutcome::Failed},
       {"1 枚目 をセットしてください。", "2 枚目 をセットしてください。", "482\rプリンタ エラーです。印刷できませんでした。"},
       2},
      {2, "500", {}, {"印刷枚数エラー"}, 0},
  };
  // Messages are compared after the question. A non-numeric top margin stops after sheet 1's
  // prompt with a type error naming Satei_Top. A failed second sheet stops with a printer error
  // after two print attempts. Each case leaves both sheet boxes at "1".
  for (const auto& c : cases) {
    setIni("Satei_Top", c.topMargin);
    output.printed.clear();
    output.outcomes = c.outcomes;
    selectTab(c.tab - 1);
    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Yes});
    QTest::mouseClick(control<QAbstractButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(msgBoxes().texts().mid(1), c.messages);
    EXPECT_EQ(output.printed.size(), c.printed);
    EXPECT_EQ(shown("Combo3"), "1");
    EXPECT_EQ(shown("Combo4"), "1");
  }

  // No: nothing printed, the sheet boxes as they were.
  selectTab(0);
  screen->model().setText("Combo3", "2");
  screen->view().refresh();
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::No});
  QTest::mouseClick(control<QAbstractButton>("Command1"), Qt::LeftButton);
  EXPECT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(shown("Combo3"), "2");
}

// The real lookup window runs inside the button click, so the row press is queued before it. The
// press retries every 20 ms until a visible window has a grid with rows, then presses row 0,
// column 1. Win_Ret is preset to an earlier answer, and the vehicle's fields must still come from
// the row pressed.
TEST_F(GarageCertScreenTest, VehicleButtonPicksFromTheLookupWindow) {
  ASSERT_TRUE(start(true));
  pickers::pickContext().Win_Ret = "前の答え";
  // A press on the window's first row, as soon as the window is up.
  QString title;
  std::function<void()> pickFirstRow = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* grid = w->isVisible() ? w->findChild<QTableView*>("MSFlexGrid1") : nullptr;
      if (!grid || grid->model()->rowCount() == 0) continue;
      title = w->windowTitle();
      QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, testsupport::cellCentre(grid, 0, 1));
      return;
    }
    QTimer::singleShot(20, pickFirstRow);
  };
  QTimer::singleShot(0, pickFirstRow);
  QTest::mouseClick(control<QAbstractButton>("車両"), Qt::LeftButton);
  EXPECT_EQ(title, "ウィンドウ処理");
  EXPECT_EQ(pickers::pickContext().Win_Mode, "car");
  EXPECT_EQ(shown("Text1"), "スズキ");
  EXPECT_EQ(shown("Text54"), "3,395");
}
