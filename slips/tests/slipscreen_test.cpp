/*
 * Exercises the slip entry screen through the calls its view makes: focus in, set text, focus out,
 * change, clicks and keys. The screen's writes are captured by a recording work object, and its
 * message boxes by a queue that tests reset and read back. Table-driven cases cover box-name
 * parsing, per-box byte limits, amount formatting and range checks, list choices, function keys
 * and the focus chain for the estimate family and, where they differ, the sale family. A
 * database-backed fixture adds the tax rate, title colour, tax name and postal lookups, and a last
 * test covers clearing staged pictures from a scratch folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/frame_registry.h"
#include "estimatefixture.h"
#include "recordingwork.h"
#include "slips/slipscratch.h"
#include "slips/slipscreen.h"
#include "slips/slipscreenlimits.h"

using namespace slips;
using testsupport::msgBoxes;
using slips::testing::RecordingWork;

namespace {

// Every cut box raises this same message, so it is built once and compared with the queued message
// texts.
const QString kTooLong = QString::fromUtf16(kTooLongMessage);

class SlipScreenTest : public ::testing::Test {
 protected:
  // Every write the screen makes lands in work, which tests read back through columns, sections
  // and wrote().
  void SetUp() override { screen.setWork(&work); }
  // Types `text` into `box` the way the view does: enter, type, leave.
  bool type(const QString& box, const QString& text) {
    screen.gotFocus(box);
    screen.setText(box, text);
    // The returned flag is lostFocus's answer: true when the screen keeps the focus on the box, as
    // with a cut upper-section entry or a refused amount.
    return screen.lostFocus(box);
  }
  SlipScreen screen{estimateFamily()};
  RecordingWork work;
};

// A box name splits into its array and index only when it is "Name(digits)".
TEST(SlipBoxNames, SplitIntoArrayAndIndex) {
  // Only ASCII digits with no sign and nothing after the closing bracket give an index; anything
  // else, including a non-ASCII name or a full-width digit, returns the whole name and -1.
  const struct {
    const char* box;
    const char* array;
    int index;
  } cases[] = {{"Text5(3)", "Text5", 3},   {"Text3(10)", "Text3", 10},  {"Label40", "Label40", -1},
               {"Text5()", "Text5()", -1}, {"(3)", "(3)", -1},         {"Text5(3)x", "Text5(3)x", -1},
               {"Text5(-1)", "Text5(-1)", -1}, {"Text5(1)(2)", "Text5(1)(2)", -1}, {"", "", -1},
               {"テキスト(2)", "テキスト(2)", -1}, {"Text5(３)", "Text5(３)", -1}};
  for (const auto& c : cases) {
    const auto [array, index] = splitBox(QString::fromUtf8(c.box));
    EXPECT_EQ(array, QString::fromUtf8(c.array)) << c.box;
    EXPECT_EQ(index, c.index) << c.box;
  }
}

// Full-width characters count two bytes. An overflowing upper-section box is cut to half its byte
// limit in characters whatever their width, so Text3(1) keeps 9 of 19 'a' just as of 12 ア. A
// lower-section box keeps the longest beginning that fits, so 10 車 (20 bytes) in Text9(1) keep 9
// (18 bytes).
TEST_F(SlipScreenTest, ByteLimitsCutEachBoxByItsOwnRule) {
  struct Case {
    const SlipFamily& kind;
    const char* box;
    QString typed, kept;
    bool message, focusBack;
  } cases[] = {
      // Upper sections: half the limit in characters, the focus back.
      {estimateFamily(), "Text3(1)", QString(12, QChar(u'ア')), QString(9, QChar(u'ア')), true, true},
      {estimateFamily(), "Text3(1)", QString(19, 'a'), QString(9, 'a'), true, true},
      {estimateFamily(), "Text3(1)", QString(18, 'a'), QString(18, 'a'), false, false},
      {estimateFamily(), "Text3(2)", QString(18, QChar(u'山')), QString(17, QChar(u'山')), true, true},
      {estimateFamily(), "Text3(2)", QString(17, QChar(u'山')), QString(17, QChar(u'山')), false, false},
      {estimateFamily(), "Text4(1)", QString(29, 'A'), QString(14, 'A'), true, true},
      {estimateFamily(), "Text4(6)", QString(6, QChar(u'平')), QString(5, QChar(u'平')), true, true},
      {estimateFamily(), "Text5(0)", "ab" + QString(10, QChar(u'値')), "ab" + QString(8, QChar(u'値')), true, true},
      // Half-width katakana count one byte each.
      {estimateFamily(), "Text3(1)", QString(18, QChar(u'ｱ')), QString(18, QChar(u'ｱ')), false, false},
      // Lower sections: the longest beginning that fits.
      {estimateFamily(), "Text9(1)", QString(18, 'a'), QString(18, 'a'), false, false},
      {estimateFamily(), "Text9(1)", QString(19, 'a'), QString(18, 'a'), true, false},
      {estimateFamily(), "Text9(1)", QString(10, QChar(u'車')), QString(9, QChar(u'車')), true, false},
      {estimateFamily(), "Text9(5)", QString(7, QChar(u'令')), QString(7, QChar(u'令')), false, false},
      {saleFamily(), "Text9(5)", QString(7, QChar(u'令')), QString(6, QChar(u'令')), true, false},
      {estimateFamily(), "Text12(5)", QString(17, 'x'), QString(16, 'x'), true, true},
      {estimateFamily(), "Combo7(3)", "a" + QString(9, QChar(u'料')), "a" + QString(8, QChar(u'料')), true, false},
  };
  for (const Case& c : cases) {
    // Each case gets a screen of its own family, since Text9(5) takes 7 full-width characters on
    // an estimate but only 6 on a sale.
    SlipScreen s(c.kind);
    msgBoxes().reset();
    s.gotFocus(c.box);
    s.setText(c.box, c.typed);
    const bool back = s.lostFocus(c.box);
    const std::string what = std::string(c.box) + " " + c.typed.toStdString();
    EXPECT_EQ(s.text(c.box), c.kept) << what;
    EXPECT_EQ(back, c.focusBack) << what;
    // Each cut raises exactly one too-long message, and an entry that fits raises none.
    EXPECT_EQ(msgBoxes().texts(), c.message ? QStringList{kTooLong} : QStringList{}) << what;
  }
}

// The customer code warns on change without cutting the 21 digits, and on leaving writes the value
// trimmed of spaces into tco.
TEST_F(SlipScreenTest, CustomerCodeWarnsWhileTypedAndWritesTrimmed) {
  screen.gotFocus("Text1");
  screen.setText("Text1", QString(21, '1'));
  screen.changed("Text1");
  EXPECT_EQ(msgBoxes().texts(), QStringList{kTooLong});
  EXPECT_EQ(screen.text("Text1"), QString(21, '1'));  // nothing is cut
  screen.setText("Text1", " 0001 ");
  screen.lostFocus("Text1");
  EXPECT_EQ(work.columns["tco"].toString(), "0001");
}

TEST_F(SlipScreenTest, DiscountAboveThePriceWarnsAndKeepsBoth) {
  type("Text5(1)", "1000000");
  msgBoxes().reset();
  // The reset leaves only the discount's message to check; a 1,200,000 discount on a 1,000,000
  // price is shown but not altered.
  type("Text5(2)", "1200000");
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(kDiscountTooLargeMessage)});
  EXPECT_EQ(screen.text("Text5(1)"), "1,000,000");
  EXPECT_EQ(screen.text("Text5(2)"), "1,200,000");
}

// The shop price is the price less the discount, 1,000,000 − 50,000 = 950,000. Entering the box
// shows bare digits, and leaving it unchanged only reformats, with no recalculation or write.
// Typing 900,000 back-calculates the discount to 100,000 and writes the amounts.
TEST_F(SlipScreenTest, ShopPriceBackCalculatesTheDiscountOnlyWhenChanged) {
  type("Text5(1)", "1000000");
  type("Text5(2)", "50000");
  EXPECT_EQ(screen.text("Text5(3)"), "950,000");
  work.sections.clear();
  screen.gotFocus("Text5(3)");
  EXPECT_EQ(screen.text("Text5(3)"), "950000");
  screen.lostFocus("Text5(3)");
  EXPECT_EQ(screen.text("Text5(3)"), "950,000");
  EXPECT_TRUE(work.sections.empty()) << "unchanged: no recalculation, no write";
  type("Text5(3)", "900,000");
  EXPECT_EQ(screen.text("Text5(2)"), "100,000");
  EXPECT_EQ(screen.text("Text5(3)"), "900,000");
  EXPECT_TRUE(work.wrote(Section::Amounts));
}

// With 10,000 in Text9(12) and 30,000 in Text9(11), a credit of 200,000 fills Label38 and sets
// Text9(10) to 200,000 + 30,000 − 10,000 = 220,000, while a credit of 0 leaves both empty.
TEST_F(SlipScreenTest, TradeInAllotmentSetsTheTradeInPriceUnlessZero) {
  screen.setText("Text9(12)", "10,000");
  screen.setText("Text9(11)", "30,000");
  type("Text5(10)", "0");
  EXPECT_EQ(screen.text("Label38"), "");
  EXPECT_EQ(screen.text("Text9(10)"), "");
  type("Text5(10)", "200000");
  EXPECT_EQ(screen.text("Label38"), "200,000");
  EXPECT_EQ(screen.text("Text9(10)"), "220,000");
}

// A trade-in credit typed away to 0 is the credit the save keeps: the
// trade-in total goes with it (the price less the remaining loan plus the
// deposit comes to 0), so the save does not bring the old credit back while
// the screen shows none.
TEST_F(SlipScreenTest, TradeInAllotmentTypedAwayStaysAwayAtTheSave) {
  screen.setText("Text9(12)", "10,000");
  screen.setText("Text9(11)", "30,000");
  // Both 0 and an empty box clear the credit. Text9(10) falls to 0 + 30,000 − 10,000 = 20,000, and
  // the recalculation before a write leaves the credit empty.
  for (const char* typed : {"0", ""}) {
    SCOPED_TRACE(typed);
    type("Text5(10)", "200000");
    type("Text5(10)", typed);
    EXPECT_EQ(screen.text("Text5(10)"), "");
    EXPECT_EQ(screen.text("Label38"), "");
    EXPECT_EQ(screen.text("Text9(10)"), "20,000");
    screen.amounts().recalcBeforeWrite();
    EXPECT_EQ(screen.text("Text5(10)"), "");
    EXPECT_EQ(screen.text("Label38"), "");
  }
}

// Text4(4) selects all on entry and shows an empty amount as 0 while edited, empty after. Text3(2)
// puts the caret at the end. Text10(2) keeps its one decimal even while edited, and letters typed
// into Text7(1) leave it empty.
TEST_F(SlipScreenTest, AmountBoxesShowDigitsWhileEditedAndTheFormatAfter) {
  EXPECT_EQ(screen.gotFocus("Text4(4)"), Caret::SelectAll);
  EXPECT_EQ(screen.text("Text4(4)"), "0");
  screen.lostFocus("Text4(4)");
  EXPECT_EQ(screen.text("Text4(4)"), "");
  EXPECT_EQ(screen.gotFocus("Text3(2)"), Caret::End);
  type("Text10(2)", "6");
  EXPECT_EQ(screen.text("Text10(2)"), "6.0");
  screen.gotFocus("Text10(2)");
  EXPECT_EQ(screen.text("Text10(2)"), "6.0");
  type("Text7(1)", "abc");
  EXPECT_EQ(screen.text("Text7(1)"), "");
}

// Every amount box, of the amount engine or not, refuses an amount beyond the
// range typed (the message, the entry text back, the focus kept), but lets
// the clerk go on with the one it held on entry (older data). The boxes
// shown alike that hold distances or months (the used car's, the tax
// frame's periods) are no amounts.
TEST_F(SlipScreenTest, AmountBoxesRefuseAnAmountBeyondTheRangeButNotTheOneHeldOnEntry) {
  // 1,000,000,000 of either sign is refused in amount boxes, while Text9(9), Text4(4), Text6(1)
  // and Text6(5) take it. A held 10,000,000,000 passes when left as it was or retyped unchanged,
  // and Text11(2) takes a lower amount over it.
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  SlipScreen sale{saleFamily()};
  struct Case {
    const char* box;
    const char* held;
    const char* typed;  // nullptr: left as the entry showed it
    bool refused;
  };
  const Case cases[] = {
      {"Text5(1)", "5,000", "1000000000", true},
      {"Text7(2)", "", "-1000000000", true},
      {"Text9(7)", "5,000", "1000000000", true},
      {"Text9(9)", "", "9999999999", false},
      {"Text4(4)", "", "1000000000", false},
      {"Text6(1)", "", "1000000000", false},
      {"Text6(5)", "", "1000000000", false},
      {"Text6(6)", "", "1000000000", true},
      {"Text11(1)", "5,000", "1000000000", true},
      {"Text5(1)", "10,000,000,000", nullptr, false},
      {"Text9(8)", "10,000,000,000", "10000000000", false},
      {"Text11(2)", "10,000,000,000", nullptr, false},
      {"Text11(2)", "10,000,000,000", "999,999,999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + (c.typed ? c.typed : "as entered"));
    // Text11 boxes appear only on the sale screen, so those cases run there.
    SlipScreen& on = QString(c.box).startsWith("Text11") ? sale : screen;
    msgBoxes().reset();
    on.setText(c.box, c.held);
    on.gotFocus(c.box);
    if (c.typed) on.setText(c.box, c.typed);
    const QString left = on.text(c.box);
    EXPECT_EQ(on.lostFocus(c.box), c.refused);
    EXPECT_EQ(msgBoxes().texts(), c.refused ? QStringList{range} : QStringList{});
    // An accepted entry ends as the yen format of the text the box held before leaving; a refused
    // one goes back to what it held on entry.
    EXPECT_EQ(on.text(c.box), c.refused ? QString(c.held)
                                        : common::formatNumber(common::N_chk(left), common::fmt::Yen));
  }
}

// Text7(13) is filled by hand to show the row total replacing it. An empty Text7(2) that held
// nothing leaves the 5,000 in place yet still writes the taxable fees, while 1,234 becomes both
// the row total and Text5(6).
TEST_F(SlipScreenTest, FeeRowCalculatesUnlessEmptyAndZeroButAlwaysWrites) {
  screen.setText("Text7(13)", "5,000");  // typed by hand
  type("Text7(2)", "");
  EXPECT_EQ(screen.text("Text7(13)"), "5,000") << "an empty row that held zero sums nothing";
  EXPECT_TRUE(work.wrote(Section::TaxableFees));
  type("Text7(2)", "1,234");
  EXPECT_EQ(screen.text("Text7(2)"), "1,234");
  EXPECT_EQ(screen.text("Text7(13)"), "1,234");
  EXPECT_EQ(screen.text("Text5(6)"), "1,234");
}

// An entry is kept only when it matches a numbered choice of its list. Anything else, including a
// label without its number, empties the box and its column and raises the pick-from-list message.
// An empty entry is kept without a message.
TEST_F(SlipScreenTest, ListBoxesAcceptOnlyTheirNumberedChoices) {
  struct Case {
    const char* box;
    QString text, kept, column;
    bool message;
  } cases[] = {
      {"Combo1", "6、整備", "", "com1", true},
      {"Combo1", "5、整備なし 要整備箇所（無）", "5、整備なし 要整備箇所（無）", "com1", false},
      {"Combo1", "", "", "com1", false},
      {"Combo2", "2、車両入替", "2、車両入替", "com2", false},
      {"Combo2", "4、その他", "", "com2", true},
      {"Combo2", "車両入替", "", "com2", true},
  };
  for (const Case& c : cases) {
    msgBoxes().reset();
    type(c.box, c.text);
    EXPECT_EQ(screen.text(c.box), c.kept) << c.text.toStdString();
    EXPECT_EQ(work.columns[c.column].toString(), c.kept) << c.text.toStdString();
    EXPECT_EQ(msgBoxes().texts(), c.message ? QStringList{QString::fromUtf16(kPickFromListMessage)} : QStringList{})
        << c.text.toStdString();
  }
}

TEST_F(SlipScreenTest, FeeNamesAreWrittenAllEightTrimmed) {
  // Leaving just one of the eight fee-name boxes writes all eight, co7_1 to co7_8, each trimmed.
  for (int i = 1; i <= 8; ++i) screen.setText(platform::forms::member("Combo7", i), QString(" 名%1 ").arg(i));
  screen.lostFocus("Combo7(4)");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(work.columns[QString("co7_%1").arg(i)].toString(), QString("名%1").arg(i));
}

// A right release on the second option leaves Option1 on; one on the first clears it without
// turning Option2 on.
TEST_F(SlipScreenTest, WarrantyOptionClearsOnRightRelease) {
  screen.setText("Option1", "1");
  screen.optionRightReleased(2);
  EXPECT_TRUE(screen.isOn("Option1"));
  screen.optionRightReleased(1);
  EXPECT_FALSE(screen.isOn("Option1"));
  EXPECT_FALSE(screen.isOn("Option2"));
}

// One click writes all nine check columns: 1 for the checked Check1(2) and Check1(9), 0 for the
// rest.
TEST_F(SlipScreenTest, CheckBoxesWriteAllNine) {
  screen.setText("Check1(2)", "1");
  screen.setText("Check1(9)", "1");
  screen.checkBoxClicked();
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(work.columns[QString("chk%1").arg(i)].toInt(), i == 2 || i == 9 ? 1 : 0) << i;
}

// Codes are Windows virtual-key codes, from 112 for F1 to 123 for F12. F3 loads, F4 prints, F9
// deletes only in mode 5, F12 saves unless read-only, F1 gives help when it is the help key, and
// F2 does nothing.
TEST_F(SlipScreenTest, FunctionKeys) {
  struct Case {
    int code, helpKey, mode;
    bool readOnly;
    SlipKey key;
  } cases[] = {
      {114, 112, 1, false, SlipKey::Load},    {115, 112, 1, false, SlipKey::Print},
      {115, 115, 1, false, SlipKey::Print},   // a help key on F4 prints
      {120, 112, 1, false, SlipKey::Ignored}, // no delete on a new slip
      {120, 112, 5, false, SlipKey::Delete},  {123, 112, 5, false, SlipKey::Save},
      {123, 112, 5, true, SlipKey::Ignored},  // read-only: F12 does not save
      {112, 112, 1, false, SlipKey::Help},    {113, 112, 1, false, SlipKey::None},
  };
  for (const Case& c : cases) {
    // Mode and read-only are set on each pass because both carry over on the shared screen.
    screen.setSlipMode(c.mode);
    screen.setReadOnly(c.readOnly);
    EXPECT_EQ(screen.functionKey(c.code, c.helpKey), c.key) << c.code << " mode " << c.mode;
  }
}

// Up from the first box stays on it, an empty target means the key goes nowhere, and Down from
// Text5(11) wraps to Text5(1). The chain is not index order: Text5(6) Down skips to Text5(8), and
// Text8(1) Up goes to Text7(11).
TEST_F(SlipScreenTest, FocusChainRows) {
  struct Case {
    const char* box;
    ChainKey key;
    const char* target;
  } cases[] = {
      {"Text1", ChainKey::Up, "Text1"},           {"Text1", ChainKey::Enter, "Text3(1)"},
      {"Text3(1)", ChainKey::Up, "Text3(1)"},     {"Text3(12)", ChainKey::Down, "Text4(1)"},
      {"Text4(1)", ChainKey::Up, "Text3(12)"},    {"Text4(7)", ChainKey::Enter, "Combo1"},
      {"Combo1", ChainKey::Enter, "Text5(1)"},    {"Combo1", ChainKey::Down, ""},
      {"Text5(0)", ChainKey::Enter, "Text5(5)"},  {"Text5(0)", ChainKey::Up, ""},
      {"Text5(1)", ChainKey::Up, "Combo1"},       {"Text5(2)", ChainKey::Enter, "Text6(1)"},
      {"Text5(2)", ChainKey::Down, "Text5(3)"},   {"Text5(6)", ChainKey::Down, "Text5(8)"},
      {"Text5(8)", ChainKey::Up, "Text5(6)"},     {"Text5(10)", ChainKey::Enter, "Text10(1)"},
      {"Text5(11)", ChainKey::Down, "Text5(1)"},  {"Text6(1)", ChainKey::Up, "Text5(2)"},
      {"Text6(4)", ChainKey::Enter, "Combo3"},    {"Text6(4)", ChainKey::Down, "Text6(5)"},
      {"Combo3", ChainKey::Enter, "Text6(5)"},    {"Text6(8)", ChainKey::Enter, "Text7(1)"},
      {"Text6(0)", ChainKey::Up, "Text6(0)"},     {"Text7(1)", ChainKey::Up, "Text6(8)"},
      {"Text7(13)", ChainKey::Down, "Text8(1)"},  {"Text8(1)", ChainKey::Up, "Text7(11)"},
      {"Text8(8)", ChainKey::Enter, "Text13(1)"}, {"Text13(1)", ChainKey::Up, "Text8(7)"},
      {"Text13(5)", ChainKey::Enter, "Text9(1)"}, {"Text9(1)", ChainKey::Up, "Text13(5)"},
      {"Text9(12)", ChainKey::Enter, "Combo2"},   {"Combo2", ChainKey::Enter, "Text12(5)"},
      {"Combo2", ChainKey::Up, ""},               {"Text12(5)", ChainKey::Up, "Text9(12)"},
      {"Text12(6)", ChainKey::Enter, "Text5(8)"}, {"Text10(1)", ChainKey::Up, "Text5(1)"},
      {"Text10(9)", ChainKey::Enter, "Text5(11)"}, {"Text15", ChainKey::Up, "Text9(10)"},
      {"Text15", ChainKey::Down, "Text5(1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screen.focusTarget(c.box, c.key), c.target) << c.box << " " << int(c.key);
  // On a sale the Text11 row sits between Text9(12) and the Text12 row, which there runs from
  // Text12(1) to Text12(7).
  SlipScreen sale(saleFamily());
  EXPECT_EQ(sale.focusTarget("Text9(12)", ChainKey::Down), "Text11(1)");
  EXPECT_EQ(sale.focusTarget("Text12(4)", ChainKey::Enter), "Text12(5)");
  EXPECT_EQ(sale.focusTarget("Text12(1)", ChainKey::Up), "Text11(5)");
  EXPECT_EQ(sale.focusTarget("Text12(7)", ChainKey::Enter), "Text5(8)");
}

class SlipScreenDbTest : public SlipScreenTest {
 protected:
  // The database is opened after the base SetUp attaches the recorder, and a failed open ends the
  // test.
  void SetUp() override {
    SlipScreenTest::SetUp();
    ASSERT_TRUE(common::F_Open());
  }
  estimatetest::EstimateFixture fixture;
};

// On 2025/04/01 a 福祉車両 gives rate 0 and tax kind 2, and a 普通車 gives 0.1. Moving the date to
// 2019/09/30 gives 0.08, and the change writes the whole slip, recycling section included.
TEST_F(SlipScreenDbTest, VehicleTypeAndDateSetTheRate) {
  screen.setText("DTPicker1", "2025/04/01");
  screen.setText("Combo5", "福祉車両");
  screen.Combo5_LostFocus();
  EXPECT_EQ(screen.text("Label65"), "0");
  EXPECT_EQ(screen.taxKind(), 2);
  screen.setText("Combo5", "普通車");
  screen.Combo5_LostFocus();
  EXPECT_EQ(screen.text("Label65"), "0.1");
  screen.setText("DTPicker1", "2019/09/30");
  screen.DTPicker1_LostFocus();
  EXPECT_EQ(screen.text("Label65"), "0.08");
  EXPECT_TRUE(work.wrote(Section::Recycling));  // the whole slip was written
}

TEST_F(SlipScreenDbTest, ALoadedWelfareSlipKeepsItsZeroRateWhenTheDateIsLeft) {
  // A slip shown from the database: the type box holds 福祉車両 without ever
  // having been left on this screen.
  screen.setText("Combo5", "福祉車両");
  screen.setText("DTPicker1", "2025/04/01");
  // Only the date box is left, so the rate comes from the type box's current text.
  screen.DTPicker1_LostFocus();
  EXPECT_EQ(screen.text("Label65"), "0");
}

TEST_F(SlipScreenDbTest, LoadedModeTakesTheMasterColour) {
  // Loaded mode shows delete and gives the title a fixed colour; a new slip goes back to the
  // tooltip colour and hides delete.
  screen.setSlipMode(slipmode::Loaded);
  EXPECT_EQ(screen.titleBackColour(), 13027837);
  EXPECT_TRUE(screen.deleteVisible());
  screen.setSlipMode(slipmode::New);
  EXPECT_EQ(screen.titleBackColour(), kToolTipBackColour);
  EXPECT_FALSE(screen.deleteVisible());
}

// Each double click flips yobi2 between 1 and 2, with 2 shown as 軽自動車税種別割 and 1 as 自動車税種別割.
TEST_F(SlipScreenDbTest, TaxNameSwitchesOnDoubleClick) {
  work.columns["yobi2"] = 1;
  screen.label17DoubleClicked();
  EXPECT_EQ(screen.text("Label17"), "軽自動車税種別割");
  EXPECT_EQ(work.columns["yobi2"].toInt(), 2);
  screen.label17DoubleClicked();
  EXPECT_EQ(screen.text("Label17"), "自動車税種別割");
}

// The lookup needs System_Seibi on. The postal rows are written to a scratch database, which is
// then attached as YubDb, and the found prefecture, city and town are trimmed and joined.
TEST_F(SlipScreenDbTest, PostalCodeLookUp) {
  fixture.ini("System_Seibi", "True");
  const QString postalPath = testsupport::testFolder() + "/yuubin7.mdb";
  {
    auto postal = schema::fixtures::makeDatabase(postalPath, schema::DatabaseKind::Postal);
    schema::fixtures::addRow(postal, "yuubin", {{"co", "1000001"}, {"ken", "東京都 "}, {"si", " 千代田区"}, {"mati", "千代田"}},
                             schema::DatabaseKind::Postal);
    schema::fixtures::addRow(postal, "yuubin", {{"co", "' OR ''='"}, {"ken", "X"}, {"si", "Y"}, {"mati", "Z"}},
                             schema::DatabaseKind::Postal);
  }
  common::dbModule().YubDb = platform::Database::open(postalPath);
  // 100-0001 finds co 1000001 once the hyphen is dropped, and the joined address is written to the
  // customer section.
  type("Text3(3)", "100-0001");
  EXPECT_EQ(screen.text("Text3(4)"), "東京都千代田区千代田");
  EXPECT_TRUE(work.wrote(Section::Customer));

  // as typed with the input method on: full-width digits, its 'ー' for '-'
  for (const char* typed : {"１００ー０００１", "１００－０００１"}) {
    screen.setText("Text3(4)", "");
    type("Text3(3)", QString::fromUtf8(typed));
    EXPECT_EQ(screen.text("Text3(4)"), "東京都千代田区千代田") << typed;
  }

  screen.setText("Text3(4)", "");
  work.sections.clear();
  // Without the hyphen the code is refused with a message, the address stays empty and nothing is
  // written.
  type("Text3(3)", "1000001");
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(kPostalCodeMessage)});
  EXPECT_EQ(screen.text("Text3(4)"), "");
  EXPECT_TRUE(work.sections.empty());

  type("Text3(3)", "' O-R '1'='1");  // matched as a value, never as SQL
  EXPECT_EQ(screen.text("Text3(4)"), "");
  // Dropping the hyphen leaves ' OR ''=' exactly as stored, so the second row is found and gives
  // XYZ.
  type("Text3(3)", "' O-R ''='");
  EXPECT_EQ(screen.text("Text3(4)"), "XYZ");
  screen.setText("Text3(4)", "");

  // An address already in the box is kept rather than replaced by the lookup.
  screen.setText("Text3(4)", "大阪府");
  type("Text3(3)", "100-0001");
  EXPECT_EQ(screen.text("Text3(4)"), "大阪府");
}

// An address longer than the box takes is cut as the box cuts a typed one
// (its first 17 characters) and the clerk told, before the row is written.
TEST_F(SlipScreenDbTest, PostalAddressLongerThanTheBoxIsCutAndTold) {
  fixture.ini("System_Seibi", "True");
  const QString postalPath = testsupport::testFolder() + "/yuubin7.mdb";
  {
    auto postal = schema::fixtures::makeDatabase(postalPath, schema::DatabaseKind::Postal);
    schema::fixtures::addRow(postal, "yuubin",
                             {{"co", "1000002"}, {"ken", QString(20, u'県')}, {"si", QString(20, u'市')},
                              {"mati", QString(200, u'町')}},
                             schema::DatabaseKind::Postal);
  }
  common::dbModule().YubDb = platform::Database::open(postalPath);
  msgBoxes().reset();
  // 20 県, 20 市 and 200 町 overflow the box, so the kept 17 characters are all 県, and the customer
  // row is still written.
  type("Text3(3)", "100-0002");
  EXPECT_EQ(screen.text("Text3(4)"), QString(17, u'県'));
  EXPECT_EQ(msgBoxes().texts(), QStringList{kTooLong});
  EXPECT_TRUE(work.wrote(Section::Customer));
}

// Only files named with six digits, an underscore, twelve digits and a .jpg or .jpeg extension are
// removed: two of the four files go, and a directory with such a name stays. An empty path, the
// root, a relative name, the home folder and a folder that does not exist each remove nothing and
// return 0.
TEST(SlipScratch, OnlyStagedPicturesInASafeFolderAreDeleted) {
  const QString folder = testsupport::testFolder() + "/scratch";
  QDir().mkpath(folder + "/000012_250101120000.jpg.d");
  for (const char* name : {"000012_250101120000.jpg", "900001_250101120000.jpeg", "notes.txt", "000012_2501.jpg"}) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(clearStagedPictures(folder), 2);
  EXPECT_TRUE(QFile::exists(folder + "/notes.txt"));
  EXPECT_TRUE(QFile::exists(folder + "/000012_2501.jpg"));
  EXPECT_TRUE(QDir(folder + "/000012_250101120000.jpg.d").exists());
  for (const QString& unsafe : {QString(), QString("/"), QString("scratch"), QDir::homePath(), folder + "/none"})
    EXPECT_EQ(clearStagedPictures(unsafe), 0) << unsafe.toStdString();
}

}  // namespace
