#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QShortcut>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/forms.h"
#include "platform/forms_datebox.h"
#include "platform/forms_fit.h"
#include "platform/forms_framebox.h"
#include "platform/forms_label.h"
#include "platform/forms_keptstyle.h"
#include "platform/forms_textbox.h"
#include "platform/keys.h"
#include "testsupport/testsupport.h"

using namespace platform::forms;

namespace {

// A customer frame with a few boxes, as the slip screens have them.
FormSpec sampleSpec() {
  FormSpec f;
  f.name = "Form1";
  f.caption = "見積書作成";
  f.width = 9000;
  f.height = 6000;
  f.backColour = 11389668;  // RGB(228, 202, 173)
  Control title = control("Label2", Kind::Label, 300, 150, 4500, 450, "自動車見積書");
  title.font = "ＭＳ 明朝";
  title.fontSize = 18;
  title.bold = true;
  f.controls.push_back(title);
  f.controls.push_back(control("Frame1", Kind::Frame, 300, 900, 6000, 2400, "得意先"));
  Control name = control("Label1(0)", Kind::Label, 150, 450, 1200, 300, "お名前");
  name.parent = "Frame1";
  name.foreColour = 255;  // red
  f.controls.push_back(name);
  Control box = control("Text3(0)", Kind::TextBox, 1500, 420, 3900, 330);
  box.parent = "Frame1";
  box.maxLength = 40;
  box.tabIndex = 1;
  box.font = "ＭＳ ゴシック";
  f.controls.push_back(box);
  Control addr = control("Text3(1)", Kind::TextBox, 1500, 900, 3900, 330);
  addr.parent = "Frame1";
  addr.tabIndex = 0;
  f.controls.push_back(addr);
  Control kind = control("Combo1", Kind::ComboList, 1500, 1400, 2400, 330, "福祉車両");
  kind.parent = "Frame1";
  kind.items = QStringList{"普通車", "福祉車両"};
  kind.tabIndex = 2;
  f.controls.push_back(kind);
  f.controls.push_back(control("Option1(0)", Kind::OptionButton, 300, 3450, 1500, 300, "現金"));
  f.controls.push_back(control("Option1(1)", Kind::OptionButton, 1950, 3450, 1500, 300, "ローン"));
  f.controls.push_back(control("Check1", Kind::CheckBox, 3600, 3450, 1800, 300, "下取あり"));
  Control date = control("DTPicker1", Kind::DateBox, 300, 3900, 1800, 330, "2024/04/01");
  date.tabIndex = 3;
  f.controls.push_back(date);
  Control ps = control("ヘルプ", Kind::CommandButton, 6600, 5100, 1050, 450, "ヘルプ F1");
  f.controls.push_back(ps);
  Control end = control("EndB", Kind::CommandButton, 7800, 5100, 1050, 450, "終了ESC");
  end.tabIndex = 4;
  f.controls.push_back(end);
  return f;
}

void activate(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(Forms, TableNamesAndFonts) {
  const std::pair<QString, QString> names[] = {
      {"Text5(3)", "Text5_3"}, {"Text5", "Text5"}, {"MSFlexGrid1(0)", "MSFlexGrid1_0"},
      {"ヘルプ", "ヘルプ"},     {"Label(12)", "Label_12"}, {" Text5(3) ", "Text5_3"},
      {"Text()", "Text()"},     {"Text(1a)", "Text(1a)"}, {"Text(１)", "Text(１)"},
      {"A(1)(2)", "A(1)_2"},    {"Text5(3", "Text5(3"},   {"(7)", "_7"}};
  for (const auto& [table, object] : names) EXPECT_EQ(objectNameOf(table), object) << table.toStdString();

  const std::pair<QString, QString> fonts[] = {
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ 明朝", "IPAMincho"},         {"IPAGothic", "IPAGothic"}};
  for (const auto& [table, family] : fonts) EXPECT_EQ(fontFamily(table), family);
}

TEST(Forms, BuildsControlsWhereTheTableSays) {
  Form form(sampleSpec());
  EXPECT_EQ(form.size(), QSize(600, 400));
  EXPECT_EQ(form.windowTitle(), "見積書作成");
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(228, 202, 173));

  auto* frame = form.control<QGroupBox>("Frame1");
  auto* name = form.control<QLabel>("Label1(0)");
  auto* box = form.control<QLineEdit>("Text3(0)");
  ASSERT_TRUE(frame && name && box);
  EXPECT_EQ(box, form.control("Text3_0"));
  EXPECT_EQ(box->parentWidget(), frame) << "frame contents sit inside the frame";
  EXPECT_EQ(box->geometry(), QRect(100, 28, 260, 22));
  EXPECT_EQ(frame->geometry(), QRect(20, 60, 400, 160));
  EXPECT_EQ(qobject_cast<TextBox*>(box)->typingLimit(), 40);
  EXPECT_EQ(testsupport::drawnFamily(box->font()), "IPAGothic");
  EXPECT_EQ(testsupport::drawnFamily(name->font()), "IPAPGothic") << "the form's font";
  EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  auto* title = form.control<QLabel>("Label2");
  EXPECT_EQ(testsupport::drawnFamily(title->font()), "IPAMincho");
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(title->font().pointSizeF(), 18);
  EXPECT_EQ(form.control<QComboBox>("Combo1")->currentText(), "福祉車両");
  EXPECT_EQ(form.control<DateBox>("DTPicker1")->valueText(), "2024/04/01");
  EXPECT_EQ(form.controls().size(), form.spec().controls.size());

  // Options of one container exclude each other.
  auto* cash = form.control<QRadioButton>("Option1(0)");
  auto* loan = form.control<QRadioButton>("Option1(1)");
  cash->setChecked(true);
  loan->setChecked(true);
  EXPECT_FALSE(cash->isChecked());
}

// A name pasted from elsewhere may come decomposed (a kana and its voiced
// mark apart, a letter and its accent apart) or with a variation selector on
// a kanji of a registered name: the form's fonts show it as the one
// character it is, as wide as its composed form, not a mark or an empty box
// beside it.
TEST(Forms, FontsShowCombiningMarksAndVariantsAsOneCharacter) {
  Form form(sampleSpec());
  const std::pair<QString, QString> texts[] = {
      {QString::fromUtf8("\xe3\x81\x8b\xe3\x82\x99"), QStringLiteral("が")},          // か + voiced mark
      {QString::fromUtf8("\xe3\x81\xaf\xe3\x82\x9a"), QStringLiteral("ぱ")},          // は + semi-voiced mark
      {QString::fromUtf8("e\xcc\x81"), QString::fromUtf8("\xc3\xa9")},                  // e + acute
      {QString::fromUtf8("\xe8\x91\x9b\xf3\xa0\x84\x80"), QStringLiteral("葛")},     // 葛 + VS17
  };
  for (const char* name : {"Label1(0)", "Text3(0)", "Label2"}) {
    const QFontMetricsF metrics(form.control(name)->font());
    for (const auto& [pasted, composed] : texts)
      EXPECT_NEAR(metrics.horizontalAdvance(pasted), metrics.horizontalAdvance(composed), 0.5)
          << name << " " << composed.toStdString();
  }
}

TEST(Forms, TabOrderFollowsTheTable) {
  Form form(sampleSpec());
  const QStringList expected{"Text3_1", "Text3_0", "Combo1", "DTPicker1", "EndB"};
  const auto& controls = form.controls();
  auto isTabStop = [&](QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) &&
           std::find(controls.begin(), controls.end(), w) != controls.end();
  };
  QWidget* w = form.control(expected.first());
  for (int i = 1; i < expected.size(); ++i) {
    w = w->nextInFocusChain();
    while (!isTabStop(w)) w = w->nextInFocusChain();
    EXPECT_EQ(w->objectName(), expected[i]);
  }
  EXPECT_FALSE(form.control("ヘルプ")->focusPolicy() & Qt::TabFocus) << "no tab index: no tab stop";
}

TEST(Forms, KeyPreviewSeesKeysFirstAndEscPressesCancel) {
  Form form(sampleSpec());
  std::vector<int> seen;
  form.setKeyPreview([&](int code, Qt::KeyboardModifiers) {
    if (code != 16 && code != 17) seen.push_back(code);  // Shift and Ctrl pressed alone are no keys here
    return code == platform::vk::F1 + 2 || code == 'X';  // F3 and X are the form's own
  });
  int ends = 0;
  auto* end = form.control<QPushButton>("EndB");
  QObject::connect(end, &QPushButton::clicked, [&] { ++ends; });
  form.setCancelButton(end);
  activate(form);
  auto* box = form.control<QLineEdit>("Text3(0)");
  box->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), box);

  QTest::keyClicks(box, "axb");
  QTest::keyClick(box, Qt::Key_F3);
  EXPECT_EQ(box->text(), "ab") << "the form took X";
  EXPECT_EQ(seen, (std::vector<int>{'A', 'X', 'B', 114})) << "each key previewed once";
  EXPECT_EQ(ends, 0);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(ends, 1);

  // A plain function key goes to the form without the shortcut round; the
  // box's own editing keys and the window's other shortcuts take it as before.
  int shortcuts = 0;
  QShortcut other(QKeySequence(Qt::CTRL | Qt::Key_Q), &form);
  QObject::connect(&other, &QShortcut::activated, [&] { ++shortcuts; });
  seen.clear();
  QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClick(box, Qt::Key_F3);
  QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(shortcuts, 1);
  EXPECT_EQ(box->text(), "") << "Ctrl+A chose the whole text, Delete took it";
  EXPECT_EQ(seen, (std::vector<int>{'A', platform::vk::Delete, 114, 114}));

  // The release of a function key the form took does not reach the box; any
  // other key's release does.
  struct Releases : QObject {
    QStringList seen;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyRelease) seen << QKeySequence(static_cast<QKeyEvent*>(event)->key()).toString();
      return false;
    }
  } releases;
  box->installEventFilter(&releases);
  QTest::keyClick(box, Qt::Key_F3);
  QTest::keyClick(box, Qt::Key_F5);
  QTest::keyClick(box, Qt::Key_B);
  QTest::keyClick(box, Qt::Key_X);
  EXPECT_EQ(releases.seen, (QStringList{"F5", "B", "X"}));
}

