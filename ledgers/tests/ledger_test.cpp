#include "ledgers/ledger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>

#include <cstdlib>
#include <memory>
#include <optional>

#include "common/amountbox.h"
#include "common/geometry.h"
#include "ledgerfixture.h"
#include "ledgers/ledgerscreen.h"
#include "platform/colours.h"
#include "platform/forms.h"
#include "testsupport/heldwritelock.h"

using namespace ledgers;
using namespace ledgertest;
using platform::forms::pixels;

namespace {

class LedgerScreenTest : public ScreenTest<LedgerScreen> {
 protected:
  LedgerScreen& open(const QString& key) { return start(key, *ledgerKind(key)); }
  QLabel* title() { return screen->form().control<QLabel>("Label2"); }
  QTableView* grid() { return screen->grid(); }
  QStringList gridColumn(int column) {
    QStringList out;
    for (int r = 0; r < grid()->model()->rowCount(); ++r) out << grid()->model()->index(r, column).data().toString();
    return out;
  }
  void clickRow(int row) {
    const QModelIndex cell = grid()->model()->index(row, 0);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
  }
  // Types into a box as a user who has selected its text.
  void overtype(const QString& name, const QString& text) {
    focusTo(box(name));
    box(name)->selectAll();
    typeText(box(name), text);
  }
  QString stored(const QString& table, const QString& column, const QString& code) {
    return scalar("SELECT " + column + " FROM " + table + " WHERE co = ?", {code}).toString();
  }
  int rows(const QString& table) { return scalar("SELECT count(*) FROM " + table).toInt(); }
};

// Every program as its row says: captions, labels, limits as typed, tool
// tip, grid headings and the status bar.
TEST_F(LedgerScreenTest, EveryProgramShowsItsRow) {
  ASSERT_EQ(ledgerKinds().size(), 10u);
  for (const LedgerKind& kind : ledgerKinds()) {
    SCOPED_TRACE(kind.programKey.toStdString());
    open(kind.programKey);
    EXPECT_EQ(screen->form().windowTitle(), kind.caption);
    EXPECT_EQ(title()->text(), kind.title);
    EXPECT_EQ(screen->form().control<QLabel>("Label1")->text(), kind.codeLabel);
    EXPECT_EQ(screen->form().control<QLabel>("Label3")->text(), kind.nameLabel);
    EXPECT_EQ(control("Text3") != nullptr, kind.threeField());
    EXPECT_EQ(control("StatusBar1") != nullptr, kind.programKey != "ledger_accessory");
    EXPECT_EQ(box("Text2")->toolTip(), kind.nameTip);
    overtype("Text1", QString(10, 'x'));
    EXPECT_EQ(box("Text1")->text().size(), kind.codeBytes);
    overtype("Text2", QString(40, '1'));
    EXPECT_EQ(box("Text2")->text().size(), kind.nameBytes);
    for (int c = 0; c < kind.headings.size(); ++c)
      EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString(), kind.headings[c]);
    EXPECT_EQ(screen->form().width(), pixels(8910));
    EXPECT_EQ(screen->form().height(), pixels(5445));
    grab(screen->form(), kind.programKey);
    screen.reset();
  }
  EXPECT_EQ(ledgerKind("ledger_staff")->title, "担当者 台帳");
  EXPECT_EQ(ledgerKind("ledger_staff")->nameLabel, "担当車名");
  EXPECT_EQ(ledgerKind("ledger_type")->nameTip, "全角6文字、半角12文字以内");
}

TEST_F(LedgerScreenTest, EmptyTableHidesTheGridUntilTheFirstSave) {
  open("ledger_accessory");
  EXPECT_FALSE(grid()->isVisible());
  EXPECT_FALSE(control("削除")->isVisible());
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(box("Text1")->hasFocus());
  typeText(box("Text1"), "01");
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(box("Text2")->hasFocus());
  typeText(box("Text2"), "ドアバイザー");
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(box("Text3")->hasFocus());
  typeText(box("Text3"), "12000");
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(stored("fuzoku", "na", "01"), "ドアバイザー");
  EXPECT_EQ(scalar("SELECT kin FROM fuzoku").toLongLong(), 12000);
  EXPECT_TRUE(grid()->isVisible());
  EXPECT_EQ(gridColumn(0), QStringList{"01"});
  EXPECT_EQ(box("Text1")->text() + box("Text2")->text() + box("Text3")->text(), "");
  EXPECT_TRUE(box("Text1")->hasFocus());
}

TEST_F(LedgerScreenTest, LeavingTheCodeLooksItUp) {
  add("fuzoku", {{"co", "01"}, {"na", "フロアマット"}, {"kin", 12000}});
  open("ledger_accessory");
  const QColor design = background(title());
  EXPECT_EQ(design, platform::toolTipColour());
  typeText(box("Text1"), "01");
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text2")->text(), "フロアマット");
  EXPECT_EQ(box("Text3")->text(), "12000");
  EXPECT_EQ(background(title()), kMasterColour);
  EXPECT_TRUE(control("削除")->isVisible());

  // Unchanged code: the mode again, the typed name kept.
  overtype("Text2", "手直し");
  focusTo(box("Text1"));
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text2")->text(), "手直し");
  EXPECT_TRUE(control("削除")->isVisible());

  overtype("Text1", "99");
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text2")->text(), "");
  EXPECT_EQ(box("Text3")->text(), "");
  EXPECT_EQ(background(title()), design);
  EXPECT_FALSE(control("削除")->isVisible());
}

