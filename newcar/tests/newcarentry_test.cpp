// The boxes of the new-car screen as a clerk fills them: the byte limits and
// their cut, the amount formats, the handlers run when a box is left, the
// rate of the record date and vehicle type, and the focus chain around the
// sections that take no input.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "common/dbconn.h"
#include "newcar/tests/newcarrecordwindow.h"
#include "platform/forms_datebox.h"
#include "slips/slipscreen.h"
#include "slips/slipscreenlimits.h"
#include "slips/tests/refusedamount.h"
#include "slips/tests/recordingwork.h"

namespace {

using slips::ChainKey;
using slips::Section;
using slips::testing::RecordingWork;
using testsupport::msgBoxes;

const QString kTooLong = QString::fromUtf16(slips::kTooLongMessage);

QString times(int n, char16_t c) { return QString(n, QChar(c)); }
std::string str(const QString& s) { return s.toStdString(); }

// ---- the model on its own ----

class NewCarEntryTest : public ::testing::Test {
 protected:
  NewCarEntryTest() { screen.setWork(&work); }
  // Enters the box, types, leaves; true when the focus goes back.
  bool type(const QString& box, const QString& text) {
    screen.gotFocus(box);
    screen.setText(box, text);
    return screen.lostFocus(box);
  }
  slips::SlipScreen screen{slips::newCarFamily()};
  RecordingWork work;
};

// The cut is the rule of each box of the kind: the estimate and the sale
// keep the longest beginning that fits in their lower sections. (A text of
// exactly the limit can be longer than the box takes by typing.)
TEST_F(NewCarEntryTest, EachKindCutsByItsOwnRule) {
  const struct {
    const slips::SlipFamily& kind;
    const char* box;
    QString typed, kept;
  } cases[] = {
      {slips::newCarFamily(), "Combo7(3)", QString(19, 'x'), QString(9, 'x')},
      {slips::estimateFamily(), "Combo7(3)", QString(19, 'x'), QString(18, 'x')},
      {slips::saleFamily(), "Combo7(3)", QString(19, 'x'), QString(18, 'x')},
      {slips::newCarFamily(), "Text12(5)", QString(17, 'x'), QString(8, 'x')},
      {slips::estimateFamily(), "Text12(5)", QString(17, 'x'), QString(16, 'x')},
      {slips::newCarFamily(), "Text5(0)", "ab" + times(10, u'値'), "ab" + times(8, u'値')},
      {slips::saleFamily(), "Text5(0)", "ab" + times(10, u'値'), "ab" + times(9, u'値')},
      // Exactly the limit passes.
      {slips::newCarFamily(), "Text3(9)", QString(34, 'a'), QString(34, 'a')},
      {slips::newCarFamily(), "Text3(9)", QString(35, 'a'), QString(17, 'a')},
      {slips::newCarFamily(), "Text5(0)", QString(20, 'a'), QString(20, 'a')},
      {slips::newCarFamily(), "Combo7(1)", QString(18, 'a'), QString(18, 'a')},
      {slips::newCarFamily(), "Text12(6)", QString(16, 'a'), QString(16, 'a')},
  };
  for (const auto& c : cases) {
    slips::SlipScreen s(c.kind);
    s.setText(c.box, c.typed);
    s.lostFocus(c.box);
    EXPECT_EQ(s.text(c.box), c.kept) << c.kind.programKey.toStdString() << " " << c.box;
  }
}

TEST_F(NewCarEntryTest, EntryValueIsKeptByTheAmountSectionsButNotByThePlanOrTheCost) {
  const struct {
    const char* box;
    bool keeps;
  } cases[] = {{"Text5(4)", true},   {"Text6(2)", true},  {"Text7(3)", true}, {"Text8(2)", true},
               {"Text13(1)", true},  {"Text10(1)", false}, {"Text15", false}};
  for (const auto& c : cases) {
    screen.gotFocus("Text5(9)");
    screen.setText("Text5(9)", "");
    screen.gotFocus("Text5(9)");  // entry value 0
    screen.setText(c.box, "1,234");
    screen.gotFocus(c.box);
    EXPECT_EQ(screen.Focus_Kin() == common::Number(1234), c.keeps) << c.box;
    EXPECT_EQ(screen.text(c.box), "1234") << c.box;
  }
}

// What each box's leave runs on the new-car screen: the amount boxes left
// unchanged (4 to 9, 11) end at once; the others always recalculate and
// write their section.
TEST_F(NewCarEntryTest, AmountBoxesLeftUnchangedWriteNothing) {
  const struct {
    const char* box;
    const char* shown;  // what the box holds before it is entered
    const char* typed;
    bool writes;
  } cases[] = {
      {"Text5(4)", "10,000", "10000", false}, {"Text5(8)", "", "", false},
      {"Text5(11)", "5,000", "5,000", false}, {"Text5(9)", "", "0", false},
      {"Text5(1)", "1,000", "1000", true},    {"Text5(2)", "", "", true},
      {"Text5(4)", "10,000", "10001", true},  {"Text5(3)", "", "", false},
  };
  for (const auto& c : cases) {
    screen.setText(c.box, c.shown);
    work.sections.clear();
    type(c.box, c.typed);
    EXPECT_EQ(work.wrote(Section::Amounts), c.writes) << c.box << " " << c.typed;
    if (!c.writes) {
      EXPECT_TRUE(work.sections.empty()) << c.box;
    }
  }
}

TEST_F(NewCarEntryTest, DiscountChecksOnThePriceBoxesAndTheFreeRowCaption) {
  const QString tooLarge = QString::fromUtf16(slips::kDiscountTooLargeMessage);
  screen.setText("Text5(1)", "100,000");
  screen.setText("Text5(2)", "200,000");
  for (const char* box : {"Text5(0)", "Text5(1)", "Text5(2)"}) {
    msgBoxes().reset();
    type(box, screen.text(box));
    EXPECT_EQ(msgBoxes().texts(), QStringList{tooLarge}) << box;
    EXPECT_EQ(screen.text("Text5(1)"), "100,000") << box;
    EXPECT_EQ(screen.text("Text5(2)"), "200,000") << box;
  }
}

TEST_F(NewCarEntryTest, DeliveredPriceSetsTheDiscountOnlyBesideAPrice) {
  type("Text5(1)", "1000000");
  type("Text5(3)", "900000");
  EXPECT_EQ(screen.text("Text5(2)"), "100,000");
  EXPECT_EQ(screen.text("Text5(3)"), "900,000");
  EXPECT_EQ(screen.text("Text5(7)"), "900,000");

  // An empty price leaves the discount; the recalculation still runs.
  type("Text5(1)", "");
  work.sections.clear();
  type("Text5(3)", "800000");
  EXPECT_EQ(screen.text("Text5(2)"), "100,000");
  EXPECT_TRUE(work.wrote(Section::Amounts));
}

TEST_F(NewCarEntryTest, AllotmentWithAnEmptyTradeInSetsTheTradeInTotalAndPrice) {
  type("Text5(10)", "300000");
  EXPECT_EQ(screen.text("Label38"), "300,000");
  EXPECT_EQ(screen.text("Text9(10)"), "300,000");
  EXPECT_EQ(screen.text("Text5(10)"), "300,000");
}

// The other sections: the writer each leave ends in, and the sum it runs.
TEST_F(NewCarEntryTest, EachSectionWritesWhenItsBoxIsLeft) {
  const struct {
    const char* box;
    const char* typed;
    Section section;
    const char* sumBox;  // a box the leave's calculation fills
    const char* sum;
  } cases[] = {
      {"Text6(2)", "30000", Section::Taxes, "Label109", "30,000"},
      {"Text6(0)", "手数料", Section::Taxes, "Label109", "30,000"},
      {"Combo3", "12,300", Section::Taxes, "Label109", "42,300"},
      {"Text7(2)", "2000", Section::TaxableFees, "Text7(13)", "2,000"},
      {"Text8(3)", "3000", Section::NonTaxableFees, "Text8(8)", "3,000"},
      {"Text13(1)", "1500", Section::Recycling, "Text8(4)", "1,500"},
      {"Text13(5)", "380", Section::Recycling, "Text7(6)", "380"},
      {"Text10(2)", "3", Section::Plan, "Text10(2)", "3.0"},
      {"Text12(6)", "山田", Section::Staff, "Text12(6)", "山田"},
      {"Text3(9)", "プリウス", Section::Customer, "Text3(9)", "プリウス"},
  };
  for (const auto& c : cases) {
    work.sections.clear();
    type(c.box, c.typed);
    EXPECT_TRUE(work.wrote(c.section)) << c.box;
    EXPECT_EQ(screen.text(c.sumBox), c.sum) << c.box;
  }
  EXPECT_EQ(screen.text("Text5(6)"), "49,180");
  // The plan box writes the plan, then the amounts.
  work.sections.clear();
  type("Text10(1)", "100000");
  ASSERT_GE(work.sections.size(), 2u);
  EXPECT_EQ(work.sections[work.sections.size() - 2], Section::Plan);
  EXPECT_EQ(work.sections.back(), Section::Amounts);
}

TEST_F(NewCarEntryTest, TaxBoxesAskTheLinkedRowForTheirOwnIndex) {
  std::vector<int> asked;
  bool linked = false;
  slips::SlipScreenHooks hooks;
  hooks.taxRowLinked = [&] { return linked; };
  hooks.Tax_Month_p = [&](int i) { asked.push_back(i); };
  screen.setHooks(hooks);
  type("Text6(1)", "4");
  EXPECT_TRUE(asked.empty());
  linked = true;
  work.sections.clear();
  type("Text6(5)", "");  // unchanged: asked all the same
  type("Text6(1)", "5");
  EXPECT_EQ(asked, (std::vector<int>{5, 1}));
  EXPECT_TRUE(work.wrote(Section::Taxes));
}

TEST_F(NewCarEntryTest, EmptyAndUnchangedFeeOrRecyclingBoxSumsNothingButWrites) {
  screen.setText("Text7(13)", "5,000");
  screen.setText("Text8(4)", "7,000");
  type("Text7(4)", "");
  type("Text13(2)", "");
  EXPECT_EQ(screen.text("Text7(13)"), "5,000");
  EXPECT_EQ(screen.text("Text8(4)"), "7,000");
  EXPECT_TRUE(work.wrote(Section::TaxableFees));
  EXPECT_TRUE(work.wrote(Section::Recycling));
  // The totals box itself: the fee total from it.
  type("Text7(13)", "9000");
  EXPECT_EQ(screen.text("Text5(6)"), "9,000");
}

TEST_F(NewCarEntryTest, FeeNamesAndCheckBoxesAreWrittenTogether) {
  for (int i = 1; i <= 8; ++i) screen.setText(platform::forms::member("Combo7", i), QString(" 費%1 ").arg(i));
  screen.lostFocus("Combo7(5)");
  EXPECT_EQ(work.columnWrites, 1);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(work.columns[QString("co7_%1").arg(i)].toString(), QString("費%1").arg(i));
  EXPECT_TRUE(work.sections.empty()) << "no recalculation";
  // The nine check boxes likewise.
  screen.setText("Check1(4)", "1");
  screen.checkBoxClicked();
  EXPECT_EQ(work.columnWrites, 2);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(work.columns[QString("chk%1").arg(i)].toInt(), i == 4 ? 1 : 0) << i;
}

TEST_F(NewCarEntryTest, InsuranceKindTakesOnlyItsListChoices) {
  const QString pick = QString::fromUtf16(slips::kPickFromListMessage);
  const struct {
    QString typed, kept;
    bool message;
  } cases[] = {
      {"4、x", "", true}, {"abc", "", true}, {"1、当社新規", "1、当社新規", false}, {"", "", false},
      {"3、", "3、", false},
  };
  for (const auto& c : cases) {
    msgBoxes().reset();
    type("Combo2", c.typed);
    EXPECT_EQ(screen.text("Combo2"), c.kept) << c.typed.toStdString();
    EXPECT_EQ(work.columns["com2"].toString(), c.kept) << c.typed.toStdString();
    EXPECT_EQ(msgBoxes().texts(), c.message ? QStringList{pick} : QStringList{}) << c.typed.toStdString();
  }
}

TEST_F(NewCarEntryTest, RateOfTheRecordDateAndVehicleType) {
  const struct {
    const char* type;
    const char* date;
    const char* rate;
    int kind;
  } cases[] = {
      {"普通車", "2014/03/31", "0.05", 0}, {"普通車", "2014/04/01", "0.08", 0},
      {"普通車", "2019/09/30", "0.08", 0}, {"普通車", "2019/10/01", "0.1", 0},
      {"", "2025/06/30", "0.1", 0},        {"福祉車両 ", "2025/06/30", "0.1", 0},
      {"福祉車両", "2014/03/31", "0", 2},  {"福祉車両", "2025/06/30", "0", 2},
  };
  for (const auto& c : cases) {
    screen.setText("DTPicker1", c.date);
    screen.setText("Combo5", QString::fromUtf8(c.type));
    screen.lostFocus("Combo5");
    EXPECT_EQ(screen.taxKind(), c.kind) << c.type << " " << c.date;
    EXPECT_EQ(screen.text("Label65"), c.rate) << c.type << " " << c.date;
    work.sections.clear();
    screen.lostFocus("DTPicker1");
    EXPECT_EQ(screen.text("Label65"), c.rate) << c.type << " " << c.date;
    // The full write, then the head once more.
    ASSERT_FALSE(work.sections.empty());
    EXPECT_TRUE(work.wrote(Section::Recycling)) << c.date;
    EXPECT_EQ(work.sections.back(), Section::Head) << c.date;
  }
}

TEST_F(NewCarEntryTest, LeavingTheDateCalculatesTheTotalsAtItsNewRate) {
  screen.setText("Text5(1)", "1,100,000");
  screen.setText("DTPicker1", "2019/10/01");
  screen.lostFocus("DTPicker1");
  const QString at10 = screen.text("Label58");
  screen.setText("DTPicker1", "2019/09/30");
  screen.lostFocus("DTPicker1");
  EXPECT_NE(screen.text("Label58"), at10);
  EXPECT_EQ(screen.text("Label58"), "81,481");
}

// ---- the window ----

class NewCarEntryWindowTest : public newcartest::NewCarWindowTest {
 protected:
  QString shown(const QString& name) { return testsupport::shownText(box(name)); }
  QVariant stored(const QString& column) { return db().scalar("SELECT " + column + " FROM sin_tmp"); }
};

// A text over its byte limit is cut to half the limit in characters when the
// box is left, however it came there: typed, or longer than the box can be
// typed (a loaded record, a pick-up). The vehicle, free-row and staff boxes
// then take the focus back; a fee name lets it go where it was sent.
TEST_F(NewCarEntryWindowTest, ByteLimitsCutToHalfTheLimit) {
  enum How { Typed, Loaded };
  const struct {
    const char* box;
    How how;
    QString text, kept;
    const char* column;
    bool message, focusBack;
  } cases[] = {
      {"Text3(9)", Typed, times(20, u'車'), times(17, u'車'), "t3_9", true, true},
      {"Text3(9)", Loaded, QString(35, 'a'), QString(17, 'a'), "t3_9", true, true},
      {"Text3(10)", Typed, times(16, u'仕') + "ab", times(16, u'仕') + "ab", "t3_10", false, false},
      {"Text3(12)", Typed, times(18, u'白'), times(17, u'白'), "t3_12", true, true},
      {"Text5(0)", Typed, times(11, u'値'), times(10, u'値'), "t5_0", true, true},
      {"Text12(6)", Typed, times(8, u'山'), times(8, u'山'), "t12_6", false, false},
      {"Text12(6)", Typed, times(9, u'山'), times(8, u'山'), "t12_6", true, true},
      {"Text12(6)", Loaded, QString(17, 'a'), QString(8, 'a'), "t12_6", true, true},
      {"Text12(6)", Typed, times(16, u'ｱ'), times(10, u'ｱ'), "t12_6", false, false},  // typing stops at 10
      {"Text12(5)", Typed, times(9, u'保'), times(8, u'保'), "t12_5", true, true},
      {"Combo7(3)", Typed, times(10, u'料'), times(9, u'料'), "co7_3", true, false},
      {"Combo7(8)", Typed, QString(18, 'a'), QString(18, 'a'), "co7_8", false, false},
  };
  start();
  for (const auto& c : cases) {
    const std::string what = std::string(c.box) + " " + c.text.toStdString();
    msgBoxes().reset();
    if (c.how == Typed) {
      typeInto(c.box, c.text);
    } else {
      screen->model().setText(c.box, c.text);
      screen->view().refresh();
      box(c.box)->setFocus(Qt::TabFocusReason);
    }
    click("Text6(0)");  // the user sends the focus elsewhere
    EXPECT_EQ(str(shown(c.box)), str(c.kept)) << what;
    EXPECT_EQ(str(stored(c.column).toString()), str(c.kept)) << what;
    EXPECT_EQ(str(msgBoxes().texts().join("|")), c.message ? str(kTooLong) : "") << what;
    EXPECT_EQ(str(focused()), c.focusBack ? c.box : "Text6(0)") << what;
  }
}

// A document box clicked out of a box whose over-long text the leave cuts
// with a message, the mouse let go over the message: a fee name lets the
// focus go, and the click ticks the box once, stored; the vehicle name keeps
// the focus, and the click does nothing. Either way the box is not left
// drawn down, grey as if half ticked.
TEST_F(NewCarEntryWindowTest, ADocumentBoxClickedOutOfACutTextIsNotLeftDown) {
  using Mouse = testsupport::RealMsgBoxes::Mouse;
  const struct {
    const char* from;
    QString typed;
    const char* tick;
    const char* column;
    bool ticked;
  } cases[] = {
      {"Combo7(3)", times(10, u'料'), "Check1(2)", "chk2", true},
      {"Text3(9)", times(20, u'車'), "Check1(3)", "chk3", false},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    typeInto(c.from, c.typed);
    auto* tick = qobject_cast<QAbstractButton*>(box(c.tick));
    {
      testsupport::RealMsgBoxes boxes(Mouse::ReleasedOver);
      QTest::mousePress(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));  // on its square
      QApplication::processEvents();
      EXPECT_EQ(boxes.texts(), QStringList{kTooLong});
    }
    EXPECT_FALSE(tick->isDown());
    EXPECT_EQ(tick->isChecked(), c.ticked);
    EXPECT_EQ(stored(c.column).toInt(), c.ticked ? 1 : 0);
    EXPECT_EQ(str(focused()), c.ticked ? c.tick : c.from);
  }
}