// A box the activation's work shows belongs to that activation: the window
// becoming active again as the box closes does not run the work again, or a
// read that fails at each activation would show its box again at each answer
// for as long as the cause lasts. The window's next activation runs it.
TEST(Forms, TheBoxAnActivationShowsDoesNotActivateTheWindowAgain) {
  Form form(sampleSpec());
  int runs = 0;
  QObject::connect(&form, &Form::activated, [&] {
    if (++runs <= 3) platform::msgBox("読めません");  // three at most: a fault fails here, it does not hang
  });
  QWidget other;
  testsupport::RealMsgBoxes boxes;
  activate(form);
  QTest::qWait(300);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(boxes.texts(), QStringList{"読めません"});
  EXPECT_TRUE(form.isActiveWindow());

  activate(other);
  activate(form);
  QTest::qWait(300);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(boxes.texts().size(), 2);
}

// A box the window's own work shows outside an activation (a click's
// failure, "データ無し") is no activation either as it closes: a list that
// reads again at each activation would read once more behind it, and while
// another program holds the database the clerk would wait and be told the
// same failure a second time.
TEST(Forms, TheBoxAClickShowsDoesNotActivateTheWindowAgain) {
  Form form(sampleSpec());
  int runs = 0;
  QObject::connect(&form, &Form::activated, [&] { ++runs; });
  QWidget other;
  testsupport::RealMsgBoxes boxes;
  activate(form);
  QTest::qWait(100);
  ASSERT_EQ(runs, 1);

  platform::msgBox("データ無し");
  QTest::qWait(300);
  EXPECT_EQ(boxes.texts(), QStringList{"データ無し"});
  EXPECT_TRUE(form.isActiveWindow());
  EXPECT_EQ(runs, 1) << "the box's closing ran the activation's work again";

  activate(other);
  activate(form);
  QTest::qWait(300);
  EXPECT_EQ(runs, 2) << "the window's next activation runs it";
}

TEST(Forms, CloseAsksAndUnloadRunsOnce) {
  Form form(sampleSpec());
  std::vector<UnloadMode> asked;
  int unloads = 0;
  form.setQueryUnload([&](UnloadMode m) {
    asked.push_back(m);
    return m == UnloadMode::User;
  });
  form.setUnloadHandler([&] { ++unloads; });
  form.show();
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(unloads, 0);
  form.unload();
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_FALSE(form.isVisible());
  form.unload();
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(asked, (std::vector<UnloadMode>{UnloadMode::User, UnloadMode::Code}));
}

TEST(Forms, DateBoxHoldsNoDate) {
  platform::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
  DateBox box;
  EXPECT_TRUE(box.isNull());
  EXPECT_EQ(box.valueText(), "");
  EXPECT_FALSE(box.value().isValid());
  EXPECT_EQ(box.text().trimmed(), "") << "an empty box shows nothing";

  box.setValue(QDate(2019, 10, 1));
  EXPECT_EQ(box.valueText(), "2019/10/01");
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_TRUE(box.isNull());

  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.value(), QDate(2024, 5, 10)) << "stepping an empty box starts from today";
  box.setValue(QDate());
  EXPECT_TRUE(box.isNull());
}

// The sample form as the user sees it: Japanese captions in the IPA fonts at
// their table positions. The picture is left in the build folder for a look.
TEST(Forms, SampleFormGrabsWithJapaneseCaptions) {
  Form form(sampleSpec());
  form.show();
  QApplication::processEvents();
  const QImage image = form.grab().toImage();
  const QString out = QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/sample_form.png";
  if (!qEnvironmentVariableIsEmpty("DOLKA_BUILD_DIR")) {
    EXPECT_TRUE(image.save(out));
  }

  // Ink inside the title's rectangle, only background just beside it.
  const QColor back(228, 202, 173);
  auto inkIn = [&](const QRect& r) {
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixelColor(x, y) != back) ++ink;
    return ink;
  };
  const QRect title = form.control("Label2")->geometry();
  EXPECT_EQ(title, QRect(20, 10, 300, 30));
  EXPECT_GT(inkIn(title), 100);
  EXPECT_EQ(inkIn(QRect(title.right() + 1, title.top(), 50, title.height())), 0);
  EXPECT_EQ(inkIn(QRect(0, 0, 20, 40)), 0);
}

// Key presses for each character, as the keyboard or the input method sends
// them (full-width characters carry their text only).
void typeText(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(w, char(c.unicode()));
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// Dates typed into the box with real key events land as typed, whatever
// section the caret is in; an impossible date is refused with a message and
// the box keeps its date.
TEST(Forms, DateBoxTakesTypedDates) {
  platform::setFixedNow(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
  const struct {
    const char* start;  // "" for an empty box
    QDateTimeEdit::Section section;
    const char* typed;
    const char* held;
    bool refused;
  } cases[] = {
      {"", QDateTimeEdit::NoSection, "2019/02/28", "2019/02/28", false},
      {"2026/05/10", QDateTimeEdit::DaySection, "2019/02/28", "2019/02/28", false},
      {"2026/05/10", QDateTimeEdit::YearSection, "2019/12/02", "2019/12/02", false},
      {"2026/05/10", QDateTimeEdit::MonthSection, "20190228", "2019/02/28", false},
      {"", QDateTimeEdit::NoSection, "20240229", "2024/02/29", false},
      {"2026/05/10", QDateTimeEdit::DaySection, "２０１９／０２／２８", "2019/02/28", false},
      {"2026/05/10", QDateTimeEdit::DaySection, "2019-02-28", "2019/02/28", false},
      {"2026/05/10", QDateTimeEdit::DaySection, "2019/02/30", "2026/05/10", true},
      {"2026/05/10", QDateTimeEdit::YearSection, "20190230", "2026/05/10", true},
      {"2026/05/10", QDateTimeEdit::DaySection, "2019/13/01", "2026/05/10", true},
      {"2026/05/10", QDateTimeEdit::DaySection, "2023/02/29", "2026/05/10", true},
      {"", QDateTimeEdit::NoSection, "2019/02/30", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.typed);
    testsupport::msgBoxes().reset();
    DateBox box;
    box.setValue(QDate::fromString(c.start, "yyyy/MM/dd"));
    box.show();
    box.setFocus();
    if (c.section != QDateTimeEdit::NoSection) box.setCurrentSection(c.section);
    typeText(&box, QString::fromUtf8(c.typed));
    EXPECT_EQ(box.valueText(), c.held);
    EXPECT_EQ(testsupport::msgBoxes().calls().size(), c.refused ? 1u : 0u);
    EXPECT_EQ(box.typedText(), "");
  }
  platform::setFixedNow(QDateTime());
}

// A date box in a shown, active window, with a line edit beside it to
// leave it for.
struct DateBoxWindow {
  QWidget window;
  DateBox* box = new DateBox(&window);
  QLineEdit* other = new QLineEdit(&window);
  DateBoxWindow() {
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
  }
};

// A date typed short ("2019/2/8") lands when the box is left or Enter is
// pressed; Backspace takes back what was typed, Esc drops it.
TEST(Forms, DateBoxLandsAShortDateOnLeavingAndEditsWhatIsTyped) {
  DateBoxWindow shown;
  DateBox* box = shown.box;
  QLineEdit* other = shown.other;
  box->setValue(QDate(2026, 5, 10));
  box->setFocus();
  QTest::keyClicks(box, "2019/2/8");
  EXPECT_EQ(box->typedText(), "2019/2/8");
  EXPECT_EQ(box->valueText(), "2026/05/10") << "not landed while typing";
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->valueText(), "2019/02/08");

  box->setFocus();
  QTest::keyClicks(box, "2018/1/19");
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->valueText(), "2018/01/01");

  QTest::keyClicks(box, "2017");
  QTest::keyClick(box, Qt::Key_Escape);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->valueText(), "2018/01/01");
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// Tab leaves a date box for the next box, typed or not, as Shift+Tab goes
// back: it does not step through the date's year, month and day, which would
// keep the clerk in the box with what was typed not yet landed.
TEST(Forms, DateBoxTabLeavesTheBoxWithTheTypedDateLanded) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* box = new DateBox(&window);
  auto* after = new QLineEdit(&window);
  box->move(0, 40);
  after->move(0, 80);
  box->setValue(QDate(2026, 5, 10));
  window.show();
  QApplication::setActiveWindow(&window);
  struct Case {
    const char* typed;
    Qt::KeyboardModifiers modifiers;
    QWidget* next;
    const char* held;
  };
  for (const Case& c : {Case{"2025/11/30", Qt::NoModifier, after, "2025/11/30"},
                        Case{"2024/2/8", Qt::NoModifier, after, "2024/02/08"},
                        Case{"", Qt::NoModifier, after, "2024/02/08"},
                        Case{"20230105", Qt::ShiftModifier, before, "2023/01/05"}}) {
    SCOPED_TRACE(c.typed);
    box->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(box, c.typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c.next);
    EXPECT_EQ(box->valueText(), c.held);
    EXPECT_EQ(box->typedText(), "");
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// Opens the box's own menu and chooses the entry of `caption`, as the right
// mouse button and that entry would.
static void chooseFromMenu(QWidget* box, const QString& caption) {
  QTimer::singleShot(0, [caption] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text().section(u'\t', 0, 0) == caption) action->trigger();
    menu->close();
  });
  QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box, &menuEvent);
  QApplication::processEvents();  // a menu shown without waiting for its choice
}

