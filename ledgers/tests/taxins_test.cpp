#include "ledgers/taxinsscreen.h"
#include "common/amountbox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QApplication>
#include <QTableView>

#include <memory>

#include "common/geometry.h"
#include "ledgerfixture.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/settings.h"

using namespace ledgers;
using namespace ledgertest;
using platform::forms::pixels;

namespace {

class TaxInsTest : public ScreenTest<TaxInsScreen> {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    add("jyuu", {{"co", "02"}, {"na", 8200}});
    add("jyuu", {{"co", "01"}, {"na", 4100}});
  }
  void addPresets() {
    add("tax_op1", {{"co", "K"}, {"na", "軽自動車"}, {"car4", 10800}, {"jyu", 6600}, {"jib24", 17540},
                    {"jib25", 18040}, {"jibco", 3}, {"jib", 17540}});
    add("tax_op1", {{"co", "A"}, {"na", "普通車"}, {"car1", 39500}, {"jibco", 0}, {"jib12", 12700}});
    add("tax_op2", {{"den_no", "000001"}, {"co", "K"}, {"na", "軽自動車"}, {"car4", 10800}, {"jibco", 3}});
  }
  TaxInsScreen& open() { return start(kTaxInsProgram); }
  QLineEdit* month(int i) { return box(QStringLiteral("Text2(%1)").arg(i)); }
  QLineEdit* premium(int i) { return box(QStringLiteral("Text4(%1)").arg(i)); }
  QRadioButton* option(const QString& name) { return screen->form().control<QRadioButton>(name); }
  QRadioButton* period(int i) { return option(QStringLiteral("Option1(%1)").arg(i)); }
  QComboBox* com1() { return screen->form().control<QComboBox>("Com1"); }
  QTableView* list() { return screen->list(); }
  void overtype(QWidget* w, const QString& text) {
    focusTo(w);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->lineEdit()->selectAll();
    typeText(w, text);
  }
  QVariant preset(const QString& column, const QString& code) {
    return scalar("SELECT " + column + " FROM tax_op1 WHERE co = ?", {code});
  }
  QString focusName() {
    QWidget* w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty()) w = w->parentWidget();
    return w ? w->objectName() : QString();
  }
  void clickRow(int row) {
    const QModelIndex cell = list()->model()->index(row, 0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(cell).center());
  }
  QString tax2() {
    return scalar("SELECT group_concat(den_no || co || na || car4 || jibco) FROM tax_op2").toString();
  }
};

TEST_F(TaxInsTest, StartsWithItsListsAndChooser) {
  addPresets();
  open();
  EXPECT_EQ(screen->form().windowTitle(), "税金・保険台帳");
  EXPECT_EQ(screen->form().control<QLabel>("Label2")->text(), "税金保険台帳");
  EXPECT_EQ(screen->form().size(), QSize(pixels(9795), pixels(6900)));
  QStringList items;
  for (int i = 0; i < com1()->count(); ++i) items << com1()->itemText(i);
  EXPECT_EQ(items, (QStringList{"4,100", "8,200"}));
  EXPECT_EQ(list()->model()->rowCount(), 2);
  EXPECT_EQ(list()->model()->index(0, 0).data().toString(), "A");  // code order
  EXPECT_EQ(list()->model()->headerData(1, Qt::Horizontal).toString(), "内　容");
  EXPECT_FALSE(option("Option5")->isVisible());
  EXPECT_FALSE(option("Option6")->isVisible());
  EXPECT_FALSE(control("削除")->isVisible());
  EXPECT_TRUE(box("Text1")->hasFocus());
}