TEST_F(LedgerScreenTest, ReturningToTheWindowIsNoEntry) {
  add("syamei", {{"co", "01"}, {"na", "甲"}});
  open("ledger_maker");
  typeText(box("Text1"), "01");
  QWidget other;
  frametest::activate(other);
  frametest::activate(screen->form());
  ASSERT_TRUE(box("Text1")->hasFocus());
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text2")->text(), "甲");
  EXPECT_TRUE(control("削除")->isVisible());
}

// The title of a stored record takes `Master_Color`: a colour typed on the
// settings screen with the input method on reads as the number it is (it was
// refused, and the title kept its design colour); a text that is no number
// keeps the design colour.
TEST_F(LedgerScreenTest, MasterColourReadsAsItsNumberOrKeepsTheDesignColour) {
  const struct {
    const char* stored;
    QColor title;
  } cases[] = {
      {"あか", platform::toolTipColour()},
      {"１３０２７８３７", platform::colourFromBgr(13027837)},
  };
  add("syamei", {{"co", "01"}, {"na", "トヨハ"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    db.execute("UPDATE ini SET ini_na = ? WHERE ini_co = 'Master_Color'", {QString(c.stored)});
    open("ledger_maker");
    typeText(box("Text1"), "01");
    focusTo(box("Text2"));
    EXPECT_TRUE(control("削除")->isVisible());
    EXPECT_EQ(background(title()), c.title);
    screen.reset();
  }
}

TEST_F(LedgerScreenTest, GridPickLoadsTheRowOnBothThreeFieldScreens) {
  for (const char* key : {"ledger_accessory", "ledger_spec"}) {
    SCOPED_TRACE(key);
    const QString table = ledgerKind(key)->table;
    add(table, {{"co", "9"}, {"na", "九"}, {"kin", 900}});
    add(table, {{"co", "10"}, {"na", "十"}, {"kin", 12000}});
    open(key);
    EXPECT_EQ(gridColumn(0), (QStringList{"10", "9"}));
    EXPECT_TRUE(grid()->isColumnHidden(2));
    clickRow(0);
    EXPECT_EQ(box("Text1")->text(), "10");
    EXPECT_EQ(box("Text2")->text(), "十");
    EXPECT_EQ(box("Text3")->text(), "12,000");
    EXPECT_TRUE(control("削除")->isVisible());
    EXPECT_EQ(background(title()), kMasterColour);
    EXPECT_TRUE(boxes().isEmpty());
    screen.reset();
  }
}

// A row picked from the grid is read again: as another program changed it,
// or not at all when it is gone or the file is held; the screen then keeps
// the row it shows under its own code, for F12 and F9 to act on.
TEST_F(LedgerScreenTest, APickedRowIsShownAsStoredNowOrNotAtAll) {
  add("fuzoku", {{"co", "01"}, {"na", "マット"}, {"kin", 15000}});
  add("fuzoku", {{"co", "02"}, {"na", "バイザー"}, {"kin", 9000}});
  open("ledger_accessory");
  db.execute("UPDATE fuzoku SET na = 'バイザー大', kin = 12000 WHERE co = '02'");
  clickRow(1);
  EXPECT_EQ(box("Text1")->text(), "02");
  EXPECT_EQ(box("Text2")->text(), "バイザー大");
  EXPECT_EQ(box("Text3")->text(), "12,000");
  overtype("Text2", "バイザー小");

  {
    testsupport::HeldWriteLock holding(data + "/dolka5.mdb", testsupport::HeldWriteLock::Blocks::ReadersToo);
    testsupport::msgBoxes().reset();
    clickRow(0);
  }
  expectTheOneBoxOfTheHeldFile();
  EXPECT_EQ(box("Text1")->text(), "02");
  EXPECT_EQ(box("Text2")->text(), "バイザー小");
  EXPECT_TRUE(control("削除")->isVisible());

  db.execute("DELETE FROM fuzoku WHERE co = '01'");
  testsupport::msgBoxes().reset();
  clickRow(0);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes()[0].startsWith("3167\r")) << boxes()[0].toStdString();
  EXPECT_EQ(box("Text1")->text(), "02");
  EXPECT_EQ(box("Text2")->text(), "バイザー小");
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(stored("fuzoku", "na", "02"), "バイザー小");
  EXPECT_EQ(stored("fuzoku", "kin", "02"), "12000");
  EXPECT_EQ(rows("fuzoku"), 1);
}

TEST_F(LedgerScreenTest, AccessoryNameIsTestedAtEighteenBytesOnLeaving) {
  const QString ten = QString(10, QChar(u'あ'));
  add("fuzoku", {{"co", "01"}, {"na", ten}});
  open("ledger_accessory");
  typeText(box("Text1"), "02");
  focusTo(box("Text2"));
  typeText(box("Text2"), ten);
  EXPECT_EQ(box("Text2")->text(), QString(9, QChar(u'あ')));  // typing stops at 18 bytes
  overtype("Text1", "01");
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text2")->text(), ten);
  focusTo(box("Text3"));
  EXPECT_EQ(boxes(), QStringList{"文字数が多すぎます"});
  EXPECT_EQ(box("Text2")->text(), QString(9, QChar(u'あ')));

  // F12 while the name box has the focus saves without the check.
  testsupport::msgBoxes().reset();
  overtype("Text1", "02");
  focusTo(box("Text2"));
  box("Text2")->setText(ten);
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(stored("fuzoku", "na", "02"), ten);
}

// A paste into a box limited in bytes that does not fit is refused whole and
// said so, as in every box of the system (it was cut to what fitted without a
// word); a paste that fits goes in, over the selection where there is one.
TEST_F(LedgerScreenTest, APasteBeyondTheByteLimitIsRefusedWholeAndSaidSo) {
  open("ledger_accessory");
  typeText(box("Text1"), "02");
  focusTo(box("Text2"));
  typeText(box("Text2"), "マット");
  const struct {
    const char* box;
    QString pasted;
    bool overAll;  // pasted over the whole text, else after it
    QString shown;
    bool refused;
  } cases[] = {
      {"Text2", "とても長い付属品の名前が貼り付", true, "マット", true},
      {"Text2", "バイザー", false, "マットバイザー", false},
      {"Text2", "セット", false, "マットバイザー", true},
      {"Text2", "ドアバイザー一式", true, "ドアバイザー一式", false},
      {"Text1", "123", true, "02", true},
      {"Text1", "0", false, "02", true},
      {"Text1", "05", true, "05", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    QLineEdit* target = box(c.box);
    focusTo(target);
    if (c.overAll) target->selectAll();
    else target->end(false);
    QGuiApplication::clipboard()->setText(c.pasted);
    testsupport::msgBoxes().reset();
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(target->text(), c.shown);
    ASSERT_EQ(boxes().size(), c.refused ? 1 : 0);
    if (c.refused) { EXPECT_TRUE(boxes()[0].startsWith("入力できるのは ")) << boxes()[0].toStdString(); }
  }
}

// A clerk types with the input method on: the full-width digits of a code go
// into the code box as the digits they are, however they arrive, before its
// byte limit counts them ("０１" was kept as "０" without a word and stored a
// code that is not "01"). The name box takes full-width text as typed.
TEST_F(LedgerScreenTest, FullWidthDigitsOfACodeAreTheDigitsTheyAre) {
  using Way = testsupport::Entry;
  const struct {
    const char* program;
    const char* table;
    Way way;
    QString typed;
    QString code;  // what the box shows and F12 stores
  } cases[] = {
      {"ledger_accessory", "fuzoku", Way::Keys, "０１", "01"},
      {"ledger_accessory", "fuzoku", Way::Commit, "０１", "01"},
      {"ledger_accessory", "fuzoku", Way::Paste, "０１", "01"},
      {"ledger_maker", "syamei", Way::Keys, "0１", "01"},
      {"ledger_supplier", "siire", Way::Keys, "０１２", "01"},  // typing stops at the limit
      {"ledger_fee", "syohi", Way::Commit, "１２３４", "1234"},
      {"ledger_weighttax", "jyuu", Way::Keys, "０３", "03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.typed.toStdString() + " way " + std::to_string(int(c.way)));
    db.execute(QString("DELETE FROM ") + c.table);
    open(c.program);
    focusTo(box("Text1"));
    testsupport::msgBoxes().reset();
    testsupport::enterText(box("Text1"), c.way, c.typed);
    EXPECT_EQ(box("Text1")->text(), c.code);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
    pressKey(Qt::Key_Return);
    typeText(box("Text2"), QString(c.table) == "jyuu" ? "3750" : "ｘ");
    pressKey(Qt::Key_F12);
    EXPECT_EQ(scalar(QString("SELECT group_concat(co) FROM ") + c.table).toString(), c.code);
    screen.reset();
  }
  // A name stays as typed, full-width digits and all.
  open("ledger_maker");
  overtype("Text1", "07");
  pressKey(Qt::Key_Return);
  commitText(box("Text2"), "第１２");
  EXPECT_EQ(box("Text2")->text(), "第１２");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(stored("syamei", "na", "07"), "第１２");
}

TEST_F(LedgerScreenTest, AmountBoxShowsPlainDigitsInsideAndSeparatorsOutside) {
  open("ledger_accessory");
  focusTo(box("Text3"));
  EXPECT_EQ(box("Text3")->text(), "0");  // an empty box shows 0 on entry
  box("Text3")->selectAll();
  typeText(box("Text3"), "12000");
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text3")->text(), "12,000");
  focusTo(box("Text3"));
  EXPECT_EQ(box("Text3")->text(), "12000");
  EXPECT_EQ(box("Text3")->selectedText(), "12000");

  // The largest amount is shown whole after leaving.
  box("Text3")->selectAll();
  typeText(box("Text3"), "-999999999");
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text3")->text(), "-999,999,999");
  QLineEdit* amount = box("Text3");
  EXPECT_LT(amount->fontMetrics().horizontalAdvance(amount->text()), amount->contentsRect().width() - 4);

  // Letters stay as typed; the save refuses them rather than store 0.
  overtype("Text3", "abc");
  focusTo(box("Text2"));
  EXPECT_EQ(box("Text3")->text(), "abc");
}

// A text that is no number in an amount box stays as typed, and the save
// refuses it with its message and the focus on that box, however the save is
// reached: it was stored as 0 while the box still showed the text, and the
// slips then picked 0 for the accessory or the weight tax. A blank amount
// box still counts 0.
TEST_F(LedgerScreenTest, ASaveRefusesAnAmountThatIsNoNumber) {
  struct Case {
    const char* program;
    const char* box;
    const char* table;
    const char* column;
  } cases[] = {{"ledger_accessory", "Text3", "fuzoku", "kin"},
               {"ledger_spec", "Text3", "tokubetu", "kin"},
               {"ledger_weighttax", "Text2", "jyuu", "na"}};
  const QString noNumber = QString::fromUtf16(common::kNotANumberMessage);
  for (const Case& c : cases) {
    for (const char* typed : {"12a", "abc", "'", "重い"}) {
      for (const bool byClick : {false, true}) {
        SCOPED_TRACE(std::string(c.program) + " / " + typed + (byClick ? " / click" : " / F12"));
        open(c.program);
        const QString select = QString("SELECT count(*) FROM %1 WHERE co = '77'").arg(c.table);
        overtype("Text1", "77");
        pressKey(Qt::Key_Return);
        if (QString(c.box) == "Text3") overtype("Text2", "マット");
        overtype(c.box, QString::fromUtf8(typed));
        testsupport::msgBoxes().reset();
        if (byClick) QTest::mouseClick(static_cast<QWidget*>(control("保存")), Qt::LeftButton);
        else pressKey(Qt::Key_F12);
        EXPECT_EQ(boxes(), QStringList{noNumber});
        EXPECT_EQ(scalar(select).toInt(), 0);
        EXPECT_TRUE(box(c.box)->hasFocus());
        EXPECT_EQ(box("Text1")->text(), "77");
        // Corrected, it is stored.
        box(c.box)->selectAll();
        typeText(box(c.box), "1,200");
        testsupport::msgBoxes().reset();
        pressKey(Qt::Key_F12);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
        EXPECT_EQ(scalar(QString("SELECT %1 FROM %2 WHERE co = '77'").arg(c.column, c.table)).toLongLong(), 1200);
        screen.reset();
        db.execute(QString("DELETE FROM ") + c.table);
      }
    }
  }
  // A blank amount box counts 0, as before.
  open("ledger_accessory");
  overtype("Text1", "05");
  overtype("Text2", "品名");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(scalar("SELECT kin FROM fuzoku WHERE co = '05'").toLongLong(), 0);
}

// A click into an amount box selects it whole: what is typed replaces it.
// The weight tax keeps its amount in the name box.
TEST_F(LedgerScreenTest, ClickIntoTheAmountBoxSelectsItWhole) {
  struct Case {
    const char *program, *name, *amount, *stored;
  };
  const Case cases[] = {{"ledger_accessory", "マット", "Text3", "SELECT kin FROM fuzoku WHERE co = '05'"},
                        {"ledger_weighttax", nullptr, "Text2", "SELECT na FROM jyuu WHERE co = '05'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    open(c.program);
    overtype("Text1", "05");
    if (c.name) overtype("Text2", c.name);
    overtype(c.amount, "3750");
    focusTo(box("Text1"));
    clickInto(box(c.amount));
    EXPECT_EQ(box(c.amount)->selectedText(), box(c.amount)->text());
    EXPECT_FALSE(box(c.amount)->text().isEmpty());
    typeText(box(c.amount), "5000");
    pressKey(Qt::Key_F12);
    EXPECT_EQ(scalar(c.stored).toLongLong(), 5000);
    screen.reset();
  }
}

// The end button clicked before the window was first activated: the late
// activation runs nothing after the end sequence (no database error box).
TEST_F(LedgerScreenTest, EndBeforeTheFirstActivationRunsNothingAfter) {
  for (const LedgerKind& kind : ledgerKinds()) {
    SCOPED_TRACE(kind.programKey.toStdString());
    expectEndBeforeTheFirstActivationRunsNothing(kind.programKey, kind);
    screen.reset();
  }
}

// F9 on a row another program has deleted meanwhile: the clerk is told the
// row is gone and the screen no longer shows it.
TEST_F(LedgerScreenTest, DeletingARowAnotherProgramDeletedSaysSoAndClears) {
  add("fuzoku", {{"co", "05"}, {"na", "マット"}, {"kin", 15000}});
  open("ledger_accessory");
  overtype("Text1", "05");
  focusTo(box("Text2"));
  ASSERT_EQ(box("Text2")->text(), "マット");
  db.execute("DELETE FROM fuzoku WHERE co = '05'");
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  pressKey(Qt::Key_F9);
  ASSERT_EQ(boxes().size(), 2);
  EXPECT_TRUE(boxes()[1].contains("レコードは削除されています。"));
  EXPECT_EQ(box("Text1")->text(), "");
  EXPECT_EQ(box("Text2")->text(), "");
}

// F12 on a row another program has deleted meanwhile: the clerk is told and
// nothing is stored; the boxes keep what was typed and the screen is in new
// mode, so that F12 again stores the row (every press failed before).
TEST_F(LedgerScreenTest, SavingARowAnotherProgramDeletedIsToldAndStoresWhenPressedAgain) {
  add("fuzoku", {{"co", "05"}, {"na", "マット"}, {"kin", 15000}});
  open("ledger_accessory");
  overtype("Text1", "05");
  focusTo(box("Text2"));
  ASSERT_TRUE(control("削除")->isVisible());
  db.execute("DELETE FROM fuzoku WHERE co = '05'");
  overtype("Text2", "バイザー");
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes()[0].startsWith("3021\r")) << boxes()[0].toStdString();
  EXPECT_EQ(stored("fuzoku", "na", "05"), "");
  EXPECT_EQ(box("Text1")->text(), "05");
  EXPECT_EQ(box("Text2")->text(), "バイザー");
  EXPECT_FALSE(control("削除")->isVisible());

  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(stored("fuzoku", "na", "05"), "バイザー");
  EXPECT_EQ(stored("fuzoku", "kin", "05"), "15000");
}

TEST_F(LedgerScreenTest, SaveDuplicateAndDelete) {
  open("ledger_accessory");
  for (const auto& [code, name] : {std::pair{"9", "九"}, std::pair{"10", "十"}}) {
    overtype("Text1", code);
    overtype("Text2", name);
    pressKey(Qt::Key_F12);
  }
  EXPECT_EQ(gridColumn(0), (QStringList{"10", "9"}));

  // A row another program added since the lookup: the database refuses it.
  overtype("Text1", "20");
  focusTo(box("Text2"));
  add("fuzoku", {{"co", "20"}, {"na", "先客"}});
  typeText(box("Text2"), "後客");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(boxes(), QStringList{"登録済みデータです"});
  EXPECT_EQ(box("Text1")->text(), "20");
  EXPECT_EQ(box("Text2")->text(), "後客");
  EXPECT_EQ(stored("fuzoku", "na", "20"), "先客");

  // F9 in new mode does nothing.
  testsupport::msgBoxes().reset();
  overtype("Text1", "77");
  focusTo(box("Text2"));
  pressKey(Qt::Key_F9);
  EXPECT_TRUE(boxes().isEmpty());

  overtype("Text1", "9");
  focusTo(box("Text2"));
  testsupport::msgBoxes().queueAnswers({platform::mb::No});
  pressKey(Qt::Key_F9);
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].text, "選択データを削除しますか？");
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "削除確認");
  EXPECT_EQ(rows("fuzoku"), 3);
  EXPECT_EQ(box("Text2")->text(), "九");
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  pressKey(Qt::Key_F9);
  EXPECT_EQ(rows("fuzoku"), 2);
  EXPECT_EQ(box("Text1")->text() + box("Text2")->text(), "");
  EXPECT_FALSE(control("削除")->isVisible());
}