static void pasteThroughMenu(QWidget* box) { chooseFromMenu(box, QStringLiteral("&Paste")); }

// A date committed by the input method (digits typed with it on) or pasted
// is taken as typing is: it lands when whole or when the box is left, and an
// impossible date or other text is refused with the message. Before, the box
// dropped it without a word and kept its date, which the save then stored.
TEST(Forms, DateBoxTakesADateCommittedOrPasted) {
  using testsupport::Entry;
  DateBoxWindow shown;
  DateBox* box = shown.box;
  QLineEdit* other = shown.other;
  const struct {
    Entry way;
    const char* entered;
    const char* held;
    bool refused;
  } cases[] = {
      {Entry::Commit, "２０２５／０１／０５", "2025/01/05", false},
      {Entry::Commit, "２０２５０１０５", "2025/01/05", false},
      {Entry::Commit, "2025/1/5", "2025/01/05", false},
      // '/', '-' and '.' as the input method writes them while it is on
      {Entry::Commit, "2025・01・05", "2025/01/05", false},
      {Entry::Commit, "２０２５・１・５", "2025/01/05", false},
      {Entry::Commit, "2025ー01ー05", "2025/01/05", false},
      {Entry::Commit, "２０２５−１−５", "2025/01/05", false},
      {Entry::Commit, "2025。01。05", "2025/01/05", false},
      {Entry::Commit, "２０２５／０２／３０", "2026/05/10", true},
      {Entry::Commit, "2025年1月5日", "2026/05/10", true},
      {Entry::Paste, "2025/03/15", "2025/03/15", false},
      {Entry::Paste, " 20250315\n", "2025/03/15", false},
      {Entry::Paste, "2025/13/01", "2026/05/10", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered);
    testsupport::msgBoxes().reset();
    box->setValue(QDate(2026, 5, 10));
    box->setFocus();
    QApplication::processEvents();
    testsupport::enterText(box, c.way, QString::fromUtf8(c.entered));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->valueText(), c.held);
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), c.refused ? 1u : 0u);
    if (c.refused) { EXPECT_TRUE(testsupport::msgBoxes().calls()[0].text.startsWith("日付が正しくありません。")); }
    EXPECT_EQ(box->typedText(), "");
  }

  // The box's own menu pastes as Ctrl+V does.
  QApplication::clipboard()->setText(QStringLiteral("2024/07/08"));
  box->setFocus();
  pasteThroughMenu(box);
  EXPECT_EQ(box->valueText(), "2024/07/08");
}

// The refusal repeats what was typed: whole when it could have been meant as
// a date, else its beginning. Before, a paste of a whole page was repeated
// whole and the message grew taller than the screen, its OK button out of
// reach.
TEST(Forms, DateBoxRefusalRepeatsALongPasteShortened) {
  using testsupport::Entry;
  DateBoxWindow shown;
  DateBox* box = shown.box;
  const QString refusal =
      QStringLiteral("日付が正しくありません。年/月/日（例 2019/02/28）か８桁（例 20190228）で入力してください。\n");
  const QString page = QStringLiteral("2025/13/01") + QString(5000, QChar(u'あ'));
  const QString beyondPlane = QStringLiteral("2025/13/01あいうえおかきくけ") + QString::fromUtf8("𠮷田");
  const struct {
    Entry way;
    QString entered;
    QString repeated;
  } cases[] = {
      {Entry::Commit, QStringLiteral("2025年1月5日"), QStringLiteral("2025年1月5日")},
      {Entry::Paste, QStringLiteral("2025/13/01"), QStringLiteral("2025/13/01")},
      {Entry::Paste, page, page.left(20) + QStringLiteral("…")},
      {Entry::Paste, beyondPlane, beyondPlane.left(19) + QStringLiteral("…")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered.left(30).toStdString());
    testsupport::msgBoxes().reset();
    box->setValue(QDate(2026, 5, 10));
    box->setFocus();
    testsupport::enterText(box, c.way, c.entered);
    box->finishTyping();
    EXPECT_EQ(box->valueText(), "2026/05/10");
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].text, refusal + c.repeated);
  }
}

// The box's menu empties it as the Delete key does: its delete, and its cut
// after copying what is selected. Before, the line edit alone emptied what it
// showed while the box held its date, and a save stored that date.
TEST(Forms, DateBoxMenuDeleteAndCutEmptyTheBox) {
  DateBoxWindow shown;
  DateBox* box = shown.box;
  for (const QString& entry : {QStringLiteral("Delete"), QStringLiteral("Cu&t")}) {
    SCOPED_TRACE(entry.toStdString());
    QApplication::clipboard()->clear();
    box->setValue(QDate(2025, 3, 15));
    box->setFocus();
    box->selectAll();
    chooseFromMenu(box, entry);
    EXPECT_TRUE(box->isNull());
    EXPECT_EQ(box->text().trimmed(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), entry == "Cu&t" ? "2025/03/15" : "");
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// Backspace with nothing typed takes back from the date shown. The whole
// date selected empties the box, as Delete does; a character taken back
// leaves the rest as typed text, which lands as typing does. The box never
// shows a cut date while it still holds the whole one for a save to store.
TEST(Forms, DateBoxBackspaceTakesBackFromTheShownDate) {
  DateBoxWindow shown;
  DateBox* box = shown.box;
  QLineEdit* other = shown.other;
  auto* edit = box->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);

  box->setValue(QDate(2025, 3, 15));
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_TRUE(box->isNull()) << "shown empty, held empty";
  EXPECT_EQ(box->text().trimmed(), "");
  other->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(box->isNull()) << "leaving does not bring the date back";

  box->setValue(QDate(2025, 3, 15));
  box->setFocus();
  edit->deselect();
  edit->setCursorPosition(int(edit->text().size()));
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->typedText(), "2025/03/1");
  EXPECT_EQ(edit->text(), "2025/03/1");
  QTest::keyClick(box, Qt::Key_8);
  EXPECT_EQ(box->valueText(), "2025/03/18");

  edit->deselect();
  edit->setCursorPosition(int(edit->text().size()));
  QTest::keyClick(box, Qt::Key_Backspace);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->valueText(), "2025/03/01") << "what was left lands as shown";
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// A small form of the controls given.
static FormSpec smallForm(const QString& formName, int width, int height, std::vector<Control> controls) {
  FormSpec f;
  f.name = formName;
  f.width = width;
  f.height = height;
  f.controls = std::move(controls);
  return f;
}

// A form holding one text box of `maxLength` characters.
static FormSpec oneTextBox(const QString& formName, const QString& box, int maxLength) {
  Control row = control(box, Kind::TextBox, 0, 0, 1500, 300);
  row.maxLength = maxLength;
  return smallForm(formName, 3000, 1000, {row});
}

// A box without a maximum of its own still holds no more than a line edit
// takes: a paste beyond that is refused whole with a message, not cut.
TEST(Forms, TextBoxWithoutAMaximumRefusesAPasteBeyondWhatItHolds) {
  Form form(oneTextBox("Unlimited", "spareE", 0));
  form.show();
  auto* box = form.control<QLineEdit>("spareE");
  box->setFocus();
  box->setText("見出し");
  box->selectAll();
  QApplication::clipboard()->setText(QString(40000, QChar(u'あ')));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "見出し");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].text,
            QStringLiteral("入力できるのは %1 文字までです（この入力では 40000 文字）。入力は取り消しました。")
                .arg(box->maxLength()));
  testsupport::msgBoxes().reset();

  QApplication::clipboard()->setText(QString(2000, QChar(u'い')));
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QString(2000, QChar(u'い'))) << "a long paste that fits goes in whole";
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