// An amount beyond the system's range is refused on leaving its box (the
// box gets back what it held and the focus) and never stored.
TEST_F(TaxInsTest, AnAmountBeyondTheRangeIsRefused) {
  open();
  typeText(box("Text1"), "S");
  pressKey(Qt::Key_Return);
  typeText(box("Text5"), "小型車");
  overtype(month(1), "1,234");
  focusTo(month(2));
  for (const char* typed : {"1000000000", "１２３４５６７８９０１２３４５６７８９０"}) {
    testsupport::msgBoxes().reset();
    overtype(month(1), typed);
    focusTo(month(2));
    EXPECT_EQ(boxes(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)}) << typed;
    EXPECT_TRUE(month(1)->hasFocus()) << typed;
    EXPECT_EQ(month(1)->text(), "1234");  // its entry form, the focus being back
  }
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_EQ(preset("car1", "S").toLongLong(), 1234);
}

// A month, weight-tax or premium box holding a text that is no number keeps
// it on screen; the save refuses it with its message and the focus on that
// box, instead of storing 0 (which every slip would then take).
TEST_F(TaxInsTest, ASaveRefusesAnAmountThatIsNoNumber) {
  const QString noNumber = QString::fromUtf16(common::kNotANumberMessage);
  struct Case {
    const char* what;
    int month, premium;  // 0: not this kind of box; both 0: the weight tax
    const char* column;
  } cases[] = {{"January", 1, 0, "car1"}, {"December", 12, 0, "car12"}, {"weight tax", 0, 0, "jyu"},
               {"37 months", 0, 6, "jib37"}};
  for (const Case& c : cases) {
    for (const char* typed : {"12a", "重い"}) {
      SCOPED_TRACE(std::string(c.what) + " / " + typed);
      open();
      typeText(box("Text1"), "S");
      pressKey(Qt::Key_Return);
      typeText(box("Text5"), "小型車");
      QWidget* w = c.month ? static_cast<QWidget*>(month(c.month))
                            : c.premium ? static_cast<QWidget*>(premium(c.premium)) : com1();
      overtype(w, QString::fromUtf8(typed));
      focusTo(box("Text5"));
      testsupport::msgBoxes().reset();
      pressKey(Qt::Key_F12);
      EXPECT_EQ(boxes(), QStringList{noNumber});
      EXPECT_FALSE(preset("co", "S").isValid());
      EXPECT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
      overtype(w, "2,500");
      testsupport::msgBoxes().reset();
      pressKey(Qt::Key_F12);
      EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
      EXPECT_EQ(preset(c.column, "S").toLongLong(), 2500);
      screen.reset();
      db.execute("DELETE FROM tax_op1");
    }
  }
}

TEST_F(TaxInsTest, SaveStoresEveryAmountAsItsNumber) {
  open();
  EXPECT_FALSE(list()->isVisible());
  typeText(box("Text1"), "S");
  pressKey(Qt::Key_Return);
  typeText(box("Text5"), "小型車");
  overtype(month(1), "1,234");
  focusTo(month(2));
  month(2)->clear();  // a blank box counts 0
  overtype(month(3), "-500");
  overtype(month(4), "１２３");  // full-width digits read as the number typed
  overtype(com1(), "24600");
  overtype(premium(1), "12,700");
  overtype(premium(6), "999999999");
  period(1)->click();
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
  EXPECT_EQ(preset("car1", "S").toLongLong(), 1234);
  EXPECT_EQ(preset("car2", "S").toLongLong(), 0);
  EXPECT_EQ(preset("car3", "S").toLongLong(), -500);
  EXPECT_EQ(preset("car4", "S").toLongLong(), 123);
  EXPECT_EQ(preset("car5", "S").toLongLong(), 0);
  EXPECT_EQ(preset("jyu", "S").toLongLong(), 24600);
  EXPECT_EQ(preset("jib37", "S").toLongLong(), 999999999LL);
  EXPECT_EQ(preset("jibco", "S").toLongLong(), 1);
  EXPECT_EQ(preset("jib", "S").toLongLong(), 12700);
  // Cleared, and the list shows the first preset at once.
  EXPECT_TRUE(list()->isVisible());
  EXPECT_EQ(box("Text1")->text() + box("Text5")->text() + month(1)->text() + com1()->currentText(), "");
  EXPECT_FALSE(period(1)->isChecked());
  EXPECT_TRUE(box("Text1")->hasFocus());

  // Shown again: the period chosen; saved without one: kept.
  typeText(box("Text1"), "S");
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(period(1)->isChecked());
  EXPECT_EQ(month(1)->text(), "1,234");
  EXPECT_EQ(premium(6)->text(), "999,999,999");
  EXPECT_EQ(background(screen->form().control<QLabel>("Label2")), kMasterColour);
  screen->model().period = 0;
  overtype(premium(1), "13000");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(preset("jibco", "S").toLongLong(), 1);
  EXPECT_EQ(preset("jib", "S").toLongLong(), 12700);
  EXPECT_EQ(preset("jib12", "S").toLongLong(), 13000);
}