TEST_F(NewCarEntryWindowTest, AllEightFeeNamesAreStoredWhenOneIsLeft) {
  start();
  for (int i = 1; i <= 8; ++i)
    if (i != 3) qobject_cast<QComboBox*>(box(platform::forms::member("Combo7", i)))->setEditText(QString("名%1").arg(i));
  typeInto("Combo7(3)", times(10, u'料'));
  click("Text7(9)");
  EXPECT_EQ(str(focused()), "Text7(9)");
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(stored(QString("co7_%1").arg(i)).toString(), i == 3 ? times(9, u'料') : QString("名%1").arg(i)) << i;
}

TEST_F(NewCarEntryWindowTest, AmountsShowSeparatorsAfterLeavingAndDigitsOnEntry) {
  start();
  type("Text5(1)", "1234567");
  EXPECT_EQ(shown("Text5(1)"), "1,234,567");
  EXPECT_EQ(stored("t5_1").toLongLong(), 1234567);
  box("Text5(1)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(shown("Text5(1)"), "1234567");
  EXPECT_EQ(qobject_cast<QLineEdit*>(box("Text5(1)"))->selectedText(), "1234567");

  type("Text10(2)", "3");
  EXPECT_EQ(shown("Text10(2)"), "3.0");
  box("Text10(2)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(shown("Text10(2)"), "3.0");

  // An empty box stays empty while it is edited.
  box("Text5(4)")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(str(shown("Text5(4)")), "");

  // Letters are no amount: the box says so and keeps what it held, and the
  // focus.
  msgBoxes().reset();
  type("Text5(4)", "abc");
  EXPECT_EQ(str(msgBoxes().texts().join("|")), str(QString::fromUtf16(slips::kNotANumberMessage)));
  EXPECT_EQ(str(focused()), "Text5(4)");
  click("Text6(0)");
  EXPECT_EQ(str(shown("Text5(4)")), "");
  EXPECT_EQ(stored("t5_4").toLongLong(), 0);
}

// Amounts as a clerk types or pastes them.
TEST_F(NewCarEntryWindowTest, AmountsTypedTheWaysAClerkTypesThem) {
  const QString tooLarge = QString::fromUtf16(slips::kAmountTooLargeMessage);
  const struct {
    QString typed, shown;
    long long stored;
    QString message;
  } cases[] = {
      {"１５０００００", "1,500,000", 1500000, ""},
      {"1,500,000円", "1,500,000", 1500000, ""},
      {"￥１，２００，０００", "1,200,000", 1200000, ""},
      {"999999999", "999,999,999", 999999999, ""},
      // Refused: the amount before stays, the box keeps the focus.
      {"1234567890", "999999999", 999999999, tooLarge},
      {" ２０００ ", "2,000", 2000, ""},
  };
  start();
  for (const auto& c : cases) {
    msgBoxes().reset();
    type("Text5(1)", c.typed);
    const std::string what = c.typed.toStdString();
    EXPECT_EQ(str(shown("Text5(1)")), str(c.shown)) << what;
    EXPECT_EQ(stored("t5_1").toLongLong(), c.stored) << what;
    EXPECT_EQ(str(msgBoxes().texts().join("|")), str(c.message)) << what;
    EXPECT_EQ(str(focused()), c.message.isEmpty() ? "Text5(2)" : "Text5(1)") << what;
  }
}

// A refused amount with the real box closed: the box keeps the focus, and
// the next leave by Tab shows the amount it stores in its format.
TEST_F(NewCarEntryWindowTest, AmountRefusedByTheRealBoxIsFormattedOnTheNextLeave) {
  start();
  slips::testing::expectRefusedAmountRetyped(
      box("Text5(1)"), [&] { type("Text5(1)", "5000"); },
      [&](const testsupport::RefusedThenRetyped&) {
        EXPECT_EQ(str(focused()), "Text5(2)");
        EXPECT_EQ(stored("t5_1").toLongLong(), 999999999);
      });
}

// A paste longer than the box is refused whole with a message; one that fits
// the box but not its byte limit is cut when the box is left, with the
// message.
TEST_F(NewCarEntryWindowTest, PastesLongerThanTheBox) {
  start();
  auto* name = qobject_cast<QLineEdit*>(box("Text3(9)"));
  name->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QGuiApplication::clipboard()->setText(times(31, u'車'));
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), "");
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_NE(msgBoxes().calls()[0].text.indexOf("30"), -1);

  msgBoxes().reset();
  QGuiApplication::clipboard()->setText(times(20, u'車'));
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name->text(), times(20, u'車'));
  QTest::keyClick(name, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(msgBoxes().texts(), QStringList{kTooLong});
  EXPECT_EQ(name->text(), times(17, u'車'));
  EXPECT_EQ(focused(), "Text3(9)");
  EXPECT_EQ(stored("t3_9").toString(), times(17, u'車'));
}