// A paste longer than a text box's maximum is refused whole, with a message;
// one that fits goes in. Typing stops at the maximum as before.
TEST(Forms, TextBoxRefusesAPasteLongerThanItTakes) {
  Form form(oneTextBox("Paste", "Text5(1)", 10));
  form.show();
  auto* box = form.control<QLineEdit>("Text5(1)");
  box->setFocus();
  box->setText("1000");
  box->selectAll();
  QApplication::clipboard()->setText("12,345,678,900");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "1000");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].text,
            "入力できるのは 10 文字までです（この入力では 14 文字）。入力は取り消しました。");

  // A paste of a mebibyte is refused the same way: the box tells the count.
  testsupport::msgBoxes().reset();
  QApplication::clipboard()->setText(QString(1 << 20, QChar(u'9')));
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "1000");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_TRUE(testsupport::msgBoxes().calls()[0].text.contains("1048576 文字"));
  EXPECT_LT(testsupport::msgBoxes().calls()[0].text.size(), 80);
  testsupport::msgBoxes().reset();

  QApplication::clipboard()->setText("9,876,543");
  QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(box->text(), "9,876,543");
  QTest::keyClicks(box, "12");
  EXPECT_EQ(box->text(), "9,876,5431");
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());

  // The box's own menu pastes as Ctrl+V does: refused whole, not cut.
  testsupport::msgBoxes().reset();
  box->setText("1000");
  box->selectAll();
  QApplication::clipboard()->setText("12,345,678,900");
  pasteThroughMenu(box);
  EXPECT_EQ(box->text(), "1000");
  EXPECT_EQ(testsupport::msgBoxes().calls().size(), 1u);

  // What the program shows is never cut: an amount of ten typed characters
  // shows with its separators.
  box->setText("-999,999,999");
  EXPECT_EQ(box->text(), "-999,999,999");
}

// A character beyond the basic plane (𠮷 of 𠮷田) that a VNC viewer sends
// as one key is typed whole or not at all. Before, it was typed past the
// box's limit; where the line edit's own maximum is the limit too (as
// common::limitTyping sets it), one place short of it the box took its
// first half alone, which showed as a broken character and went on to be
// stored.
TEST(Forms, TextBoxTypesACharacterBeyondTheBasicPlaneWholeOrNotAtAll) {
  Form form(oneTextBox("Plane", "Text5(2)", 6));
  form.show();
  auto* box = form.control<QLineEdit>("Text5(2)");
  box->setFocus();
  const QString yoshi = QString::fromUcs4(U"\U00020BB7");
  const struct {
    const char* what;
    QString held;
    QString after;
  } cases[] = {
      {"room for the pair", "ABCD", "ABCD" + yoshi},
      {"one place left", "ABCDE", "ABCDE"},
      {"the box full", "ABCDEF", "ABCDEF"},
  };
  for (const int lineEditMaximum : {32767, 6}) {
    box->setMaxLength(lineEditMaximum);
    for (const auto& c : cases) {
      SCOPED_TRACE(QString("%1, line edit's maximum %2").arg(c.what).arg(lineEditMaximum).toStdString());
      box->setText(c.held);
      box->end(false);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, yoshi);
      QApplication::sendEvent(box, &press);
      EXPECT_EQ(box->text(), c.after);
    }
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty()) << "typing stops at the limit without a word";
}

// A label or text box whose text is wider than it draws the text in a
// smaller font, whole; a text that fits brings its own font back, and the
// geometry's scaling stays the font the control is given.
// An amount box counts the number it reads: full-width digits and signs as
// their half-width forms, separators not at all; a paste of more digits
// than it holds is refused whole with the message.
TEST(Forms, AnAmountBoxCountsTheDigitsItReads) {
  Form form(oneTextBox("Amount", "Text2", 10));
  form.show();
  auto* box = form.control<TextBox>("Text2");
  box->setCountedForm([](const QString& text) {
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.remove(QChar(u','));
    return out;
  });
  box->setFocus();
  const struct {
    const char* what;
    QString pasted;
    QString kept;  // "" refused
  } cases[] = {
      {"full-width with separators", "１２，３００", "１２，３００"},
      {"ten digits with separators", "1,234,567,890", "1,234,567,890"},
      {"eleven digits", "12345678901", ""},
      {"eleven full-width digits", "１２３４５６７８９０１", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    box->clear();
    QApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), c.kept);
    EXPECT_EQ(testsupport::msgBoxes().calls().size(), c.kept.isEmpty() ? 1u : 0u);
  }
  // Typed full-width digits go on to the box's ten digits.
  box->clear();
  for (const QChar ch : QString("１，２３４，５６７，８９０１")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
  EXPECT_EQ(box->text(), "１，２３４，５６７，８９０");
}

// An editable list takes what it is given as a text box does: typing stops
// at its maximum; a paste or an input-method commit that would go beyond it is
// refused whole with the message. Before, the list cut them to what fitted
// without a word.
TEST(Forms, AnEditableListRefusesAPasteLongerThanItTakes) {
  using testsupport::Entry;
  Control row = control("Combo1", Kind::ComboBox, 0, 0, 1500, 300);
  row.items = {"乗用"};
  row.maxLength = 10;
  Form form(smallForm("List", 3000, 1000, {row}));
  activate(form);
  auto* list = form.control<QComboBox>("Combo1");
  list->setFocus();
  const struct {
    const char* what;
    Entry way;
    QString entered, kept;
    bool refused;
  } cases[] = {
      {"a paste that fits", Entry::Paste, "1234567890", "1234567890", false},
      {"a paste too long", Entry::Paste, "12345678901234", "", true},
      {"a commit too long", Entry::Commit, "１２３４５６７８９０１", "", true},
      {"keys beyond the maximum", Entry::Keys, "12345678901", "1234567890", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    list->setEditText({});
    testsupport::enterText(list, c.way, c.entered);
    EXPECT_EQ(list->currentText().toStdString(), c.kept.toStdString());
    const QString refusal =
        QStringLiteral("入力できるのは 10 文字までです（この入力では %1 文字）。入力は取り消しました。")
            .arg(c.entered.size());
    EXPECT_EQ(testsupport::msgBoxes().texts().join(u'|').toStdString(),
              c.refused ? refusal.toStdString() : std::string());
  }
}

// Enter in an editable list leaves its list as it was: the text typed is
// the list's text, not a new item of it (a name typed into a fee row used
// to join that row's choices for the rest of the session).
TEST(Forms, EnterInAnEditableListAddsNothingToItsList) {
  Control row = control("Combo1", Kind::ComboBox, 0, 0, 1500, 300);
  row.items = {"乗用", "貨物"};
  Form form(smallForm("List", 3000, 1000, {row}));
  activate(form);
  auto* list = form.control<QComboBox>("Combo1");
  list->setFocus();
  list->setEditText({});
  testsupport::enterText(list, testsupport::Entry::Keys, "車検整備");
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText(), "車検整備");
}

// A status bar keeps to the bottom of its window, full width, as the window
// grows.
TEST(Forms, StatusBarStaysAtTheBottomFullWidth) {
  Control bar = control("StatusBar1", Kind::StatusBar, 0, 700, 3000, 300);
  bar.items = {"CAPS", "NUM"};
  Form form(smallForm("Status", 3000, 1000, {control("Text1", Kind::TextBox, 0, 0, 1500, 300), bar}));
  form.show();
  for (const QSize size : {QSize(pixels(3000), pixels(1000)), QSize(pixels(4200), pixels(1400)), QSize(pixels(3600), pixels(1000))}) {
    form.resize(size);
    QApplication::processEvents();
    const QWidget* status = form.control("StatusBar1");
    EXPECT_EQ(status->geometry().bottom(), form.height() - 1);
    EXPECT_EQ(status->x(), 0);
    EXPECT_EQ(status->width(), form.width());
  }
}

TEST(Forms, TextTooWideForItsControlGetsASmallerFont) {
  FormSpec f;
  f.name = "Fit";
  f.width = 6000;
  f.height = 2000;
  f.fontSize = 12;
  // The lists: an amount picked from a ledger (the weight tax) showed
  // "99,999,999" for "-999,999,999", its first characters cut off unseen.
  Control editable = control("Combo1", Kind::ComboBox, 0, 1000, 1020, 300);
  Control list = control("Combo2", Kind::ComboList, 0, 1400, 1020, 300);
  editable.items = list.items = QStringList{"1", "2,438,490", "-999,999,999"};
  f.controls = {control("Label62", Kind::Label, 0, 0, 765, 300, "0"),
                control("Text15", Kind::TextBox, 0, 600, 1020, 300), editable, list};
  Form form(f);
  form.show();
  auto* label = form.control<QLabel>("Label62");
  auto* box = form.control<QLineEdit>("Text15");
  auto* combo = form.control<QComboBox>("Combo1");
  auto* choice = form.control<QComboBox>("Combo2");
  const QFont own = label->font();
  const auto show = [&](const QString& figure) {
    label->setText(figure);
    box->setText(figure);
    combo->setEditText(figure);
    choice->setCurrentIndex(choice->findText(figure));
    (void)form.grab();
  };
  const QList<QWidget*> boxes = {label, box, combo, choice};
  for (const QString& figure : {QString("2,438,490"), QString("-999,999,999")}) {
    show(figure);
    for (QWidget* w : boxes) {
      SCOPED_TRACE(w->objectName().toStdString() + " " + figure.toStdString());
      EXPECT_LT(w->font().pointSizeF(), own.pointSizeF());
      EXPECT_LE(QFontMetricsF(w->font()).horizontalAdvance(figure), textRoom(w));
      EXPECT_EQ(nominalFont(w), own);
    }
  }
  // The edit part of a list shows its text in the list's font.
  EXPECT_EQ(combo->lineEdit()->font(), combo->font());
  show("1");
  for (QWidget* w : boxes) EXPECT_EQ(w->font(), own) << w->objectName().toStdString();
  // A text shown before gets the same fitted font again.
  label->setText("2,438,490");
  (void)form.grab();
  const double fitted = label->font().pointSizeF();
  EXPECT_LT(fitted, own.pointSizeF());
  EXPECT_EQ(fitted, fittedFont("2,438,490", own, textRoom(label)).pointSizeF());

  // A larger nominal font (the geometry scaling up) is fitted again.
  QFont larger = own;
  larger.setPointSizeF(own.pointSizeF() * 1.4);
  label->setFont(larger);
  (void)form.grab();
  EXPECT_EQ(nominalFont(label), larger);
  EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance("2,438,490"), textRoom(label));
  EXPECT_EQ(label->font().pointSizeF(), fittedFont("2,438,490", larger, textRoom(label)).pointSizeF());

  // The same figure in a box made wide enough shows at its own size again.
  box->setText("2,438,490");
  (void)form.grab();
  ASSERT_LT(box->font().pointSizeF(), own.pointSizeF());
  box->resize(box->width() * 3, box->height());
  (void)form.grab();
  EXPECT_EQ(box->font(), own);
  // And smaller again once the box is narrow again.
  box->resize(box->width() / 3, box->height());
  (void)form.grab();
  EXPECT_LT(box->font().pointSizeF(), own.pointSizeF());
}

