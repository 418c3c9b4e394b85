/*
 * Tests RegData, the registration-certificate logic, through a RegDataHost whose callbacks read
 * and write plain test state: a FieldMap for the boxes, a screen mode, a settings hash, a canned
 * maker pick, and the last focus and car-name list recorded. Typing goes through enter, which
 * calls gotFocus, changed and leave in that order, as the view would. Keys go through key, whose
 * result says whether focus moved. The sister product's lookup is reachable only after lookupReady
 * opens its database, sets the setting and adds the one matching row.
 */
#include "purchase/regdata.h"

#include "common/format.h"

#include "platform/msgbox.h"
#include "purchase/tests/regfixture.h"

using namespace purchase;
using namespace purchasetest;
using testsupport::msgBoxes;

namespace {

// Each test gets a fresh RegData over fresh databases from PurchaseTest, with the host wired to
// the members below.
class RegDataTest : public PurchaseTest {
 protected:
  // The host callbacks capture this, so a test that later changes mode, settings or picked affects
  // the very next RegData call without rebuilding anything.
  void SetUp() override {
    PurchaseTest::SetUp();
    host.fields = &fields;
    host.screenMode = [this] { return mode; };
    // The link is open only while the module's SeibiOn flag is set; with it cleared, RegData gets
    // nullptr and must skip the lookup, as the link-closed case checks.
    host.linkDb = []() -> platform::Database* {
      return common::dbModule().SeibiOn ? &common::SeibiDb() : nullptr;
    };
    host.setting = [this](common::IniKey key) { return settings.value(common::keyName(key)); };
    host.pickMaker = [this](const QString&) { return picked; };
    host.focus = [this](const QString& control) { focused = control; };
    host.carNamesChanged = [this](const QStringList& names) { shownCarNames = names; };
    reg = std::make_unique<RegData>(host);
    // The capacity, weight and axle boxes start at "0" so the gross and axle arithmetic always
    // reads a number; newRecord then starts the record's remembered weights from these zeros.
    for (const char* box : {"Text7", "Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text20", "Text21",
                            "Text22", "Text23"})
      fields.setText(box, "0");
    reg->newRecord();
  }

  // The row's key 12345005 is what ruikataKey makes of type "12345" and class "5". gyu9 is 1700,
  // which later shows as "1,700" in Text23 and as axleWeights()[3].
  void lookupReady() {
    useSister();
    // Only the exact text "True" turns the lookup on; the case test shows "true" and "" both leave
    // it off.
    settings["System_Seibi"] = "True";
    addSister("ruikata", {{"ruikata", "12345005"}, {"syubetu", "普通"}, {"youto", "乗用"}, {"meika", "トヨタ"},
                          {"syamei", "ノア"}, {"jikayou", "自家用"}, {"syatai", "箱型"}, {"katasiki", "dba-zrr70w"},
                          {"jyo1", "8"}, {"jyo2", ""}, {"gyu1", "0"}, {"gyu3", "1580"}, {"gyu4", "2020"},
                          {"gyu6", 880}, {"gyu7", 0}, {"gyu8", 0}, {"gyu9", 1700}, {"engin", "3zr"},
                          {"nagasa", "463"}, {"haba", "172"}, {"takasa", "185"}, {"haiki", "1.98"},
                          {"gasu", "ガソリン"}, {"suu_me", "TOYOTA"}});
  }
  // Typing into a box as a user does: focus, text, leave.
  void enter(const QString& box, const QString& text) {
    // gotFocus first, because it turns a number box's shown text back into a plain number before
    // editing.
    reg->gotFocus(box);
    // changed returns the text the box should hold, for example upper-cased, so it is written back
    // before leave does the formatting and derived updates.
    fields.setText(box, reg->changed(box, text));
    reg->leave(box);
  }

  FieldMap fields;
  RegDataHost host;
  std::unique_ptr<RegData> reg;
  // Screen mode 1 allows the lookup; the edit-mode case sets 5 to block it.
  int mode = 1;
  QHash<QString, QString> settings;
  // Empty means the clerk cancelled the maker pick.
  std::optional<MakerPick> picked;
  // Holds the last control RegData asked to focus; FocusChainByTable clears it so "" means focus
  // did not move.
  QString focused;
  QStringList shownCarNames;
};

}  // namespace

