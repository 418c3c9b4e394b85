/*
 * Builds a slip screen's focus table: one step per box, naming where Enter and Down (next) and Up
 * (previous) send the focus. Whole arrays are laid in first, then single steps are overridden in
 * place, and the family's own moves are applied last, so they win over everything before them.
 */
#include "slips/slipscreenchain.h"

#include <map>

namespace slips {

namespace {

// One array typed through in index order: Up one lower, Down and Enter one
// higher; the first box's Up and the last box's Down stay unless overridden.
void addArray(std::vector<ChainStep>& chain, const char* array, const QList<int>& indexes) {
  // Example: indexes {5, 6} of Text12 give Text12(5) next Text12(6) and previous itself, and
  // Text12(6) next itself and previous Text12(5).
  for (int n = 0; n < indexes.size(); ++n) {
    const QString box = platform::forms::member(array, indexes[n]);
    const QString next = n + 1 < indexes.size() ? platform::forms::member(array, indexes[n + 1]) : box;
    const QString previous = n > 0 ? platform::forms::member(array, indexes[n - 1]) : box;
    chain.push_back({box, next, previous});
  }
}

QList<int> range(int first, int last) {
  QList<int> out;
  for (int i = first; i <= last; ++i) out << i;
  return out;
}

// Finds the box's first step or appends an empty one, so an override made before the box's array
// was added would leave a duplicate step that later lookups never reach.
ChainStep& stepOf(std::vector<ChainStep>& chain, const QString& box) {
  for (ChainStep& s : chain)
    if (s.box == box) return s;
  chain.push_back({box, {}, {}});
  return chain.back();
}

// Setting Enter and Down together drops any separate Enter target, so the box's Enter follows Down
// again.
void setEnterDown(std::vector<ChainStep>& chain, const QString& box, const QString& target) {
  ChainStep& s = stepOf(chain, box);
  s.next = target;
  s.enter.clear();
}

void setUp(std::vector<ChainStep>& chain, const QString& box, const QString& target) {
  stepOf(chain, box).previous = target;
}

}  // namespace

std::vector<ChainStep> focusChain(const SlipFamily& kind) {
  std::vector<ChainStep> c;
  c.push_back({"Text1", "Text3(1)", "Text1"});
  addArray(c, "Text3", range(1, 12));
  setEnterDown(c, "Text3(12)", "Text4(1)");
  addArray(c, "Text4", range(1, 7));
  setUp(c, "Text4(1)", "Text3(12)");
  setEnterDown(c, "Text4(7)", "Combo1");
  c.push_back({"Combo1", {}, {}, true, "Text5(1)"});

  addArray(c, "Text5", range(1, 11));
  c.push_back({"Text5(0)", {}, {}, true, "Text5(5)"});
  setUp(c, "Text5(1)", "Combo1");
  // Enter and Down part here: Enter jumps to Text6(1), while Down keeps Text5(3).
  stepOf(c, "Text5(2)").enter = "Text6(1)";
  // Text5(7) is passed over from both sides: Down from Text5(6) and Up from Text5(8) both skip it.
  setEnterDown(c, "Text5(6)", "Text5(8)");
  setUp(c, "Text5(8)", "Text5(6)");
  setEnterDown(c, "Text5(10)", "Text10(1)");
  setEnterDown(c, "Text5(11)", "Text5(1)");

  addArray(c, "Text6", range(0, 8));
  setUp(c, "Text6(1)", "Text5(2)");
  stepOf(c, "Text6(4)").enter = "Combo3";
  setEnterDown(c, "Text6(8)", "Text7(1)");
  c.push_back({"Combo3", {}, {}, true, "Text6(5)"});

  addArray(c, "Text7", range(1, 13));
  setUp(c, "Text7(1)", "Text6(8)");
  setEnterDown(c, "Text7(12)", "Text8(1)");
  setEnterDown(c, "Text7(13)", "Text8(1)");
  addArray(c, "Text8", range(1, 8));
  setUp(c, "Text8(1)", "Text7(11)");
  setEnterDown(c, "Text8(7)", "Text13(1)");
  setEnterDown(c, "Text8(8)", "Text13(1)");
  addArray(c, "Text13", range(1, 5));
  setUp(c, "Text13(1)", "Text8(7)");
  setEnterDown(c, "Text13(5)", "Text9(1)");
  addArray(c, "Text9", range(1, 12));
  setUp(c, "Text9(1)", "Text13(5)");
  // Estimate: Combo2; sale: Text11(1).
  setEnterDown(c, "Text9(12)", kind.afterTradeIn);

  if (kind.has(Section::Contract)) {
    // 契約形態: the deferred payments and the note's issuer, then the owner.
    addArray(c, "Text11", range(1, 5));
    setUp(c, "Text11(1)", "Text9(12)");
    setEnterDown(c, "Text11(5)", platform::forms::member("Text12", kind.text12Boxes.first()));
    c.push_back({"Combo4", "Text11(2)", "Text9(12)"});
  }
  c.push_back({"Combo2", {}, {}, true, "Text12(5)"});
  addArray(c, "Text12", kind.text12Boxes);
  // Needs a non-empty text12Boxes. The estimate's {5, 6} has no contract boxes before it, so Up
  // goes to the trade-in; the sale's list starts at Text12(1), whose Up goes to Text11(5).
  if (kind.text12Boxes.first() == 5) {
    setUp(c, "Text12(5)", "Text9(12)");
  } else {
    setUp(c, platform::forms::member("Text12", kind.text12Boxes.first()), "Text11(5)");
  }
  setEnterDown(c, platform::forms::member("Text12", kind.text12Boxes.last()), "Text5(8)");

  addArray(c, "Text10", range(1, 9));
  setUp(c, "Text10(1)", "Text5(1)");
  setEnterDown(c, "Text10(9)", "Text5(11)");
  c.push_back({"Text15", "Text5(1)", "Text9(10)"});
  // Up moves set only Up; every other move sets Enter and Down together.
  for (const FocusMove& move : kind.focusMoves) {
    if (move.keys == FocusMove::Up) setUp(c, move.box, move.target);
    else setEnterDown(c, move.box, move.target);
  }
  return c;
}

}  // namespace slips