// A figure keeps its box's own font exactly where it fits whole, and only
// there, however wide the box: the quick check that spares laying out a
// short figure or date never keeps one that would not fit.
TEST(Forms, FittedFontKeepsTheOwnSizeExactlyWhereTheTextFits) {
  for (const char* family : {"IPAPGothic", "IPAGothic", "IPAPMincho"})
    for (const double points : {9.0, 12.0}) {
      QFont own(family);
      own.setPointSizeF(points);
      for (const char* text :
           {"000124", "1,800,000", "-999,999,999", "2026/12/15", "WWWWWWWW", "iiiiiiii", "AVAVAV To", "12\n1,234,567"}) {
        SCOPED_TRACE(QStringLiteral("%1 %2pt \"%3\"").arg(family).arg(points).arg(text).toStdString());
        const int wide = textWidth(text, own);
        for (int room = wide - 3; room <= 3 * wide; ++room)
          ASSERT_EQ(fittedFont(text, own, room) == own, wide <= room) << room;
      }
    }
}

// A text is fitted however it came to a box: typed, set by the program
// with the box's signals quiet (a date box sets its edit part so; screens
// refill a box without its change handlers) or into a label, which tells of
// no change at all. The box is fitted anew as it is resized.
TEST(Forms, TextFittedHoweverItCameAndAsTheBoxIsResized) {
  Control editable = control("Combo1", Kind::ComboBox, 0, 1200, 1020, 300);
  editable.items = {"1"};
  FormSpec f = smallForm("FitAnyhow", 6000, 3000,
                         {control("DTPicker1", Kind::DateBox, 0, 0, 1500, 300),
                          control("Text1", Kind::TextBox, 0, 400, 1020, 300),
                          control("Label1", Kind::Label, 0, 800, 765, 300, "0"), editable});
  f.fontSize = 12;
  Form form(f);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QString wide = QStringLiteral("-999,999,999");
  const struct {
    const char* box;
    std::function<void(QWidget*)> show;
  } cases[] = {
      {"DTPicker1", [](QWidget* w) { static_cast<DateBox*>(w)->setValue(QDate(2026, 12, 31)); }},
      {"Text1",
       [&](QWidget* w) {
         const QSignalBlocker quiet(w);
         static_cast<QLineEdit*>(w)->setText(wide);
       }},
      {"Combo1",
       [&](QWidget* w) {
         const QSignalBlocker quiet(w);
         static_cast<QComboBox*>(w)->setEditText(wide);
       }},
      {"Label1", [&](QWidget* w) { static_cast<QLabel*>(w)->setText(wide); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    QWidget* w = form.control(c.box);
    const double own = nominalFont(w).pointSizeF();
    c.show(w);
    QApplication::processEvents();
    const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                         : qobject_cast<DateBox*>(w) ? static_cast<DateBox*>(w)->text()
                         : qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->text()
                                                       : static_cast<QComboBox*>(w)->currentText();
    EXPECT_LT(w->font().pointSizeF(), own);
    EXPECT_LE(textWidth(text, w->font()), textRoom(w));
    // Twice as wide, the text shows at the box's own size again; as narrow
    // as before, smaller again.
    w->resize(w->width() * 2, w->height());
    QApplication::processEvents();
    EXPECT_EQ(w->font().pointSizeF(), fittedFont(text, nominalFont(w), textRoom(w)).pointSizeF());
    w->resize(w->width() / 2, w->height());
    QApplication::processEvents();
    EXPECT_LT(w->font().pointSizeF(), own);
    EXPECT_LE(textWidth(text, w->font()), textRoom(w));
  }
}

// The pixels of two pictures (over the part both cover) that differ by more
// than `tolerance` (by default the rounding of a smoothed edge).
static int pixelsDiffering(const QImage& first, const QImage& second, int tolerance = 12) {
  const QImage a = first.convertToFormat(QImage::Format_RGB32);
  const QImage b = second.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > tolerance)
        ++count;
    }
  return count;
}