// Another program holds the write lock past the wait: F12 says so in the
// system's words and stores nothing, the boxes keep what was typed, and F12
// again once the lock is gone stores it; a new row and a changed one alike.
TEST_F(LedgerScreenTest, ASaveWhileAnotherProgramWritesIsToldAndWorksWhenPressedAgain) {
  add("fuzoku", {{"co", "05"}, {"na", "マット"}, {"kin", 15000}});
  open("ledger_accessory");
  for (const char* code : {"06", "05"}) {
    SCOPED_TRACE(code);
    overtype("Text1", code);
    overtype("Text2", "バイザー");
    testsupport::HeldWriteLock holding(data + "/dolka5.mdb");
    testsupport::msgBoxes().reset();
    pressKey(Qt::Key_F12);
    holding.release();
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(boxes()[0], "3260\rデータベースが他で使用中のため、更新できませんでした。");
    EXPECT_EQ(stored("fuzoku", "na", code), QString(code) == "05" ? "マット" : "");
    EXPECT_EQ(box("Text1")->text(), code);
    EXPECT_EQ(box("Text2")->text(), "バイザー");
    testsupport::msgBoxes().reset();
    pressKey(Qt::Key_F12);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(stored("fuzoku", "na", code), "バイザー");
  }
}

// The code box left while another program holds the file so that not even a
// read gets through: the clerk is told once, and the code box shows again the
// code of the row the boxes hold, so that neither F9 nor F12 reaches the
// typed code's row with another row's name and amount on the screen.
TEST_F(LedgerScreenTest, ACodeThatCouldNotBeLookedUpGivesWayToTheCodeOfTheRowShown) {
  add("fuzoku", {{"co", "01"}, {"na", "マット"}, {"kin", 15000}});
  for (const Qt::Key k : {Qt::Key_F9, Qt::Key_F12}) {
    SCOPED_TRACE(k);
    db.execute("INSERT OR IGNORE INTO fuzoku (co, na, kin) VALUES ('02', 'バイザー', 9000)");
    open("ledger_accessory");
    overtype("Text1", "02");
    focusTo(box("Text2"));
    ASSERT_EQ(box("Text2")->text(), "バイザー");
    leaveCodeWhileTheFileIsHeld("01", box("Text2"));
    expectTheOneBoxOfTheHeldFile();
    EXPECT_EQ(box("Text1")->text(), "02");
    EXPECT_EQ(box("Text2")->text(), "バイザー");
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    pressKey(k);
    EXPECT_EQ(stored("fuzoku", "na", "01"), "マット");
    EXPECT_EQ(stored("fuzoku", "kin", "01"), "15000");
  }
}