TEST_F(TaxInsTest, CodesAreOneRegardlessOfCaseAndQuotesAreThemselves) {
  addPresets();
  open();
  TaxPresetLedger& m = screen->model();
  m.code = "k";  // added without a lookup: the database refuses the second code
  m.name = "二台目";
  EXPECT_FALSE(m.save());
  EXPECT_EQ(boxes(), QStringList{"登録済みデータです"});
  EXPECT_EQ(scalar("SELECT count(*) FROM tax_op1").toInt(), 2);
  EXPECT_EQ(m.code, "k");

  for (const char* code : {"'", "a'b", "%", "_"}) {
    SCOPED_TRACE(code);
    overtype(box("Text1"), code);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box("Text5")->text(), "");
    typeText(box("Text5"), QString("名") + code);
    pressKey(Qt::Key_F12);
    EXPECT_EQ(preset("na", code).toString(), QString("名") + code);
  }
  overtype(box("Text1"), "'");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text5")->text(), "名'");
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  pressKey(Qt::Key_F9);
  EXPECT_TRUE(preset("na", "'").isNull());
  EXPECT_EQ(preset("na", "a'b").toString(), "名a'b");
}

// The preset code typed with the input method on: its full-width digits are
// the digits they are, before the 5 bytes count them ("０１２３４" stopped at
// "０１" without a word). The name takes full-width text as typed.
TEST_F(TaxInsTest, FullWidthDigitsOfACodeAreTheDigitsTheyAre) {
  open();
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "committed" : "keys");
    focusTo(box("Text1"));
    box("Text1")->selectAll();
    if (committed) commitText(box("Text1"), "０１２３４");
    else typeText(box("Text1"), "０１２３４５");  // typing stops at the limit
    EXPECT_EQ(box("Text1")->text(), "01234");
    pressKey(Qt::Key_Return);
    box("Text5")->selectAll();
    commitText(box("Text5"), "軽１");
    EXPECT_EQ(box("Text5")->text(), "軽１");
    pressKey(Qt::Key_F12);
    EXPECT_EQ(preset("na", "01234").toString(), "軽１");
    EXPECT_EQ(scalar("SELECT count(*) FROM tax_op1").toInt(), 1);
  }
}

// F12 on a preset another program has deleted meanwhile: the clerk is told
// and nothing is stored; the boxes keep what was typed and the screen is in
// new mode, so that F12 again stores the preset.
TEST_F(TaxInsTest, SavingAPresetAnotherProgramDeletedIsToldAndStoresWhenPressedAgain) {
  addPresets();
  open();
  typeText(box("Text1"), "K");
  pressKey(Qt::Key_Return);
  ASSERT_EQ(box("Text5")->text(), "軽自動車");
  db.execute("DELETE FROM tax_op1 WHERE co = 'K'");
  overtype(month(4), "7200");
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes()[0].startsWith("3021\r")) << boxes()[0].toStdString();
  EXPECT_TRUE(preset("na", "K").isNull());
  EXPECT_EQ(box("Text1")->text(), "K");
  EXPECT_EQ(box("Text5")->text(), "軽自動車");
  EXPECT_FALSE(control("削除")->isVisible());

  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(preset("car4", "K").toLongLong(), 7200);
  EXPECT_EQ(preset("jyu", "K").toLongLong(), 6600);
}