// A frame draws from a picture it keeps: after each change of its caption,
// its state or its colours it shows what a plain group box shows.
TEST(Forms, FrameShowsEachChangeAsAGroupBoxDoes) {
  Form form(smallForm("Frames", 4000, 2000, {control("Frame1", Kind::Frame, 0, 0, 3000, 1500, "税金・保険")}));
  form.show();
  auto* frame = form.control<QGroupBox>("Frame1");
  QGroupBox plain(frame->title(), &form);
  plain.setGeometry(frame->geometry());
  plain.setFont(frame->font());
  const auto differing = [&] { return pixelsDiffering(frame->grab().toImage(), plain.grab().toImage()); };
  const struct {
    const char* change;
    std::function<void(QGroupBox*)> apply;
  } changes[] = {
      {"as built", [](QGroupBox*) {}},
      {"caption", [](QGroupBox* g) { g->setTitle("自動車税・重量税"); }},
      {"disabled", [](QGroupBox* g) { g->setEnabled(false); }},
      {"caption colour",
       [](QGroupBox* g) {
         QPalette p = g->palette();
         p.setColor(QPalette::WindowText, Qt::red);
         g->setPalette(p);
       }},
      {"enabled again", [](QGroupBox* g) { g->setEnabled(true); }},
      {"wider", [](QGroupBox* g) { g->resize(g->width() + 40, g->height()); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.apply(frame);
    c.apply(&plain);
    EXPECT_EQ(differing(), 0);
  }
}

// A frame that marks a state by going back and forth between two looks (a
// slip screen's tax frame) is drawn by the style only until it has shown
// each look twice: from then on both come from the pictures it keeps.
TEST(Forms, FrameGoingBackAndForthBetweenTwoLooksKeepsBoth) {
  class CountingStyle : public QProxyStyle {
   public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
      if (control == CC_GroupBox) ++groupBoxes;
      QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    mutable int groupBoxes = 0;
  } style;
  Form form(smallForm("Frames", 4000, 2000, {control("Frame1", Kind::Frame, 0, 0, 3000, 1500, "税金・保険")}));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* frame = form.control<QGroupBox>("Frame1");
  frame->setStyle(&style);
  for (const char* caption : {"自動車税", "税金・保険", "自動車税", "税金・保険", "自動車税", "税金・保険"}) {
    frame->setTitle(QString::fromUtf8(caption));
    frame->repaint();
  }
  // Each look drawn once without a picture and once for its picture.
  EXPECT_EQ(style.groupBoxes, 4);
}

// A form with a frame, labels over its caption, its border and its inside
// and a text box; beside it, the same boxes on a plain group box drawn whole,
// over a patch of the colour the frame is filled with (none at first).
class FrameWithBoxes {
 public:
  FrameWithBoxes()
      : form_(smallForm("FrameParts", 4000, 2000,
                        {control("Frame1", Kind::Frame, 150, 150, 3000, 1500, "税金・保険"),
                         control("Label1", Kind::Label, 0, 0, 1500, 300, "左上", "Frame1"),
                         control("Label2", Kind::Label, 2700, 600, 600, 300, "右", "Frame1"),
                         control("Label3", Kind::Label, 600, 1300, 1500, 300, "下", "Frame1"),
                         control("Text1", Kind::TextBox, 300, 600, 1500, 300, "", "Frame1")})) {
    form_.show();
    reference_.resize(form_.size());
    reference_.setFont(form_.font());
    patch_ = new QWidget(&reference_);
    patch_->setGeometry(form_.control("Frame1")->geometry());
    patch_->setAutoFillBackground(true);
    patch_->hide();
    plain_ = new QGroupBox(form_.control<QGroupBox>("Frame1")->title(), &reference_);
    plain_->setGeometry(form_.control("Frame1")->geometry());
    plain_->setFont(form_.control("Frame1")->font());
    for (const char* name : {"Label1", "Label2", "Label3", "Text1"}) {
      QWidget* box = form_.control(name);
      QWidget* copy = qobject_cast<QLabel*>(box) ? static_cast<QWidget*>(new QLabel(plain_)) : new QLineEdit(plain_);
      copy->setObjectName(box->objectName());
      copy->setGeometry(box->geometry());
      copy->setFont(box->font());
      if (auto* label = qobject_cast<QLabel*>(copy)) {
        label->setAlignment(qobject_cast<QLabel*>(box)->alignment());
        label->setText(qobject_cast<QLabel*>(box)->text());
      }
    }
  }
  bool exposed() { return QTest::qWaitForWindowExposed(&form_); }

  void setText(const QString& name, const QString& text) {
    for (QWidget* parent : {static_cast<QWidget*>(&form_), static_cast<QWidget*>(plain_)}) {
      QWidget* box = parent->findChild<QWidget*>(name);
      if (auto* label = qobject_cast<QLabel*>(box)) label->setText(text);
      if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setText(text);
    }
  }
  void fill(const QColor& colour) {
    fillFrame(form_.control("Frame1"), colour);
    QPalette p = patch_->palette();
    p.setColor(QPalette::Window, colour);
    patch_->setPalette(p);
    patch_->show();
  }
  // The pixels the window shows after its repaint that differ from the
  // plain group box's.
  int differing() {
    QApplication::processEvents();
    const QImage shown = form_.screen()->grabWindow(form_.winId()).toImage();
    const QImage whole = reference_.grab().toImage();
    EXPECT_EQ(shown.size(), whole.size());
    return pixelsDiffering(shown, whole);
  }

 private:
  Form form_;
  QWidget reference_;
  QWidget* patch_;
  QGroupBox* plain_;
};

// Boxes over a frame's caption, its border and its inside change one after
// the other: what the window shows after each partial repaint is what a
// plain group box with the same boxes shows drawn whole.
TEST(Forms, FrameDrawnAgainUnderAChangedBoxShowsWhole) {
  FrameWithBoxes frame;
  ASSERT_TRUE(frame.exposed());
  // The label over the frame's caption and border goes back and forth
  // between two texts: from the third time on it is copied from a picture.
  const std::pair<const char*, const char*> changes[] = {
      {"Label1", "自動車税"}, {"Label2", "円"}, {"Label3", "重量税　小計"}, {"Text1", "47,750"}, {"Label1", ""},
      {"Label1", "自動車税"}, {"Label1", "左上"}, {"Label1", "自動車税"}, {"Label1", "左上"}, {"Label1", "自動車税"}};
  for (const auto& [name, text] : changes) {
    SCOPED_TRACE(name);
    frame.setText(name, text);
    EXPECT_EQ(frame.differing(), 0);
  }
}

// A frame filled with a colour of its own, which goes back and forth
// between two as a slip screen's tax frame does: after each change of its
// colour and of a box on it, whole or in part, the window shows the frame
// over its colour, as a plain group box shows it over a patch of that colour.
TEST(Forms, FilledFrameShowsItsColourUnderEachRepaint) {
  FrameWithBoxes frame;
  ASSERT_TRUE(frame.exposed());
  const QColor marked(255, 255, 192), plain = platform::buttonFaceColour();
  const struct {
    const char* step;
    std::function<void()> apply;
  } steps[] = {
      {"marked", [&] { frame.fill(marked); }},
      {"a label over the caption", [&] { frame.setText("Label1", "自動車税"); }},
      {"plain", [&] { frame.fill(plain); }},
      {"the text box", [&] { frame.setText("Text1", "47,750"); }},
      {"marked again", [&] { frame.fill(marked); }},
      {"a label inside", [&] { frame.setText("Label3", "重量税　小計"); }},
      {"the text box again", [&] { frame.setText("Text1", ""); }},
      {"plain again", [&] { frame.fill(plain); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.apply();
    EXPECT_EQ(frame.differing(), 0);
  }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A title whose colour shows the mode, filled by the label itself: after each
// change of its colour, its text or its size, the window shows pixel for
// pixel what it showed with the colour set through the label's palette, and
// a colour that stays asks for no repaint.
TEST(Forms, FilledLabelShowsWhatItsPaletteShowed) {
  Control title = control("Label1", Kind::Label, 150, 150, 3000, 360, "見積書作成");
  title.backColour = 0xC0C0FF;
  const FormSpec spec =
      smallForm("Title", 4000, 1200, {title, control("Text1", Kind::TextBox, 300, 400, 1500, 300, "")});
  Form filled(spec), painted(spec);
  for (Form* form : {&filled, &painted}) form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&filled));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&painted));
  PaintCounter counter(filled.control("Label1"));
  const auto colour = [&](const QColor& c) {
    fillLabel(filled.control("Label1"), c);
    QWidget* old = painted.control("Label1");
    QPalette p = old->palette();
    p.setColor(QPalette::Window, c);
    old->setAutoFillBackground(true);
    old->setPalette(p);
  };
  const auto both = [&](const std::function<void(QWidget*)>& change) {
    for (Form* form : {&filled, &painted}) change(form->control("Label1"));
  };
  const QColor master = platform::colourFromBgr(13027837), tip = filled.palette().color(QPalette::ToolTipBase);
  const struct {
    const char* change;
    std::function<void()> apply;
    bool repaints;
  } changes[] = {
      {"master colour", [&] { colour(master); }, true},
      {"the same colour again", [&] { colour(master); }, false},
      {"text", [&] { both([](QWidget* l) { static_cast<QLabel*>(l)->setText("見積書作成（修正）"); }); }, true},
      {"tip colour", [&] { colour(tip); }, true},
      {"master colour again", [&] { colour(master); }, true},
      {"narrower", [&] { both([](QWidget* l) { l->resize(l->width() - 40, l->height()); }); }, true},
      {"over the box", [&] { both([](QWidget* l) { l->raise(); }); }, true},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    QApplication::processEvents();
    counter.paints = 0;
    c.apply();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints > 0, c.repaints);
    const QImage shown = filled.screen()->grabWindow(filled.winId()).toImage();
    const QImage before = painted.screen()->grabWindow(painted.winId()).toImage();
    ASSERT_EQ(shown.size(), before.size());
    EXPECT_EQ(pixelsDiffering(shown, before, 0), 0);
  }
}

// A label placed on the window before a frame, reaching into it, shows
// through the frame as it does under a plain group box, whenever the frame
// is drawn again.
TEST(Forms, ControlUnderAFrameShowsThroughIt) {
  Form form(smallForm("Under", 4000, 2000,
                      {control("Label1", Kind::Label, 300, 600, 2500, 300, "下の文字　下の文字"),
                       control("Frame1", Kind::Frame, 150, 150, 3000, 1500, "税金・保険"),
                       control("Text1", Kind::TextBox, 300, 900, 1500, 300, "", "Frame1")}));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWidget reference;
  reference.resize(form.size());
  reference.setFont(form.font());
  QLabel under(form.control<QLabel>("Label1")->text(), &reference);
  under.setGeometry(form.control("Label1")->geometry());
  under.setFont(form.control("Label1")->font());
  under.setAlignment(form.control<QLabel>("Label1")->alignment());
  auto* frame = form.control<QGroupBox>("Frame1");
  QGroupBox plain(frame->title(), &reference);
  plain.setGeometry(frame->geometry());
  plain.setFont(frame->font());
  QLineEdit edit(&plain);
  edit.setGeometry(form.control("Text1")->geometry());
  edit.setFont(form.control("Text1")->font());
  for (const char* caption : {"自動車税・重量税", "税金・保険"}) {
    SCOPED_TRACE(caption);
    frame->setTitle(caption);
    plain.setTitle(caption);
    form.control<QLineEdit>("Text1")->setText(caption);
    edit.setText(caption);
    QApplication::processEvents();
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
    EXPECT_EQ(pixelsDiffering(shown, reference.grab().toImage()), 0);
  }
}