TEST_F(LedgerScreenTest, FunctionKeysInTheCodeBoxActOnTheRowTheyShow) {
  add("syamei", {{"co", "01"}, {"na", "甲"}});
  add("syamei", {{"co", "02"}, {"na", "乙"}});
  open("ledger_maker");
  typeText(box("Text1"), "01");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text2")->text(), "甲");
  overtype("Text1", "02");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(stored("syamei", "na", "02"), "乙");
  EXPECT_EQ(stored("syamei", "na", "01"), "甲");

  typeText(box("Text1"), "01");
  pressKey(Qt::Key_Return);
  overtype("Text1", "02");
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  pressKey(Qt::Key_F9);
  EXPECT_EQ(boxes(), QStringList{"選択データを削除しますか？"});
  EXPECT_EQ(rows("syamei"), 1);
  EXPECT_EQ(stored("syamei", "na", "01"), "甲");
}

// F12 pressed in the code box (or 保存 clicked from it) after the clerk typed
// another code over boxes edited since they were filled: what was typed is
// stored, or refused with its message and kept; it is never swapped for the
// stored row of the typed code and that row saved back (the screen then
// cleared as if saved, the typing lost). Boxes only entered and left (12000
// shown as 12,000) are no edit: the code is still looked up first.
TEST_F(LedgerScreenTest, F12InTheCodeBoxKeepsWhatWasTyped) {
  struct Case {
    const char* loaded;  // the row looked up first, or a new code
    const char* name;    // typed into the name box; "" leaves it
    const char* codeThen;
    QStringList said;
    const char* boxesAfter;  // code, name and amount shown after F12
    const char* stored02;    // name of row 02 afterwards
    const char* storedNew;   // name stored under codeThen when it is new
    bool click = false;      // 保存 clicked instead of F12
  };
  const Case cases[] = {
      {"30", "新品", "02", {"登録済みデータです"}, "02新品5,000", "乙", ""},
      {"30", "新品", "31", {}, "", "乙", "新品"},
      {"01", "甲改", "02", {}, "", "甲改", ""},
      {"01", "", "02", {}, "", "乙", ""},
      {"30", "新品", "02", {"登録済みデータです"}, "02新品5,000", "乙", "", true},
      {"01", "", "02", {}, "", "乙", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeThen + std::string(" after ") + c.loaded + " " + c.name);
    db.execute("DELETE FROM fuzoku");
    add("fuzoku", {{"co", "01"}, {"na", "甲"}, {"kin", 12000}});
    add("fuzoku", {{"co", "02"}, {"na", "乙"}, {"kin", 9000}});
    open("ledger_accessory");
    overtype("Text1", c.loaded);
    pressKey(Qt::Key_Return);
    if (*c.name) overtype("Text2", c.name);
    if (QString(c.loaded) == "30") overtype("Text3", "5000");
    focusTo(box("Text3"));
    overtype("Text1", c.codeThen);
    testsupport::msgBoxes().reset();
    if (c.click) QTest::mouseClick(control("保存"), Qt::LeftButton);
    else pressKey(Qt::Key_F12);
    EXPECT_EQ(boxes(), c.said);
    EXPECT_EQ(box("Text1")->text() + box("Text2")->text() + box("Text3")->text(), c.boxesAfter);
    EXPECT_EQ(stored("fuzoku", "na", "01"), "甲");
    EXPECT_EQ(stored("fuzoku", "na", "02"), c.stored02);
    EXPECT_EQ(stored("fuzoku", "na", c.codeThen == std::string("31") ? "31" : "-"), c.storedNew);
  }
}