// The record date and the vehicle type as a clerk types them: the rate they
// select is stored with the head at once; an impossible date is refused and
// the date before stays.
TEST_F(NewCarEntryWindowTest, RecordDateAndTypeStoreTheirRate) {
  const struct {
    const char* type;
    const char* typed;
    const char* date;
    double tax;
  } cases[] = {
      {"普通車", "20140331", "2014/03/31", 0.05},   {"普通車", "2014/04/01", "2014/04/01", 0.08},
      {"福祉車両", "20191001", "2019/10/01", 0.0},   {"軽自動車", "2019/9/30", "2019/09/30", 0.08},
      {"軽自動車", "20190230", "2019/09/30", 0.08},
  };
  start();
  for (const auto& c : cases) {
    typeInto("Combo5", QString::fromUtf8(c.type));
    click("Text3(9)");
    typeInto("DTPicker1", QString::fromLatin1(c.typed));
    click("Text3(9)");
    EXPECT_EQ(stored("sdate").toString().left(10).toStdString(), c.date) << c.typed;
    EXPECT_DOUBLE_EQ(stored("tax").toDouble(), c.tax) << c.typed;
    EXPECT_EQ(stored("yobi1").toString().toStdString(), c.type) << c.typed;
  }
}

TEST_F(NewCarEntryWindowTest, ListsAfterTheStart) {
  start();
  auto items = [this](const char* name) {
    QStringList out;
    auto* combo = qobject_cast<QComboBox*>(box(QString::fromLatin1(name)));
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  };
  EXPECT_EQ(items("Combo2"), (QStringList{"1、当社新規", "2、車両入替", "3、未加入"}));
  EXPECT_EQ(items("Combo5"), (QStringList{"普通車", "軽自動車", "福祉車両"}));
}