// A command button shown again and again, as a slip screen's delete button
// is on each slip loaded, and changed in between: each time the window shows
// what a plain button shows.
TEST(Forms, CommandButtonShownAgainShowsAsAPlainButton) {
  Form form(smallForm("Buttons", 4000, 2000, {control("DelB", Kind::CommandButton, 300, 300, 855, 675, "削除 F9")}));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* button = form.control<QPushButton>("DelB");
  QWidget reference;
  reference.resize(form.size());
  reference.setFont(form.font());
  QPushButton plain(button->text(), &reference);
  plain.setGeometry(button->geometry());
  plain.setFont(button->font());
  const struct {
    const char* step;
    std::function<void(QPushButton*)> apply;
  } steps[] = {
      {"shown", [](QPushButton*) {}},
      {"hidden", [](QPushButton* b) { b->hide(); }},
      {"shown again", [](QPushButton* b) { b->show(); }},
      {"hidden again", [](QPushButton* b) { b->hide(); }},
      {"shown a third time", [](QPushButton* b) { b->show(); }},
      {"disabled", [](QPushButton* b) { b->setEnabled(false); }},
      {"enabled", [](QPushButton* b) { b->setEnabled(true); }},
      {"another caption", [](QPushButton* b) { b->setText("削除"); }},
      {"hidden with it", [](QPushButton* b) { b->hide(); }},
      {"shown with it", [](QPushButton* b) { b->show(); }},
      {"its caption again", [](QPushButton* b) { b->setText("削除 F9"); }},
      {"down", [](QPushButton* b) { b->setDown(true); }},
      {"up", [](QPushButton* b) { b->setDown(false); }},
      {"down again", [](QPushButton* b) { b->setDown(true); }},
      {"up again", [](QPushButton* b) { b->setDown(false); }},
      {"default", [](QPushButton* b) { b->setDefault(true); }},
      {"not default", [](QPushButton* b) { b->setDefault(false); }},
      {"red", [](QPushButton* b) { QPalette p = b->palette(); p.setColor(QPalette::Button, Qt::red); b->setPalette(p); }},
      {"red again", [](QPushButton* b) { b->update(); }},
      {"bold", [](QPushButton* b) { QFont f = b->font(); f.setBold(true); b->setFont(f); }},
      {"bold again", [](QPushButton* b) { b->update(); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.apply(button);
    s.apply(&plain);
    // A child shown asks for its repaint through one more posted event.
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
    EXPECT_EQ(pixelsDiffering(shown, reference.grab().toImage(), 0), 0);
  }
}

// The raster engine's blend of a premultiplied pixel over an opaque one.
static QRgb blendedOver(QRgb over, QRgb under) {
  const auto byteMul = [](uint x, uint a) {
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
  };
  return over + byteMul(under, 255 - qAlpha(over));
}

// Under a box drawn again, a frame's even tint over the window's colour or
// over a colour a screen fills the frame with (the window's colour first)
// shows as the tint blended over that colour, pixel for pixel.
TEST(Forms, FrameTintUnderAChangedBoxIsTheTintBlended) {
  const std::vector<Control> rows = {control("Frame1", Kind::Frame, 150, 150, 3000, 1500, "税金・保険"),
                                     control("Text1", Kind::TextBox, 300, 450, 1500, 300, "", "Frame1"),
                                     control("Text2", Kind::TextBox, 300, 900, 1500, 300, "", "Frame1")};
  Form form(smallForm("FrameTint", 4000, 2000, rows));
  auto* frame = form.control<QGroupBox>("Frame1");
  // The frame's own pixels over nothing: its tint, in its middle.
  QImage alone(frame->size(), QImage::Format_ARGB32_Premultiplied);
  alone.fill(Qt::transparent);
  frame->render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());
  const QRgb tint = alone.pixel(frame->width() / 2, frame->height() / 2);
  ASSERT_GT(qAlpha(tint), 0);
  ASSERT_LT(qAlpha(tint), 255);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect box = form.control("Text1")->geometry().translated(frame->pos());
  for (const QColor colour : {QColor(), QColor(0xFF, 0xFF, 0xC0), QColor(0x30, 0x60, 0x90)}) {
    SCOPED_TRACE(colour.name().toStdString());
    if (colour.isValid()) fillFrame(frame, colour);
    QApplication::processEvents();
    const QRgb under = colour.isValid() ? colour.rgb() : form.palette().color(QPalette::Window).rgb();
    for (const char* text : {"47,750", "", "1,800,000"}) {
      form.control<QLineEdit>("Text1")->setText(text);
      QApplication::processEvents();
      const QImage shown = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
      // The frame's pixels under the box's corners, which the box leaves
      // as the frame drew them, and just inside the box's outline.
      for (const QPoint p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        EXPECT_EQ(shown.pixel(p), blendedOver(tint, under) | 0xff000000) << text;
    }
  }
}

// Combo and date boxes draw from pictures they keep: after each change of
// their state, colours, size or value they show what plain ones show.
TEST(Forms, ComboAndDateBoxesShowEachChangeAsPlainOnesDo) {
  Control list = control("Combo1", Kind::ComboList, 0, 0, 1500, 300, "普通");
  list.items = {"普通", "軽", "小型"};
  Control editable = control("Combo2", Kind::ComboBox, 0, 400, 1500, 300, "希望番号");
  editable.items = {"希望番号", "字光式"};
  Form form(smallForm("Kept", 4000, 3000, {list, editable, control("DTPicker1", Kind::DateBox, 0, 800, 1800, 300)}));
  form.show();
  // The same box made outside the form, with the application's style.
  const auto twin = [&](QWidget* box) -> QWidget* {
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
      auto* plain = new QComboBox(&form);
      plain->setEditable(combo->isEditable());
      for (int i = 0; i < combo->count(); ++i) plain->addItem(combo->itemText(i));
      plain->setCurrentIndex(combo->currentIndex());
      return plain;
    }
    auto* plain = new DateBox(&form);
    plain->setValue(static_cast<DateBox*>(box)->value());
    return plain;
  };
  const auto another = [](QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(1);
    if (auto* date = qobject_cast<DateBox*>(w)) date->setValue(QDate(2026, 12, 13));
  };
  for (const char* name : {"Combo1", "Combo2", "DTPicker1"}) {
    SCOPED_TRACE(name);
    QWidget* box = form.control(name);
    std::unique_ptr<QWidget> plain(twin(box));
    plain->setGeometry(box->geometry().translated(0, 1200));
    plain->setFont(box->font());
    plain->show();
    const struct {
      const char* change;
      std::function<void(QWidget*)> apply;
    } changes[] = {
        {"as built", [](QWidget*) {}},
        {"disabled", [](QWidget* w) { w->setEnabled(false); }},
        {"colour",
         [](QWidget* w) {
           QPalette p = w->palette();
           p.setColor(QPalette::Window, QColor(255, 255, 225));
           p.setColor(QPalette::Button, QColor(253, 201, 198));
           w->setPalette(p);
         }},
        {"enabled again", [](QWidget* w) { w->setEnabled(true); }},
        {"another value", another},
        {"wider", [](QWidget* w) { w->resize(w->width() + 40, w->height()); }},
        {"colour back", [](QWidget* w) { w->setPalette(QPalette()); }},
    };
    for (const auto& c : changes) {
      SCOPED_TRACE(c.change);
      c.apply(box);
      c.apply(plain.get());
      EXPECT_EQ(box->grab().toImage(), plain->grab().toImage());
    }
  }
}

// Gives `w` the window colour `c` (its boxes and labels show it too).
static void setWindowColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}

struct ShownChange {
  const char* change;
  std::function<void()> apply;
};

// Makes each change in turn. After each, what the window shows (the
// repaints the change caused) and what it shows drawn whole again are, pixel
// for pixel, what it shows with `kept` drawn by the application's style.
static void expectEachChangeAsTheApplicationsStyleDraws(Form& form, const QList<QWidget*>& kept,
                                                        const std::vector<ShownChange>& changes) {
  const auto shown = [&] { return form.screen()->grabWindow(form.winId()).toImage(); };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.apply();
    QApplication::processEvents();
    const QImage afterTheChange = shown();
    for (QWidget* w : kept) w->setStyle(QApplication::style());
    form.repaint();
    const QImage whole = shown();
    for (QWidget* w : kept) w->setStyle(keptPictureStyle());
    form.repaint();
    ASSERT_EQ(afterTheChange.size(), whole.size());
    EXPECT_EQ(pixelsDiffering(afterTheChange, whole, 0), 0);
    EXPECT_EQ(pixelsDiffering(shown(), whole, 0), 0) << "drawn whole again";
  }
}

// Text boxes draw their panel from pictures they keep: after each change,
// partial repaints included, the window shows pixel for pixel what the
// application's style draws, for boxes on the form, inside a frame, on a
// frame given a colour, across a frame's border and partly under a label
// with a colour of its own.
TEST(Forms, TextBoxesShowEachChangeAsTheApplicationsStyleDrawsThem) {
  Control covering = control("Label1", Kind::Label, 4200, 150, 600, 600, "円");
  covering.backColour = 0xE1FFFF;
  const std::vector<Control> rows = {control("Frame1", Kind::Frame, 150, 150, 3000, 1500, "税金・保険"),
                                     control("Text1", Kind::TextBox, 300, 600, 1500, 300, "", "Frame1"),
                                     control("Text2", Kind::TextBox, 3300, 300, 1200, 300, "47,750"),
                                     control("Text3", Kind::TextBox, 90, 1500, 1500, 300, "重量税"),
                                     covering};
  FormSpec spec = smallForm("Panels", 5000, 2200, rows);
  spec.backColour = 0xFFC0C0;
  Form form(spec);
  activate(form);
  const int flashTime = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);
  const auto boxes = form.findChildren<QWidget*>(QRegularExpression("^Text"));
  ASSERT_EQ(boxes.size(), 3);
  auto* frame = form.control<QGroupBox>("Frame1");
  const auto box = [&](const char* name) { return form.control<QLineEdit>(name); };
  expectEachChangeAsTheApplicationsStyleDraws(form, boxes, {
      {"as built", [] {}},
      {"text", [&] { box("Text1")->setText("自動車税 39,500"); }},
      {"focus in a frame", [&] { box("Text1")->setFocus(); }},
      {"focus on the form", [&] { box("Text2")->setFocus(); }},
      {"focus across the border", [&] { box("Text3")->setFocus(); }},
      {"read-only", [&] { box("Text3")->setReadOnly(true); }},
      {"disabled", [&] { box("Text1")->setEnabled(false); }},
      {"frame colour", [&] { setWindowColour(frame, QColor(255, 255, 192)); }},
      {"text on the coloured frame", [&] { box("Text1")->setText("0"); }},
      {"enabled on the coloured frame", [&] { box("Text1")->setEnabled(true); }},
      {"frame colour back", [&] { frame->setPalette(QPalette()); }},
      {"wider", [&] { box("Text2")->resize(box("Text2")->width() + 40, box("Text2")->height()); }},
  });
  QApplication::setCursorFlashTime(flashTime);
}