TEST_F(LedgerScreenTest, SupplierKeepsTheIntakeCode) {
  for (const char* code : {"00", "01", "0", "０"}) add("siire", {{"co", code}, {"na", "仕入先"}});
  open("ledger_supplier");
  typeText(box("Text1"), "00");
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_F9);
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  const platform::MsgBoxCall refusal = testsupport::msgBoxes().calls()[0];
  EXPECT_EQ(refusal.text, "古物処理との関連で、このデータは削除出来ません。");
  EXPECT_EQ(refusal.icon, platform::mb::Critical);
  EXPECT_EQ(refusal.title, "削除確認");
  EXPECT_EQ(rows("siire"), 4);
  for (const char* code : {"01", "0", "０"}) {
    SCOPED_TRACE(code);
    // A code box takes a typed full-width digit as its digit: a stored
    // full-width code is reached by its row in the list.
    if (QString(code) == "０") clickRow(int(gridColumn(0).indexOf(code)));
    else overtype("Text1", code);
    focusTo(box("Text1"));
    EXPECT_EQ(box("Text1")->text(), code);
    pressKey(Qt::Key_Return);
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
    pressKey(Qt::Key_F9);
    EXPECT_TRUE(scalar("SELECT count(*) FROM siire WHERE co = ?", {code}).toInt() == 0);
  }
  EXPECT_EQ(rows("siire"), 1);
}