// Type numbers pad to five digits and class numbers to three: "123" and "5" make "00123" + "005".
// A longer class such as "1234" is kept whole. Non-digit text such as "X'1" is kept as it is and
// still gets the padded class.
TEST_F(RegDataTest, TypeAndClassificationNumbersArePaddedOnlyWhenTheyAreNumbers) {
  enter("Text33", "123");
  EXPECT_EQ(fields.text("Text33"), "00123");
  enter("Text33", "");
  EXPECT_EQ(fields.text("Text33"), "");
  enter("Text33", "AB1");
  EXPECT_EQ(fields.text("Text33"), "AB1");
  EXPECT_EQ(ruikataKey("123", "5"), "00123005");
  EXPECT_EQ(ruikataKey("123", "1234"), "001231234");
  EXPECT_EQ(ruikataKey("X'1", "5"), "X'1005");
  // Digits given are never dropped: only padded.
  EXPECT_EQ(ruikataKey("20345", "0012"), "203450012");
  EXPECT_EQ(ruikataKey("020345", "012"), "020345012");
  // Text longer than the pattern is left at its own length, so "0012" stays four characters.
  EXPECT_EQ(common::zeroPadded("0012", u"000"), "0012");
  EXPECT_EQ(common::zeroPadded("12", u"000"), "012");
  EXPECT_EQ(common::zeroPadded("", u"000"), "");
  // Only 0-9 are padded as they stand (one line break may end them); any
  // other text goes through the number, or stays as it is.
  EXPECT_EQ(common::zeroPadded("12\n", u"00000"), "0012\n");
  EXPECT_EQ(common::zeroPadded("1\n2", u"000"), "1\n2");
  EXPECT_EQ(common::zeroPadded("\n", u"000"), "\n");
  // Full-width digits are read as the number 12 and come out half-width, padded to "012".
  EXPECT_EQ(common::zeroPadded(QStringLiteral("１２"), u"000"), "012");
  // The comma is taken as a group separator, so "1,2" reads as 12 and pads to "00012".
  EXPECT_EQ(common::zeroPadded("1,2", u"00000"), "00012");
  EXPECT_EQ(common::zeroPadded("X1", u"000"), "X1");
}

// Enter on the class box runs the lookup. A hit stores the key in Label40, fills the vehicle
// fields from the row and jumps focus past the fields it filled. Text14 is not a lookup field, so
// its "keep" survives.
TEST_F(RegDataTest, ALookupHitFillsTheVehicleDataAndShortensTheChain) {
  lookupReady();
  fields.setText("Text14", "keep");
  fields.setText("Text33", "12345");
  fields.setText("Text34", "5");
  EXPECT_TRUE(reg->key("Text34", RegKey::Enter));
  EXPECT_EQ(fields.text("Label40"), "12345005");
  EXPECT_EQ(focused, "DTPicker2");
  EXPECT_EQ(fields.text("Combo3"), "普通");
  EXPECT_EQ(fields.text("DBCombo4"), "ノア");
  EXPECT_EQ(fields.text("Text6"), "DBA-ZRR70W");  // the box's own upper case
  EXPECT_EQ(fields.text("Text7"), "8");
  EXPECT_EQ(fields.text("Text11"), "1580");
  // Weights are formatted with group separators: gyu6 880 has no thousands, so it shows plain,
  // while gyu9 1700 shows "1,700".
  EXPECT_EQ(fields.text("Text20"), "880");
  EXPECT_EQ(fields.text("Text23"), "1,700");
  EXPECT_EQ(fields.text("Label11"), "TOYOTA");
  EXPECT_EQ(fields.text("Text14"), "keep");
  EXPECT_EQ(reg->axleWeights()[3], common::Number(1700));

  reg->key("Text5", RegKey::Enter);
  EXPECT_EQ(focused, "Text14");
  reg->key("Text14", RegKey::Down);
  EXPECT_EQ(focused, "Text24");

  // A miss changes nothing and ends the shortened chain.
  fields.setText("Text34", "6");
  // Down runs the lookup like Enter. Class "6" makes key 12345006, which has no row, so focus goes
  // to the maker box Text35.
  reg->key("Text34", RegKey::Down);
  EXPECT_EQ(focused, "Text35");
  EXPECT_EQ(fields.text("Combo3"), "普通");
  reg->key("Text5", RegKey::Enter);
  EXPECT_EQ(focused, "Combo3");
  reg->key("Text14", RegKey::Enter);
  EXPECT_EQ(focused, "Text15");
}