// A disabled text box stays readable on every colour a screen can be given:
// its text against the box and the window at least 4.5:1.
TEST(Forms, DisabledTextBoxStaysReadableOnEveryScreenColour) {
  const QColor colours[] = {QColor(230, 230, 250), QColor(253, 201, 198), QColor(255, 255, 225),
                            QColor(192, 192, 192), QColor(128, 128, 128), QColor(0, 0, 128),
                            QColor(0, 0, 0),       QColor(255, 255, 255)};
  for (const QColor& colour : colours) {
    SCOPED_TRACE(colour.name().toStdString());
    Form form(smallForm("Disabled", 3000, 1000, {control("Text9(7)", Kind::TextBox, 0, 0, 1500, 300, "650,000")}));
    QPalette p = form.palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    form.setPalette(p);
    auto* box = form.control<QLineEdit>("Text9(7)");
    box->setEnabled(false);
    form.show();
    QApplication::processEvents();
    const QPalette shown = box->palette();
    const QColor text = shown.color(QPalette::Disabled, QPalette::Text);
    EXPECT_GE(platform::contrastRatio(text, shown.color(QPalette::Disabled, QPalette::Base)), 4.5);
    EXPECT_GE(platform::contrastRatio(text, shown.color(QPalette::Disabled, QPalette::Window)), 4.5);
  }
}

// Labels draw a text they showed before over the same colour from pictures
// they keep: after each change, partial repaints included, the window shows
// pixel for pixel what the application's style draws, for labels on the
// form, on a frame that changes colour back and forth, across the frame's
// border, with a colour of their own, disabled, partly under a text box, and
// over another label (wholly and in part) that changes colour.
TEST(Forms, LabelsShowEachChangeAsTheApplicationsStyleDrawsThem) {
  Control own = control("Label4", Kind::Label, 3300, 900, 1500, 300, "新車登録処理");
  own.backColour = 0xC0C0FF;
  Control under = control("Label5", Kind::Label, 3300, 1400, 1200, 600, "");
  under.backColour = 0xE1FFFF;
  const std::vector<Control> rows = {control("Frame1", Kind::Frame, 150, 150, 3000, 1500, "税金・保険"),
                                     control("Label1", Kind::Label, 300, 600, 1500, 300, "自動車税", "Frame1"),
                                     control("Label2", Kind::Label, 3300, 300, 1200, 300, "47,750"),
                                     control("Label3", Kind::Label, 90, 1500, 1500, 300, "重量税"),
                                     own,
                                     control("Text1", Kind::TextBox, 1200, 700, 900, 300, "", "Frame1"),
                                     under,
                                     control("Label6", Kind::Label, 3450, 1500, 600, 300, "円"),
                                     control("Label7", Kind::Label, 3000, 1700, 600, 300, "税込")};
  FormSpec spec = smallForm("Labels", 5000, 2200, rows);
  spec.backColour = 0xFFC0C0;
  Form form(spec);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const auto labels = form.findChildren<QWidget*>(QRegularExpression("^Label"));
  ASSERT_EQ(labels.size(), 7);
  auto* frame = form.control<QGroupBox>("Frame1");
  const auto label = [&](const char* name) { return form.control<QLabel>(name); };
  const auto box = [&] { return form.control<QLineEdit>("Text1"); };
  const std::function<void()> marked = [&] { setWindowColour(frame, QColor(255, 255, 192)); },
                              plain = [&] { setWindowColour(frame, form.palette().color(QPalette::Window)); },
                              figure = [&] { box()->setText("39,500"); }, empty = [&] { box()->setText(""); };
  // The label under Label6 and half of Label7 given another colour of its own.
  const std::function<void()> pink = [&] { setWindowColour(label("Label5"), QColor(253, 201, 198)); },
                              yellow = [&] { setWindowColour(label("Label5"), QColor(255, 255, 225)); };
  const std::function<void()> larger = [&] {
    QFont f = label("Label2")->font();
    f.setPointSizeF(f.pointSizeF() + 2);
    label("Label2")->setFont(f);
  };
  expectEachChangeAsTheApplicationsStyleDraws(form, labels, {
      {"as built", [] {}},
      {"frame colour", marked},
      {"frame colour back", plain},
      {"frame colour again", marked},
      {"frame colour back again", plain},
      {"frame colour a third time", marked},
      {"text on the coloured frame", [&] { label("Label1")->setText("自動車税環境性能割"); }},
      {"frame colour back with that text", plain},
      {"text back", [&] { label("Label1")->setText("自動車税"); }},
      {"box over the label", figure},
      {"box over the label emptied", empty},
      {"box over the label again", figure},
      {"box over the label emptied again", empty},
      {"box over the label a third time", figure},
      {"figure", [&] { label("Label2")->setText("1,847,750"); }},
      {"figure back", [&] { label("Label2")->setText("47,750"); }},
      {"figure again", [&] { label("Label2")->setText("1,847,750"); }},
      {"figure back again", [&] { label("Label2")->setText("47,750"); }},
      {"text colour",
       [&] {
         QPalette p = label("Label2")->palette();
         p.setColor(QPalette::WindowText, Qt::red);
         label("Label2")->setPalette(p);
       }},
      {"font", larger},
      {"font back", [&] { label("Label2")->setFont(label("Label1")->font()); }},
      {"font again", larger},
      {"alignment", [&] { label("Label2")->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
      {"alignment back", [&] { label("Label2")->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }},
      {"alignment again", [&] { label("Label2")->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
      {"narrower", [&] { label("Label2")->resize(label("Label2")->width() - 30, label("Label2")->height()); }},
      {"wider", [&] { label("Label2")->resize(label("Label2")->width() + 30, label("Label2")->height()); }},
      {"narrower again", [&] { label("Label2")->resize(label("Label2")->width() - 30, label("Label2")->height()); }},
      {"moved onto the frame", [&] { label("Label2")->move(frame->x() + 115, frame->y() + 68); }},
      {"frame colour under the moved label", marked},
      {"frame colour back under it", plain},
      {"frame colour under it again", marked},
      {"moved back off the frame", [&] { label("Label2")->move(label("Label4")->x(), label("Label4")->y() - 40); }},
      {"frame colour back", plain},
      {"across the border", [&] { label("Label3")->setText("重量税　小計"); }},
      {"own colour", [&] { label("Label4")->setText("見積書作成"); }},
      {"own colour back", [&] { label("Label4")->setText("新車登録処理"); }},
      {"own colour again", [&] { label("Label4")->setText("見積書作成"); }},
      {"disabled", [&] { label("Label4")->setEnabled(false); }},
      {"enabled", [&] { label("Label4")->setEnabled(true); }},
      {"disabled again", [&] { label("Label4")->setEnabled(false); }},
      {"frame colour once more", marked},
      {"colour under the labels", pink},
      {"colour under the labels back", yellow},
      {"colour under the labels again", pink},
      {"colour under the labels back again", yellow},
      {"colour under the labels a third time", pink},
  });
}

// A double click on a command button is one click, however the window system
// brings the second press (a press and its double-click event, or the
// double-click event alone); two clicks further apart in time or place, or
// Enter and Space while it has the focus, are a click each.
TEST(Forms, ADoubleClickOnACommandButtonIsOneClick) {
  Form form(smallForm("Buttons", 4000, 2000, {control("保存", Kind::CommandButton, 300, 300, 855, 675, "保 存 F12")}));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* button = form.control<QPushButton>("保存");
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  const QPointF middle = QPointF(button->rect().center());
  const auto send = [&](QEvent::Type type, ulong time, QPointF at) {
    QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(button, &event);
  };
  const ulong interval = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  const struct {
    const char* what;
    bool pressWithIt;  // the second press comes before its double-click event
    bool doubleClickEvent;
    ulong after;       // from the first release to the second press
    QPointF moved;
    int clicks;
  } cases[] = {
      {"press and double-click event", true, true, 80, {}, 1},
      {"double-click event alone", false, true, 80, {}, 1},
      {"a second press at once", true, false, 80, {}, 1},
      {"a second click after the double-click time", true, false, interval + 50, {}, 2},
      {"a second click elsewhere on the button", true, false, 80, {20, 0}, 2},
  };
  ulong now = 100000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    send(QEvent::MouseButtonPress, now, middle);
    send(QEvent::MouseButtonRelease, now + 40, middle);
    const ulong second = now + 40 + c.after;
    if (c.pressWithIt) send(QEvent::MouseButtonPress, second, middle + c.moved);
    if (c.doubleClickEvent) send(QEvent::MouseButtonDblClick, second, middle + c.moved);
    send(QEvent::MouseButtonRelease, second + 40, middle + c.moved);
    EXPECT_EQ(clicks, c.clicks);
    now += 10000;
  }
  // The keys that press it, once each.
  clicks = 0;
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Space);
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(clicks, 3);
}

// A save double-clicked through the window, as the clerk's mouse brings it:
// the save puts the focus into the code box for the next record, and the
// second press takes it from there neither, so the next code typed lands in
// the box. A single click later still takes the focus, as a click does.
TEST(Forms, TheSecondPressOfADoubleClickedButtonLeavesTheFocusWhereTheClickPutIt) {
  Form form(smallForm("Buttons", 4000, 2000,
                      {control("Text1", Kind::TextBox, 300, 1200, 1200, 300, ""),
                       control("保存", Kind::CommandButton, 300, 300, 855, 675, "保 存 F12")}));
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* button = form.control<QPushButton>("保存");
  auto* code = form.control<QLineEdit>("Text1");
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] {
    ++clicks;
    code->setFocus();
  });
  const QPoint onButton = button->mapTo(&form, button->rect().center());
  QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, onButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(QApplication::focusWidget(), code);
  QTest::keyClicks(QApplication::focusWidget(), "04");
  EXPECT_EQ(code->text(), "04");

  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, onButton, 1000);
  EXPECT_EQ(clicks, 2);
}