TEST_F(LedgerScreenTest, FeeNameIsTestedAtTwentyBytesAndTheTitlePrints) {
  open("ledger_fee");
  typeText(box("Text1"), "1");
  focusTo(box("Text2"));
  typeText(box("Text2"), QString(20, 'a'));
  focusTo(control("保存"));
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(box("Text2")->text(), QString(20, 'a'));

  overtype("Text2", QString(11, QChar(u'費')));
  EXPECT_EQ(box("Text2")->text().size(), 11);  // 22 bytes typed: the box takes 30
  focusTo(control("保存"));
  EXPECT_EQ(boxes(), QStringList{"文字数は、半角２０文字以内です。"});
  EXPECT_EQ(box("Text2")->text(), QString(10, QChar(u'費')));
  EXPECT_TRUE(box("Text1")->hasFocus());

  const QString pdf = data + "/諸費用台帳.pdf";
  int printed = 0;
  screen->printForm = [&](QWidget& form) {
    frametest::printToPdf(form, pdf);
    ++printed;
  };
  QTest::mouseClick(title(), Qt::LeftButton);
  EXPECT_EQ(printed, 0);
  QTest::mouseDClick(title(), Qt::LeftButton);
  EXPECT_EQ(printed, 1);
  EXPECT_GT(QFile(pdf).size(), 1000);
}

TEST_F(LedgerScreenTest, WeightTaxKeepsAnAmountInTheNameColumn) {
  open("ledger_weighttax");
  typeText(box("Text1"), "01");
  pressKey(Qt::Key_Return);
  typeText(box("Text2"), "3750");
  focusTo(control("保存"));
  EXPECT_EQ(box("Text2")->text(), "3,750");
  EXPECT_TRUE(box("Text1")->hasFocus());
  pressKey(Qt::Key_F12);
  EXPECT_EQ(scalar("SELECT na FROM jyuu WHERE co = '01'").toLongLong(), 3750);
  EXPECT_EQ(gridColumn(1), QStringList{"3,750"});
  const auto align = grid()->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
  EXPECT_TRUE(align & Qt::AlignRight);

  typeText(box("Text1"), "01");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text2")->text(), "3750");
  EXPECT_EQ(box("Text2")->selectedText(), "3750");
  clickRow(0);
  EXPECT_EQ(box("Text2")->text(), "3,750");

  // Empty amount: its own message.
  overtype("Text1", "02");
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_F12);
  EXPECT_EQ(boxes(), QStringList{"登録する金額を入力してください。"});
  EXPECT_TRUE(box("Text2")->hasFocus());

  // A button clicked with the mouse after the amount box still acts.
  typeText(box("Text2"), "１２３００");
  EXPECT_EQ(box("Text2")->text(), "１２３００");  // full-width digits: no number, 10 bytes
  box("Text2")->selectAll();
  typeText(box("Text2"), "12300");
  QTest::mouseClick(static_cast<QWidget*>(control("保存")), Qt::LeftButton);
  EXPECT_EQ(scalar("SELECT na FROM jyuu WHERE co = '02'").toLongLong(), 12300);
  EXPECT_EQ(gridColumn(1), (QStringList{"3,750", "12,300"}));
}