TEST_F(RegDataTest, NoLookupWithoutTheSettingInEditModeOrWithoutTheLink) {
  lookupReady();
  fields.setText("Text33", "12345");
  fields.setText("Text34", "5");
  struct Case {
    const char* what;
    QString seibi;
    int mode;
    bool link;
  };
  // The cases run in turn on one RegData. Each must leave focus at Text35 and Combo3 and Label40
  // empty, so no case ever reaches the row.
  for (const Case& c : {Case{"setting true (lower case)", "true", 1, true}, Case{"setting empty", "", 1, true},
                        Case{"edit mode", "True", 5, true}, Case{"link closed", "True", 1, false}}) {
    SCOPED_TRACE(c.what);
    settings["System_Seibi"] = c.seibi;
    mode = c.mode;
    common::dbModule().SeibiOn = c.link;
    reg->key("Text34", RegKey::Enter);
    EXPECT_EQ(focused, "Text35");
    EXPECT_EQ(fields.text("Combo3"), "");
    EXPECT_EQ(fields.text("Label40"), "");
  }
}

// The type text holds quotes and is not all digits, so it is used unpadded. It must be matched as
// a plain value: no row is found, focus goes on and no message box appears.
TEST_F(RegDataTest, AKeyWithAQuoteIsLookedUpAsAValue) {
  lookupReady();
  fields.setText("Text33", "1' OR '1'='1");
  fields.setText("Text34", "5");
  reg->key("Text34", RegKey::Enter);
  EXPECT_EQ(focused, "Text35");
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(fields.text("Combo3"), "");
}

TEST_F(RegDataTest, AFailingLookupLeavesTheFieldsAndTheProgramRunning) {
  lookupReady();
  // With the table gone the query itself fails. The test expects exactly one box, titled with the
  // procedure's name, and Combo3 keeps its earlier "小型".
  common::SeibiDb().execute("DROP TABLE ruikata");
  fields.setText("Text33", "12345");
  fields.setText("Text34", "5");
  fields.setText("Combo3", "小型");
  reg->key("Text34", RegKey::Enter);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "Ruikata_Posn ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(fields.text("Combo3"), "小型");
}

// Gross weight is the vehicle weight plus 55 per seat: capacity 5 and weight 1200 give 1200 + 5×55
// = 1475. The second capacity 2 gives 1200 + 2×55 = 1310 in Text13. A capacity of 0 leaves that
// gross at 0.
TEST_F(RegDataTest, GrossWeightFollowsCapacityLoadAndWeight) {
  enter("Text7", "5");
  enter("Text11", "1200");
  EXPECT_EQ(fields.text("Text12"), "1475");
  EXPECT_EQ(fields.text("Text11"), "1,200");
  EXPECT_EQ(fields.text("Text13"), "0");  // second capacity 0
  enter("Text8", "2");
  EXPECT_EQ(fields.text("Text13"), "1310");
  enter("Text7", "0");
  EXPECT_EQ(fields.text("Text12"), "0");
  // Left unchanged: only formatted.
  fields.setText("Text12", "9999");
  // Leaving Text11 with the same value, only reformatted, does not recompute, so the hand-set 9999
  // stays.
  enter("Text11", "1,200");
  EXPECT_EQ(fields.text("Text12"), "9999");
}

// With the other axles at 0, rear-rear takes the rest: 1000 − 600 = 400. Once a front-rear weight
// of 100 is typed, the remaining 1000 − 600 − 100 = 300 is split evenly, 150 to rear-front and 150
// to rear-rear.
TEST_F(RegDataTest, AxleWeightsSpreadTheVehicleWeight) {
  enter("Text11", "1000");
  enter("Text20", "600");
  EXPECT_EQ(fields.text("Text23"), "400");
  enter("Text21", "100");
  EXPECT_EQ(fields.text("Text22"), "150");
  EXPECT_EQ(fields.text("Text23"), "150");
  EXPECT_EQ(fields.text("Text21"), "100");
  // A rear-rear weight typed by hand stays.
  enter("Text23", "300");
  enter("Text20", "500");
  EXPECT_EQ(fields.text("Text23"), "300");
  // Leaving unchanged only formats.
  fields.setText("Text22", "1500");
  reg->gotFocus("Text22");
  reg->leave("Text22");
  EXPECT_EQ(fields.text("Text22"), "1,500");
  EXPECT_EQ(fields.text("Text23"), "300");
}

TEST_F(RegDataTest, ANewRecordDoesNotSpreadWithThePreviousCarsWeights) {
  enter("Text11", "1000");
  enter("Text23", "400");  // the previous car's rear-rear, by hand
  for (const char* box : {"Text11", "Text20", "Text21", "Text22", "Text23"}) fields.setText(box, "0");
  // newRecord forgets that rear-rear was typed by hand, so the new car's 900 − 500 = 400 is
  // computed rather than kept.
  reg->newRecord();
  enter("Text11", "900");
  enter("Text20", "500");
  EXPECT_EQ(fields.text("Text23"), "400");  // 900 − 500, not kept at the old 400 by hand
  fields.setText("Text23", "0");
  // A shown record remembers its own weights.
  fields.setText("Text23", "250");
  // recordShown takes the shown 250 as the record's own rear-rear, so the later front-front change
  // leaves it in place.
  reg->recordShown();
  enter("Text20", "450");
  EXPECT_EQ(fields.text("Text23"), "250");
}