TEST_F(TaxInsTest, ChangingAndDeletingLeaveTheSlipsRows) {
  addPresets();
  const QString before = tax2();
  open();
  typeText(box("Text1"), "K");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text5")->text(), "軽自動車");
  EXPECT_EQ(month(4)->text(), "10,800");
  EXPECT_EQ(com1()->currentText(), "6,600");
  EXPECT_TRUE(period(3)->isChecked());
  overtype(month(4), "7200");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(preset("car4", "K").toLongLong(), 7200);
  EXPECT_EQ(tax2(), before);

  // No: nothing; Yes: gone; the last preset gone hides the list.
  for (const char* code : {"K", "A"}) {
    overtype(box("Text1"), code);
    pressKey(Qt::Key_Return);
    testsupport::msgBoxes().queueAnswers({platform::mb::No});
    pressKey(Qt::Key_F9);
    EXPECT_FALSE(preset("na", code).isNull());
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    pressKey(Qt::Key_F9);
    EXPECT_TRUE(preset("na", code).isNull());
    EXPECT_TRUE(box("Text1")->hasFocus());
    EXPECT_FALSE(control("削除")->isVisible());
  }
  EXPECT_FALSE(list()->isVisible());
  EXPECT_EQ(tax2(), before);
  EXPECT_EQ(boxes().count("選択データを削除しますか？"), 4);

  // F9 in new mode asks nothing.
  testsupport::msgBoxes().reset();
  typeText(box("Text1"), "K");
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_F9);
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(TaxInsTest, CodeLookupAndListPick) {
  addPresets();
  open();
  overtype(month(1), "5000");
  overtype(box("Text5"), "入力中");
  period(2)->click();
  overtype(box("Text1"), "Z");  // no preset: the name emptied, the amounts kept
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text5")->text(), "");
  EXPECT_EQ(month(1)->text(), "5,000");
  EXPECT_FALSE(control("削除")->isVisible());

  overtype(box("Text1"), "A");  // jibco 0: the period option stays
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text5")->text(), "普通車");
  EXPECT_EQ(month(1)->text(), "39,500");
  EXPECT_EQ(month(2)->text(), "");
  EXPECT_TRUE(period(2)->isChecked());
  EXPECT_TRUE(control("削除")->isVisible());

  // Unchanged code: no box changes.
  overtype(box("Text5"), "普通車（改）");
  focusTo(box("Text1"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text5")->text(), "普通車（改）");

  clickRow(1);
  EXPECT_EQ(box("Text1")->text(), "K");
  EXPECT_EQ(box("Text5")->text(), "軽自動車");
  EXPECT_TRUE(period(3)->isChecked());
  EXPECT_EQ(background(screen->form().control<QLabel>("Label2")), kMasterColour);

  // A row without a code clears every box and the options.
  screen->model().pick(5);
  EXPECT_EQ(screen->model().code + screen->model().name + screen->model().months[3], "");
  EXPECT_EQ(screen->model().period, 0);
  EXPECT_EQ(screen->model().mode(), LedgerMode::New);
}

// A preset picked from the list is read again: as another program changed
// it, or not at all when it is gone or the file is held; the screen then
// keeps the preset it shows under its own code, so that F12 and F9 never
// reach the picked preset with another preset's amounts on the screen.
TEST_F(TaxInsTest, APickedPresetIsShownAsStoredNowOrNotAtAll) {
  addPresets();
  open();
  db.execute("UPDATE tax_op1 SET na = '普通車（新）', car1 = 41000 WHERE co = 'A'");
  clickRow(0);
  EXPECT_EQ(box("Text1")->text(), "A");
  EXPECT_EQ(box("Text5")->text(), "普通車（新）");
  EXPECT_EQ(month(1)->text(), "41,000");
  overtype(month(1), "43000");

  {
    testsupport::HeldWriteLock holding(data + "/dolka5.mdb", testsupport::HeldWriteLock::Blocks::ReadersToo);
    testsupport::msgBoxes().reset();
    clickRow(1);
  }
  expectTheOneBoxOfTheHeldFile();
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "MSFlexGrid1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(box("Text1")->text(), "A");
  EXPECT_EQ(box("Text5")->text(), "普通車（新）");
  EXPECT_EQ(month(1)->text(), "43,000");
  EXPECT_TRUE(control("削除")->isVisible());
  EXPECT_FALSE(list()->selectionModel()->hasSelection());
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(preset("car1", "A").toLongLong(), 43000);
  EXPECT_EQ(preset("na", "K").toString(), "軽自動車");
  EXPECT_EQ(preset("car1", "K").toLongLong(), 0);
  EXPECT_EQ(preset("car4", "K").toLongLong(), 10800);

  clickRow(0);
  db.execute("DELETE FROM tax_op1 WHERE co = 'K'");
  testsupport::msgBoxes().reset();
  clickRow(1);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes()[0].startsWith("3167\r")) << boxes()[0].toStdString();
  EXPECT_EQ(box("Text1")->text(), "A");
  EXPECT_EQ(month(1)->text(), "43,000");
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  pressKey(Qt::Key_F9);
  EXPECT_TRUE(preset("na", "A").isNull());
}

TEST_F(TaxInsTest, AmountBoxesInsideAndOutside) {
  open();
  struct Case {
    QString typed, left, entered;
  } cases[] = {
      {"3700", "3,700", "3700"}, {"0", "", "0"}, {"", "", "0"}, {"abc", "abc", "0"}, {"9,900", "9,900", "9900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    for (QWidget* w : {static_cast<QWidget*>(month(5)), static_cast<QWidget*>(premium(2)),
                       static_cast<QWidget*>(com1())}) {
      overtype(w, c.typed);
      if (c.typed.isEmpty()) (qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : com1()->lineEdit())->clear();
      focusTo(box("Text5"));
      const auto text = [w] {
        auto* combo = qobject_cast<QComboBox*>(w);
        return combo ? combo->currentText() : qobject_cast<QLineEdit*>(w)->text();
      };
      EXPECT_EQ(text(), c.left);
      focusTo(w);
      EXPECT_EQ(text(), c.entered);
    }
  }
}