// Every amount box of the code-and-name ledgers takes the system's range:
// the largest amount is stored exact and shown whole; typed full-width
// digits count as the digits they are; more than the range, or a paste of
// more than the box holds, is refused with its message and nothing stored.
TEST_F(LedgerScreenTest, AmountBoxesTakeTheSystemsRangeAndNoMore) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  struct Box {
    const char* program;
    const char* box;
    const char* table;
    const char* column;
    int limit;
  };
  const Box amountBoxes[] = {{"ledger_accessory", "Text3", "fuzoku", "kin", 20},
                             {"ledger_spec", "Text3", "tokubetu", "kin", 20},
                             {"ledger_weighttax", "Text2", "jyuu", "na", 10}};
  struct Entry {
    const char* what;
    QString typed;
    bool pasted;
    std::optional<qint64> stored;  // nothing: refused, nothing stored
    QString shown;                 // after leaving
    bool rangeMessage;
  };
  const Entry entries[] = {
      {"largest", "999999999", false, 999999999, "999,999,999", false},
      {"largest negative", "-999999999", false, -999999999, "-999,999,999", false},
      {"full-width with separators", "１２，３００", false, 12300, "12,300", false},
      {"full-width largest", "９９９，９９９，９９９", false, 999999999, "999,999,999", false},
      {"one digit more", "1000000000", false, std::nullopt, "", true},
      {"full-width one digit more", "１，０００，０００，０００", false, std::nullopt, "", true},
      {"pasted with separators and yen", "1,500,000", true, 1500000, "1,500,000", false},
      // Twenty digits: more than a ten-digit box holds, beyond the range in a longer one.
      {"pasted twenty digits", "12345678901234567890", true, std::nullopt, "", true},
      {"pasted full-width twenty digits", "１２３４５６７８９０１２３４５６７８９０", true, std::nullopt, "", true},
  };
  for (const Box& b : amountBoxes) {
    for (const Entry& e : entries) {
      SCOPED_TRACE(std::string(b.program) + " / " + e.what);
      open(b.program);
      db.execute(QString("DELETE FROM ") + b.table);
      overtype("Text1", "77");
      pressKey(Qt::Key_Return);
      if (QString(b.box) == "Text3") overtype("Text2", "マット");
      focusTo(box(b.box));
      box(b.box)->selectAll();
      testsupport::msgBoxes().reset();
      if (e.pasted) {
        QApplication::clipboard()->setText(e.typed);
        QTest::keyClick(box(b.box), Qt::Key_V, Qt::ControlModifier);
      } else {
        typeText(box(b.box), e.typed);
      }
      const bool tooLong = e.pasted && common::amountCountedForm(e.typed).size() > b.limit;
      focusTo(box("Text1"));
      if (tooLong) {
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes()[0].startsWith("入力できるのは")) << boxes()[0].toStdString();
      } else if (e.rangeMessage) {
        EXPECT_EQ(boxes(), QStringList{range});
      } else {
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
        EXPECT_EQ(box(b.box)->text(), e.shown);
      }
      testsupport::msgBoxes().reset();
      pressKey(Qt::Key_F12);
      const QVariant stored = scalar(QString("SELECT %1 FROM %2 WHERE co = '77'").arg(b.column, b.table));
      if (e.stored) {
        EXPECT_EQ(stored.typeId(), QMetaType::LongLong);
        EXPECT_EQ(stored.toLongLong(), *e.stored);
      } else {
        // Refused: the box kept what it had, which stores nothing beyond the range.
        EXPECT_FALSE(stored.isValid() && std::llabs(stored.toLongLong()) > common::kAmountLimit);
        EXPECT_NE(stored.typeId(), QMetaType::Double);
      }
      screen.reset();
    }
  }
}

