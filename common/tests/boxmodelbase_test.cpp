#include <gtest/gtest.h>

#include "common/boxmodelbase.h"
#include "common/text.h"
#include "testsupport/testsupport.h"

using namespace common;
using testsupport::msgBoxes;

namespace {

// A box over its limit is cut by its rule and says so once; within the limit
// nothing happens. The rule tells whether the focus goes back.
TEST(BoxModelBase, ByteLimitCutsByTheRuleAndShowsItsMessage) {
  const QString tooLong = QString::fromUtf16(kTooLongMessage);
  const struct {
    const char* typed;
    ByteLimit limit;
    const char* kept;
    bool back;
  } cases[] = {
      {"ABCDEFGHIJ", {.bytes = 10}, "ABCDEFGHIJ", false},
      {"ABCDEFGHIJK", {.bytes = 10}, "ABCDE", true},  // half the limit in characters
      {"ABCDEFGHIJK", {.bytes = 10, .cut = CutRule::LongestThatFits}, "ABCDEFGHIJ", true},
      {"あいうえおか", {.bytes = 10, .cut = CutRule::LongestThatFits}, "あいうえお", true},
      {"ｱｲｳｴｵｶｷｸｹｺｻ", {.bytes = 10}, "ｱｲｳｴｵ", true},
      {"あいうえおか", {.bytes = 10, .cut = CutRule::LongestThatFits, .message = "文字数が多すぎます", .focusBack = false},
       "あいうえお", false},
      {"あいうえおかきく", {.bytes = 15, .cut = CutRule::Keep, .message = "文字数が多すぎます"}, "あいうえおかきく", true},
      {"abcdefghijklmno", {.bytes = 15, .cut = CutRule::Keep, .message = "文字数が多すぎます"}, "abcdefghijklmno", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    msgBoxes().reset();
    BoxModelBase model;
    model.setText("Text1", QString::fromUtf8(c.typed));
    EXPECT_EQ(model.limitBytes("Text1", c.limit), c.back);
    EXPECT_EQ(model.text("Text1"), QString::fromUtf8(c.kept));
    const bool over = ByteLen(QString::fromUtf8(c.typed)) > c.limit.bytes;
    EXPECT_EQ(msgBoxes().texts(), over ? QStringList{c.limit.message} : QStringList{});
  }
  EXPECT_EQ(ByteLimit{}.message, tooLong);
}

// Enter never reaches a box of the chain; the arrows follow it where the
// step lets them; a box that decides itself takes the place of its targets.
TEST(BoxModelBase, FocusChainTargets) {
  BoxModelBase model;
  model.addChain({
      {"Text1", "Text2", "Text0"},
      {"Combo1", "Text3", "", false},
      {"Text2", "Text3", "Text1", true, "Text9"},
      {"Text3", "", "Text2"},
      {.box = "Text4", .target = [](ChainKey k) { return k == ChainKey::Up ? QString() : QString("Text7"); }},
  });
  const struct {
    const char* box;
    ChainKey key;
    const char* target;
  } cases[] = {
      {"Text1", ChainKey::Enter, "Text2"}, {"Text1", ChainKey::Down, "Text2"}, {"Text1", ChainKey::Up, "Text0"},
      {"Combo1", ChainKey::Enter, "Text3"}, {"Combo1", ChainKey::Down, ""},    {"Combo1", ChainKey::Up, ""},
      {"Text2", ChainKey::Enter, "Text9"}, {"Text2", ChainKey::Down, "Text3"}, {"Text3", ChainKey::Enter, "Text3"},
      {"Text3", ChainKey::Down, ""},       {"Text4", ChainKey::Enter, "Text7"}, {"Text4", ChainKey::Up, ""},
      {"Text8", ChainKey::Enter, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + std::to_string(int(c.key)));
    EXPECT_EQ(model.focusTarget(c.box, c.key), c.target);
  }
}

// A box read by its number reads what its name reads, through texts set,
// a snapshot put back (boxes the snapshot lacks read empty again) and boxes
// added after it was numbered.
// Each box remembers what it held when it was last entered, before its entry
// rule changed it; a box never entered remembers nothing.
TEST(BoxModelBase, TextOnEntryIsWhatTheBoxHeldBeforeItsEntryRule) {
  BoxModelBase model;
  model.setText("Text1", "1,000");
  model.setText("Text2", "2,000");
  model.onEntry("Text1", [&model] {
    model.setText("Text1", "1000");
    return Caret::SelectAll;
  });
  model.gotFocus("Text1");
  model.gotFocus("Text2");
  model.setText("Text1", "99");
  EXPECT_EQ(model.textOnEntry("Text1"), "1,000");
  EXPECT_EQ(model.textOnEntry("Text2"), "2,000");
  EXPECT_EQ(model.textOnEntry("Text3"), "");
  model.gotFocus("Text1");
  EXPECT_EQ(model.textOnEntry("Text1"), "99");
}

TEST(BoxModelBase, NumberedBoxesReadAsByName) {
  BoxModelBase model;
  const QStringList names = {"Text1", "Label29", "Text3(12)", "Check5"};
  model.setText("Text1", "カローラ");
  std::vector<int> numbers;
  for (const QString& name : names) numbers.push_back(model.boxNumber(name));
  const auto expectSame = [&](const char* when) {
    SCOPED_TRACE(when);
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(model.numberedText(numbers[i]), model.text(names[int(i)]));
  };
  expectSame("numbered");
  EXPECT_EQ(model.numberedText(numbers[0]), "カローラ");
  const BoxModelBase::Shown before = model.shown();
  model.setText("Label29", "500002");
  model.setText("Text3(12)", "13,000");
  for (int i = 0; i < 40; ++i) model.setText(QStringLiteral("Text%1").arg(100 + i), "x");  // the map grows
  expectSame("set");
  EXPECT_EQ(model.numberedText(numbers[2]), "13,000");
  model.restoreShown(before);
  expectSame("put back");
  EXPECT_EQ(model.numberedText(numbers[0]), "カローラ");
  EXPECT_EQ(model.numberedText(numbers[2]), "");
  EXPECT_EQ(model.text("Text100"), "");
}

}  // namespace