// The owner's name is copied to the seller only while the seller is empty, so the second owner
// "鈴木" does not replace "山田".
TEST_F(RegDataTest, OwnerCopiesIntoAnEmptySeller) {
  enter("Text24", "山田");
  EXPECT_EQ(fields.text("Text4(1)"), "山田");
  enter("Text24", "鈴木");
  EXPECT_EQ(fields.text("Text4(1)"), "山田");
  enter("Text25", "東京都");
  EXPECT_EQ(fields.text("Text4(2)"), "東京都");
}

TEST_F(RegDataTest, UpperCaseLettersAndTheCaretIsTheViewsToKeep) {
  // Latin letters, half- and full-width, are upper-cased, while ß, which has no single upper-case
  // letter, is kept. Text24 is not an identifier box and is returned unchanged.
  EXPECT_EQ(reg->changed("Text14", "zrr70-ａｂ1ß"), "ZRR70-ＡＢ1ß");
  EXPECT_EQ(reg->changed("Text15", "3zr"), "3ZR");
  EXPECT_EQ(reg->changed("Text6", "dba"), "DBA");
  EXPECT_EQ(reg->changed("Text24", "abc"), "abc");
}

// key returns true exactly when it moved focus. For Text31, Up targets Text31 itself. Down on
// Combo3 returns false, so the combo keeps the key for its own list.
TEST_F(RegDataTest, FocusChainByTable) {
  struct Case {
    const char* box;
    RegKey key;
    const char* target;  // nullptr: the key stays with the box
  };
  const Case cases[] = {
      {"Text31", RegKey::Up, "Text31"},      {"Text31", RegKey::Enter, "Text32"},
      {"Text33", RegKey::Down, "Text34"},    {"Text35", RegKey::Enter, "DTPicker2"},
      {"Text5", RegKey::Up, "DTPicker2"},    {"Combo3", RegKey::Enter, "Combo4"},
      {"Combo3", RegKey::Down, nullptr},     {"Combo6", RegKey::Enter, "Text6"},
      {"DBCombo4", RegKey::Enter, "Text6"},  {"Text19", RegKey::Enter, "Combo9"},
      {"Combo9", RegKey::Enter, "Text20"},   {"Text23", RegKey::Down, "Text24"},
      {"Text20", RegKey::Up, "Text19"},      {"Text29", RegKey::Enter, "DTPicker3"},
      {"Text28", RegKey::Up, "Text27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + std::to_string(int(c.key)));
    focused.clear();
    EXPECT_EQ(reg->key(c.box, c.key), c.target != nullptr);
    EXPECT_EQ(focused, c.target ? c.target : "");
  }
  // Once the link is open, Combo6 leads to the car-name combo DBCombo4 instead of Text6.
  useSister();
  reg->key("Combo6", RegKey::Enter);
  EXPECT_EQ(focused, "DBCombo4");
}

// Entering a number box drops the group separators ("1,500" becomes "1500") and selects all. Text
// that is no number becomes "0". The non-number box Text31 puts the caret at the end instead.
TEST_F(RegDataTest, NumberBoxesShowTheirPlainNumberWhileEntered) {
  fields.setText("Text9", "1,500");
  EXPECT_EQ(reg->gotFocus("Text9"), RegCaret::SelectAll);
  EXPECT_EQ(fields.text("Text9"), "1500");
  fields.setText("Text20", "abc");
  reg->gotFocus("Text20");
  EXPECT_EQ(fields.text("Text20"), "0");
  EXPECT_EQ(reg->gotFocus("Text31"), RegCaret::End);
}

TEST_F(RegDataTest, MakerPick) {
  // Link closed: the message, nothing changes.
  fields.setText("Text35", "日産");
  // Without the link, clicking the maker label shows kMakerNeedsLink as an information box and
  // leaves Text35 alone.
  reg->Label80_Click();
  EXPECT_EQ(boxes(), QStringList({kMakerNeedsLink}));
  EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Information);
  EXPECT_EQ(fields.text("Text35"), "日産");

  useSister();
  // The maker names contain %, ' and _. Each pick must list only its own row's car, so these
  // characters are matched literally, and "ト_タ" does not also bring in トヨタ's car.
  for (const char* na : {"トヨタ", "ト%タ", "ト'タ", "ト_タ"}) {
    addSister("syamei2", {{"na", QString(na) + "自動車"}, {"sco", QString(na) + "の車"}});
  }
  struct Case {
    const char* maker;
    QStringList names;
  };
  for (const Case& c : {Case{"ト'タ", {"ト'タの車"}}, Case{"ト%タ", {"ト%タの車"}}, Case{"ト_タ", {"ト_タの車"}},
                        Case{"トヨタ", {"トヨタの車"}}}) {
    SCOPED_TRACE(c.maker);
    // The pick's maker and index carry surrounding spaces, which end up trimmed in Text35 and
    // Label11.
    picked = MakerPick{QString(" ") + c.maker + " ", " IDX "};
    reg->Label80_Click();
    EXPECT_EQ(fields.text("Text35"), c.maker);
    EXPECT_EQ(fields.text("Label11"), "IDX");
    EXPECT_EQ(shownCarNames, c.names);
  }
  // A cancelled pick clears both the maker box and its index label instead of keeping them.
  picked.reset();
  reg->Label80_Click();
  EXPECT_EQ(fields.text("Text35"), "");
  EXPECT_EQ(fields.text("Label11"), "");
}