// An amount refused with the range message puts the clerk back into the box
// that refused it, whether Enter or a click on another box left it: the box
// shows what it held on entry, selected whole, and the code and name typed
// before stay as they were.
TEST_F(LedgerScreenTest, ARefusedAmountTakesTheFocusBack) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  struct Case {
    const char* program;
    const char* box;
    bool byClick;
    const char* entryText;  // what the box shows on entry after 12000 was left
  };
  // The weight tax's box keeps its formatted text on entry.
  const Case cases[] = {{"ledger_accessory", "Text3", false, "12000"},
                        {"ledger_accessory", "Text3", true, "12000"},
                        {"ledger_spec", "Text3", false, "12000"},
                        {"ledger_weighttax", "Text2", false, "12,000"},
                        {"ledger_weighttax", "Text2", true, "12,000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.byClick ? " / click" : " / Enter"));
    const bool threeField = QString(c.box) == "Text3";
    open(c.program);
    typeText(box("Text1"), "77");
    pressKey(Qt::Key_Return);
    if (threeField) {
      typeText(box("Text2"), "マット");
      pressKey(Qt::Key_Return);
    }
    ASSERT_TRUE(box(c.box)->hasFocus());
    typeText(box(c.box), "12000");
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(box("Text1")->hasFocus());
    focusTo(box(c.box));
    typeText(box(c.box), "1000000000");
    testsupport::msgBoxes().reset();
    if (c.byClick)
      clickInto(box("Text1"));
    else
      pressKey(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(boxes(), QStringList{range});
    EXPECT_TRUE(box(c.box)->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(box(c.box)->text(), c.entryText);
    EXPECT_EQ(box(c.box)->selectedText(), c.entryText);
    EXPECT_EQ(box("Text1")->text(), "77");
    if (threeField) {
      EXPECT_EQ(box("Text2")->text(), "マット");
    }

    // Typed again within the range, the box is left as usual.
    testsupport::msgBoxes().reset();
    typeText(box(c.box), "5000");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(box("Text1")->hasFocus());
    EXPECT_EQ(box(c.box)->text(), "5,000");
    pressKey(Qt::Key_F12);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
    const QString column = threeField ? "kin" : "na";
    const QString table = ledgerKind(c.program)->table;
    EXPECT_EQ(scalar(QString("SELECT %1 FROM %2 WHERE co = '77'").arg(column, table)).toLongLong(), 5000);
    if (threeField) {
      EXPECT_EQ(stored(table, "na", "77"), "マット");
    }
    screen.reset();
    db.execute("DELETE FROM " + table);
  }
}

// A row beyond the range, written by an older program, is never stored again
// as something else: F12 refuses it with the range message.
TEST_F(LedgerScreenTest, AnAmountBeyondTheRangeFromTheTableIsRefusedAtTheSave) {
  add("fuzoku", {{"co", "05"}, {"na", "マット"}, {"kin", 12345678901234LL}});
  open("ledger_accessory");
  clickRow(0);
  testsupport::msgBoxes().reset();
  pressKey(Qt::Key_F12);
  EXPECT_EQ(boxes(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  EXPECT_EQ(scalar("SELECT kin FROM fuzoku WHERE co = '05'").toLongLong(), 12345678901234LL);
  EXPECT_TRUE(box("Text3")->hasFocus());
}

TEST_F(LedgerScreenTest, EnterCyclesBetweenTheTwoBoxes) {
  open("ledger_type");
  EXPECT_TRUE(box("Text1")->hasFocus());
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(box("Text2")->hasFocus());
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(box("Text1")->hasFocus());
  pressKey(Qt::Key_Down);
  EXPECT_TRUE(box("Text2")->hasFocus());
  pressKey(Qt::Key_Up);
  EXPECT_TRUE(box("Text1")->hasFocus());
  pressKey(Qt::Key_Down);
  typeText(box("Text2"), QString(7, QChar(u'型')));
  EXPECT_EQ(box("Text2")->text(), QString(6, QChar(u'型')));
  // A paste in the middle keeps the text around it and takes what fits.
  box("Text2")->setText("ab");
  box("Text2")->setCursorPosition(1);
  box("Text2")->insert(QString(10, QChar(u'長')));
  EXPECT_EQ(box("Text2")->text(), "a" + QString(5, QChar(u'長')) + "b");
}

TEST_F(LedgerScreenTest, ResizeHoldsBetweenDesignAndOnePointFour) {
  add("fuzoku", {{"co", "01"}, {"na", "a"}});
  open("ledger_accessory");
  const double r = resizedBeyondTheBounds(screen->form().size());
  EXPECT_NEAR(r, 1.4, 0.01);
  EXPECT_EQ(grid()->columnWidth(0), pixels(std::lround(900 * r)));
  EXPECT_EQ(grid()->columnWidth(1), pixels(std::lround(1850 * r)));
  EXPECT_EQ(grid()->verticalHeader()->width(), pixels(std::lround(150 * r)));
  EXPECT_TRUE(grid()->isColumnHidden(2));
  // The grid read again (after a save) keeps the scaled widths.
  overtype("Text1", "02");
  overtype("Text2", "b");
  pressKey(Qt::Key_F12);
  EXPECT_EQ(grid()->columnWidth(1), pixels(std::lround(1850 * r)));
}

TEST_F(LedgerScreenTest, CodesWithQuotesAndWildcardsAreThemselves) {
  add("syamei", {{"co", "1%"}, {"na", "百分率"}});
  add("syamei", {{"co", "1_"}, {"na", "下線"}});
  open("ledger_maker");
  for (const char* code : {"'", "1'", "%", "_"}) {
    SCOPED_TRACE(code);
    overtype("Text1", code);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box("Text2")->text(), "");
    typeText(box("Text2"), QString("名") + code);
    pressKey(Qt::Key_F12);
    EXPECT_EQ(stored("syamei", "na", code), QString("名") + code);
  }
  EXPECT_EQ(rows("syamei"), 6);
  overtype("Text1", "'");
  pressKey(Qt::Key_Return);
  EXPECT_EQ(box("Text2")->text(), "名'");
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  pressKey(Qt::Key_F9);
  EXPECT_EQ(rows("syamei"), 5);
  EXPECT_EQ(stored("syamei", "na", "1%"), "百分率");
  EXPECT_TRUE(boxes().size() == 1);
}

TEST_F(LedgerScreenTest, Screenshots) {
  add("fuzoku", {{"co", "01"}, {"na", "フロアマット（純正）"}, {"kin", 9999999999LL}});
  add("fuzoku", {{"co", "02"}, {"na", "ドアバイザー"}, {"kin", 12000}});
  open("ledger_accessory");
  clickRow(0);
  grab(screen->form(), "ledger_accessory");
  screen.reset();
  add("jyuu", {{"co", "01"}, {"na", 9999999999LL}});
  open("ledger_weighttax");
  clickRow(0);
  QLineEdit* amount = box("Text2");
  EXPECT_EQ(amount->text(), "9,999,999,999");
  EXPECT_LT(amount->fontMetrics().horizontalAdvance(amount->text()), amount->contentsRect().width() - 4);
  grab(screen->form(), "ledger_weighttax");
}

}  // namespace