// A click into an amount box selects it whole, empty or not: what is typed
// replaces it.
TEST_F(TaxInsTest, ClickIntoAnAmountBoxSelectsItWhole) {
  open();
  for (QLineEdit* w : {month(1), premium(2), month(5)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    clickInto(w);
    EXPECT_EQ(w->selectedText(), w->text());
    typeText(w, "39500");
    focusTo(box("Text5"));
    EXPECT_EQ(w->text(), "39,500");
    clickInto(w);
    EXPECT_EQ(w->selectedText(), "39500");
  }
}

// The end button clicked before the window was first activated: the late
// activation runs nothing after the end sequence.
TEST_F(TaxInsTest, EndBeforeTheFirstActivationRunsNothingAfter) {
  expectEndBeforeTheFirstActivationRunsNothing(kTaxInsProgram);
}

TEST_F(TaxInsTest, KeyboardRing) {
  open();
  struct Move {
    QString from;
    Qt::Key key;
    QString to;
  };
  std::vector<Move> moves{{"Text1", Qt::Key_Return, "Text5"}, {"Text1", Qt::Key_Up, "Text1"},
                          {"Text5", Qt::Key_Return, "Text2_1"}, {"Text5", Qt::Key_Up, "Text5"},
                          {"Text2_1", Qt::Key_Up, "Text5"},   {"Text2_12", Qt::Key_Return, "Com1"},
                          {"Com1", Qt::Key_Return, "Text4_1"}, {"Com1", Qt::Key_Down, "Text4_1"},
                          {"Com1", Qt::Key_Up, "Text2_12"},    {"Text4_1", Qt::Key_Up, "Com1"},
                          {"Text4_6", Qt::Key_Down, "Text5"},  {"Text4_6", Qt::Key_Return, "Text5"}};
  for (int i = 1; i < 12; ++i) moves.push_back({QStringLiteral("Text2_%1").arg(i), Qt::Key_Return,
                                                QStringLiteral("Text2_%1").arg(i + 1)});
  for (int i = 2; i <= 6; ++i) moves.push_back({QStringLiteral("Text4_%1").arg(i), Qt::Key_Up,
                                               QStringLiteral("Text4_%1").arg(i - 1)});
  for (const Move& m : moves) {
    SCOPED_TRACE((m.from + " → " + m.to).toStdString());
    focusTo(control(m.from));
    pressKey(m.key);
    EXPECT_EQ(focusName(), m.to);
  }
}

TEST_F(TaxInsTest, LongStoredNameIsCutToFortyBytes) {
  add("tax_op1", {{"co", "L"}, {"na", QString(30, QChar(u'長'))}});
  open();
  typeText(box("Text1"), "L");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text5")->text().size(), 30);
  pressKey(Qt::Key_Return);
  EXPECT_EQ(boxes(), QStringList{"文字数が多すぎます"});
  EXPECT_EQ(box("Text5")->text(), QString(20, QChar(u'長')));
  // Typing stops at 20 bytes.
  overtype(box("Text5"), QString(11, QChar(u'新')));
  EXPECT_EQ(box("Text5")->text(), QString(10, QChar(u'新')));
}

TEST_F(TaxInsTest, ChooserFillsTheWeightTaxAndTheSaveStoresIt) {
  open();
  screen->form().control<QCheckBox>("Check1")->click();
  option("Option2")->click();
  screen->form().control<QCheckBox>("Check2")->click();
  EXPECT_TRUE(option("Option6")->isVisible());
  option("Option6")->click();
  EXPECT_EQ(com1()->currentText(), "3,700");
  EXPECT_EQ(com1()->count(), 0);

  screen->form().control<QCheckBox>("Check2")->click();
  screen->form().control<QCheckBox>("Check1")->click();
  option("Option3")->click();
  QStringList items;
  for (int i = 0; i < com1()->count(); ++i) items << com1()->itemText(i);
  EXPECT_EQ(items, (QStringList{"16,400", "24,600", "32,800", "41,000", "49,200"}));
  EXPECT_EQ(com1()->currentText(), "");
  com1()->setCurrentIndex(2);

  typeText(box("Text1"), "");
  overtype(box("Text1"), "W");
  overtype(box("Text5"), "重い車");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(preset("jyu", "W").toLongLong(), 32800);
  // The chooser's settings stay after the save.
  EXPECT_TRUE(option("Option3")->isChecked());
  EXPECT_FALSE(screen->form().control<QCheckBox>("Check1")->isChecked());
  EXPECT_EQ(com1()->count(), 5);
}

// A code the database could not look up (another program holds the file):
// the code box shows again the code of the preset on the screen, so that F9
// and F12 act on that preset and never on the typed code's.
TEST_F(TaxInsTest, ACodeThatCouldNotBeLookedUpGivesWayToTheCodeOfThePresetShown) {
  addPresets();
  for (const Qt::Key k : {Qt::Key_F9, Qt::Key_F12}) {
    SCOPED_TRACE(k);
    db.execute("INSERT OR IGNORE INTO tax_op1 (co, na, car1, jib12) VALUES ('A', '普通車', 39500, 12700)");
    open();
    overtype(box("Text1"), "A");
    focusTo(box("Text5"));
    ASSERT_EQ(box("Text5")->text(), "普通車");
    leaveCodeWhileTheFileIsHeld("K", box("Text5"));
    expectTheOneBoxOfTheHeldFile();
    EXPECT_EQ(box("Text1")->text(), "A");
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    pressKey(k);
    EXPECT_EQ(preset("na", "K").toString(), "軽自動車");
    EXPECT_EQ(preset("car4", "K").toLongLong(), 10800);
    EXPECT_EQ(preset("car1", "K").toLongLong(), 0);
  }
}

TEST_F(TaxInsTest, FunctionKeysInTheCodeBoxActOnThePresetTheyShow) {
  addPresets();
  open();
  typeText(box("Text1"), "A");
  pressKey(Qt::Key_Return);
  overtype(box("Text1"), "K");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(preset("car1", "K").toLongLong(), 0);
  EXPECT_EQ(preset("car4", "K").toLongLong(), 10800);
  EXPECT_EQ(preset("na", "K").toString(), "軽自動車");
  EXPECT_EQ(preset("car1", "A").toLongLong(), 39500);
}

// A preset typed and edited, then another code typed over the code box and
// F12 pressed there: the edits are not swapped for the stored preset of that
// code and saved back; an existing code is refused and the typing kept, a
// new one stores what was typed.
TEST_F(TaxInsTest, F12InTheCodeBoxKeepsWhatWasTyped) {
  addPresets();
  open();
  typeText(box("Text1"), "N");
  pressKey(Qt::Key_Return);
  overtype(box("Text5"), "新規");
  overtype(month(1), "5000");
  overtype(box("Text1"), "K");
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_EQ(boxes(), QStringList{"登録済みデータです"});
  EXPECT_EQ(box("Text5")->text(), "新規");
  EXPECT_EQ(month(1)->text(), "5,000");
  EXPECT_EQ(preset("na", "K").toString(), "軽自動車");
  EXPECT_EQ(preset("car1", "K").toLongLong(), 0);

  overtype(box("Text1"), "M");
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(preset("na", "M").toString(), "新規");
  EXPECT_EQ(preset("car1", "M").toLongLong(), 5000);
}

TEST_F(TaxInsTest, ResizeAndStoredSize) {
  addPresets();
  open();
  const QSize design = screen->form().size();
  const double r = resizedBeyondTheBounds(design);
  EXPECT_EQ(list()->columnWidth(0), pixels(std::lround(1000 * r)));
  EXPECT_EQ(list()->columnWidth(1), pixels(std::lround(2500 * r)));
  screen.reset();

  // A stored size not smaller than the screen is not applied.
  platform::setFixedScreenSize(QSize(800, 600));
  platform::saveSetting(common::kRegApp, common::Geometry::section(), kTaxInsProgram + "W", QString::number(800 * 15));
  platform::saveSetting(common::kRegApp, common::Geometry::section(), kTaxInsProgram + "H", QString::number(500 * 15));
  open();
  EXPECT_EQ(screen->form().size(), design);
  platform::setFixedScreenSize(QSize());
}

TEST_F(TaxInsTest, TitleDoubleClickPrintsAndScreenshot) {
  addPresets();
  open();
  const QString pdf = data + "/税金保険台帳.pdf";
  int printed = 0;
  screen->printForm = [&](QWidget& form) {
    frametest::printToPdf(form, pdf);
    ++printed;
  };
  QTest::mouseDClick(screen->form().control("Label2"), Qt::LeftButton);
  EXPECT_EQ(printed, 1);
  EXPECT_GT(QFile(pdf).size(), 1000);
  clickRow(1);
  overtype(premium(6), "9999999");
  focusTo(box("Text5"));
  grab(screen->form(), "ledger_taxins");
}

}  // namespace