// Names from the sister product's tables (their columns are as wide as a
// column goes) land as far as their fields take them, as a certificate's
// do: a longer one is cut to the field and the clerk is told once; figures
// are left to their own rules.
TEST_F(RegDataTest, NamesFromTheLinkLongerThanTheirFieldsAreCutAndTold) {
  // 255 full-width characters, as wide as a column in the sister tables goes.
  const QString widest(255, QChar(u'Ｗ'));
  struct Case {
    const char* route;
    QString value;
    QStringList cut;  // the fields cut, each to its own limit
  };
  const Case cases[] = {
      {"lookup, names that fit", QString(10, QChar(u'Ｗ')), {}},
      {"lookup, one over the maker's field", QString(11, QChar(u'Ｗ')), {"Text35"}},
      {"lookup, widest", widest, {"Text35", "Text6", "Text15"}},
  };
  lookupReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    // jyo1 is reset to "8" with each case so Text7 shows a figure is untouched while names are
    // cut.
    common::SeibiDb().execute("UPDATE ruikata SET meika = ?, katasiki = ?, engin = ?, jyo1 = '8'",
                              {c.value, c.value, c.value});
    msgBoxes().reset();
    fields.setText("Text33", "12345");
    fields.setText("Text34", "5");
    reg->key("Text34", RegKey::Enter);
    for (const char* field : {"Text35", "Text6", "Text15"}) {
      const int limit = regFieldLimit(field);
      EXPECT_EQ(fields.text(field), c.cut.contains(field) ? c.value.left(limit) : c.value) << field;
    }
    EXPECT_EQ(fields.text("Text7"), "8");
    EXPECT_EQ(boxes(), c.cut.isEmpty() ? QStringList{} : QStringList{"最大文字数を超えました｡ "});
  }
  // The maker-pick route cuts to the same 10 characters and tells the clerk only when something
  // was cut.
  for (const QString& maker : {QString(10, QChar(u'Ｍ')), QString(11, QChar(u'Ｍ')), widest}) {
    SCOPED_TRACE(maker.size());
    msgBoxes().reset();
    picked = MakerPick{maker, "IDX"};
    reg->Label80_Click();
    EXPECT_EQ(fields.text("Text35"), maker.left(10));
    EXPECT_EQ(boxes(), maker.size() > 10 ? QStringList{"最大文字数を超えました｡ "} : QStringList{});
  }
}

TEST(RegFieldSpecs, LimitsAndListsStandAsTheFrameHasThem) {
  std::map<QString, int> limits;
  // Each spec is keyed by its control name; a control missing from the specs reads back as 0
  // through operator[].
  for (const RegFieldSpec& s : regFieldSpecs()) limits[s.control] = s.maxLength;
  EXPECT_EQ(limits["Text14"], 30);
  EXPECT_EQ(limits["Text33"], 5);
  EXPECT_EQ(limits["Text34"], 4);
  // Combo6's fourth list item, counting from 0; a box with no list, such as Text5, gives an empty
  // list.
  EXPECT_EQ(regComboItems("Combo6").at(3), "ｽﾃｰｼｮﾝﾜｺﾞﾝ");
  EXPECT_TRUE(regComboItems("Text5").isEmpty());
}