TEST_F(NewCarEntryWindowTest, TwoDoubleClicksOnTheTaxNameBringBackTheFirst) {
  start();
  auto* name = box("Label17");
  QTest::mouseDClick(name, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(text("Label17"), "軽自動車税種別割");
  EXPECT_EQ(stored("yobi2").toInt(), 2);
  QTest::mouseDClick(name, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(text("Label17"), "自動車税種別割");
  EXPECT_EQ(stored("yobi2").toInt(), 1);
}

// The whole focus chain, key by key: no key leads into the customer, used-car
// or trade-in sections, which take no input on this screen. A target equal
// to the box: the focus stays.
TEST_F(NewCarEntryWindowTest, FocusChain) {
  const struct {
    const char* box;
    const char *up, *down, *enter;
  } rows[] = {
      {"Text3(9)", "Text3(9)", "Text3(10)", "Text3(10)"},
      {"Text3(10)", "Text3(9)", "Text3(11)", "Text3(11)"},
      {"Text3(11)", "Text3(10)", "Text3(12)", "Text3(12)"},
      {"Text3(12)", "Text3(11)", "Text5(1)", "Text5(1)"},
      {"Text5(0)", "Text5(0)", "Text5(0)", "Text5(5)"},
      {"Text5(1)", "Text3(12)", "Text5(2)", "Text5(2)"},
      {"Text5(2)", "Text5(1)", "Text5(3)", "Text6(1)"},
      {"Text5(3)", "Text5(2)", "Text5(4)", "Text5(4)"},
      {"Text5(4)", "Text5(3)", "Text5(5)", "Text5(5)"},
      {"Text5(5)", "Text5(4)", "Text5(6)", "Text5(6)"},
      {"Text5(6)", "Text5(5)", "Text5(8)", "Text5(8)"},
      {"Text5(7)", "Text5(6)", "Text5(8)", "Text5(8)"},
      {"Text5(8)", "Text5(6)", "Text5(9)", "Text5(9)"},
      {"Text5(9)", "Text5(8)", "Text5(10)", "Text5(10)"},
      {"Text5(10)", "Text5(9)", "Text10(1)", "Text10(1)"},
      {"Text5(11)", "Text5(10)", "Text5(1)", "Text5(1)"},
      {"Text15", "Text15", "Text5(1)", "Text5(1)"},
      {"Text6(0)", "Text6(0)", "Text6(1)", "Text6(1)"},
      {"Text6(1)", "Text5(2)", "Text6(2)", "Text6(2)"},
      {"Text6(2)", "Text6(1)", "Text6(3)", "Text6(3)"},
      {"Text6(3)", "Text6(2)", "Text6(4)", "Text6(4)"},
      {"Text6(4)", "Text6(3)", "Text6(5)", "Combo3"},
      {"Text6(5)", "Text6(4)", "Text6(6)", "Text6(6)"},
      {"Text6(6)", "Text6(5)", "Text6(7)", "Text6(7)"},
      {"Text6(7)", "Text6(6)", "Text6(8)", "Text6(8)"},
      {"Text6(8)", "Text6(7)", "Text7(1)", "Text7(1)"},
      {"Combo3", "Combo3", "Combo3", "Text6(5)"},
      {"Text7(1)", "Text6(8)", "Text7(2)", "Text7(2)"},
      {"Text7(2)", "Text7(1)", "Text7(3)", "Text7(3)"},
      {"Text7(6)", "Text7(5)", "Text7(7)", "Text7(7)"},
      {"Text7(11)", "Text7(10)", "Text7(12)", "Text7(12)"},
      {"Text7(12)", "Text7(11)", "Text8(1)", "Text8(1)"},
      {"Text7(13)", "Text7(12)", "Text8(1)", "Text8(1)"},
      {"Text8(1)", "Text7(11)", "Text8(2)", "Text8(2)"},
      {"Text8(4)", "Text8(3)", "Text8(5)", "Text8(5)"},
      {"Text8(6)", "Text8(5)", "Text8(7)", "Text8(7)"},
      {"Text8(7)", "Text8(6)", "Text13(1)", "Text13(1)"},
      {"Text8(8)", "Text8(7)", "Text13(1)", "Text13(1)"},
      {"Text13(1)", "Text8(7)", "Text13(2)", "Text13(2)"},
      {"Text13(4)", "Text13(3)", "Text13(5)", "Text13(5)"},
      {"Text13(5)", "Text13(4)", "Text10(1)", "Text10(1)"},
      {"Text10(1)", "Text5(1)", "Text10(2)", "Text10(2)"},
      {"Text10(2)", "Text10(1)", "Text10(3)", "Text10(3)"},
      {"Text10(5)", "Text10(4)", "Text10(6)", "Text10(6)"},
      {"Text10(8)", "Text10(7)", "Text10(9)", "Text10(9)"},
      {"Text10(9)", "Text10(8)", "Text5(11)", "Text5(11)"},
      {"Combo2", "Combo2", "Combo2", "Text12(5)"},
      {"Text12(5)", "Text12(5)", "Text12(6)", "Text12(6)"},
      {"Text12(6)", "Text12(5)", "Text5(8)", "Text5(8)"},
  };
  start();
  // Every step from a box that takes input stays among such boxes.
  for (const slips::ChainStep& step : screen->model().chain()) {
    QWidget* from = box(step.box);
    if (!from || !from->isEnabled()) continue;
    for (const QString& target : {step.enter, step.next, step.previous})
      if (!target.isEmpty()) {
        EXPECT_TRUE(box(target)->isEnabled()) << str(step.box) << " → " << str(target);
      }
  }
  for (const auto& r : rows) {
    for (const auto& [key, target] : {std::pair{Qt::Key_Up, r.up}, {Qt::Key_Down, r.down}, {Qt::Key_Return, r.enter}}) {
      QWidget* from = box(QString::fromLatin1(r.box));
      from->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      ASSERT_EQ(str(focused()), r.box);
      QTest::keyClick(QApplication::focusWidget(), key);
      QApplication::processEvents();
      EXPECT_EQ(str(focused()), target) << r.box << " key " << key;
    }
  }
}

}  // namespace
